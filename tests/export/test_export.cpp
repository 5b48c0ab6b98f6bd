// quorvane-export: the command line, the worksheet it writes, its messages and
// its promise to leave nothing half-written behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Cp932Codec.h"
#include "ExportCommand.h"
#include "ExportFixture.h"
#include "authoring/QuestionDocument.h"
#include "files/ProjectFile.h"
#include "files/QuestionFileSet.h"
#include "text/SjisConstants.h"

namespace qv::exporter {
namespace {

// A relative path, so a test can use it only while the current folder is the repository root.
// ExportTest::SetUp arranges that for tests in this process, and the program test sets the child's
// working directory instead.
const QString kSample = QStringLiteral("examples/sample.prj");
// LinesAfter compares whole lines for equality, so the markers must match the output to the
// character, full-width asterisks and spaces included.
const QString kMarkerQuestionChoices = QStringLiteral("＊＊＊＊＊　ここから問題用選択肢開始　＊＊＊＊＊");
const QString kMarkerQuestionText = QStringLiteral("＊＊＊＊＊　ここから問題用問題文開始　＊＊＊＊＊");

// The members are filled by position in Export, so their order matters. The -1 stands until a
// status is set.
struct Outcome {
  int status = -1;
  QString out;
  QString err;
};

// Runs the command in this process and captures both streams. They are decoded as UTF-8, which
// lets the tests compare Japanese messages as QStrings. Nothing is asserted here, so each caller
// checks the status itself.
Outcome Export(const QStringList& args) {
  std::ostringstream out, err;
  const int status = RunCommand(args, out, err);
  return {status, QString::fromStdString(out.str()), QString::fromStdString(err.str())};
}

// An unreadable file and an empty one both give an empty array. Where two results are compared
// with each other, one should first be shown to be non-empty or the export's status checked, or
// two missing files would count as equal.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper: the
// calling test goes on. The data is on disk when the helper returns, because the QFile closes at
// the end of the scope.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(bytes);
}

// A text in the program's form: Shift-JIS with CR LF.
std::string SjisText(const QString& text) {
  // Each LF becomes CR LF, so callers must pass bare LF. A text that already had CR LF would come
  // out with CR CR LF.
  QString crlf = text;
  crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return ToSjis(crlf);
}

// Hidden entries are included so that a leftover temporary file with a dot name shows up too.
// Sorting by name lets the result be compared directly with a literal list or with an earlier
// snapshot.
QStringList Entries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// pdftotext is an external tool, so tests that read a PDF's text either skip as a whole or leave
// out that part when it is not on the path.
bool HavePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// The final "-" makes pdftotext write to standard output instead of to a file beside the PDF,
// which would upset the checks of the folder's entries. The result is empty if the tool does not
// start or does not finish in 60 seconds.
QString PdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                        QStringLiteral("-")});
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The created-problem text's lines, decoded.
QStringList CreatedLines(const QString& path) {
  // Blank lines are dropped, so an index into this list is not a line number of the file. Tests
  // that count lines or look at the end of the text split it themselves and keep the empty parts.
  return FromSjis(ReadBytes(path).toStdString()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The line after each occurrence of a marker.
QStringList LinesAfter(const QStringList& lines, const QString& marker) {
  QStringList found;
  // Stopping one short of the end keeps lines[i + 1] in range; a marker on the last line therefore
  // yields nothing. The results keep file order, so with one marker per set, index 2 belongs to
  // the third set.
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] == marker) found.push_back(lines[i + 1]);
  }
  return found;
}

// A question file set written through the authoring document, one hole at the
// first occurrence of each word. Returns the path of its hole file.
QString MakeSet(const QString& dir, const QString& base, const QString& text,
                const QStringList& words, const QStringList& decoys = {}) {
  // The holes are made by QuestionDocument itself, so the set on disk agrees with what that class
  // computes for starts, lengths and texts. Words and decoys are given as plain QStrings and
  // converted here.
  QuestionDocument doc;
  doc.LoadText(SjisText(text));
  for (const QString& word : words) {
    const std::string w = ToSjis(word);
    // The search runs on Shift-JIS bytes, where the second byte of one character can look like the
    // start of another. A hit that is not on a character boundary is passed over and the search
    // resumes one byte later.
    std::size_t pos = doc.Text().find(w);
    while (pos != std::string::npos && !IsCharBoundary(doc.Text(), pos)) pos = doc.Text().find(w, pos + 1);
    // The length is in bytes, not characters: 雨 is one character but two bytes. EXPECT is used
    // because ASSERT cannot appear in a function that returns a value; a failed hole is reported
    // with its word and the set is still written.
    EXPECT_EQ(doc.MakeHole(pos, w.size()).status, MakeHoleStatus::Made) << word.toStdString();
  }
  // One decoy per line, joined with LF and turned into CR LF by SjisText. The default empty list
  // gives an empty text.
  doc.SetDecoys(SjisText(decoys.join(QLatin1Char('\n'))));
  QuestionSetContent content;
  content.text = doc.Text();
  // The document keeps its holes as parallel lists, so one index i picks the space, start, length
  // and text of the same hole. The order in the braces must follow the fields of the hole record.
  for (std::size_t i = 0; i < doc.HoleCount(); ++i) {
    content.holes.push_back(
        {doc.slAnaSpace()[i], doc.slAnaStart()[i], doc.slAnaLength()[i], doc.slAnaText()[i]});
  }
  content.decoys = doc.Decoys();
  // The writer is given the .txt name, while the caller gets the .ana name, because that is the
  // file a project row refers to. Both share the base name and the folder.
  const QString chosen = QDir(dir).filePath(base + QStringLiteral(".txt"));
  // The path goes in as Shift-JIS bytes that BytesAsNativePath uses unchanged. ASCII names are the
  // same bytes in Shift-JIS and UTF-8, so the folder and base name should stay ASCII.
  WriteQuestionFileSet(ToSjis(chosen), content, BytesAsNativePath);
  return QDir(dir).filePath(base + QStringLiteral(".ana"));
}

// A project with the window's start settings and the given rows (path, digit).
QString MakeProject(const QString& dir, const QString& name,
                    const std::vector<std::pair<QString, QString>>& rows,
                    std::array<SjisString, kProjectBoxCount> boxes = {"60", "30", "30", "30", "30"}) {
  ProjectContent p;
  p.fontName = SjisString(sjis::kFontMincho);
  p.fontSize = 11;
  // The boxes stand in the order line pitch, top, bottom, left and right margin. The defaults 60
  // and four times 30 are also the values the loader falls back to for a box it cannot read.
  p.boxTexts = boxes;
  p.sentences = {SjisString(sjis::kDefaultSentence1), SjisString(sjis::kDefaultSentence2),
                 SjisString(sjis::kDefaultSentence3)};
  for (const auto& [path, digit] : rows) p.rows.push_back({ToSjis(path), ToSjis(digit)});
  const QString path = QDir(dir).filePath(name);
  WriteProjectFile(ToSjis(path), p, BytesAsNativePath);
  return path;
}


// --- The sample --------------------------------------------------------------

TEST_F(ExportTest, SamplePdfHoldsTheQuestionSheetAndTheAnswerSheet) {
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  const Outcome r = Export({kSample, QStringLiteral("-o"), Path("sheet.pdf")});
  ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
  // The text is taken from the finished PDF, so the counts below cover the whole document: two
  // sheets, the questions and the answers.
  const QString text = PdfText(Path("sheet.pdf"));
  // One header per sheet, with the start print number.
  EXPECT_EQ(text.count(QStringLiteral("問題No.1")), 2) << text.toStdString();
  // The name box: its full-width brackets, once per sheet.
  EXPECT_EQ(text.count(QStringLiteral("（")), 2) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("地球の水は、すがたを変えながら"))) << text.toStdString();
  // The instruction sentences of all patterns, on both sheets.
  EXPECT_EQ(text.count(QStringLiteral("記号で書きなさい。")), 4);
  // This ending occurs once on each of the two sheets. The ending counted just before occurs twice
  // per sheet, hence 4 there and 2 here.
  EXPECT_EQ(text.count(QStringLiteral("選んで、正確に書きなさい。")), 2);
  // Nothing else was left beside the PDF.
  EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("sheet.pdf")});
}

TEST_F(ExportTest, CreatedTextWithoutShuffleEqualsTheExpectedText) {
  // The stored text is read and shown to be non-empty before the export, since ReadBytes would
  // also return an empty array for a missing file and the comparison below would then mislead.
  const QByteArray expected = ReadBytes(QStringLiteral(QV_EXPORT_EXPECTED_DIR "/sample_no_shuffle.txt"));
  ASSERT_FALSE(expected.isEmpty());

  // Without shuffling the choices keep their natural order, so the output can be compared byte for
  // byte with a stored file and needs no seed.
  Outcome r = Export({kSample, QStringLiteral("-o"), Path("a.pdf"), QStringLiteral("--text"),
                   Path("a.txt"), QStringLiteral("--no-shuffle")});
  ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
  EXPECT_EQ(ReadBytes(Path("a.txt")), expected);

  // The same text in UTF-8, line breaks still CR LF.
  r = Export({kSample, QStringLiteral("-o"), Path("b.pdf"), QStringLiteral("--text"), Path("b.txt"),
           QStringLiteral("--no-shuffle"), QStringLiteral("--utf8")});
  ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
  const QByteArray utf8 = ReadBytes(Path("b.txt"));
  // The bytes are checked before decoding, because fromUtf8 replaces malformed sequences instead
  // of failing. The next line then compares characters, CR LF included, so only the encoding may
  // differ from the stored text.
  EXPECT_TRUE(IsValidUtf8(utf8.toStdString()));
  EXPECT_EQ(QString::fromUtf8(utf8), FromSjis(expected.toStdString()));
}

// --- The web page ------------------------------------------------------------

TEST_F(ExportTest, WebPageAloneHoldsEveryBlankAndNoAnswer) {
  // --no-shuffle fixes the labels of the choices checked below, and print number 4 differs from
  // the start value 1, so the page shows that the option reached it.
  const Outcome r = Export({kSample, QStringLiteral("--html"), Path("sheet.html"), QStringLiteral("--no-shuffle"),
                            QStringLiteral("--print-number"), QStringLiteral("4"), QStringLiteral("--fixed-brackets")});
  ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
  // Only the page is written: no PDF, nothing left beside it.
  EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("sheet.html")});
  const QByteArray bytes = ReadBytes(Path("sheet.html"));
  ASSERT_TRUE(IsValidUtf8(bytes.toStdString()));
  const QString page = QString::fromUtf8(bytes);
  EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>\n<html lang=\"ja\">")));
  EXPECT_TRUE(page.contains(QStringLiteral("<p class=\"number\">問題No.4</p>")));
  EXPECT_TRUE(page.contains(QStringLiteral("地球の水は、すがたを変えながら")));
  // The sample: its twelve holes in each of the four patterns.
  EXPECT_EQ(page.count(QStringLiteral("class=\"blank\"")), 48);
  // Three of the four patterns choose from a list and one is free writing: 3 x 12 = 36 selections
  // and 12 text fields, together the 48 blanks counted above.
  EXPECT_EQ(page.count(QStringLiteral("<select ")), 36);
  EXPECT_EQ(page.count(QStringLiteral("<input type=\"text\" aria-label=")), 12);
  // The blanks are numbered through all the sets rather than from 1 in each, so the last label is
  // 4 x 12 = 48.
  EXPECT_TRUE(page.contains(QStringLiteral("aria-label=\"空欄48\"")));
  // Fixed brackets: every free-writing field as wide as "(    )" (at least 2 em).
  EXPECT_EQ(page.count(QStringLiteral("style=\"width: 2em\"><span class=\"gap\" style=\"width: 2em\">")), 12);
  // The framed choices as on paper; no answer bracket of the paper's answer
  // sheet is in the page.
  EXPECT_EQ(page.count(QStringLiteral("<li>③水蒸気</li>")), 1);
  // ③ and ウ are both the third label of their lists, and the word stands there in both only
  // because the choices are unshuffled. A count of 1 also shows that neither list is repeated for
  // an answer sheet.
  EXPECT_EQ(page.count(QStringLiteral("<li>ウ 水蒸気</li>")), 1);
  EXPECT_FALSE(page.contains(QStringLiteral("( ①")));
  EXPECT_FALSE(page.contains(QStringLiteral("( ア")));
}

TEST_F(ExportTest, WebPageBesideThePdfAndTheSameSeedGivesTheSameFile) {
  // The two runs differ only in their file names, so equal pages also show that the output name
  // does not find its way into the page.
  for (const QString& name : {QStringLiteral("a"), QStringLiteral("b")}) {
    const Outcome r = Export({kSample, QStringLiteral("-o"), Path(name + ".pdf"), QStringLiteral("--html"),
                              Path(name + ".html"), QStringLiteral("--seed"), QStringLiteral("8")});
    ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
    // Only the signature is compared, not the whole file: a PDF carries its creation date, so two
    // runs need not give equal bytes.
    EXPECT_TRUE(ReadBytes(Path(name + ".pdf")).startsWith("%PDF"));
  }
  EXPECT_EQ(ReadBytes(Path("a.html")), ReadBytes(Path("b.html")));
  // A control for the equality above. If the seed were ignored in favour of one fixed order, a and
  // b would still match, but c would match them too.
  const Outcome other = Export({kSample, QStringLiteral("--html"), Path("c.html"), QStringLiteral("--seed"),
                                QStringLiteral("9")});
  ASSERT_EQ(other.status, kExitOk) << other.err.toStdString();
  EXPECT_NE(ReadBytes(Path("a.html")), ReadBytes(Path("c.html")));
}

TEST_F(ExportTest, AFailedExportWritesNoWebPage) {
  // The letters a to u are 21 words, one more than the 20 choices that pattern 1 allows. Each
  // letter occurs once, so each makes its own hole.
  const QString ana = MakeSet(dir_.path(), QStringLiteral("many"), QStringLiteral("a b c d e f g h i j k l m n o p q r s t u"),
                              QString("a b c d e f g h i j k l m n o p q r s t u").split(QLatin1Char(' ')));
  const QString prj = MakeProject(dir_.path(), QStringLiteral("p.prj"), {{ana, QStringLiteral("1")}});
  // No -o is given, so the limit must also stop an export that writes nothing but the page.
  const Outcome r = Export({prj, QStringLiteral("--html"), Path("w.html")});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_TRUE(r.err.contains(QStringLiteral("を超えているので印刷できません。"))) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(Path("w.html")));
}

TEST_F(ExportTest, PrintNumberAndNameBoxFollowTheOptions) {
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  struct Case {
    QStringList options;
    QString present;  // empty: none expected
    // This must not be left empty: contains() is true for an empty string, so the case would fail.
    // The print numbers 7 and -3 are chosen with the same care, since a number such as 12 would
    // contain "問題No.1".
    QString absent;
    // The count over the whole document: one box on each of two sheets, or 0 when the box is
    // switched off.
    int nameBoxes;
  } cases[] = {
      {{QStringLiteral("--print-number"), QStringLiteral("7")}, QStringLiteral("問題No.7"),
       QStringLiteral("問題No.1"), 2},
      {{QStringLiteral("--print-number=-3")}, QStringLiteral("問題No.-3"), QStringLiteral("問題No.1"), 2},
      {{QStringLiteral("--no-print-number")}, QString(), QStringLiteral("問題No"), 2},
      {{QStringLiteral("--no-name-box")}, QStringLiteral("問題No.1"), QStringLiteral("（"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
    // The cases share one file name. The status is asserted before the PDF is read, so a failed
    // run cannot be judged by the sheet of the case before it.
    const QString pdf = Path("opt.pdf");
    const Outcome r = Export(QStringList{kSample, QStringLiteral("-o"), pdf} + c.options);
    ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
    const QString text = PdfText(pdf);
    if (!c.present.isEmpty()) {
      // Two, because the header stands on the question sheet and on the answer sheet; an option
      // that reached only one of them would give 1.
      EXPECT_EQ(text.count(c.present), 2) << text.toStdString();
    }
    EXPECT_FALSE(text.contains(c.absent)) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("（")), c.nameBoxes);
  }
}

TEST_F(ExportTest, FixedBracketsGiveEveryBlankTheSameWidth) {
  // The hole file has one line per hole, so the number of lines is the number of holes. Reading it
  // here keeps the test right if the sample's set gains or loses holes.
  const qsizetype holes =
      FromSjis(ReadBytes(QStringLiteral("examples/water.ana")).toStdString())
          .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
          .size();
  ASSERT_GT(holes, 0);
  // Matches a pair of brackets with nothing but spaces between, and captures the spaces. Brackets
  // that hold a word or a label do not match, so they are not taken for blanks.
  const QRegularExpression bracket(QStringLiteral("\\(( *)\\)"));
  for (const bool fixed : {false, true}) {
    SCOPED_TRACE(fixed ? "fixed" : "variable");
    QStringList args{kSample, QStringLiteral("-o"), Path("f.pdf"), QStringLiteral("--text"),
                     Path("f.txt"), QStringLiteral("--no-shuffle")};
    if (fixed) args << QStringLiteral("--fixed-brackets");
    const Outcome r = Export(args);
    ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();

    // The question texts of the four sets: each hole a blank bracket.
    const QStringList lines = CreatedLines(Path("f.txt"));
    // The scan is a small state machine: a line that begins with five full-width asterisks is a
    // section heading and switches counting on only if it opens a question text. Choices and
    // answer sections are thereby left out.
    int blanks = 0, fourWide = 0;
    bool inQuestion = false;
    for (const QString& line : lines) {
      if (line.startsWith(QStringLiteral("＊＊＊＊＊"))) {
        inQuestion = line == kMarkerQuestionText;
        continue;
      }
      if (!inQuestion) continue;
      // A line can hold several blanks, so all its matches are counted. The captured length is the
      // number of spaces: "(    )" gives 4.
      for (auto it = bracket.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        ++blanks;
        if (m.capturedLength(1) == 4) ++fourWide;
      }
    }
    // The sample uses its set in four patterns, so each hole appears four times; twelve holes give
    // 48 blanks.
    EXPECT_EQ(blanks, 4 * holes);
    if (fixed) {
      EXPECT_EQ(fourWide, blanks);
    } else {
      // With variable widths some brackets may still happen to be four spaces wide, so the test
      // asks only that not all of them are.
      EXPECT_LT(fourWide, blanks);
    }
  }
}

TEST_F(ExportTest, TheSameSeedGivesTheSameWorksheet) {
  const bool pdfText = HavePdfToText();
  // Each call writes a PDF and a text under its own name, so the results of all three runs can be
  // compared afterwards.
  auto exportWith = [&](const QString& name, const QStringList& extra) {
    const Outcome r = Export(QStringList{kSample, QStringLiteral("-o"), Path(name + ".pdf"),
                                      QStringLiteral("--text"), Path(name + ".txt")} +
                          extra);
    EXPECT_EQ(r.status, kExitOk) << r.err.toStdString();
  };
  // The seed is given once as a separate argument and once joined with "=", so the comparison of
  // s1 and s2 also covers both spellings.
  exportWith(QStringLiteral("s1"), {QStringLiteral("--seed"), QStringLiteral("42")});
  exportWith(QStringLiteral("s2"), {QStringLiteral("--seed=42")});
  exportWith(QStringLiteral("s3"), {QStringLiteral("--seed"), QStringLiteral("43")});

  const QByteArray t1 = ReadBytes(Path("s1.txt"));
  ASSERT_FALSE(t1.isEmpty());
  EXPECT_EQ(t1, ReadBytes(Path("s2.txt")));
  EXPECT_NE(t1, ReadBytes(Path("s3.txt")));
  // Shuffled: not the natural order, but the same choices.
  const QByteArray natural = ReadBytes(QStringLiteral(QV_EXPORT_EXPECTED_DIR "/sample_no_shuffle.txt"));
  EXPECT_NE(t1, natural);
  auto wordChoices = [](const QByteArray& bytes) {
    // The third set is pattern 3: its choices are the bare words.
    const QStringList lines = FromSjis(bytes.toStdString()).split(QStringLiteral("\r\n"));
    // value(2) gives an empty string when there is no third set, where operator[] would go out of
    // range. The words are separated by two spaces; sorting them removes the order, so equal lists
    // mean the same choices in some order.
    QStringList words = LinesAfter(lines, kMarkerQuestionChoices).value(2).split(QStringLiteral("  "));
    words.sort();
    return words;
  };
  EXPECT_EQ(wordChoices(t1), wordChoices(natural));
  EXPECT_NE(LinesAfter(CreatedLines(Path("s1.txt")), kMarkerQuestionChoices).value(2),
            LinesAfter(FromSjis(natural.toStdString()).split(QStringLiteral("\r\n")),
                       kMarkerQuestionChoices)
                .value(2));

  // QPdfWriter stamps each file with its creation date; apart from that date
  // the two PDFs are the same bytes, and their text is the same.
  const QByteArray p1 = ReadBytes(Path("s1.pdf"));
  const QByteArray p2 = ReadBytes(Path("s2.pdf"));
  ASSERT_FALSE(p1.isEmpty());
  const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9]+Z?\\)"));
  // Latin-1 maps each byte to one character, so the binary content survives the conversion and a
  // difference anywhere outside the date still shows.
  EXPECT_EQ(QString::fromLatin1(p1).replace(date, QString()),
            QString::fromLatin1(p2).replace(date, QString()));
  if (pdfText) {
    const QString x1 = PdfText(Path("s1.pdf"));
    EXPECT_FALSE(x1.isEmpty());
    EXPECT_EQ(x1, PdfText(Path("s2.pdf")));
    // The third PDF shows that the seed changes the printed sheet and not just the text file.
    EXPECT_NE(x1, PdfText(Path("s3.pdf")));
  }
}

// --- Several versions ---------------------------------------------------------

// The created-problem text cut at its version headings: "【A版】" -> its lines.
QMap<QString, QStringList> TextByVersion(const QStringList& lines) {
  QMap<QString, QStringList> parts;
  // Lines before the first heading are collected under the empty key. A text with no heading, or
  // with lines ahead of it, then has one key too many and fails the comparison of the keys.
  QString current;
  for (const QString& line : lines) {
    if (line.startsWith(QStringLiteral("【")) && line.endsWith(QStringLiteral("版】"))) {
      current = line;
      // Only the access matters: it creates the entry, so a version with no lines still appears
      // among the keys. For example 【A版】, x, 【B版】 gives A one line and B an empty list.
      parts[current];
      continue;
    }
    parts[current].push_back(line);
  }
  return parts;
}

TEST_F(ExportTest, VersionsAreReproducedByTheSeedAndVersionAIsTheSingleWorksheet) {
  // The seed is the same in all three runs; only the number of versions varies. An empty error
  // text is required too, because a warning does not change the exit status.
  auto exportWith = [&](const QString& name, const QStringList& extra) {
    const Outcome r = Export(QStringList{kSample, QStringLiteral("-o"), Path(name + ".pdf"),
                                         QStringLiteral("--text"), Path(name + ".txt"),
                                         QStringLiteral("--seed"), QStringLiteral("5")} +
                             extra);
    EXPECT_EQ(r.status, kExitOk) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  };
  exportWith(QStringLiteral("single"), {});
  exportWith(QStringLiteral("v3"), {QStringLiteral("--versions"), QStringLiteral("3")});
  exportWith(QStringLiteral("again"), {QStringLiteral("--versions=3")});

  const QByteArray v3 = ReadBytes(Path("v3.txt"));
  EXPECT_EQ(v3, ReadBytes(Path("again.txt")));
  // Empty parts are kept here. The CR LF at the end of the text leaves one empty string after it,
  // which falls to the last version and is accounted for below.
  const QStringList lines = FromSjis(v3.toStdString()).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.value(0), QStringLiteral("【A版】"));
  QMap<QString, QStringList> parts = TextByVersion(lines);
  EXPECT_EQ(parts.keys(), (QStringList{QStringLiteral("【A版】"), QStringLiteral("【B版】"),
                                       QStringLiteral("【C版】")}));

  // Version A, then the lines of B and of C: the text of one version each,
  // A's exactly the worksheet a single export gives with the seed.
  QStringList single = FromSjis(ReadBytes(Path("single.txt")).toStdString()).split(QStringLiteral("\r\n"));
  single.removeLast();  // after the last CR LF
  // This is the promise the versions rest on: asking for more of them with the same seed adds
  // worksheets without changing the first one.
  EXPECT_EQ(parts[QStringLiteral("【A版】")], single);
  EXPECT_EQ(parts[QStringLiteral("【B版】")].size(), single.size());
  // The last line ends with CR LF like every other.
  EXPECT_EQ(parts[QStringLiteral("【C版】")].size(), single.size() + 1);
  EXPECT_EQ(parts[QStringLiteral("【C版】")].last(), QString());
  parts[QStringLiteral("【C版】")].removeLast();
  for (const QString& other : {QStringLiteral("【B版】"), QStringLiteral("【C版】")}) {
    SCOPED_TRACE(other.toStdString());
    const QStringList& version = parts[other];
    // The lists hold the choices of all the sets, so a version counts as different as soon as one
    // set is in another order.
    EXPECT_NE(LinesAfter(version, kMarkerQuestionChoices), LinesAfter(single, kMarkerQuestionChoices));
    // The same question texts: only the choices and their keys move.
    EXPECT_EQ(LinesAfter(version, kMarkerQuestionText), LinesAfter(single, kMarkerQuestionText));
  }

  if (HavePdfToText()) {
    const QString text = PdfText(Path("v3.pdf"));
    for (const QString& letter : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
      // The letter follows the print number with a hyphen, as in "問題No.1-B", once on the version's
      // question sheet and once on its answer sheet.
      EXPECT_EQ(text.count(QStringLiteral("問題No.1-") + letter), 2) << text.toStdString();
    }
    // The list of answers occurs once for the whole document, not once per version.
    EXPECT_EQ(text.count(QStringLiteral("解答一覧")), 1);
    EXPECT_EQ(PdfText(Path("again.pdf")), text);
  }
}

TEST_F(ExportTest, VersionsOfFreeWritingAreBuiltOnceWithAWarning) {
  const QString ana = MakeSet(dir_.path(), QStringLiteral("free"), QStringLiteral("雨が降る。\n"),
                              {QStringLiteral("雨")});
  // Pattern 4 is the free-writing one. It prints no choices, so a shuffle has nothing to move and
  // four versions would all be the same sheet.
  const QString project = MakeProject(dir_.path(), QStringLiteral("free.prj"), {{ana, QStringLiteral("4")}});
  const Outcome r = Export({project, QStringLiteral("-o"), Path("out.pdf"), QStringLiteral("--text"),
                            Path("out.txt"), QStringLiteral("--versions"), QStringLiteral("4")});
  EXPECT_EQ(r.status, kExitOk);
  // The whole error text is compared, so the warning must come exactly once and not once for each
  // version left out.
  EXPECT_EQ(r.err, QStringLiteral("warning: 並べ替える選択肢がないので、どの版も同じになります。1版だけ作ります。\n"));
  const QString text = FromSjis(ReadBytes(Path("out.txt")).toStdString());
  // Since only one version is built, the text starts directly with a section marker and has no
  // version heading.
  EXPECT_TRUE(text.startsWith(kMarkerQuestionText)) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("版】")));

  // The same request made through BuildWorksheet, whose result can be inspected without writing a
  // file. Four versions are reduced to one, which leaves a question sheet and an answer sheet: 2
  // pages.
  ExportOptions options;
  options.project = project;
  options.output = Path("unused.pdf");
  options.worksheet.versions = 4;
  std::ostringstream err;
  const std::optional<ExportWorksheet> worksheet = BuildWorksheet(options, err);
  ASSERT_TRUE(worksheet.has_value());
  EXPECT_EQ(worksheet->versions.size(), 1u);
  EXPECT_EQ(worksheet->document->PageCount(), 2);
}

TEST_F(ExportTest, TheBuiltWorksheetHoldsEveryVersionsAssembly) {
  ExportOptions options;
  options.project = kSample;
  options.output = Path("unused.pdf");
  // A fixed seed is needed because the worksheet built further down is compared with this one.
  options.seed = 8;
  options.worksheet.versions = 2;
  std::ostringstream err;
  const std::optional<ExportWorksheet> worksheet = BuildWorksheet(options, err);
  ASSERT_TRUE(worksheet.has_value());
  ASSERT_EQ(worksheet->versions.size(), 2u);
  EXPECT_EQ(worksheet->versions[0].SetCount(), worksheet->versions[1].SetCount());
  // The versions have the same sets, but the shuffle moves the choices, so the labels in the
  // answer keys must differ.
  EXPECT_NE(worksheet->versions[0].slAnswerKey, worksheet->versions[1].slAnswerKey);

  options.worksheet.versions = 1;
  const std::optional<ExportWorksheet> one = BuildWorksheet(options, err);
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->versions.size(), 1u);
  // The single worksheet's key equals that of the first of two versions: the same rule as for the
  // exported text, seen here in the assembly itself.
  EXPECT_EQ(one->versions[0].slAnswerKey, worksheet->versions[0].slAnswerKey);
  // Both builds wrote to this one stream, so the check covers the pair of them.
  EXPECT_TRUE(err.str().empty()) << err.str();
}

// --- Failures: the window's messages, a non-zero status, no file --------------

TEST_F(ExportTest, TooManyHolesForThePatternStopsWithTheWindowsMessage) {
  QStringList words;
  QString text = QStringLiteral("語の一覧:");
  for (int i = 1; i <= 21; ++i) {
    // The number is padded to two digits, w01 to w21. All words have the same length, so none can
    // be found inside another and each hole lands on its own word.
    const QString w = QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0'));
    words << w;
    text += QLatin1Char(' ') + w;
  }
  const QString ana = MakeSet(dir_.path(), QStringLiteral("many"), text + QLatin1Char('\n'), words);
  const QString okProject =
      MakeProject(dir_.path(), QStringLiteral("ok.prj"), {{ana, QStringLiteral("2")}});
  // The first row is within its limit and only the second fails, which shows that one bad row
  // stops the whole export, even after a good one.
  const QString badProject = MakeProject(dir_.path(), QStringLiteral("bad.prj"),
                                         {{ana, QStringLiteral("2")}, {ana, QStringLiteral("1")}});
  // Taken after both projects exist and before any export, so that a difference later can only
  // come from the export.
  const QStringList inputs = Entries(dir_.path());

  Outcome r = Export({badProject, QStringLiteral("-o"), Path("out.pdf"), QStringLiteral("--text"),
                   Path("out.txt")});
  EXPECT_EQ(r.status, kExitFailure);
  // The message names the file without its folder, on a line of its own. With 21 holes, pattern 1
  // is one past its limit of 20.
  EXPECT_EQ(r.err, QStringLiteral("many.ana\nの記号選択肢データ数が20を超えているので印刷できません。\n"));
  EXPECT_EQ(Entries(dir_.path()), inputs);  // no PDF, no text, no temporary file

  // 21 holes are within the limit of pattern 2.
  r = Export({okProject, QStringLiteral("-o"), Path("out.pdf")});
  EXPECT_EQ(r.status, kExitOk) << r.err.toStdString();
  EXPECT_TRUE(QFile::exists(Path("out.pdf")));
}

TEST_F(ExportTest, MissingOrDamagedInputsStopWithTheWindowsMessages) {
  const QString ana = MakeSet(dir_.path(), QStringLiteral("set"),
                              QStringLiteral("雨が降る。\n"), {QStringLiteral("雨")});
  const QString noText = MakeSet(dir_.path(), QStringLiteral("lost"),
                                 QStringLiteral("雪が降る。\n"), {QStringLiteral("雪")});
  // Only the question text goes; the hole file that the project names is still there. The failure
  // must therefore name lost.txt, not lost.ana.
  ASSERT_TRUE(QFile::remove(Path("lost.txt")));

  // The first row is complete, so the missing file comes to light only at the second row.
  const QString missingAna =
      MakeProject(dir_.path(), QStringLiteral("p1.prj"),
                  {{ana, QStringLiteral("1")}, {Path("gone.ana"), QStringLiteral("1")}});
  const QString missingText =
      MakeProject(dir_.path(), QStringLiteral("p2.prj"), {{noText, QStringLiteral("4")}});
  const QString badSize = Path("p3.prj");
  // Written by hand because MakeProject always stores the font size 11. Apart from "1x" the line
  // is an ordinary settings line, followed by the three sentences.
  WriteBytes(badSize, QByteArray(SjisText(QStringLiteral("ＭＳ 明朝,1x,60,30,30,30,30\na\nb\nc\n")).c_str()));
  const QString short2 = Path("p4.prj");
  WriteBytes(short2, QByteArray(SjisText(QStringLiteral("ＭＳ 明朝,11,60,30,30,30,30\na\n")).c_str()));
  const QString badDigit =
      MakeProject(dir_.path(), QStringLiteral("p5.prj"), {{ana, QStringLiteral("x")}});
  const QString noProject = Path("nothing.prj");

  struct Case {
    const char* name;
    QString project;
    // A pattern and not a plain string, because the message for a project that cannot be opened
    // ends with a reason that depends on the system. The path in that pattern is escaped, since
    // its dots would match any character.
    QRegularExpression message;
  } cases[] = {
      {"missing hole file", missingAna,
       QRegularExpression(QStringLiteral("^gone\\.ana\nが見つからないので印刷できません。\n$"))},
      {"missing text file", missingText,
       QRegularExpression(QStringLiteral("^lost\\.txt\nが見つからないので印刷できません。\n$"))},
      {"font size no number", badSize,
       QRegularExpression(QStringLiteral("^'1x' は整数ではありません\n$"))},
      {"project too short", short2,
       QRegularExpression(QStringLiteral("^リストのインデックスが範囲を超えています \\(2\\)\n$"))},
      {"pattern no number", badDigit,
       QRegularExpression(QStringLiteral("^'x' は整数ではありません\n$"))},
      {"missing project", noProject,
       QRegularExpression(QStringLiteral("^ファイル \"%1\" は開けません。.+\n$")
                              .arg(QRegularExpression::escape(noProject)))},
  };
  // The snapshot comes after the last input is made. Each case is held against it, so something
  // left behind by one case is reported there and not mistaken for an input.
  const QStringList inputs = Entries(dir_.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = Export({c.project, QStringLiteral("-o"), Path("out.pdf"), QStringLiteral("--text"),
                           Path("out.txt")});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_TRUE(c.message.match(r.err).hasMatch()) << r.err.toStdString();
    EXPECT_EQ(Entries(dir_.path()), inputs);
  }
}

TEST_F(ExportTest, AFailedExportLeavesAnEarlierOutputAsItWas) {
  const QString project = MakeProject(dir_.path(), QStringLiteral("p.prj"),
                                      {{Path("gone.ana"), QStringLiteral("1")}});
  // The earlier contents are no real worksheet, so even a valid PDF put in their place would be
  // noticed.
  WriteBytes(Path("out.pdf"), "earlier worksheet");
  WriteBytes(Path("out.txt"), "earlier text");
  const Outcome r = Export({project, QStringLiteral("-o"), Path("out.pdf"), QStringLiteral("--text"),
                         Path("out.txt")});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_EQ(ReadBytes(Path("out.pdf")), QByteArray("earlier worksheet"));
  EXPECT_EQ(ReadBytes(Path("out.txt")), QByteArray("earlier text"));
  // The three are p.prj, out.pdf and out.txt; a fourth entry would be a leftover of the failed
  // run.
  EXPECT_EQ(Entries(dir_.path()).size(), 3);

  // A successful export replaces both.
  const QString ana = MakeSet(dir_.path(), QStringLiteral("set"), QStringLiteral("雨が降る。\n"),
                              {QStringLiteral("雨")});
  const QString good = MakeProject(dir_.path(), QStringLiteral("good.prj"), {{ana, QStringLiteral("4")}});
  ASSERT_EQ(Export({good, QStringLiteral("-o"), Path("out.pdf"), QStringLiteral("--text"), Path("out.txt")})
                .status,
            kExitOk);
  EXPECT_TRUE(ReadBytes(Path("out.pdf")).startsWith("%PDF"));
  // The search is made in Shift-JIS because the text was written without --utf8. In the
  // free-writing pattern the answer section holds the word itself in brackets.
  EXPECT_TRUE(ReadBytes(Path("out.txt")).contains(ToSjis(QStringLiteral("( 雨 )")).c_str()));
}

TEST_F(ExportTest, AnOutputThatCannotBeCreatedIsReported) {
  // The folder does not exist, and the empty listing at the end shows that the exporter does not
  // create it either.
  const QString out = Path("no-such-folder/out.pdf");
  const Outcome r = Export({kSample, QStringLiteral("-o"), out});
  EXPECT_EQ(r.status, kExitFailure);
  // Only the beginning is compared, with the path as it was given; what may follow the sentence is
  // left open.
  EXPECT_TRUE(r.err.startsWith(QStringLiteral("ファイル \"%1\" を作成できません。").arg(out)))
      << r.err.toStdString();
  EXPECT_TRUE(Entries(dir_.path()).isEmpty());
}

TEST_F(ExportTest, ATextThatCannotBeWrittenLeavesNoWorksheetEither) {
  // Only the text's folder is missing. The PDF beside it could be written, which is what makes the
  // order of the two steps visible.
  const QString text = Path("no-such-folder/problems.txt");
  const Outcome r = Export({kSample, QStringLiteral("-o"), Path("out.pdf"), QStringLiteral("--text"), text});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_TRUE(r.err.startsWith(QStringLiteral("ファイル \"%1\" を作成できません。").arg(text)))
      << r.err.toStdString();
  // The PDF was whole by then, but it is not put in place alone.
  EXPECT_TRUE(Entries(dir_.path()).isEmpty()) << Entries(dir_.path()).join(' ').toStdString();
}

// Every output target is checked before any is replaced: a folder, a
// read-only file. The earlier outputs stay exactly as they were.
TEST_F(ExportTest, AnUnusableTargetLeavesEveryEarlierOutputAsItWas) {
  struct Case {
    const char* name;
    bool textIsFolder;  // else the earlier text is read-only
  };
  for (const Case c : {Case{"text is a folder", true}, Case{"text is read-only", false}}) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder, because the first one leaves a directory called out.txt where
    // the second needs a file of that name.
    QTemporaryDir dir;
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("out.pdf"));
    const QString text = QDir(dir.path()).filePath(QStringLiteral("out.txt"));
    WriteBytes(pdf, "earlier worksheet");
    if (c.textIsFolder) {
      ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out.txt")));
    } else {
      WriteBytes(text, "earlier text");
      // On POSIX systems a file is replaced by renaming if its folder is writable, whatever the
      // file's own mode. A read-only target is therefore respected only if the exporter looks at
      // it before replacing anything.
      ASSERT_TRUE(QFile::setPermissions(text, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }
    const Outcome r = Export({kSample, QStringLiteral("-o"), pdf, QStringLiteral("--text"), text});
    EXPECT_EQ(r.status, kExitFailure);
    // The message must name the text, the target that cannot be used, and not the PDF that comes
    // first on the command line.
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("ファイル \"%1\" を作成できません。").arg(text)))
        << r.err.toStdString();
    EXPECT_EQ(ReadBytes(pdf), QByteArray("earlier worksheet"));
    if (!c.textIsFolder) {
      EXPECT_EQ(ReadBytes(text), QByteArray("earlier text"));
    }
    // Both names are still there and nothing has been added, so the temporary files are gone as
    // well.
    EXPECT_EQ(Entries(dir.path()), (QStringList{"out.pdf", "out.txt"}));
  }
}

TEST_F(ExportTest, OutputsKeepTheirModeAndLinks) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("real")));
  WriteBytes(Path("real/sheet.pdf"), "earlier worksheet");
  ASSERT_TRUE(QFile::setPermissions(Path("real/sheet.pdf"),
                                    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
  // A relative link target is resolved from the folder that holds the link, not from the current
  // folder, so this one leads to real/sheet.pdf beside out.pdf.
  ASSERT_TRUE(QFile::link(QStringLiteral("real/sheet.pdf"), Path("out.pdf")));
  const Outcome r = Export({kSample, QStringLiteral("-o"), Path("out.pdf")});
  ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
  // Renaming a new file onto the link's own name would turn the link into a plain file. The
  // exporter has to follow the link and replace the file behind it.
  EXPECT_TRUE(QFileInfo(Path("out.pdf")).isSymLink());
  EXPECT_TRUE(ReadBytes(Path("real/sheet.pdf")).startsWith("%PDF"));
  // 0640 is the mode set above: read and write for the owner, read for the group. A newly created
  // file would usually have another mode, so it must be carried over.
  EXPECT_EQ(std::filesystem::status(Path("real/sheet.pdf").toStdString()).permissions(),
            std::filesystem::perms(0640));
  // The listing covers the top folder only, where the link and the directory are; it does not look
  // inside real.
  EXPECT_EQ(Entries(dir_.path()), (QStringList{"out.pdf", "real"}));
}

TEST_F(ExportTest, ARowWithoutACommaIsNamedWithItsLineNumber) {
  const QString ana = MakeSet(dir_.path(), QStringLiteral("set"), QStringLiteral("雨が降る。\n"),
                              {QStringLiteral("雨")});
  const QString project = MakeProject(dir_.path(), QStringLiteral("p.prj"), {{ana, QStringLiteral("4")}});
  // MakeProject puts a comma in each row, so the faulty row is appended to the finished file as
  // raw bytes.
  QByteArray bytes = ReadBytes(project);
  bytes += QByteArray("lesson-without-comma.ana\r\n");
  WriteBytes(project, bytes);
  const Outcome r = Export({project, QStringLiteral("-o"), Path("out.pdf")});
  EXPECT_EQ(r.status, kExitFailure);
  // Lines are counted from 1: settings on 1, sentences on 2 to 4, the good row on 5 and the
  // appended one on 6, which makes it the second row of the list.
  EXPECT_EQ(r.err, project + QStringLiteral(" の 6 行目（選択リストの 2 行目）にカンマがないため、"
                                            "問題ファイルと選択肢の方式に分けられません: "
                                            "lesson-without-comma.ana\n"));
  EXPECT_FALSE(QFile::exists(Path("out.pdf")));
}

// --- A project opened from another folder -------------------------------------

// Opened by a double-click, the exporter (like the window) runs in a folder
// that is not the project's: relative rows are looked up beside the project
// when the current folder has no such file, and a file the current folder has
// wins.
TEST_F(ExportTest, RelativeRowsAreFoundBesideTheProjectWhenTheCurrentFolderLacksThem) {
  // (The sets are made with byte paths: the names stay ASCII here.)
  const QString classDir = Path(QStringLiteral("class"));
  const QString workDir = Path(QStringLiteral("work"));
  // mkpath creates the missing parents as well. The work folder stays empty for now, so the first
  // export cannot find the row there.
  ASSERT_TRUE(QDir().mkpath(classDir + QStringLiteral("/sets")) && QDir().mkpath(workDir));
  MakeSet(classDir + QStringLiteral("/sets"), QStringLiteral("water"), QStringLiteral("雨が降る。\n"),
          {QStringLiteral("雨")});
  // The row is stored as a relative path, unlike in the other tests, where MakeSet's full path is
  // used.
  const QString project = MakeProject(classDir, QStringLiteral("p.prj"),
                                      {{QStringLiteral("sets/water.ana"), QStringLiteral("4")}});
  // From here on the repository's relative paths, kSample among them, no longer resolve. TearDown
  // restores the folder that was current before SetUp, so other tests are not affected.
  ASSERT_TRUE(QDir::setCurrent(workDir));

  Outcome r = Export({project, QStringLiteral("-o"), Path("a.pdf"), QStringLiteral("--text"), Path("a.txt")});
  ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
  EXPECT_TRUE(FromSjis(ReadBytes(Path("a.txt")).toStdString()).contains(QStringLiteral("雨"))) << r.err.toStdString();

  // The same relative name in the current folder is the one taken.
  ASSERT_TRUE(QDir().mkpath(workDir + QStringLiteral("/sets")));
  // The same relative name with a different word, so the created text tells which of the two files
  // was read.
  MakeSet(workDir + QStringLiteral("/sets"), QStringLiteral("water"), QStringLiteral("雪が積もる。\n"),
          {QStringLiteral("雪")});
  r = Export({project, QStringLiteral("-o"), Path("b.pdf"), QStringLiteral("--text"), Path("b.txt")});
  ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
  const QString created = FromSjis(ReadBytes(Path("b.txt")).toStdString());
  EXPECT_TRUE(created.contains(QStringLiteral("雪")));
  // The word from the set beside the project must be absent: the file in the current folder takes
  // its place and is not added to it.
  EXPECT_FALSE(created.contains(QStringLiteral("雨")));
}

// --- Box texts that are no numbers --------------------------------------------

TEST_F(ExportTest, ABoxTextThatIsNoNumberKeepsTheStartValueWithAWarning) {
  // One set in one row is enough, since this test is about the settings and not about the sheet.
  const QString ana = MakeSet(dir_.path(), QStringLiteral("set"), QStringLiteral("雨が降る。\n"),
                              {QStringLiteral("雨")});
  // The five boxes cover a number with a letter behind it, a plain number, an empty text, a start
  // value and a number with a plus sign.
  const QString project = MakeProject(dir_.path(), QStringLiteral("p.prj"), {{ana, QStringLiteral("1")}},
                                      {"6a", "25", "", "30", "+12"});

  const LoadedProject loaded = LoadProject(FileRef{NativePathOf(project), ShownName(project)});
  // "6a" is not read as 6: the box is refused as a whole and the line pitch keeps its start value
  // 60. Likewise the empty box leaves the bottom margin at 30, while "+12" counts as 12.
  EXPECT_EQ(loaded.settings.LinePitch, 60);
  EXPECT_EQ(loaded.settings.MarginTop, 25);
  EXPECT_EQ(loaded.settings.MarginBottom, 30);
  EXPECT_EQ(loaded.settings.MarginLeft, 30);
  EXPECT_EQ(loaded.settings.MarginRight, 12);
  // One warning for each refused box, in the order of the boxes.
  EXPECT_EQ(loaded.warnings, (QStringList{QStringLiteral("'6a' は整数ではありません"),
                                          QStringLiteral("'' は整数ではありません")}));
  ASSERT_EQ(loaded.rows.size(), 1u);
  EXPECT_EQ(loaded.rows[0].path, ToSjis(ana));
  EXPECT_EQ(loaded.rows[0].pattern, "1");

  const Outcome r = Export({project, QStringLiteral("-o"), Path("out.pdf")});
  EXPECT_EQ(r.status, kExitOk);
  // On the command line each warning gets its own prefix and line. The status stays kExitOk and
  // the PDF is written, unlike with a bad font size, which stops the export.
  EXPECT_EQ(r.err, QStringLiteral("warning: '6a' は整数ではありません\nwarning: '' は整数ではありません\n"));
  EXPECT_TRUE(QFile::exists(Path("out.pdf")));
}

TEST(ExportSettings, OptionsSetWhatAProjectDoesNotHold) {
  WorksheetSettings s = WorksheetSettings::Defaults();
  // Options that were not given must leave the start settings as they are: print number 1, header,
  // name box and shuffle on, fixed brackets off.
  ApplyOptions(ExportOptions{}, s);
  EXPECT_EQ(s.PrnNum, 1);
  EXPECT_EQ(s.PrintNumOn, 1);
  EXPECT_EQ(s.NameBoxOn, 1);
  EXPECT_EQ(s.rgRandom, 1);
  EXPECT_EQ(s.rgBrackets, 0);

  ExportOptions o;
  o.printNumber = 12;
  o.nameBoxOn = false;
  o.shuffle = false;
  o.fixedBrackets = true;
  // Applied to the same settings object. printNumberOn was not touched, so PrintNumOn stays 1
  // although the number itself changes.
  ApplyOptions(o, s);
  EXPECT_EQ(s.PrnNum, 12);
  EXPECT_EQ(s.PrintNumOn, 1);
  EXPECT_EQ(s.NameBoxOn, 0);
  EXPECT_EQ(s.rgRandom, 0);
  EXPECT_EQ(s.rgBrackets, 1);
}

// --- Command line ------------------------------------------------------------

TEST(ExportArguments, AcceptsEveryOptionInItsForms) {
  // Mixes the accepted forms: a value after "=", one attached to -o, one in the next argument, a
  // number with a plus sign, and options on both sides of the project.
  const ParsedArguments p = ParseArguments(
      {QStringLiteral("--seed=7"), QStringLiteral("a.prj"), QStringLiteral("-oout.pdf"),
       QStringLiteral("--text"), QStringLiteral("t.txt"), QStringLiteral("--utf8"),
       QStringLiteral("--print-number"), QStringLiteral("+5"), QStringLiteral("--no-name-box"),
       QStringLiteral("--no-shuffle"), QStringLiteral("--fixed-brackets")});
  ASSERT_EQ(p.action, ParsedArguments::Action::Run) << p.error.toStdString();
  EXPECT_EQ(p.options.project, QStringLiteral("a.prj"));
  EXPECT_EQ(p.options.output, QStringLiteral("out.pdf"));
  EXPECT_EQ(p.options.textOutput, QStringLiteral("t.txt"));
  EXPECT_TRUE(p.options.utf8);
  EXPECT_EQ(p.options.printNumber, 5);
  EXPECT_TRUE(p.options.printNumberOn);
  EXPECT_FALSE(p.options.nameBoxOn);
  EXPECT_FALSE(p.options.shuffle);
  EXPECT_TRUE(p.options.fixedBrackets);
  EXPECT_EQ(p.options.seed, 7u);

  const ParsedArguments q = ParseArguments({QStringLiteral("--output=o.pdf"), QStringLiteral("--"),
                                            QStringLiteral("-odd.prj"), QStringLiteral("--seed"),
                                            QStringLiteral("1")});
  // After "--" everything is a name: the second name is one too many.
  EXPECT_EQ(q.action, ParsedArguments::Action::UsageError);
  // The same dashed name, now alone after "--", is accepted as the project. The seed is the
  // largest 32-bit unsigned value; one more is refused in the usage errors below.
  const ParsedArguments r = ParseArguments({QStringLiteral("--output=o.pdf"), QStringLiteral("--seed"),
                                            QStringLiteral("4294967295"), QStringLiteral("--"),
                                            QStringLiteral("-odd.prj")});
  ASSERT_EQ(r.action, ParsedArguments::Action::Run) << r.error.toStdString();
  EXPECT_EQ(r.options.project, QStringLiteral("-odd.prj"));
  EXPECT_EQ(r.options.seed, 4294967295u);
}

TEST(ExportArguments, VersionsAreAWholeNumberFromOneTo26) {
  // Without the option there is one version.
  EXPECT_EQ(ParseArguments({QStringLiteral("a.prj"), QStringLiteral("-o"), QStringLiteral("o.pdf")}).options.worksheet.versions,
            1);
  const std::pair<QStringList, int> accepted[] = {
      {{QStringLiteral("--versions"), QStringLiteral("1")}, 1},
      {{QStringLiteral("--versions=26")}, 26},
      {{QStringLiteral("--versions"), QStringLiteral("+3")}, 3},
      // One version leaves nothing to shuffle apart: the natural order is allowed.
      {{QStringLiteral("--versions=1"), QStringLiteral("--no-shuffle")}, 1},
  };
  for (const auto& [extra, versions] : accepted) {
    SCOPED_TRACE(extra.join(QLatin1Char(' ')).toStdString());
    const ParsedArguments p =
        ParseArguments(QStringList{QStringLiteral("a.prj"), QStringLiteral("-o"), QStringLiteral("o.pdf")} + extra);
    ASSERT_EQ(p.action, ParsedArguments::Action::Run) << p.error.toStdString();
    EXPECT_EQ(p.options.worksheet.versions, versions);
  }
}

TEST(ExportArguments, TheSwitchesBesideThePrintSettingsAreOffUnlessGiven) {
  const QStringList base{QStringLiteral("a.prj"), QStringLiteral("-o"), QStringLiteral("o.pdf")};
  // The base line alone gives the defaults; the later calls add switches to it, so a difference
  // comes from those switches.
  const WorksheetOptions plain = ParseArguments(base).options.worksheet;
  EXPECT_FALSE(plain.typeset);
  EXPECT_FALSE(plain.ruby);
  EXPECT_FALSE(plain.vertical);
  const ParsedArguments ruby = ParseArguments(base + QStringList{QStringLiteral("--ruby")});
  ASSERT_EQ(ruby.action, ParsedArguments::Action::Run) << ruby.error.toStdString();
  EXPECT_TRUE(ruby.options.worksheet.ruby);
  // One switch must not turn on another.
  EXPECT_FALSE(ruby.options.worksheet.vertical);
  const ParsedArguments both =
      ParseArguments(base + QStringList{QStringLiteral("--vertical"), QStringLiteral("--ruby"), QStringLiteral("--typeset")});
  ASSERT_EQ(both.action, ParsedArguments::Action::Run) << both.error.toStdString();
  EXPECT_TRUE(both.options.worksheet.ruby);
  EXPECT_TRUE(both.options.worksheet.vertical);
  EXPECT_TRUE(both.options.worksheet.typeset);
}

TEST(ExportArguments, UsageErrorsExitWithTwo) {
  const QString p = QStringLiteral("a.prj");
  const QString o = QStringLiteral("-o");
  const QString pdf = QStringLiteral("out.pdf");
  struct Case {
    QStringList args;
    // Only a part of the message, so the wording around it can change. It names the offending
    // argument or the rule that was broken.
    const char* mentions;
  } cases[] = {
      {{p, o, pdf, QStringLiteral("--colour")}, "unknown option '--colour'"},
      {{p, o, pdf, QStringLiteral("-x")}, "unknown option '-x'"},
      {{p}, "no output file"},
      {{o, pdf}, "no project"},
      {{p, QStringLiteral("b.prj"), o, pdf}, "only one project"},
      {{p, o}, "needs a value"},
      {{p, o, pdf, QStringLiteral("--seed")}, "needs a value"},
      {{p, o, pdf, QStringLiteral("--seed"), QStringLiteral("abc")}, "'abc' is no seed"},
      {{p, o, pdf, QStringLiteral("--seed"), QStringLiteral("-1")}, "'-1' is no seed"},
      {{p, o, pdf, QStringLiteral("--seed"), QStringLiteral("4294967296")}, "'4294967296' is no seed"},
      {{p, o, pdf, QStringLiteral("--seed"), QStringLiteral(" 5")}, "is no seed"},
      {{p, o, pdf, QStringLiteral("--print-number"), QStringLiteral("x")}, "'x' is no whole number"},
      {{p, o, pdf, QStringLiteral("--print-number=2147483648")}, "'2147483648' is no whole number"},
      {{p, o, pdf, QStringLiteral("--print-number"), QStringLiteral("3"), QStringLiteral("--no-print-number")},
       "exclude each other"},
      {{p, o, pdf, QStringLiteral("--no-shuffle=1")}, "takes no value"},
      {{p, o, pdf, QStringLiteral("--text"), QStringLiteral("./out.pdf")}, "the same file"},
      {{p, o, pdf, QStringLiteral("--html"), QStringLiteral("./out.pdf")}, "-o and --html name the same file"},
      {{p, QStringLiteral("--html"), QStringLiteral("w.html"), QStringLiteral("--text"), QStringLiteral("w.html")},
       "--text and --html name the same file"},
      {{p, QStringLiteral("--html"), QString()}, "web page file name is empty"},
      {{p, o, QString()}, "output file name is empty"},
      {{p, o, pdf, QStringLiteral("--versions"), QStringLiteral("0")}, "'0' is no number of versions"},
      {{p, o, pdf, QStringLiteral("--versions=27")}, "'27' is no number of versions: give a whole number from 1 to 26"},
      {{p, o, pdf, QStringLiteral("--versions"), QStringLiteral("two")}, "'two' is no number of versions"},
      {{p, o, pdf, QStringLiteral("--versions")}, "needs a value"},
      {{p, o, pdf, QStringLiteral("--no-shuffle"), QStringLiteral("--versions"), QStringLiteral("2")},
       "--no-shuffle and --versions 2 exclude each other"},
      {{p, o, pdf, QStringLiteral("--versions=3"), QStringLiteral("--no-shuffle")},
       "--no-shuffle and --versions 3 exclude each other"},
  };
  // The arguments are judged before any file is opened, so a.prj need not exist and no temporary
  // folder is needed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    const Outcome r = Export(c.args);
    // A usage error has a status of its own, so a script can tell a wrong command line from an
    // export that failed with kExitFailure.
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.mentions))) << r.err.toStdString();
    // The hint at --help goes to standard error with the message; standard output stays empty.
    EXPECT_TRUE(r.err.contains(QStringLiteral("--help")));
    EXPECT_TRUE(r.out.isEmpty());
  }
}

TEST(ExportArguments, HelpExplainsEveryOptionInEnglishAndJapanese) {
  // The command line has no output file, which would be a usage error by itself, but the request
  // for help takes precedence.
  const Outcome r = Export({QStringLiteral("a.prj"), QStringLiteral("--help")});
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_TRUE(r.err.isEmpty());
  const QString options[] = {"-o", "--output", "--text", "--html", "--utf8", "--print-number",
                             "--no-print-number", "--no-name-box", "--no-shuffle",
                             "--fixed-brackets", "--typeset", "--ruby", "--vertical", "--seed", "--versions",
                             "--help", "--version"};
  // The English part comes first and the Japanese one begins at this word. The position cuts the
  // text in two, so an option explained in only one language is found.
  const qsizetype japanese = r.out.indexOf(QStringLiteral("使い方"));
  ASSERT_GT(japanese, 0);
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage:")));
  for (const QString& option : options) {
    SCOPED_TRACE(option.toStdString());
    // Each option is explained in both parts, on a line of the option list.
    const QRegularExpression listed(QStringLiteral("^  (-h, |-o, )?") +
                                        QRegularExpression::escape(option) + QStringLiteral("[ ,]"),
                                    QRegularExpression::MultilineOption);
    // The pattern wants a space or a comma after the name, so the line for --versions does not
    // pass for --version. Multiline mode lets ^ match at each line of the part, not just at its
    // start.
    EXPECT_TRUE(listed.match(r.out.left(japanese)).hasMatch());
    EXPECT_TRUE(listed.match(r.out.mid(japanese)).hasMatch());
  }

  const Outcome v = Export({QStringLiteral("--version")});
  EXPECT_EQ(v.status, kExitOk);
  EXPECT_EQ(v.out, QStringLiteral("quorvane-export " QV_VERSION "\n"));
}

// --- The program itself ------------------------------------------------------

TEST(ExportProgram, RunsWithoutADisplayAndReportsItsStatus) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The test's own main sets QT_QPA_PLATFORM in this process when it is empty, and a child would
  // inherit it. Removing it, with the display variables, makes the program find a platform without
  // help.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  // As on a server without a login session: Qt would note this on standard error.
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));

  // The fixture is not used here, so the working directory is given to the child directly; kSample
  // depends on it. Status and error text are returned together.
  auto run = [&](const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QStringLiteral(QV_SOURCE_DIR));
    p.start(QStringLiteral(QV_EXPORT_BIN), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    // After a crash exitCode() means nothing, so -1 is returned in its place and cannot be taken
    // for success.
    return std::make_pair(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                          QString::fromUtf8(p.readAllStandardError()));
  };

  const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
  auto [status, err] = run({kSample, QStringLiteral("-o"), pdf, QStringLiteral("--seed"), QStringLiteral("3")});
  EXPECT_EQ(status, kExitOk) << err.toStdString();
  EXPECT_EQ(err, QString());  // nothing but the program's own messages
  EXPECT_TRUE(ReadBytes(pdf).startsWith("%PDF"));

  // std::tie assigns the new pair to the two names bound above, so the later runs reuse them.
  std::tie(status, err) = run({kSample, QStringLiteral("--bogus")});
  EXPECT_EQ(status, kExitUsage);
  EXPECT_TRUE(err.contains(QStringLiteral("unknown option '--bogus'"))) << err.toStdString();

  // The folder exists but the project does not, so the failure concerns the input and not the
  // place of the output.
  std::tie(status, err) = run({dir.filePath(QStringLiteral("none.prj")), QStringLiteral("-o"),
                               dir.filePath(QStringLiteral("x.pdf"))});
  EXPECT_EQ(status, kExitFailure);
  EXPECT_TRUE(err.contains(QStringLiteral("は開けません。"))) << err.toStdString();
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));
}

}  // namespace
}  // namespace qv::exporter
