// The authoring tab driven through its controls: holes, typing detection,
// decoys, New document, colours and the blank-width factor.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QPlainTextEdit>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "AuthoringWindow.h"
#include "GuiTestSupport.h"
#include "MessageBox.h"
#include "widgets/ColorSwatch.h"
#include "widgets/SourceEdit.h"
#include "widgets/UpDown.h"

using namespace qv;
using qv::test::Find;

namespace {

struct Window : test::AuthoringWindow {
  // The add button is disabled while blank mode is off, and click() on a disabled button does
  // nothing. Checking it here shows a failed switch at once, not later as a missing hole.
  void blankModeOn() {
    blankMode->setChecked(true);
    QVERIFY(add->isEnabled());
  }
};

}  // namespace

// QTest runs each private slot as a test of its own. Every one builds its own Window, which resets
// the settings and the message and dialog queues, so no test depends on the one before.
class TestAuthoring : public QObject {
  Q_OBJECT
 private slots:
  void aSelectionBecomesARedHoleAndABracket();
  void holesOverDoubleByteCharactersAndAfterLineBreaksCountBytes();
  void overlappingAndLineBreakSelections();
  void closingAHoleByItsAnswerAndStart();
  void typingWhileHolesExistDiscardsThemAndKeepsTheCharacter();
  void theConfirmationViewFollowsTypingWithoutHoles();
  void theCtrlKeyMakesAHoleAndThePopupItemTicksBlankMode();
  void aPasteWithHolesDiscardsThem();
  void charactersShiftJisCannotHoldBecomeQuestionMarks();
  void countNoticesAtTwentyFortyTwoAndHundred();
  void blankWidthFactorFromItsField();
  void decoyBoxDropsEmptyLinesAndCountsDecoys();
  void newDocumentResetsTheDocumentButKeepsColoursAndFactor();
  void colourSwatchesShareTheDialogAndLeaveThePresentBackground();
  void initialSettings();
  void popupItemsFollowTheSelection();
};

void TestAuthoring::aSelectionBecomesARedHoleAndABracket() {
  Window w;
  w.type(QStringLiteral("ABCDEF"));
  w.blankModeOn();
  w.select(2, 4);
  // The bracket is as wide as the answer's bytes times the factor: CD has 2 bytes, and with the
  // starting factor 2 that gives 4 blanks. The source view keeps its letters and only changes
  // their colour.
  w.add->click();
  QCOMPARE(w.holes->text(), QStringLiteral("1"));
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("AB(    )EF"));
  QCOMPARE(w.colourAt(2), QColor(255, 0, 0));
  QCOMPARE(w.colourAt(3), QColor(255, 0, 0));
  QCOMPARE(w.colourAt(4), QColor(Qt::black));
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("ABCDEF"));
  // A second hole in front, with factor 3, becomes entry 0 and shifts the first bracket.
  Find<QLineEdit>(w.form.get(), "edtSpace")->setText(QStringLiteral("3"));
  w.select(0, 1);
  // Holes are kept in order of their start, not of their making, and each stores its own factor. A
  // is 1 byte with factor 3, so 3 blanks, while the older hole keeps its 2.
  w.add->click();
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("(   )B(    )EF"));
  QCOMPARE(w.form->Document.slAnaStart(), (std::vector<std::string>{"0", "2"}));
  QCOMPARE(w.form->Document.slAnaSpace(), (std::vector<std::string>{"3", "2"}));
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestAuthoring::holesOverDoubleByteCharactersAndAfterLineBreaksCountBytes() {
  Window w;
  w.type(QStringLiteral("あ\n漢字x"));
  w.blankModeOn();
  w.select(2, 4);  // 漢字, after あ (2 bytes) and a line break (2 bytes)
  w.add->click();
  // Starts and lengths are in Shift-JIS bytes with CR LF line breaks, while the selection is in
  // widget positions, where the break is one place. Position 2 therefore becomes byte 4, and two
  // characters become 4 bytes, drawn as 8 blanks.
  QCOMPARE(w.form->Document.slAnaStart(), std::vector<std::string>{"4"});
  QCOMPARE(w.form->Document.slAnaLength(), std::vector<std::string>{"4"});
  QCOMPARE(FromSjis(w.form->Document.slAnaText()[0]), QStringLiteral("漢字"));
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("あ\n(        )x"));
}

void TestAuthoring::overlappingAndLineBreakSelections() {
  Window w;
  w.type(QStringLiteral("abcdef\nghi\njk"));
  w.blankModeOn();
  w.select(1, 3);
  w.add->click();
  // Empties the queue, so that each turn of the loop below counts only the messages of its own
  // click.
  MessageBox::takeShown();
  // The hole covers positions 1 to 3. The four selections overlap its end, overlap its start,
  // surround it and lie inside it; each must be refused with the same message and leave the count
  // at 1.
  for (auto [from, to] : {std::pair{2, 4}, {0, 2}, {0, 5}, {2, 3}}) {
    w.select(from, to);
    w.add->click();
    const auto shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("一度穴を塞いでから、穴を開けてください"));
  }
  QCOMPARE(w.holes->text(), QStringLiteral("1"));
  // A whole line with its line break: the hole stops before the break.
  w.select(7, 11);
  // The selection 7 to 11 is "ghi" and the break at 10. A break at the end is cut off, so the
  // stored length is 3.
  w.add->click();
  QCOMPARE(w.form->Document.slAnaText()[1], std::string("ghi"));
  QCOMPARE(w.form->Document.slAnaLength()[1], std::string("3"));
  // A line break inside the selection is refused with a message; nothing changes.
  w.select(10, 13);
  // Here the break at 10 comes first and "jk" follows, so there is no trailing break to cut and
  // the selection is refused.
  w.add->click();
  const auto refused = MessageBox::takeShown();
  QCOMPARE(refused.size(), 1);
  QVERIFY(refused[0].text.contains(QStringLiteral("改行")));
  // A line break alone makes no hole and says nothing.
  w.select(6, 7);
  w.add->click();
  QVERIFY(MessageBox::takeShown().isEmpty());
  QCOMPARE(w.holes->text(), QStringLiteral("2"));
}

void TestAuthoring::closingAHoleByItsAnswerAndStart() {
  Window w;
  w.type(QStringLiteral("Tokyo and TOKYO"));
  w.blankModeOn();
  w.select(10, 15);
  w.add->click();
  w.select(0, 5);
  // The hole in front is made second. Both answers are 5 bytes, so with factor 2 both brackets
  // hold 10 blanks and only the start tells them apart.
  w.add->click();
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("(          ) and (          )"));
  // Selected text equal to an answer but no hole starting there: nothing.
  w.select(1, 6);
  // The selection 1 to 6 is "okyo " and begins one place after the hole at 0, so neither hole
  // closes.
  w.remove->click();
  QCOMPARE(w.holes->text(), QStringLiteral("2"));
  // "tokyo" at 10 matches the answers only without regard to case: the hole at 10 closes.
  w.select(10, 15);
  // The start decides which hole closes: the one at 10 goes and its text turns black again, while
  // the one at 0 stays red with its bracket.
  w.remove->click();
  QCOMPARE(w.holes->text(), QStringLiteral("1"));
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("(          ) and TOKYO"));
  QCOMPARE(w.colourAt(10), QColor(Qt::black));
  QCOMPARE(w.colourAt(0), QColor(255, 0, 0));
}

void TestAuthoring::typingWhileHolesExistDiscardsThemAndKeepsTheCharacter() {
  Window w;
  w.type(QStringLiteral("ABCDEF"));
  w.blankModeOn();
  w.select(2, 4);
  w.add->click();
  QTextCursor end(w.reEdit->document());
  end.movePosition(QTextCursor::End);
  w.reEdit->setTextCursor(end);
  QTest::keyClicks(w.reEdit, QStringLiteral("G"));
  const auto shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0].text, QStringLiteral("入力を感知いたしましたので、穴開けモードを解除します"));
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("ABCDEFG"));
  QCOMPARE(w.reMemo->toPlainText(), w.reEdit->toPlainText());
  QCOMPARE(w.holes->text(), QStringLiteral("0"));
  QCOMPARE(w.form->Document.HoleCount(), 0u);
  // Discarding the holes puts the caret at 0 without a selection. That is why the x typed further
  // down lands in front of the text, although G went to its end.
  QCOMPARE(w.reEdit->textCursor().position(), 0);
  QVERIFY(!w.reEdit->textCursor().hasSelection());
  QVERIFY(!w.blankMode->isChecked());
  QVERIFY(!w.add->isEnabled());
  QCOMPARE(w.colourAt(2), QColor(Qt::black));
  // Typing while blank mode is on and no hole exists: the same message, blank mode goes off.
  w.blankModeOn();
  QTest::keyClicks(w.reEdit, QStringLiteral("x"));
  QCOMPARE(MessageBox::takeShown().size(), 1);
  QVERIFY(!w.blankMode->isChecked());
  QCOMPARE(w.form->Document.Text(), std::string("xABCDEFG"));
}

void TestAuthoring::theConfirmationViewFollowsTypingWithoutHoles() {
  Window w;
  w.type(QStringLiteral("一行目\n二行目"));
  // Typing leaves the caret after 目, so Backspace removes that character; Home then goes to the
  // start of the second line, where "ab" is inserted.
  QTest::keyClick(w.reEdit, Qt::Key_Backspace);
  QTest::keyClick(w.reEdit, Qt::Key_Home);
  QTest::keyClicks(w.reEdit, QStringLiteral("ab"));
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("一行目\nab二行"));
  QCOMPARE(w.reMemo->toPlainText(), w.reEdit->toPlainText());
  // The two views hold a line break as \n, but the document's own text holds CR LF, so the two
  // need different expected strings.
  QCOMPARE(FromSjis(w.form->Document.Text()), QStringLiteral("一行目\r\nab二行"));
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestAuthoring::theCtrlKeyMakesAHoleAndThePopupItemTicksBlankMode() {
  Window w;
  w.type(QStringLiteral("hello world"));
  w.select(0, 5);
  // Ctrl is pressed and released with no other key, and that alone makes the hole over the
  // selection.
  QTest::keyPress(w.reEdit, Qt::Key_Control, Qt::ControlModifier);
  QTest::keyRelease(w.reEdit, Qt::Key_Control, Qt::NoModifier);
  QCOMPARE(w.holes->text(), QStringLiteral("1"));
  QVERIFY(!w.blankMode->isChecked());  // the key does not depend on blank mode
  // The Alt key closes it again.
  w.select(0, 5);
  QTest::keyPress(w.reEdit, Qt::Key_Alt, Qt::AltModifier);
  QCOMPARE(w.holes->text(), QStringLiteral("0"));
  w.select(6, 11);
  // The popup's handler is called directly, since no menu opens in the test. The item then makes
  // the hole over "world", 5 bytes and so 10 blanks, and turns blank mode on, which the Ctrl key
  // had left off.
  w.form->pmReEditPopup();
  w.form->pmMakeBlank->trigger();
  QVERIFY(w.blankMode->isChecked());
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("hello (          )"));
}

void TestAuthoring::aPasteWithHolesDiscardsThem() {
  Window w;
  w.type(QStringLiteral("cat dog"));
  w.blankModeOn();
  w.select(0, 3);
  w.add->click();
  QGuiApplication::clipboard()->setText(QStringLiteral("pig"));
  // The paste replaces "dog", which lies outside the hole over "cat". Any change of the text
  // discards the holes, not only one that touches them, and a single message announces it.
  w.select(4, 7);
  w.form->pmPaste->trigger();
  QCOMPARE(MessageBox::takeShown().size(), 1);
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("cat pig"));
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("cat pig"));
  QCOMPARE(w.form->Document.HoleCount(), 0u);
  // Line breaks of other systems arrive as the text's own CR LF.
  QGuiApplication::clipboard()->setText(QStringLiteral("\r\nx\ry"));
  // The CR LF at the front stays one break and the lone CR becomes CR LF, so the clipboard's text
  // is stored as "\r\nx\r\ny" before "cat pig".
  w.form->pmPaste->trigger();
  // (the discard of the holes put the caret at 0)
  QCOMPARE(w.form->Document.Text(), std::string("\r\nx\r\nycat pig"));
  QCOMPARE(w.reMemo->toPlainText(), w.reEdit->toPlainText());
}

void TestAuthoring::charactersShiftJisCannotHoldBecomeQuestionMarks() {
  Window w;
  QGuiApplication::clipboard()->setText(QStringLiteral("a😀b한"));
  w.form->pmPaste->trigger();
  // The emoji takes two UTF-16 units but becomes a single question mark. The source view, the
  // document and the confirmation view must all show the replaced text, or their positions would
  // no longer agree.
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("a?b?"));
  QCOMPARE(w.form->Document.Text(), std::string("a?b?"));
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("a?b?"));
  // The notice comes once the paste is over.
  QList<MessageBox::Shown> shown;
  // The condition is evaluated again until it holds, and takeShown empties the queue each time.
  // Adding to the list keeps what an earlier attempt took.
  QTRY_VERIFY((shown += MessageBox::takeShown(), !shown.isEmpty()));
  QCOMPARE(shown.size(), 1);
  QVERIFY(shown[0].text.contains(QStringLiteral("😀한")));
}

void TestAuthoring::countNoticesAtTwentyFortyTwoAndHundred() {
  Window w;
  QString text;
  // Each "ab " gives one hole of two letters, and the blank keeps neighbours apart: hole i covers
  // i*3 to i*3+2, so the 20th, with i = 19, covers 57 to 59.
  for (int i = 0; i < 100; ++i) text += QStringLiteral("ab ");
  w.form->LoadSourceText(ToSjis(text));
  w.blankModeOn();
  for (int i = 0; i < 100; ++i) {
    w.select(i * 3, i * 3 + 2);
    w.add->click();
    // Messages and beeps are taken after every hole, so a notice that comes one hole early or late
    // fails at that number.
    const auto shown = MessageBox::takeShown();
    const int beeps = MessageBox::takeBeeps();
    const int n = i + 1;
    if (n == 20 || n == 42 || n == 100) {
      QCOMPARE(shown.size(), 1);
      QCOMPARE(beeps, 1);
      QVERIFY(shown[0].text.contains(n == 20 ? QStringLiteral("(20個)")
                                              : n == 42 ? QStringLiteral("(42個)") : QStringLiteral("(100個)")));
    } else {
      QVERIFY2(shown.isEmpty(), qPrintable(QString::number(n)));
      QCOMPARE(beeps, 0);
    }
  }
  QCOMPARE(w.holes->text(), QStringLiteral("100"));
}

void TestAuthoring::blankWidthFactorFromItsField() {
  Window w;
  auto* field = Find<QLineEdit>(w.form.get(), "edtSpace");
  // The factor is held between 1 and 10: 0 becomes 1 and 15 becomes 10. Only the document's value
  // is limited; the field keeps the text as entered.
  field->setText(QStringLiteral("0"));
  QCOMPARE(w.form->Document.SpaceCount(), 1);
  field->setText(QStringLiteral("15"));
  QCOMPARE(w.form->Document.SpaceCount(), 10);
  QCOMPARE(field->text(), QStringLiteral("15"));
  // An empty field is not a number: the message quotes the empty text, and the factor stays at the
  // last accepted value, 10.
  field->setText(QString());
  const auto shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0].text, QStringLiteral("'' は整数ではありません"));
  QCOMPARE(w.form->Document.SpaceCount(), 10);
  // A hole made with factor 2 keeps it after the field says 3.
  field->setText(QStringLiteral("2"));
  w.type(QStringLiteral("abcd"));
  w.blankModeOn();
  w.select(0, 1);
  w.add->click();
  // The factor is read when a hole is made, so this change reaches only the next one. Both answers
  // are 1 byte, hence 2 blanks for a and 3 for c.
  field->setText(QStringLiteral("3"));
  w.select(2, 3);
  w.add->click();
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("(  )b(   )d"));
}

void TestAuthoring::decoyBoxDropsEmptyLinesAndCountsDecoys() {
  Window w;
  auto* box = Find<QPlainTextEdit>(w.form.get(), "memFakeData");
  auto* count = Find<QLabel>(w.form.get(), "lbUsoNum");
  box->setFocus();
  QTest::keyClicks(box, QStringLiteral("A"));
  QTest::keyClick(box, Qt::Key_Return);
  // The second Return makes an empty line, which is dropped, so B stands directly below A and the
  // count is 2.
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClicks(box, QStringLiteral("B"));
  QCOMPARE(box->toPlainText(), QStringLiteral("A\nB"));
  QCOMPARE(count->text(), QStringLiteral("2"));
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClicks(box, QStringLiteral(" "));
  QCOMPARE(count->text(), QStringLiteral("3"));  // a line of one blank is a decoy
  box->clear();
  QCOMPARE(count->text(), QStringLiteral("0"));
  // A long decoy that wraps on screen still counts once.
  box->setPlainText(QString(300, QLatin1Char('x')));
  QCOMPARE(count->text(), QStringLiteral("1"));
}

void TestAuthoring::newDocumentResetsTheDocumentButKeepsColoursAndFactor() {
  Window w;
  w.type(QStringLiteral("abc"));
  w.blankModeOn();
  w.select(0, 1);
  w.add->click();
  Find<QPlainTextEdit>(w.form.get(), "memFakeData")->setPlainText(QStringLiteral("x"));
  Find<QLineEdit>(w.form.get(), "edtSpace")->setText(QStringLiteral("4"));
  // Together with the hole, the decoy and the factor, the colour and the file name now differ from
  // a new window's values, so each check below can tell a reset from a value that never changed.
  w.form->AnaFontColor = QColor(0, 0, 255);
  w.form->AnaFileName = QStringLiteral("/tmp/lesson.txt");
  Find<QPushButton>(w.form.get(), "Button1")->click();
  QVERIFY(w.reEdit->toPlainText().isEmpty());
  QVERIFY(w.reMemo->toPlainText().isEmpty());
  QVERIFY(Find<QPlainTextEdit>(w.form.get(), "memFakeData")->toPlainText().isEmpty());
  QCOMPARE(w.holes->text(), QStringLiteral("0"));
  QCOMPARE(Find<QLabel>(w.form.get(), "lbUsoNum")->text(), QStringLiteral("0"));
  QVERIFY(!w.blankMode->isChecked());
  for (const char* name : {"btnAdd", "btnRemove", "btnRenew"}) QVERIFY(!Find<QPushButton>(w.form.get(), name)->isEnabled());
  QVERIFY(w.form->AnaFileName.isEmpty());
  QCOMPARE(w.form->Document.HoleCount(), 0u);
  QCOMPARE(w.form->Document.SpaceCount(), 4);
  QCOMPARE(w.form->AnaFontColor, QColor(0, 0, 255));
  // Typing while a hole exists announces its discard. New document empties the same views with a
  // hole present, but must do so without that message.
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestAuthoring::colourSwatchesShareTheDialogAndLeaveThePresentBackground() {
  Window w;
  w.type(QStringLiteral("abc"));
  w.blankModeOn();
  w.select(0, 1);
  w.add->click();
  // The answer is queued before the swatch is pressed, because the dialog takes it as soon as it
  // opens. The swatch's signal is emitted directly, in place of a mouse click.
  ColorDialog::setNextColor(QColor(0, 128, 0));
  emit Find<ColorSwatch>(w.form.get(), "ShpMColor")->mouseDown();
  QCOMPARE(ColorDialog::lastInitial(), QColor(Qt::black));
  QCOMPARE(MessageBox::takeShown().value(0).text, QStringLiteral("次回の穴開けから新しい文字色が有効になります。"));
  QCOMPARE(Find<ColorSwatch>(w.form.get(), "ShpMColor")->brushColor(), QColor(0, 128, 0));
  w.select(2, 3);
  w.add->click();
  QCOMPARE(w.colourAt(0), QColor(255, 0, 0));  // the old hole keeps its colour
  QCOMPARE(w.colourAt(2), QColor(0, 128, 0));

  const QColor before = w.reEdit->palette().color(QPalette::Base);
  ColorDialog::setNextColor(QColor(255, 255, 0));
  emit Find<ColorSwatch>(w.form.get(), "ShpBgColor")->mouseDown();
  QCOMPARE(ColorDialog::lastInitial(), QColor(0, 128, 0));  // opens with the colour last chosen
  QCOMPARE(MessageBox::takeShown().value(0).text, QStringLiteral("次回の穴開けモードから新しい背景色が有効になります。"));
  QCOMPARE(w.reEdit->palette().color(QPalette::Base), before);
  // A new background is taken up when blank mode is switched on, so the mode has to go off and on
  // again before the palette shows yellow.
  w.blankMode->setChecked(false);
  w.blankMode->setChecked(true);
  QCOMPARE(w.reEdit->palette().color(QPalette::Base), QColor(255, 255, 0));
  // A cancelled dialog changes nothing and says nothing.
  ColorDialog::setNextColor(std::nullopt);
  emit Find<ColorSwatch>(w.form.get(), "ShpMColor")->mouseDown();
  QVERIFY(MessageBox::takeShown().isEmpty());
  // The shared dialog last returned yellow, for the background. After the cancel the text colour
  // must still be its own green, not the dialog's latest colour.
  QCOMPARE(w.form->AnaFontColor, QColor(0, 128, 0));
}

void TestAuthoring::initialSettings() {
  Window w;
  auto* field = Find<QLineEdit>(w.form.get(), "edtSpace");
  // One step up from 2 gives 3, which shows both the starting factor and that the field follows
  // the arrows.
  Find<UpDown>(w.form.get(), "udSpace")->stepUp();
  QCOMPARE(field->text(), QStringLiteral("3"));
  w.form->AnaFontColor = Qt::blue;
  Find<QPushButton>(w.form.get(), "btnInitialize")->click();
  QCOMPARE(field->text(), QStringLiteral("2"));
  QCOMPARE(w.form->Document.SpaceCount(), 2);
  QCOMPARE(w.form->AnaFontColor, QColor(255, 0, 0));
  // The test does not fix the initial background itself, only that it is not this colour and that
  // the swatch shows the same one as the window.
  QVERIFY(w.form->AnaBgColor != QColor(166, 202, 240));
  QCOMPARE(Find<ColorSwatch>(w.form.get(), "ShpBgColor")->brushColor(), w.form->AnaBgColor);
  field->setText(QStringLiteral("7"));
  Find<QPushButton>(w.form.get(), "btnInitialize")->click();
  // The factor is held in the field and in the document. Resetting from 7 has to reach the
  // document too, since the widths of new brackets come from there.
  QCOMPARE(w.form->Document.SpaceCount(), 2);
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestAuthoring::popupItemsFollowTheSelection() {
  Window w;
  w.type(QStringLiteral("abc"));
  // After typing, the caret stands at the end with nothing selected. The items that act on a
  // selection must be disabled, while paste needs only a caret.
  w.form->pmReEditPopup();
  QVERIFY(!w.form->pmMakeBlank->isEnabled());
  QVERIFY(!w.form->pmRemoveBlank->isEnabled());
  QVERIFY(!w.form->pmCopy->isEnabled());
  QVERIFY(w.form->pmPaste->isEnabled());
  w.select(0, 2);
  // The handler runs again after the selection changes, as it would each time the menu opens, and
  // now enables the three items.
  w.form->pmReEditPopup();
  QVERIFY(w.form->pmMakeBlank->isEnabled() && w.form->pmRemoveBlank->isEnabled() && w.form->pmCopy->isEnabled());
  w.form->pmCopy->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ab"));
}

// QTEST_MAIN supplies main with an application object and runs the slots. The class with Q_OBJECT
// is defined in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestAuthoring)
#include "tst_authoring.moc"
