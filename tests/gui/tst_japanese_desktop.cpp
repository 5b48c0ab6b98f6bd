// The program at home on a Japanese desktop: Qt's own dialogs in Japanese, file
// filters shown once, a proportional UI font, no swallowed keys, input methods,
// undo and redo of hole work, and hole colours that stay visible.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <cmath>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "AuthoringWindow.h"
#include "GuiTestSupport.h"
#include "JapaneseDesktop.h"
#include "MessageBox.h"

using namespace qv;
using qv::test::Find;

namespace {

// Compared as a whole string with what the program shows, so a change of wording there has to be
// made here too.
const QString kInputDetected = QStringLiteral("入力を感知いたしましたので、穴開けモードを解除します");
const QString kCloseHoleFirst = QStringLiteral("一度穴を塞いでから、穴を開けてください");
// The colour expected for holes wherever a test sets none itself;
// undoAfterTypingBringsBothHolesBack sets blue for one hole to tell the two apart.
const QColor kRed(255, 0, 0);

// Adds hole making, key presses with the focus set and a view of the hole starts to the shared
// window of the GUI tests.
struct Window : test::AuthoringWindow {
  // The range is half open, counted in widget characters: makeHole(2, 4) on "ABCDEF" makes a hole
  // of "CD". The selection is still there after the click, and several tests build on that.
  void makeHole(int from, int to) {
    select(from, to);
    add->click();
  }
  // With a modifier, QTest::keyClick first sends a press of the modifier key itself. The program
  // therefore sees a bare Ctrl before the letter, which matters because Ctrl alone on a selection
  // can make a hole.
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    reEdit->setFocus();
    QTest::keyClick(reEdit, key, modifiers);
  }
  // Starts are byte offsets into the document's CP932 text, not widget positions. A line break
  // counts two bytes there and a full-width character two, so "two" in "one\ntwo" stands at 4 in
  // the widget and at 5 here.
  QStringList starts() const { return test::Texts(form->Document.slAnaStart()); }
};

// Contrast ratio of two colours, as the accessibility guidelines define it.
double Luminance(const QColor& c) {
  // Undoes the sRGB curve for one channel from 0 to 1; very dark values lie on its straight part.
  // Full red gives 1.0.
  auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  // The weights add up to 1, so white gives 1.0, black 0 and pure red 0.2126.
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// Each test that needs the program's window builds its own, so text, holes and undo steps do not
// carry over. The shown messages are collected outside the window, which is why tests take them
// with takeShown() before checking the next step.
class TestJapaneseDesktop : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void qtDialogsSpeakJapaneseInAProportionalFont();
  void fileFiltersShowTheirPatternsOnceAndKeepTheStoredTexts();
  void aReplacedCharacterDoesNotTakeTheKeysTypedAfterIt();
  void ctrlKeyRefusalsAreSilentSoShortcutsWork();
  void buttonAndPopupKeepTheirRefusalMessages();
  void preeditIsNotTypingACommitIs_data();
  void preeditIsNotTypingACommitIs();
  void undoAfterTypingBringsBothHolesBack();
  void undoRightAfterTheButtonUndoesThatHoleSilently();
  void redoWithCtrlYAndCtrlShiftZ();
  void closeHoleAndStartAgainAreUndoneFromThePopup();
  void plainTypingUndoWithoutHoles();
  void holesOfAnOpenedSetComeBackInTheirColour();
  void aNewHoleShowsItsColourThroughTheSelection();
  void blankModeBackgroundAfterInitialSettingsKeepsRedReadable();
};

// Runs before the other slots, since widgets pick up their translated captions and font when they
// are built. If it fails, QtTest runs none of the tests, and the output names the translations
// file.
void TestJapaneseDesktop::initTestCase() {
  QVERIFY2(InstallJapaneseDesktop(*qApp), qPrintable(QtJapaneseTranslationsFile()));
}

void TestJapaneseDesktop::qtDialogsSpeakJapaneseInAProportionalFont() {
  QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
  // Only a part of the caption is compared, so a mnemonic such as "(&C)" added to it does no harm.
  QVERIFY(buttons.button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("キャンセル")));
  QVERIFY(buttons.button(QDialogButtonBox::Open)->text().contains(QStringLiteral("開く")));
  QVERIFY(buttons.button(QDialogButtonBox::Save)->text().contains(QStringLiteral("保存")));
  QColorDialog colours;
  const auto* box = colours.findChild<QDialogButtonBox*>();
  QVERIFY(box != nullptr);
  QVERIFY(box->button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("キャンセル")));
  // Captions of Qt's dialogs and of the window: a proportional Japanese face.
  const QFontInfo dialogFont(colours.font());
  // QFontInfo reports the face really in use after font matching, not the one asked for, so a
  // missing font shows up here.
  QVERIFY2(!dialogFont.fixedPitch(), qPrintable(dialogFont.family()));
  // IPAPGothic here; on Windows the system's own ＭＳ Ｐゴシック (full-width Ｐ).
  QVERIFY2(dialogFont.family().contains(QStringLiteral("PGothic")) ||
               dialogFont.family().contains(QStringLiteral("Pゴシック")) ||
               dialogFont.family().contains(QStringLiteral("Ｐゴシック")),
           qPrintable(dialogFont.family()));
  // The program's own form is checked apart from Qt's dialogs, because a form can set fonts of its
  // own.
  Window w;
  const QFontInfo caption(Find<QLabel>(w.form.get(), "Label4")->font());
  QVERIFY2(!caption.fixedPitch(), qPrintable(caption.family()));
}

void TestJapaneseDesktop::fileFiltersShowTheirPatternsOnceAndKeepTheStoredTexts() {
  struct Case {
    const char* button;
    QString stored;
    QStringList shown;
  };
  // The stored form is a row of caption|pattern pairs; the shown form is what Qt's dialog lists.
  // The project caption opens its bracket without closing it, and must still be shown with one
  // whole (*.prj).
  const Case cases[] = {
      {"btnFileOpen", QStringLiteral("ﾃｷｽﾄ形式(*.txt)|*.txt|すべてのﾌｧｲﾙ(*.*)|*.*"),
       {QStringLiteral("ﾃｷｽﾄ形式 (*.txt)"), QStringLiteral("すべてのﾌｧｲﾙ (*.*)")}},
      {"btnProjectOpen", QStringLiteral("ﾌﾟﾛｼﾞｪｸﾄ形式(*.prj|*.prj|すべてのﾌｧｲﾙ(*.*)|*.*"),
       {QStringLiteral("ﾌﾟﾛｼﾞｪｸﾄ形式 (*.prj)"), QStringLiteral("すべてのﾌｧｲﾙ (*.*)")}},
      {"btnAddFile", QStringLiteral("穴埋めファイル(*.ana)|*.ana|すべてのﾌｧｲﾙ(*.*)|*.*"),
       {QStringLiteral("穴埋めファイル (*.ana)"), QStringLiteral("すべてのﾌｧｲﾙ (*.*)")}},
  };
  for (const Case& c : cases) {
    Window w;
    // Has to come before the click. The cancelled dialog opens no file but still records the
    // filter it was given.
    FileDialog::setNextCancel();
    Find<QPushButton>(w.form.get(), c.button)->click();
    QCOMPARE(FileDialog::lastFilter(), c.stored);
    QFileDialog dialog;
    // A real QFileDialog splits the converted string at ";;", so the comparison covers what the
    // user would see in the list and not just the string.
    dialog.setNameFilter(QtFilterFromPairs(FileDialog::lastFilter()));
    QCOMPARE(dialog.nameFilters(), c.shown);
  }
  // A description that names no patterns gets them added.
  QCOMPARE(QtFilterFromPairs(QStringLiteral("表|*.txt;*.ana")), QStringLiteral("表 (*.txt *.ana)"));
}

void TestJapaneseDesktop::aReplacedCharacterDoesNotTakeTheKeysTypedAfterIt() {
  Window w;
  w.type(QStringLiteral("a"));
  // CP932 has no code for this character, so the document takes "?" in its place.
  w.commit(QStringLiteral("😀"));
  // Nothing stops the keys that follow at once.
  QVERIFY(MessageBox::takeShown().isEmpty());
  QTest::keyClicks(w.reEdit, QStringLiteral("bc"));
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("a?bc"));
  QCOMPARE(w.form->Document.Text(), std::string("a?bc"));
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("a?bc"));
  QList<MessageBox::Shown> shown;
  // takeShown() empties the record, and QTRY_VERIFY evaluates its condition several times. Adding
  // to the list keeps a message found in an earlier round; plain assignment could replace it with
  // an empty list.
  QTRY_VERIFY((shown += MessageBox::takeShown(), !shown.isEmpty()));
  QCOMPARE(shown.size(), 1);
  QVERIFY(shown[0].text.contains(QStringLiteral("😀")));
  // A blocking box would take the focus, and with it the keys typed next.
  QVERIFY(!shown[0].blocking);
}

void TestJapaneseDesktop::ctrlKeyRefusalsAreSilentSoShortcutsWork() {
  Window w;
  w.type(QStringLiteral("one\ntwo\nthree"));
  // Ctrl+A, then Ctrl+C on a text of several lines copies it.
  QGuiApplication::clipboard()->clear();
  // The Ctrl press of Ctrl+A finds no selection. The one of Ctrl+C finds three lines selected,
  // which cannot become a hole; the refusal must be silent and leave the selection for the copy.
  w.key(Qt::Key_A, Qt::ControlModifier);
  w.key(Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\ntwo\nthree"));
  QCOMPARE(w.holes->text(), QStringLiteral("0"));
  QVERIFY(MessageBox::takeShown().isEmpty());
  // Holding Ctrl on a new hole: the key repeats, no box.
  w.blankMode->setChecked(true);
  // The new hole "two" stays selected, so each Ctrl press below meets a selection that already
  // holds a hole.
  w.makeHole(4, 7);
  QCOMPARE(w.holes->text(), QStringLiteral("1"));
  // Three presses without a release stand for the held key; the delay of -1 means no waiting
  // between them.
  for (int i = 0; i < 3; ++i) QTest::keyPress(w.reEdit, Qt::Key_Control, Qt::ControlModifier, -1);
  QTest::keyRelease(w.reEdit, Qt::Key_Control, Qt::NoModifier);
  QVERIFY(MessageBox::takeShown().isEmpty());
  QCOMPARE(w.holes->text(), QStringLiteral("1"));
  // A selection of one line without a hole still becomes a hole by the Ctrl key.
  w.select(0, 3);
  w.key(Qt::Key_C, Qt::ControlModifier);
  // The Ctrl press made the hole at 0 before C was handled. The older hole is at 5 because "one"
  // and the line break take 3 + 2 bytes.
  QCOMPARE(w.starts(), (QStringList{QStringLiteral("0"), QStringLiteral("5")}));
  // The copy works only if making the hole left "one" selected.
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
}

void TestJapaneseDesktop::buttonAndPopupKeepTheirRefusalMessages() {
  Window w;
  w.type(QStringLiteral("one\ntwo"));
  w.blankMode->setChecked(true);
  w.makeHole(0, 3);
  w.select(1, 6);  // over the hole and the line break
  w.add->click();
  // The selection breaks two rules at once, and the message about the hole wins over the one about
  // the line break. value(0) gives an empty entry if nothing was shown, so the comparison fails
  // cleanly instead of reading past the end.
  QCOMPARE(MessageBox::takeShown().value(0).text, kCloseHoleFirst);
  w.select(4, 7);
  w.form->pmReEditPopup();
  w.form->pmMakeBlank->trigger();
  // Reaches into both holes, 0 to 3 and 4 to 7, and over the break between them.
  w.select(2, 6);
  w.form->pmReEditPopup();
  w.form->pmMakeBlank->trigger();
  QCOMPARE(MessageBox::takeShown().value(0).text, kCloseHoleFirst);
  w.form->Document.NewDocument();
  Find<QPushButton>(w.form.get(), "Button1")->click();
  w.type(QStringLiteral("ab\ncd"));
  // Selects "b", the line break and "c". With no hole in the way, the line break is now the reason
  // for the refusal.
  w.select(1, 4);
  w.form->pmMakeBlank->trigger();
  const auto shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QVERIFY(shown[0].text.contains(QStringLiteral("改行")));
  QCOMPARE(w.holes->text(), QStringLiteral("0"));
}

void TestJapaneseDesktop::preeditIsNotTypingACommitIs_data() {
  QTest::addColumn<bool>("withHole");
  QTest::newRow("no hole") << false;
  QTest::newRow("a hole") << true;
}

// Follows a composition from first kana to commit, with and without a hole. Undo is pressed in the
// first part only when there is a hole, so the two runs go on from different texts: "日本の" with the
// hole, "日本の首都" without.
void TestJapaneseDesktop::preeditIsNotTypingACommitIs() {
  QFETCH(bool, withHole);
  Window w;
  w.type(QStringLiteral("日本の"));
  if (withHole) {
    w.blankMode->setChecked(true);
    w.makeHole(0, 2);
  }
  const QString view = w.reMemo->toPlainText();
  w.caretAtEnd();
  w.reEdit->setFocus();
  // Each preedit replaces the one before, as an input method does while the user chooses. If one
  // of them counted as typing, the hole would be lost before anything was entered.
  w.preedit(QStringLiteral("し"));
  w.preedit(QStringLiteral("しゅ"));
  w.preedit(QStringLiteral("首都"));
  QVERIFY(MessageBox::takeShown().isEmpty());
  QCOMPARE(w.reMemo->toPlainText(), view);
  QCOMPARE(FromSjis(w.form->Document.Text()), QStringLiteral("日本の"));
  QCOMPARE(w.form->Document.HoleCount(), withHole ? 1u : 0u);
  // The commit is a change like typing.
  w.commit(QStringLiteral("首都"));
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("日本の首都"));
  QCOMPARE(FromSjis(w.form->Document.Text()), QStringLiteral("日本の首都"));
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("日本の首都"));
  const auto shown = MessageBox::takeShown();
  if (withHole) {
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kInputDetected);
    // The commit drops the holes just as a typed character would.
    QCOMPARE(w.form->Document.HoleCount(), 0u);
    // ... and one undo brings the hole back, without the committed text.
    w.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("日本の"));
    QCOMPARE(w.starts(), QStringList{QStringLiteral("0")});
  } else {
    QVERIFY(shown.isEmpty());
  }
  // A commit that opens the next composition at once: one change, the
  // composition none.
  w.caretAtEnd();
  // Taken from the document rather than written out, as the text differs between the two runs.
  const std::string beforeCommit = w.form->Document.Text();
  const QString viewBeforeCommit = w.reMemo->toPlainText();
  {
    // Qt inserts the commit string first and then shows the new preedit, so "は" enters the text
    // while "と" is only displayed.
    QInputMethodEvent event(QStringLiteral("と"), {});
    event.setCommitString(QStringLiteral("は"));
    QApplication::sendEvent(w.reEdit, &event);
  }
  QCOMPARE(FromSjis(w.form->Document.Text()), FromSjis(beforeCommit) + QStringLiteral("は"));
  // In the run with a hole this commit drops it again and shows the message; it is taken away so
  // that the last check starts empty.
  MessageBox::takeShown();
  // Ends the composition of "と" before the undo key is sent.
  w.preedit(QString());
  w.key(Qt::Key_Z, Qt::ControlModifier);
  // Only "は" may go. In the run without a hole, an undo step merged with the earlier commit would
  // take "首都" too.
  QCOMPARE(w.form->Document.Text(), beforeCommit);
  QCOMPARE(w.reMemo->toPlainText(), viewBeforeCommit);
  // A composition given up leaves the text as it was.
  w.caretAtEnd();
  const QString before = w.reEdit->toPlainText();
  w.preedit(QStringLiteral("か"));
  w.preedit(QString());
  QCOMPARE(w.reEdit->toPlainText(), before);
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestJapaneseDesktop::undoAfterTypingBringsBothHolesBack() {
  Window w;
  w.type(QStringLiteral("ABCDEF"));
  w.blankMode->setChecked(true);
  w.makeHole(2, 4);
  // Width and colour are changed between the two holes, so undo must restore these values for each
  // hole and cannot fall back on the current settings.
  Find<QLineEdit>(w.form.get(), "edtSpace")->setText(QStringLiteral("3"));
  w.form->AnaFontColor = QColor(0, 0, 255);
  w.makeHole(0, 1);
  const QString view = w.reMemo->toPlainText();
  // The blank is the byte length times the width: "A" gives 1 x 3 = 3 spaces, "CD" gives 2 x 2 =
  // 4.
  QCOMPARE(view, QStringLiteral("(   )B(    )EF"));
  w.caretAtEnd();
  // One character at the end, outside both holes, is enough to discard them all and leave blank
  // mode.
  QTest::keyClicks(w.reEdit, QStringLiteral("G"));
  QCOMPARE(MessageBox::takeShown().value(0).text, kInputDetected);
  QCOMPARE(w.holes->text(), QStringLiteral("0"));
  QVERIFY(!w.blankMode->isChecked());

  w.key(Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(MessageBox::takeShown().isEmpty());
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("ABCDEF"));
  // The lists are kept in text order, not in the order of making: the hole at 0 was made last but
  // comes first. The same index means the same hole in all three lists.
  QCOMPARE(w.starts(), (QStringList{QStringLiteral("0"), QStringLiteral("2")}));
  QCOMPARE(test::Texts(w.form->Document.slAnaSpace()), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
  QCOMPARE(test::Texts(w.form->Document.slAnaText()), (QStringList{QStringLiteral("A"), QStringLiteral("CD")}));
  QCOMPARE(w.reMemo->toPlainText(), view);
  QCOMPARE(w.holes->text(), QStringLiteral("2"));
  QVERIFY(w.blankMode->isChecked());
  QVERIFY(w.add->isEnabled());
  QCOMPARE(w.colourAt(0), QColor(0, 0, 255));
  QCOMPARE(w.colourAt(2), kRed);
  QCOMPARE(w.colourAt(3), kRed);
  QCOMPARE(w.colourAt(1), QColor(Qt::black));
  QCOMPARE(w.colourAt(4), QColor(Qt::black));
  // A selection left over would be picked up by the next Ctrl press.
  QVERIFY(!w.reEdit->textCursor().hasSelection());
  // The holes are real again: closing one works as before.
  w.select(2, 4);
  // Closing needs the restored start, length and colour to agree; "CD" comes back in the view
  // while the other blank stays.
  w.remove->click();
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("(   )BCDEF"));
}

void TestJapaneseDesktop::undoRightAfterTheButtonUndoesThatHoleSilently() {
  Window w;
  w.type(QStringLiteral("hello world"));
  w.blankMode->setChecked(true);
  w.makeHole(0, 5);
  // The precondition of this test: Ctrl must meet the hole while it is still selected.
  QVERIFY(w.reEdit->textCursor().hasSelection());
  // The Ctrl press of Ctrl+Z meets the new hole: no box, and Z undoes it.
  w.key(Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(MessageBox::takeShown().isEmpty());
  QCOMPARE(w.form->Document.HoleCount(), 0u);
  QCOMPARE(w.holes->text(), QStringLiteral("0"));
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("hello world"));
  QCOMPARE(w.colourAt(0), QColor(Qt::black));
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("hello world"));
  QVERIFY(!w.reEdit->textCursor().hasSelection());
}

void TestJapaneseDesktop::redoWithCtrlYAndCtrlShiftZ() {
  Window w;
  w.type(QStringLiteral("hello world"));
  // Made without blank mode being switched on by the test; the button works all the same.
  w.makeHole(6, 11);
  w.key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(w.form->Document.HoleCount(), 0u);
  // Ctrl+Y: the Ctrl press finds no selection, Y redoes the hole.
  w.key(Qt::Key_Y, Qt::ControlModifier);
  // "hello " is six bytes long, so the hole on "world" starts at 6.
  QCOMPARE(w.starts(), QStringList{QStringLiteral("6")});
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("hello (          )"));
  QCOMPARE(w.holes->text(), QStringLiteral("1"));
  QCOMPARE(w.colourAt(6), kRed);
  // If redo selected the hole, the Ctrl press of the next shortcut would act on it.
  QVERIFY(!w.reEdit->textCursor().hasSelection());
  w.key(Qt::Key_Z, Qt::ControlModifier);
  // Needs the undo just before it, since redo only has something to do after an undo.
  w.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(w.starts(), QStringList{QStringLiteral("6")});
  QCOMPARE(w.holes->text(), QStringLiteral("1"));
  QVERIFY(MessageBox::takeShown().isEmpty());
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("hello world"));
}

void TestJapaneseDesktop::closeHoleAndStartAgainAreUndoneFromThePopup() {
  Window w;
  w.type(QStringLiteral("cat dog"));
  w.blankMode->setChecked(true);
  w.makeHole(0, 3);
  w.makeHole(4, 7);
  w.select(0, 3);
  w.remove->click();
  QCOMPARE(w.holes->text(), QStringLiteral("1"));
  // Called as if the menu were opening; the enabled states are read after it so that they reflect
  // the current undo and redo steps.
  w.form->pmReEditPopup();
  QVERIFY(w.form->pmUndo->isEnabled());
  QVERIFY(!w.form->pmRedo->isEnabled());
  QCOMPARE(w.form->pmUndo->text(), QStringLiteral("元に戻す"));
  w.form->pmUndo->trigger();
  QCOMPARE(w.starts(), (QStringList{QStringLiteral("0"), QStringLiteral("4")}));
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("(      ) (      )"));
  QCOMPARE(w.colourAt(0), kRed);
  // Discards all holes at once but leaves the text. It has to be a single step, as one undo below
  // brings both back.
  Find<QPushButton>(w.form.get(), "btnRenew")->click();
  QCOMPARE(w.holes->text(), QStringLiteral("0"));
  w.form->pmUndo->trigger();
  QCOMPARE(w.holes->text(), QStringLiteral("2"));
  QCOMPARE(w.colourAt(4), kRed);
  w.form->pmReEditPopup();
  QVERIFY(w.form->pmRedo->isEnabled());
  // Redo repeats the discarding, so the count goes back to 0 and the view shows the plain text.
  w.form->pmRedo->trigger();
  QCOMPARE(w.holes->text(), QStringLiteral("0"));
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("cat dog"));
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestJapaneseDesktop::plainTypingUndoWithoutHoles() {
  Window w;
  w.type(QStringLiteral("abc"));
  QTest::keyClick(w.reEdit, Qt::Key_Return);
  QTest::keyClicks(w.reEdit, QStringLiteral("de"));
  // The typing forms three steps: "abc", the line break and "de". This undo takes only "de"; the
  // two after it take the break and "abc".
  w.key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("abc\n"));
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("abc\n"));
  w.key(Qt::Key_Z, Qt::ControlModifier);
  w.key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(w.reEdit->toPlainText(), QString());
  QCOMPARE(w.form->Document.Text(), std::string());
  // Redoes one step, the whole of "abc", and puts the caret behind it at 3, where the next key is
  // typed.
  w.key(Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("abc"));
  QCOMPARE(w.reMemo->toPlainText(), QStringLiteral("abc"));
  QCOMPARE(w.reEdit->textCursor().position(), 3);
  // Typing goes on at the caret after an undo.
  QTest::keyClicks(w.reEdit, QStringLiteral("x"));
  QCOMPARE(w.form->Document.Text(), std::string("abcx"));
  QVERIFY(MessageBox::takeShown().isEmpty());
  // A new document leaves nothing to undo.
  Find<QPushButton>(w.form.get(), "Button1")->click();
  w.form->pmReEditPopup();
  QVERIFY(!w.form->pmUndo->isEnabled());
}

void TestJapaneseDesktop::holesOfAnOpenedSetComeBackInTheirColour() {
  QTemporaryDir folder;
  // QVERIFY returns from the function it stands in, here just the lambda, so it marks the test as
  // failed but does not stop it at once.
  const auto write = [&](const char* name, const QString& text) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(test::Sjis(text));
  };
  write("set.txt", QStringLiteral("水は蒸発する\r\n雲になる"));
  // The second field is the start in bytes and the third the length in bytes. The first line has
  // six full-width characters and a CRLF, 6 x 2 + 2 = 14, so "雲" starts at 14 and is 2 long.
  write("set.ana", QStringLiteral("2,0,2,水\r\n3,14,2,雲\r\n"));
  write("set.uso", QStringLiteral("火\r\n"));
  Window w;
  // Queued before the click, because the open button asks for the name while it is being clicked.
  // Only set.txt is named; the holes come from set.ana beside it.
  FileDialog::setNextFileNames({folder.filePath(QStringLiteral("set.txt"))});
  Find<QPushButton>(w.form.get(), "btnFileOpen")->click();
  QCOMPARE(w.holes->text(), QStringLiteral("2"));
  const QString view = w.reMemo->toPlainText();
  w.form->pmReEditPopup();
  QVERIFY(!w.form->pmUndo->isEnabled());  // an opened set starts with nothing to undo
  w.caretAtEnd();
  // Deleting counts as input just like typing a character.
  QTest::keyClick(w.reEdit, Qt::Key_Backspace);
  QCOMPARE(MessageBox::takeShown().value(0).text, kInputDetected);
  w.key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("水は蒸発する\n雲になる"));
  QCOMPARE(w.starts(), (QStringList{QStringLiteral("0"), QStringLiteral("14")}));
  QCOMPARE(w.reMemo->toPlainText(), view);
  QCOMPARE(w.colourAt(0), kRed);
  // The widget counts characters, and a line break as one: six characters and the break put "雲" at
  // 7, against byte 14 in the document.
  QCOMPARE(w.colourAt(7), kRed);
  QCOMPARE(w.colourAt(1), QColor(Qt::black));
  QVERIFY(w.blankMode->isChecked());
}

void TestJapaneseDesktop::aNewHoleShowsItsColourThroughTheSelection() {
  Window w;
  w.reEdit->setPlainText(QString());
  w.type(QStringLiteral("WWWW MMMM"));
  w.blankMode->setChecked(true);
  // The selection is on screen in the usual colours before the hole is made,
  // so that what is painted afterwards shows whether the change reached it.
  w.select(0, 4);
  QCoreApplication::processEvents();
  w.makeHole(0, 4);
  QVERIFY(w.reEdit->textCursor().hasSelection());
  // Which group is painted depends on whether the window is active, and that varies between
  // desktops, so both must carry the hole's colour.
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    QCOMPARE(w.reEdit->palette().color(group, QPalette::HighlightedText), kRed);
    // 3.0 is the least contrast the accessibility guidelines accept for large text.
    QVERIFY(Contrast(w.reEdit->palette().color(group, QPalette::Highlight), kRed) >= 3.0);
  }
  // The drawn selection holds red text.
  const QImage image = w.reEdit->viewport()->grab().toImage();
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // The limits leave room for smoothed edges, whose pixels are mixed with the background.
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
    }
  }
  QVERIFY2(red > 10, qPrintable(QString::number(red)));
  // The same on screen, as the window painted it after the change.
  QTRY_VERIFY(test::RedPixelsPainted(w.reEdit->viewport()) > 10);
  // Once the selection moves on, selections look as usual again.
  w.select(5, 9);
  QCOMPARE(w.reEdit->palette().color(QPalette::Active, QPalette::HighlightedText),
           QApplication::palette(w.reEdit).color(QPalette::Active, QPalette::HighlightedText));
}

void TestJapaneseDesktop::blankModeBackgroundAfterInitialSettingsKeepsRedReadable() {
  Window w;
  Find<QPushButton>(w.form.get(), "btnInitialize")->click();
  // This pale blue has a luminance of about 0.57, which gives red a contrast of only 0.62 / 0.26,
  // about 2.3, below the 3.0 asked for here.
  QVERIFY(w.form->AnaBgColor != QColor(166, 202, 240));
  w.blankMode->setChecked(true);
  // Base is the colour a text edit paints behind its text; switching blank mode on must have put
  // AnaBgColor there.
  const QColor background = w.reEdit->palette().color(QPalette::Base);
  QCOMPARE(background, w.form->AnaBgColor);
  // To reach 3.0 against red, a light background needs a luminance of at least about 0.74. On
  // failure the ratio itself is printed.
  QVERIFY2(Contrast(background, kRed) >= 3.0, qPrintable(QString::number(Contrast(background, kRed))));
}

// Creates the QApplication before the first slot runs; initTestCase relies on it through qApp.
QTEST_MAIN(TestJapaneseDesktop)
#include "tst_japanese_desktop.moc"
