// The reading notation of Aozora Bunko texts: every rule of the notation and
// the cases that stay plain text, as a table of texts and what is found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SjisText.h"
#include "text/RubyNotation.h"

namespace qv {
namespace {

using test::Sjis;

// A reading found, as the texts of its base and reading and whether a ｜ opened it.
struct Found {
  // Held in UTF-8 in the table and in Shift-JIS once the test has converted it for the comparison.
  std::string base;
  std::string reading;
  // True when the mark begins before its base, that is, when a ｜ is part of it.
  bool bar = false;
  friend bool operator==(const Found&, const Found&) = default;
};

// Lets a failed comparison of two lists show their bases and readings instead of raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const Found& f) {
  return os << "{" << f.base << " / " << f.reading << (f.bar ? " |" : "") << "}";
}

struct Case {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  const char* text;                  // UTF-8
  std::vector<Found> rubies;         // UTF-8 bases and readings
  std::vector<std::string> notes;    // UTF-8
};

// The end is exclusive, as in the offsets of the parsed marks.
std::string Bytes(const std::string& sjis, std::size_t begin, std::size_t end) {
  return sjis.substr(begin, end - begin);
}

class RubyNotationTable : public ::testing::TestWithParam<Case> {};

// Parses the converted text, turns the offsets found back into strings and compares them with the
// row's strings. Order counts in both lists, and a reading or note that is not expected fails as
// much as one that is missing.
TEST_P(RubyNotationTable, FindsTheReadingsAndNotes) {
  const Case& c = GetParam();
  const std::string text = Sjis(c.text);
  const RubyNotation found = ParseRubyNotation(text);

  std::vector<Found> rubies;
  for (const RubyMark& m : found.rubies) {
    rubies.push_back({Bytes(text, m.baseBegin, m.baseEnd), Bytes(text, m.readingBegin, m.readingEnd),
                      m.begin < m.baseBegin});
    // The marks stand where the offsets say.
    EXPECT_EQ(Bytes(text, m.baseEnd, m.readingBegin), Sjis("《"));
    // Together with the check above, this ties the offsets down: nothing but 《 may lie between
    // base and reading, and the mark ends right after its 》.
    EXPECT_EQ(Bytes(text, m.readingEnd, m.end), Sjis("》"));
    if (m.begin < m.baseBegin) {
      EXPECT_EQ(Bytes(text, m.begin, m.baseBegin), Sjis("｜"));
    }
  }
  std::vector<Found> expected;
  // The expected strings are converted instead of the found ones, so the comparison is made on the
  // bytes the parser saw.
  for (const Found& f : c.rubies) expected.push_back({Sjis(f.base), Sjis(f.reading), f.bar});
  EXPECT_EQ(rubies, expected);

  std::vector<std::string> notes;
  for (const NotationSpan& n : found.notes) notes.push_back(Bytes(text, n.begin, n.end));
  std::vector<std::string> expectedNotes;
  for (const std::string& n : c.notes) expectedNotes.push_back(Sjis(n));
  EXPECT_EQ(notes, expectedNotes);
}

// Rows with empty lists assert that the marks stay plain text. In 漢《字《かんじ》 the first 《 meets
// another before any 》 and is dropped, so the run before the second one is 字 alone. A gaiji note
// counts as one kanji with its ※, which is why the base in GaijiIsAKanjiOfTheRun includes the note
// and the same note is also listed on its own.
const Case kCases[] = {
    // ｜ opens the base, whatever its characters.
    {"BarOpensTheBase", "これは｜徳川家康《とくがわいえやす》です", {{"徳川家康", "とくがわいえやす", true}}, {}},
    {"BarBaseMixesKinds", "｜東京タワー《とうきょうたわー》", {{"東京タワー", "とうきょうたわー", true}}, {}},
    {"BarBaseAfterKanji", "一番｜株《かぶ》の", {{"株", "かぶ", true}}, {}},
    // Without ｜: the run of one kind before 《.
    {"KanjiRun", "わが吾輩《わがはい》は猫", {{"吾輩", "わがはい", false}}, {}},
    {"KanjiWithIterationMark", "人々《ひとびと》が", {{"人々", "ひとびと", false}}, {}},
    {"KanjiWithShimeKeAndZero", "〆三ヶ月〇《しめ》", {{"〆三ヶ月〇", "しめ", false}}, {}},
    {"KatakanaRun", "漢字カタカナ《かたかな》", {{"カタカナ", "かたかな", false}}, {}},
    {"HiraganaRun", "漢字ひらがな《ヒラガナ》", {{"ひらがな", "ヒラガナ", false}}, {}},
    {"FullWidthLatinAndDigits", "漢ＡＢ１２《えーびー》", {{"ＡＢ１２", "えーびー", false}}, {}},
    {"HalfWidthLatinAndDigits", "漢ab12《えーびー》", {{"ab12", "えーびー", false}}, {}},
    {"RunStopsAtAnotherKind", "東京と京都《きょうと》", {{"京都", "きょうと", false}}, {}},
    {"TwoReadingsOnOneLine", "漢字《かんじ》と日本《にほん》", {{"漢字", "かんじ", false}, {"日本", "にほん", false}}, {}},
    {"BarTakenByTheFirstReading", "｜漢字《かんじ》日本《にほん》", {{"漢字", "かんじ", true}, {"日本", "にほん", false}}, {}},
    // Editor's notes, and a character the code page lacks.
    {"NoteIsFound", "猫［＃「猫」に傍点］だ", {}, {"［＃「猫」に傍点］"}},
    {"GaijiNoteKeepsItsMark", "※［＃「土＋竒」、第3水準1-15-62］だ", {}, {"［＃「土＋竒」、第3水準1-15-62］"}},
    {"GaijiIsAKanjiOfTheRun", "山※［＃「土＋竒」］《さき》",
     {{"山※［＃「土＋竒」］", "さき", false}}, {"［＃「土＋竒」］"}},
    {"NoteInsideAReading", "漢字《かん※［＃注］》", {{"漢字", "かん※［＃注］", false}}, {"［＃注］"}},
    {"NestedSquareBrackets", "［＃「［注］」は注］だ", {}, {"［＃「［注］」は注］"}},
    // Plain text.
    {"UnclosedReadingIsPlain", "漢字《かんじ", {}, {}},
    {"ClosedOnTheNextLineIsPlain", "漢字《かん\r\nじ》", {}, {}},
    {"NothingBeforeIsPlain", "《かんじ》です", {}, {}},
    {"PunctuationBeforeIsPlain", "です。《かんじ》", {}, {}},
    {"EmptyBarBaseIsPlain", "漢字｜《かんじ》", {}, {}},
    {"EmptyReadingIsPlain", "漢字《》", {}, {}},
    {"AnotherOpenBeforeTheCloseIsPlain", "漢《字《かんじ》", {{"字", "かんじ", false}}, {}},
    {"BarWithoutReadingIsPlain", "右｜左", {}, {}},
    {"UnclosedNoteIsPlain", "猫［＃傍点", {}, {}},
    {"NoteInsideAnUnclosedOne", "猫［＃傍点［＃注］だ", {}, {"［＃注］"}},
    {"ManyUnclosedNotesBeforeAReading", "［＃［＃※［＃［＃注［＃漢字《かんじ》", {{"漢字", "かんじ", false}}, {}},
    {"SquareWithoutSharpIsPlain", "猫［注］", {}, {}},
    {"LinesAreParsedApart", "｜猫\r\n名前《なまえ》", {{"名前", "なまえ", false}}, {}},
};

// Names each test after its row, so a failure points to the case and not to an index.
INSTANTIATE_TEST_SUITE_P(Cases, RubyNotationTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(BaseKindOf, KindsOfTheNotation) {
  EXPECT_EQ(BaseKindOf(Sjis("漢")), BaseKind::Kanji);
  EXPECT_EQ(BaseKindOf(Sjis("々")), BaseKind::Kanji);
  // ヶ stands among the katakana in the code page, so it has to be told apart before the katakana
  // are matched. Otherwise 〆三ヶ月〇 would not be one run.
  EXPECT_EQ(BaseKindOf(Sjis("ヶ")), BaseKind::Kanji);
  EXPECT_EQ(BaseKindOf(Sjis("カ")), BaseKind::Katakana);
  // Half-width katakana is a single byte in Shift-JIS, so the kind can't be judged from
  // double-byte characters alone.
  EXPECT_EQ(BaseKindOf(Sjis("ｶ")), BaseKind::Katakana);
  EXPECT_EQ(BaseKindOf(Sjis("ー")), BaseKind::Katakana);
  EXPECT_EQ(BaseKindOf(Sjis("か")), BaseKind::Hiragana);
  EXPECT_EQ(BaseKindOf(Sjis("Ａ")), BaseKind::Latin);
  EXPECT_EQ(BaseKindOf("7"), BaseKind::Latin);
  // None ends a run: with 。 right before 《 there is no base, and the brackets stay text.
  EXPECT_EQ(BaseKindOf(Sjis("。")), BaseKind::None);
  EXPECT_EQ(BaseKindOf(" "), BaseKind::None);
  // An empty character has to give None without its first byte being looked at.
  EXPECT_EQ(BaseKindOf(""), BaseKind::None);
}

TEST(AozoraMarksList, TheListBetweenTwoHyphenLines) {
  const std::string hyphens(55, '-');
  const std::string head = Sjis("桃太郎\r\n昔話作\r\n\r\n");
  const std::string list = hyphens + "\r\n" + Sjis("《》：ルビ\r\n（例）吾輩《わがはい》\r\n") + hyphens + "\r\n";
  const std::string text = head + list + Sjis("\r\n昔《むかし》");
  // The span runs from the first hyphen through the line break after the second hyphen line. Here
  // the head is 18 bytes and the list 150, so it is 18 to 168.
  const auto span = AozoraMarksList(text);
  // Stops the test here when nothing is found, since the next line reads the optional.
  ASSERT_TRUE(span.has_value());
  EXPECT_EQ(text.substr(span->begin, span->end - span->begin), list);
}

TEST(AozoraMarksList, HyphenLinesThatNameNoMarkAreText) {
  const std::string hyphens(20, '-');
  // Two hyphen lines are not enough: what stands between them must name a mark of the notation,
  // and abc does not.
  EXPECT_FALSE(AozoraMarksList(hyphens + "\r\nabc\r\n" + hyphens + "\r\n").has_value());
  EXPECT_FALSE(AozoraMarksList(hyphens + Sjis("\r\n《》\r\n")).has_value());  // never closed
  EXPECT_FALSE(AozoraMarksList(Sjis("漢字《かんじ》")).has_value());
}

}  // namespace
}  // namespace qv
