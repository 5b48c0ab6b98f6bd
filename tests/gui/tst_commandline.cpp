// A file named on the command line (or opened with the program from the
// desktop): the arguments, and the window state after the open compared with
// the same file opened through the window's own open buttons, messages and
// failures included.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "CommandLineFile.h"
#include "Dialogs.h"
#include "GuiTestSupport.h"
#include "MessageBox.h"

using namespace qv;
using qv::test::Find;
using qv::test::Items;
using qv::test::Sjis;

namespace {

// Keeps the order in which the messages were shown, so a list comparison also notices the same
// messages arriving in a different order.
QStringList TextsOf(const QList<MessageBox::Shown>& shown) {
  QStringList texts;
  for (const auto& s : shown) texts << s.text;
  return texts;
}

// QVERIFY2 leaves only Put when the file cannot be opened: the test is marked as failed, but the
// caller goes on with its next line. The bytes reach the disk when the QFile goes out of scope, so
// the file is complete once Put returns.
void Put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  file.write(bytes);
}

// What an open leaves in the window, for comparing two ways of opening.
struct WindowState {
  int tab = -1;
  QString source, view, decoys, holes, decoyCount, anaFile, prjFile;
  bool blankMode = false;
  QStringList rows, patterns;
  QStringList messages;

  // Reading the state also empties the message record through takeShown. Messages must therefore
  // be read from the returned state, and a later takeShown gives only what was shown after this
  // call.
  static WindowState Of(TForm1& form) {
    WindowState s;
    s.tab = form.PageControl1->currentIndex();
    s.source = Find<QPlainTextEdit>(&form, "reEdit")->toPlainText();
    s.view = Find<QPlainTextEdit>(&form, "reMemo")->toPlainText();
    s.decoys = Find<QPlainTextEdit>(&form, "memFakeData")->toPlainText();
    s.holes = Find<QLabel>(&form, "lbAnaNum")->text();
    s.decoyCount = Find<QLabel>(&form, "lbUsoNum")->text();
    s.blankMode = Find<QCheckBox>(&form, "cbBlankMode")->isChecked();
    // After a set is opened this holds the path of the text, even when its .ana file was the one
    // named; opensOnceTheWindowRuns waits for exactly that.
    s.anaFile = form.AnaFileName;
    s.prjFile = form.PrjFileName;
    s.rows = Items(Find<QListWidget>(&form, "lbSelectFile"));
    s.patterns = Items(Find<QListWidget>(&form, "lbSelectAP"));
    s.messages = TextsOf(MessageBox::takeShown());
    return s;
  }
};

// QCOMPARE returns at the first difference, so one run reports one field. It returns from this
// function only, and the calling test carries on with the failure already recorded.
void CompareStates(const WindowState& got, const WindowState& want) {
  QCOMPARE(got.tab, want.tab);
  QCOMPARE(got.source, want.source);
  QCOMPARE(got.view, want.view);
  QCOMPARE(got.decoys, want.decoys);
  QCOMPARE(got.holes, want.holes);
  QCOMPARE(got.decoyCount, want.decoyCount);
  QCOMPARE(got.blankMode, want.blankMode);
  QCOMPARE(got.anaFile, want.anaFile);
  QCOMPARE(got.prjFile, want.prjFile);
  QCOMPARE(got.rows, want.rows);
  QCOMPARE(got.patterns, want.patterns);
  QCOMPARE(got.messages, want.messages);
}

// The state after opening file through the open button its kind belongs to,
// the dialog answered with dialogAnswer, in a window of its own.
WindowState OpenedByButton(const QString& dialogAnswer, bool project) {
  auto form = test::MakeForm();
  // The answer has to be waiting before the click, because click() runs the connected slots before
  // it returns.
  FileDialog::setNextFileNames({dialogAnswer});
  if (project) {
    // The page is brought forward first, as a user would do to reach the button. This is also why
    // the expected state has tab 1 for a project, even when the open fails.
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    Find<QPushButton>(form.get(), "btnProjectOpen")->click();
  } else {
    Find<QPushButton>(form.get(), "btnFileOpen")->click();
  }
  return WindowState::Of(*form);
}

}  // namespace

// Qt Test calls the private slots as tests. Each _data slot fills the table for the slot of the
// same name without the suffix, which then runs once for each row.
class TestCommandLine : public QObject {
  Q_OBJECT
 private slots:
  // Runs before each row of each test, so no row sees files or folders that another one left
  // behind.
  void init();

  void arguments_data();
  void arguments();
  void kindsAndSetNames_data();
  void kindsAndSetNames();
  void opensAsTheButtonsDo_data();
  void opensAsTheButtonsDo();
  void fileThatCannotBeOpenedIsReportedAndTheWindowStays_data();
  void fileThatCannotBeOpenedIsReportedAndTheWindowStays();
  void opensOnceTheWindowRuns();

 private:
  // Assigning a new QTemporaryDir destroys the previous one, which removes its folder with the
  // contents.
  std::unique_ptr<QTemporaryDir> dir_;
  // With the system's separators, as the program's dialogs give paths.
  QString path(const QString& name) const { return QDir::toNativeSeparators(dir_->filePath(name)); }
};

void TestCommandLine::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  // A set with two holes and two decoys, a set written in UTF-8, a set whose
  // text has several dots in its name, and a project taking the first set.
  const QByteArray text = Sjis(QStringLiteral("水は蒸発して雲になる。\r\n"));
  Put(path("water.txt"), text);
  // The bar stands for a line break between the two holes. The second and third numbers fit a byte
  // position and length in the Shift_JIS text: 雲 follows six two-byte characters, so it starts at
  // byte 12 and takes 2 bytes.
  Put(path("water.ana"), Sjis(QStringLiteral("2,0,2,水|3,12,2,雲").replace('|', "\r\n") + "\r\n"));
  Put(path("water.uso"), Sjis(QStringLiteral("火\r\n土")));
  // Written without Sjis on purpose: opening this file must show exactly one message, which
  // opensAsTheButtonsDo counts.
  Put(path("utf8.txt"), QStringLiteral("水は蒸発する。").toUtf8());
  Put(path("unit.txt"), Sjis(QStringLiteral("単元のテキスト")));
  Put(path("unit.ana"), "2,0,2,x\r\n");
  // The project names its set by the full path of the .ana file, while the row expected in the
  // window is the bare name water.ana.
  Put(path("lesson.prj"),
      Sjis(QStringLiteral("IPAMincho,12,50,20,25,15,16\r\n一\r\n二\r\n三\r\n") + path("water.ana") +
           QStringLiteral(",2\r\n")));
}

void TestCommandLine::arguments_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("file");  // relative to the current folder
  QTest::addColumn<bool>("help");
  QTest::addColumn<bool>("version");
  QTest::addColumn<QString>("error");

  QTest::newRow("nothing") << QStringList{} << QString() << false << false << QString();
  QTest::newRow("a file") << QStringList{"lesson.txt"} << "lesson.txt" << false << false << QString();
  // The double dash ends the options. Without it a name beginning with a dash would be read as
  // one, as the --print row shows.
  QTest::newRow("a file beginning with a dash after --")
      << QStringList{"--", "-odd.prj"} << "-odd.prj" << false << false << QString();
  QTest::newRow("a lone dash is a name") << QStringList{"-"} << "-" << false << false << QString();
  QTest::newRow("help") << QStringList{"--help"} << QString() << true << false << QString();
  QTest::newRow("short help") << QStringList{"-h"} << QString() << true << false << QString();
  QTest::newRow("version") << QStringList{"--version"} << QString() << false << true << QString();
  QTest::newRow("unknown option") << QStringList{"--print"} << QString() << false << false
                                  << "unknown option: --print";
  // The first name is still returned beside the error, so a caller has to look at error before it
  // uses file.
  QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << "a.txt" << false << false
                             << "only one file can be opened at a time";
  // An empty argument is an error, unlike no argument at all; both leave file empty, and only
  // error tells them apart.
  QTest::newRow("empty name") << QStringList{""} << QString() << false << false
                              << "the file name is empty";
}

void TestCommandLine::arguments() {
  QFETCH(QStringList, arguments);
  // An empty value means that no file is expected. It is compared as it is, because
  // absoluteFilePath would turn an empty name into a path of the current folder.
  QFETCH(QString, file);
  QFETCH(bool, help);
  QFETCH(bool, version);
  QFETCH(QString, error);
  const CommandLine line = ParseCommandLine(arguments);
  // A relative name is taken from the current folder, as the dialog's paths are absolute.
  QCOMPARE(line.file, file.isEmpty() ? QString() : QDir::current().absoluteFilePath(file));
  QCOMPARE(line.help, help);
  QCOMPARE(line.version, version);
  QCOMPARE(line.error, error);
}

void TestCommandLine::kindsAndSetNames_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("text");  // the text opened for a hole file

  // The enum values travel through the table as int, a column type that needs no registration of
  // its own.
  const int text = static_cast<int>(NamedFileKind::QuestionText);
  const int holes = static_cast<int>(NamedFileKind::HoleFile);
  const int project = static_cast<int>(NamedFileKind::Project);
  QTest::newRow("text") << "/w/lesson.txt" << text << QString();
  QTest::newRow("no extension") << "/w/lesson" << text << QString();
  QTest::newRow("decoy file") << "/w/lesson.uso" << text << QString();
  QTest::newRow("hole file") << "/w/lesson.ana" << holes << "/w/lesson.txt";
  // The extension is recognised in either case; the base name keeps its capitals and the new
  // extension is in small letters.
  QTest::newRow("hole file in capitals") << "/w/LESSON.ANA" << holes << "/w/LESSON.txt";
  // The name is cut at its first dot, not its last: unit.3.ana belongs to unit.txt, not
  // unit.3.txt. The next row shows that dots in the folder part do not count.
  QTest::newRow("hole file of a name with dots") << "/w/unit.3.ana" << holes << "/w/unit.txt";
  QTest::newRow("hole file in a folder with a dot") << "/w.d/a.ana" << holes << "/w.d/a.txt";
  QTest::newRow("project") << "/w/set1.prj" << project << QString();
  QTest::newRow("project in capitals") << "/w/SET1.PRJ" << project << QString();
}

void TestCommandLine::kindsAndSetNames() {
  QFETCH(QString, file);
  QFETCH(int, kind);
  QFETCH(QString, text);
  QCOMPARE(static_cast<int>(KindOfNamedFile(file)), kind);
  // Rows that are not hole files leave the column empty, and TextFileOfHoleFile is not called for
  // them.
  if (!text.isEmpty()) QCOMPARE(TextFileOfHoleFile(file), text);
}

void TestCommandLine::opensAsTheButtonsDo_data() {
  QTest::addColumn<QString>("named");
  QTest::addColumn<QString>("chosenInDialog");
  QTest::addColumn<bool>("project");

  QTest::newRow("text of a set") << "water.txt" << "water.txt" << false;
  // The dialog is answered with the text, so naming the .ana file must end in the same state as
  // choosing water.txt.
  QTest::newRow("hole file of a set") << "water.ana" << "water.txt" << false;
  QTest::newRow("UTF-8 text, with its notice") << "utf8.txt" << "utf8.txt" << false;
  QTest::newRow("project") << "lesson.prj" << "lesson.prj" << true;
}

void TestCommandLine::opensAsTheButtonsDo() {
  QFETCH(QString, named);
  QFETCH(QString, chosenInDialog);
  QFETCH(bool, project);
  const WindowState want = OpenedByButton(path(chosenInDialog), project);
  // The expected state is itself checked here and at the end of the test. Two opens that failed in
  // the same way would otherwise compare as equal.
  QCOMPARE(want.tab, project ? 1 : 0);

  auto form = test::MakeForm();
  // The other tab is showing, as after some work in the window.
  form->PageControl1->setCurrentIndex(project ? 0 : 1);
  OpenNamedFile(*form, path(named));
  CompareStates(WindowState::Of(*form), want);
  if (named == "water.ana") {
    QCOMPARE(want.holes, QStringLiteral("2"));
    QVERIFY(want.blankMode);
  }
  if (named == "utf8.txt") QCOMPARE(want.messages.size(), 1);
  if (project) QCOMPARE(want.rows, QStringList{"water.ana"});
}

void TestCommandLine::fileThatCannotBeOpenedIsReportedAndTheWindowStays_data() {
  QTest::addColumn<QString>("named");
  QTest::addColumn<QString>("chosenInDialog");
  QTest::addColumn<bool>("project");

  QTest::newRow("missing text") << "gone.txt" << "gone.txt" << false;
  // The message has to name the missing gone.txt, not the gone.ana that was given.
  QTest::newRow("hole file without its text") << "gone.ana" << "gone.txt" << false;
  QTest::newRow("missing project") << "gone.prj" << "gone.prj" << true;
  // The test makes a folder of this name, so the path exists but cannot be read as a file.
  QTest::newRow("a folder") << "folder.txt" << "folder.txt" << false;
}

void TestCommandLine::fileThatCannotBeOpenedIsReportedAndTheWindowStays() {
  QFETCH(QString, named);
  QFETCH(QString, chosenInDialog);
  QFETCH(bool, project);
  QVERIFY(QDir(dir_->path()).mkdir("folder.txt"));
  const WindowState want = OpenedByButton(path(chosenInDialog), project);
  QCOMPARE(want.messages.size(), 1);
  // Only the beginning of the message is fixed here. The rest may vary, but CompareStates then
  // requires the whole text to be the same for both ways of opening.
  QVERIFY2(want.messages.first().startsWith(QStringLiteral("ファイル \"%1\" は開けません。")
                                                .arg(QDir::toNativeSeparators(path(chosenInDialog)))),
           qPrintable(want.messages.first()));

  auto form = test::MakeForm();
  OpenNamedFile(*form, path(named));
  CompareStates(WindowState::Of(*form), want);
  QVERIFY(form->isVisible());
  // The window goes on working: the same window then opens a good set.
  OpenNamedFile(*form, path("water.txt"));
  QCOMPARE(TextsOf(MessageBox::takeShown()), QStringList());
  QCOMPARE(Find<QLabel>(form.get(), "lbAnaNum")->text(), QStringLiteral("2"));
}

void TestCommandLine::opensOnceTheWindowRuns() {
  auto form = test::MakeForm();
  OpenNamedFileWhenShown(*form, path("water.ana"));
  // Nothing is read before the event loop runs.
  QCOMPARE(form->AnaFileName, QString());
  // QTRY_COMPARE keeps the event loop running while it polls, which gives the postponed open its
  // chance to run; a plain QCOMPARE would fail here.
  QTRY_COMPARE(form->AnaFileName, path("water.txt"));
  QCOMPARE(Find<QLabel>(form.get(), "lbAnaNum")->text(), QStringLiteral("2"));
  QCOMPARE(TextsOf(MessageBox::takeShown()), QStringList());
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
