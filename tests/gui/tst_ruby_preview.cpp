// The "ルビ" switch in the window: the preview sets a text's readings over
// their bases instead of printing the notation, the created-problem text is
// the same either way, and a screenshot of the preview shows it.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <variant>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "GuiTestSupport.h"
#include "PreviewDriver.h"
#include "PreviewWindow.h"
#include "widgets/RadioGroup.h"

using namespace qv;
using qv::test::Find;

namespace {

void WriteSjis(const QString& path, const QString& text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  const std::string bytes = ToSjis(text);
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Every text drawn, and the font heights of the ones that read `reading`.
struct Drawn {
  QStringList texts;
  QList<int> readingHeights;
  int textHeight = 0;
};

Drawn DrawnOf(const std::vector<Page>& pages, const QString& reading) {
  Drawn out;
  for (const Page& page : pages) {
    for (const DrawOp& op : page.ops) {
      if (const auto* t = std::get_if<TextOp>(&op)) {
        const QString text = FromSjis(t->text);
        out.texts << text;
        if (text == reading) out.readingHeights << t->font.height;
        if (text.startsWith(QStringLiteral("これは"))) out.textHeight = t->font.height;
      }
    }
  }
  return out;
}

}  // namespace

class TestRubyPreview : public QObject {
  Q_OBJECT
 private slots:
  void thePreviewSetsReadings();
};

void TestRubyPreview::thePreviewSetsReadings() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString text = QStringLiteral("これは｜漢字《かんじ》の読《よ》みです［＃注］。\r\n");
  WriteSjis(dir.filePath(QStringLiteral("set.txt")), text);
  // A hole over the reading よ.
  const int at = static_cast<int>(ToSjis(text.left(text.indexOf(QStringLiteral("よ")))).size());
  WriteSjis(dir.filePath(QStringLiteral("set.ana")), QStringLiteral("2,%1,2,よ\r\n").arg(at));

  auto form = test::MakeForm();
  form->rgAnswerPattern->item(3)->click();
  FileDialog::setNextFileNames({dir.filePath(QStringLiteral("set.ana"))});
  Find<QPushButton>(form.get(), "btnAddFile")->click();
  QCOMPARE(form->Selection.slSelectFile().size(), std::size_t{1});

  test::PreviewDriver driver;
  QCheckBox* ruby = Find<QCheckBox>(form.get(), "cbRuby");
  if (ruby->isChecked()) ruby->click();
  Find<QPushButton>(form.get(), "btnPreview")->click();
  const Drawn off = DrawnOf(form->plPrev1->Pages(), QStringLiteral("かんじ"));
  const QString createdOff = FromSjis(form->Created.Text());
  QVERIFY(off.texts.join(QString()).contains(QStringLiteral("《かんじ》")));

  ruby->click();
  QPixmap shot;
  test::PreviewDriver shooter([&shot](PreviewWindow& w) { shot = w.grab(); });
  Find<QPushButton>(form.get(), "btnPreview")->click();
  const Drawn on = DrawnOf(form->plPrev1->Pages(), QStringLiteral("かんじ"));
  const QString all = on.texts.join(QString());
  for (const QString& mark : {QStringLiteral("《"), QStringLiteral("》"), QStringLiteral("｜"), QStringLiteral("［＃")}) {
    QVERIFY2(!all.contains(mark), qPrintable(mark));
  }
  // Over 漢字 on both sheets, at half the text's size.
  QCOMPARE(on.readingHeights.size(), 2);
  QCOMPARE(on.readingHeights.front(), -((-on.textHeight + 1) / 2));
  // The reading hole: a small bracket on the question sheet, the answer on the other.
  QVERIFY(on.texts.contains(QStringLiteral("(    )")));  // 2 bytes at factor 2
  QVERIFY(on.texts.contains(QStringLiteral("( よ )")));
  QCOMPARE(FromSjis(form->Created.Text()), createdOff);

  if (!qEnvironmentVariableIsEmpty("QV_SCREENSHOT_DIR")) {
    shot.save(QDir(qEnvironmentVariable("QV_SCREENSHOT_DIR")).filePath(QStringLiteral("ruby_preview.png")));
  }
}

QTEST_MAIN(TestRubyPreview)
#include "tst_ruby_preview.moc"
