// The switches beside the print settings ("体裁を整える", "ルビ", "縦書き"):
// where they stand, that the user's settings remember them and a project does
// not, and that the preview draws the worksheet with the typeset one.
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <variant>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "GuiTestSupport.h"
#include "PreviewWindow.h"
#include "UserSettings.h"
#include "builder/WorksheetDrawer.h"
#include "widgets/RadioGroup.h"

using namespace qv;
using qv::test::Find;

namespace {

// Closes every preview window as soon as it shows.
class PreviewCloser : public QObject {
 public:
  PreviewCloser() { qApp->installEventFilter(this); }
  ~PreviewCloser() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* window = qobject_cast<PreviewWindow*>(watched)) {
        QPointer<PreviewWindow> guard(window);
        QTimer::singleShot(0, window, [guard] {
          if (guard) guard->reject();
        });
      }
    }
    return false;
  }
};

// The texts drawn on every page, page by page.
QList<QStringList> PageTexts(const std::vector<Page>& pages) {
  QList<QStringList> out;
  for (const Page& page : pages) {
    QStringList texts;
    for (const DrawOp& op : page.ops) {
      if (const auto* text = std::get_if<TextOp>(&op)) texts << FromSjis(text->text);
    }
    out << texts;
  }
  return out;
}

void WriteSjis(const QString& path, const QString& text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  const std::string bytes = ToSjis(text);
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

}  // namespace

class TestTypeset : public QObject {
  Q_OBJECT
 private slots:
  void startsOffBesideTheLinePitch_data();
  void startsOffBesideTheLinePitch();
  void rememberedInTheUsersSettingsForTheNextRun_data();
  void rememberedInTheUsersSettingsForTheNextRun();
  void aProjectDoesNotHoldIt();
  void thePreviewDrawsWithIt();
};

namespace {

// The switches beside the print settings: each is a member of WorksheetOptions.
using Switch = bool WorksheetOptions::*;

void AddSwitchRows() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("which");
  QTest::newRow("typeset") << "cbTypeset" << QStringLiteral("体裁を整える") << 0;
  QTest::newRow("ruby") << "cbRuby" << QStringLiteral("ルビ") << 1;
  QTest::newRow("vertical") << "cbVertical" << QStringLiteral("縦書き") << 2;
}

Switch SwitchOf(int which) {
  static constexpr Switch switches[] = {&WorksheetOptions::typeset, &WorksheetOptions::ruby,
                                        &WorksheetOptions::vertical};
  return switches[which];
}

}  // namespace

void TestTypeset::startsOffBesideTheLinePitch_data() { AddSwitchRows(); }

void TestTypeset::startsOffBesideTheLinePitch() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(int, which);
  auto form = test::MakeForm();
  auto* box = Find<QCheckBox>(form.get(), qPrintable(name));
  QVERIFY(!box->isChecked());
  QVERIFY(!(form->Options.*SwitchOf(which)));
  QCOMPARE(box->text(), caption);
  QCOMPARE(box->parentWidget(), form->TabSheet2);
  // Inside the box "印刷の設定", its caption whole, and over no other control;
  // the typeset switch on the row of the margins' heading, the others above it.
  auto* typeset = Find<QCheckBox>(form.get(), "cbTypeset");
  QVERIFY(Find<QFrame>(form.get(), "Bevel4")->geometry().contains(box->geometry()));
  if (box == typeset) {
    QCOMPARE(box->geometry().center().y(), Find<QWidget>(form.get(), "Label19")->geometry().center().y());
  } else {
    QVERIFY(box->geometry().bottom() < typeset->geometry().top());
  }
  QVERIFY(box->sizeHint().width() <= box->width());
  for (QObject* child : form->TabSheet2->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || widget == box || widget->isHidden() || widget->objectName().startsWith("Bevel")) continue;
    QVERIFY2(!widget->geometry().intersects(box->geometry()), qPrintable(widget->objectName()));
  }
}

void TestTypeset::rememberedInTheUsersSettingsForTheNextRun_data() { AddSwitchRows(); }

void TestTypeset::rememberedInTheUsersSettingsForTheNextRun() {
  QFETCH(QString, name);
  QFETCH(int, which);
  const Switch option = SwitchOf(which);
  // A store that holds other options: they stay as they are.
  test::ResetSeams();
  UserSettings(test::UserSettingsPath()).SaveWorksheetOptions(WorksheetOptions{false, 4});
  auto form = std::make_unique<TForm1>();
  form->show();
  auto* box = Find<QCheckBox>(form.get(), qPrintable(name));
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  QVERIFY(box->isChecked());
  QVERIFY(form->Options.*option);
  WorksheetOptions kept = UserSettings(test::UserSettingsPath()).LoadWorksheetOptions();
  QVERIFY(kept.*option);
  QCOMPARE(kept.versions, 4);
  for (int other = 0; other < 3; ++other) {
    if (other != which) QVERIFY(!(kept.*SwitchOf(other)));
  }
  form.reset();

  // The next run starts with the box ticked, from the same store.
  auto next = std::make_unique<TForm1>();
  box = Find<QCheckBox>(next.get(), qPrintable(name));
  QVERIFY(box->isChecked());
  QVERIFY(next->Options.*option);
  box->click();
  kept = UserSettings(test::UserSettingsPath()).LoadWorksheetOptions();
  QVERIFY(!(kept.*option));
  QCOMPARE(kept.versions, 4);
  QCOMPARE(next->Options.*option, false);
}

void TestTypeset::aProjectDoesNotHoldIt() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  auto form = test::MakeForm();
  FileDialog::setNextFileNames({dir.filePath(QStringLiteral("set.ana"))});
  Find<QPushButton>(form.get(), "btnAddFile")->click();
  const QString plain = dir.filePath(QStringLiteral("plain.prj"));
  const QString typeset = dir.filePath(QStringLiteral("typeset.prj"));
  FileDialog::setNextFileName(plain);
  Find<QPushButton>(form.get(), "btnProjectSave")->click();
  for (const char* name : {"cbTypeset", "cbRuby", "cbVertical"}) Find<QCheckBox>(form.get(), name)->click();
  FileDialog::setNextFileName(typeset);
  Find<QPushButton>(form.get(), "btnProjectSave")->click();
  QFile a(plain), b(typeset);
  QVERIFY(a.open(QIODevice::ReadOnly));
  QVERIFY(b.open(QIODevice::ReadOnly));
  const QByteArray bytes = a.readAll();
  QVERIFY(!bytes.isEmpty());
  QCOMPARE(b.readAll(), bytes);

  // Opening a project leaves the switches as the user set them.
  FileDialog::setNextFileName(plain);
  Find<QPushButton>(form.get(), "btnProjectOpen")->click();
  for (const char* name : {"cbTypeset", "cbRuby", "cbVertical"}) QVERIFY(Find<QCheckBox>(form.get(), name)->isChecked());
}

void TestTypeset::thePreviewDrawsWithIt() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // Long lines of full stops, commas, brackets and small kana, with two holes.
  QString line;
  for (int i = 0; i < 40; ++i) line += QStringLiteral("水は、「雲」になる。ちょっと");
  const QString text = line + QStringLiteral("\r\n") + line + QStringLiteral("\r\n");
  WriteSjis(dir.filePath(QStringLiteral("set.txt")), text);
  WriteSjis(dir.filePath(QStringLiteral("set.ana")), QStringLiteral("2,4,4,「雲」\r\n2,30,4,「雲」\r\n"));

  auto form = test::MakeForm();
  form->rgAnswerPattern->item(0)->click();
  FileDialog::setNextFileNames({dir.filePath(QStringLiteral("set.ana"))});
  Find<QPushButton>(form.get(), "btnAddFile")->click();
  QCOMPARE(form->Selection.slSelectFile().size(), std::size_t{1});

  PreviewCloser closer;
  QList<QList<QStringList>> shown;
  for (const bool typeset : {false, true}) {
    if (Find<QCheckBox>(form.get(), "cbTypeset")->isChecked() != typeset) {
      Find<QCheckBox>(form.get(), "cbTypeset")->click();
    }
    Find<QPushButton>(form.get(), "btnPreview")->click();
    shown << PageTexts(form->plPrev1->Pages());

    // The same lists drawn by the builder with the option as the box says.
    TplPrev expected;
    CreatedText created;
    WorksheetOptions options;
    options.typeset = typeset;
    WorksheetDrawer(expected, form->CurrentSettings(), options).DrawVersions(form->Worksheet, created);
    QCOMPARE(shown.back(), PageTexts(expected.Pages()));
    QCOMPARE(form->Created.Text(), created.Text());
  }
  QVERIFY(shown[0] != shown[1]);
}

QTEST_MAIN(TestTypeset)
#include "tst_typeset.moc"
