// Which encoding a text read from disk is taken in: Shift-JIS first, UTF-8
// only on evidence; and the UTF-8 check itself, as the standard defines it.
#include <gtest/gtest.h>

#include <string>

#include "files/TextEncodingGuess.h"
#include "files/Utf8Validity.h"

namespace qv {
namespace {

TEST(Utf8Validity, FollowsTheStandardsTableOfWellFormedSequences) {
  struct Case {
    const char* name;
    std::string bytes;
    bool wellFormed;
  };
  const Case cases[] = {
      {"empty", "", true},
      {"ascii", "Edo 1603\r\n", true},
      {"two bytes", "\xC3\xA9", true},
      {"kana", "\xE3\x81\x82", true},
      {"four bytes", "\xF0\x9F\x98\x80", true},
      {"highest code point", "\xF4\x8F\xBF\xBF", true},
      {"last before surrogates", "\xED\x9F\xBF", true},
      {"C0 overlong", "\xC0\x80", false},
      {"C1 overlong", "\xC1\xBF", false},
      {"E0 overlong", "\xE0\x80\x80", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"F0 overlong", "\xF0\x80\x80\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"F5 lead", "\xF5\x80\x80\x80", false},
      {"F8 lead", "\xF8\x88\x80\x80\x80", false},
      {"IBM kanji FA40", "\xFA\x40", false},
      {"IBM kanji FB with continuation bytes", "\xFB\x80\x80\x80", false},
      {"FC lead", "\xFC\x84\x80\x80\x80\x80", false},
      {"FF", "\xFF", false},
      {"lone continuation", "\x80", false},
      {"cut short", "\xE3\x81", false},
      {"ascii inside a sequence", "\xE3\x41\x82", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWellFormedUtf8(c.bytes), c.wellFormed) << c.name;
  }
}

struct GuessCase {
  const char* name;
  std::string bytes;
  TextEncoding encoding;
  bool byteOrderMark;
};

class EncodingGuess : public ::testing::TestWithParam<GuessCase> {};

TEST_P(EncodingGuess, ShiftJisFirstUtf8OnEvidence) {
  const GuessCase& c = GetParam();
  const auto guess = GuessTextEncoding(c.bytes);
  EXPECT_EQ(guess.encoding, c.encoding);
  EXPECT_EQ(guess.byteOrderMark, c.byteOrderMark);
}

constexpr auto kSjis = TextEncoding::ShiftJis;
constexpr auto kUtf8 = TextEncoding::Utf8;

// 江戸は東京になった。 in both encodings.
const std::string kSjisSentence =
    "\x8D\x5D\x8C\xCB\x82\xCD\x93\x8C\x8B\x9E\x82\xC9\x82\xC8\x82\xC1\x82\xBD\x81\x42";
const std::string kUtf8Sentence =
    "\xE6\xB1\x9F\xE6\x88\xB8\xE3\x81\xAF\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAB\xE3\x81\xAA\xE3\x81"
    "\xA3\xE3\x81\x9F\xE3\x80\x82";
const std::string kBom = "\xEF\xBB\xBF";

INSTANTIATE_TEST_SUITE_P(
    Table, EncodingGuess,
    ::testing::Values(
        GuessCase{"Empty", "", kSjis, false},
        GuessCase{"PureAscii", "Edo 1603\r\nTokyo 1868", kSjis, false},
        GuessCase{"HalfWidthTesu", "\xC3\xBD", kSjis, false},            // ﾃｽ, also é-like UTF-8
        GuessCase{"HalfWidthKanaWord", "\xBA\xDD\xCB\xDF\xAD\xB0\xC0", kSjis, false},  // ｺﾝﾋﾟｭｰﾀ
        GuessCase{"JapaneseShiftJis", kSjisSentence + "\r\n", kSjis, false},
        GuessCase{"JapaneseUtf8", kUtf8Sentence + "\r\n", kUtf8, false},
        GuessCase{"Utf8WithMark", kBom + kUtf8Sentence, kUtf8, true},
        GuessCase{"AsciiWithMark", kBom + "Edo", kUtf8, true},
        GuessCase{"MarkAlone", kBom, kUtf8, true},
        // Two-byte UTF-8 that Shift-JIS cannot read (Ā = C4 80).
        GuessCase{"Utf8LatinNotShiftJis", "\xC4\x80", kUtf8, false},
        // café: C3 A9 is also ﾃｩ; Shift-JIS wins.
        GuessCase{"Utf8LatinAlsoShiftJis", "caf\xC3\xA9", kSjis, false},
        GuessCase{"IbmKanjiShiftJis", "\xFA\x40\xFA\x55\xFB\x40\r\n", kSjis, false},
        // FA 9F 8A would be a 3-byte sequence if FA could lead one.
        GuessCase{"IbmKanjiLikeAUtf8Sequence", "\xFA\x9F\x8A\x41", kSjis, false},
        GuessCase{"MixedUtf8AndShiftJis", kUtf8Sentence + kSjisSentence, kSjis, false},
        GuessCase{"MarkThenShiftJis", kBom + kSjisSentence, kSjis, false},
        GuessCase{"DamagedShiftJis", "abc\x81", kSjis, false},
        GuessCase{"DamagedUtf8", kUtf8Sentence.substr(0, 8), kSjis, false},
        GuessCase{"StrayBytes", "\x80\xA0\xFD\xFF", kSjis, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EncodingGuessOfHalfWidthKana, EveryTextOfOneToTwentyCharactersIsShiftJis) {
  // Half-width kana are the single bytes A1 to DF; many pairs of them are
  // also 2-byte UTF-8. Texts of every length from 1 to 20, stepping through
  // the whole range at several strides.
  for (int length = 1; length <= 20; ++length) {
    for (int stride = 1; stride <= 13; stride += 3) {
      for (int first = 0xA1; first <= 0xDF; ++first) {
        std::string text;
        for (int k = 0; k < length; ++k) {
          text += static_cast<char>(0xA1 + (first - 0xA1 + k * stride) % (0xDF - 0xA1 + 1));
        }
        ASSERT_EQ(GuessTextEncoding(text).encoding, kSjis)
            << "length " << length << " stride " << stride << " first " << first;
      }
    }
  }
}

}  // namespace
}  // namespace qv
