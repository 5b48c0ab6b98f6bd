// The preview component: text measuring, page rendering, PDF output, printing
// and the preview window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtCore/qtestsupport_core.h>
#include <functional>
#include <set>

#include "Cp932Codec.h"
#include "PagePrinter.h"
#include "PageRenderer.h"
#include "PdfExport.h"
#include "PreviewWindow.h"
#include "QtTextMeasurer.h"
#include "text/Sjis.h"
#include "TplPrev.h"

namespace qv {
namespace {

// The name goes in as Shift-JIS bytes. The sign of the height matters: a negative one gives the
// em, a positive one the whole cell with its leading, so 60 yields glyphs no larger than -60 does.
FontSpec Font(const char* utf8Name, int height) {
  FontSpec f;
  f.name = ToSjis(QString::fromUtf8(utf8Name));
  f.height = height;
  return f;
}

std::string S(const char* utf8) { return ToSjis(QString::fromUtf8(utf8)); }

// Collects standard output only, decoded as UTF-8. A tool that is not installed or runs over 30
// seconds gives an empty string, and the exit code is not looked at. Checks that a text is present
// then fail, but checks that it is absent would pass, so the latter need a positive check beside
// them.
QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000)) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A document of `pages` pages in the layout of a worksheet: a header, a
// sentence in the print font and a framed line.
void DrawSample(TplPrev& doc, int pages) {
  doc.SetForceA4(true);
  doc.StartDocument();
  for (int i = 0; i < pages; ++i) {
    // The document already has its first page after StartDocument, so a new page is begun only
    // between pages. DrawSample(doc, 3) thus gives a PageCount of 3.
    if (i > 0) doc.NewPage();
    doc.Canvas().SetFontStyleRegular();
    doc.Canvas().SetFontName(S("ＭＳ ゴシック"));
    doc.Canvas().SetFontColor(kBlack);
    doc.Canvas().SetBrushClear();
    // Positions and heights are in tenths of a millimetre (A4 is 2100 by 2970), so this is a cell
    // 3 mm high.
    doc.Canvas().SetFontHeight(30);
    doc.DrawText(300, 300, S("問題No.5"));
    doc.Canvas().SetFontHeight(60);
    doc.DrawTextRight(1800, 330, S("（　　　　　　　　　　　）"));
    doc.SetFontName(S("ＭＳ 明朝"));
    doc.SetFontSize(11);
    doc.DrawText(300, 440, S("吾輩は猫である。名前はまだ無い。"));
    // The one text that differs from page to page; the range tests look for it to tell which pages
    // were printed.
    doc.DrawText(300, 500, S("ページ") + DecimalText(i + 1));
    doc.SetPenColor(kBlack);
    doc.SetPenWidth(3);
    doc.DrawFrame(280, 1820, 580, 680);
  }
  doc.EndDocument();
}

// ---------------------------------------------------------------- measuring

TEST(QtTextMeasurer, WidthsArePositiveAndGrowWithTheText) {
  QtTextMeasurer m;
  // An em of 3.9 mm, about 11 points: 11 * 254 / 72 = 38.8 units.
  const FontSpec f = Font("ＭＳ 明朝", -39);
  double last = 0;
  std::string text;
  for (int i = 0; i < 6; ++i) {
    // Each round adds a double-byte and a single-byte character, so both kinds must add to the
    // width, and the first round must already be above 0.
    text += S("漢a");
    const double w = m.Width(text, f);
    EXPECT_GT(w, last) << i;
    last = w;
  }
  EXPECT_EQ(m.Width("", f), 0.0);
}

// PrefixWidths measures all prefixes at once; the test holds it against the slow way, one Width
// call per prefix. The text mixes scripts with full-width and plain spaces, where a layout could
// place a prefix differently from the same text measured alone.
TEST(QtTextMeasurer, PrefixWidthsFromOneLayoutAgreeWithWidths) {
  QtTextMeasurer m;
  const FontSpec font{ToSjis(QStringLiteral("ＭＳ 明朝")), -39, false, false, kBlack};
  const std::string text = ToSjis(QStringLiteral("水は　water を、めぐる。 Rain　falls."));
  const std::vector<double> widths = m.PrefixWidths(text, font);
  std::vector<double> expected;
  for (std::size_t pos = 0; pos < text.size();) {
    // Steps by whole characters, since cutting between the two bytes of a kanji would measure
    // broken text. The result has one entry per character, not per byte, and its last entry is the
    // width of the whole text.
    pos += CharLength(text, pos);
    expected.push_back(m.Width(std::string_view(text).substr(0, pos), font));
  }
  ASSERT_EQ(widths.size(), expected.size());
  for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], expected[i], 0.05) << i;
}

TEST(QtTextMeasurer, WidthScalesLinearlyWithHeight) {
  QtTextMeasurer m;
  const std::string text = S("吾輩は猫である。Name 123");
  const double w39 = m.Width(text, Font("ＭＳ 明朝", -39));
  const double w78 = m.Width(text, Font("ＭＳ 明朝", -78));
  const double w390 = m.Width(text, Font("ＭＳ 明朝", -390));
  // Stops here on a zero width, which would make the ratios below meaningless.
  ASSERT_GT(w39, 0);
  EXPECT_NEAR(w78 / w39, 2.0, 0.01);
  EXPECT_NEAR(w390 / w39, 10.0, 0.05);
}

// Five double-byte characters at an em of 40 make 5 * 40 = 200, four single-byte ones 4 * 20 = 80.
// A substitute font of proportional pitch would miss these widths.
TEST(QtTextMeasurer, FullWidthCharactersOfTheGothicFaceAreOneEmWide) {
  QtTextMeasurer m;
  // The fixed-pitch face: a double-byte character is one em, a single-byte one half.
  const FontSpec f = Font("ＭＳ ゴシック", -40);
  EXPECT_NEAR(m.Width(S("あいうえお"), f), 200.0, 1.0);
  EXPECT_NEAR(m.Width("abcd", f), 80.0, 1.0);
}

TEST(QtTextMeasurer, PositiveHeightIsTheWholeCell) {
  QtTextMeasurer m;
  for (int h : {30, 60, 120}) {
    const FontSpec f = Font("ＭＳ ゴシック", h);
    EXPECT_NEAR(m.CellHeight(f), h, 1.0) << h;
    // The ascent is the distance from the cell's top to the baseline; it has to leave room for the
    // descent below it.
    EXPECT_GT(m.Ascent(f), 0.5 * h);
    EXPECT_LT(m.Ascent(f), h);
  }
  // A cell height gives a smaller em than the same negative height, never a larger one.
  EXPECT_LE(m.Width(S("あ"), Font("ＭＳ ゴシック", 60)),
            m.Width(S("あ"), Font("ＭＳ ゴシック", -60)) + 0.01);
}

// ---------------------------------------------------------------- rendering

// Ink bounds of the non-white pixels of an image.
QRect InkBounds(const QImage& img) {
  // The bounds start inside out, so the first dark pixel sets all four. If none is found, x1 stays
  // at -1 and the result is a null rectangle, which the callers test for before they measure.
  int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < img.height(); ++y) {
    // Reading the row as QRgb relies on 32 bits a pixel, as in the Format_RGB32 images of
    // RenderAt.
    const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      // Only clearly dark pixels count; the faint edge of antialiasing, 200 and above, would
      // otherwise widen the bounds.
      if (qGray(row[x]) < 200) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  // Both corners belong to the rectangle: right() and bottom() are the last inked column and row,
  // not one past them.
  return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// Draws a page into a white image of `units` page units at `ppu` pixels per unit. At 0.5 an area
// of 700 by 200 units becomes 350 by 100 pixels; at 1.0 pixel and page coordinates are the same,
// so tests can probe pixels directly.
QImage RenderAt(const Page& page, double ppu, QSize units) {
  QImage img(QSize(int(units.width() * ppu), int(units.height() * ppu)), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, which InkBounds would take for ink.
  img.fill(Qt::white);
  QPainter p(&img);
  // Has to come before Render, as the operations of the page carry page units and not pixels.
  PageRenderer::SetPageUnits(p, ppu);
  QtTextMeasurer m;
  PageRenderer(m).Render(p, page);
  return img;
}

// Checks the ink against the cell and not for exact equality, because a glyph does not fill its
// em: up to 15 units of bearing are allowed on the left, 20 above and 25 on the right. Beyond the
// measured width and cell height only one pixel of rounding is allowed, which ties the renderer to
// QtTextMeasurer.
TEST(PageRenderer, TextStartsAtXAndItsCellTopAtY) {
  QtTextMeasurer m;
  TextOp op{100, 50, S("漢字テスト"), Font("ＭＳ ゴシック", -100), true};
  Page page;
  page.ops.push_back(op);
  const QImage img = RenderAt(page, 1.0, QSize(800, 250));
  const QRect ink = InkBounds(img);
  ASSERT_FALSE(ink.isNull());
  EXPECT_GE(ink.left(), 100);
  EXPECT_LE(ink.left(), 115);
  EXPECT_GE(ink.top(), 50);
  EXPECT_LE(ink.top(), 70);
  const double width = m.Width(op.text, op.font);
  EXPECT_LE(ink.right(), 100 + width + 1);
  EXPECT_GE(ink.right(), 100 + width - 25);  // the last glyph's right bearing
  EXPECT_LE(ink.bottom(), 50 + m.CellHeight(op.font) + 1);
}

TEST(PageRenderer, TextKeepsItsSizeAtEveryScale) {
  TextOp op{100, 50, S("吾輩は猫である"), Font("ＭＳ 明朝", -60), true};
  Page page;
  page.ops.push_back(op);
  const QRect a = InkBounds(RenderAt(page, 0.5, QSize(700, 200)));
  const QRect b = InkBounds(RenderAt(page, 2.0, QSize(700, 200)));
  ASSERT_FALSE(a.isNull());
  ASSERT_FALSE(b.isNull());
  // The same text at four times the resolution covers four times the pixels.
  EXPECT_NEAR(b.width() / 4.0, a.width(), 2.0);
  EXPECT_NEAR(b.left() / 4.0, a.left(), 1.5);
  EXPECT_NEAR(b.height() / 4.0, a.height(), 1.5);
}

// A pen of 10 centred on y = 100 covers 95 to 105, that is pixel rows 95 to 104. Along the line,
// flat ends give columns 100 to 499; square ends would reach from 95 to 504 and fail here.
TEST(PageRenderer, LinesHaveTheirWidthInPageUnitsAndFlatEnds) {
  Page page;
  page.ops.push_back(LineOp{100, 100, 500, 100, PenSpec{kBlack, 10}});
  const QRect ink = InkBounds(RenderAt(page, 1.0, QSize(600, 200)));
  ASSERT_FALSE(ink.isNull());
  EXPECT_NEAR(ink.left(), 100, 1);
  EXPECT_NEAR(ink.right(), 499, 1);
  EXPECT_NEAR(ink.top(), 95, 1);
  EXPECT_NEAR(ink.bottom(), 104, 1);
}

// Flat ends alone would leave a notch at each corner: pixel (96, 96) lies within half a pen of
// both lines but beyond the end of each. The renderer therefore has to join segments that share an
// end point, while the free ends stay flat.
TEST(PageRenderer, FramesHaveFullCornersAndOpenFramesFlatEnds) {
  Page page;
  const PenSpec pen{kBlack, 10};
  // A closed frame, as MoveTo and four LineTo.
  page.ops.push_back(LineOp{100, 100, 300, 100, pen});
  // Each segment starts where the one before ended, and the last returns to the first point.
  page.ops.push_back(LineOp{300, 100, 300, 200, pen});
  page.ops.push_back(LineOp{300, 200, 100, 200, pen});
  page.ops.push_back(LineOp{100, 200, 100, 100, pen});
  // A frame open at the bottom.
  page.ops.push_back(LineOp{400, 100, 600, 100, pen});
  // Here both sides start at an end of the top line, and the left one at that line's start. A join
  // made only where one segment's end is the next one's start would miss corner (396, 96).
  page.ops.push_back(LineOp{400, 100, 400, 300, pen});
  page.ops.push_back(LineOp{600, 100, 600, 300, pen});
  const QImage img = RenderAt(page, 1.0, QSize(700, 350));
  for (QPoint corner : {QPoint(96, 96), QPoint(303, 96), QPoint(303, 203), QPoint(96, 203)}) {
    EXPECT_LT(qGray(img.pixel(corner)), 100) << corner.x() << "," << corner.y();
  }
  // The open frame's sides end flat at the bottom limit.
  EXPECT_LT(qGray(img.pixel(400, 298)), 100);
  EXPECT_GT(qGray(img.pixel(400, 302)), 200);
  // The middle of the open frame stays white: it is stroked, not filled as a shape.
  EXPECT_GT(qGray(img.pixel(500, 200)), 200);
  EXPECT_LT(qGray(img.pixel(396, 96)), 100);
  EXPECT_LT(qGray(img.pixel(603, 96)), 100);
}

TEST(PageRenderer, OpaqueTextFillsItsCellAndTransparentTextDoesNot) {
  Page page;
  page.ops.push_back(LineOp{0, 100, 600, 100, PenSpec{kBlack, 200}});
  TextOp op{100, 50, S("あ"), Font("ＭＳ ゴシック", -100), false};
  page.ops.push_back(op);
  QImage opaque = RenderAt(page, 1.0, QSize(600, 200));
  // The same page is drawn again with just this flag changed; index 1 is the text, pushed after
  // the line, and std::get throws for another kind of operation.
  std::get<TextOp>(page.ops[1]).transparent = true;
  QImage clear = RenderAt(page, 1.0, QSize(600, 200));
  // A point of the cell where the glyph leaves no ink: left edge of the cell.
  EXPECT_LT(qGray(clear.pixel(101, 55)), 100);
  EXPECT_GT(qGray(opaque.pixel(101, 55)), 200);
}

// ---------------------------------------------------------------- paper

TEST(TplPrev, StartsWithThePrintersPaperOrA4) {
  TplPrev doc;
  EXPECT_EQ(doc.LeftMargin, 51);
  EXPECT_EQ(doc.TopMargin, 51);
  EXPECT_EQ(doc.RightMargin, 52);
  EXPECT_EQ(doc.BottomMargin, 52);
  EXPECT_EQ(doc.Title, QStringLiteral("印刷プレビュー"));
  EXPECT_EQ(doc.WindowRect, QRect(20, 20, 682, 512));

  // What follows depends on the machine. With a default printer the size must be accepted; without
  // one it must be refused and the document falls back to A4. Both branches end with the A4
  // measures, read after StartDocument.
  TplSetPrinter printer;
  const bool accepted = printer.SetPaperSize(9);
  if (QPrinterInfo::defaultPrinter().isNull()) {
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(CurrentPrinterPaper().has_value());
    doc.StartDocument();
    EXPECT_EQ(doc.PaperWidth(), kA4Width);
    EXPECT_EQ(doc.PaperHeight(), kA4Height);
  } else {
    EXPECT_TRUE(accepted);
    doc.StartDocument();
    EXPECT_EQ(doc.PaperWidth(), kA4Width);
    EXPECT_EQ(doc.PaperHeight(), kA4Height);
  }
  EXPECT_FALSE(printer.SetPaperSize(12345));
  // The choice of paper is shared and not held by `printer`: the separate `doc` above sees it. It
  // is dropped here so that it does not carry over into later tests.
  TplSetPrinter::ResetSelection();
}

// PaperSize has no field for orientation: 2970 by 2100 is landscape because it is wider than high,
// yet its page size is still A4.
TEST(PagePrinter, PageSizesRoundTrip) {
  EXPECT_EQ(PageSizeOf(PaperSize{2100, 2970}).id(), QPageSize::A4);
  const PaperSize a4 = PaperOf(QPageSize(QPageSize::A4));
  EXPECT_EQ(a4.width, 2100);
  EXPECT_EQ(a4.height, 2970);
  EXPECT_EQ(OrientationOf(PaperSize{2970, 2100}), QPageLayout::Landscape);
  EXPECT_EQ(PageSizeOf(PaperSize{2970, 2100}).id(), QPageSize::A4);
}

// ---------------------------------------------------------------- PDF and printing

TEST(PdfExport, WritesEveryPageOnA4WithItsText) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TplPrev doc;
  DrawSample(doc, 3);
  ASSERT_EQ(doc.PageCount(), 3);
  const QString path = dir.filePath("sheet.pdf");
  ASSERT_TRUE(WritePdf(doc, path));

  const QString info = RunTool("pdfinfo", {path});
  // The word boundary keeps 30 or more pages from passing as 3.
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\b"))) << info.toStdString();
  // A4 is 595.28 by 841.89 points, so the height may be reported as 841.x or rounded to 842.
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("印刷プレビュー"))) << info.toStdString();

  const QString text = RunTool("pdftotext", {"-enc", "UTF-8", path, "-"});
  EXPECT_TRUE(text.contains(QStringLiteral("問題No.5"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("吾輩は猫である。名前はまだ無い。"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("ページ3"))) << text.toStdString();
  // The heading stands once on each page, so three hits mean that no page was lost or drawn twice.
  EXPECT_EQ(text.count(QStringLiteral("問題No.5")), 3);
}

TEST(PdfExport, TextSitsAtItsPlaceOnThePaper) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TplPrev doc;
  DrawSample(doc, 1);
  const QString path = dir.filePath("place.pdf");
  ASSERT_TRUE(WritePdf(doc, path));
  // pdftotext -bbox: coordinates in points from the paper's top-left corner.
  const QString html = RunTool("pdftotext", {"-bbox", "-enc", "UTF-8", path, "-"});
  const QRegularExpression word(
      "xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)<");
  bool found = false;
  // pdftotext decides where words end, so only the beginning of the heading is compared. `found`
  // keeps the test from passing when no word matches and the loop checks nothing.
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (!m.captured(5).startsWith(QStringLiteral("問題No"))) continue;
    found = true;
    // An inch is 254 units or 72 points, about 3.53 units a point; x = 300 units should come back
    // as about 85 points.
    const double unitsPerPoint = 254.0 / 72.0;
    // The text was drawn at (300, 300) in a 3 mm cell.
    EXPECT_NEAR(m.captured(1).toDouble() * unitsPerPoint, 300, 6);
    EXPECT_NEAR(m.captured(2).toDouble() * unitsPerPoint, 300, 8);
    EXPECT_NEAR(m.captured(4).toDouble() * unitsPerPoint, 330, 8);
  }
  EXPECT_TRUE(found) << html.toStdString();
}

TEST(PagePrinter, CallsBackOncePerPrintedPage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TplPrev doc;
  DrawSample(doc, 5);
  const QString path = dir.filePath("range.pdf");
  std::vector<int> printed;
  {
    // The writer lives in a block of its own so that the file is finished before pdfinfo and
    // pdftotext read it.
    QPdfWriter writer(path);
    writer.setResolution(300);
    EXPECT_TRUE(PrintPages(writer, doc, 2, 4, [&](int n) { printed.push_back(n); }));
  }
  // The callback gets the page's number in the document, not a count from 1.
  EXPECT_EQ(printed, (std::vector<int>{2, 3, 4}));
  const QString info = RunTool("pdfinfo", {path});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\b"))) << info.toStdString();
  const QString text = RunTool("pdftotext", {"-enc", "UTF-8", path, "-"});
  // An empty output would satisfy the two negative checks; the positive ones for pages 2 and 4
  // rule that out.
  EXPECT_FALSE(text.contains(QStringLiteral("ページ1")));
  EXPECT_TRUE(text.contains(QStringLiteral("ページ2")));
  EXPECT_TRUE(text.contains(QStringLiteral("ページ4")));
  EXPECT_FALSE(text.contains(QStringLiteral("ページ5")));
}

// The range 3 to 9 shares no page with a document of two, so PrintPages reports failure and makes
// no callback.
TEST(PagePrinter, RangeOutsideTheDocumentPrintsNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TplPrev doc;
  DrawSample(doc, 2);
  int calls = 0;
  QPdfWriter writer(dir.filePath("none.pdf"));
  EXPECT_FALSE(PrintPages(writer, doc, 3, 9, [&](int) { ++calls; }));
  EXPECT_EQ(calls, 0);
}

TEST(PagePrinter, PrinterToPdfFileUsesTheWholePaper) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TplPrev doc;
  DrawSample(doc, 2);
  const QString path = dir.filePath("printer.pdf");
  std::vector<int> printed;
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    EXPECT_TRUE(PrintPages(printer, doc, 1, 2, [&](int n) { printed.push_back(n); }));
    // The test did not set this; PrintPages did. Without it QPrinter puts the origin at the corner
    // of the printable area, and the margins would shift the text away from x = 300.
    EXPECT_TRUE(printer.fullPage());
  }
  EXPECT_EQ(printed, (std::vector<int>{1, 2}));
  const QString html = RunTool("pdftotext", {"-bbox", "-enc", "UTF-8", path, "-"});
  const QRegularExpression word("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>問題No");
  const auto m = word.match(html);
  ASSERT_TRUE(m.hasMatch()) << html.toStdString();
  EXPECT_NEAR(m.captured(1).toDouble() * 254.0 / 72.0, 300, 6);
}

// ---------------------------------------------------------------- the window

// Runs ShowPreviewModal and, inside its loop, the given steps on the window;
// the window is closed afterwards if the steps left it open.
void WithPreview(TplPrev& doc, const std::function<void(PreviewWindow&)>& steps) {
  bool ran = false;
  // ShowPreviewModal does not return while the window is open, so the steps are queued first and
  // run from its event loop. The captures by reference hold because this function is still on the
  // stack then.
  QTimer::singleShot(0, [&] {
    PreviewWindow* w = nullptr;
    // The timer may fire before the window is shown; qWaitFor goes on handling events until it is,
    // for at most 10 seconds.
    const bool open = QTest::qWaitFor([&] {
      w = qobject_cast<PreviewWindow*>(QApplication::activeModalWidget());
      return w && w->isVisible();
    }, 10000);
    if (!open || !w) {
      ADD_FAILURE() << "the preview window did not open";
      return;
    }
    ran = true;
    // The steps may close the window themselves, with Escape or the close button. The guarded
    // pointer becomes null if it was destroyed too, so nothing is rejected twice.
    QPointer<PreviewWindow> guard(w);
    steps(*w);
    if (guard && guard->isVisible()) guard->reject();
  });
  // Should the window not appear as a modal widget, nothing would close it.
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [] {
    if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) w->reject();
  });
  // Set beyond the 10 seconds of waiting above. A local timer, it stops when this function returns
  // and cannot close a later test's dialog.
  safety.start(60000);
  doc.ShowPreviewModal();
  // Fails the test if the window never opened, as the expectations inside the steps would then not
  // have run at all.
  EXPECT_TRUE(ran);
}

// A missing label gives an empty string, so a comparison with the expected text fails instead of
// crashing.
QString Status(PreviewWindow& w, const char* name) {
  auto* label = w.findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QString();
}

// click() runs the connected slots before it returns, so the labels can be read right after. A
// missing button ends only this helper; the calling test goes on with the failure recorded.
void Click(PreviewWindow& w, const char* name) {
  auto* b = w.findChild<QToolButton*>(QString::fromLatin1(name));
  ASSERT_NE(b, nullptr) << name;
  b->click();
}

// Sends the event straight to the target, whether or not it has the focus. Qt passes a key event
// that a widget does not accept on to its parent, which lets a key sent to the page area arrive at
// the window.
void Key(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

TEST(PreviewWindow, OpensOnPageOneWholeWithItsButtons) {
  TplPrev doc;
  DrawSample(doc, 4);
  WithPreview(doc, [](PreviewWindow& w) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("印刷プレビュー"));
    EXPECT_EQ(w.pos(), QPoint(20, 20));
    EXPECT_EQ(w.size(), QSize(682, 512));
    EXPECT_EQ(Status(w, "pageLabel"), QStringLiteral("ページ 1 / 4"));
    EXPECT_EQ(w.zoomMode(), PreviewWindow::ZoomMode::WholePage);
    EXPECT_TRUE(Status(w, "zoomLabel").startsWith(QStringLiteral("倍率 ")));
    // The whole paper fits the visible area.
    auto* area = w.findChild<QWidget*>(QStringLiteral("previewArea"));
    ASSERT_NE(area, nullptr);
    const double ppu = w.pixelsPerUnit();
    // The height is what limits the zoom: 512 / 2970 is about 0.17 pixels a unit, 682 / 2100 about
    // 0.32. The page must fit, but also fill more than four fifths of the area's height.
    EXPECT_LE(w.paper().height * ppu, area->height());
    EXPECT_GT(w.paper().height * ppu, area->height() * 0.8);

    const std::vector<std::pair<const char*, QString>> buttons = {
        {"btnPrint", "印刷"},          {"btnFirst", "最初のページ"}, {"btnPrior", "前のページ"},
        {"btnNext", "次のページ"},     {"btnLast", "最後のページ"},  {"btnZoomOut", "縮小"},
        {"btnZoomIn", "拡大"},         {"btnWholePage", "ページ全体"}, {"btnPageWidth", "ページ幅"},
        {"btnClose", "閉じる"}};
    std::set<QString> expected;
    for (const auto& [name, tip] : buttons) {
      auto* b = w.findChild<QToolButton*>(QString::fromLatin1(name));
      ASSERT_NE(b, nullptr) << name;
      EXPECT_EQ(b->toolTip(), tip) << name;
      expected.insert(QString::fromLatin1(name));
    }
    // No other button (in particular no printer set-up).
    for (QToolButton* b : w.findChildren<QToolButton*>()) {
      // A button is unexpected if it is visible, has an action that is no separator, and its name
      // does not begin with "btn".
      if (b->objectName().startsWith(QLatin1String("btn")) || !b->isVisible()) continue;
      if (b->defaultAction() && !b->defaultAction()->isSeparator())
        ADD_FAILURE() << "unexpected button " << b->toolTip().toStdString();
    }
  });
}

TEST(PreviewWindow, ButtonsAndKeysTurnThePages) {
  TplPrev doc;
  DrawSample(doc, 4);
  WithPreview(doc, [](PreviewWindow& w) {
    auto page = [&] { return Status(w, "pageLabel"); };
    Click(w, "btnNext");
    EXPECT_EQ(page(), QStringLiteral("ページ 2 / 4"));
    Click(w, "btnLast");
    EXPECT_EQ(page(), QStringLiteral("ページ 4 / 4"));
    // Going past either end keeps the page where it is; it does not wrap around.
    Click(w, "btnNext");
    EXPECT_EQ(page(), QStringLiteral("ページ 4 / 4"));
    Click(w, "btnPrior");
    EXPECT_EQ(page(), QStringLiteral("ページ 3 / 4"));
    Click(w, "btnFirst");
    EXPECT_EQ(page(), QStringLiteral("ページ 1 / 4"));
    Click(w, "btnPrior");
    EXPECT_EQ(page(), QStringLiteral("ページ 1 / 4"));

    // Keys reach the window through the page area that holds the focus.
    QWidget* area = w.findChild<QWidget*>(QStringLiteral("previewArea"));
    ASSERT_NE(area, nullptr);
    Key(area, Qt::Key_PageDown);
    EXPECT_EQ(page(), QStringLiteral("ページ 2 / 4"));
    Key(area, Qt::Key_End);
    EXPECT_EQ(page(), QStringLiteral("ページ 4 / 4"));
    Key(area, Qt::Key_PageUp);
    EXPECT_EQ(page(), QStringLiteral("ページ 3 / 4"));
    Key(&w, Qt::Key_Home);
    EXPECT_EQ(page(), QStringLiteral("ページ 1 / 4"));
    EXPECT_TRUE(w.isVisible());
    Key(&w, Qt::Key_Escape);
    // The steps still run inside ShowPreviewModal's call, so the closed window can be asked for
    // its state here.
    EXPECT_FALSE(w.isVisible());
  });
}

TEST(PreviewWindow, ZoomButtonsAndKeysChangeTheZoom) {
  TplPrev doc;
  DrawSample(doc, 2);
  WithPreview(doc, [](PreviewWindow& w) {
    const int whole = w.zoomPercent();
    const QString wholeText = Status(w, "zoomLabel");
    EXPECT_EQ(wholeText, QStringLiteral("倍率 %1%").arg(whole));
    Click(w, "btnZoomIn");
    EXPECT_GT(w.zoomPercent(), whole);
    EXPECT_EQ(w.zoomMode(), PreviewWindow::ZoomMode::Fixed);
    EXPECT_EQ(Status(w, "zoomLabel"), QStringLiteral("倍率 %1%").arg(w.zoomPercent()));
    // Zooming follows fixed steps: one in and one out, by button or by key, must return to exactly
    // this percentage. Steps that rounded differently in each direction would drift.
    const int in = w.zoomPercent();
    Click(w, "btnZoomIn");
    EXPECT_GT(w.zoomPercent(), in);
    Click(w, "btnZoomOut");
    EXPECT_EQ(w.zoomPercent(), in);
    Key(&w, Qt::Key_Minus);
    EXPECT_LT(w.zoomPercent(), in);
    Key(&w, Qt::Key_Plus);
    EXPECT_EQ(w.zoomPercent(), in);
    Click(w, "btnPageWidth");
    EXPECT_EQ(w.zoomMode(), PreviewWindow::ZoomMode::PageWidth);
    EXPECT_GT(w.zoomPercent(), whole);  // the window is wider than the paper's shape
    Click(w, "btnWholePage");
    // Whole page is worked out from the window, not from the last zoom; the window has not changed
    // size, so the first percentage returns exactly.
    EXPECT_EQ(w.zoomPercent(), whole);
    EXPECT_EQ(Status(w, "zoomLabel"), wholeText);
    Click(w, "btnClose");
    EXPECT_FALSE(w.isVisible());
  });
}

TEST(PreviewWindow, PaintsOnlyThePageShown) {
  TplPrev doc;
  DrawSample(doc, 6);
  std::vector<int> painted;
  // The hook is static and holds a reference to the local `painted`; it has to be cleared below
  // before that goes out of scope.
  PreviewWindow::setPagePaintHook([&](int n) { painted.push_back(n); });
  WithPreview(doc, [&](PreviewWindow& w) {
    // Painting comes from the event loop after a change, not during the click, so both checks wait
    // for it. Without the first wait, page 1 might be left before it was ever painted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !painted.empty(); }, 10000));
    Click(w, "btnLast");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !painted.empty() && painted.back() == 6; }, 10000));
  });
  PreviewWindow::setPagePaintHook({});
  ASSERT_FALSE(painted.empty());
  EXPECT_EQ(painted.front(), 1);
  // Jumping from the first page to the last must not draw pages 2 to 5 on the way.
  for (int n : painted) EXPECT_TRUE(n == 1 || n == 6) << n;
}

TEST(PreviewWindow, PrintingCallsOnPrintForEachPrintedPage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("printed.pdf");
  TplPrev doc;
  DrawSample(doc, 4);
  std::vector<int> printed;
  doc.OnPrint = [&](int n) { printed.push_back(n); };
  QString docName;
  // Takes the place of the print dialog: it sets up the printer as a user would, and true means
  // accepted. By then the window has already set the document's name and full page, which is why
  // both are checked in here.
  PreviewWindow::setPrintDialogOverride([&](QPrinter& printer) {
    docName = printer.docName();
    EXPECT_TRUE(printer.fullPage());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    return true;
  });
  WithPreview(doc, [](PreviewWindow& w) { Click(w, "btnPrint"); });
  // Static as well, and its lambda refers to locals of this test, so it is cleared before they go.
  PreviewWindow::setPrintDialogOverride({});
  EXPECT_EQ(docName, QStringLiteral("印刷プレビュー"));
  EXPECT_EQ(printed, (std::vector<int>{2, 3}));
  const QString info = RunTool("pdfinfo", {path});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << info.toStdString();
}

TEST(PreviewWindow, CancelledPrintCallsNothing) {
  TplPrev doc;
  DrawSample(doc, 2);
  int calls = 0;
  doc.OnPrint = [&](int) { ++calls; };
  bool asked = false;
  PreviewWindow::setPrintDialogOverride([&](QPrinter&) {
    asked = true;
    return false;
  });
  WithPreview(doc, [](PreviewWindow& w) { Click(w, "btnPrint"); });
  PreviewWindow::setPrintDialogOverride({});
  // Shows that the click got as far as the dialog; otherwise zero calls could just mean a button
  // that does nothing.
  EXPECT_TRUE(asked);
  EXPECT_EQ(calls, 0);
}

TEST(PreviewWindow, CurrentPageRangePrintsTheShownPage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TplPrev doc;
  DrawSample(doc, 3);
  std::vector<int> printed;
  doc.OnPrint = [&](int n) { printed.push_back(n); };
  PreviewWindow::setPrintDialogOverride([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("current.pdf"));
    // The printer is told only "current page" and no number, so the window has to supply the page
    // it shows, 2 after one step forward.
    printer.setPrintRange(QPrinter::CurrentPage);
    return true;
  });
  WithPreview(doc, [](PreviewWindow& w) {
    Click(w, "btnNext");
    Click(w, "btnPrint");
  });
  PreviewWindow::setPrintDialogOverride({});
  EXPECT_EQ(printed, (std::vector<int>{2}));
}

}  // namespace
}  // namespace qv
