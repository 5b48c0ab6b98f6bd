// The worksheet builder in the window: the preview button with its two phases,
// the print event of the preview, the print number, the created-problem text
// and its copy button. Question file sets are written into a temporary folder;
// the preview window is answered from inside its own modal loop.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <variant>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "GuiTestSupport.h"
#include "MessageBox.h"
#include "PreviewDriver.h"
#include "PreviewWindow.h"
#include "UserSettings.h"
#include "builder/RandomSource.h"
#include "widgets/RadioGroup.h"

using namespace qv;
using qv::test::Click;
using qv::test::Find;
using qv::test::PreviewDriver;

namespace {

// The program's own text ends its lines with CR LF, while a text edit hands its lines back with a
// bare "\n". Comparisons against the memo therefore replace this string by "\n" first.
const QString kLineEnd = QStringLiteral("\r\n");
// The four block headings of the created-problem text. Within a set the question blocks come
// before the answer blocks, and the two choice headings are left out under pattern 4. Some tests
// count this first heading to learn how many sets were written, once per version.
const QString kMarkQuestionText = QStringLiteral("＊＊＊＊＊　ここから問題用問題文開始　＊＊＊＊＊");
const QString kMarkQuestionChoices = QStringLiteral("＊＊＊＊＊　ここから問題用選択肢開始　＊＊＊＊＊");
const QString kMarkAnswerText = QStringLiteral("＊＊＊＊＊　ここから解答用問題文開始　＊＊＊＊＊");
const QString kMarkAnswerChoices = QStringLiteral("＊＊＊＊＊　ここから解答用選択肢開始　＊＊＊＊＊");

// Writes the text in the Shift-JIS form that ToSjis gives, replacing what the file held. The file
// is closed when the function returns, so the program can read it straight away. A failed QVERIFY2
// leaves only this helper: the failure is recorded, but the calling test runs on.
void WriteBytes(const QString& path, const QString& text) {
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  const std::string bytes = ToSjis(text);
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Ends every line, the last one too, as the program's output does. An empty list gives an empty
// text, whereas a list holding one empty string gives a bare line end, which is how an empty
// choice row is expected.
QString LinesCrLf(const QStringList& lines) {
  QString out;
  for (const QString& line : lines) out += line + kLineEnd;
  return out;
}

// A question file set in dir: base.txt (unless withText is false), base.ana with
// the given hole lines and base.uso when there are decoys. Returns the path of
// the hole file.
QString WriteSet(const QString& dir, const QString& base, const QString& text,
                 const QStringList& holeLines, const QStringList& decoys = {},
                 bool withText = true) {
  if (withText) WriteBytes(dir + "/" + base + ".txt", text);
  // The hole file is written even for an empty list, because its path is what the caller passes to
  // AddRow. Without decoys there is no .uso file at all, rather than an empty one.
  WriteBytes(dir + "/" + base + ".ana", LinesCrLf(holeLines));
  if (!decoys.isEmpty()) WriteBytes(dir + "/" + base + ".uso", LinesCrLf(decoys));
  return dir + "/" + base + ".ana";
}

// n holes of one character each, over a text of n "x" characters, one per line.
QString WriteManyHoles(const QString& dir, const QString& base, int n) {
  QString text;
  QStringList holes;
  for (int i = 0; i < n; ++i) {
    // Positions count from 0 and include the line end. Each line is "x" plus CR and LF, three
    // characters, so the holes stand at 0, 3, 6 and so on; hole 20 of a set of 21 is at 60.
    holes << QStringLiteral("2,%1,1,x").arg(i * 3);
    text += QStringLiteral("x") + kLineEnd;
  }
  return WriteSet(dir, base, text, holes);
}

// The one-line text of the worked example: holes A (position 4) and B
// (position 7), both with factor 2.
QString WriteAbSet(const QString& dir, const QString& base = QStringLiteral("lesson")) {
  // Positions are byte offsets in the Shift-JIS text, not character indexes. 私 and は take two
  // bytes each, so A is at 4; A takes one and と two more, so B is at 7. A change to this sentence
  // means working out both numbers again.
  return WriteSet(dir, base, QStringLiteral("私はAとBが好きです。") + kLineEnd,
                  {QStringLiteral("2,4,1,A"), QStringLiteral("2,7,1,B")});
}

void SetRadio(RadioGroup* group, int index) {
  // Clicking the item runs the group's own handler, as a user's click would.
  group->item(index)->click();
  // Catches a click that did not select the item, for example on a disabled one. As in any helper,
  // a failure here is recorded but does not stop the calling test.
  QCOMPARE(group->itemIndex(), index);
}

// A row of the selection list with the given pattern, added as the user does:
// the pattern chosen, then the file picked in the add-file dialog.
void AddRow(TForm1& form, const QString& path, int pattern) {
  // Patterns are numbered from 1 and radio items from 0, so pattern 4 is item 3. The pattern and
  // the file name must both be in place before the click, because the click runs the whole
  // add-file step before it returns.
  SetRadio(form.rgAnswerPattern, pattern - 1);
  FileDialog::setNextFileNames({path});
  Find<QPushButton>(&form, "btnAddFile")->click();
}

// Print-dialog answer: prints pages from..to (all when from is 0) into a PDF file.
void PrintToPdf(const QString& path, int from = 0, int to = 0) {
  // The values are captured by copy, since the handler runs long after this function has returned.
  // It stays in force for every later print dialog of the test until another handler is set, so a
  // test that goes on without printing should call RefuseUnexpectedPrinting again.
  PreviewWindow::setPrintDialogOverride([path, from, to](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Page numbers count from 1 here, which leaves 0 free to mean "no range". With from = 1 and to
    // = 1 only the question sheet of a two-page preview is printed.
    if (from > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(from, to);
    } else {
      printer.setPrintRange(QPrinter::AllPages);
    }
    return true;
  });
}

// Set between tests: a print dialog that nobody meant to open is refused and
// noted, so that no real dialog ever blocks a test.
bool& UnexpectedPrintDialog() {
  // A function-local static shared by the refusing handler, which sets it, and by init and
  // cleanup, which reset and check it. The handler can thus report to cleanup without capturing
  // anything from a test.
  static bool opened = false;
  return opened;
}

void RefuseUnexpectedPrinting() {
  // Returning false counts as a cancelled dialog, so the test carries on without printing and the
  // stray dialog is reported by cleanup.
  PreviewWindow::setPrintDialogOverride([](QPrinter&) {
    UnexpectedPrintDialog() = true;
    return false;
  });
}

// Clicks プレビュー and returns when the preview (if any) has closed.
void Preview(TForm1& form) { Find<QPushButton>(&form, "btnPreview")->click(); }

// Lines come back separated by "\n", whatever line ends were put in. Expected texts built with
// kLineEnd have to be converted before they are compared with this.
QString MemPrev(TForm1& form) { return Find<QPlainTextEdit>(&form, "memPrev")->toPlainText(); }

// Every text drawn on a page of the preview document, in drawing order.
QStringList TextsOnPage(const TForm1& form, int page) {
  // The page index counts from 0, unlike the page numbers given to OnPrint. An index past the last
  // page throws from at() instead of reading beyond the list. Operations other than texts are
  // passed over, and each text is converted from Shift-JIS so that it can be compared with a
  // QString.
  QStringList texts;
  for (const DrawOp& op : form.plPrev1->Pages().at(static_cast<std::size_t>(page)).ops) {
    if (const auto* text = std::get_if<TextOp>(&op)) texts << FromSjis(text->text);
  }
  return texts;
}

int LinesOnPage(const TForm1& form, int page) {
  // Counts single strokes, not frames: one closed frame adds four. The page index counts from 0
  // here as well.
  int lines = 0;
  for (const DrawOp& op : form.plPrev1->Pages().at(static_cast<std::size_t>(page)).ops) {
    if (std::holds_alternative<LineOp>(op)) ++lines;
  }
  return lines;
}

QString RunTool(const QString& tool, const QStringList& args) {
  QProcess process;
  process.start(tool, args);
  // False covers a tool that could not be started as well as one still running after a minute.
  // Both give an empty text, which then fails the caller's check of the contents. Only standard
  // output is returned; the exit code and error output are not looked at.
  if (!process.waitForFinished(60000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Draws from a fixed script, counting the draws.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<int> script) : script_(std::move(script)) {}
  int Draw(int n) override {
    // The script starts again when it runs out, and an empty script yields 0 each time.
    const int value = script_.empty() ? 0 : script_[draws_ % script_.size()];
    ++draws_;
    // The remainder keeps the result within 0 to n - 1 whatever the script holds: a scripted 5
    // with n = 3 gives 2. A draw with n of 1 or less returns 0 but has already been counted and
    // has used up its place in the script.
    return n <= 1 ? 0 : value % n;
  }
  int draws() const { return draws_; }

 private:
  std::vector<int> script_;
  int draws_ = 0;
};

}  // namespace

// Qt Test calls each private slot as a test, with init before it and cleanup after it. A slot
// whose name ends in _data fills the table for the test of the same name, which then runs once per
// row with its own init and cleanup. No state passes from one test to the next through the
// members, as the folder is made anew every time.
class TestBuilder : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();

  void createdTextOfOnePatternOneSet();
  void patternFourHasNoChoiceBlocks();
  void emptySelectionGivesTwoHeaderPages();
  void emptySelectionAfterAPreviewDisablesTheCopyButton();
  void setWithoutChoicesShowsAnEmptyFramedRow();
  void limitFailureKeepsThePreviousPreview_data();
  void limitFailureKeepsThePreviousPreview();
  void limitsAcceptTheirLastNumber_data();
  void limitsAcceptTheirLastNumber();
  void missingFilesStopThePreview_data();
  void missingFilesStopThePreview();
  void badNumberInHoleFileEndsWithTheErrorReport();
  void unreadableFileEndsWithTheErrorReport();
  void printingAdvancesThePrintNumber_data();
  void printingAdvancesThePrintNumber();
  void noPrintLeavesThePrintNumber_data();
  void noPrintLeavesThePrintNumber();
  void printingSeveralTimesAdvancesOnce();
  void copyButtonPutsTheTextOnTheClipboard();
  void pathsOutsideAsciiAreFound_data();
  void pathsOutsideAsciiAreFound();
  void successivePreviewsContinueOneRandomSequence();
  void printedPdfShowsBothSheets();
  void versionsSpinBoxSitsWithThePrintSettingsAndIsRemembered();
  void severalVersionsGiveMarkedSheetsAndTheMarkingKey();
  void versionsThatWouldBeTheSameAreBuiltOnceWithANotice_data();
  void versionsThatWouldBeTheSameAreBuiltOnceWithANotice();

 private:
  QTemporaryDir* dir_ = nullptr;
  QString path() const { return dir_->path(); }
};

void TestBuilder::init() {
  // A new folder for every test and data row lets them all use the same base names, such as
  // "lesson", without meeting each other's files. Deleting the object in cleanup removes the
  // folder and its contents.
  dir_ = new QTemporaryDir;
  QVERIFY(dir_->isValid());
  UnexpectedPrintDialog() = false;
  RefuseUnexpectedPrinting();
}

void TestBuilder::cleanup() {
  QVERIFY2(!UnexpectedPrintDialog(), "a print dialog opened that the test did not answer");
  // Some handlers hold references to local variables of the test that set them, so none may stay
  // registered once that test has ended.
  PreviewWindow::setPrintDialogOverride({});
  delete dir_;
  dir_ = nullptr;
}

void TestBuilder::createdTextOfOnePatternOneSet() {
  auto form = test::MakeForm();
  // Item 0 keeps the choices in their natural order. Without it the numbers ① and ② could change
  // places and the fixed text below would not hold.
  SetRadio(form->rgRandom, 0);
  AddRow(*form, WriteAbSet(path()), 1);
  // The driver must exist before the preview is opened: the click on the preview button returns
  // only after the window has closed, so nothing placed after it could answer the window.
  PreviewDriver driver;
  Preview(*form);

  QCOMPARE(driver.opened(), 1);
  QCOMPARE(driver.lastPageCount(), 2);
  // The hole is blank on the question side and carries the number of its choice on the answer
  // side. Note the spacing of the choices: two blanks between them in the question block, three in
  // the answer block.
  const QString expected = LinesCrLf({
      kMarkQuestionText,
      QStringLiteral("私は(  )と(  )が好きです。"),
      kMarkQuestionChoices,
      QStringLiteral("①A  ②B"),
      kMarkAnswerText,
      QStringLiteral("私は( ① )と( ② )が好きです。"),
      kMarkAnswerChoices,
      QStringLiteral("①A   ②B"),
  });
  QCOMPARE(FromSjis(form->Created.Text()), expected);
  // The memo shows the same lines.
  QCOMPARE(MemPrev(*form), QString(expected).replace(kLineEnd, QStringLiteral("\n")));
  QVERIFY(Find<QPushButton>(form.get(), "btnCpyClipB")->isEnabled());
  // The take functions hand over what was recorded and empty the record, so a second call reports
  // only what came later.
  QVERIFY(MessageBox::takeShown().isEmpty());
  QCOMPARE(MessageBox::takeBeeps(), 0);
  // Nothing printed: the print number stays.
  QCOMPARE(Find<QLineEdit>(form.get(), "edPrnNum")->text(), QStringLiteral("1"));
}

void TestBuilder::patternFourHasNoChoiceBlocks() {
  auto form = test::MakeForm();
  AddRow(*form, WriteAbSet(path()), 4);
  PreviewDriver driver;
  Preview(*form);
  QCOMPARE(driver.opened(), 1);
  // With free writing there is nothing to choose from, so both choice headings are missing and the
  // answer side shows the words themselves instead of choice marks.
  const QString expected = LinesCrLf({
      kMarkQuestionText,
      QStringLiteral("私は(  )と(  )が好きです。"),
      kMarkAnswerText,
      QStringLiteral("私は( A )と( B )が好きです。"),
  });
  QCOMPARE(FromSjis(form->Created.Text()), expected);
  // Pattern 4 draws no frame on either sheet.
  QCOMPARE(LinesOnPage(*form, 0), 0);
  QCOMPARE(LinesOnPage(*form, 1), 0);
}

void TestBuilder::emptySelectionGivesTwoHeaderPages() {
  auto form = test::MakeForm();
  PreviewDriver driver;
  Preview(*form);
  QCOMPARE(driver.opened(), 1);
  QCOMPARE(driver.lastPageCount(), 2);
  QCOMPARE(form->plPrev1->PageCount(), 2);
  // The whole list of texts is compared, not just searched, so the test also shows that nothing
  // but the number and the blank brackets is drawn. Both sheets carry the same header.
  const QStringList header{QStringLiteral("問題No.1"), QStringLiteral("（　　　　　　　　　　　）")};
  QCOMPARE(TextsOnPage(*form, 0), header);
  QCOMPARE(TextsOnPage(*form, 1), header);
  QVERIFY(form->Created.Empty());
  QVERIFY(MemPrev(*form).isEmpty());
  QVERIFY(!Find<QPushButton>(form.get(), "btnCpyClipB")->isEnabled());
}

void TestBuilder::emptySelectionAfterAPreviewDisablesTheCopyButton() {
  auto form = test::MakeForm();
  auto* copy = Find<QPushButton>(form.get(), "btnCpyClipB");
  AddRow(*form, WriteAbSet(path()), 2);
  PreviewDriver driver;
  Preview(*form);
  QVERIFY(copy->isEnabled());
  QVERIFY(!MemPrev(*form).isEmpty());

  // Empties the list directly, leaving the memo and the button as the first preview left them. The
  // second preview itself has to clear the old text and disable the button.
  form->Selection.RemoveAll();
  Preview(*form);
  QCOMPARE(driver.opened(), 2);
  QVERIFY(!copy->isEnabled());
  QVERIFY(MemPrev(*form).isEmpty());
}

void TestBuilder::setWithoutChoicesShowsAnEmptyFramedRow() {
  // A set under a choice pattern with neither holes nor decoys: its choice
  // block is one empty row, framed as any other.
  auto form = test::MakeForm();
  WriteBytes(path() + "/plain.txt", QStringLiteral("穴のない文。") + kLineEnd);
  WriteBytes(path() + "/plain.ana", QString());
  AddRow(*form, path() + "/plain.ana", 1);
  PreviewDriver driver;
  Preview(*form);
  QCOMPARE(driver.opened(), 1);
  // Each choice heading is followed by an empty line: the row exists but holds nothing. This
  // differs from pattern 4, where the headings are missing too.
  QCOMPARE(FromSjis(form->Created.Text()),
           LinesCrLf({kMarkQuestionText, QStringLiteral("穴のない文。"), kMarkQuestionChoices,
                      QString(), kMarkAnswerText, QStringLiteral("穴のない文。"),
                      kMarkAnswerChoices, QString()}));
  // A closed frame (four edges) on each sheet.
  QCOMPARE(LinesOnPage(*form, 0), 4);
  QCOMPARE(LinesOnPage(*form, 1), 4);
}

// Each row goes one past its pattern's limit: 21 against 20, 43 against 42 and 101 against 100.
// limitsAcceptTheirLastNumber holds the matching last accepted numbers, so a changed limit has to
// be changed in both tables.
void TestBuilder::limitFailureKeepsThePreviousPreview_data() {
  QTest::addColumn<int>("pattern");
  QTest::addColumn<int>("holes");
  QTest::addColumn<QString>("text");
  QTest::newRow("pattern 1, 21 holes")
      << 1 << 21 << QStringLiteral("の記号選択肢データ数が20を超えているので印刷できません。");
  QTest::newRow("pattern 2, 43 holes")
      << 2 << 43 << QStringLiteral("のカタカナ記号選択肢データ数が42を超えているので印刷できません。");
  QTest::newRow("pattern 3, 101 holes")
      << 3 << 101 << QStringLiteral("の正答選択肢データ数が100を超えているので印刷できません。");
}

void TestBuilder::limitFailureKeepsThePreviousPreview() {
  QFETCH(int, pattern);
  QFETCH(int, holes);
  QFETCH(QString, text);
  auto form = test::MakeForm();
  auto* prnNum = Find<QLineEdit>(form.get(), "edPrnNum");
  auto* copy = Find<QPushButton>(form.get(), "btnCpyClipB");

  // A preview that succeeds and prints, so that there is something to keep.
  AddRow(*form, WriteAbSet(path()), 1);
  PrintToPdf(path() + "/first.pdf", 1, 1);
  // The driver's action runs for every preview window that opens. A second window would therefore
  // print again and move the number on to 3, which the checks at the end would notice.
  PreviewDriver driver([](PreviewWindow& w) { Click(w, "btnPrint"); });
  Preview(*form);
  QCOMPARE(driver.opened(), 1);
  QCOMPARE(prnNum->text(), QStringLiteral("2"));
  const QString textBefore = MemPrev(*form);
  const SjisString createdBefore = form->Created.Text();
  const int pagesBefore = form->plPrev1->PageCount();
  const QStringList firstPageBefore = TextsOnPage(*form, 0);
  QVERIFY(copy->isEnabled());
  // Discards what the first preview may have recorded, so that the single beep and single message
  // expected below can belong only to the second one.
  MessageBox::takeShown();
  MessageBox::takeBeeps();

  // The set over its limit comes after a good one: nothing is drawn at all.
  AddRow(*form, WriteManyHoles(path(), QStringLiteral("over"), holes), pattern);
  Preview(*form);

  // The count still stands at 1 from the first preview: the failing one opens no window. The
  // message names the hole file without its folder, and the memo, created text, number and drawn
  // pages must all equal the copies taken before.
  QCOMPARE(driver.opened(), 1);
  QCOMPARE(MessageBox::takeBeeps(), 1);
  const QList<MessageBox::Shown> shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0].kind, MessageBox::Kind::Confirmation);
  QCOMPARE(shown[0].text, QStringLiteral("over.ana") + kLineEnd + text);
  QCOMPARE(MemPrev(*form), textBefore);
  QCOMPARE(form->Created.Text(), createdBefore);
  QVERIFY(copy->isEnabled());
  QCOMPARE(prnNum->text(), QStringLiteral("2"));
  QCOMPARE(form->Settings.PrnNum, 2);
  QCOMPARE(form->plPrev1->PageCount(), pagesBefore);
  QCOMPARE(TextsOnPage(*form, 0), firstPageBefore);
}

// The other side of the limits: 20, 42 and 100 holes still pass. Pattern 4 has no row among the
// failures; here it is shown to take 150 holes, more than any of the other patterns allows.
void TestBuilder::limitsAcceptTheirLastNumber_data() {
  QTest::addColumn<int>("pattern");
  QTest::addColumn<int>("holes");
  QTest::newRow("pattern 1, 20 holes") << 1 << 20;
  QTest::newRow("pattern 2, 42 holes") << 2 << 42;
  QTest::newRow("pattern 3, 100 holes") << 3 << 100;
  QTest::newRow("pattern 4, 150 holes") << 4 << 150;
}

void TestBuilder::limitsAcceptTheirLastNumber() {
  QFETCH(int, pattern);
  QFETCH(int, holes);
  auto form = test::MakeForm();
  AddRow(*form, WriteManyHoles(path(), QStringLiteral("full"), holes), pattern);
  PreviewDriver driver;
  Preview(*form);
  QCOMPARE(driver.opened(), 1);
  QVERIFY(MessageBox::takeShown().isEmpty());
  QCOMPARE(MessageBox::takeBeeps(), 0);
  QVERIFY(Find<QPushButton>(form.get(), "btnCpyClipB")->isEnabled());
}

void TestBuilder::missingFilesStopThePreview_data() {
  QTest::addColumn<bool>("removeHoleFile");
  QTest::addColumn<QString>("expected");
  QTest::newRow("text file") << false
                             << QStringLiteral("gone.txt") + kLineEnd +
                                    QStringLiteral("が見つからないので印刷できません。");
  QTest::newRow("hole file") << true
                             << QStringLiteral("gone.ana") + kLineEnd +
                                    QStringLiteral("が見つからないので印刷できません。");
}

void TestBuilder::missingFilesStopThePreview() {
  QFETCH(bool, removeHoleFile);
  QFETCH(QString, expected);
  auto form = test::MakeForm();
  auto* copy = Find<QPushButton>(form.get(), "btnCpyClipB");
  AddRow(*form, WriteAbSet(path()), 1);
  PreviewDriver driver;
  Preview(*form);
  const QString textBefore = MemPrev(*form);
  QVERIFY(copy->isEnabled());

  const QString gone = WriteAbSet(path(), QStringLiteral("gone"));
  AddRow(*form, gone, 2);
  // The file is removed only after the row was added, so the set is in the list and the loss comes
  // to light during the preview. The variable gone holds the path of the hole file; the text
  // file's path is built from the same base name.
  QVERIFY(QFile::remove(removeHoleFile ? gone : path() + "/gone.txt"));
  Preview(*form);

  QCOMPARE(driver.opened(), 1);
  QCOMPARE(MessageBox::takeBeeps(), 1);
  const QList<MessageBox::Shown> shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0].kind, MessageBox::Kind::Confirmation);
  QCOMPARE(shown[0].text, expected);
  QCOMPARE(MemPrev(*form), textBefore);
  QVERIFY(copy->isEnabled());
}

void TestBuilder::badNumberInHoleFileEndsWithTheErrorReport() {
  auto form = test::MakeForm();
  // The position field of the hole line is "x1", which is no number. The file exists and the count
  // is within the limit, so the preview gets as far as reading the line.
  AddRow(*form, WriteSet(path(), QStringLiteral("bad"), QStringLiteral("ABC"),
                         {QStringLiteral("2,x1,1,A")}),
         1);
  PreviewDriver driver;
  Preview(*form);
  QCOMPARE(driver.opened(), 0);
  // An error report differs from the refusals above: its kind is Error instead of Confirmation,
  // and no beep goes with it.
  QCOMPARE(MessageBox::takeBeeps(), 0);
  const QList<MessageBox::Shown> shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0].kind, MessageBox::Kind::Error);
  QCOMPARE(shown[0].text, QStringLiteral("'x1' は整数ではありません"));
  QVERIFY(!Find<QPushButton>(form.get(), "btnCpyClipB")->isEnabled());
}

void TestBuilder::unreadableFileEndsWithTheErrorReport() {
  auto form = test::MakeForm();
  const QString ana = WriteAbSet(path(), QStringLiteral("locked"));
  const QString txt = path() + "/locked.txt";
  QVERIFY(QFile::setPermissions(txt, QFileDevice::WriteOwner));
  QFile probe(txt);
  // Some users, such as root on Unix, can read a file whatever its permissions say. The probe
  // finds this out by trying, and the test is skipped there since the error could not arise.
  if (probe.open(QIODevice::ReadOnly)) QSKIP("the file stays readable for this user");
  AddRow(*form, ana, 1);
  PreviewDriver driver;
  Preview(*form);
  QCOMPARE(driver.opened(), 0);
  const QList<MessageBox::Shown> shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0].kind, MessageBox::Kind::Error);
  // Only the start of the message is compared, up to the quoted path and the statement that it
  // cannot be opened. Whatever follows may differ without failing the test.
  QVERIFY2(shown[0].text.startsWith(QStringLiteral("ファイル \"") + txt + QStringLiteral("\" は開けません。")),
           qPrintable(shown[0].text));
}

void TestBuilder::printingAdvancesThePrintNumber_data() {
  QTest::addColumn<int>("printNumItem");
  QTest::newRow("number printed") << 1;
  QTest::newRow("number not printed") << 0;
}

void TestBuilder::printingAdvancesThePrintNumber() {
  QFETCH(int, printNumItem);
  auto form = test::MakeForm();
  auto* prnNum = Find<QLineEdit>(form.get(), "edPrnNum");
  prnNum->setText(QStringLiteral("5"));
  // Typing into the field reaches the settings at once, with no preview needed in between.
  QCOMPARE(form->Settings.PrnNum, 5);
  SetRadio(form->rgPrintNum, printNumItem);
  if (printNumItem == 0) QVERIFY(!prnNum->isEnabled());
  AddRow(*form, WriteAbSet(path()), 1);

  PrintToPdf(path() + "/one.pdf", 1, 1);
  // The action reads this variable by reference each time it runs, so one driver can print in the
  // first preview and merely close the second after the variable is set to false.
  bool print = true;
  PreviewDriver driver([&](PreviewWindow& w) {
    if (print) Click(w, "btnPrint");
  });
  Preview(*form);
  QCOMPARE(driver.opened(), 1);
  QVERIFY(QFile::exists(path() + "/one.pdf"));
  // The number goes from 5 to 6 in both rows: it counts printed worksheets even when it is not
  // shown on them and its field is disabled. Only the field's enabled state and the header depend
  // on the option.
  QCOMPARE(prnNum->text(), QStringLiteral("6"));
  QCOMPARE(form->Settings.PrnNum, 6);
  QCOMPARE(prnNum->isEnabled(), printNumItem == 1);

  // The next preview's header carries the new number when it is printed.
  RefuseUnexpectedPrinting();
  print = false;
  Preview(*form);
  QCOMPARE(driver.opened(), 2);
  const bool headerHasSix = TextsOnPage(*form, 0).contains(QStringLiteral("問題No.6"));
  QCOMPARE(headerHasSix, printNumItem == 1);
  if (printNumItem == 1) {
    QVERIFY(TextsOnPage(*form, form->plPrev1->PageCount() - 1).contains(QStringLiteral("問題No.6")));
  }
  // Closed without printing: no further step.
  QCOMPARE(prnNum->text(), QStringLiteral("6"));
}

void TestBuilder::noPrintLeavesThePrintNumber_data() {
  QTest::addColumn<bool>("openPrintDialog");
  QTest::newRow("closed at once") << false;
  QTest::newRow("print dialog cancelled") << true;
}

void TestBuilder::noPrintLeavesThePrintNumber() {
  QFETCH(bool, openPrintDialog);
  auto form = test::MakeForm();
  auto* prnNum = Find<QLineEdit>(form.get(), "edPrnNum");
  prnNum->setText(QStringLiteral("5"));
  AddRow(*form, WriteAbSet(path()), 3);
  bool asked = false;
  // The false result is a cancelled dialog. The variable asked proves that the dialog was reached
  // in one row and was not opened in the other, so that both rows really test different paths.
  PreviewWindow::setPrintDialogOverride([&](QPrinter&) {
    asked = true;
    return false;
  });
  PreviewDriver driver([&](PreviewWindow& w) {
    if (openPrintDialog) Click(w, "btnPrint");
    Click(w, "btnClose");
  });
  Preview(*form);
  QCOMPARE(driver.opened(), 1);
  QCOMPARE(asked, openPrintDialog);
  QCOMPARE(prnNum->text(), QStringLiteral("5"));
  QCOMPARE(form->Settings.PrnNum, 5);
  QVERIFY(!form->PrintedFlag);
}

void TestBuilder::printingSeveralTimesAdvancesOnce() {
  auto form = test::MakeForm();
  auto* prnNum = Find<QLineEdit>(form.get(), "edPrnNum");
  prnNum->setText(QStringLiteral("5"));
  AddRow(*form, WriteAbSet(path()), 2);
  {
    PrintToPdf(path() + "/all.pdf");
    std::vector<int> printed;
    // Records the page and then passes it on to the form's own handler, which has to run as well
    // for the print to count. The pages given here start at 1, so printing everything twice gives
    // 1, 2, 1, 2, while the number still moves only from 5 to 6.
    form->plPrev1->OnPrint = [&](int page) {
      printed.push_back(page);
      form->plPrev1Print(page);
    };
    PreviewDriver driver([](PreviewWindow& w) {
      Click(w, "btnPrint");
      Click(w, "btnPrint");
    });
    Preview(*form);
    QCOMPARE(printed, (std::vector<int>{1, 2, 1, 2}));
    QCOMPARE(prnNum->text(), QStringLiteral("6"));
    QCOMPARE(form->Settings.PrnNum, 6);
    // The recording handler refers to the local vector, which ends with this block. It must be
    // replaced before then, or the next print would write to a vector that no longer exists.
    form->plPrev1->OnPrint = [f = form.get()](int page) { f->plPrev1Print(page); };
  }
  // The flag is cleared at the start of the next preview, closed unprinted.
  RefuseUnexpectedPrinting();
  PreviewDriver closeOnly;
  // Set by hand to stand for a print left over from before. If the next preview did not clear it,
  // closing that window unprinted would look like a print and the number would rise to 7.
  form->PrintedFlag = true;
  Preview(*form);
  QCOMPARE(closeOnly.opened(), 1);
  QVERIFY(!form->PrintedFlag);
  QCOMPARE(prnNum->text(), QStringLiteral("6"));
}

void TestBuilder::copyButtonPutsTheTextOnTheClipboard() {
  auto form = test::MakeForm();
  SetRadio(form->rgRandom, 0);
  AddRow(*form, WriteAbSet(path()), 1);
  AddRow(*form, WriteAbSet(path(), QStringLiteral("second")), 4);
  PreviewDriver driver;
  Preview(*form);
  auto* copy = Find<QPushButton>(form.get(), "btnCpyClipB");
  QVERIFY(copy->isEnabled());
  const QString expected = FromSjis(form->Created.Text());
  QVERIFY(expected.endsWith(kLineEnd));
  // Two sets, one under pattern 1 and one under pattern 4, give one question heading each. The
  // text compared with the clipboard thus covers sets with and without choice blocks.
  QCOMPARE(expected.count(kMarkQuestionText), 2);

  QClipboard* clipboard = QGuiApplication::clipboard();
  // Other text goes in first, so that a button doing nothing cannot pass on what the clipboard
  // already held. QTRY_COMPARE then keeps checking for a while, as the clipboard may be updated
  // only once events are handled.
  clipboard->setText(QStringLiteral("something else"));
  copy->click();
  QTRY_COMPARE(clipboard->text(), expected);
  QCOMPARE(QString(clipboard->text()).replace(kLineEnd, QStringLiteral("\n")), MemPrev(*form));

  // A second round shows that copying does not use the text up.
  clipboard->setText(QStringLiteral("something else"));
  copy->click();
  QTRY_COMPARE(clipboard->text(), expected);
}

void TestBuilder::pathsOutsideAsciiAreFound_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("base");
  QTest::newRow("Japanese folder and name") << QStringLiteral("国語の教材") << QStringLiteral("第一課");
  // Code page 932 has no place for these: the list keeps "?" in their place.
  QTest::newRow("name outside code page 932")
      << QStringLiteral("教材") << QStringLiteral("課題\U0001F600한글.part");
}

void TestBuilder::pathsOutsideAsciiAreFound() {
  QFETCH(QString, folder);
  QFETCH(QString, base);
  auto form = test::MakeForm();
  const QString dir = path() + QLatin1Char('/') + folder;
  QVERIFY(QDir().mkpath(dir));
  const QString ana = WriteAbSet(dir, base);
  // A sibling with the first "." of the name counts: the set's files are
  // base-up-to-the-dot .txt/.uso.
  const QString stem = base.left(base.indexOf(QLatin1Char('.')) < 0 ? base.size()
                                                                     : base.indexOf(QLatin1Char('.')));
  if (stem != base) {
    QVERIFY(QFile::rename(dir + "/" + base + ".txt", dir + "/" + stem + ".txt"));
  }
  WriteBytes(dir + "/" + stem + ".uso", QStringLiteral("C") + kLineEnd);
  SetRadio(form->rgRandom, 0);
  AddRow(*form, ana, 3);
  QCOMPARE(form->Selection.size(), std::size_t{1});
  PreviewDriver driver;
  Preview(*form);
  QCOMPARE(driver.opened(), 1);
  QVERIFY(MessageBox::takeShown().isEmpty());
  QVERIFY(MemPrev(*form).contains(QStringLiteral("私は( A )と( B )が好きです。")));
  // The decoy C stands only in the .uso file, so its presence shows that this file was found too.
  // The line breaks on both sides make sure that the row holds exactly these three choices.
  QVERIFY(MemPrev(*form).contains(QStringLiteral("\nA  B  C\n")));
}

void TestBuilder::successivePreviewsContinueOneRandomSequence() {
  auto form = test::MakeForm();
  SetRadio(form->rgRandom, 1);
  // Two holes and one decoy: three draws per preview.
  AddRow(*form, WriteSet(path(), QStringLiteral("abc"), QStringLiteral("私はAとBが好きです。"),
                         {QStringLiteral("2,4,1,A"), QStringLiteral("2,7,1,B")},
                         {QStringLiteral("C")}),
         1);
  // First preview draws 2, 0, 1: the order [0,1,2] becomes [2,1,0], [1,2,0],
  // [1,0,2], so A takes position 1, B position 0. The second draws 0, 1, 2,
  // which keeps the natural order.
  auto random = std::make_unique<ScriptedRandom>(std::vector<int>{2, 0, 1, 0, 1, 2});
  // The form takes over ownership on the next line. This plain pointer is kept only to read the
  // draw count and is valid for as long as the form holds this source.
  ScriptedRandom* source = random.get();
  form->Random = std::move(random);
  PreviewDriver driver;

  Preview(*form);
  QCOMPARE(source->draws(), 3);
  QVERIFY2(MemPrev(*form).contains(QStringLiteral("\n①B  ②A  ③C\n")), qPrintable(MemPrev(*form)));
  QVERIFY(MemPrev(*form).contains(QStringLiteral("私は( ② )と( ① )が好きです。")));
  Preview(*form);
  // The count goes on from 3 to 6. Had the second preview started the sequence afresh, it would
  // have drawn 2, 0, 1 again and shown the first order once more.
  QCOMPARE(source->draws(), 6);
  QVERIFY2(MemPrev(*form).contains(QStringLiteral("\n①A  ②B  ③C\n")), qPrintable(MemPrev(*form)));
  QVERIFY(MemPrev(*form).contains(QStringLiteral("私は( ① )と( ② )が好きです。")));
}

void TestBuilder::printedPdfShowsBothSheets() {
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  if (pdftotext.isEmpty() || pdfinfo.isEmpty()) QSKIP("pdftotext and pdfinfo are not installed");

  auto form = test::MakeForm();
  SetRadio(form->rgRandom, 0);
  // Fixes the paper size, so that the page size checked below does not depend on the printer set
  // up on the machine.
  form->plPrev1->SetForceA4(true);
  Find<QLineEdit>(form.get(), "edPrnNum")->setText(QStringLiteral("12"));
  AddRow(*form, WriteAbSet(path()), 2);
  const QString pdf = path() + "/worksheet.pdf";
  PrintToPdf(pdf);
  PreviewDriver driver([](PreviewWindow& w) { Click(w, "btnPrint"); });
  Preview(*form);
  QCOMPARE(driver.opened(), 1);
  QVERIFY(QFile::exists(pdf));
  QCOMPARE(Find<QLineEdit>(form.get(), "edPrnNum")->text(), QStringLiteral("13"));

  const QString info = RunTool(pdfinfo, {pdf});
  QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))), qPrintable(info));
  const QRegularExpression a4(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
  const auto size = a4.match(info);
  QVERIFY2(size.hasMatch(), qPrintable(info));
  // A4 is 210 x 297 mm, about 595.3 x 841.9 points at 72 points per inch. Rounding absorbs the
  // fraction that pdfinfo prints.
  QCOMPARE(qRound(size.captured(1).toDouble()), 595);
  QCOMPARE(qRound(size.captured(2).toDouble()), 842);

  // Each page on its own, blanks squeezed out (the text is drawn in runs).
  auto pageText = [&](int page) {
    QString text = RunTool(pdftotext, {"-raw", "-enc", "UTF-8", "-f", QString::number(page), "-l",
                                       QString::number(page), pdf, "-"});
    return text.remove(QRegularExpression(QStringLiteral("\\s+")));
  };
  const QString question = pageText(1);
  const QString answer = pageText(2);
  for (const QString& page : {question, answer}) {
    QVERIFY2(page.contains(QStringLiteral("問題No.12")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("次の文章の")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("ア") + QStringLiteral("A")), qPrintable(page));
  }
  // With the blanks gone, the empty hole "(  )" reads "()". The answer sheet has the katakana of
  // the choice in the same place, and the last check makes sure that this mark does not slip onto
  // the question sheet.
  QVERIFY2(question.contains(QStringLiteral("私は()と()が好きです。")), qPrintable(question));
  QVERIFY2(answer.contains(QStringLiteral("私は(ア)と(イ)が好きです。")), qPrintable(answer));
  QVERIFY(!question.contains(QStringLiteral("(ア)")));
}

void TestBuilder::versionsSpinBoxSitsWithThePrintSettingsAndIsRemembered() {
  auto form = test::MakeForm();
  auto* versions = Find<QSpinBox>(form.get(), "seVersions");
  QCOMPARE(Find<QLabel>(form.get(), "lbVersions")->text(), QStringLiteral("版数"));
  QCOMPARE(versions->value(), 1);
  QCOMPARE(versions->minimum(), 1);
  QCOMPARE(versions->maximum(), 26);
  QCOMPARE(versions->parentWidget(), form->TabSheet2);

  // Inside the box "印刷の設定", clear of every other control.
  const QRect box = Find<QFrame>(form.get(), "Bevel4")->geometry();
  for (QWidget* own : {static_cast<QWidget*>(versions), static_cast<QWidget*>(form->lbVersions)}) {
    QVERIFY2(box.contains(own->geometry()), qPrintable(own->objectName()));
    // Only direct children are compared, because geometry() is relative to the parent and
    // rectangles of deeper widgets would be in other coordinates. The two widgets under test, the
    // surrounding box and hidden widgets are left out: the box is meant to overlap them.
    for (QWidget* other : form->TabSheet2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other == versions || other == form->lbVersions || other->objectName() == QStringLiteral("Bevel4") ||
          other->isHidden()) {
        continue;
      }
      QVERIFY2(!own->geometry().intersects(other->geometry()),
               qPrintable(own->objectName() + QStringLiteral(" overlaps ") + other->objectName()));
    }
  }

  // A change is kept at once in the user's settings (the tests' own store)...
  versions->setValue(3);
  QCOMPARE(form->Options.versions, 3);
  // A new UserSettings object reads the value back, so this checks what was stored and not merely
  // what the form remembers.
  QCOMPARE(UserSettings().LoadWorksheetOptions().versions, 3);
  // ... without touching the other options kept there.
  QCOMPARE(UserSettings().LoadWorksheetOptions().typeset, false);

  // The next window starts with it.
  form.reset();
  TForm1 next;
  QCOMPARE(Find<QSpinBox>(&next, "seVersions")->value(), 3);
  QCOMPARE(next.Options.versions, 3);
}

void TestBuilder::severalVersionsGiveMarkedSheetsAndTheMarkingKey() {
  auto form = test::MakeForm();
  SetRadio(form->rgRandom, 1);
  // No particular order is expected from this source. The checks below take the keys from the
  // worksheet itself, so they hold for any shuffle.
  form->Random = std::make_unique<StandardRandomSource>(11);
  AddRow(*form,
         WriteSet(path(), QStringLiteral("abcd"), QStringLiteral("私はAとBが好きです。") + kLineEnd,
                  {QStringLiteral("2,4,1,A"), QStringLiteral("2,7,1,B")},
                  {QStringLiteral("C"), QStringLiteral("D")}),
         2);
  Find<QSpinBox>(form.get(), "seVersions")->setValue(3);

  auto* prnNum = Find<QLineEdit>(form.get(), "edPrnNum");
  prnNum->setText(QStringLiteral("5"));
  PrintToPdf(path() + "/versions.pdf");
  int printed = 0;
  form->plPrev1->OnPrint = [&](int page) {
    ++printed;
    form->plPrev1Print(page);
  };
  PreviewDriver driver([](PreviewWindow& w) { Click(w, "btnPrint"); });
  Preview(*form);

  QCOMPARE(driver.opened(), 1);
  // Three versions of two sheets each and one key page: 3 x 2 + 1 = 7.
  QVERIFY(MessageBox::takeShown().isEmpty());
  // Question and answer sheet of A, B and C, then the key: all in the preview.
  QCOMPARE(driver.lastPageCount(), 7);
  const QString letters = QStringLiteral("ABC");
  // Version v has its question sheet at index 2v and its answer sheet at 2v + 1. For v = 1 these
  // are pages 2 and 3, both marked "問題No.5-B". The key follows at index 6.
  for (int v = 0; v < 3; ++v) {
    const QString mark = QStringLiteral("問題No.5-") + letters[v];
    QVERIFY2(TextsOnPage(*form, 2 * v).contains(mark), qPrintable(TextsOnPage(*form, 2 * v).join(' ')));
    QVERIFY(TextsOnPage(*form, 2 * v + 1).contains(mark));
  }
  QCOMPARE(TextsOnPage(*form, 6).value(0), QStringLiteral("解答一覧"));
  // The key's cells are the versions' keys: the katakana of A and B in each version.
  for (std::size_t v = 0; v < 3; ++v) {
    // Index 0 is the only set in the selection. Each of its keys must appear as a text of its own
    // on the key page; the position of the cell is not checked.
    for (const SjisString& key : form->Worksheet.at(v).slAnswerKey.at(0)) {
      QVERIFY(TextsOnPage(*form, 6).contains(FromSjis(key)));
    }
  }

  // Printed once, every page: the number advances by one.
  QCOMPARE(printed, 7);
  QCOMPARE(prnNum->text(), QStringLiteral("6"));

  // The created-problem text: the versions one after another.
  const QStringList lines = MemPrev(*form).split(QLatin1Char('\n'));
  QCOMPARE(lines.value(0), QStringLiteral("【A版】"));
  // Counts whole lines equal to the heading, so each version is announced exactly once. The
  // question heading comes three times, once per version of the single set.
  QCOMPARE(lines.count(QStringLiteral("【A版】")), 1);
  QCOMPARE(lines.count(QStringLiteral("【B版】")), 1);
  QCOMPARE(lines.count(QStringLiteral("【C版】")), 1);
  QCOMPARE(lines.count(kMarkQuestionText), 3);
  QVERIFY(lines.indexOf(QStringLiteral("【B版】")) < lines.indexOf(QStringLiteral("【C版】")));
  QVERIFY(Find<QPushButton>(form.get(), "btnCpyClipB")->isEnabled());
}

// Two separate reasons for equal versions, each with its own notice: pattern 4 has no choices to
// shuffle even with shuffling on, and pattern 1 has choices but shuffling is off.
void TestBuilder::versionsThatWouldBeTheSameAreBuiltOnceWithANotice_data() {
  QTest::addColumn<int>("pattern");
  QTest::addColumn<int>("randomItem");
  QTest::addColumn<QString>("notice");
  QTest::newRow("free writing only")
      << 4 << 1 << QStringLiteral("並べ替える選択肢がないので、どの版も同じになります。1版だけ作ります。");
  QTest::newRow("choices in their natural order")
      << 1 << 0
      << QStringLiteral("選択肢のﾗﾝﾀﾞﾑが「なし」なので、どの版も同じになります。1版だけ作ります。");
}

void TestBuilder::versionsThatWouldBeTheSameAreBuiltOnceWithANotice() {
  QFETCH(int, pattern);
  QFETCH(int, randomItem);
  QFETCH(QString, notice);
  auto form = test::MakeForm();
  SetRadio(form->rgRandom, randomItem);
  AddRow(*form, WriteAbSet(path()), pattern);
  Find<QSpinBox>(form.get(), "seVersions")->setValue(4);
  PreviewDriver driver;
  Preview(*form);

  const QList<MessageBox::Shown> shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  // The kind is the same as for a refused preview, but here the message is only a notice: the
  // preview still opens afterwards, with one version instead of the four asked for.
  QCOMPARE(shown[0].kind, MessageBox::Kind::Confirmation);
  QCOMPARE(shown[0].text, notice);
  // One version, exactly as without versions: two pages, no marks.
  QCOMPARE(driver.opened(), 1);
  QCOMPARE(driver.lastPageCount(), 2);
  // The list search compares whole texts, so a header with a version mark, such as "問題No.1-A",
  // would not match.
  QVERIFY(TextsOnPage(*form, 0).contains(QStringLiteral("問題No.1")));
  QVERIFY(MemPrev(*form).startsWith(kMarkQuestionText));
  QVERIFY(!MemPrev(*form).contains(QStringLiteral("版】")));
}

// Supplies main() with the application object that widgets need. The generated .moc file is
// included after it because a class with Q_OBJECT defined in a .cpp file needs its meta-object
// code compiled in the same place.
QTEST_MAIN(TestBuilder)
#include "tst_builder.moc"
