// quorvane-export --typeset: the option on the command line, and two
// worksheets written to PDF whose rows are read back with pdftotext -bbox: no
// row of the typeset pages starts with a character that may not start one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "CommandLine.h"
#include "Cp932Codec.h"
#include "ExportCommand.h"
#include "ExportFixture.h"
#include "builder/LineBreakRules.h"
#include "files/ProjectFile.h"
#include "files/QuestionFileSet.h"
#include "files/TextFile.h"
#include "text/SjisConstants.h"

namespace qv::exporter {
namespace {

const QString kSample = QStringLiteral("examples/sample.prj");

bool HavePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// One row of a page as pdftotext finds it: its first word.
struct RowStart {
  int page;
  double y;
  QString word;
};

QString DecodeEntities(QString text) {
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return text;
}

// The words of every page, grouped into rows by their top (rows stand a
// line pitch apart), and the leftmost word of each row.
std::vector<RowStart> RowStarts(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000)) return {};
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression tag(
      QStringLiteral("<page [^>]*>|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  std::vector<RowStart> starts;
  int page = -1;
  struct Word {
    double x, y;
    QString text;
  };
  std::vector<Word> words;
  auto flush = [&] {
    // Rows: words whose tops lie within a few points of each other.
    std::vector<std::vector<Word>> rows;
    for (const Word& w : words) {
      auto it = std::find_if(rows.begin(), rows.end(),
                             [&](const std::vector<Word>& r) { return std::abs(r.front().y - w.y) < 5.0; });
      if (it == rows.end()) {
        rows.push_back({w});
      } else {
        it->push_back(w);
      }
    }
    for (const auto& r : rows) {
      const Word& first = *std::min_element(r.begin(), r.end(), [](const Word& a, const Word& b) { return a.x < b.x; });
      starts.push_back({page, first.y, first.text});
    }
    words.clear();
  };
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith(QStringLiteral("<page"))) {
      flush();
      ++page;
      continue;
    }
    words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), DecodeEntities(m.captured(3))});
  }
  flush();
  return starts;
}

// Rows that start with a character that may not start a row.
QStringList ForbiddenStarts(const QString& pdf) {
  QStringList found;
  for (const RowStart& start : RowStarts(pdf)) {
    if (start.word.isEmpty()) continue;
    const QString first = start.word.left(start.word.front().isHighSurrogate() ? 2 : 1);
    if (MayNotStartRow(LineBreakClassOf(ToSjis(first)))) {
      found << QStringLiteral("page %1 y %2: %3").arg(start.page + 1).arg(start.y).arg(start.word);
    }
  }
  return found;
}

// A question file set with a hole at the first place of each word; returns
// the path of its hole file.
QString WriteSet(const QString& dir, const QString& base, const QStringList& lines, const QStringList& words,
                 const QStringList& decoys) {
  QuestionSetContent content;
  content.text = ToSjis(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  for (const QString& word : words) {
    const std::string w = ToSjis(word);
    std::size_t pos = content.text.find(w);
    while (pos != std::string::npos && !IsCharBoundary(content.text, pos)) pos = content.text.find(w, pos + 1);
    EXPECT_NE(pos, std::string::npos) << word.toStdString();
    content.holes.push_back({"2", std::to_string(pos), std::to_string(w.size()), w});
  }
  std::sort(content.holes.begin(), content.holes.end(),
            [](const HoleLine& a, const HoleLine& b) { return std::stoul(a.start) < std::stoul(b.start); });
  content.decoys = ToSjis(decoys.join(QStringLiteral("\r\n")));
  WriteQuestionFileSet(ToSjis(QDir(dir).filePath(base + QStringLiteral(".txt"))), content, BytesAsNativePath);
  return QDir(dir).filePath(base + QStringLiteral(".ana"));
}

// Lines full of what the line-breaking rules are about: full stops and
// commas, closing brackets, small kana, prolonged sound marks, opening
// brackets, and the holes' brackets.
QStringList TrapLines() {
  const QStringList pieces = {QStringLiteral("水は、"),   QStringLiteral("「雲」となり"), QStringLiteral("やがて雨になる。"),
                              QStringLiteral("ちょっと"), QStringLiteral("コーヒーの"),  QStringLiteral("（注）"),
                              QStringLiteral("なぜ？"),   QStringLiteral("人々の"),          QStringLiteral("ふたたび、")};
  QStringList lines;
  for (int line = 0; line < 8; ++line) {
    QString text = QStringLiteral("海");  // a line's own start is no break
    for (int i = 0; i < 30; ++i) text += pieces[(i * 5 + line * 3) % pieces.size()];
    lines << text;
  }
  return lines;
}

class ExportTypesetTest : public ExportTest {
 protected:
  // A project of the trap lines under patterns 1, 2 and 4.
  QString TrapProject() {
    QStringList lines = TrapLines();
    // Each hole word put into the text once, so the holes fall all over it.
    const QStringList words = {QStringLiteral("蒸発"), QStringLiteral("凝結"), QStringLiteral("降水"),
                               QStringLiteral("地下水"), QStringLiteral("水蒸気"), QStringLiteral("氷")};
    for (qsizetype i = 0; i < words.size(); ++i) {
      QString& line = lines[(i * 2 + 1) % lines.size()];
      line.insert(static_cast<qsizetype>(17 + i * 13), words[i]);
    }
    const QString ana = WriteSet(dir_.path(), QStringLiteral("trap"), lines, words,
                                 {QStringLiteral("ちょっとした雨つぶ"), QStringLiteral("霧"), QStringLiteral("海流")});
    ProjectContent p;
    p.fontName = SjisString(sjis::kFontMincho);
    p.fontSize = 11;
    p.boxTexts = {"60", "30", "30", "30", "30"};
    p.sentences = {SjisString(sjis::kDefaultSentence1), SjisString(sjis::kDefaultSentence2),
                   SjisString(sjis::kDefaultSentence3)};
    for (const char* digit : {"1", "2", "4"}) p.rows.push_back({ToSjis(ana), digit});
    const QString path = Path(QStringLiteral("trap.prj"));
    WriteProjectFile(ToSjis(path), p, BytesAsNativePath);
    return path;
  }
};

TEST_F(ExportTypesetTest, NoTypesetRowStartsWithACharacterThatMayNotStartOne) {
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  struct Worksheet {
    const char* what;
    QString project;
    bool plainHasSome;  // the check does find such rows in the plain pages
  } worksheets[] = {{"the sample", kSample, false}, {"a text full of traps", TrapProject(), true}};
  for (const Worksheet& w : worksheets) {
    SCOPED_TRACE(w.what);
    QString err;
    ASSERT_EQ(ExportStatus({w.project, QStringLiteral("-o"), Path("plain.pdf"), QStringLiteral("--no-shuffle")}, &err),
              kExitOk)
        << err.toStdString();
    ASSERT_EQ(ExportStatus({w.project, QStringLiteral("-o"), Path("typeset.pdf"), QStringLiteral("--no-shuffle"),
                   QStringLiteral("--typeset")},
                  &err),
              kExitOk)
        << err.toStdString();
    ASSERT_GT(RowStarts(Path("typeset.pdf")).size(), 20u);
    const QStringList typeset = ForbiddenStarts(Path("typeset.pdf"));
    EXPECT_TRUE(typeset.isEmpty()) << typeset.join(QLatin1Char('\n')).toStdString();
    if (w.plainHasSome) {
      EXPECT_FALSE(ForbiddenStarts(Path("plain.pdf")).isEmpty());
    }
  }
}

TEST_F(ExportTypesetTest, TheCreatedProblemTextDoesNotChange) {
  for (const bool typeset : {false, true}) {
    QStringList args{kSample, QStringLiteral("-o"), Path("s.pdf"), QStringLiteral("--text"),
                     Path(typeset ? "t.txt" : "p.txt"), QStringLiteral("--seed"), QStringLiteral("5")};
    if (typeset) args << QStringLiteral("--typeset");
    QString err;
    ASSERT_EQ(ExportStatus(args, &err), kExitOk) << err.toStdString();
  }
  QFile plain(Path("p.txt")), typeset(Path("t.txt"));
  ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
  ASSERT_TRUE(typeset.open(QIODevice::ReadOnly));
  const QByteArray text = plain.readAll();
  EXPECT_FALSE(text.isEmpty());
  EXPECT_EQ(typeset.readAll(), text);
}

TEST(ExportTypesetArguments, TheOptionIsOffUnlessGivenAndExplainedInBothLanguages) {
  const ParsedArguments plain = ParseArguments({QStringLiteral("a.prj"), QStringLiteral("-o"), QStringLiteral("o.pdf")});
  ASSERT_EQ(plain.action, ParsedArguments::Action::Run);
  EXPECT_FALSE(plain.options.worksheet.typeset);

  const ParsedArguments on = ParseArguments(
      {QStringLiteral("--typeset"), QStringLiteral("a.prj"), QStringLiteral("-o"), QStringLiteral("o.pdf")});
  ASSERT_EQ(on.action, ParsedArguments::Action::Run) << on.error.toStdString();
  EXPECT_TRUE(on.options.worksheet.typeset);

  const ParsedArguments valued = ParseArguments(
      {QStringLiteral("a.prj"), QStringLiteral("-o"), QStringLiteral("o.pdf"), QStringLiteral("--typeset=1")});
  EXPECT_EQ(valued.action, ParsedArguments::Action::UsageError);

  const QString help = HelpText();
  const qsizetype japanese = help.indexOf(QStringLiteral("使い方"));
  ASSERT_GT(japanese, 0);
  EXPECT_TRUE(help.left(japanese).contains(QStringLiteral("\n  --typeset ")));
  EXPECT_TRUE(help.mid(japanese).contains(QStringLiteral("\n  --typeset ")));
  EXPECT_TRUE(help.mid(japanese).contains(QStringLiteral("体裁を整える")));
}

}  // namespace
}  // namespace qv::exporter
