// The typeset switch "体裁を整える" of the printing tab: where it stands, that
// the user's settings remember it and a project does not, and that the
// preview draws the worksheet with it.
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
  void startsOffBesideTheLinePitch();
  void rememberedInTheUsersSettingsForTheNextRun();
  void aProjectDoesNotHoldIt();
  void thePreviewDrawsWithIt();
};

void TestTypeset::startsOffBesideTheLinePitch() {
  auto form = test::MakeForm();
  auto* box = Find<QCheckBox>(form.get(), "cbTypeset");
  QVERIFY(!box->isChecked());
  QVERIFY(!form->Options.typeset);
  QCOMPARE(box->text(), QStringLiteral("体裁を整える"));
  QCOMPARE(box->parentWidget(), form->TabSheet2);
  // Inside the box "印刷の設定", on the row of the margins' heading, its
  // caption whole, and over no other control.
  QVERIFY(Find<QFrame>(form.get(), "Bevel4")->geometry().contains(box->geometry()));
  QCOMPARE(box->geometry().center().y(), Find<QWidget>(form.get(), "Label19")->geometry().center().y());
  QVERIFY(box->sizeHint().width() <= box->width());
  for (QObject* child : form->TabSheet2->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || widget == box || widget->isHidden() || widget->objectName().startsWith("Bevel")) continue;
    QVERIFY2(!widget->geometry().intersects(box->geometry()), qPrintable(widget->objectName()));
  }
}

void TestTypeset::rememberedInTheUsersSettingsForTheNextRun() {
  // A store that holds another option: it stays as it is.
  test::ResetSeams();
  UserSettings(test::UserSettingsPath()).SaveWorksheetOptions(WorksheetOptions{false, 4});
  auto form = std::make_unique<TForm1>();
  form->show();
  auto* box = Find<QCheckBox>(form.get(), "cbTypeset");
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  QVERIFY(box->isChecked());
  QVERIFY(form->Options.typeset);
  QVERIFY(UserSettings(test::UserSettingsPath()).LoadWorksheetOptions().typeset);
  QCOMPARE(UserSettings(test::UserSettingsPath()).LoadWorksheetOptions().versions, 4);
  form.reset();

  // The next run starts with the box ticked, from the same store.
  auto next = std::make_unique<TForm1>();
  box = Find<QCheckBox>(next.get(), "cbTypeset");
  QVERIFY(box->isChecked());
  QVERIFY(next->Options.typeset);
  box->click();
  const WorksheetOptions kept = UserSettings(test::UserSettingsPath()).LoadWorksheetOptions();
  QVERIFY(!kept.typeset);
  QCOMPARE(kept.versions, 4);
  QCOMPARE(next->Options.typeset, false);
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
  Find<QCheckBox>(form.get(), "cbTypeset")->click();
  FileDialog::setNextFileName(typeset);
  Find<QPushButton>(form.get(), "btnProjectSave")->click();
  QFile a(plain), b(typeset);
  QVERIFY(a.open(QIODevice::ReadOnly));
  QVERIFY(b.open(QIODevice::ReadOnly));
  const QByteArray bytes = a.readAll();
  QVERIFY(!bytes.isEmpty());
  QCOMPARE(b.readAll(), bytes);

  // Opening a project leaves the switch as the user set it.
  FileDialog::setNextFileName(plain);
  Find<QPushButton>(form.get(), "btnProjectOpen")->click();
  QVERIFY(Find<QCheckBox>(form.get(), "cbTypeset")->isChecked());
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
    WorksheetDrawer(expected, form->CurrentSettings(), options).DrawDocument(form->Worksheet, created);
    QCOMPARE(shown.back(), PageTexts(expected.Pages()));
    QCOMPARE(form->Created.Text(), created.Text());
  }
  QVERIFY(shown[0] != shown[1]);
}

QTEST_MAIN(TestTypeset)
#include "tst_typeset.moc"
