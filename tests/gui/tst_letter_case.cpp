// Close hole ignores letter case and nothing else, whatever the locale. The
// program runs twice, under LC_ALL=ja_JP.UTF-8 and LC_ALL=C.
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <clocale>

#include "Cp932Codec.h"
#include "GuiTestSupport.h"
#include "LetterCase.h"

using namespace qv;
using qv::test::Find;

class TestLetterCase : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void closeHoleComparesLetterCaseOnly_data();
  void closeHoleComparesLetterCaseOnly();
};

void TestLetterCase::initTestCase() {
  const QByteArray wanted = qgetenv("LC_ALL");
  const QByteArray current = std::setlocale(LC_ALL, nullptr);
  qInfo("LC_ALL=%s, C library locale %s, Qt locale %s", wanted.constData(), current.constData(),
        qPrintable(QLocale().name()));
  if (wanted.startsWith("ja_JP")) {
    if (!current.startsWith("ja_JP")) {
      QSKIP("The locale ja_JP.UTF-8 does not exist on this system; as root, scripts/deps.sh makes it "
            "(localedef -i ja_JP -f UTF-8 ja_JP.UTF-8).");
    }
    QCOMPARE(QLocale().language(), QLocale::Japanese);
  }
}

void TestLetterCase::closeHoleComparesLetterCaseOnly_data() {
  // The text; a hole over its first character, and one over the characters
  // that give the answer to compare with; the selection starts at the first
  // hole and holds two characters, so it matches only by the comparison.
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("closes");
  QTest::newRow("hiragana is not katakana") << QStringLiteral("アイウ あい") << false;
  QTest::newRow("half-width is not full-width kana") << QStringLiteral("ｱｲｳ アイ") << false;
  QTest::newRow("full-width is not ASCII") << QStringLiteral("ＡＢＣ AB") << false;
  QTest::newRow("voiced is not plain") << QStringLiteral("ガギグ かき") << false;
  QTest::newRow("ASCII case") << QStringLiteral("ABC ab") << true;
  QTest::newRow("full-width case") << QStringLiteral("ＡＢＣ ａｂ") << true;
  QTest::newRow("Greek case") << QStringLiteral("ΑΒΓ αβ") << true;
  QTest::newRow("Cyrillic case") << QStringLiteral("ДЖЗ дж") << true;
}

void TestLetterCase::closeHoleComparesLetterCaseOnly() {
  QFETCH(QString, text);
  QFETCH(bool, closes);
  const auto form = test::MakeForm();
  auto* edit = Find<QPlainTextEdit>(form.get(), "reEdit");
  auto select = [&](int from, int to) {
    QTextCursor cursor(edit->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
  };
  form->LoadSourceText(ToSjis(text));
  Find<QCheckBox>(form.get(), "cbBlankMode")->setChecked(true);
  auto* add = Find<QPushButton>(form.get(), "btnAdd");
  select(0, 1);
  add->click();
  select(4, 6);
  add->click();
  QCOMPARE(form->Document.HoleCount(), 2u);
  select(0, 2);
  Find<QPushButton>(form.get(), "btnRemove")->click();
  QCOMPARE(form->Document.HoleCount(), closes ? 1u : 2u);
  QCOMPARE(Find<QLabel>(form.get(), "lbAnaNum")->text(), closes ? QStringLiteral("1") : QStringLiteral("2"));
  QCOMPARE(SameExceptLetterCase(ToSjis(text.mid(0, 2)), ToSjis(text.mid(4, 2))), closes);
}

QTEST_MAIN(TestLetterCase)
#include "tst_letter_case.moc"
