#include <gtest/gtest.h>

#include "text/CharIndex.h"

namespace qv {
namespace {

// a 表 CRLF ｱ B 漢  -> characters at bytes 0 1 3 5 6 7, end 9
const std::string kText = "a\x95\x5C\r\n\xB1" "B\x8A\xBF";

TEST(CharIndexMap, MapsCharactersToBytesInAnyOrderOfLookups) {
  const std::size_t bytes[] = {0, 1, 3, 5, 6, 7, 9};
  CharIndexMap map;
  // Forward, backward and jumping lookups all give the same answers.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t ci : {0, 1, 2, 3, 4, 5, 6, 6, 3, 0, 5, 1, 4, 2}) {
      EXPECT_EQ(map.ByteOf(kText, ci), bytes[ci]) << "char " << ci;
      EXPECT_EQ(map.CharOf(kText, bytes[ci]), ci) << "byte " << bytes[ci];
    }
  }
  EXPECT_EQ(map.ByteOf(kText, 99), kText.size());
  EXPECT_EQ(map.CharOf(kText, 2), 1u);   // inside 表
  EXPECT_EQ(map.CharOf(kText, 4), 2u);   // between CR and LF
  EXPECT_EQ(map.CharOf(kText, 99), 6u);
}

TEST(CharIndexMap, CountsTheBytesOfCharactersAndForgetsPointsPastAChange) {
  EXPECT_EQ(CharIndexMap::BytesOfChars(kText, 1, 2), 4u);  // 表 and CR LF
  EXPECT_EQ(CharIndexMap::BytesOfChars(kText, 7, 5), 2u);  // limited to the text
  CharIndexMap map;
  EXPECT_EQ(map.ByteOf(kText, 5), 7u);
  map.ChangedAt(3);
  const std::string changed = "a\x95\x5C" "xyz";
  EXPECT_EQ(map.ByteOf(changed, 4), 5u);
}

}  // namespace
}  // namespace qv
