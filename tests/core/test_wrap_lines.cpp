/*
 * Checks how strings are cut into rows without typesetting, first one row length at a time, then
 * as whole lists placed between a top and a bottom limit. A fixed-width measurer counts 10 units
 * for a half-width character and 20 for a double-byte one, so the expected cuts can be worked out
 * by hand. WrapLines consumes the list it is given: what it draws leaves the list, and an undrawn
 * rest returns to its head, ready for another call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixedWidthMeasurer.h"
#include "builder/WrapLines.h"

namespace qv {
namespace {

using test::FixedWidth;

// Written as Shift-JIS bytes, so the strings do not depend on how the source file itself is
// encoded.
const std::string kA = "\x82\xA0";   // あ
const std::string kI = "\x82\xA2";   // い
const std::string kU = "\x82\xA4";   // う
const std::string kIdeoBlank = "\x81\x40";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The rows one string is cut into within a width.
std::vector<std::string> RowsOf(const std::string& text, int width) {
  FixedWidth m;
  std::vector<std::string> rows;
  std::string_view rest = text;
  // Relies on each call taking at least one byte, even at a width of 0 or below; the table has
  // cases for both.
  while (!rest.empty()) {
    const std::size_t len = WrapRowLength(rest, width, m, FontSpec{});
    rows.emplace_back(rest.substr(0, len));
    rest.remove_prefix(len);
  }
  return rows;
}

struct RowCase {
  const char* what;
  std::string text;
  int width;
  std::vector<std::string> rows;
};

TEST(WrapRowLength, BreaksAtBlanksDoubleByteCharactersOrTheFirstCharacterThatDoesNotFit) {
  // For "ab cdefghijklm" ten characters fit, which ends inside the word, so the cut goes back to
  // the blank after ab; the word itself is wider than a row and is then cut after its tenth
  // letter. Blanks may pass the limit: "abcdefgh" and six blanks stay on one row at 140 units.
  const RowCase cases[] = {
      {"fits whole", "abc def", 100, {"abc def"}},
      {"overflow inside an ASCII word, no blank", "abcdefghijklmno", 100, {"abcdefghij", "klmno"}},
      {"word moves to the next row after a blank", "ab cdefghijklm", 100, {"ab ", "cdefghijkl", "m"}},
      {"blank exactly at the limit stays on the row", "aaaa bbbb cccc", 100, {"aaaa bbbb ", "cccc"}},
      {"trailing blanks hang past the limit", "abcdefgh      x", 100, {"abcdefgh      ", "x"}},
      {"break after the last double-byte character that fits",
       kA + kI + "abcdefgh", 100, {kA + kI, "abcdefgh"}},
      {"double-byte characters fill the row", Repeat(kA, 11), 100,
       {Repeat(kA, 5), Repeat(kA, 5), kA}},
      {"ideographic blank is a break and hangs", kA + kIdeoBlank + "abcdefghi", 100,
       {kA + kIdeoBlank, "abcdefghi"}},
      {"leading blanks are no break", "   abcdefghijk", 100, {"   abcdefg", "hijk"}},
      {"a character wider than the row takes a row alone", kA + kI + "x", 15, {kA, kI, "x"}},
      {"no width at all still moves on", "abc", 0, {"a", "b", "c"}},
      {"negative width still moves on", kU + "a", -50, {kU, "a"}},
      {"only blanks fit in one row whatever their width", std::string(30, ' '), 100,
       {std::string(30, ' ')}},
      {"a long run of blanks hangs whole", "ab" + std::string(300, ' ') + "cd", 50,
       {"ab" + std::string(300, ' '), "cd"}},
      {"long rows are cut where they overflow", std::string(500, 'x'), 3000,
       {std::string(300, 'x'), std::string(200, 'x')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RowsOf(c.text, c.width), c.rows);
  }
}

TEST(WrapRowLength, NeverSplitsADoubleByteCharacter) {
  // Width 30 holds one and a half double-byte characters after "a".
  EXPECT_EQ(RowsOf("a" + kA + kI, 30), (std::vector<std::string>{"a" + kA, kI}));
  // A lone lead byte at the end is one character of its own.
  EXPECT_EQ(RowsOf("abc\x82", 100), (std::vector<std::string>{"abc\x82"}));
}

class WrapLinesTest : public ::testing::Test {
 protected:
  // The width is 100 units, so a row holds ten half-width characters.
  WrapOutcome Wrap(std::vector<std::string>& list, int y, int bottom, int pitch = 60) {
    return WrapLines(list, kLeft, kLeft + 100, y, bottom, pitch, m_, FontSpec{});
  }
  static constexpr int kLeft = 300;
  FixedWidth m_;
};

TEST_F(WrapLinesTest, EmptyListDrawsNothingAndKeepsY) {
  std::vector<std::string> list;
  const WrapOutcome out = Wrap(list, 500, 2000);
  EXPECT_EQ(out.y, 500);
  EXPECT_TRUE(out.rows.empty());
}

TEST_F(WrapLinesTest, DrawsRowsOnePitchApartAndRemovesWhatItDrew) {
  std::vector<std::string> list{"abc def", "", "ghijklmnopqr"};
  const WrapOutcome out = Wrap(list, 500, 2000);
  EXPECT_TRUE(list.empty());
  // Four rows are used up, the empty string's included, although only three are drawn.
  EXPECT_EQ(out.y, 500 + 4 * 60);
  // The empty string takes the row at 560 and draws nothing.
  EXPECT_EQ(out.rows, (std::vector<WrappedRow>{{kLeft, 500, "abc def"},
                                                {kLeft, 620, "ghijklmnop"},
                                                {kLeft, 680, "qr"}}));
}

TEST_F(WrapLinesTest, PutsTheUndrawnRestBackAtTheHeadWhenRowsRunOut) {
  // Room 120: rows at r * 60 <= 120, so three rows (100, 160, 220).
  std::vector<std::string> list{std::string(10, 'a') + std::string(10, 'b') + std::string(10, 'c') + "dd",
                                "next"};
  const WrapOutcome out = Wrap(list, 100, 220);
  // The y returned is the place of the next row, not of the last one drawn: 100 + 3 * 60.
  EXPECT_EQ(out.y, 280);
  ASSERT_EQ(out.rows.size(), 3u);
  // A row that starts exactly at the bottom limit still fits.
  EXPECT_EQ(out.rows[2], (WrappedRow{kLeft, 220, std::string(10, 'c')}));
  EXPECT_EQ(list, (std::vector<std::string>{"dd", "next"}));
}

TEST_F(WrapLinesTest, EmptyStringAtTheBottomEdge) {
  // The empty string takes the last row that fits and is removed.
  std::vector<std::string> fits{"abc", "", "x"};
  EXPECT_EQ(Wrap(fits, 100, 160).y, 220);
  EXPECT_EQ(fits, (std::vector<std::string>{"x"}));
  // One row further down it does not fit and stays.
  std::vector<std::string> stays{"abc", "abc", ""};
  const WrapOutcome out = Wrap(stays, 100, 160);
  EXPECT_EQ(out.y, 220);
  EXPECT_EQ(out.rows.size(), 2u);
  EXPECT_EQ(stays, (std::vector<std::string>{""}));
}

TEST_F(WrapLinesTest, FirstRowIsDrawnEvenBelowTheBottomLimit) {
  std::vector<std::string> list{"abcdefghijkl", "x"};
  const WrapOutcome out = Wrap(list, 3000, 2000);
  // A call on a list with text takes at least one row, so a caller that loops until the list is
  // empty gets to the end even with y past the bottom.
  EXPECT_EQ(out.rows, (std::vector<WrappedRow>{{kLeft, 3000, "abcdefghij"}}));
  EXPECT_EQ(out.y, 3060);
  EXPECT_EQ(list, (std::vector<std::string>{"kl", "x"}));

  std::vector<std::string> empty{"", "x"};
  // The rule holds for an empty first string too, which is removed and moves y on by one pitch.
  EXPECT_EQ(Wrap(empty, 3000, 2000).y, 3060);
  EXPECT_EQ(empty, (std::vector<std::string>{"x"}));
}

TEST_F(WrapLinesTest, RowsPlusWhatIsPutBackGiveTheStringUnchanged) {
  const std::string text = "  " + kA + "word another" + kIdeoBlank + kI + kU + "   tail  " +
                           Repeat(kA, 9) + " end";
  std::vector<std::string> list{text};
  std::string drawn;
  int pages = 0;
  // The bottom of 120 allows three rows a call, so the string takes several calls; the page limit
  // ends the loop if a call takes nothing.
  while (!list.empty() && pages < 100) {
    for (const WrappedRow& row : Wrap(list, 0, 120).rows) drawn += row.text;
    ++pages;
  }
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(drawn, text);
}

TEST_F(WrapLinesTest, ExtremePitchDoesNotRunOver) {
  std::vector<std::string> list{"a", "b"};
  const WrapOutcome out = Wrap(list, 2000000000, 2100000000, 2147483647);
  // 2000000000 + 2147483647 does not fit in a 32-bit int, so y stops at the largest one. That lies
  // past the bottom, so "b" stays on the list.
  EXPECT_EQ(out.y, 2147483647);
  EXPECT_EQ(list, (std::vector<std::string>{"b"}));
}

}  // namespace
}  // namespace qv
