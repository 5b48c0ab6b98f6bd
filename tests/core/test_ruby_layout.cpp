// Rows with readings, measured with a fixed-width measurer whose characters
// scale with the font: a half-width character is half an em, a double-byte
// one a whole em, so a reading's characters are half as wide as the text's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SjisText.h"
#include "builder/RubyAssembly.h"
#include "builder/RubyLayout.h"

namespace qv {
namespace {

using test::Sjis;

class EmWidth : public TextMeasurer {
 public:
  double Width(std::string_view text, const FontSpec& font) const override {
    return static_cast<double>(text.size()) * EmOf(font) / 2.0;
  }
};

FontSpec Font(int em) {
  FontSpec f;
  f.height = -em;
  return f;
}

RubyLine Notated(const char* utf8) { return RubyLineOf(Sjis(utf8)); }

// The texts of an outcome, as (x, y, UTF-8 text written as its Shift-JIS).
struct Text {
  int x, y;
  std::string text;
  bool reading;
  friend bool operator==(const Text&, const Text&) = default;
};

void PrintTo(const Text& t, std::ostream* os) {
  *os << "{" << t.x << "," << t.y << "," << (t.reading ? "reading " : "") << t.text.size() << " bytes}";
}

std::vector<Text> TextsOf(const RubyWrapOutcome& out) {
  std::vector<Text> texts;
  for (const PlacedText& t : out.texts) texts.push_back({t.x, t.y, t.text, t.reading});
  return texts;
}

TEST(RubyLayout, ReadingFontIsHalfTheText) {
  EXPECT_EQ(ReadingFont(Font(40)).height, -20);
  EXPECT_EQ(ReadingFont(Font(37)).height, -19);
  EXPECT_EQ(ReadingFont(FontSpec{.name = {}, .height = 30}).height, 15);
}

TEST(RubyLayout, AShortReadingIsCentredOverItsBase) {
  const RubyLine line = Notated("は漢字《かん》です");
  const auto pieces = LayRubyRow(line.text, line.rubies, EmWidth(), Font(40));
  // One piece for the row's text: nothing spreads it.
  EXPECT_EQ(pieces, (std::vector<RubyPiece>{{0, Sjis("は漢字です"), false},
                                            {60, Sjis("かん"), true}}));  // 40 wide over 80
}

TEST(RubyLayout, ALongReadingSpreadsItsBaseOneTwoOne) {
  // 漢字 is 80 wide, its reading 6 × 20 = 120: 40 more, shared 10, 20, 10.
  const RubyLine line = Notated("は漢字《かんじかんじ》です");
  const auto pieces = LayRubyRow(line.text, line.rubies, EmWidth(), Font(40));
  EXPECT_EQ(pieces, (std::vector<RubyPiece>{{0, Sjis("は"), false},
                                            {50, Sjis("漢"), false},
                                            {110, Sjis("字"), false},
                                            {40, Sjis("かんじかんじ"), true},
                                            {160, Sjis("です"), false}}));
  // One character: the space on both sides of it.
  const RubyLine one = Notated("日《にちに》");
  EXPECT_EQ(LayRubyRow(one.text, one.rubies, EmWidth(), Font(40)),
            (std::vector<RubyPiece>{{10, Sjis("日"), false}, {0, Sjis("にちに"), true}}));
}

TEST(RubyLayout, ReadingsStandOnTheirBasesAndRowsKeepThePitchWhenThereIsRoom) {
  // Pitch 60, em 40: 20 between two rows, as much as a reading needs.
  std::vector<RubyLine> list{Notated("あ"), Notated("漢字《かんじ》"), Notated("い")};
  const RubyWrapOutcome out = WrapRubyLines(list, 100, 1000, 200, 2000, 60, EmWidth(), Font(40));
  EXPECT_EQ(TextsOf(out), (std::vector<Text>{{100, 200, Sjis("あ"), false},
                                             {100, 260, Sjis("漢字"), false},
                                             {110, 240, Sjis("かんじ"), true},
                                             {100, 320, Sjis("い"), false}}));
  EXPECT_EQ(out.y, 380);
  EXPECT_TRUE(list.empty());
}

TEST(RubyLayout, ARowWithReadingsMovesDownOnlyAsFarAsThePitchLeavesTooLittle) {
  // Pitch 50: 10 between two rows, 10 short of a reading. The row before
  // stays, the row with readings moves 10 and the row after keeps the pitch.
  std::vector<RubyLine> list{Notated("あ"), Notated("漢字《かんじ》"), Notated("い"), Notated("う")};
  const RubyWrapOutcome out = WrapRubyLines(list, 100, 1000, 200, 2000, 50, EmWidth(), Font(40));
  EXPECT_EQ(TextsOf(out), (std::vector<Text>{{100, 200, Sjis("あ"), false},
                                             {100, 260, Sjis("漢字"), false},
                                             {110, 240, Sjis("かんじ"), true},
                                             {100, 310, Sjis("い"), false},
                                             {100, 360, Sjis("う"), false}}));
  EXPECT_EQ(out.y, 410);
  EXPECT_EQ(RubyRowDrop(Font(40), 50), 10);
  EXPECT_EQ(RubyRowDrop(Font(40), 60), 0);
  EXPECT_EQ(RubyRowDrop(Font(40), 100), 0);
}

TEST(RubyLayout, ARowNeverBreaksInsideABase) {
  // Four full-width characters to a row (160): 東京 would end it at 200.
  std::vector<RubyLine> list{Notated("あいう東京《とうきょ》え")};
  const RubyWrapOutcome out = WrapRubyLines(list, 0, 160, 0, 2000, 60, EmWidth(), Font(40));
  EXPECT_EQ(TextsOf(out), (std::vector<Text>{{0, 0, Sjis("あいう"), false},
                                             {0, 60, Sjis("東京え"), false},
                                             {0, 40, Sjis("とうきょ"), true}}));
}

TEST(RubyLayout, ASpreadBaseTakesItsWidthInTheRow) {
  // 日 alone fits after あいう (160), but spread by its reading it is 60 wide.
  std::vector<RubyLine> list{Notated("あいう日《にちに》")};
  const RubyWrapOutcome out = WrapRubyLines(list, 0, 160, 0, 2000, 60, EmWidth(), Font(40));
  EXPECT_EQ(TextsOf(out), (std::vector<Text>{{0, 0, Sjis("あいう"), false},
                                             {10, 60, Sjis("日"), false},
                                             {0, 40, Sjis("にちに"), true}}));
}

TEST(RubyLayout, TheRestOfALineGoesBackWithItsReadings) {
  // Room for two rows: the third goes back to the head with its reading.
  std::vector<RubyLine> list{Notated("あいうえおかきく漢字《かんじ》")};
  const RubyWrapOutcome out = WrapRubyLines(list, 0, 160, 0, 60, 60, EmWidth(), Font(40));
  EXPECT_EQ(out.texts.size(), 2u);
  EXPECT_EQ(out.y, 120);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front(), Notated("漢字《かんじ》"));
}

TEST(RubyLayout, AMovedRowThatEndsBelowTheBottomWaitsForTheNextPage) {
  // The second row would stand at 50 + 10: below the bottom at 55.
  std::vector<RubyLine> list{Notated("あ"), Notated("漢字《かんじ》")};
  const RubyWrapOutcome out = WrapRubyLines(list, 0, 1000, 0, 55, 50, EmWidth(), Font(40));
  EXPECT_EQ(out.texts.size(), 1u);
  EXPECT_EQ(out.y, 50);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front(), Notated("漢字《かんじ》"));
}

TEST(RubyLayout, TypesetRowsKeepBracketsAndBasesWhole) {
  // The bracket would be cut after あいう; typeset, it goes down whole.
  std::vector<RubyLine> list{Notated("あいう(  )漢字《かんじ》")};
  Typesetting typesetting;
  const RubyWrapOutcome out = WrapRubyLines(list, 0, 160, 0, 2000, 60, EmWidth(), Font(40), &typesetting);
  EXPECT_EQ(TextsOf(out), (std::vector<Text>{{0, 0, Sjis("あいう"), false},
                                             {0, 60, Sjis("(  )漢字"), false},
                                             {90, 40, Sjis("かんじ"), true}}));
}

TEST(RubyLayout, ABaseWiderThanARowLosesItsReading) {
  std::vector<RubyLine> list{Notated("徳川家康《とくがわいえやす》")};
  const RubyWrapOutcome out = WrapRubyLines(list, 0, 100, 0, 2000, 60, EmWidth(), Font(40));
  for (const PlacedText& t : out.texts) EXPECT_FALSE(t.reading);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace qv
