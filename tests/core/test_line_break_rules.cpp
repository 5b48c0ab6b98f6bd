// The table of line-breaking rules of typeset worksheets.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SjisText.h"
#include "builder/LineBreakRules.h"
#include "text/Sjis.h"

namespace qv {
namespace {

using test::Sjis;
using C = LineBreakClass;

struct ClassCase {
  const char* what;
  const char* characters;  // UTF-8, each of them with the class
  LineBreakClass cls;
};

TEST(LineBreakRules, EveryCharacterHasItsClass) {
  const ClassCase cases[] = {
      {"closing brackets and quotes", "）〕］｝〉》」』】’”)]}｣", C::Closing},
      {"full stops and commas hang", "、。，．､｡", C::Hanging},
      {"middle dots, colons, question and exclamation marks", "・：；？！･,.:;?!", C::NoStart},
      {"hyphens", "‐～", C::NoStart},
      {"prolonged sound and iteration marks", "ー々〃ゝゞヽヾｰ", C::NoStart},
      {"small hiragana", "ぁぃぅぇぉっゃゅょゎ", C::NoStart},
      {"small katakana", "ァィゥェォッャュョヮヵヶ", C::NoStart},
      {"half-width small katakana and sound marks", "ｧｨｩｪｫｬｭｮｯﾞﾟ", C::NoStart},
      {"opening brackets and quotes", "（〔［｛〈《「『【‘“([{｢", C::Opening},
      {"ordinary characters", "あアｱ水①a1 -#", C::Ordinary},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = Sjis(c.characters);
    // Stepping by CharLength lets one- and two-byte characters stand in the same row of the cases;
    // the trace shows the byte offset, not the number of the character.
    for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
      SCOPED_TRACE(pos);
      EXPECT_EQ(LineBreakClassOf(std::string_view(text).substr(pos)), c.cls);
    }
  }
  EXPECT_EQ(LineBreakClassOf("\x81\x40"), C::Ordinary);  // the ideographic blank
  // Empty input is allowed and counts as Ordinary.
  EXPECT_EQ(LineBreakClassOf(""), C::Ordinary);
  // Only the character at the head counts.
  EXPECT_EQ(LineBreakClassOf(Sjis("あ。")), C::Ordinary);
  EXPECT_EQ(LineBreakClassOf(Sjis("。あ")), C::Hanging);
}

TEST(LineBreakRules, TheTableHoldsEachCharacterOnceAndWhole) {
  std::set<std::string_view> seen;
  for (const LineBreakEntry& e : LineBreakTable()) {
    SCOPED_TRACE(std::string(e.character));
    // insert reports false for a character already seen, so a second entry fails here even if its
    // class is the same.
    EXPECT_TRUE(seen.insert(e.character).second);
    // An ASSERT, because the next check looks at position 0 of the entry.
    ASSERT_FALSE(e.character.empty());
    // An entry is one whole character: half of a double-byte one, or two in a row, would differ in
    // length.
    EXPECT_EQ(CharLength(e.character, 0), e.character.size());
    // Characters missing from the table come out as Ordinary, so such an entry would have no
    // effect.
    EXPECT_NE(e.cls, C::Ordinary);
    EXPECT_EQ(LineBreakClassOf(e.character), e.cls);
  }
}

// No class forbids both ends: NoStart, Closing and Hanging may not begin a row, Opening may not
// end one.
TEST(LineBreakRules, WhatEachClassForbids) {
  struct Case {
    LineBreakClass cls;
    bool noStart;
    bool noEnd;
  } cases[] = {{C::Ordinary, false, false},
               {C::NoStart, true, false},
               {C::Closing, true, false},
               {C::Hanging, true, false},
               {C::Opening, false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(MayNotStartRow(c.cls), c.noStart);
    EXPECT_EQ(MayNotEndRow(c.cls), c.noEnd);
  }
}

}  // namespace
}  // namespace qv
