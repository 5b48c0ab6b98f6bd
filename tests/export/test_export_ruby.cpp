// quorvane-export --ruby on an Aozora Bunko style text of our own: the sheets
// show no mark of the notation and not the list of marks, the readings in the
// PDF are smaller than their bases and stand on them, and the created-problem
// text is the same as without the option.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <sstream>
#include <vector>

#include "ExportCommand.h"
#include "ExportFixture.h"

namespace qv::exporter {
namespace {

const QString kAozora = QStringLiteral("tests/data/aozora/momotaro.prj");

int Exported(const QStringList& args, std::string* err = nullptr) {
  std::ostringstream out, error;
  const int status = RunCommand(args, out, error);
  if (err) *err = error.str();
  return status;
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool HavePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

QString PdfToText(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A word of pdftotext -bbox, in points from the page's top left.
struct Word {
  double xMin, yMin, xMax, yMax;
  QString text;
};

std::vector<Word> WordsOfFirstPage(const QString& pdf) {
  const QString xhtml = PdfToText({QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                   QStringLiteral("1"), pdf, QStringLiteral("-")});
  static const QRegularExpression word(QStringLiteral(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  std::vector<Word> words;
  for (auto m = word.globalMatch(xhtml); m.hasNext();) {
    const auto w = m.next();
    words.push_back({w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                     w.captured(4).toDouble(), w.captured(5)});
  }
  return words;
}

TEST_F(ExportTest, AnAozoraTextPrintsCleanWithReadings) {
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  std::string err;
  ASSERT_EQ(Exported({kAozora, QStringLiteral("--ruby"), QStringLiteral("--seed"), QStringLiteral("3"),
                 QStringLiteral("-o"), Path("on.pdf"), QStringLiteral("--text"), Path("on.txt")}, &err),
            kExitOk)
      << err;
  ASSERT_EQ(Exported({kAozora, QStringLiteral("--seed"), QStringLiteral("3"), QStringLiteral("-o"), Path("off.pdf"),
                 QStringLiteral("--text"), Path("off.txt")}),
            kExitOk);

  const QString on = PdfToText({QStringLiteral("-enc"), QStringLiteral("UTF-8"), Path("on.pdf"), QStringLiteral("-")});
  for (const QString& mark : {QStringLiteral("《"), QStringLiteral("》"), QStringLiteral("｜"), QStringLiteral("［＃")}) {
    EXPECT_FALSE(on.contains(mark)) << mark.toStdString();
  }
  EXPECT_FALSE(on.contains(QStringLiteral("テキスト中に現れる記号について")));
  EXPECT_TRUE(on.contains(QStringLiteral("桃太郎")));      // the title
  EXPECT_TRUE(on.contains(QStringLiteral("※が家来")));     // the gaiji keeps its mark
  EXPECT_TRUE(on.contains(QStringLiteral("底本：")));      // the colophon is text
  // Without the option the notation prints as the text it is.
  const QString off = PdfToText({QStringLiteral("-enc"), QStringLiteral("UTF-8"), Path("off.pdf"), QStringLiteral("-")});
  EXPECT_TRUE(off.contains(QStringLiteral("《むかし》")));

  // The created-problem text is text: the same either way, notation and all.
  const QByteArray text = Bytes(Path("on.txt"));
  EXPECT_FALSE(text.isEmpty());
  EXPECT_EQ(text, Bytes(Path("off.txt")));
}

TEST_F(ExportTest, ReadingsInThePdfAreSmallerAndStandOnTheirBases) {
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  ASSERT_EQ(Exported({kAozora, QStringLiteral("--ruby"), QStringLiteral("-o"), Path("on.pdf")}), kExitOk);
  const std::vector<Word> words = WordsOfFirstPage(Path("on.pdf"));
  const auto first = [&](const QString& text) {
    for (const Word& w : words) {
      if (w.text == text) return w;
    }
    ADD_FAILURE() << "no word " << text.toStdString();
    return Word{};
  };
  for (const auto& [baseText, readingText] : {std::pair{QStringLiteral("昔"), QStringLiteral("むかし")},
                                              std::pair{QStringLiteral("桃"), QStringLiteral("もも")}}) {
    const Word base = first(baseText);
    const Word reading = first(readingText);
    const double baseHeight = base.yMax - base.yMin;
    const double readingHeight = reading.yMax - reading.yMin;
    EXPECT_NEAR(readingHeight, baseHeight / 2, baseHeight * 0.1) << readingText.toStdString();
    // Above the base, touching it, and centred over it.
    EXPECT_LE(reading.yMax, base.yMin + 0.5) << readingText.toStdString();
    EXPECT_GE(reading.yMax, base.yMin - baseHeight * 0.25) << readingText.toStdString();
    EXPECT_NEAR((reading.xMin + reading.xMax) / 2, (base.xMin + base.xMax) / 2, 1.0) << readingText.toStdString();
  }
}

TEST_F(ExportTest, TheWebPageSetsReadingsAsRubyAndFetchesNothing) {
  ASSERT_EQ(Exported({kAozora, QStringLiteral("--ruby"), QStringLiteral("--html"), Path("on.html")}), kExitOk);
  const QString page = QString::fromUtf8(Bytes(Path("on.html")));
  EXPECT_TRUE(page.contains(QStringLiteral("<ruby>昔<rt>むかし</rt></ruby>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<ruby>黍団子<rt><span class=\"blank\"")));
  EXPECT_FALSE(page.contains(QStringLiteral("《")));
  EXPECT_FALSE(page.contains(QStringLiteral("src=")));
  EXPECT_FALSE(page.contains(QStringLiteral("http:")) || page.contains(QStringLiteral("https:")));
}

}  // namespace
}  // namespace qv::exporter
