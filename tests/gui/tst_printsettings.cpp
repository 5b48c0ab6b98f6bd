// The print settings of the printing tab: the font dialog, the number boxes
// with their up-downs, and the two switches.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "GuiTestSupport.h"
#include "MessageBox.h"
#include "widgets/RadioGroup.h"
#include "widgets/UpDown.h"

using namespace qv;
using qv::test::Find;

namespace {

// Changes the printing tab's controls and checks that the control's text, the number in
// form->Settings and the recorded messages agree. A box is changed by setText, by typed keys or by
// its up-down, and each change of text is converted at once: a whole number goes into the field,
// anything else is reported and leaves the field alone. The tests start from a new window with the
// printing tab in front, because controls on a page that is not current are hidden. Expected
// messages must be taken before a later step can be checked for silence.
std::unique_ptr<TForm1> MakePrintingTab() {
  auto form = test::MakeForm();
  Find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(1);
  return form;
}

// Takes the recorded messages and so empties the record: a second call right after gives an empty
// list. The kind of each message is dropped; a test that needs it calls takeShown itself.
QStringList ShownTexts() {
  QStringList texts;
  for (const auto& shown : MessageBox::takeShown()) texts << shown.text;
  return texts;
}

// The report expected for a text that is no whole number, with the text in quotes as it stands in
// the box; an empty box gives ''.
QString NotInteger(const QString& text) {
  return QStringLiteral("'%1' は整数ではありません").arg(text);
}

// Replaces the box's text by typing, as the user does after selecting it all.
void Retype(QLineEdit* box, const QString& keys) {
  box->setFocus();
  // With everything selected the first key replaces the old text in one change, so the box never
  // becomes empty in between, which would add a report.
  box->selectAll();
  QTest::keyClicks(box, keys);
}

void PressArrow(UpDown* updown, bool up) {
  auto* arrow = updown->findChild<QToolButton*>(up ? QStringLiteral("up") : QStringLiteral("down"));
  // QVERIFY returns from the function it stands in, so this helper has to be void; on a failure it
  // leaves before the null pointer is used.
  QVERIFY(arrow != nullptr);
  QTest::mouseClick(arrow, Qt::LeftButton);
}

// The field of the worksheet settings behind each box.
std::int32_t& FieldOf(TForm1& form, const QByteArray& box) {
  // Gives a reference into the form, so a test reads the live number after each change. The last
  // return serves edPrnNum and also takes any name not listed, so a new box needs its own line
  // here.
  if (box == "edRowSize") return form.Settings.LinePitch;
  if (box == "edTopMargin") return form.Settings.MarginTop;
  if (box == "edBottomMargin") return form.Settings.MarginBottom;
  if (box == "edLeftMargin") return form.Settings.MarginLeft;
  if (box == "edRightMargin") return form.Settings.MarginRight;
  return form.Settings.PrnNum;
}

}  // namespace

// Qt Test runs a slot whose name ends in _data before the slot it belongs to, then runs that slot
// once for each row, with a new window each time.
class TestPrintSettings : public QObject {
  Q_OBJECT
 private slots:
  void arrowsStopAtTheirEnds_data();
  void arrowsStopAtTheirEnds();
  void arrowsStepFromATypedNumberOutsideTheRange();
  void everyChangeOfABoxIsConverted_data();
  void everyChangeOfABoxIsConverted();
  void printNumberTypedWithSignLetterAndEmpty();
  void marginBoxesTakeAtMostTheirLength();
  void unchangedTextIsNoChange();
  void textWithCharactersOutsideTheCodePage();
  void printNumberSwitchGreysTheBox();
  void nameBoxSwitch();
  void fontDialogSetsBothLabelsAndRemembersTheFont();
};

// Each row names an up-down, its box, one end of its range and the direction that leads there. The
// ends differ between boxes: the top margin stops at 21 below, the bottom margin at 18.
void TestPrintSettings::arrowsStopAtTheirEnds_data() {
  QTest::addColumn<QByteArray>("updown");
  QTest::addColumn<QByteArray>("box");
  QTest::addColumn<int>("end");
  QTest::addColumn<bool>("up");
  QTest::newRow("line pitch top") << QByteArray("udLinePitch") << QByteArray("edRowSize") << 300 << true;
  QTest::newRow("line pitch bottom") << QByteArray("udLinePitch") << QByteArray("edRowSize") << 0 << false;
  QTest::newRow("top margin top") << QByteArray("udTopMargin") << QByteArray("edTopMargin") << 119 << true;
  QTest::newRow("top margin bottom") << QByteArray("udTopMargin") << QByteArray("edTopMargin") << 21 << false;
  QTest::newRow("bottom margin top") << QByteArray("udBottomMargin") << QByteArray("edBottomMargin") << 119
                                     << true;
  QTest::newRow("bottom margin bottom") << QByteArray("udBottomMargin") << QByteArray("edBottomMargin") << 18
                                        << false;
  QTest::newRow("left margin top") << QByteArray("udLeftMargin") << QByteArray("edLeftMargin") << 32 << true;
  QTest::newRow("left margin bottom") << QByteArray("udLeftMargin") << QByteArray("edLeftMargin") << 15 << false;
  QTest::newRow("right margin top") << QByteArray("udRightMargin") << QByteArray("edRightMargin") << 32 << true;
  QTest::newRow("right margin bottom") << QByteArray("udRightMargin") << QByteArray("edRightMargin") << 15
                                       << false;
}

void TestPrintSettings::arrowsStopAtTheirEnds() {
  QFETCH(QByteArray, updown);
  QFETCH(QByteArray, box);
  QFETCH(int, end);
  QFETCH(bool, up);
  auto form = MakePrintingTab();
  auto* arrows = Find<UpDown>(form.get(), updown.constData());
  auto* edit = Find<QLineEdit>(form.get(), box.constData());
  // The neighbour of the end inside the range: 299 for the end 300 going up, 22 for the end 21
  // going down.
  const int oneBefore = up ? end - 1 : end + 1;

  // By the arrow: one step reaches the end, the next stays there.
  edit->setText(QString::number(oneBefore));
  PressArrow(arrows, up);
  QCOMPARE(edit->text(), QString::number(end));
  QCOMPARE(FieldOf(*form, box), end);
  PressArrow(arrows, up);
  QCOMPARE(edit->text(), QString::number(end));

  // By the key, the other way and back.
  edit->setFocus();
  QTest::keyClick(edit, up ? Qt::Key_Down : Qt::Key_Up);
  QCOMPARE(edit->text(), QString::number(oneBefore));
  QCOMPARE(FieldOf(*form, box), oneBefore);
  QTest::keyClick(edit, up ? Qt::Key_Up : Qt::Key_Down);
  // The first key returns to the end and this second one must stay there. For the top margin going
  // up the box reads 118, 119, 119.
  QTest::keyClick(edit, up ? Qt::Key_Up : Qt::Key_Down);
  QCOMPARE(edit->text(), QString::number(end));
  QCOMPARE(FieldOf(*form, box), end);
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestPrintSettings::arrowsStepFromATypedNumberOutsideTheRange() {
  auto form = MakePrintingTab();
  auto* top = Find<QLineEdit>(form.get(), "edTopMargin");
  auto* left = Find<QLineEdit>(form.get(), "edLeftMargin");
  Retype(top, "5");
  Retype(left, "99");
  QCOMPARE(form->Settings.MarginTop, 5);  // typed numbers are taken unchanged
  QCOMPARE(form->Settings.MarginLeft, 99);
  // An arrow brings them back into the range at its nearest end.
  PressArrow(Find<UpDown>(form.get(), "udTopMargin"), true);
  // One step up from 5 would be 6, still below the range, so the box lands on 21.
  QCOMPARE(top->text(), QStringLiteral("21"));
  QCOMPARE(form->Settings.MarginTop, 21);
  // Even the up arrow lowers the number here: 99 lies above the range, whose upper end is 32.
  PressArrow(Find<UpDown>(form.get(), "udLeftMargin"), true);
  QCOMPARE(left->text(), QStringLiteral("32"));
  QCOMPARE(form->Settings.MarginLeft, 32);
  // A box with no number steps from the up-down's last position.
  PressArrow(Find<UpDown>(form.get(), "udTopMargin"), true);
  QCOMPARE(top->text(), QStringLiteral("22"));
  // The step before left the up-down at 22. The "x" is reported and changes neither that position
  // nor the field, so the down arrow gives 21.
  Retype(top, "x");
  QCOMPARE(ShownTexts(), QStringList{NotInteger("x")});
  QCOMPARE(form->Settings.MarginTop, 22);
  PressArrow(Find<UpDown>(form.get(), "udTopMargin"), false);
  QCOMPARE(top->text(), QStringLiteral("21"));
  QCOMPARE(form->Settings.MarginTop, 21);
}

void TestPrintSettings::everyChangeOfABoxIsConverted_data() {
  QTest::addColumn<QByteArray>("box");
  for (const char* box : {"edRowSize", "edTopMargin", "edBottomMargin", "edLeftMargin", "edRightMargin",
                          "edPrnNum"}) {
    // The row carries the box's name, so a failure tells which box it was.
    QTest::newRow(box) << QByteArray(box);
  }
}

void TestPrintSettings::everyChangeOfABoxIsConverted() {
  QFETCH(QByteArray, box);
  auto form = MakePrintingTab();
  auto* edit = Find<QLineEdit>(form.get(), box.constData());
  // Set by the program.
  edit->setText(QStringLiteral("17"));
  QCOMPARE(FieldOf(*form, box), 17);
  edit->setText(QStringLiteral("+8"));
  // 8 lies below the lowest arrow position of all four margin boxes and is still taken: the range
  // binds the arrows, not the conversion.
  QCOMPARE(FieldOf(*form, box), 8);
  // A text that is no whole number is reported; the field keeps its number.
  edit->setText(QStringLiteral("1a"));
  QCOMPARE(ShownTexts(), QStringList{NotInteger("1a")});
  QCOMPARE(FieldOf(*form, box), 8);
  QCOMPARE(edit->text(), QStringLiteral("1a"));
  // Typed.
  Retype(edit, "12");
  QCOMPARE(FieldOf(*form, box), 12);
  // Typing "12" passes through "1", which is a number too, so neither key is reported.
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestPrintSettings::printNumberTypedWithSignLetterAndEmpty() {
  auto form = MakePrintingTab();
  auto* prnNum = Find<QLineEdit>(form.get(), "edPrnNum");
  QCOMPARE(form->Settings.PrnNum, 1);

  // The minus alone is reported once; the digit then gives -5.
  Retype(prnNum, "-5");
  QCOMPARE(ShownTexts(), QStringList{NotInteger("-")});
  QCOMPARE(form->Settings.PrnNum, -5);
  QCOMPARE(prnNum->text(), QStringLiteral("-5"));

  // A letter: reported, the old number stays, the box keeps the text.
  QTest::keyClicks(prnNum, "a");
  // The whole record is taken here instead of the texts alone, because the kind of the message is
  // checked as well.
  const QList<MessageBox::Shown> shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0].kind, MessageBox::Kind::Error);
  QCOMPARE(shown[0].text, NotInteger("-5a"));
  QCOMPARE(form->Settings.PrnNum, -5);
  QCOMPARE(prnNum->text(), QStringLiteral("-5a"));

  // Emptying the box: one report per change, the field still the old number.
  QTest::keyClick(prnNum, Qt::Key_Backspace);
  QCOMPARE(form->Settings.PrnNum, -5);
  // The backspace turned "-5a" into "-5", a valid number again, so this change is converted in
  // silence.
  QVERIFY(MessageBox::takeShown().isEmpty());
  QTest::keyClick(prnNum, Qt::Key_Backspace);
  QCOMPARE(ShownTexts(), QStringList{NotInteger("-")});
  // Removes the minus, the last character left; the empty text counts as a change and gets its own
  // report.
  QTest::keyClick(prnNum, Qt::Key_Backspace);
  QCOMPARE(ShownTexts(), QStringList{NotInteger("")});
  QCOMPARE(form->Settings.PrnNum, -5);
  QTest::keyClicks(prnNum, "3");
  QCOMPARE(form->Settings.PrnNum, 3);

  // Outside the 32-bit range is no number.
  Retype(prnNum, "2147483648");
  QCOMPARE(ShownTexts().last(), NotInteger("2147483648"));
  // The digits are converted one by one. Nine of them give 214748364, which fits; the tenth makes
  // 2147483648, one more than the largest 32-bit number, so the field keeps the value from the key
  // before.
  QCOMPARE(form->Settings.PrnNum, 214748364);
}

void TestPrintSettings::marginBoxesTakeAtMostTheirLength() {
  auto form = MakePrintingTab();
  auto* top = Find<QLineEdit>(form.get(), "edTopMargin");
  Retype(top, "2000");
  QCOMPARE(top->text(), QStringLiteral("200"));
  // The fourth key is not taken. The 200 that remains is above the arrows' end of 119, but typed
  // numbers are not held to that range.
  QCOMPARE(form->Settings.MarginTop, 200);
  auto* bottom = Find<QLineEdit>(form.get(), "edBottomMargin");
  Retype(bottom, "1190");
  QCOMPARE(form->Settings.MarginBottom, 119);
  for (const char* name : {"edLeftMargin", "edRightMargin"}) {
    auto* box = Find<QLineEdit>(form.get(), name);
    Retype(box, "123");
    QCOMPARE(box->text(), QStringLiteral("12"));
    QCOMPARE(FieldOf(*form, name), 12);
  }
  auto* pitch = Find<QLineEdit>(form.get(), "edRowSize");
  Retype(pitch, "123456");
  // This box has no such short limit: all six typed digits arrive in the field.
  QCOMPARE(form->Settings.LinePitch, 123456);
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestPrintSettings::unchangedTextIsNoChange() {
  auto form = MakePrintingTab();
  auto* pitch = Find<QLineEdit>(form.get(), "edRowSize");
  pitch->setText(QStringLiteral("3a"));
  QCOMPARE(ShownTexts(), QStringList{NotInteger("3a")});
  // QLineEdit sends textChanged only when the text differs, so writing "3a" a second time starts
  // no conversion and no report.
  pitch->setText(QStringLiteral("3a"));
  QVERIFY(MessageBox::takeShown().isEmpty());
  QCOMPARE(form->Settings.LinePitch, 60);
  // The arrow at the end writes the same text: nothing happens.
  auto* top = Find<QLineEdit>(form.get(), "edTopMargin");
  top->setText(QStringLiteral("119"));
  form->Settings.MarginTop = 7;  // would be overwritten by a conversion
  // At 119 the up arrow can only write "119" again. The 7 put into the field by hand survives,
  // which shows that no conversion ran.
  PressArrow(Find<UpDown>(form.get(), "udTopMargin"), true);
  QCOMPARE(form->Settings.MarginTop, 7);
}

void TestPrintSettings::textWithCharactersOutsideTheCodePage() {
  // The report shows the text as it stands, not its code-page form.
  auto form = MakePrintingTab();
  auto* pitch = Find<QLineEdit>(form.get(), "edRowSize");
  pitch->setText(QStringLiteral("7한"));
  // A pass through the code page would lose the Hangul character; the report must still contain
  // it.
  QCOMPARE(ShownTexts(), QStringList{NotInteger("7한")});
  QCOMPARE(form->Settings.LinePitch, 60);
}

void TestPrintSettings::printNumberSwitchGreysTheBox() {
  auto form = MakePrintingTab();
  auto* group = Find<RadioGroup>(form.get(), "rgPrintNum");
  auto* prnNum = Find<QLineEdit>(form.get(), "edPrnNum");
  auto* caption = Find<QLabel>(form.get(), "lbPrintNum");
  prnNum->setText(QStringLiteral("4"));
  group->item(0)->click();
  QVERIFY(!prnNum->isEnabled());
  QVERIFY(!caption->isEnabled());
  QCOMPARE(form->Settings.PrintNumOn, 0);
  // Switching the print number off greys the box but leaves its number in the settings.
  QCOMPARE(form->Settings.PrnNum, 4);
  // The greyed box still converts what is written into it.
  prnNum->setText(QStringLiteral("5"));
  QCOMPARE(form->Settings.PrnNum, 5);
  group->item(1)->click();
  QVERIFY(prnNum->isEnabled());
  QVERIFY(caption->isEnabled());
  QCOMPARE(form->Settings.PrintNumOn, 1);
  QCOMPARE(prnNum->text(), QStringLiteral("5"));
}

void TestPrintSettings::nameBoxSwitch() {
  auto form = MakePrintingTab();
  auto* group = Find<RadioGroup>(form.get(), "rgNameBox");
  group->item(0)->click();
  QCOMPARE(form->Settings.NameBoxOn, 0);
  group->item(1)->click();
  QCOMPARE(form->Settings.NameBoxOn, 1);
  // The two switches have separate fields: clicking through the name box group must not touch the
  // print number switch.
  QCOMPARE(form->Settings.PrintNumOn, 1);
}

void TestPrintSettings::fontDialogSetsBothLabelsAndRemembersTheFont() {
  auto form = MakePrintingTab();
  auto* button = Find<QPushButton>(form.get(), "btnFontStyle");
  auto* name = Find<QLabel>(form.get(), "lFontName");
  auto* size = Find<QLabel>(form.get(), "lFontSize");

  // Cancelled the first time: opened with ＭＳ Ｐゴシック 12 pixels, nothing changes.
  FontDialog::setNextFont(std::nullopt);
  QTest::mouseClick(button, Qt::LeftButton);
  // The dialog's first font is its own default and not the worksheet font in the labels, which is
  // ＭＳ 明朝 in size 11.
  QCOMPARE(FontDialog::lastInitial().family(), QStringLiteral("ＭＳ Ｐゴシック"));
  QCOMPARE(FontDialog::lastInitial().pixelSize(), 12);
  QCOMPARE(name->text(), QStringLiteral("フォント名：ＭＳ 明朝"));
  QCOMPARE(size->text(), QStringLiteral("フォントサイズ：11"));

  QFont gothic(QStringLiteral("ＭＳ ゴシック"));
  gothic.setPointSize(14);
  // Bold and underline may be chosen too, but the labels show just the face and the size.
  gothic.setBold(true);
  gothic.setUnderline(true);
  FontDialog::setNextFont(gothic);
  QTest::mouseClick(button, Qt::LeftButton);
  QCOMPARE(name->text(), QStringLiteral("フォント名：ＭＳ ゴシック"));
  QCOMPARE(size->text(), QStringLiteral("フォントサイズ：14"));
  QCOMPARE(FromSjis(form->Settings.PrnFontName), QStringLiteral("ＭＳ ゴシック"));
  QCOMPARE(form->Settings.PrnFontSize, 14);

  // Next time the dialog shows the font last accepted in it.
  FontDialog::setNextFont(std::nullopt);
  QTest::mouseClick(button, Qt::LeftButton);
  // The dialog was cancelled this time, yet it opened with the earlier choice, so the font is
  // remembered on acceptance and handed in at the next opening.
  QCOMPARE(FontDialog::lastInitial().family(), QStringLiteral("ＭＳ ゴシック"));
  QCOMPARE(FontDialog::lastInitial().pointSize(), 14);
  QCOMPARE(size->text(), QStringLiteral("フォントサイズ：14"));

  // A font given in pixels counts in whole points at 96 pixels to the inch.
  QFont pixels(QStringLiteral("ＭＳ 明朝"));
  pixels.setPixelSize(16);
  FontDialog::setNextFont(pixels);
  QTest::mouseClick(button, Qt::LeftButton);
  // 16 pixels times 72 points, divided by 96 pixels to the inch, gives 12 points.
  QCOMPARE(form->Settings.PrnFontSize, 12);
  QCOMPARE(size->text(), QStringLiteral("フォントサイズ：12"));
  QVERIFY(MessageBox::takeShown().isEmpty());
}

QTEST_MAIN(TestPrintSettings)
#include "tst_printsettings.moc"
