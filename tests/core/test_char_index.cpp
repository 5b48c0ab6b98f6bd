#include <gtest/gtest.h>

#include "text/CharIndex.h"

#include <random>
#include <string>
#include <vector>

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


// Character starts of a text as the widget counts them, found the plain way.
std::vector<std::size_t> WidgetCharStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  std::size_t i = 0;
  while (i < text.size()) {
    starts.push_back(i);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      i += 2;
    } else {
      const auto c = static_cast<unsigned char>(text[i]);
      const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
      const auto t = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
      const bool trail = (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC);
      i += (lead && trail) ? 2 : 1;
    }
  }
  return starts;
}

// Every lookup of the map against the plain count.
void ExpectAgreesWithThePlainCount(CharIndexMap& map, const std::string& text, std::mt19937& rng) {
  const std::vector<std::size_t> starts = WidgetCharStarts(text);
  EXPECT_EQ(CharIndexMap::CharsOfBytes(text), starts.size());
  for (int k = 0; k < 40 && !starts.empty(); ++k) {
    const std::size_t ci = rng() % starts.size();
    ASSERT_EQ(map.ByteOf(text, ci), starts[ci]) << "char " << ci;
    ASSERT_EQ(map.CharOf(text, starts[ci]), ci) << "byte " << starts[ci];
    const std::size_t next = ci + 1 < starts.size() ? starts[ci + 1] : text.size();
    if (next - starts[ci] > 1) {
      ASSERT_EQ(map.CharOf(text, next - 1), ci) << "inside char " << ci;
    }
  }
  EXPECT_EQ(map.ByteOf(text, starts.size()), text.size());
  EXPECT_EQ(map.CharOf(text, text.size()), starts.size());
}

TEST(CharIndexMap, FollowsRandomEditsAndReportsThemInCharacters) {
  // Double-byte characters whose second byte looks like a lead byte or an
  // ASCII letter, line breaks of both kinds, and long lines that are cut.
  const std::string pieces[] = {"\x93\x8C", "\x8B\x9E", "\x83\x41", "a", "\r\n", "\n", "\r", "\xB1",
                                std::string(700, 'x'), "\x82\xA0"};
  std::mt19937 rng(20261216);
  auto randomText = [&](int parts) {
    std::string text;
    for (int i = 0; i < parts; ++i) text += pieces[rng() % std::size(pieces)];
    return text;
  };
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    std::string text = randomText(100 + static_cast<int>(rng() % 200));
    CharIndexMap map;
    map.Rebuild(text);
    ExpectAgreesWithThePlainCount(map, text, rng);
    for (int edit = 0; edit < 60; ++edit) {
      // Edits on character boundaries, as the widgets make them.
      const std::vector<std::size_t> starts = WidgetCharStarts(text);
      const std::size_t from = starts.empty() ? 0 : rng() % (starts.size() + 1);
      const std::size_t count = rng() % 4 == 0 ? rng() % 40 : rng() % 3;
      const std::size_t to = std::min(starts.size(), from + count);
      const std::size_t byte = from < starts.size() ? starts[from] : text.size();
      const std::size_t end = to < starts.size() ? starts[to] : text.size();
      const std::string inserted = rng() % 3 == 0 ? std::string() : randomText(1 + static_cast<int>(rng() % 5));
      std::string changed = text;
      changed.replace(byte, end - byte, inserted);
      // A CR left before an inserted LF (or the like) joins it: skip such edits,
      // a widget never makes them.
      if (WidgetCharStarts(changed).size() !=
          starts.size() - (to - from) + WidgetCharStarts(inserted).size()) {
        continue;
      }
      const auto change = map.Replaced(changed, byte, end - byte, inserted.size());
      ASSERT_TRUE(change.has_value());
      EXPECT_EQ(change->charPosition, from);
      EXPECT_EQ(change->removedChars, to - from);
      EXPECT_EQ(change->insertedChars, WidgetCharStarts(inserted).size());
      text = changed;
      ExpectAgreesWithThePlainCount(map, text, rng);
    }
  }
}

TEST(CharIndexMap, AnEditItWasNotToldOfMakesItScanAgain) {
  CharIndexMap map;
  map.Rebuild("abc\r\ndef");
  // Told the wrong old size: no answer, and the next lookup rescans.
  EXPECT_FALSE(map.Replaced("abc\r\nde", 2, 0, 1).has_value());
  EXPECT_EQ(map.ByteOf("abc\r\nde", 5), 6u);
  // A text of another size without any word rescans too.
  EXPECT_EQ(map.CharOf("\x82\xA0" "b", 2), 1u);
}

}  // namespace
}  // namespace qv
