// Saving and opening question file sets through the authoring tab's buttons:
// the three files byte for byte, their names, the overwrite question, the
// refusals, the state after an open and after each failure.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QPlainTextEdit>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "GuiTestSupport.h"
#include "MessageBox.h"

using namespace qv;
using qv::test::Find;
using qv::test::Sjis;

namespace {

// Written as the dialog takes it, caption and pattern pairs separated by "|". It is compared as
// one string, so a change to a caption, even from half-width to full-width katakana, fails the
// comparison.
const QString kFilter = QStringLiteral("ﾃｷｽﾄ形式(*.txt)|*.txt|すべてのﾌｧｲﾙ(*.*)|*.*");
// The colour expected for holes read from a file. It stays red even after another hole colour was
// picked in the window, so it must not be taken from the form's own colour.
const QColor kRed(255, 0, 0);

// Byte length of text in Shift-JIS, line breaks counted as written (CR LF).
int SjisLength(const QString& text) { return static_cast<int>(ToSjis(text).size()); }

// One running form with shortcuts to the widgets the tests look at. The form must stay the first
// member: initialisers run in declaration order, and the Find calls below need it to exist. The
// raw pointers own nothing and are valid as long as the form lives.
struct Window {
  std::unique_ptr<TForm1> form = test::MakeForm();
  QPlainTextEdit* reEdit = Find<QPlainTextEdit>(form.get(), "reEdit");
  QPlainTextEdit* reMemo = Find<QPlainTextEdit>(form.get(), "reMemo");
  QPlainTextEdit* decoys = Find<QPlainTextEdit>(form.get(), "memFakeData");
  QCheckBox* blankMode = Find<QCheckBox>(form.get(), "cbBlankMode");
  QLabel* holes = Find<QLabel>(form.get(), "lbAnaNum");
  QLabel* decoyCount = Find<QLabel>(form.get(), "lbUsoNum");

  // The answer is queued before the click, because click() runs the whole open, dialog included,
  // before it returns. State and messages can therefore be checked straight after the call.
  void open(const QString& path) {
    FileDialog::setNextFileNames({path});
    Find<QPushButton>(form.get(), "btnFileOpen")->click();
  }
  // Like open(), this needs the name queued first. If the name exists, the caller must also have
  // queued an answer to the overwrite question.
  void save(const QString& path) {
    FileDialog::setNextFileName(path);
    Find<QPushButton>(form.get(), "btnFileSave")->click();
  }
  // Marks the widget range [from, to) as a hole with the authoring button.
  void makeHole(int from, int to) {
    // The anchor stays at from while the position moves to to, which selects the range. Both are
    // widget positions, where a line break counts as 1, unlike the byte positions in a hole file,
    // where it counts as 2.
    QTextCursor cursor(reEdit->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    reEdit->setTextCursor(cursor);
    Find<QPushButton>(form.get(), "btnAdd")->click();
  }
  // Colour given to the character at widget position pos of the source view
  // (invalid when it was given none).
  QColor colourAt(int pos) const {
    // Without a selection, charFormat() describes the character before the cursor, so the cursor
    // goes one past pos. For pos 0 it stands at 1.
    QTextCursor cursor(reEdit->document());
    cursor.setPosition(pos + 1);
    const QTextCharFormat format = cursor.charFormat();
    // An invalid colour is not equal to black, so a comparison with QColor(Qt::black) demands that
    // black was really set and fails on text that was never coloured.
    if (!format.hasProperty(QTextFormat::ForegroundBrush)) return QColor();
    return format.foreground().color();
  }
  QString memo() const { return reMemo->toPlainText(); }
};

// A private folder on disk that is deleted with the object. Two of them in one test, as in the
// round trip, share no files.
struct Folder {
  QTemporaryDir dir;
  // With the system's separators, as the program's dialogs give paths.
  QString path(const QString& name) const { return QDir::toNativeSeparators(dir.filePath(name)); }
  // Bytes are written without text mode, so line breaks reach the disk as given. The file closes
  // when the function returns, before the program opens it. A failed QVERIFY here marks the test
  // as failed but leaves just this helper, not the calling test.
  void put(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // The marker text separates a file that is absent from one that is empty. The "empty text" round
  // trip needs this, since there an empty saved file is the right result.
  QByteArray get(const QString& name) const {
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return file.readAll();
  }
  bool has(const QString& name) const { return QFileInfo::exists(path(name)); }
  // Hidden entries are included so that a leftover file of any kind shows up, and sorting by name
  // makes the list comparable with a fixed one.
  QStringList entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
};

// Reduces the shown messages to their texts, so that a comparison with an empty QStringList states
// that nothing was shown.
QStringList TextsOf(const QList<MessageBox::Shown>& shown) {
  QStringList texts;
  for (const auto& s : shown) texts << s.text;
  return texts;
}

}  // namespace

// QtTest runs the slots in the order declared here. A slot ending in _data fills the table for the
// slot of the same name, which then runs once per row.
class TestFileSet : public QObject {
  Q_OBJECT
 private slots:
  void roundTripByteForByte_data();
  void roundTripByteForByte();
  void holesMadeInTheWindowAreSavedAndReadBack();
  void saveOffersTheFilterAndTheOpenedName();
  void cancelledDialogsChangeNothing();
  void saveWithoutHolesOrDecoysDeletesStaleFiles();
  void nameWithoutExtensionGetsTxt();
  void overwriteQuestionForAnExistingChosenName();
  void textFileNamedWithSeveralDots();
  void namesThatWouldLoseTheTextAreRefused_data();
  void namesThatWouldLoseTheTextAreRefused();
  void pathsShiftJisCannotHoldAreRefused_data();
  void pathsShiftJisCannotHoldAreRefused();
  void writeFailureReportsTheFileAndKeepsWhatWasWritten();
  void holeFileWithEmptyLinesIsTidiedOnDisk();
  void holeFileThatCannotBeRewrittenStillOpens();
  void decoyFileWithEmptyLinesShowsOnlyTheDecoys();
  void textWithoutHoleFileOpensInBlankMode();
  void bracketsFollowEachHolesOwnFactor();
  void holesReadFromAFileAreRedWhateverTheHoleColour();
  void positionsOutsideTheTextDoNotCrash();
  void unreadableChosenFileLeavesAnEmptyDocumentState_data();
  void unreadableChosenFileLeavesAnEmptyDocumentState();
  void badNumberInAHoleLineStopsTheOpenHalfWay();
  void utf8TextIsConvertedAndSavedAsShiftJis_data();
  void utf8TextIsConvertedAndSavedAsShiftJis();
  void bytesThatAreNotShiftJisAreShownAndSavedAsQuestionMarks();
  void loneLineFeedsBecomeCrLf();
};

// A hole line is factor, start, length, answer, with start and length in Shift-JIS bytes. In
// "2,0,5,Tokyo" the factor is 2 and the answer covers bytes 0 to 4. Start and length must match
// the text of the row, or the answer would no longer be what stands there.
void TestFileSet::roundTripByteForByte_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("holes");   // hole file lines, "|" between lines
  QTest::addColumn<QString>("decoys");  // decoy file, exactly

  const QString jp = QStringLiteral("東京は日本の首都です。\r\n大阪も大きい。");
  // The first line is 11 double-byte characters and a line break, 22 + 2 = 24 bytes, so the second
  // hole starts at 24. Each answer has two characters and so a length of 4.
  const QString jpHoles = QStringLiteral("3,0,4,東京|2,%1,4,大阪")
                              .arg(SjisLength(QStringLiteral("東京は日本の首都です。\r\n")));
  // "Tokyo is big." takes 13 bytes and its line break 2, which puts Osaka at 15. The text ends in
  // a line break here and must keep it; the next row has none and must not gain one.
  QTest::newRow("final line break") << QStringLiteral("Tokyo is big.\r\nOsaka too.\r\n")
                                    << QStringLiteral("2,0,5,Tokyo|1,15,5,Osaka")
                                    << QStringLiteral("Kyoto\r\nNara");
  QTest::newRow("no final line break") << QStringLiteral("Tokyo is big.\r\nOsaka too.")
                                       << QStringLiteral("2,9,3,big") << QStringLiteral("Kobe");
  QTest::newRow("double-byte") << jp << jpHoles << QStringLiteral("名古屋\r\n札幌");
  // Only the first three commas separate fields. The rest of the line, "a,b", is the answer, and
  // its length of 3 counts the comma.
  QTest::newRow("answer with a comma") << QStringLiteral("x a,b y") << QStringLiteral("2,2,3,a,b")
                                       << QString();
  // A line of blanks is a decoy like any other and must survive, whereas an empty line would be
  // dropped.
  QTest::newRow("decoy line of blanks") << QStringLiteral("abc") << QString()
                                        << QStringLiteral("one\r\n   \r\ntwo");
  // With no holes and no decoys, neither companion file is written, neither as input nor by the
  // save.
  QTest::newRow("empty text") << QString() << QString() << QString();
}

void TestFileSet::roundTripByteForByte() {
  QFETCH(QString, text);
  QFETCH(QString, holes);
  QFETCH(QString, decoys);
  Folder in, out;
  QByteArray holeBytes;
  // Skipping empty parts makes an empty column give no lines, so holeBytes stays empty and no hole
  // file is put on disk, instead of one holding a bare line break.
  for (const QString& line : holes.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    // Each hole line ends in CR LF, the last one included. Decoy files differ: their last line has
    // no break, so that column is taken exactly as given.
    holeBytes += Sjis(line) + "\r\n";
  }
  in.put(QStringLiteral("set.txt"), Sjis(text));
  if (!holeBytes.isEmpty()) in.put(QStringLiteral("set.ana"), holeBytes);
  if (!decoys.isEmpty()) in.put(QStringLiteral("set.uso"), Sjis(decoys));

  Window w;
  w.open(in.path(QStringLiteral("set.txt")));
  QCOMPARE(TextsOf(MessageBox::takeShown()), QStringList());
  QVERIFY(w.blankMode->isChecked());
  // Saving into another folder under another name means the files compared below can come only
  // from this save. It also finds no existing file, so no overwrite question may appear.
  w.save(out.path(QStringLiteral("copy.txt")));
  QCOMPARE(TextsOf(MessageBox::takeShown()), QStringList());

  QCOMPARE(out.get(QStringLiteral("copy.txt")), Sjis(text));
  // The presence of the file is compared in both directions, so a hole file written for a text
  // without holes fails as well.
  QCOMPARE(out.has(QStringLiteral("copy.ana")), !holeBytes.isEmpty());
  if (!holeBytes.isEmpty()) QCOMPARE(out.get(QStringLiteral("copy.ana")), holeBytes);
  QCOMPARE(out.has(QStringLiteral("copy.uso")), !decoys.isEmpty());
  if (!decoys.isEmpty()) QCOMPARE(out.get(QStringLiteral("copy.uso")), Sjis(decoys));
  // The save leaves no temporary files behind.
  QCOMPARE(out.entries().filter(QStringLiteral("qvtmp")), QStringList());
}

// Builds holes by hand instead of from a file, saves them, and reads the result into a second
// form. That ties together the byte positions, the order of the hole lines, the factor kept per
// hole and the colours after opening.
void TestFileSet::holesMadeInTheWindowAreSavedAndReadBack() {
  Folder folder;
  const QString text = QStringLiteral("日本の首都は東京です。\nA,B and C.");
  folder.put(QStringLiteral("base.txt"), Sjis(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))));
  Window w;
  w.open(folder.path(QStringLiteral("base.txt")));
  QVERIFY(w.blankMode->isChecked());

  const int tokyo = text.indexOf(QStringLiteral("東京"));
  const int ab = text.indexOf(QStringLiteral("A,B"));
  // The hole made first lies later in the text. In the saved file 東京 must still come first, so the
  // lines follow the text and not the order of making.
  w.makeHole(ab, ab + 3);  // made second in the text, first in time
  // The factor is taken when a hole is made. Changing it between the two holes gives 東京 factor 3
  // and leaves "A,B" at 2, as the saved lines show.
  Find<QLineEdit>(w.form.get(), "edtSpace")->setText(QStringLiteral("3"));
  w.makeHole(tokyo, tokyo + 2);
  QCOMPARE(w.holes->text(), QStringLiteral("2"));
  // Four lines but three decoys: the empty line does not count, the line of two blanks does. The
  // saved file likewise drops the empty line and keeps the blanks.
  w.decoys->setPlainText(QStringLiteral("大阪\n\n  \n京都"));
  QCOMPARE(w.decoyCount->text(), QStringLiteral("3"));
  const QString memoBefore = w.memo();
  // Drops whatever the steps above may have shown, so the next check sees just the messages of the
  // save.
  MessageBox::takeShown();

  w.save(folder.path(QStringLiteral("made.txt")));
  QCOMPARE(TextsOf(MessageBox::takeShown()), QStringList());
  // Six double-byte characters stand before 東京, which gives byte 12. No line break comes before
  // it, so none has to be converted.
  const int tokyoByte = SjisLength(text.left(tokyo));
  // Before "A,B" there are 11 double-byte characters and one line break. The widget holds the
  // break as a single "\n", so it is turned into CR LF before counting: 22 + 2 = 24.
  const int abByte = SjisLength(QString(text.left(ab)).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
  QCOMPARE(folder.get(QStringLiteral("made.ana")),
           Sjis(QStringLiteral("3,%1,4,東京\r\n2,%2,3,A,B\r\n").arg(tokyoByte).arg(abByte)));
  QCOMPARE(folder.get(QStringLiteral("made.uso")), Sjis(QStringLiteral("大阪\r\n  \r\n京都")));
  QCOMPARE(folder.get(QStringLiteral("made.txt")), folder.get(QStringLiteral("base.txt")));

  Window again;
  again.open(folder.path(QStringLiteral("made.txt")));
  QCOMPARE(again.memo(), memoBefore);
  QCOMPARE(again.holes->text(), QStringLiteral("2"));
  QCOMPARE(again.decoyCount->text(), QStringLiteral("3"));
  QCOMPARE(again.colourAt(tokyo), kRed);
  // Position ab + 2 is the B, the last character of that hole, so the colour must reach the end of
  // the answer and not merely its start.
  QCOMPARE(again.colourAt(ab + 2), kRed);
  QCOMPARE(again.colourAt(0), QColor(Qt::black));
  // A hole made after the open takes the factor field's value, not the file's.
  const int c = text.indexOf(QStringLiteral("C."));
  // C stands at widget position 20, after both holes from the file, so its factor is the last
  // entry of the list.
  again.makeHole(c, c + 1);
  QCOMPARE(again.form->Document.slAnaSpace().back(), std::string("2"));
}

// The name proposed by the save dialog comes from the last open. Before an open it is empty, and a
// save does not set it.
void TestFileSet::saveOffersTheFilterAndTheOpenedName() {
  Folder folder;
  folder.put(QStringLiteral("a.txt"), "abc");
  Window w;
  w.save(folder.path(QStringLiteral("first.txt")));
  QCOMPARE(FileDialog::lastFilter(), kFilter);
  QCOMPARE(FileDialog::lastProposed(), QString());

  w.open(folder.path(QStringLiteral("a.txt")));
  QCOMPARE(FileDialog::lastFilter(), kFilter);
  QCOMPARE(w.form->AnaFileName, folder.path(QStringLiteral("a.txt")));

  w.save(folder.path(QStringLiteral("second.txt")));
  QCOMPARE(FileDialog::lastProposed(), folder.path(QStringLiteral("a.txt")));
  // Saving under another name does not change the name that is offered.
  QCOMPARE(w.form->AnaFileName, folder.path(QStringLiteral("a.txt")));
}

// After a cancel the files on disk, the hole count, the decoys, the remembered name and the mode
// must be as before, and there must be neither a message nor a beep. The set is loaded first so
// that a wrongly cleared field would be noticed.
void TestFileSet::cancelledDialogsChangeNothing() {
  Folder folder;
  folder.put(QStringLiteral("s.txt"), "hello");
  folder.put(QStringLiteral("s.ana"), "2,0,2,he\r\n");
  folder.put(QStringLiteral("s.uso"), "x");
  Window w;
  w.open(folder.path(QStringLiteral("s.txt")));
  const QStringList before = folder.entries();

  FileDialog::setNextCancel();
  Find<QPushButton>(w.form.get(), "btnFileSave")->click();
  FileDialog::setNextCancel();
  Find<QPushButton>(w.form.get(), "btnFileOpen")->click();

  QCOMPARE(folder.entries(), before);
  QVERIFY(w.blankMode->isChecked());
  QCOMPARE(w.holes->text(), QStringLiteral("1"));
  QCOMPARE(w.decoys->toPlainText(), QStringLiteral("x"));
  QCOMPARE(w.form->AnaFileName, folder.path(QStringLiteral("s.txt")));
  QCOMPARE(TextsOf(MessageBox::takeShown()), QStringList());
  QCOMPARE(MessageBox::takeBeeps(), 0);
}

// The window holds text but no holes or decoys. Companion files left from an earlier set would
// attach old holes to the new text at the next open, so the save has to remove them.
void TestFileSet::saveWithoutHolesOrDecoysDeletesStaleFiles() {
  Folder folder;
  folder.put(QStringLiteral("lesson.txt"), "old");
  folder.put(QStringLiteral("lesson.ana"), "2,0,1,o\r\n");
  folder.put(QStringLiteral("lesson.uso"), "stale");
  Window w;
  w.reEdit->setPlainText(QStringLiteral("new text"));
  // lesson.txt already exists, so the save asks first, and the answer must be queued before the
  // click.
  MessageBox::setNextAnswer(MessageBox::Answer::Yes);
  w.save(folder.path(QStringLiteral("lesson.txt")));

  QCOMPARE(folder.entries(), QStringList{QStringLiteral("lesson.txt")});
  QCOMPARE(folder.get(QStringLiteral("lesson.txt")), QByteArray("new text"));
}

// The added extension applies to the text file, and the companions take the same base name:
// "lesson" gives lesson.txt, lesson.ana and lesson.uso.
void TestFileSet::nameWithoutExtensionGetsTxt() {
  Folder folder;
  Window w;
  folder.put(QStringLiteral("src.txt"), "body");
  folder.put(QStringLiteral("src.ana"), "1,0,2,bo\r\n");
  folder.put(QStringLiteral("src.uso"), "d");
  w.open(folder.path(QStringLiteral("src.txt")));
  // An existing lesson.txt is replaced without a question: only "lesson" itself is asked about.
  folder.put(QStringLiteral("lesson.txt"), "old");
  MessageBox::takeShown();
  w.save(folder.path(QStringLiteral("lesson")));

  QCOMPARE(TextsOf(MessageBox::takeShown()), QStringList());
  QCOMPARE(MessageBox::takeBeeps(), 0);
  QVERIFY(!folder.has(QStringLiteral("lesson")));
  QCOMPARE(folder.get(QStringLiteral("lesson.txt")), QByteArray("body"));
  QCOMPARE(folder.get(QStringLiteral("lesson.ana")), QByteArray("1,0,2,bo\r\n"));
  QCOMPARE(folder.get(QStringLiteral("lesson.uso")), QByteArray("d"));
}

// Covers both answers for a name with and without an extension. In the "lesson" cases the question
// is about the existing file "lesson", while the text goes to lesson.txt.
void TestFileSet::overwriteQuestionForAnExistingChosenName() {
  struct Case {
    const char* chosen;
    MessageBox::Answer answer;
    bool written;
  };
  const Case cases[] = {
      {"lesson.txt", MessageBox::Answer::No, false},
      {"lesson.txt", MessageBox::Answer::Yes, true},
      {"lesson", MessageBox::Answer::No, false},
      {"lesson", MessageBox::Answer::Yes, true},
  };
  for (const Case& c : cases) {
    const QString chosen = QString::fromLatin1(c.chosen);
    // Folder and window are new in each pass, so a file written after a Yes cannot influence the
    // next case.
    Folder folder;
    folder.put(chosen, "existing");
    folder.put(QStringLiteral("lesson.ana"), "1,0,1,e\r\n");
    Window w;
    w.reEdit->setPlainText(QStringLiteral("mine"));
    MessageBox::takeShown();
    MessageBox::setNextAnswer(c.answer);
    w.save(folder.path(chosen));

    const auto shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Kind::Warning);
    // The question shows the bare file name, not the whole path, and breaks its lines with CR LF.
    QCOMPARE(shown[0].text, chosen + QStringLiteral("\r\nこのファイルは既に存在します。\r\n\r\n上書きしますか？"));
    QCOMPARE(MessageBox::takeBeeps(), 1);
    const QString textFile = chosen.contains(QLatin1Char('.')) ? chosen : chosen + QStringLiteral(".txt");
    if (c.written) {
      QCOMPARE(folder.get(textFile), QByteArray("mine"));
      QVERIFY(!folder.has(QStringLiteral("lesson.ana")));  // no holes: the stale file goes
    } else {
      QCOMPARE(folder.get(chosen), QByteArray("existing"));
      QVERIFY(folder.has(QStringLiteral("lesson.ana")));
      // After a No to "lesson", lesson.txt must not appear either. The refusal has to stop the
      // save before the extension leads it to another file.
      if (textFile != chosen) QVERIFY(!folder.has(textFile));
    }
  }
}

// The text file keeps its full name, while the companions are named by what stands before the
// first dot: unit.3.txt goes with unit.ana. Saving and opening must use the same rule, or the
// holes would not be found again; the second window checks that.
void TestFileSet::textFileNamedWithSeveralDots() {
  Folder folder;
  folder.put(QStringLiteral("in.txt"), "unit three");
  folder.put(QStringLiteral("in.ana"), "2,5,5,three\r\n");
  folder.put(QStringLiteral("in.uso"), "four");
  Window w;
  w.open(folder.path(QStringLiteral("in.txt")));
  w.save(folder.path(QStringLiteral("unit.3.txt")));
  QCOMPARE(folder.get(QStringLiteral("unit.3.txt")), QByteArray("unit three"));
  QCOMPARE(folder.get(QStringLiteral("unit.ana")), QByteArray("2,5,5,three\r\n"));
  QCOMPARE(folder.get(QStringLiteral("unit.uso")), QByteArray("four"));
  QVERIFY(!folder.has(QStringLiteral("unit.3.ana")));

  Window again;
  again.open(folder.path(QStringLiteral("unit.3.txt")));
  QCOMPARE(again.holes->text(), QStringLiteral("1"));
  QCOMPARE(again.decoys->toPlainText(), QStringLiteral("four"));
  // The hole has factor 2 and 5 bytes, so 2 × 5 = 10 blanks stand between the brackets.
  QCOMPARE(again.memo(), QStringLiteral("unit (          )"));
}

// The refusal ignores case. In the lesson.Uso row the name itself has no lower-case ".uso", so the
// message must supply it in its own words.
void TestFileSet::namesThatWouldLoseTheTextAreRefused_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("which");
  QTest::newRow("lesson.ana") << QStringLiteral("lesson.ana") << QStringLiteral(".ana");
  QTest::newRow("upper case") << QStringLiteral("LESSON.ANA") << QStringLiteral(".ana");
  QTest::newRow("lesson.uso") << QStringLiteral("lesson.Uso") << QStringLiteral(".uso");
}

void TestFileSet::namesThatWouldLoseTheTextAreRefused() {
  QFETCH(QString, name);
  QFETCH(QString, which);
  Folder folder;
  folder.put(name, "2,0,1,a\r\n");
  Window w;
  w.reEdit->setPlainText(QStringLiteral("text that must not replace the file"));
  // With neither holes nor decoys a save deletes the companion files. A text accepted under the
  // name lesson.ana would then be removed by the same save that wrote it.
  w.decoys->setPlainText(QString());
  MessageBox::takeShown();
  w.save(folder.path(name));

  const auto shown = MessageBox::takeShown();
  // The chosen file exists, yet one message is all that may appear: the refusal comes in place of
  // the overwrite question, not after it.
  QCOMPARE(shown.size(), 1);
  QVERIFY2(shown[0].text.startsWith(name + QStringLiteral("\r\n")), qPrintable(shown[0].text));
  QVERIFY2(shown[0].text.contains(which), qPrintable(shown[0].text));
  QCOMPARE(folder.entries(), QStringList{name});
  QCOMPARE(folder.get(name), QByteArray("2,0,1,a\r\n"));
}

void TestFileSet::pathsShiftJisCannotHoldAreRefused_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("character");
  QTest::newRow("emoji") << QStringLiteral("set😀.txt") << QStringLiteral("😀");
  // ¥ would turn into the byte of "\", a folder separator.
  QTest::newRow("yen sign") << QStringLiteral("a¥b.txt") << QStringLiteral("¥");
}

// Checks the same names for saving and for opening. The message must contain the full path and the
// character that cannot be held, so the user can tell what to rename.
void TestFileSet::pathsShiftJisCannotHoldAreRefused() {
  QFETCH(QString, name);
  QFETCH(QString, character);
  Folder folder;
  Window w;
  w.reEdit->setPlainText(QStringLiteral("abc"));
  MessageBox::takeShown();
  w.save(folder.path(name));
  auto shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QVERIFY2(shown[0].text.contains(folder.path(name)) && shown[0].text.contains(character),
           qPrintable(shown[0].text));
  QCOMPARE(folder.entries(), QStringList());

  // Opening such a file reads nothing and changes nothing.
  folder.put(name, "other");
  // Blank mode is switched on beforehand so that a change by the refused open would be visible.
  // The text "abc" serves the same purpose.
  w.blankMode->setChecked(true);
  w.open(folder.path(name));
  shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QVERIFY2(shown[0].text.contains(character), qPrintable(shown[0].text));
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("abc"));
  QVERIFY(w.blankMode->isChecked());
  // The name stays empty, because the refusal comes before the path is remembered. A path that
  // passes this check but cannot be read is remembered.
  QCOMPARE(w.form->AnaFileName, QString());
}

// Two failures at different places: a text file that cannot be made, and a companion that cannot
// be replaced. In both, the error names the file concerned, and the open set stays in the window.
void TestFileSet::writeFailureReportsTheFileAndKeepsWhatWasWritten() {
  Folder folder;
  folder.put(QStringLiteral("in.txt"), "abc");
  folder.put(QStringLiteral("in.ana"), "2,0,1,a\r\n");
  folder.put(QStringLiteral("in.uso"), "d");
  Window w;
  w.open(folder.path(QStringLiteral("in.txt")));

  // No such folder: the text file cannot be made.
  const QString missing = folder.path(QStringLiteral("nofolder/out.txt"));
  w.save(missing);
  auto shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0].kind, MessageBox::Kind::Error);
  const QString prefix = QStringLiteral("ファイル \"%1\" を作成できません。").arg(missing);
  // The size check demands that more text follows the fixed sentence, so a message consisting of
  // that sentence alone fails.
  QVERIFY2(shown[0].text.startsWith(prefix) && shown[0].text.size() > prefix.size(),
           qPrintable(shown[0].text));

  // A read-only hole file: the save stops before any file of the set is written.
  folder.put(QStringLiteral("out.ana"), "9,9,9,old\r\n");
  QVERIFY(QFile::setPermissions(folder.path(QStringLiteral("out.ana")),
                                QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  // out.txt does not exist, so no overwrite question comes up and the single message can only be
  // the error about out.ana.
  w.save(folder.path(QStringLiteral("out.txt")));
  shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0].kind, MessageBox::Kind::Error);
  QVERIFY2(shown[0].text.startsWith(
               QStringLiteral("ファイル \"%1\" を作成できません。").arg(folder.path(QStringLiteral("out.ana")))),
           qPrintable(shown[0].text));
  // out.txt must be missing from the list. Had the text been written before the hole file was
  // found to be read-only, the new text would stand beside the old holes.
  QCOMPARE(folder.entries(), (QStringList{"in.ana", "in.txt", "in.uso", "out.ana"}));
  QCOMPARE(folder.get(QStringLiteral("out.ana")), QByteArray("9,9,9,old\r\n"));
  // Nothing in the window changed.
  QVERIFY(w.blankMode->isChecked());
  QCOMPARE(w.holes->text(), QStringLiteral("1"));
}

// CR LF, a lone LF and a lone CR each end a line, so the input has several empty lines around two
// hole lines. Opening the set is enough to rewrite the hole file, with just those two lines, each
// ended by CR LF.
void TestFileSet::holeFileWithEmptyLinesIsTidiedOnDisk() {
  Folder folder;
  folder.put(QStringLiteral("t.txt"), "abcdef");
  folder.put(QStringLiteral("t.ana"), "\r\n2,0,1,a\n\n\r2,3,2,de\r\n\r\n");
  Window w;
  w.open(folder.path(QStringLiteral("t.txt")));
  QCOMPARE(TextsOf(MessageBox::takeShown()), QStringList());
  QCOMPARE(w.holes->text(), QStringLiteral("2"));
  // Factor 2 with length 1 gives two blanks for "a", and factor 2 with length 2 gives four for
  // "de".
  QCOMPARE(w.memo(), QStringLiteral("(  )bc(    )f"));
  QCOMPARE(folder.get(QStringLiteral("t.ana")), QByteArray("2,0,1,a\r\n2,3,2,de\r\n"));
}

// The rewrite is a convenience that may fail silently. The holes are taken from what was read, so
// the open ends as it does for a writable file, without a message and without a temporary file
// left in the folder.
void TestFileSet::holeFileThatCannotBeRewrittenStillOpens() {
  Folder folder;
  folder.put(QStringLiteral("ro.txt"), "abcdef");
  const QByteArray untidy("2,0,1,a\r\n\r\n2,3,2,de");
  folder.put(QStringLiteral("ro.ana"), untidy);
  // A hole file the user made read-only is read but never rewritten.
  QVERIFY(QFile::setPermissions(folder.path(QStringLiteral("ro.ana")),
                                QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  Window w;
  w.open(folder.path(QStringLiteral("ro.txt")));
  QCOMPARE(TextsOf(MessageBox::takeShown()), QStringList());
  QVERIFY(w.blankMode->isChecked());
  QCOMPARE(w.holes->text(), QStringLiteral("2"));
  QCOMPARE(w.memo(), QStringLiteral("(  )bc(    )f"));
  QCOMPARE(folder.get(QStringLiteral("ro.ana")), untidy);
  QCOMPARE(folder.entries(), (QStringList{"ro.ana", "ro.txt"}));
}

// Empty lines are dropped on display, and the line holding one blank is kept, which gives three
// decoys. Unlike a hole file, the file itself is not rewritten.
void TestFileSet::decoyFileWithEmptyLinesShowsOnlyTheDecoys() {
  Folder folder;
  folder.put(QStringLiteral("d.txt"), "text");
  const QByteArray decoys = Sjis(QStringLiteral("\r\n誤答\r\n\r\n \n\rlast\r\n"));
  folder.put(QStringLiteral("d.uso"), decoys);
  Window w;
  w.open(folder.path(QStringLiteral("d.txt")));
  QCOMPARE(w.decoys->toPlainText(), QStringLiteral("誤答\n \nlast"));
  QCOMPARE(w.decoyCount->text(), QStringLiteral("3"));
  QCOMPARE(folder.get(QStringLiteral("d.uso")), decoys);  // the decoy file is left as it is
}

// A set with a hole and decoys is opened first, so that anything carried over into the plain text
// would show. A missing hole file is not an error: it means no holes, and the text is ready for
// marking.
void TestFileSet::textWithoutHoleFileOpensInBlankMode() {
  Folder folder;
  folder.put(QStringLiteral("with.txt"), "abcdef");
  folder.put(QStringLiteral("with.ana"), "2,0,2,ab\r\n");
  folder.put(QStringLiteral("with.uso"), "x\r\ny");
  folder.put(QStringLiteral("plain.txt"), "plain text");
  Window w;
  w.open(folder.path(QStringLiteral("with.txt")));
  QCOMPARE(w.holes->text(), QStringLiteral("1"));

  w.open(folder.path(QStringLiteral("plain.txt")));
  QCOMPARE(TextsOf(MessageBox::takeShown()), QStringList());
  QVERIFY(w.blankMode->isChecked());
  QVERIFY(Find<QPushButton>(w.form.get(), "btnAdd")->isEnabled());
  QCOMPARE(w.holes->text(), QStringLiteral("0"));
  QCOMPARE(w.form->Document.HoleCount(), std::size_t{0});
  QCOMPARE(w.decoys->toPlainText(), QString());
  QCOMPARE(w.decoyCount->text(), QStringLiteral("0"));
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("plain text"));
  QCOMPARE(w.memo(), QStringLiteral("plain text"));
  QCOMPARE(w.colourAt(0), QColor(Qt::black));
  QCOMPARE(w.reEdit->textCursor().position(), 0);
}

void TestFileSet::bracketsFollowEachHolesOwnFactor() {
  Folder folder;
  const QString text = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
  folder.put(QStringLiteral("b.txt"), text.toLatin1());
  folder.put(QStringLiteral("b.ana"), "2,5,3,567\r\n2,20,4,klmn\r\n");
  Window w;
  // A factor of 5 differs from the 2 in the file. If the open used this field, the brackets would
  // hold 15 and 20 blanks instead of 6 and 8.
  Find<QLineEdit>(w.form.get(), "edtSpace")->setText(QStringLiteral("5"));
  w.open(folder.path(QStringLiteral("b.txt")));
  const QString first = QStringLiteral("(") + QString(6, QLatin1Char(' ')) + QStringLiteral(")");
  const QString second = QStringLiteral("(") + QString(8, QLatin1Char(' ')) + QStringLiteral(")");
  const QString expected = text.left(5) + first + text.mid(8, 12) + second + text.mid(24);
  QCOMPARE(w.memo(), expected);
  // The first hole turns 3 characters into 8, so what follows moves by 5: the second bracket
  // stands at 25 instead of 20. In the sum, 3 * 1 is what factor 2 adds to the length and 2 is the
  // brackets.
  QCOMPARE(w.memo().indexOf(second), 20 + (3 * 1 + 2));
  QCOMPARE(w.form->Document.SpaceCount(), 5);  // the factor field is neither read nor changed
  QCOMPARE(Find<QLineEdit>(w.form.get(), "edtSpace")->text(), QStringLiteral("5"));
}

// Picks blue as the hole colour before opening, then expects red in the text. The hole starts at
// byte 6 with 4 bytes, which is widget positions 3 and 4, so position 2 must stay black.
void TestFileSet::holesReadFromAFileAreRedWhateverTheHoleColour() {
  Folder folder;
  const QString text = QStringLiteral("漢字とかな");
  folder.put(QStringLiteral("c.txt"), Sjis(text));
  folder.put(QStringLiteral("c.ana"), "2,6,4,\x82\xa9\x82\xc8\r\n");  // かな
  Window w;
  ColorDialog::setNextColor(QColor(0, 0, 255));
  w.form->ShpMColorMouseDown();
  QCOMPARE(w.form->AnaFontColor, QColor(0, 0, 255));
  w.open(folder.path(QStringLiteral("c.txt")));
  QCOMPARE(w.colourAt(2), QColor(Qt::black));
  QCOMPARE(w.colourAt(3), kRed);
  QCOMPARE(w.colourAt(4), kRed);
  QCOMPARE(w.memo(), QStringLiteral("漢字と(        )"));
  // Each hole was selected as it was coloured: the last one stays selected.
  QCOMPARE(w.reEdit->textCursor().selectedText(), QStringLiteral("かな"));
}

// The text has 6 bytes, and byte 3 is the second half of 漢. All four lines are still counted as
// holes and the text stays as it was. How such holes are drawn is not fixed here.
void TestFileSet::positionsOutsideTheTextDoNotCrash() {
  Folder folder;
  folder.put(QStringLiteral("o.txt"), Sjis(QStringLiteral("ab漢字")));
  // Past the end, inside a double-byte character, negative, and far too long.
  folder.put(QStringLiteral("o.ana"), "2,100,5,x\r\n2,3,1,y\r\n1,-4,2,z\r\n1,0,99999,w\r\n");
  Window w;
  w.open(folder.path(QStringLiteral("o.txt")));
  QVERIFY(w.blankMode->isChecked());
  QCOMPARE(w.holes->text(), QStringLiteral("4"));
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("ab漢字"));
}

// The second row lets the name exist as a folder, so a check for existence alone would pass and
// the failure comes at reading.
void TestFileSet::unreadableChosenFileLeavesAnEmptyDocumentState_data() {
  QTest::addColumn<bool>("directory");
  QTest::newRow("missing file") << false;
  QTest::newRow("folder with the file's name") << true;
}

void TestFileSet::unreadableChosenFileLeavesAnEmptyDocumentState() {
  QFETCH(bool, directory);
  Folder folder;
  folder.put(QStringLiteral("good.txt"), "abcdef");
  folder.put(QStringLiteral("good.ana"), "2,0,2,ab\r\n");
  folder.put(QStringLiteral("good.uso"), "x");
  // Companions of the unreadable text do exist. They must not be loaded, so the hole count and the
  // decoys below have to be empty and not come from these files.
  folder.put(QStringLiteral("bad.ana"), "2,0,1,q\r\n");
  folder.put(QStringLiteral("bad.uso"), "y");
  if (directory) QVERIFY(QDir(folder.dir.path()).mkdir(QStringLiteral("bad.txt")));
  Window w;
  w.open(folder.path(QStringLiteral("good.txt")));
  QCOMPARE(w.holes->text(), QStringLiteral("1"));

  const QString bad = folder.path(QStringLiteral("bad.txt"));
  w.open(bad);
  const auto shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0].kind, MessageBox::Kind::Error);
  const QString prefix = QStringLiteral("ファイル \"%1\" は開けません。").arg(bad);
  QVERIFY2(shown[0].text.startsWith(prefix) && shown[0].text.size() > prefix.size(),
           qPrintable(shown[0].text));
  QVERIFY(!w.blankMode->isChecked());
  // The button for making holes goes off together with blank mode, so no hole can be marked in the
  // old text that is still shown.
  QVERIFY(!Find<QPushButton>(w.form.get(), "btnAdd")->isEnabled());
  QCOMPARE(w.form->Document.HoleCount(), std::size_t{0});
  QCOMPARE(w.holes->text(), QStringLiteral("0"));
  QCOMPARE(w.decoys->toPlainText(), QString());
  QCOMPARE(w.decoyCount->text(), QStringLiteral("0"));
  // The failed path is remembered all the same, so it is what the next save would propose.
  QCOMPARE(w.form->AnaFileName, bad);
  // The old text stays, no longer marked: black and equal to its view.
  QCOMPARE(w.colourAt(0), QColor(Qt::black));
  QCOMPARE(w.memo(), w.reEdit->toPlainText());
}

// The numbers are read while the holes are coloured, after the text, the decoys and the hole lines
// were loaded. The bad second line therefore leaves three holes counted and the first one red,
// while the steps after colouring, brackets and blank mode, do not happen.
void TestFileSet::badNumberInAHoleLineStopsTheOpenHalfWay() {
  Folder folder;
  folder.put(QStringLiteral("n.txt"), "abcdefgh");
  folder.put(QStringLiteral("n.ana"), "2,0,1,a\r\n2,x3,1,d\r\n2,6,1,g\r\n");
  folder.put(QStringLiteral("n.uso"), "u\r\nv");
  Window w;
  w.open(folder.path(QStringLiteral("n.txt")));
  const auto shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0].kind, MessageBox::Kind::Error);
  QCOMPARE(shown[0].text, QStringLiteral("'x3' は整数ではありません"));
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("abcdefgh"));
  QCOMPARE(w.decoys->toPlainText(), QStringLiteral("u\nv"));
  QCOMPARE(w.decoyCount->text(), QStringLiteral("2"));
  QCOMPARE(w.form->Document.HoleCount(), std::size_t{3});
  QCOMPARE(w.holes->text(), QStringLiteral("3"));
  QCOMPARE(w.colourAt(0), kRed);                 // before the bad line
  QCOMPARE(w.colourAt(6), QColor(Qt::black));    // from the bad line on
  QCOMPARE(w.memo(), QStringLiteral("abcdefgh"));  // no brackets
  QVERIFY(!w.blankMode->isChecked());
  QCOMPARE(w.form->AnaFileName, folder.path(QStringLiteral("n.txt")));
}

void TestFileSet::utf8TextIsConvertedAndSavedAsShiftJis_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("lost");  // characters that became "?"
  // The emoji has no place in Shift-JIS and becomes a single "?", although QString stores it as
  // two units.
  const QString text = QStringLiteral("東京と大阪\n😀です");
  QTest::newRow("byte-order mark, emoji") << QByteArray("\xEF\xBB\xBF") + text.toUtf8()
                                          << QStringLiteral("東京と大阪\n?です") << QStringLiteral("😀");
  // E3 81 82 E3 81 84 is also well-formed Shift-JIS, as three other characters.
  QTest::newRow("short, no mark") << QStringLiteral("あい").toUtf8() << QStringLiteral("あい") << QString();
}

// A UTF-8 file is accepted with one notice that names the file and both encodings. What is saved
// afterwards is Shift-JIS, so the result can be compared without a byte-order mark and with CR LF
// breaks.
void TestFileSet::utf8TextIsConvertedAndSavedAsShiftJis() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, shown);
  QFETCH(QString, lost);
  Folder folder;
  folder.put(QStringLiteral("u.txt"), bytes);
  Window w;
  w.open(folder.path(QStringLiteral("u.txt")));
  const auto messages = MessageBox::takeShown();
  QCOMPARE(messages.size(), 1);
  QCOMPARE(messages[0].kind, MessageBox::Kind::Confirmation);
  for (const QString& part : {QStringLiteral("UTF-8"), QStringLiteral("Shift-JIS"),
                              folder.path(QStringLiteral("u.txt"))}) {
    QVERIFY2(messages[0].text.contains(part), qPrintable(messages[0].text));
  }
  // The notice may speak of "?" exactly when characters were lost. In the row with nothing lost,
  // mentioning it would alarm the user without cause.
  QCOMPARE(messages[0].text.contains(QStringLiteral("「?」")), !lost.isEmpty());
  if (!lost.isEmpty()) QVERIFY2(messages[0].text.contains(lost), qPrintable(messages[0].text));
  QCOMPARE(w.reEdit->toPlainText(), shown);
  QVERIFY(w.blankMode->isChecked());

  w.save(folder.path(QStringLiteral("saved.txt")));
  QCOMPARE(TextsOf(MessageBox::takeShown()), QStringList());
  QCOMPARE(folder.get(QStringLiteral("saved.txt")), Sjis(QString(shown).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))));
}

// Each bad byte becomes one "?", so later positions do not move: "cd" starts at byte 3 in the file
// and at character 3 in the window. In the input literal the split strings keep the letters after
// \x80 and \xFF from being read as further hex digits.
void TestFileSet::bytesThatAreNotShiftJisAreShownAndSavedAsQuestionMarks() {
  Folder folder;
  // 0x80 and 0xFF are no Shift-JIS characters; the file is no UTF-8 either.
  folder.put(QStringLiteral("x.txt"), "ab\x80" "cd\xFF" "ef");
  folder.put(QStringLiteral("x.ana"), "2,3,2,cd\r\n");
  Window w;
  w.open(folder.path(QStringLiteral("x.txt")));
  const auto shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QVERIFY2(shown[0].text.contains(folder.path(QStringLiteral("x.txt"))) &&
               shown[0].text.contains(QStringLiteral("「?」")),
           qPrintable(shown[0].text));
  QCOMPARE(w.reEdit->toPlainText(), QStringLiteral("ab?cd?ef"));
  QCOMPARE(w.memo(), QStringLiteral("ab?(    )?ef"));
  w.save(folder.path(QStringLiteral("y.txt")));
  QCOMPARE(folder.get(QStringLiteral("y.txt")), QByteArray("ab?cd?ef"));
}

// A lone LF and a lone CR both become full line breaks, and hole positions refer to the text after
// that change. In the widget each break is one character, so "cd" and "ef" start at 3 and 6 there.
void TestFileSet::loneLineFeedsBecomeCrLf() {
  Folder folder;
  folder.put(QStringLiteral("lf.txt"), "ab\ncd\ref");
  // Positions count each line break as 2: "cd" starts at 4, "ef" at 8.
  folder.put(QStringLiteral("lf.ana"), "1,4,2,cd\r\n1,8,2,ef\r\n");
  Window w;
  w.open(folder.path(QStringLiteral("lf.txt")));
  QCOMPARE(w.memo(), QStringLiteral("ab\n(  )\n(  )"));
  QCOMPARE(w.colourAt(3), kRed);
  QCOMPARE(w.colourAt(6), kRed);
  w.save(folder.path(QStringLiteral("crlf.txt")));
  QCOMPARE(folder.get(QStringLiteral("crlf.txt")), QByteArray("ab\r\ncd\r\nef"));
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestFileSet)
#include "tst_fileset.moc"
