// Nothing moves on the page: the display lists of the sample project and of the
// benchmarks' 100-set project (every text run with its place, font and the
// place its last glyph ends; every line), their created-problem texts and the
// text a PDF reader finds in their worksheets are kept equal to the files in
// tests/export/golden, made with a fixed seed.
//
// After a deliberate change of the layout, run the test with QV_UPDATE_GOLDEN=1
// to write the files anew, and review their diff.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "ExportFixture.h"
#include "BenchProject.h"
#include "Cp932Codec.h"
#include "ExportCommand.h"
#include "ExportWorksheet.h"

namespace qv::exporter {
namespace {

constexpr std::uint32_t kSeed = 1;

QString GoldenPath(const QString& name) {
  return QStringLiteral(QV_SOURCE_DIR "/tests/export/golden/") + name;
}

bool Updating() { return qEnvironmentVariableIsSet("QV_UPDATE_GOLDEN"); }

// Compares with the golden file, or writes it when updating. On a difference
// the first differing line is shown.
void ExpectGolden(const QString& name, const QByteArray& actual) {
  const QString path = GoldenPath(name);
  if (Updating()) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(actual);
    return;
  }
  const QByteArray expected = ReadAll(path);
  ASSERT_FALSE(expected.isEmpty()) << "no golden file " << path.toStdString();
  if (expected == actual) return;
  const QList<QByteArray> e = expected.split('\n');
  const QList<QByteArray> a = actual.split('\n');
  qsizetype i = 0;
  while (i < e.size() && i < a.size() && e[i] == a[i]) ++i;
  ADD_FAILURE() << name.toStdString() << " differs first at line " << i + 1 << "\n  golden: "
                << (i < e.size() ? e[i].toStdString() : "(end)")
                << "\n  now:    " << (i < a.size() ? a[i].toStdString() : "(end)");
}

std::string Mm(double units) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", units / 10.0);
  return buf;
}

std::string ColourText(Rgb c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

// One line per operation, in millimetres to 0.01 mm; texts in UTF-8.
QByteArray DumpPages(const PreviewDocument& doc) {
  std::ostringstream out;
  out << "paper " << Mm(doc.PaperWidth()) << " x " << Mm(doc.PaperHeight()) << " mm, "
      << doc.PageCount() << " pages\n";
  int number = 0;
  for (const Page& page : doc.Pages()) {
    out << "page " << ++number << '\n';
    for (const DrawOp& op : page.ops) {
      if (const auto* t = std::get_if<TextOp>(&op)) {
        const double width = doc.Measurer().Width(t->text, t->font);
        out << "text " << Mm(t->x) << ' ' << Mm(t->y) << " to " << Mm(t->x + width) << " font \""
            << FromSjis(t->font.name).toStdString() << "\" " << t->font.height
            << (t->font.bold ? " bold" : "") << (t->font.italic ? " italic" : "") << ' '
            << ColourText(t->font.color) << (t->transparent ? " clear" : " opaque") << " \""
            << FromSjis(t->text).toStdString() << "\"\n";
      } else if (const auto* l = std::get_if<LineOp>(&op)) {
        out << "line " << Mm(l->x1) << ' ' << Mm(l->y1) << " to " << Mm(l->x2) << ' ' << Mm(l->y2)
            << " pen " << l->pen.width << ' ' << ColourText(l->pen.color) << '\n';
      }
    }
  }
  return QByteArray::fromStdString(out.str());
}

QByteArray PdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                        QStringLiteral("-")});
  if (!p.waitForFinished(120000)) return {};
  return p.readAllStandardOutput();
}

// The worksheet of a project as the export command builds it, with its
// default options and a fixed seed; relative paths in the project are taken
// from `base`.
std::optional<ExportWorksheet> Build(const QString& project, const std::filesystem::path& base) {
  ExportOptions options;
  options.project = project;
  options.seed = kSeed;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(base.string()));
  std::ostringstream err;
  std::optional<ExportWorksheet> built = BuildWorksheet(options, err);
  QDir::setCurrent(previous);
  EXPECT_TRUE(built.has_value()) << err.str();
  return built;
}

// The golden files of one project: display list, created-problem text, and the
// text of the PDF written by the command.
void CheckProject(const QString& name, const QString& project, const std::filesystem::path& base) {
  const std::optional<ExportWorksheet> built = Build(project, base);
  ASSERT_TRUE(built.has_value());
  ExpectGolden(name + QStringLiteral(".pages.txt"), DumpPages(*built->document));
  const SjisString created = built->created.Text();
  ExpectGolden(name + QStringLiteral(".created.txt"), QByteArray::fromStdString(created));

  // The command itself builds the same worksheet and writes the same text.
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  const QString pdf = out.filePath(QStringLiteral("w.pdf"));
  const QString text = out.filePath(QStringLiteral("w.txt"));
  const QString previous = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(base.string()));
  std::ostringstream o, e;
  const int status = RunCommand({project, QStringLiteral("-o"), pdf, QStringLiteral("--text"), text,
                                 QStringLiteral("--seed"), QString::number(kSeed)},
                                o, e);
  QDir::setCurrent(previous);
  ASSERT_EQ(status, kExitOk) << e.str();
  EXPECT_EQ(ReadAll(text).toStdString(), created);

  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
    GTEST_SKIP() << "pdftotext is not installed";
  }
  ExpectGolden(name + QStringLiteral(".pdftext.txt"), PdfText(pdf));
}

TEST(Golden, SampleProjectStaysAsItWas) {
  CheckProject(QStringLiteral("sample"), QStringLiteral(QV_SOURCE_DIR "/examples/sample.prj"),
               std::filesystem::path(QV_SOURCE_DIR));
}

TEST(Golden, HundredSetProjectStaysAsItWas) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::filesystem::path base(dir.path().toStdString());
  const std::filesystem::path project = bench::WriteBenchProject(base);
  CheckProject(QStringLiteral("hundred_sets"), QString::fromStdString(project.string()), base);
}

}  // namespace
}  // namespace qv::exporter
