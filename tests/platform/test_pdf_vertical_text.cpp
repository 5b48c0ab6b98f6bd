// The columns of a vertical sheet in a PDF read column by column: the
// upright glyphs rewritten onto a vertical copy of their font, the pages
// painted exactly as Qt wrote them, and any other file left as it was.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

#include "Cp932Codec.h"
#include "PagePrinter.h"
#include "PdfExport.h"
#include "PdfFile.h"
#include "PdfSyntax.h"
#include "PdfVerticalText.h"
#include "TplPrev.h"
#include "builder/CreatedText.h"
#include "builder/WorksheetDrawer.h"

namespace qv {
namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");

// The pages as QPdfWriter writes them for WritePdf, without any rewriting.
QByteArray QtPdf(const TplPrev& doc) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(QStringLiteral("印刷プレビュー"));
    writer.setCreator(QStringLiteral("Quorvane"));
    writer.setResolution(600);
    EXPECT_TRUE(PrintPages(writer, doc, 1, doc.PageCount()));
  }
  return bytes;
}

// One page of columns from the right, each text in a column of its own.
void DrawColumns(TplPrev& doc, const QStringList& columns) {
  doc.SetForceA4(true);
  doc.StartDocument();
  doc.SetFontName(ToSjis(kMincho));
  doc.SetFontSize(11);
  for (int i = 0; i < columns.size(); ++i) doc.DrawColumnText(1800 - 70 * i, 300, ToSjis(columns[i]));
  doc.EndDocument();
}

// A vertical worksheet holding what columns set apart: 、。 and small kana
// moved in their cells, brackets and dashes turned, digits side by side,
// Latin turned.
void DrawVerticalSheet(TplPrev& doc) {
  WorksheetSettings settings = WorksheetSettings::Defaults();
  settings.PrnFontName = ToSjis(kMincho);
  settings.QSentence1 = ToSjis(QStringLiteral("次の文章の（　）にあてはまるものを選び、記号で答えなさい。"));
  AssembledSets sets;
  SetAssembly set;
  set.pattern = 1;
  set.questionLines = {ToSjis(QStringLiteral("「ちょっと待って。」と、きゃっと言った。(  )はH2Oで、12時にコーヒーを飲む。")),
                       ToSjis(QStringLiteral("ぁぃぅぇぉっゃゅょ〜ー　ＡＢＣ１２３　Tokyo 2026年……。"))};
  set.answerLines = set.questionLines;
  set.choices = {ToSjis(QStringLiteral("①水")), ToSjis(QStringLiteral("②雲"))};
  set.answerKey = {ToSjis(QStringLiteral("①"))};
  sets.Append(set);
  doc.SetForceA4(true);
  WorksheetOptions options;
  options.vertical = true;
  CreatedText created;
  WorksheetDrawer(doc, settings, options).DrawDocument(sets, created);
}

bool HaveTool(const QString& name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

QByteArray RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000)) return {};
  return p.readAllStandardOutput();
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

// The pages rendered by pdftoppm (PNG) or Ghostscript (PGM), one file's bytes per page.
QList<QByteArray> Rendered(const QTemporaryDir& dir, const QString& pdf, bool ghostscript) {
  const QString prefix = dir.filePath(QFileInfo(pdf).baseName() + (ghostscript ? "-gs" : "-pp"));
  if (ghostscript) {
    RunTool("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pgmraw", "-r100",
                   "-sOutputFile=" + prefix + "-%d.pgm", pdf});
  } else {
    RunTool("pdftoppm", {"-r", "72", "-png", pdf, prefix});
  }
  QList<QByteArray> pages;
  const QDir folder(dir.path());
  for (const QString& name : folder.entryList({QFileInfo(prefix).fileName() + "-*"}, QDir::Files, QDir::Name)) {
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::ReadOnly)) pages << file.readAll();
  }
  return pages;
}

QStringList Lines(const QByteArray& text) {
  QStringList lines;
  for (QString line : QString::fromUtf8(text).split(QRegularExpression("[\n\f]"))) {
    line.remove(QRegularExpression(QStringLiteral("\\s")));
    if (!line.isEmpty()) lines << line;
  }
  return lines;
}

// ------------------------------------------------------------- reading back

TEST(PdfVerticalText, ColumnsReadAsLinesFromRightToLeft) {
  if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  const QStringList columns{QStringLiteral("「吾輩は猫である。」"), QStringLiteral("名前は、まだ無い。"),
                            QStringLiteral("きゃっと言って(に)げた……"), QStringLiteral("ちょっと待ってね、ぼく。")};
  TplPrev doc;
  DrawColumns(doc, columns);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The PDF of the exports and the one printed to a file from the print dialog.
  const QString written = dir.filePath("written.pdf");
  ASSERT_TRUE(WritePdf(doc, written));
  const QString printed = dir.filePath("printed.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    ASSERT_TRUE(PrintPages(printer, doc, 1, 1));
  }
  for (const QString& path : {written, printed}) {
    // Each column one line, as written, the rightmost first; in the layout
    // mode as well.
    EXPECT_EQ(Lines(RunTool("pdftotext", {"-enc", "UTF-8", path, "-"})), columns) << path.toStdString();
    EXPECT_EQ(Lines(RunTool("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"})), columns) << path.toStdString();
  }
}

TEST(PdfVerticalText, PagesRenderAsQtWroteThem) {
  if (!HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  TplPrev doc;
  DrawVerticalSheet(doc);
  const QByteArray written = QtPdf(doc);
  QByteArray rewritten = written;
  ASSERT_TRUE(RewriteVerticalText(rewritten));
  EXPECT_NE(rewritten, written);
  // The same file with its text rewritten, not a second layer of text.
  EXPECT_LT(rewritten.size(), written.size() * 11 / 10);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString before = WriteFile(dir, "before.pdf", written);
  const QString after = WriteFile(dir, "after.pdf", rewritten);
  // Nothing moved: every pixel the same, in poppler and in Ghostscript
  // (which reads the position vectors its own way).
  for (const bool ghostscript : {false, true}) {
    if (ghostscript && !HaveTool("gs")) continue;
    const QList<QByteArray> a = Rendered(dir, before, ghostscript);
    const QList<QByteArray> b = Rendered(dir, after, ghostscript);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(a == b) << (ghostscript ? "Ghostscript" : "pdftoppm");
  }
}

// ------------------------------------------------------------- the rewriting

TEST(PdfVerticalText, UprightGlyphsGoOntoAVerticalCopyOfTheirFont) {
  TplPrev doc;
  DrawVerticalSheet(doc);
  QByteArray pdf = QtPdf(doc);
  const int fonts = pdf.count("/Subtype /Type0");
  ASSERT_TRUE(RewriteVerticalText(pdf));
  // A readable file: every object where the new cross-reference table says.
  ASSERT_TRUE(pdf::PdfFile::Read(pdf).has_value());
  // One vertical copy per font, over the same embedded font program.
  EXPECT_EQ(pdf.count("/Encoding /Identity-V"), fonts);
  EXPECT_EQ(pdf.count("/Encoding /Identity-H"), fonts);
  EXPECT_EQ(pdf.count("/W2 ["), fonts);
  EXPECT_EQ(pdf.count("/FontFile2 "), fonts);
  // Nothing is left to rewrite in a rewritten file.
  const QByteArray once = pdf;
  EXPECT_FALSE(RewriteVerticalText(pdf));
  EXPECT_EQ(pdf, once);
}

TEST(PdfVerticalText, HorizontalPagesAreLeftAsQtWroteThem) {
  const QStringList rows{QStringLiteral("吾輩は猫である。"), QStringLiteral("名前はまだ無い。"), QStringLiteral("あ")};
  TplPrev doc;
  doc.SetForceA4(true);
  doc.StartDocument();
  doc.SetFontName(ToSjis(kMincho));
  for (int i = 0; i < rows.size(); ++i) doc.DrawText(300, 300 + 60 * i, ToSjis(rows[i]));
  doc.EndDocument();
  QByteArray written = QtPdf(doc);
  // WritePdf gives Qt's bytes, byte for byte: a page without columns is not
  // rewritten (though a lone character in a text object of its own could be).
  const QDateTime date = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
  ASSERT_TRUE(SetPdfCreationDate(written, date));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(WritePdf(doc, buffer, QStringLiteral("印刷プレビュー"), 600, date));
  EXPECT_EQ(buffer.data(), written);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("rows.pdf");
  ASSERT_TRUE(WritePdf(doc, path, QStringLiteral("印刷プレビュー"), 600, {}, date));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), written);
}

TEST(PdfSyntax, NumbersReadAsWritten) {
  struct Case {
    const char* token;
    std::optional<double> number;
  };
  const Case cases[] = {
      {"0", 0.0},           {"-156", -156.0},   {"0.295275590", 0.29527559}, {"-274.515625", -274.515625},
      {".5", 0.5},          {"+3.", 3.0},       {"842", 842.0},              {"0.0000000000000000012", 1.2e-18},
      {"12345678901234567890", 12345678901234567890.0},
      {"1e5", std::nullopt}, {"1.2.3", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"cm", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> read = pdf::NumberOf(c.token);
    ASSERT_EQ(read.has_value(), c.number.has_value()) << c.token;
    if (read) {
      EXPECT_DOUBLE_EQ(*read, *c.number) << c.token;
    }
  }
  EXPECT_EQ(pdf::FormatNumber(-120.09531), QByteArray("-120.0953"));
  EXPECT_EQ(pdf::FormatNumber(500), QByteArray("500"));
  EXPECT_EQ(pdf::FormatNumber(-0.00001), QByteArray("0"));
  EXPECT_EQ(pdf::CountOf("0000065515"), std::optional<qsizetype>(65515));
  EXPECT_EQ(pdf::CountOf("99999999999999999999"), std::nullopt);
  EXPECT_EQ(pdf::CountOf("-5"), std::nullopt);
}

TEST(PdfVerticalText, LeavesAFileItCannotReadAsItIs) {
  TplPrev doc;
  DrawColumns(doc, {QStringLiteral("吾輩は猫である。")});
  const QByteArray good = QtPdf(doc);
  QByteArray check = good;
  ASSERT_TRUE(RewriteVerticalText(check));

  const qsizetype xref = good.lastIndexOf("\nxref\n") + 1;
  const qsizetype startxref = good.lastIndexOf("startxref\n") + 10;
  const qsizetype stream = good.indexOf("stream\n") + 7;
  auto replaced = [&](qsizetype at, qsizetype length, const QByteArray& with) {
    QByteArray bytes = good;
    return bytes.replace(at, length, with);
  };
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"empty", QByteArray()},
      {"not a PDF", QByteArray("Hello, world.\n")},
      {"cut in half", good.first(good.size() / 2)},
      {"cut before its end", good.first(good.size() - 7)},
      {"cut inside its table", good.first(xref + 40)},
      {"table at a wrong place", replaced(startxref, 1, QByteArray::number(good[startxref] == '9' ? 1 : 9))},
      {"a content stream damaged", replaced(stream + 10, 8, QByteArray(8, 'x'))},
      {"an object's number changed", replaced(good.indexOf("\n9 0 obj") + 1, 1, "8")},
  };
  for (const Case& c : cases) {
    QByteArray bytes = c.bytes;
    EXPECT_FALSE(RewriteVerticalText(bytes)) << c.what;
    EXPECT_EQ(bytes, c.bytes) << c.what;
  }
}

}  // namespace
}  // namespace qv
