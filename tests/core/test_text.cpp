/*
 * Checks how text turns into 32-bit integers and how Shift-JIS byte strings are measured, searched
 * and cut into lines. The number tests pair a parser that returns an optional with one that
 * throws. The Shift-JIS tests use raw byte escapes, because the second byte of a character can
 * equal an ASCII backslash (0x5C), and the positions they expect are byte offsets, not character
 * counts.
 */
#include <gtest/gtest.h>

#include "text/AppError.h"
#include "text/NumberFromText.h"
#include "text/Sjis.h"

namespace qv {
namespace {

struct NumberCase {
  const char* text;
  bool ok;
  std::int32_t value;
};

TEST(NumberFromText, AcceptsSignedDecimalsInThe32BitRangeOnly) {
  const NumberCase cases[] = {
      {"", false, 0},           {"-", false, 0},          {"+", false, 0},
      {"-5", true, -5},         {"+7", true, 7},          {"3a", false, 0},
      {"0", true, 0},           {"007", true, 7},         {" 5", false, 0},
      {"5 ", false, 0},         {"0x10", false, 0},       {"2147483647", true, 2147483647},
      {"2147483648", false, 0}, {"-2147483648", true, -2147483647 - 1},
      {"-2147483649", false, 0}, {"99999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto n = ParseNumber(c.text);
    ASSERT_EQ(n.has_value(), c.ok);
    // A rejected text has no value to compare, so the 0 in those rows is only a filler.
    if (c.ok) {
      EXPECT_EQ(*n, c.value);
    }
  }
}

TEST(NumberFromText, ThrowsTheNotIntegerErrorWithTheRejectedText) {
  try {
    NumberFromText("3a");
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.kind(), AppError::Kind::NotInteger);
    EXPECT_EQ(e.subject(), "3a");
    EXPECT_EQ(e.templateText(), "'%s' は整数ではありません");
  }
}

TEST(Sjis, CharStartsStepOverDoubleByteCharacters) {
  // "a" + 表 (0x95 0x5C) + "\" + ｱ (0xB1, single byte) + CR LF
  const std::string s = "a\x95\x5C\x5C\xB1\r\n";
  EXPECT_EQ(CharStarts(s), (std::vector<std::size_t>{0, 1, 3, 4, 5, 6}));
  EXPECT_EQ(FindByte(s, '\\'), 3u);
  // Offset 5 is the separator after 表, whose own second byte 0x5C sits at offset 4 and must not
  // count as one.
  EXPECT_EQ(FindLastOf("C:\\\x95\x5C\\x", "\\:"), 5u);
  EXPECT_EQ(FindLastOf("\x95\x5C", "\\"), std::string::npos);
  EXPECT_FALSE(IsCharBoundary(s, 2));
  EXPECT_EQ(FloorToCharBoundary(s, 2), 1u);
  EXPECT_EQ(CeilToCharBoundary(s, 2), 3u);
  EXPECT_EQ(FloorToCharBoundary(s, 99), s.size());
}

TEST(Sjis, AStrayLeadByteDoesNotSwallowALineBreakOrASeparator) {
  EXPECT_EQ(SplitLines("a\x81\nb"), (std::vector<std::string>{"a\x81", "b"}));
  EXPECT_EQ(FindByte("\x81,x", ','), 1u);
  EXPECT_EQ(CharLength("\x81\x40", 0), 2u);
  // 0x7F cannot be a second byte in Shift-JIS, so the lead byte before it counts alone.
  EXPECT_EQ(CharLength("\x81\x7F", 0), 1u);
}

TEST(Sjis, SplitLinesAcceptsEveryLineBreakAndJoinWritesCrLf) {
  EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(SplitLines("").empty());
  EXPECT_EQ(JoinLinesCrLf({"a", ""}), "a\r\n\r\n");
}

}  // namespace
}  // namespace qv
