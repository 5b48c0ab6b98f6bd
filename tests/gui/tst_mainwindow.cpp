// The main window in its start state, found through the controls' names.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QPlainTextEdit>
#include <QMenu>

#include "Cp932Codec.h"
#include "GuiTestSupport.h"
#include "MessageBox.h"
#include "TplPrev.h"
#include "widgets/ColorSwatch.h"
#include "widgets/RadioGroup.h"

using namespace qv;
using qv::test::Find;

// Checks what a newly built window shows before anyone touches it: captions, box texts, enabled
// buttons, menu items and the settings numbers behind the boxes. Controls are looked up by object
// name, so those names are part of what the tests hold fixed. Messages the program would show are
// recorded by MessageBox, and taking them empties the record, which lets a test prove that nothing
// was reported. The last test compares nothing and only writes pictures on request.
class TestMainWindow : public QObject {
  Q_OBJECT
 private slots:
  void startState();
  void printingTabStartState();
  void startsWithoutAnyPrinter();
  void closingEndsWithoutAQuestion();
  void grabForReview();
};

void TestMainWindow::startState() {
  auto form = test::MakeForm();
  QCOMPARE(form->objectName(), QStringLiteral("Form1"));
  QCOMPARE(form->windowTitle(), QStringLiteral("Quorvane"));
  QCOMPARE(form->size(), QSize(736, 531));

  auto* tabs = Find<QTabWidget>(form.get(), "PageControl1");
  QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
  QCOMPARE(tabs->tabText(0), QStringLiteral("穴埋め問題作成"));
  QCOMPARE(tabs->tabText(1), QStringLiteral("穴埋め問題印刷"));
  QCOMPARE(Find<QLabel>(form.get(), "Label1")->text(), QStringLiteral("Quorvane Ver.1.17"));

  QVERIFY(Find<QPlainTextEdit>(form.get(), "reEdit")->toPlainText().isEmpty());
  QVERIFY(Find<QPlainTextEdit>(form.get(), "reMemo")->isReadOnly());
  QVERIFY(Find<QPlainTextEdit>(form.get(), "memFakeData")->toPlainText().isEmpty());
  QVERIFY(!Find<QCheckBox>(form.get(), "cbBlankMode")->isChecked());
  // The name is passed to QVERIFY2 as the message, so a failure inside the loop tells which button
  // was in the wrong state.
  for (const char* name : {"btnAdd", "btnRemove", "btnRenew", "btnCpyClipB"}) {
    QVERIFY2(!Find<QPushButton>(form.get(), name)->isEnabled(), name);
  }
  for (const char* name : {"Button1", "btnFileOpen", "btnFileSave", "btnInitialize", "btnPreview",
                           "btnProjectOpen", "btnProjectSave", "btnAddFile", "btnRemoveFile",
                           "btnRemoveAll", "btnFontStyle"}) {
    QVERIFY2(Find<QPushButton>(form.get(), name)->isEnabled(), name);
  }
  QCOMPARE(Find<QLabel>(form.get(), "lbAnaNum")->text(), QStringLiteral("0"));
  QCOMPARE(Find<QLabel>(form.get(), "lbUsoNum")->text(), QStringLiteral("0"));
  QCOMPARE(Find<QLineEdit>(form.get(), "edtSpace")->text(), QStringLiteral("2"));
  QCOMPARE(Find<ColorSwatch>(form.get(), "ShpBgColor")->brushColor(), QColor(166, 202, 240));
  QCOMPARE(Find<ColorSwatch>(form.get(), "ShpMColor")->brushColor(), QColor(255, 0, 0));
  QVERIFY(Find<QPlainTextEdit>(form.get(), "memFile")->isHidden());

  auto* menu = Find<QMenu>(form.get(), "pmReEdit");
  QStringList items;
  for (QAction* a : menu->actions()) {
    // Joining the object name and the caption checks both in one list, and in menu order;
    // separators are left out, so moving one does not fail the test.
    if (!a->isSeparator()) items << a->objectName() + QLatin1Char('=') + a->text();
  }
  QCOMPARE(items, (QStringList{"pmMakeBlank=穴を開ける", "pmRemoveBlank=穴を塞ぐ", "pmCopy=コピー",
                               "pmPaste=貼り付け", "pmUndo=元に戻す", "pmRedo=やり直し"}));
}

void TestMainWindow::printingTabStartState() {
  auto form = test::MakeForm();
  QCOMPARE(Find<QLabel>(form.get(), "lFontName")->text(), QStringLiteral("フォント名：ＭＳ 明朝"));
  QCOMPARE(Find<QLabel>(form.get(), "lFontSize")->text(), QStringLiteral("フォントサイズ：11"));
  QCOMPARE(Find<QLineEdit>(form.get(), "edRowSize")->text(), QStringLiteral("60"));
  for (const char* name : {"edTopMargin", "edBottomMargin", "edLeftMargin", "edRightMargin"}) {
    QCOMPARE(Find<QLineEdit>(form.get(), name)->text(), QStringLiteral("30"));
  }
  auto* prnNum = Find<QLineEdit>(form.get(), "edPrnNum");
  QCOMPARE(prnNum->text(), QStringLiteral("1"));
  QVERIFY(prnNum->isEnabled());
  QVERIFY(Find<QLabel>(form.get(), "lbPrintNum")->isEnabled());
  // Index 1 goes with the enabled number box above and with PrintNumOn being 1 below: switch, box
  // and field must agree from the start.
  QCOMPARE(Find<RadioGroup>(form.get(), "rgPrintNum")->itemIndex(), 1);
  QCOMPARE(Find<RadioGroup>(form.get(), "rgNameBox")->itemIndex(), 1);
  QCOMPARE(Find<RadioGroup>(form.get(), "rgRandom")->itemIndex(), 1);
  QCOMPARE(Find<RadioGroup>(form.get(), "rgBrackets")->itemIndex(), 0);
  auto* pattern = Find<RadioGroup>(form.get(), "rgAnswerPattern");
  QCOMPARE(pattern->itemIndex(), 0);
  QCOMPARE(pattern->item(3)->text(), QStringLiteral("4. 自力記述"));
  QCOMPARE(Find<QListWidget>(form.get(), "lbSelectFile")->count(), 0);
  QCOMPARE(Find<QListWidget>(form.get(), "lbSelectAP")->count(), 0);
  QCOMPARE(Find<QLineEdit>(form.get(), "edQSentence1")->text(),
           QStringLiteral("次の文章の(　　)にあてはまるものを選んで、記号で書きなさい。"));
  QCOMPARE(Find<QLineEdit>(form.get(), "edQSentence3")->text(),
           QStringLiteral("次の文章の(　　)にあてはまるものを正確に書きなさい。"));
  // Fields and boxes agree.
  QCOMPARE(form->Settings.LinePitch, 60);
  QCOMPARE(form->Settings.MarginTop, 30);
  QCOMPARE(form->Settings.PrnNum, 1);
  QCOMPARE(form->Settings.PrintNumOn, 1);
  QCOMPARE(form->Settings.NameBoxOn, 1);
  QCOMPARE(FromSjis(form->Settings.PrnFontName), QStringLiteral("ＭＳ 明朝"));

  // The margin boxes take at most 3 and 2 typed characters.
  for (auto [name, typed] : {std::pair{"edTopMargin", 3}, {"edBottomMargin", 3}, {"edLeftMargin", 2},
                             {"edRightMargin", 2}}) {
    auto* box = Find<QLineEdit>(form.get(), name);
    // Without the clear the default "30" would already fill the two-character side margin boxes
    // and no key would be taken. Emptying a box is itself reported as no number.
    box->clear();
    QTest::keyClicks(box, QStringLiteral("1234"));
    // "1234" is cut to "123" in the top and bottom boxes and to "12" in the left and right ones.
    QCOMPARE(box->text(), QStringLiteral("1234").left(typed));
  }
  // Discards the reports that the clears in the loop have caused; they are expected and not
  // checked here.
  MessageBox::takeShown();
}

void TestMainWindow::startsWithoutAnyPrinter() {
  // With a printer present the paper request below could succeed, so the expectations hold only on
  // a machine without one.
  if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("a printer is installed on this machine");
  auto form = test::MakeForm();
  // The paper request of the start-up has no effect; documents are on A4.
  QVERIFY(!TplSetPrinter().SetPaperSize(9));
  form->plPrev1->StartDocument();
  // A4 is 210 by 297 mm, so the sizes are counted in tenths of a millimetre.
  QCOMPARE(form->plPrev1->PaperWidth(), 2100);
  QCOMPARE(form->plPrev1->PaperHeight(), 2970);
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestMainWindow::closingEndsWithoutAQuestion() {
  auto form = test::MakeForm();
  // QWidget::close returns false when the close event is refused, so true together with an empty
  // message record shows that the window went without asking.
  QVERIFY(form->close());
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestMainWindow::grabForReview() {
  // Renders both tabs to PNG files when asked, for a look at the layout.
  const QByteArray dir = qgetenv("QV_GRAB_DIR");
  if (dir.isEmpty()) QSKIP("set QV_GRAB_DIR to write screenshots");
  auto form = test::MakeForm();
  form->grab().save(QString::fromLocal8Bit(dir) + "/authoring.png");
  // The start tab is grabbed first; the page has to be switched before the second grab, or both
  // pictures would show the same tab.
  Find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(1);
  form->grab().save(QString::fromLocal8Bit(dir) + "/printing.png");
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
