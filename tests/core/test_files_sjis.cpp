/*
 * Checks that the validator returns the offset of the first byte that breaks Shift_JIS, and that
 * the yes-or-no function agrees with it in each case.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/SjisValidity.h"

namespace qv {
namespace {

struct ValidityCase {
  const char* name;
  // A std::string carries its length, which the case with a NUL byte needs.
  std::string bytes;
  std::size_t firstInvalid;  // npos when valid
};

constexpr std::size_t kValid = std::string::npos;

TEST(SjisValidity, AcceptsWellFormedTextAndPointsAtTheFirstBadByte) {
  // A bad pair is reported at its lead byte: in "x\x82\x3F" the 3F cannot follow 82, and the
  // result is 1, not 2.
  const ValidityCase cases[] = {
      {"empty", "", kValid},
      {"ascii with CR LF", "abc\r\n,12", kValid},
      {"half-width kana", "\xB1\xDF\xA1", kValid},
      {"double-byte with 5C trail", "\x95\x5C\x83\x5C", kValid},
      {"lowest and highest trail", "\x81\x40\xFC\xFC\x9F\x7E\xE0\x80", kValid},
      {"NUL byte", std::string("a\0b", 3), kValid},
      {"lone 80", "a\x80", 1},
      {"lone A0", "\xA0", 0},
      {"FD", "ab\xFD", 2},
      {"FE", "\xFE", 0},
      {"FF after kanji", "\x88\x9F\xFF", 2},
      {"lead at end", "abc\x82", 3},
      {"lead before ascii control", "\x82\x0D\x0A", 0},
      {"trail 7F", "\x82\x7F", 0},
      {"trail FD", "\x82\xFD", 0},
      {"trail below 40", "x\x82\x3F", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstInvalidSjisOffset(c.bytes), c.firstInvalid);
    EXPECT_EQ(IsValidSjis(c.bytes), c.firstInvalid == kValid);
  }
}

}  // namespace
}  // namespace qv
