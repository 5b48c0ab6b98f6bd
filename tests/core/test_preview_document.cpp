/*
 * Drives a PreviewDocument and checks the drawing operations it records on its pages.
 * StartDocument opens the first page, drawing calls append text and line operations to the current
 * page with the font, pen and brush of that moment, and EndDocument stops recording but keeps the
 * pages. TextsOf and LinesOf pick one kind of operation from a page, in drawing order, so a test
 * can compare positions and styles. Text widths come from a fixed-width measurer, which makes
 * aligned positions and wrapped rows predictable.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "FixedWidthMeasurer.h"
#include "builder/PreviewDocument.h"

namespace qv {
namespace {

using test::FixedWidth;

std::vector<TextOp> TextsOf(const Page& page) {
  std::vector<TextOp> out;
  for (const DrawOp& op : page.ops) {
    if (const auto* t = std::get_if<TextOp>(&op)) out.push_back(*t);
  }
  return out;
}

std::vector<LineOp> LinesOf(const Page& page) {
  std::vector<LineOp> out;
  for (const DrawOp& op : page.ops) {
    if (const auto* l = std::get_if<LineOp>(&op)) out.push_back(*l);
  }
  return out;
}

class PreviewDocumentTest : public ::testing::Test {
 protected:
  // Declared before doc_, whose initialiser takes it: members are built in the order of their
  // declaration.
  FixedWidth m_;
  PreviewDocument doc_{m_};
};

TEST_F(PreviewDocumentTest, StartsOnA4AndTakesThePrintersPaper) {
  // A4 is 210 by 297 mm, so one page unit is a tenth of a millimetre.
  EXPECT_EQ(doc_.PaperWidth(), 2100);
  EXPECT_EQ(doc_.PaperHeight(), 2970);
  doc_.SetPaperSize(2159, 2794);
  doc_.StartDocument();
  EXPECT_EQ(doc_.PaperWidth(), 2159);
  EXPECT_EQ(doc_.PaperHeight(), 2794);
}

TEST_F(PreviewDocumentTest, StartDocumentDiscardsEarlierPagesAndMarginsStayAsGiven) {
  doc_.TopMargin = 300;
  doc_.BottomMargin = -5;
  doc_.StartDocument();
  doc_.DrawText(1, 2, "a");
  doc_.NewPage();
  doc_.NewPage();
  doc_.EndDocument();
  // StartDocument has already opened page 1, so two calls of NewPage make three pages.
  EXPECT_EQ(doc_.PageCount(), 3);
  EXPECT_FALSE(doc_.IsOpen());
  // The pages stay for the preview after the document is ended.
  EXPECT_EQ(TextsOf(doc_.Pages()[0]).size(), 1u);

  doc_.StartDocument();
  EXPECT_TRUE(doc_.IsOpen());
  EXPECT_EQ(doc_.PageCount(), 1);
  EXPECT_TRUE(doc_.Pages()[0].ops.empty());
  EXPECT_EQ(doc_.TopMargin, 300);
  // Even a negative margin is kept as given, neither corrected nor reset by a new document.
  EXPECT_EQ(doc_.BottomMargin, -5);
}

TEST_F(PreviewDocumentTest, DrawingOutsideADocumentIsIgnored) {
  doc_.DrawText(0, 0, "before");
  doc_.NewPage();
  EXPECT_EQ(doc_.PageCount(), 0);
  doc_.StartDocument();
  doc_.EndDocument();
  doc_.DrawText(0, 0, "after");
  // The canvas obeys the same rule as the document's own methods: after EndDocument a line leaves
  // no trace on the kept page.
  doc_.Canvas().MoveTo(0, 0);
  doc_.Canvas().LineTo(5, 5);
  EXPECT_EQ(doc_.PageCount(), 1);
  EXPECT_TRUE(doc_.Pages()[0].ops.empty());
}

TEST_F(PreviewDocumentTest, TextIsPlacedLeftOrRightAlignedInTheCurrentFont) {
  doc_.StartDocument();
  PreviewCanvas& c = doc_.Canvas();
  c.SetFontName("Face");
  c.SetFontHeight(60);
  c.SetFontColor(Rgb{1, 2, 3});
  c.SetBrushClear();
  doc_.DrawText(300, 400, "left");
  doc_.DrawTextRight(1800, 430, "right");  // 50 units wide
  const auto texts = TextsOf(doc_.Pages()[0]);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].x, 300);
  EXPECT_EQ(texts[0].y, 400);
  EXPECT_EQ(texts[0].text, "left");
  EXPECT_EQ(texts[0].font.name, "Face");
  EXPECT_EQ(texts[0].font.height, 60);
  EXPECT_EQ(texts[0].font.color, (Rgb{1, 2, 3}));
  EXPECT_TRUE(texts[0].transparent);
  // Right alignment subtracts the measured width from the given x: 1800 - 50 = 1750.
  EXPECT_EQ(texts[1].x, 1750);
  EXPECT_EQ(texts[1].y, 430);
}

TEST_F(PreviewDocumentTest, CanvasStateIsResetByStartDocumentAndCarriedOverByNewPage) {
  doc_.StartDocument();
  EXPECT_FALSE(doc_.BrushClear());
  doc_.Canvas().SetBrushClear();
  doc_.SetFontName("Face");
  doc_.SetFontSize(20);
  doc_.SetPenWidth(3);
  doc_.SetPenColor(Rgb{9, 9, 9});
  doc_.NewPage();
  doc_.DrawText(0, 0, "x");
  doc_.Canvas().MoveTo(0, 0);
  doc_.Canvas().LineTo(10, 0);
  const auto text = TextsOf(doc_.Pages()[1]).at(0);
  EXPECT_EQ(text.font.name, "Face");
  // 20 points are 20 * 254 / 72 = 70.55 page units, which rounds to 71 and is stored as negative.
  EXPECT_EQ(text.font.height, -71);
  EXPECT_TRUE(text.transparent);
  EXPECT_EQ(LinesOf(doc_.Pages()[1]).at(0).pen, (PenSpec{Rgb{9, 9, 9}, 3}));

  doc_.StartDocument();
  EXPECT_EQ(doc_.CurrentFont(), FontSpec{});
  EXPECT_EQ(doc_.CurrentPen(), PenSpec{});
  EXPECT_FALSE(doc_.BrushClear());
}

struct SizeCase {
  double points;
  int height;
};

// The height is -(points * 254 / 72), 254 tenths of a millimetre being one inch of 72 points. For
// 10.5 points that is 37.04, stored as -37; a negative size gives a positive height.
TEST(PreviewDocumentFontSize, HeightIsMinusPointsInPageUnitsRoundedHalfAwayFromZero) {
  const SizeCase cases[] = {
      {11, -39},   // 38.80...
      {10.5, -37}, // 37.04...
      {12, -42},   // 42.33...
      {9, -32},    // 31.75
      {72, -254},  {0, 0},
      {-11, 39},
  };
  FixedWidth m;
  PreviewDocument doc(m);
  doc.StartDocument();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    doc.SetFontSize(c.points);
    EXPECT_EQ(doc.CurrentFont().height, c.height);
  }
}

TEST(PreviewDocumentFontSize, ExactHalvesRoundAwayFromZero) {
  // (2n + 1) * 18 / 127 points is n + 0.5 page units exactly in double.
  for (int n : {0, 1, 2, 7, 38}) {
    const double points = (2 * n + 1) * 18.0 / 127.0;
    SCOPED_TRACE(points);
    // The half has to be exact for the test to mean anything, so this is asserted first. For n = 7
    // the size is 15 * 18 / 127 points, which gives 7.5 units and rounds to -8.
    ASSERT_EQ(points * 254.0 / 72.0, n + 0.5);
    EXPECT_EQ(PreviewDocument::FontHeightForPoints(points), -(n + 1));
    EXPECT_EQ(PreviewDocument::FontHeightForPoints(-points), n + 1);
  }
}

TEST(PreviewDocumentFontSize, HugeSizesStayWithinInt) {
  // The scaled value is about -7.6e9 and is held at the smallest int. That limit is written as a
  // subtraction because 2147483648 does not fit an int literal.
  EXPECT_EQ(PreviewDocument::FontHeightForPoints(2147483647.0), -2147483647 - 1);
  EXPECT_EQ(PreviewDocument::FontHeightForPoints(-1e300), 2147483647);
}

TEST_F(PreviewDocumentTest, DrawFrameIsTheClosedPathInTheCurrentPen) {
  doc_.StartDocument();
  doc_.SetPenColor(kBlack);
  doc_.SetPenWidth(3);
  // The arguments are left, right, top, bottom, not two corner points. The four lines run
  // clockwise from the top left and end where they began.
  doc_.DrawFrame(280, 1820, 600, 680);
  const PenSpec pen{kBlack, 3};
  const auto lines = LinesOf(doc_.Pages()[0]);
  ASSERT_EQ(lines.size(), 4u);
  const int expected[4][4] = {{280, 600, 1820, 600}, {1820, 600, 1820, 680},
                              {1820, 680, 280, 680}, {280, 680, 280, 600}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].x1, expected[i][0]);
    EXPECT_EQ(lines[i].y1, expected[i][1]);
    EXPECT_EQ(lines[i].x2, expected[i][2]);
    EXPECT_EQ(lines[i].y2, expected[i][3]);
    EXPECT_EQ(lines[i].pen, pen);
  }
}

TEST_F(PreviewDocumentTest, LineToDrawsFromThePenPositionAndMovesIt) {
  doc_.StartDocument();
  doc_.Canvas().MoveTo(1, 2);
  doc_.Canvas().LineTo(3, 4);
  doc_.Canvas().LineTo(5, 6);
  const auto lines = LinesOf(doc_.Pages()[0]);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ((std::vector<int>{lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2}),
            (std::vector<int>{3, 4, 5, 6}));
}

TEST_F(PreviewDocumentTest, DrawWrappedLinesRecordsEveryRowInTheCurrentFont) {
  doc_.StartDocument();
  doc_.SetFontName("Body");
  doc_.Canvas().SetBrushClear();
  std::vector<std::string> list{"abcdefghijkl", "", "m"};
  // Rows run from x 300 to 400, which holds 10 characters of 10 units, and start at y 500 with a
  // pitch of 60. The list makes four rows, "abcdefghij", "kl", an empty one and "m", so the result
  // is 500 + 4 * 60 = 740. The empty row takes its space but records no text.
  const int y = doc_.DrawWrappedLines(list, 300, 400, 500, 2000, 60, 0);
  EXPECT_EQ(y, 740);
  // The list is consumed: drawn lines are removed from the caller's vector.
  EXPECT_TRUE(list.empty());
  const auto texts = TextsOf(doc_.Pages()[0]);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "abcdefghij");
  EXPECT_EQ(texts[1].text, "kl");
  EXPECT_EQ(texts[1].y, 560);
  EXPECT_EQ(texts[2].text, "m");
  EXPECT_EQ(texts[2].y, 680);
  EXPECT_EQ(texts[2].x, 300);
  EXPECT_EQ(texts[2].font.name, "Body");
  EXPECT_TRUE(texts[2].transparent);
}

class PrintingDocument : public PreviewDocument {
 public:
  using PreviewDocument::PreviewDocument;
  void PrintAll() {
    // Reported page numbers start at 1, while Pages() is indexed from 0.
    for (int page = 1; page <= PageCount(); ++page) ReportPrinted(page);
  }
};

TEST(PreviewDocumentPrint, ReportsEveryPrintedPageThroughOnPrint) {
  FixedWidth m;
  PrintingDocument doc(m);
  doc.StartDocument();
  doc.NewPage();
  doc.EndDocument();
  doc.PrintAll();  // no handler: nothing happens
  std::vector<int> printed;
  doc.OnPrint = [&](int page) { printed.push_back(page); };
  doc.PrintAll();
  EXPECT_EQ(printed, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace qv
