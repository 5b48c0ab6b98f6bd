// quorvane-export --vertical: the sample set in columns, read back with
// pdftotext -bbox column by column (right to left, top to bottom), and the
// created-problem text the same as without the option.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "CommandLine.h"
#include "Cp932Codec.h"
#include "ExportCommand.h"
#include "ExportFixture.h"
#include "text/SjisConstants.h"

namespace qv::exporter {
namespace {

const QString kSample = QStringLiteral("examples/sample.prj");

// The columns of each page as pdftotext -bbox finds its words: words whose
// centres stand within a few points across are one column; columns from right
// to left, each read top to bottom.
std::vector<QStringList> ColumnsOfPages(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                        pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000)) return {};
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression tag(QStringLiteral(
      "<page [^>]*>|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
  struct Word {
    double x, y;
    QString text;
  };
  std::vector<QStringList> pages;
  std::vector<Word> words;
  auto flush = [&] {
    if (words.empty() && pages.empty()) return;
    std::vector<std::vector<Word>> columns;
    for (const Word& w : words) {
      auto it = std::find_if(columns.begin(), columns.end(),
                             [&](const std::vector<Word>& c) { return std::abs(c.front().x - w.x) < 4.0; });
      if (it == columns.end()) {
        columns.push_back({w});
      } else {
        it->push_back(w);
      }
    }
    std::sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a.front().x > b.front().x; });
    QStringList texts;
    for (auto& c : columns) {
      std::stable_sort(c.begin(), c.end(), [](const Word& a, const Word& b) { return a.y < b.y; });
      QString text;
      for (const Word& w : c) text += w.text;
      texts << text;
    }
    pages.push_back(texts);
    words.clear();
  };
  bool started = false;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith(QStringLiteral("<page"))) {
      if (started) flush();
      started = true;
      continue;
    }
    words.push_back({(m.captured(1).toDouble() + m.captured(3).toDouble()) / 2, m.captured(2).toDouble(), m.captured(4)});
  }
  if (started) flush();
  return pages;
}

// pdftotext's reading of a PDF (UTF-8), in its default mode or with more options.
QString PdfText(const QString& pdf, const QStringList& options = {}) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), options + QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                             QStringLiteral("-")});
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString WithoutSpace(QString text) {
  static const QRegularExpression space(QStringLiteral("\\s"));
  return text.remove(space);
}

// The lines of the first question text in a created-problem text (UTF-8):
// those after the first marker line, up to the next.
QStringList FirstQuestionText(const QString& created) {
  QStringList lines;
  bool inText = false;
  for (const QString& line : created.split(QRegularExpression(QStringLiteral("\r?\n")))) {
    if (line.startsWith(QStringLiteral("＊＊＊＊＊"))) {
      if (inText) break;
      inText = true;
    } else if (inText) {
      lines << line;
    }
  }
  return lines;
}

QString Utf8Of(std::string_view sjis) {
  QString text = FromSjis(sjis);
  text.remove(QChar(0x3000));  // ideographic blanks are space in a column
  return text;
}

using ExportVerticalTest = ExportTest;

TEST_F(ExportVerticalTest, ColumnsReadRightToLeftAndTopToBottomAsTheTextIsWritten) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
  QString err;
  ASSERT_EQ(ExportStatus({kSample, QStringLiteral("-o"), Path("v.pdf"), QStringLiteral("--vertical"),
                          QStringLiteral("--no-shuffle"), QStringLiteral("--print-number"), QStringLiteral("12")},
                         &err),
            kExitOk)
      << err.toStdString();
  const std::vector<QStringList> pages = ColumnsOfPages(Path("v.pdf"));
  ASSERT_GE(pages.size(), 2u);
  const QStringList& first = pages.front();
  ASSERT_GE(first.size(), 4);
  // At the right edge the print number (its number upright in one cell),
  // then the name box's brackets, then the first set's instruction sentence
  // and its text, column after column.
  EXPECT_EQ(first[0], QStringLiteral("問題No.12"));
  EXPECT_EQ(first[1], QStringLiteral("（）"));
  EXPECT_EQ(first[2], Utf8Of(sjis::kDefaultSentence1));
  EXPECT_EQ(first[3], QStringLiteral("水の循環"));
  EXPECT_EQ(first[4], QStringLiteral("地球の水は、すがたを変えながら海と陸と空のあいだをめぐっている。"));
}

TEST_F(ExportVerticalTest, PdfTextReadsColumnByColumnAsTheSheetIsWritten) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
  QString err;
  ASSERT_EQ(ExportStatus({kSample, QStringLiteral("-o"), Path("v.pdf"), QStringLiteral("--vertical"),
                          QStringLiteral("--text"), Path("v.txt"), QStringLiteral("--utf8"), QStringLiteral("--seed"),
                          QStringLiteral("3")},
                         &err),
            kExitOk)
      << err.toStdString();
  const QStringList question = FirstQuestionText(QString::fromUtf8(ReadAll(Path("v.txt"))));
  ASSERT_GE(question.size(), 4);
  // In the layout mode each column is a line, the columns from the right:
  // the question text reads on, 、。 and small kana and brackets in place.
  EXPECT_TRUE(WithoutSpace(PdfText(Path("v.pdf"), {QStringLiteral("-layout")})).contains(WithoutSpace(question.join(""))))
      << question.join("\n").toStdString();
  // In the default mode too, each column is a line of its own where no
  // wide blank parts it (blanks wider than a character and a half part a
  // line in horizontal sheets as well); those lines come in their order.
  const QStringList lines = PdfText(Path("v.pdf")).split(QLatin1Char('\n'));
  qsizetype from = 0;
  int whole = 0;
  for (const QString& line : question) {
    if (line.isEmpty() || line.contains(QLatin1Char('('))) continue;
    const qsizetype at = lines.indexOf(line, from);
    EXPECT_GE(at, 0) << line.toStdString();
    if (at >= 0) from = at + 1;
    ++whole;
  }
  EXPECT_GE(whole, 3);
}

TEST_F(ExportVerticalTest, CreatedTextIsTheSameWithOrWithoutColumns) {
  QString err;
  const QStringList common{kSample, QStringLiteral("--seed"), QStringLiteral("5")};
  ASSERT_EQ(ExportStatus(common + QStringList{QStringLiteral("-o"), Path("h.pdf"), QStringLiteral("--text"), Path("h.txt")}, &err),
            kExitOk)
      << err.toStdString();
  ASSERT_EQ(ExportStatus(common + QStringList{QStringLiteral("-o"), Path("v.pdf"), QStringLiteral("--text"), Path("v.txt"),
                                              QStringLiteral("--vertical")},
                         &err),
            kExitOk)
      << err.toStdString();
  EXPECT_FALSE(ReadAll(Path("h.txt")).isEmpty());
  EXPECT_EQ(ReadAll(Path("h.txt")), ReadAll(Path("v.txt")));
  EXPECT_NE(ReadAll(Path("h.pdf")), ReadAll(Path("v.pdf")));
}

}  // namespace
}  // namespace qv::exporter
