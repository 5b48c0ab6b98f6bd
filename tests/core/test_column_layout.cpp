// Vertical worksheets with the fixed-width measurer: the units of a column,
// their lengths, and the sheets set in columns from right to left. Default
// settings: margins 30 mm on A4, pitch 60, both header items on. A column
// cell is 20 long (a full-width character), so a column from the top margin
// (300) to the bottom limit (2670) holds 118 cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DrawerFixture.h"
#include "FixedWidthMeasurer.h"
#include "SjisText.h"
#include "builder/ColumnSurface.h"
#include "builder/ColumnText.h"
#include "builder/RubyAssembly.h"
#include "builder/RubyLayout.h"
#include "builder/WorksheetDrawer.h"
#include "text/SjisConstants.h"

namespace qv {
namespace {

using test::DrawerFixture;
using test::FixedWidth;
using test::Seg;
using test::Sjis;

using K = ColumnUnitKind;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct UnitCase {
  const char* utf8;
  std::vector<std::pair<std::string, K>> units;  // each unit's text (UTF-8) and kind
};

class ColumnUnitsTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(ColumnUnitsTest, SplitsAsVerticalTextSetsIt) {
  const std::string text = Sjis(GetParam().utf8);
  std::vector<std::pair<std::string, K>> got;
  for (const ColumnUnit& u : ColumnUnitsOf(text)) got.emplace_back(text.substr(u.begin, u.end - u.begin), u.kind);
  std::vector<std::pair<std::string, K>> want;
  for (const auto& [t, k] : GetParam().units) want.emplace_back(Sjis(t), k);
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnUnitsTest,
    ::testing::Values(
        // One to three half-width digits stand side by side in one cell.
        UnitCase{"あ12い", {{"あ", K::Upright}, {"12", K::Combined}, {"い", K::Upright}}},
        UnitCase{"7", {{"7", K::Combined}}},
        // A number after a sign stands upright; digits inside a word do not.
        UnitCase{"問題No.123", {{"問", K::Upright}, {"題", K::Upright}, {"No.", K::Turned}, {"123", K::Combined}}},
        UnitCase{"H2O x-12 ab12", {{"H2O", K::Turned}, {" ", K::Blank}, {"x-", K::Turned}, {"12", K::Combined},
                                   {" ", K::Blank}, {"ab12", K::Turned}}},
        UnitCase{"999あ1000", {{"999", K::Combined}, {"あ", K::Upright}, {"1000", K::Turned}}},
        // Longer half-width Latin lies turned; blanks are only space.
        UnitCase{"Tokyo 2", {{"Tokyo", K::Turned}, {" ", K::Blank}, {"2", K::Combined}}},
        // A blank bracket and an answer bracket: vertical brackets.
        UnitCase{"(  )", {{"(", K::Upright}, {" ", K::Blank}, {" ", K::Blank}, {")", K::Upright}}},
        UnitCase{"( ア )", {{"(", K::Upright}, {" ", K::Blank}, {"ア", K::Upright}, {" ", K::Blank}, {")", K::Upright}}},
        // Full-width letters and digits, circled numbers, punctuation: upright.
        UnitCase{"①「あ」。", {{"①", K::Upright}, {"「", K::Upright}, {"あ", K::Upright}, {"」", K::Upright}, {"。", K::Upright}}}));

TEST(ColumnMeasurerTest, LengthsDownTheColumn) {
  const FixedWidth rows;
  const ColumnMeasurer columns(rows);
  const FontSpec font;
  // Cells of 20; a 縦中横 cell is one cell; turned runs and blanks as wide as they are.
  EXPECT_EQ(columns.Width(Sjis("あい"), font), 40);
  EXPECT_EQ(columns.Width(Sjis("あ12"), font), 40);
  EXPECT_EQ(columns.Width("abcd", font), 40);
  EXPECT_EQ(columns.Width("(    )", font), 80);
  EXPECT_EQ(columns.PrefixWidths(Sjis("あ12x") + "(" + Sjis("い"), font),
            (std::vector<double>{20, 30, 40, 50, 70, 90}));
  EXPECT_EQ(columns.PrefixWidths(Sjis("あ12い"), font), (std::vector<double>{20, 40, 40, 60}));
  const std::vector<ColumnUnit> laid = LayOutColumn(Sjis("あ12 abcd"), rows, font);
  ASSERT_EQ(laid.size(), 4u);
  EXPECT_EQ(laid[1].offset, 20);
  EXPECT_EQ(laid[2].offset, 40);
  EXPECT_EQ(laid[3].offset, 50);
  EXPECT_EQ(laid[3].advance, 40);
}

// ---- Sheets in columns -------------------------------------------------------

// The turned page: the text's columns have their right edge at paper width
// (2100) minus the row's y; the first at the right margin (1800) less the
// header.
constexpr int kPaperW = 2100;
constexpr int kCell = 20;
constexpr int kFirstColumnRight = kPaperW - (300 + 140);  // 1660

class ColumnDrawerTest : public DrawerFixture {
 protected:
  void Draw(bool vertical, bool typeset = false) {
    WorksheetOptions options;
    options.vertical = vertical;
    options.typeset = typeset;
    WorksheetDrawer(doc_, s_, options).DrawDocument(sets_, created_);
  }

  // The body's texts (the header's fonts have positive heights).
  std::vector<TextOp> Body(int page) const {
    std::vector<TextOp> out;
    for (const TextOp& t : Texts(page)) {
      if (t.font.height < 0) out.push_back(t);
    }
    return out;
  }
};

TEST_F(ColumnDrawerTest, ColumnsRunFromRightToLeftOnePitchApart) {
  const std::string line = Repeat(Sjis("あ"), 130);  // 118 in the first column, 12 in the next
  Add(4, {line, Sjis("いう")}, {line, Sjis("いう")});
  Draw(true);
  const std::vector<TextOp> body = Body(0);
  ASSERT_EQ(body.size(), 4u);
  EXPECT_EQ(body[0].text, "S3");
  EXPECT_EQ(body[1].text, Repeat(Sjis("あ"), 118));
  EXPECT_EQ(body[2].text, Repeat(Sjis("あ"), 12));
  EXPECT_EQ(body[3].text, Sjis("いう"));
  for (std::size_t i = 0; i < body.size(); ++i) {
    EXPECT_TRUE(body[i].vertical);
    // Each column starts at the top margin and stands one pitch left of the one before.
    EXPECT_EQ(body[i].y, 300);
    EXPECT_EQ(body[i].x, kFirstColumnRight - kCell - static_cast<int>(i) * test::kPitch) << i;
  }
}

TEST_F(ColumnDrawerTest, HeaderStandsAtTheRightEdgeBeforeTheFirstColumn) {
  s_.PrnNum = 7;
  Add(4, {Sjis("あ")}, {Sjis("あ")});
  Draw(true);
  const std::vector<TextOp> texts = Texts(0);
  ASSERT_GE(texts.size(), 2u);
  // The print number from the top margin at the right margin, the name box a
  // column further left, ending at the bottom limit.
  EXPECT_EQ(texts[0].text, std::string(sjis::kPrintNumberPrefix) + "7");
  EXPECT_TRUE(texts[0].vertical);
  EXPECT_EQ(texts[0].x, 1800 - kCell);
  EXPECT_EQ(texts[0].y, 300);
  EXPECT_EQ(texts[1].text, std::string(sjis::kNameBox));
  EXPECT_TRUE(texts[1].vertical);
  EXPECT_EQ(texts[1].x, 1800 - kNameBoxOffset - kCell);
  EXPECT_EQ(texts[1].y, 2670 - 13 * kCell);
  EXPECT_LT(texts[1].x + kCell, kFirstColumnRight + 140);
}

TEST_F(ColumnDrawerTest, PageIsFullWhenTheNextColumnWouldCrossTheLeftMargin) {
  std::vector<std::string> lines;
  for (int i = 0; i < 80; ++i) lines.push_back(Sjis("あ") + std::to_string(10 + i));
  Add(4, lines, lines);
  Draw(true);
  ASSERT_GE(doc_.PageCount(), 4);
  for (int page : {0, 1}) {
    const std::vector<TextOp> body = Body(page);
    ASSERT_FALSE(body.empty());
    const int lastX = body.back().x;
    EXPECT_GE(lastX, 300) << "page " << page;         // inside the left margin
    EXPECT_LT(lastX - test::kPitch, 300) << "page " << page;  // the next would cross it
  }
  // The next page goes on at the right margin, without a header.
  EXPECT_EQ(Body(1).front().x, 1800 - kCell);
  EXPECT_EQ(Body(1).front().text, Sjis("あ") + "32");  // 22 lines after the sentence on page 1
}

TEST_F(ColumnDrawerTest, ChoiceFrameStandsAfterTheTextToItsLeft) {
  Add(1, {Sjis("あ") + "(    )"}, {Sjis("あ") + "( " + Sjis("①") + " )"}, {Sjis("いぬ"), Sjis("ねこ")});
  Draw(true);
  const std::vector<TextOp> body = Body(0);
  ASSERT_EQ(body.size(), 3u);
  const int textColumn = body[1].x;
  const int choiceColumn = body[2].x;
  EXPECT_EQ(body[2].text, Sjis("いぬ") + "  " + Sjis("ねこ"));
  // One empty column between text and choices.
  EXPECT_EQ(textColumn - choiceColumn, 2 * test::kPitch);
  // The frame: 20 to the right of the choices' column, one pitch past its
  // right edge on the left, 20 above and below the column's ends.
  const std::vector<Seg> segs = Segs(0);
  ASSERT_EQ(segs.size(), 4u);
  const int right = choiceColumn + kCell + 20;
  const int left = choiceColumn + kCell - test::kPitch;
  for (const Seg& s : segs) {
    for (int x : {s[0], s[2]}) EXPECT_TRUE(x == left || x == right) << x;
    for (int y : {s[1], s[3]}) EXPECT_TRUE(y == 280 || y == 2690) << y;
  }
  // On the answer sheet the key stands in its bracket, the frame closed.
  EXPECT_EQ(Body(1)[1].text, Sjis("あ") + "( " + Sjis("①") + " )");
  EXPECT_EQ(Segs(1).size(), 4u);
}

TEST_F(ColumnDrawerTest, OffIsRowsAsAlwaysAndCreatedTextIsTheSame) {
  const std::string line = Repeat(Sjis("あ"), 90) + "12abc(  )";
  Add(2, {line}, {line}, {Sjis("いぬ"), Sjis("ねこ")});
  Draw(false);
  const std::string createdOff = created_.Text();
  std::vector<TextOp> rows = Texts(0);
  for (const TextOp& t : rows) EXPECT_FALSE(t.vertical);
  Draw(true);
  EXPECT_EQ(created_.Text(), createdOff);
  for (const TextOp& t : Texts(0)) EXPECT_TRUE(t.vertical);
}

TEST_F(ColumnDrawerTest, TypesetColumnsFollowTheLineBreakingRules) {
  // 118 cells fill a column: the full stop after them hangs at its foot, and
  // a bracket that would be cut goes whole to the next column.
  const std::string stop = Repeat(Sjis("あ"), 118) + Sjis("。いう");
  const std::string bracket = Repeat(Sjis("か"), 115) + Sjis("が") + "(    )" + Sjis("する");
  Add(4, {stop, bracket}, {stop, bracket});
  Draw(true, true);
  std::vector<std::string> texts;
  for (const TextOp& t : Body(0)) texts.push_back(t.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"S3", Repeat(Sjis("あ"), 118) + Sjis("。"), Sjis("いう"),
                                             Repeat(Sjis("か"), 115) + Sjis("が"), "(    )" + Sjis("する")}));
  Draw(true, false);
  texts.clear();
  for (const TextOp& t : Body(0)) texts.push_back(t.text);
  EXPECT_EQ(texts[2], Sjis("。いう"));
}

TEST_F(ColumnDrawerTest, VersionsAndTheirMarkingKeyStandInColumnsToo) {
  std::vector<AssembledSets> versions(2);
  for (std::size_t v = 0; v < 2; ++v) {
    SetAssembly set;
    set.pattern = 1;
    const std::string key = v == 0 ? Sjis("①") : Sjis("②");
    set.questionLines = {Sjis("あ") + "(    )"};
    set.answerLines = {Sjis("あ") + "( " + key + " )"};
    set.choices = {Sjis("①いぬ"), Sjis("②ねこ")};
    set.answerKey = {key};
    versions[v].Append(set);
  }
  WorksheetOptions options;
  options.vertical = true;
  WorksheetDrawer(doc_, s_, options).DrawVersions(versions, created_);
  ASSERT_EQ(doc_.PageCount(), 5);
  // Every text of every page, the key's page too, is a column inside the
  // margins; its table's rules run inside them as well.
  for (int page = 0; page < doc_.PageCount(); ++page) {
    for (const TextOp& t : Texts(page)) {
      EXPECT_TRUE(t.vertical) << page;
      EXPECT_GE(t.x, 300) << page;
      EXPECT_LE(t.x + kCell, 1800) << page;
      EXPECT_GE(t.y, 300) << page;
      EXPECT_LE(t.y, 2670) << page;
    }
  }
  const std::vector<TextOp> key = Texts(4);
  ASSERT_FALSE(key.empty());
  // The title in the first column at the right; the versions' answers follow leftwards.
  EXPECT_EQ(key.front().x, 1800 - kCell);
  int answers = 0;
  for (const TextOp& t : key) {
    if (t.text == Sjis("①") || t.text == Sjis("②")) {
      ++answers;
      EXPECT_LT(t.x, key.front().x);
    }
  }
  EXPECT_EQ(answers, 2);
  for (const Seg& s : Segs(4)) {
    for (int x : {s[0], s[2]}) EXPECT_TRUE(x >= 300 - 40 && x <= 1800 + 40) << x;
  }
}

TEST(ColumnSurfaceTest, MarginsKeepTheirSidesOfThePaper) {
  FixedWidth m;
  PreviewDocument paper(m);
  FontSpec body;
  ColumnSurface columns(paper, body);
  columns.TopMargin = 100;
  columns.BottomMargin = 200;
  columns.LeftMargin = 300;
  columns.RightMargin = 400;
  columns.StartDocument();
  EXPECT_EQ(paper.TopMargin, 100);
  EXPECT_EQ(paper.BottomMargin, 200);
  EXPECT_EQ(paper.LeftMargin, 300);
  EXPECT_EQ(paper.RightMargin, 400);
  // The turned page: rows run from the paper's top limit to its bottom limit,
  // and follow each other from its right limit to its left limit less a column.
  EXPECT_EQ(columns.LeftMargin, 100);
  EXPECT_EQ(columns.PaperWidth() - columns.RightMargin, 2970 - 200);
  EXPECT_EQ(columns.TopMargin, 400);
  EXPECT_EQ(columns.PaperHeight() - columns.BottomMargin, 2100 - 20 - 300);
  // A point above a row lies right of its column.
  EXPECT_GT(columns.PaperX(10), columns.PaperX(20));
}

// Readings in columns: what the ruby layout sets above a row stands to the
// right of its column on the paper, at half size, along the same stretch of
// the column as its base.
TEST(ColumnSurfaceTest, ReadingsStandRightOfTheirBasesAtHalfSize) {
  // Characters as wide as half an em per byte, so a reading's are half the text's.
  class EmWide : public TextMeasurer {
   public:
    double Width(std::string_view text, const FontSpec& font) const override {
      return static_cast<double>(text.size()) * EmOf(font) / 2.0;
    }
  } m;
  PreviewDocument paper(m);
  FontSpec body;
  body.height = -40;
  ColumnSurface columns(paper, body);
  columns.TopMargin = columns.BottomMargin = columns.LeftMargin = columns.RightMargin = 300;
  columns.StartDocument();
  columns.Canvas().SetFontHeight(-40);
  std::vector<RubyLine> lines{RubyLineOf(test::Sjis("吾輩《わがはい》は猫"))};
  const int top = columns.TopMargin;
  columns.DrawRubyLines(lines, nullptr, columns.LeftMargin, columns.PaperWidth() - columns.RightMargin, top,
                        columns.PaperHeight() - columns.BottomMargin, 120);
  EXPECT_TRUE(lines.empty());

  std::vector<TextOp> texts;
  for (const DrawOp& op : paper.Pages().at(0).ops) {
    if (const auto* t = std::get_if<TextOp>(&op)) texts.push_back(*t);
  }
  // The piece that begins with the given text.
  const auto find = [&](const char* utf8) {
    for (const TextOp& t : texts) {
      if (t.text.starts_with(test::Sjis(utf8))) return t;
    }
    ADD_FAILURE() << utf8 << " not drawn";
    return TextOp{};
  };
  const TextOp base = find("吾輩");
  const TextOp reading = find("わがはい");
  EXPECT_TRUE(base.vertical && reading.vertical);
  EXPECT_EQ(base.font.height, -40);
  EXPECT_EQ(reading.font.height, -20);
  // The base's column takes the first column's place at the right margin; its
  // reading's column stands right against it, from the same point down.
  EXPECT_EQ(base.x + 40, 2100 - 300);
  EXPECT_EQ(reading.x, base.x + 40);
  EXPECT_EQ(reading.y, base.y);
  EXPECT_EQ(base.y, 300);
  // The surface's font is the text's again after the readings.
  EXPECT_EQ(paper.CurrentFont().height, -40);
}

}  // namespace
}  // namespace qv
