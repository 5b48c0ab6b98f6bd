// Saving and opening projects from the printing tab.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "GuiTestSupport.h"
#include "MessageBox.h"
#include "widgets/RadioGroup.h"

using namespace qv;
using qv::test::Find;
using qv::test::Sjis;
using qv::test::Items;
using qv::test::Texts;

namespace {

// Saves and opens projects with the tab's own buttons and compares the file's bytes with the
// boxes, labels, settings and list rows. A project is Shift-JIS text: the first line holds the
// font face, its size and five box texts, three lines hold the question sentences, and each
// further line holds a path, a comma and a pattern digit. Each test builds a Window, which joins a
// temporary folder and a new form. The answer of a dialog must be queued before the button that
// opens it is pressed; messages and beeps are taken afterwards.
const QString kFilter = QStringLiteral("ﾌﾟﾛｼﾞｪｸﾄ形式(*.prj|*.prj|すべてのﾌｧｲﾙ(*.*)|*.*");
// The start texts of the three sentence boxes. They are expected in a file saved at once, and in
// boxes that a broken project did not reach.
const QString kSentence1 = QStringLiteral("次の文章の(　　)にあてはまるものを選んで、記号で書きなさい。");
const QString kSentence2 = QStringLiteral("次の文章の(　　)にあてはまるものを選んで、正確に書きなさい。");
const QString kSentence3 = QStringLiteral("次の文章の(　　)にあてはまるものを正確に書きなさい。");

// Lines in Shift-JIS, each followed by CR LF.
QByteArray SjisLines(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) out += Sjis(line) + "\r\n";
  return out;
}

// Creates the file or replaces its content. It is opened without text mode, so line ends reach the
// disk exactly as given, and it is closed on return, before the program reads it.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty file, so a test that
// compares two reads has to make sure the first was not empty.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Empties the message record as it reads it, so each call returns just what was shown since the
// last one.
QStringList ShownTexts() {
  QStringList texts;
  for (const auto& shown : MessageBox::takeShown()) texts << shown.text;
  return texts;
}

QString NotInteger(const QString& text) { return QStringLiteral("'%1' は整数ではありません").arg(text); }

// In the order of the texts in a project's first line, after the font's face and size. boxTexts
// and setBoxTexts rely on this order and on there being five.
const char* const kBoxes[] = {"edRowSize", "edTopMargin", "edBottomMargin", "edLeftMargin",
                              "edRightMargin"};
// In the order of the second to fourth line of a project.
const char* const kSentences[] = {"edQSentence1", "edQSentence2", "edQSentence3"};

// The folder is declared before the form, so it is destroyed after it: the files stay in place for
// as long as the form exists.
struct Window {
  QTemporaryDir dir;
  std::unique_ptr<TForm1> form = test::MakeForm();

  Window() {
    QVERIFY(dir.isValid());
    Find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(1);
  }

  // With the system's separators, as the program's dialogs give paths.
  QString path(const QString& name) const { return QDir::toNativeSeparators(dir.filePath(name)); }
  QLineEdit* edit(const char* name) const { return Find<QLineEdit>(form.get(), name); }
  QString label(const char* name) const { return Find<QLabel>(form.get(), name)->text(); }
  QListWidget* list(const char* name) const { return Find<QListWidget>(form.get(), name); }
  void press(const char* button) {
    QTest::mouseClick(Find<QPushButton>(form.get(), button), Qt::LeftButton);
  }
  // The index counts from 0 while the digit in a row counts from 1, so index 3 gives rows ending
  // in ",4".
  void choosePattern(int index) { Find<RadioGroup>(form.get(), "rgAnswerPattern")->item(index)->click(); }
  // The pattern comes first because new rows take the one current at that moment. All paths of one
  // call get the same digit.
  void add(const QStringList& paths, int patternIndex) {
    choosePattern(patternIndex);
    FileDialog::setNextFileNames(paths);
    press("btnAddFile");
  }
  // The name only waits for the next file dialog. If the program refuses before opening one, the
  // name stays queued and a later press of the button uses it.
  void save(const QString& chosen) {
    FileDialog::setNextFileName(chosen);
    press("btnProjectSave");
  }
  void open(const QString& chosen) {
    FileDialog::setNextFileName(chosen);
    press("btnProjectOpen");
  }
  void chooseFont(const QString& face, int points) {
    QFont font(face);
    // The size is set in points, so it reaches the settings without a conversion from pixels.
    font.setPointSize(points);
    FontDialog::setNextFont(font);
    press("btnFontStyle");
  }
  QStringList boxTexts() const {
    QStringList texts;
    for (const char* box : kBoxes) texts << edit(box)->text();
    return texts;
  }
  // Uses setText, so the limits on typed length do not apply, and each text that differs is
  // converted. Texts that are no number leave reports behind, which the caller has to take.
  void setBoxTexts(const QStringList& texts) {
    for (int i = 0; i < 5; ++i) edit(kBoxes[i])->setText(texts[i]);
  }
  QStringList sentences() const {
    QStringList texts;
    for (const char* s : kSentences) texts << edit(s)->text();
    return texts;
  }
  void setSentences(const QStringList& texts) {
    for (int i = 0; i < 3; ++i) edit(kSentences[i])->setText(texts[i]);
  }
  // Puts each row together as the file writes it, full path, comma and digit, so expected rows can
  // be written like lines of a project.
  QStringList rows() const {
    QStringList rows;
    const SelectionList& s = form->Selection;
    for (std::size_t i = 0; i < s.size(); ++i) {
      rows << FromSjis(s.slSelectFile()[i]) + QLatin1Char(',') + FromSjis(s.lbSelectAP()[i]);
    }
    return rows;
  }
  // The list boxes show what the core list holds.
  void verifyListBoxes() const {
    // The list box shows file names without their folder; the full paths are kept in slSelectFile
    // and are not compared here.
    QCOMPARE(Items(list("lbSelectFile")), Texts(form->Selection.lbSelectFile()));
    QCOMPARE(Items(list("lbSelectAP")), Texts(form->Selection.lbSelectAP()));
  }
};

}  // namespace

class TestProject : public QObject {
  Q_OBJECT
 private slots:
  void savedRightAfterStart();
  void saveDoesNothingOnAnEmptyList();
  void roundTrip();
  void commasInSentencesAndPathsAndOtherLineEnds();
  void fourLinesGiveAnEmptyList();
  void fewerThanFourLines_data();
  void fewerThanFourLines();
  void badFontSize();
  void boxTextsAreTakenWholeWhateverTheirLength();
  void badBoxTextsAreReportedAndTheOpenGoesOn();
  void unchangedBoxTextsAreNoChange();
  void openLeavesWhatAProjectDoesNotHold();
  void cancelledDialogsChangeNothing();
  void writesTheSiblingPrjAndAsksOnlyForTheChosenName();
  void refusesPathsTheCodePageCannotHold();
  void fileErrorsNameTheFile();
  void textsTheCodePageCannotHoldAreRefusedNamingTheBox_data();
  void textsTheCodePageCannotHoldAreRefusedNamingTheBox();
  void folderNameGivesTheFileErrorWithoutTheQuestion();
};

void TestProject::savedRightAfterStart() {
  Window w;
  const QString question = w.path("lesson.ana");
  w.add({question}, 0);
  w.save(w.path("first.prj"));
  QCOMPARE(FileDialog::lastFilter(), kFilter);
  QCOMPARE(FileDialog::lastProposed(), QString());
  // Compares the whole file, so the order of the fields, the separators and the final CR LF are
  // all fixed by this test.
  QCOMPARE(ReadBytes(w.path("first.prj")),
           SjisLines({QStringLiteral("ＭＳ 明朝,11,60,30,30,30,30"), kSentence1, kSentence2, kSentence3,
                      question + QStringLiteral(",1")}));
  QVERIFY(MessageBox::takeShown().isEmpty());
  QCOMPARE(MessageBox::takeBeeps(), 0);
  // Saving does not make the chosen file the current project; in these tests PrjFileName is set by
  // opening.
  QVERIFY(w.form->PrjFileName.isEmpty());
}

void TestProject::saveDoesNothingOnAnEmptyList() {
  Window w;
  w.save(w.path("empty.prj"));
  QVERIFY(FileDialog::lastFilter().isEmpty());  // no dialog opened
  QVERIFY(!QFile::exists(w.path("empty.prj")));
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestProject::roundTrip() {
  Window w;
  w.chooseFont(QStringLiteral("ＭＳ ゴシック"), 14);
  // "3a" and "x" are no numbers. The file must carry the texts of the boxes and not the numbers in
  // the settings, or these two would be lost.
  w.setBoxTexts({"45", "3a", "100", "16", "x"});
  QCOMPARE(ShownTexts(), (QStringList{NotInteger("3a"), NotInteger("x")}));
  const QStringList sentences{QStringLiteral("問1, 問2,,選んで、書け"), QStringLiteral("a,b"),
                              QStringLiteral("最後の問題文")};
  w.setSentences(sentences);
  // Neither sorted nor free of duplicates: a.ana appears twice with different digits, and both the
  // order and the repeated path have to survive.
  const QStringList paths{w.path("b.ana"), w.path("a.ana"), w.path("c.ana"), w.path("a.ana")};
  w.add({paths[0]}, 1);
  w.add({paths[1], paths[2]}, 3);
  w.add({paths[3]}, 0);
  const QStringList rows = w.rows();
  QCOMPARE(rows, (QStringList{paths[0] + ",2", paths[1] + ",4", paths[2] + ",4", paths[3] + ",1"}));
  w.save(w.path("p.prj"));
  const QByteArray saved = ReadBytes(w.path("p.prj"));
  // Rules out that the comparison at the end matches two reads that both failed.
  QVERIFY(!saved.isEmpty());

  // Change everything a project holds.
  w.chooseFont(QStringLiteral("ＭＳ 明朝"), 9);
  w.setBoxTexts({"50", "40", "41", "20", "21"});
  w.setSentences({"x", "y", "z"});
  w.press("btnRemoveAll");
  w.add({w.path("d.ana")}, 2);
  MessageBox::takeShown();

  w.open(w.path("p.prj"));
  QCOMPARE(FileDialog::lastFilter(), kFilter);
  QCOMPARE(w.form->PrjFileName, w.path("p.prj"));
  QCOMPARE(w.label("lFontName"), QStringLiteral("フォント名：ＭＳ ゴシック"));
  QCOMPARE(w.label("lFontSize"), QStringLiteral("フォントサイズ：14"));
  QCOMPARE(FromSjis(w.form->Settings.PrnFontName), QStringLiteral("ＭＳ ゴシック"));
  QCOMPARE(w.form->Settings.PrnFontSize, 14);
  QCOMPARE(w.boxTexts(), (QStringList{"45", "3a", "100", "16", "x"}));
  // Each box converted its text; those that are no number kept their field.
  QCOMPARE(ShownTexts(), (QStringList{NotInteger("3a"), NotInteger("x")}));
  QCOMPARE(w.form->Settings.LinePitch, 45);
  // The 40 comes from the change made before opening: "3a" went into the box but could not be
  // converted. MarginRight keeps its 21 in the same way.
  QCOMPARE(w.form->Settings.MarginTop, 40);
  QCOMPARE(w.form->Settings.MarginBottom, 100);
  QCOMPARE(w.form->Settings.MarginLeft, 16);
  QCOMPARE(w.form->Settings.MarginRight, 21);
  QCOMPARE(w.sentences(), sentences);
  QCOMPARE(w.rows(), rows);
  QCOMPARE(Items(w.list("lbSelectFile")), (QStringList{"b.ana", "a.ana", "c.ana", "a.ana"}));
  QCOMPARE(Items(w.list("lbSelectAP")), (QStringList{"2", "4", "4", "1"}));
  // Opening fills the list without selecting a row.
  QCOMPARE(w.list("lbSelectFile")->currentRow(), -1);

  // Saved again, the same file; the dialog proposes the project opened.
  w.save(w.path("q.prj"));
  QCOMPARE(FileDialog::lastProposed(), w.path("p.prj"));
  // Equal bytes show that opening lost nothing a project holds, the two texts that are no numbers
  // included.
  QCOMPARE(ReadBytes(w.path("q.prj")), saved);
}

void TestProject::commasInSentencesAndPathsAndOtherLineEnds() {
  Window w;
  // Lone LF and lone CR end lines too; a path with a comma stays whole.
  const QByteArray bytes = Sjis(QStringLiteral("ＭＳ 明朝,12,60,30,30,30,30\n"
                                               "一,二,三\r"
                                               "s2\r\n"
                                               "s3\n"
                                               "C:\\作業,2\\unit.ana,3\n"
                                               "C:\\a.ana,4"));
  WriteBytes(w.path("mixed.prj"), bytes);
  w.open(w.path("mixed.prj"));
  QVERIFY(MessageBox::takeShown().isEmpty());
  // The lone CR ends the first sentence, and its commas stay in the text: sentence lines are not
  // split.
  QCOMPARE(w.sentences(), (QStringList{"一,二,三", "s2", "s3"}));
  QCOMPARE(w.rows(), (QStringList{QStringLiteral("C:\\作業,2\\unit.ana,3"), "C:\\a.ana,4"}));
  // Joined rows would look the same wherever the line was split. The name "unit.ana" shows that
  // the split is at the last comma; at the first one the path would end in the folder name.
  QCOMPARE(Items(w.list("lbSelectFile")), (QStringList{"unit.ana", "a.ana"}));
  QCOMPARE(w.form->Settings.PrnFontSize, 12);
  w.verifyListBoxes();
}

void TestProject::fourLinesGiveAnEmptyList() {
  Window w;
  w.add({w.path("a.ana"), w.path("b.ana")}, 1);
  // The five numbers all differ, so a text that landed in the wrong box would be noticed. Four
  // lines are the fewest that open without an error.
  WriteBytes(w.path("four.prj"), SjisLines({"ＭＳ 明朝,10,61,31,32,33,34", "1", "2", "3"}));
  w.open(w.path("four.prj"));
  QVERIFY(MessageBox::takeShown().isEmpty());
  QCOMPARE(w.form->Selection.size(), std::size_t{0});
  w.verifyListBoxes();
  QCOMPARE(w.boxTexts(), (QStringList{"61", "31", "32", "33", "34"}));
  QCOMPARE(w.form->Settings.MarginRight, 34);
  QCOMPARE(w.sentences(), (QStringList{"1", "2", "3"}));
  QCOMPARE(w.label("lFontSize"), QStringLiteral("フォントサイズ：10"));
}

void TestProject::fewerThanFourLines_data() {
  QTest::addColumn<QByteArray>("bytes");
  // The index, counted from 0, of the first line that is not there; the message shows this number.
  // With two lines present it is 2.
  QTest::addColumn<int>("missing");
  QTest::addColumn<QString>("fontName");
  QTest::addColumn<QStringList>("sentences");
  const QStringList defaults{kSentence1, kSentence2, kSentence3};
  QTest::newRow("empty") << QByteArray() << 0 << QStringLiteral("ＭＳ 明朝") << defaults;
  QTest::newRow("settings only") << SjisLines({"ＭＳ ゴシック,13,60,30,30,30,30"}) << 1
                                 << QStringLiteral("ＭＳ ゴシック") << defaults;
  QTest::newRow("two lines") << SjisLines({"ＭＳ ゴシック,13,60,30,30,30,30", "first"}) << 2
                             << QStringLiteral("ＭＳ ゴシック")
                             << QStringList{"first", kSentence2, kSentence3};
  // The third line has no line end and still counts, so index 3 is the one reported.
  QTest::newRow("three lines, no final break")
      << Sjis(QStringLiteral("ＭＳ ゴシック,13,60,30,30,30,30\r\nfirst\r\nsecond")) << 3
      << QStringLiteral("ＭＳ ゴシック") << QStringList{"first", "second", kSentence3};
}

void TestProject::fewerThanFourLines() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, missing);
  QFETCH(QString, fontName);
  QFETCH(QStringList, sentences);
  Window w;
  // Gives the list a row, so that its being empty afterwards means something.
  w.add({w.path("a.ana")}, 0);
  WriteBytes(w.path("short.prj"), bytes);
  w.open(w.path("short.prj"));
  const QList<MessageBox::Shown> shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0].kind, MessageBox::Kind::Error);
  QCOMPARE(shown[0].text, QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(missing));
  // The list is emptied first; the lines before the missing one are applied.
  QCOMPARE(w.form->Selection.size(), std::size_t{0});
  w.verifyListBoxes();
  QCOMPARE(w.label("lFontName"), QStringLiteral("フォント名：") + fontName);
  QCOMPARE(w.sentences(), sentences);
  // The name is taken over although the opening failed part of the way.
  QCOMPARE(w.form->PrjFileName, w.path("short.prj"));
}

void TestProject::badFontSize() {
  Window w;
  w.add({w.path("a.ana")}, 0);
  // The first line is applied from left to right. The face is set, then "1x" stops the opening, so
  // the size, the boxes, the sentences and the rows of this file are not applied; the list has
  // already been emptied by then.
  WriteBytes(w.path("bad.prj"), SjisLines({"ＭＳ ゴシック,1x,70,40,40,20,20", "1", "2", "3",
                                           w.path("b.ana") + ",2"}));
  w.open(w.path("bad.prj"));
  QCOMPARE(ShownTexts(), QStringList{NotInteger("1x")});
  QCOMPARE(w.label("lFontName"), QStringLiteral("フォント名：ＭＳ ゴシック"));
  QCOMPARE(FromSjis(w.form->Settings.PrnFontName), QStringLiteral("ＭＳ ゴシック"));
  QCOMPARE(w.label("lFontSize"), QStringLiteral("フォントサイズ：11"));
  QCOMPARE(w.form->Settings.PrnFontSize, 11);
  QCOMPARE(w.boxTexts(), (QStringList{"60", "30", "30", "30", "30"}));
  QCOMPARE(w.form->Settings.LinePitch, 60);
  QCOMPARE(w.sentences(), (QStringList{kSentence1, kSentence2, kSentence3}));
  QCOMPARE(w.form->Selection.size(), std::size_t{0});
  w.verifyListBoxes();
}

void TestProject::boxTextsAreTakenWholeWhateverTheirLength() {
  // The boxes limit only what the user types; a project's texts go in whole.
  Window w;
  WriteBytes(w.path("wide.prj"), SjisLines({"ＭＳ 明朝,11,600,1000,100,100,30,extra", "1", "2", "3"}));
  w.open(w.path("wide.prj"));
  // The line is split into seven parts at most, so the last box takes all that is left, comma
  // included.
  QCOMPARE(w.boxTexts(), (QStringList{"600", "1000", "100", "100", "30,extra"}));
  // Four digits, in a box that takes three when typed.
  QCOMPARE(w.form->Settings.MarginTop, 1000);
  QCOMPARE(w.form->Settings.MarginLeft, 100);
  QCOMPARE(w.form->Settings.MarginRight, 30);  // kept: "30,extra" is no number
  const auto shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0].text, QStringLiteral("'30,extra' は整数ではありません"));
}

void TestProject::badBoxTextsAreReportedAndTheOpenGoesOn() {
  Window w;
  // A missing comma leaves its field empty and the rest to the later fields.
  WriteBytes(w.path("boxes.prj"), SjisLines({"ＭＳ 明朝,11,6x,40,,20,a", "1", "2", "3",
                                             w.path("b.ana") + ",2"}));
  w.open(w.path("boxes.prj"));
  // Three reports in the order of the boxes; the empty part between two commas is reported as ''.
  QCOMPARE(ShownTexts(), (QStringList{NotInteger("6x"), NotInteger(""), NotInteger("a")}));
  QCOMPARE(w.boxTexts(), (QStringList{"6x", "40", "", "20", "a"}));
  QCOMPARE(w.form->Settings.LinePitch, 60);
  QCOMPARE(w.form->Settings.MarginTop, 40);
  QCOMPARE(w.form->Settings.MarginBottom, 30);
  QCOMPARE(w.form->Settings.MarginLeft, 20);
  QCOMPARE(w.form->Settings.MarginRight, 30);
  QCOMPARE(w.sentences(), (QStringList{"1", "2", "3"}));
  // A bad box text does not stop the opening as a bad font size does: the sentences and rows after
  // it are applied.
  QCOMPARE(w.rows(), QStringList{w.path("b.ana") + ",2"});
  w.verifyListBoxes();
}

void TestProject::unchangedBoxTextsAreNoChange() {
  Window w;
  w.edit("edTopMargin")->setText("3a");
  MessageBox::takeShown();
  // Fields that no longer match their boxes show whether anything was converted.
  w.form->Settings.LinePitch = 99;
  w.form->Settings.MarginTop = 98;
  WriteBytes(w.path("same.prj"), SjisLines({"ＭＳ 明朝,11,60,3a,30,30,30", "1", "2", "3"}));
  w.open(w.path("same.prj"));
  // The file's texts equal those already in the boxes, so no box sees a change. Even the "3a" is
  // not reported again.
  QVERIFY(MessageBox::takeShown().isEmpty());
  QCOMPARE(w.form->Settings.LinePitch, 99);
  QCOMPARE(w.form->Settings.MarginTop, 98);
}

void TestProject::openLeavesWhatAProjectDoesNotHold() {
  Window w;
  w.edit("edPrnNum")->setText("7");
  Find<RadioGroup>(w.form.get(), "rgPrintNum")->item(0)->click();
  Find<RadioGroup>(w.form.get(), "rgNameBox")->item(0)->click();
  Find<RadioGroup>(w.form.get(), "rgRandom")->setItemIndex(0);
  Find<RadioGroup>(w.form.get(), "rgBrackets")->setItemIndex(1);
  // Index 2 makes 3 the current pattern, while the row in the file below carries a 1, so the two
  // can be told apart.
  w.choosePattern(2);
  WriteBytes(w.path("p.prj"), SjisLines({"ＭＳ 明朝,11,60,30,30,30,30", "1", "2", "3",
                                         w.path("b.ana") + ",1"}));
  w.open(w.path("p.prj"));
  QVERIFY(MessageBox::takeShown().isEmpty());
  QCOMPARE(w.form->Settings.PrnNum, 7);
  QCOMPARE(w.edit("edPrnNum")->text(), QStringLiteral("7"));
  // The box stays greyed because the print number switch is not part of a project.
  QVERIFY(!w.edit("edPrnNum")->isEnabled());
  QCOMPARE(w.form->Settings.PrintNumOn, 0);
  QCOMPARE(w.form->Settings.NameBoxOn, 0);
  QCOMPARE(Find<RadioGroup>(w.form.get(), "rgRandom")->itemIndex(), 0);
  QCOMPARE(Find<RadioGroup>(w.form.get(), "rgBrackets")->itemIndex(), 1);
  QCOMPARE(Find<RadioGroup>(w.form.get(), "rgAnswerPattern")->itemIndex(), 2);
  QCOMPARE(w.form->Selection.currentPattern(), 3);
  // The row keeps the file's digit; new rows get the current pattern.
  QCOMPARE(w.rows(), QStringList{w.path("b.ana") + ",1"});
  w.add({w.path("c.ana")}, 2);
  QCOMPARE(Items(w.list("lbSelectAP")), (QStringList{"1", "3"}));
}

void TestProject::cancelledDialogsChangeNothing() {
  Window w;
  w.add({w.path("a.ana"), w.path("b.ana")}, 1);
  WriteBytes(w.path("p.prj"), SjisLines({"ＭＳ 明朝,11,60,30,30,30,30", "1", "2", "3",
                                         w.path("z.ana") + ",4"}));
  const QStringList before = w.rows();

  FileDialog::setNextCancel();
  w.press("btnProjectOpen");
  // The earlier rows are still there, so the list is not emptied before the dialog has been
  // answered.
  QCOMPARE(w.rows(), before);
  QVERIFY(w.form->PrjFileName.isEmpty());

  // Opening replaces the rows; a later cancelled save writes nothing.
  w.open(w.path("p.prj"));
  QCOMPARE(w.rows(), QStringList{w.path("z.ana") + ",4"});
  const QByteArray opened = ReadBytes(w.path("p.prj"));
  // The list now differs from the file, so a save that went ahead in spite of the cancel would
  // change the bytes compared below.
  w.add({w.path("y.ana")}, 0);
  FileDialog::setNextCancel();
  w.press("btnProjectSave");
  QCOMPARE(FileDialog::lastProposed(), w.path("p.prj"));
  QCOMPARE(ReadBytes(w.path("p.prj")), opened);
  QCOMPARE(QDir(w.dir.path()).entryList(QDir::Files), QStringList{"p.prj"});
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestProject::writesTheSiblingPrjAndAsksOnlyForTheChosenName() {
  Window w;
  w.add({w.path("a.ana")}, 0);
  // set1.prj exists, set1.txt does not: replaced without a question.
  WriteBytes(w.path("set1.prj"), "old");
  // The name is turned into set1.prj for writing, but the question depends on whether the chosen
  // name exists, here set1.txt.
  w.save(w.path("set1.txt"));
  QCOMPARE(MessageBox::takeBeeps(), 0);
  QVERIFY(MessageBox::takeShown().isEmpty());
  QVERIFY(!QFile::exists(w.path("set1.txt")));
  const QByteArray first = ReadBytes(w.path("set1.prj"));
  QVERIFY(first.startsWith(Sjis(QStringLiteral("ＭＳ 明朝,11,"))));

  // The chosen name exists: beep and ask; No writes nothing.
  WriteBytes(w.path("set1.txt"), "text");
  // Adds a row, so that the list no longer matches the bytes in "first" and an unwanted write
  // would show.
  w.add({w.path("b.ana")}, 1);
  MessageBox::setNextAnswer(MessageBox::Answer::No);
  w.save(w.path("set1.txt"));
  QCOMPARE(MessageBox::takeBeeps(), 1);
  const QList<MessageBox::Shown> asked = MessageBox::takeShown();
  QCOMPARE(asked.size(), 1);
  QCOMPARE(asked[0].kind, MessageBox::Kind::Warning);
  // The question names the file without its folder.
  QCOMPARE(asked[0].text, QStringLiteral("set1.txt\r\nこのファイルは既に存在します。\r\n\r\n上書きしますか？"));
  QCOMPARE(ReadBytes(w.path("set1.prj")), first);

  // Yes writes set1.prj, and set1.txt is left alone.
  MessageBox::setNextAnswer(MessageBox::Answer::Yes);
  w.save(w.path("set1.txt"));
  QCOMPARE(MessageBox::takeBeeps(), 1);
  QCOMPARE(MessageBox::takeShown().size(), 1);
  // The row added before the refused save is now the last line of the file.
  QVERIFY(ReadBytes(w.path("set1.prj")).endsWith(Sjis(w.path("b.ana") + ",2\r\n")));
  QCOMPARE(ReadBytes(w.path("set1.txt")), QByteArray("text"));

  // A name without an extension, and a name with several dots.
  w.save(w.path("set2"));
  QVERIFY(QFile::exists(w.path("set2.prj")));
  w.save(w.path("unit.3.prj"));
  // The name is cut at its first dot, so "unit.3.prj" is written as "unit.prj" and the 3 is lost.
  QVERIFY(QFile::exists(w.path("unit.prj")));
  QCOMPARE(MessageBox::takeBeeps(), 0);
}

void TestProject::refusesPathsTheCodePageCannotHold() {
  Window w;
  const QString lost = w.path(QStringLiteral("한글.ana"));
  w.add({w.path("a.ana"), lost}, 0);
  QVERIFY(MessageBox::takeShown().isEmpty());  // adding reports nothing
  // The code page has no Hangul, so each of the two characters becomes a question mark in the
  // list.
  QCOMPARE(Items(w.list("lbSelectFile")), (QStringList{"a.ana", "??.ana"}));

  FileDialog::setNextFileName(w.path("p.prj"));
  w.press("btnProjectSave");
  QCOMPARE(MessageBox::takeBeeps(), 1);
  const QList<MessageBox::Shown> shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0].kind, MessageBox::Kind::Confirmation);
  QCOMPARE(shown[0].text,
           QStringLiteral("ファイル名 \"%1\" はShift-JISで表せない文字を含むため、プロジェクトに保存できません。")
               .arg(lost));
  QVERIFY(QDir(w.dir.path()).entryList(QDir::Files).isEmpty());

  // Without that row the save goes through (the queued name is still unused).
  w.list("lbSelectFile")->setCurrentRow(1);
  w.press("btnRemoveFile");
  w.press("btnProjectSave");
  QVERIFY(QFile::exists(w.path("p.prj")));

  // A project name the code page cannot hold is refused too.
  const QString lostName = w.path(QStringLiteral("한.prj"));
  w.save(lostName);
  QCOMPARE(ShownTexts(),
           QStringList{QStringLiteral("ファイル名 \"%1\" はShift-JISで表せない文字を含むため、プロジェクトを保存できません。")
                           .arg(lostName)});
  QCOMPARE(QDir(w.dir.path()).entryList(QDir::Files), QStringList{"p.prj"});

  // Once the row is gone, also by "remove all", the save goes through.
  w.add({lost}, 0);
  w.press("btnRemoveAll");
  w.add({w.path("b.ana")}, 0);
  w.save(w.path("q.prj"));
  QVERIFY(QFile::exists(w.path("q.prj")));
  QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestProject::fileErrorsNameTheFile() {
  Window w;
  w.add({w.path("a.ana")}, 0);
  // The folder "missing" does not exist, so the file cannot be created.
  const QString unwritable = w.path("missing/p.prj");
  w.save(unwritable);
  QStringList shown = ShownTexts();
  QCOMPARE(shown.size(), 1);
  QVERIFY2(shown[0].startsWith(QStringLiteral("ファイル \"%1\" を作成できません。").arg(unwritable)),
           qPrintable(shown[0]));
  // The start of the message is fixed; the reason that follows is only required to be there, since
  // its wording may differ between systems.
  QVERIFY(shown[0].size() > QStringLiteral("ファイル \"%1\" を作成できません。").arg(unwritable).size());

  // A project the user made read-only is not replaced.
  WriteBytes(w.path("keep.prj"), "previous project\r\n");
  QVERIFY(QFile::setPermissions(w.path("keep.prj"),
                                QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  w.save(w.path("keep.prj"));
  shown = ShownTexts();
  // No answer is queued for the question, and the save still goes past it to the failure.
  QCOMPARE(shown.size(), 2);  // the overwrite question, then the failure
  QVERIFY2(shown[1].startsWith(QStringLiteral("ファイル \"%1\" を作成できません。").arg(w.path("keep.prj"))),
           qPrintable(shown[1]));
  QCOMPARE(ReadBytes(w.path("keep.prj")), QByteArray("previous project\r\n"));

  const QStringList before = w.rows();
  const QString unreadable = w.path("none.prj");
  w.open(unreadable);
  shown = ShownTexts();
  QCOMPARE(shown.size(), 1);
  QVERIFY2(shown[0].startsWith(QStringLiteral("ファイル \"%1\" は開けません。").arg(unreadable)),
           qPrintable(shown[0]));
  // The name is remembered even for a file that could not be opened.
  QCOMPARE(w.form->PrjFileName, unreadable);
  // Reading comes before the list is emptied, so an unreadable file leaves the rows alone, unlike
  // one that is too short.
  QCOMPARE(w.rows(), before);
  w.verifyListBoxes();
}

void TestProject::textsTheCodePageCannotHoldAreRefusedNamingTheBox_data() {
  QTest::addColumn<QString>("box");       // objectName of the line edit, or "font"
  QTest::addColumn<QString>("caption");   // what the refusal names
  QTest::newRow("sentence 1") << "edQSentence1" << QStringLiteral("選択肢の方式１・２の問題文");
  QTest::newRow("sentence 3") << "edQSentence3" << QStringLiteral("選択肢の方式４の問題文");
  QTest::newRow("left margin") << "edLeftMargin" << QStringLiteral("マージン左端");
  // "font" is no object name; the test branches on it and sets the face through the font dialog
  // instead of writing into a box.
  QTest::newRow("font") << "font" << QStringLiteral("文字の種類とサイズ設定");
}

void TestProject::textsTheCodePageCannotHoldAreRefusedNamingTheBox() {
  QFETCH(QString, box);
  QFETCH(QString, caption);
  Window w;
  w.add({w.path("a.ana")}, 0);
  const QString hangul = QStringLiteral("한글");
  if (box == QLatin1String("font")) {
    w.chooseFont(hangul, 12);
  } else {
    // The first two characters exist in Shift-JIS, so the refusal has to list the two Hangul ones
    // alone.
    w.edit(qPrintable(box))->setText(QStringLiteral("問題") + hangul);
  }
  // A margin box reports this text as no number when it is set. That report is dropped here, so
  // that what follows counts the refusal alone.
  MessageBox::takeShown();
  MessageBox::takeBeeps();

  FileDialog::setNextFileName(w.path("p.prj"));
  w.press("btnProjectSave");
  QCOMPARE(MessageBox::takeBeeps(), 1);
  QCOMPARE(ShownTexts(), QStringList{QStringLiteral("「%1」の文字 (%2) は Shift-JIS で表せないため、"
                                                    "プロジェクトを保存できません。")
                                         .arg(caption, hangul)});
  // Hidden files are listed too, so a temporary file left behind would be found.
  QVERIFY(QDir(w.dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

  // Mended, the save goes through with the name still queued: the refusal
  // came before the dialog.
  if (box == QLatin1String("font")) {
    w.chooseFont(QStringLiteral("IPAMincho"), 12);
  } else {
    // "30" will do for each box in the table: a number for the margin and plain text for a
    // sentence.
    w.edit(qPrintable(box))->setText(QStringLiteral("30"));
  }
  // No name is queued again; the one from the refused attempt is used now.
  w.press("btnProjectSave");
  QVERIFY(QFile::exists(w.path("p.prj")));
}

void TestProject::folderNameGivesTheFileErrorWithoutTheQuestion() {
  Window w;
  w.add({w.path("a.ana")}, 0);
  QVERIFY(QDir(w.dir.path()).mkdir("box.prj"));
  w.save(w.path("box.prj"));
  // The chosen name exists, but as a folder, and the question is asked only for a file.
  QCOMPARE(MessageBox::takeBeeps(), 0);  // no overwrite question
  const QList<MessageBox::Shown> shown = MessageBox::takeShown();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0].kind, MessageBox::Kind::Error);
  const QString prefix = QStringLiteral("ファイル \"%1\" を作成できません。").arg(w.path("box.prj"));
  QVERIFY2(shown[0].text.startsWith(prefix) && shown[0].text.size() > prefix.size(), qPrintable(shown[0].text));
  QVERIFY(QFileInfo(w.path("box.prj")).isDir());
  // The folder must also be empty, without a hidden or temporary file; the entries "." and ".."
  // are left out because every folder has them.
  QCOMPARE(QDir(w.path("box.prj")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList());
}

QTEST_MAIN(TestProject)
#include "tst_project.moc"
