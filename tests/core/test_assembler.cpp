/*
 * Checks how selected question sets become question lines, answer lines, choices and answer keys.
 * A set is a .ana file of holes, a .txt text and, optionally, a .uso file of decoys. The fixture
 * writes these into a temporary folder, Run passes the selected rows to AssembleWorksheet, and the
 * tests compare the working lists it fills; settings and scripted random numbers have to be in
 * place before Run. Other tests call AssembleSet, MakeChoiceOrder, ChoiceLimit and the standard
 * random source directly, without files.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "builder/AssembledSets.h"
#include "builder/Assembler.h"
#include "builder/RandomSource.h"
#include "shell/WorksheetSettings.h"
#include "text/AppError.h"
#include "text/Sjis.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Shift-JIS texts, written out byte by byte.
constexpr const char* kCircled1 = "\x87\x40";
constexpr const char* kCircled2 = "\x87\x41";
constexpr const char* kCircled3 = "\x87\x42";
// The trail bytes run on from the first circled number: 0x40 + 19 = 0x53 for the twentieth, the
// last symbol pattern 1 can use.
constexpr const char* kCircled20 = "\x87\x53";
constexpr const char* kKanaA = "\x83\x41";   // ア
constexpr const char* kKanaI = "\x83\x43";   // イ
constexpr const char* kKanaWo = "\x83\x92";  // ヲ
constexpr const char* kAiu = "\x82\xA0\x82\xA2\x82\xA4";  // あいう
constexpr const char* kKa = "\x82\xA9";                   // か
constexpr const char* kKi = "\x82\xAB";                   // き
constexpr const char* kKu = "\x82\xAD";                   // く
constexpr const char* kKanji = "\x8A\xBF\x8E\x9A";        // 漢字

// Unlike the texts above, these are written as readable characters in the source file's own
// encoding, and are compared byte for byte with the failure's text. Their numbers 20, 42 and 100
// are the ones ChoiceLimit gives for patterns 1 to 3.
constexpr const char* kTooMany1 = "の記号選択肢データ数が20を超えているので印刷できません。";
constexpr const char* kTooMany2 = "のカタカナ記号選択肢データ数が42を超えているので印刷できません。";
constexpr const char* kTooMany3 = "の正答選択肢データ数が100を超えているので印刷できません。";
constexpr const char* kNotFound = "が見つからないので印刷できません。";

// A random source that gives back a script of numbers and records every range
// it was asked for.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::deque<int> script = {}) : script_(std::move(script)) {}
  // The range is recorded before the script is looked at, so draws beyond the script are seen too;
  // they get 0. A scripted value is handed out unchecked, even outside 0 to n - 1, which lets a
  // test feed the program a bad draw.
  int Draw(int n) override {
    ranges.push_back(n);
    if (script_.empty()) return 0;
    const int value = script_.front();
    script_.pop_front();
    return value;
  }
  std::vector<int> ranges;
  // Numbers not yet drawn: 0 shows that the code under test used up the whole script.
  std::size_t left() const { return script_.size(); }

 private:
  std::deque<int> script_;
};

// One line of a hole file: Hole(1, 6, 5, "Tokyo") gives "1,6,5,Tokyo" and a line break. Start is a
// byte offset from 0 into the text file, line breaks counted. The answer comes last and is not
// escaped, so it may hold commas of its own.
std::string Hole(int factor, long long start, long long length, const std::string& answer) {
  return std::to_string(factor) + "," + std::to_string(start) + "," + std::to_string(length) +
         "," + answer + "\r\n";
}

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// The word of hole i in a word set: w000, w001, ...
std::string Word(std::size_t i) {
  // Pads to three digits, 7 becoming "w007". WriteWordSet relies on the result being 4 bytes long,
  // which holds up to i = 999.
  std::string digits = std::to_string(i);
  return "w" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

// googletest builds a new fixture for each test, so the folder, lists, settings and random script
// of one test never reach another.
class AssemblerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With 0 the choices keep their natural order and no random number is drawn; with 0 for the
    // brackets their width follows each hole's length and factor. A test that wants the other
    // behaviour sets 1 before calling Run.
    settings_.rgRandom = 0;
    settings_.rgBrackets = 0;
  }

  // Writes bytes to a file of the test folder; returns its path.
  std::string Write(const std::string& name, const std::string& bytes) { return folder_.Put(name, bytes); }
  std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }

  // A set "base" with the given text, hole lines and, if any, decoy lines.
  std::string WriteSet(const std::string& base, const std::string& text, const std::string& holes,
                       const std::string* decoys = nullptr) {
    // Without decoys no .uso file is written at all, which the program has to accept. The path
    // returned is that of the .ana file, because a selected row names a set by its hole file.
    Write(base + ".txt", text);
    if (decoys) Write(base + ".uso", *decoys);
    return Write(base + ".ana", holes);
  }

  // n holes over the words w000 w001 ...: each word 4 bytes, one blank apart.
  std::string WriteWordSet(const std::string& base, int n, const std::string* decoys = nullptr) {
    std::string text;
    std::string holes;
    for (int i = 0; i < n; ++i) {
      const std::string word = Word(static_cast<std::size_t>(i));
      // The text's size before the word is added is the word's start. With 5 bytes a word, w002
      // starts at 10.
      holes += Hole(1, static_cast<long long>(text.size()), 4, word);
      text += word;
      text += ' ';
    }
    return WriteSet(base, text, holes, decoys);
  }

  // Each row is a hole file's path and its pattern as text. An empty result means that every row
  // was assembled. A field that is no whole number does not come back as a failure but leaves as
  // an AppError.
  std::optional<AssemblyFailure> Run(const std::vector<SelectedSet>& rows) {
    return AssembleWorksheet(rows, settings_, random_, identity_, lists_);
  }

  // Every working list holds one entry per set.
  void ExpectInStep() const {
    const std::size_t sets = lists_.SetCount();
    EXPECT_EQ(lists_.slChoiceLine.size(), sets);
    EXPECT_EQ(lists_.slAnswerKey.size(), sets);
    // There is one start more than there are sets: set i owns the lines from start i up to start i
    // + 1, so the last entry equals the total number of lines. The size is asserted first because
    // front() and back() may not be called on an empty list.
    ASSERT_EQ(lists_.slSetLineStart.size(), sets + 1);
    EXPECT_EQ(lists_.slSetLineStart.front(), 0u);
    EXPECT_EQ(lists_.slSetLineStart.back(), lists_.slQuestionText.size());
    EXPECT_EQ(lists_.slQuestionText.size(), lists_.slAnswerText.size());
  }

  test::TempFolder folder_{"qv_assembler_"};
  WorksheetSettings settings_ = WorksheetSettings::Defaults();
  ScriptedRandom random_;
  // The rows already hold real paths of the test folder, so they are taken over as they are.
  PathMapper identity_ = [](const SjisString& path) { return fs::path(path); };
  AssembledSets lists_;
};

// --- Limits ---------------------------------------------------------------

struct LimitCase {
  int pattern;
  int holes;
  const char* failureText;  // nullptr: assembles
};

class AssemblerLimitTest : public AssemblerTest,
                           public ::testing::WithParamInterface<LimitCase> {};

TEST_P(AssemblerLimitTest, HolesAgainstThePatternLimit) {
  const LimitCase c = GetParam();
  // No decoys are written, so the number of choices must equal the number of holes exactly.
  const std::string ana = WriteWordSet("lesson", c.holes);
  const auto failure = Run({{ana, std::to_string(c.pattern)}});
  if (!c.failureText) {
    ASSERT_FALSE(failure.has_value());
    ASSERT_EQ(lists_.SetCount(), 1u);
    EXPECT_EQ(lists_.slAnswerKey[0].size(), static_cast<std::size_t>(c.holes));
    EXPECT_EQ(lists_.patterns[0], c.pattern);
    // Pattern 4 is written freely: its answers are kept as keys, but there is nothing to choose
    // from.
    if (c.pattern == 4) {
      EXPECT_TRUE(lists_.slChoiceLine[0].empty());
    } else {
      EXPECT_EQ(lists_.slChoiceLine[0].size(), static_cast<std::size_t>(c.holes));
    }
  } else {
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->reason, AssemblyFailure::Reason::TooManyHoles);
    EXPECT_EQ(failure->row, 0u);
    EXPECT_EQ(failure->fileName, "lesson.ana");
    EXPECT_EQ(failure->text, c.failureText);
    const AppError message = failure->Message();
    EXPECT_EQ(message.kind(), AppError::Kind::Message);
    EXPECT_EQ(message.subject(), "lesson.ana");
    EXPECT_EQ(message.detail(), std::string("\r\n") + c.failureText);
    // The set that broke the limit leaves no part of itself in the lists.
    EXPECT_EQ(lists_.SetCount(), 0u);
  }
  ExpectInStep();
}

// Patterns 1 to 3 are tried at their limit and one hole above it. Pattern 4 has a choice limit of
// 0, yet takes 150 holes: that 0 must not be applied to the number of holes.
INSTANTIATE_TEST_SUITE_P(Patterns, AssemblerLimitTest,
                         ::testing::Values(LimitCase{1, 20, nullptr}, LimitCase{1, 21, kTooMany1},
                                           LimitCase{2, 42, nullptr}, LimitCase{2, 43, kTooMany2},
                                           LimitCase{3, 100, nullptr}, LimitCase{3, 101, kTooMany3},
                                           LimitCase{4, 150, nullptr}));

TEST_F(AssemblerTest, EmptyLinesOfTheHoleFileAreNoHoles) {
  // 20 holes with empty lines between them still fit pattern 1.
  std::string holes;
  std::string text;
  for (int i = 0; i < 20; ++i) {
    // Hole() ends its line itself, so the added break makes an empty line: 40 lines in all, which
    // would exceed pattern 1's limit of 20 if the empty ones counted. Letter i stands at byte 2 x
    // i because a blank follows each letter.
    holes += Hole(1, i * 2, 1, std::string(1, static_cast<char>('a' + i))) + "\r\n";
    text += std::string(1, static_cast<char>('a' + i)) + " ";
  }
  const std::string ana = WriteSet("gaps", text, holes);
  ASSERT_FALSE(Run({{ana, "1"}}).has_value());
  EXPECT_EQ(lists_.slAnswerKey[0].size(), 20u);
  EXPECT_EQ(lists_.slAnswerKey[0].back(), kCircled20);
}

TEST_F(AssemblerTest, FailureLeavesEarlierSetsInStepAndStops) {
  const std::string good = WriteWordSet("good", 3);
  // 21 holes are one too many for pattern 1. Rows count from 0, so this set fails as row 1; "good"
  // stays in the lists and "later" is not added.
  const std::string bad = WriteWordSet("bad", 21);
  const std::string later = WriteWordSet("later", 2);
  const auto failure = Run({{good, "4"}, {bad, "1"}, {later, "4"}});
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->row, 1u);
  EXPECT_EQ(failure->fileName, "bad.ana");
  EXPECT_EQ(lists_.SetCount(), 1u);
  ExpectInStep();
}

// --- Decoys -----------------------------------------------------------------

TEST_F(AssemblerTest, DecoysAreCappedAtThePatternLimit) {
  std::string decoys;
  for (int i = 0; i < 10; ++i) decoys += "d" + std::to_string(i) + "\r\n";

  const std::string fifteen = WriteWordSet("fifteen", 15, &decoys);
  const std::string twenty = WriteWordSet("twenty", 20, &decoys);
  // 15 holes leave room for 5 of the 10 decoys, taken from the front: d0 to d4. 20 holes leave no
  // room, so the second set has no decoy. The holes' own answers are never given up for decoys.
  ASSERT_FALSE(Run({{fifteen, "1"}, {twenty, "1"}}).has_value());

  const auto& first = lists_.slChoiceLine[0];
  ASSERT_EQ(first.size(), 20u);
  for (int i = 0; i < 5; ++i) {
    // substr(2) steps over the circled number, which is two bytes long.
    EXPECT_EQ(first[static_cast<std::size_t>(15 + i)].substr(2), "d" + std::to_string(i));
  }
  const auto& second = lists_.slChoiceLine[1];
  ASSERT_EQ(second.size(), 20u);
  for (const auto& choice : second) EXPECT_EQ(choice[2], 'w') << choice;
}

TEST_F(AssemblerTest, FortyTwoKanaChoicesEndWithWo) {
  std::string decoys;
  for (int i = 0; i < 5; ++i) decoys += "d" + std::to_string(i) + "\r\n";
  const std::string ana = WriteWordSet("kana", 40, &decoys);
  ASSERT_FALSE(Run({{ana, "2"}}).has_value());
  const auto& choices = lists_.slChoiceLine[0];
  ASSERT_EQ(choices.size(), 42u);
  EXPECT_EQ(choices.front(), std::string(kKanaA) + " w000");
  EXPECT_EQ(choices[1], std::string(kKanaI) + " w001");
  // 40 holes and 5 decoys make 45, cut to 42: only d0 and d1 are kept, and d1 takes the last kana
  // symbol.
  EXPECT_EQ(choices.back(), std::string(kKanaWo) + " d1");
}

TEST_F(AssemblerTest, DecoyFileEmptyLinesDroppedBlankLinesKept) {
  // Both kinds of empty line occur, ended by CR LF and by a lone LF, and both are dropped. A line
  // of three blanks is not empty and stays a choice, and "z" counts although no line break ends
  // it.
  const std::string decoys = "x\r\n\r\ny\r\n   \r\n\r\n\nz";
  const std::string ana = WriteSet("uso", "AB", Hole(1, 0, 1, "A"), &decoys);
  ASSERT_FALSE(Run({{ana, "3"}}).has_value());
  EXPECT_EQ(lists_.slChoiceLine[0], (std::vector<SjisString>{"A", "x", "y", "   ", "z"}));
}

TEST_F(AssemblerTest, FreeWritingUsesNoDecoysAndHasAnEmptyChoiceEntry) {
  const std::string decoys = "x\r\ny\r\n";
  const std::string ana = WriteSet("free", "AB", Hole(1, 1, 1, "B"), &decoys);
  // Shuffling is switched on to show that pattern 4 draws no random number even then. A draw made
  // for nothing would shift the sequence for the sets after it.
  settings_.rgRandom = 1;
  ASSERT_FALSE(Run({{ana, "4"}}).has_value());
  EXPECT_TRUE(lists_.slChoiceLine[0].empty());
  EXPECT_EQ(lists_.slAnswerKey[0], std::vector<SjisString>{"B"});
  EXPECT_EQ(lists_.slAnswerText, std::vector<SjisString>{"A( B )"});
  EXPECT_TRUE(random_.ranges.empty());
}

TEST_F(AssemblerTest, SetWithNeitherHolesNorDecoysHasAnEmptyChoiceList) {
  // An empty hole file is not a missing one: the set is still counted, with its text unchanged and
  // with empty choice and key entries that keep the lists in step.
  const std::string ana = WriteSet("empty", "plain text\r\n", "");
  ASSERT_FALSE(Run({{ana, "1"}}).has_value());
  ASSERT_EQ(lists_.SetCount(), 1u);
  EXPECT_TRUE(lists_.slChoiceLine[0].empty());
  EXPECT_TRUE(lists_.slAnswerKey[0].empty());
  EXPECT_EQ(lists_.slQuestionText, std::vector<SjisString>{"plain text"});
  ExpectInStep();
}

// --- Choices and keys -------------------------------------------------------

TEST_F(AssemblerTest, NaturalOrderNumberedChoicesAndKeys) {
  const std::string decoys = "C";
  // "A" is byte 0 and "B" byte 6 of the text. The choices are the answers in hole order followed
  // by the decoys, and the answer sheet shows the choice's symbol in each bracket, not the word.
  const std::string ana = WriteSet("abc", "A and B.", Hole(1, 0, 1, "A") + Hole(1, 6, 1, "B"), &decoys);
  ASSERT_FALSE(Run({{ana, "1"}}).has_value());
  EXPECT_EQ(lists_.slChoiceLine[0],
            (std::vector<SjisString>{std::string(kCircled1) + "A", std::string(kCircled2) + "B",
                                     std::string(kCircled3) + "C"}));
  EXPECT_EQ(lists_.slAnswerKey[0], (std::vector<SjisString>{kCircled1, kCircled2}));
  EXPECT_EQ(lists_.slQuestionText, std::vector<SjisString>{"( ) and ( )."});
  EXPECT_EQ(lists_.slAnswerText,
            std::vector<SjisString>{std::string("( ") + kCircled1 + " ) and ( " + kCircled2 + " )."});
  EXPECT_TRUE(random_.ranges.empty());
}

TEST_F(AssemblerTest, KanaChoiceHasOneBlankAfterItsSymbol) {
  const std::string ana = WriteSet("kana", "Tokyo", Hole(1, 0, 5, "Tokyo"));
  ASSERT_FALSE(Run({{ana, "2"}}).has_value());
  EXPECT_EQ(lists_.slChoiceLine[0], std::vector<SjisString>{std::string(kKanaA) + " Tokyo"});
  EXPECT_EQ(lists_.slAnswerKey[0], std::vector<SjisString>{kKanaA});
}

TEST_F(AssemblerTest, WordChoicesAreBareAndTheAnswerShowsTheWord) {
  const std::string decoys = "Osaka\r\n";
  const std::string ana = WriteSet("word", "Go to Tokyo.", Hole(1, 6, 5, "Tokyo"), &decoys);
  ASSERT_FALSE(Run({{ana, "3"}}).has_value());
  EXPECT_EQ(lists_.slChoiceLine[0], (std::vector<SjisString>{"Tokyo", "Osaka"}));
  // Word choices have no symbol, so the key is the answer itself.
  EXPECT_EQ(lists_.slAnswerKey[0], std::vector<SjisString>{"Tokyo"});
  EXPECT_EQ(lists_.slAnswerText, std::vector<SjisString>{"Go to ( Tokyo )."});
}

TEST_F(AssemblerTest, EqualAnswersStayTwoChoices) {
  // Equal answers are not merged: each hole needs a choice of its own, or the second key would
  // have no symbol to name.
  const std::string ana = WriteSet("same", "X X", Hole(1, 0, 1, "X") + Hole(1, 2, 1, "X"));
  ASSERT_FALSE(Run({{ana, "1"}}).has_value());
  EXPECT_EQ(lists_.slChoiceLine[0],
            (std::vector<SjisString>{std::string(kCircled1) + "X", std::string(kCircled2) + "X"}));
  EXPECT_EQ(lists_.slAnswerKey[0], (std::vector<SjisString>{kCircled1, kCircled2}));
}

TEST_F(AssemblerTest, ShuffleFollowsTheExchangeRule) {
  // Identity [0,1,2]; k=0 j=2 -> [2,1,0]; k=1 j=0 -> [1,2,0]; k=2 j=1 -> [1,0,2].
  random_ = ScriptedRandom({2, 0, 1});
  settings_.rgRandom = 1;
  const std::string decoys = "C";
  const std::string ana = WriteSet("mix", "A B", Hole(1, 0, 1, "A") + Hole(1, 2, 1, "B"), &decoys);
  ASSERT_FALSE(Run({{ana, "1"}}).has_value());
  // Each exchange draws from the whole range of 3, not from a range that shrinks with each step.
  EXPECT_EQ(random_.ranges, (std::vector<int>{3, 3, 3}));
  // The final order [1,0,2] lists items by place: item 1 (B) first, then item 0 (A), then the
  // decoy C. A key is the reverse lookup: A, the answer of hole 0, stands at place 1 and so gets
  // the second symbol.
  EXPECT_EQ(lists_.slChoiceLine[0],
            (std::vector<SjisString>{std::string(kCircled1) + "B", std::string(kCircled2) + "A",
                                     std::string(kCircled3) + "C"}));
  EXPECT_EQ(lists_.slAnswerKey[0], (std::vector<SjisString>{kCircled2, kCircled1}));
  EXPECT_EQ(lists_.slAnswerText,
            std::vector<SjisString>{std::string("( ") + kCircled2 + " ) ( " + kCircled1 + " )"});
}

TEST_F(AssemblerTest, SetsContinueOneRandomSequence) {
  // Set 1 (two choices) takes draws 1, 1; set 2 (two choices) takes 0, 0.
  random_ = ScriptedRandom({1, 1, 0, 0});
  settings_.rgRandom = 1;
  const std::string first = WriteSet("one", "A B", Hole(1, 0, 1, "A") + Hole(1, 2, 1, "B"));
  const std::string second = WriteSet("two", "C D", Hole(1, 0, 1, "C") + Hole(1, 2, 1, "D"));
  ASSERT_FALSE(Run({{first, "3"}, {second, "3"}}).has_value());
  // Both sets together used all four numbers, two each, so the second went on where the first had
  // stopped.
  EXPECT_EQ(random_.left(), 0u);
  // [0,1] -k0 j1-> [1,0] -k1 j1-> [1,0]: A at 1, B at 0.
  EXPECT_EQ(lists_.slChoiceLine[0], (std::vector<SjisString>{"B", "A"}));
  // [0,1] -k0 j0-> [0,1] -k1 j0-> [1,0].
  EXPECT_EQ(lists_.slChoiceLine[1], (std::vector<SjisString>{"D", "C"}));
  // The keys follow the holes (C, then D), although the shuffled choices stand as D, C.
  EXPECT_EQ(lists_.slAnswerKey[1], (std::vector<SjisString>{"C", "D"}));
}

TEST_F(AssemblerTest, ShuffledChoicesAreAPermutationWithMatchingKeys) {
  StandardRandomSource random(12345);
  settings_.rgRandom = 1;
  std::string decoys;
  for (int i = 0; i < 7; ++i) decoys += "d" + std::to_string(i) + "\r\n";
  // 13 holes and 7 decoys make exactly the 20 that pattern 1 allows, so no decoy is cut and every
  // item has to turn up again.
  const std::string ana = WriteWordSet("perm", 13, &decoys);
  // Calls AssembleWorksheet itself because Run would pass the scripted source, not this seeded
  // one.
  ASSERT_FALSE(AssembleWorksheet({{ana, "1"}}, settings_, random, identity_, lists_).has_value());
  const auto& choices = lists_.slChoiceLine[0];
  ASSERT_EQ(choices.size(), 20u);
  std::set<std::string> texts;
  for (const auto& c : choices) texts.insert(c.substr(2));
  EXPECT_EQ(texts.size(), 20u);  // every item once
  for (int i = 0; i < 7; ++i) EXPECT_EQ(texts.count("d" + std::to_string(i)), 1u);
  // Each key names the choice holding its hole's answer.
  for (std::size_t k = 0; k < 13; ++k) {
    const std::string& key = lists_.slAnswerKey[0][k];
    // The first two bytes of a choice are its symbol, so they find the choice a key stands for;
    // the rest must then be the word of that hole.
    const auto it = std::find_if(choices.begin(), choices.end(),
                                 [&](const std::string& c) { return c.substr(0, 2) == key; });
    ASSERT_NE(it, choices.end());
    EXPECT_EQ(it->substr(2), Word(k));
  }
}

// --- Brackets ----------------------------------------------------------------

TEST_F(AssemblerTest, FixedBracketsHaveOneWidth) {
  // With 1 each blank bracket holds four blanks, whatever the hole's length (2 and 20 here) or
  // factor (3). The answer sheet does not use that width: it sets the answer between single
  // blanks.
  settings_.rgBrackets = 1;
  const std::string text = "ab-" + std::string(20, 'x') + "-";
  const std::string ana =
      WriteSet("fixed", text, Hole(3, 0, 2, "ab") + Hole(3, 3, 20, std::string(20, 'x')));
  ASSERT_FALSE(Run({{ana, "3"}}).has_value());
  EXPECT_EQ(lists_.slQuestionText, std::vector<SjisString>{"(    )-(    )-"});
  EXPECT_EQ(lists_.slAnswerText,
            std::vector<SjisString>{"( ab )-( " + std::string(20, 'x') + " )-"});
}

TEST_F(AssemblerTest, VariableBracketsShiftLaterHoles) {
  // A hole of length 4 with factor 2 grows by 4 x (2 - 1) + 2 = 6.
  const std::string ana = WriteSet("var", "abcd efg hi", Hole(2, 0, 4, "abcd") + Hole(1, 9, 2, "hi"));
  ASSERT_FALSE(Run({{ana, "4"}}).has_value());
  const std::string expected = "(" + Blanks(8) + ") efg (" + Blanks(2) + ")";
  EXPECT_EQ(lists_.slQuestionText, std::vector<SjisString>{expected});
  // The first bracket takes 10 bytes in place of 4, so the second hole, at 9 in the file, stands
  // at 15. Its two-blank bracket cannot be found inside the first one, whose parentheses stand
  // eight blanks apart.
  EXPECT_EQ(expected.find("(  )"), 9u + 6u);
  EXPECT_EQ(lists_.slAnswerText, std::vector<SjisString>{"( abcd ) efg ( hi )"});
}

TEST_F(AssemblerTest, FactorOfZeroOrLessGivesEmptyBracketAndShiftsByItsBytes) {
  const std::string ana =
      WriteSet("zero", "abc def ghi", Hole(0, 0, 3, "abc") + Hole(-2, 4, 3, "def") + Hole(1, 8, 3, "ghi"));
  ASSERT_FALSE(Run({{ana, "4"}}).has_value());
  // A factor of 0 and one of -2 both give "()", 2 bytes in place of 3. Each moves what follows
  // back by 1, so the third bracket stands at 6 and not at 8.
  EXPECT_EQ(lists_.slQuestionText, std::vector<SjisString>{"() () (   )"});
}

TEST_F(AssemblerTest, FactorAboveTheAuthoringRangeIsLimited) {
  const std::string ana = WriteSet("huge", "ab", Hole(2000000000, 0, 2, "ab"));
  ASSERT_FALSE(Run({{ana, "4"}}).has_value());
  // A hole of 2 bytes gets 20 blanks, so the factor was brought down to 10. Taken as written it
  // would ask for 4000000000 blanks, more than a 32-bit int can count.
  EXPECT_EQ(lists_.slQuestionText, std::vector<SjisString>{"(" + Blanks(20) + ")"});
}

// --- Files and lines ---------------------------------------------------------

TEST_F(AssemblerTest, SiblingsComeFromTheNameUpToItsFirstDot) {
  const std::string decoys = "fake";
  Write("a.txt", "real text");
  Write("a.uso", decoys);
  // These two lie in wait: a lookup that cut the name at its last dot would open them. From
  // "a.b.ana" the base is "a", so a.txt and a.uso have to be read.
  Write("a.b.txt", "wrong text");
  Write("a.b.uso", "wrong decoy");
  const std::string ana = Write("a.b.ana", Hole(1, 0, 4, "real"));
  ASSERT_FALSE(Run({{ana, "3"}}).has_value());
  EXPECT_EQ(lists_.slQuestionText, std::vector<SjisString>{"(    ) text"});
  EXPECT_EQ(lists_.slChoiceLine[0], (std::vector<SjisString>{"real", "fake"}));
}

TEST_F(AssemblerTest, EmptySelectionEmptiesTheLists) {
  const std::string ana = WriteWordSet("old", 2);
  ASSERT_FALSE(Run({{ana, "1"}}).has_value());
  ASSERT_EQ(lists_.SetCount(), 1u);
  ASSERT_FALSE(Run({}).has_value());
  EXPECT_EQ(lists_.SetCount(), 0u);
  EXPECT_TRUE(lists_.slQuestionText.empty());
  EXPECT_TRUE(lists_.slAnswerText.empty());
  // The starts go back to a single 0, not to an empty list, which keeps the rule of one start more
  // than there are sets.
  EXPECT_EQ(lists_.slSetLineStart, std::vector<std::size_t>{0});
  ExpectInStep();
}

TEST_F(AssemblerTest, DoubleByteAnswersAfterLineBreaks) {
  // あいう CR LF かきく: き starts at 6 + 2 + 2 = 10 and is 2 long.
  const std::string text = std::string(kAiu) + "\r\n" + kKa + kKi + kKu + "\r\n";
  // A factor of 2 on the 2 bytes of one character gives four blanks: widths count bytes, not
  // characters.
  const std::string ana = WriteSet("jp", text, Hole(2, 10, 2, kKi));
  ASSERT_FALSE(Run({{ana, "3"}}).has_value());
  EXPECT_EQ(lists_.slQuestionText,
            (std::vector<SjisString>{kAiu, std::string(kKa) + "(" + Blanks(4) + ")" + kKu}));
  EXPECT_EQ(lists_.slAnswerText,
            (std::vector<SjisString>{kAiu, std::string(kKa) + "( " + kKi + " )" + kKu}));
  EXPECT_EQ(lists_.slChoiceLine[0], std::vector<SjisString>{kKi});
}

TEST_F(AssemblerTest, DoubleByteChoicesAndLaterPositionsCountBytes) {
  // 漢字 is 4 bytes: the hole on "ok" after it starts at 5.
  const std::string text = std::string(kKanji) + " ok";
  const std::string ana = WriteSet("jp2", text, Hole(1, 0, 4, kKanji) + Hole(1, 5, 2, "ok"));
  ASSERT_FALSE(Run({{ana, "1"}}).has_value());
  EXPECT_EQ(lists_.slChoiceLine[0][0], std::string(kCircled1) + kKanji);
  EXPECT_EQ(lists_.slQuestionText, std::vector<SjisString>{"(    ) (  )"});
  EXPECT_EQ(lists_.slAnswerText,
            std::vector<SjisString>{std::string("( ") + kCircled1 + " ) ( " + kCircled2 + " )"});
}

struct LinesCase {
  // Becomes part of the test's name, so it may hold no blanks or punctuation.
  const char* name;
  std::string text;
  std::vector<SjisString> questionLines;
};

class AssemblerLinesTest : public AssemblerTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(AssemblerLinesTest, LinesOfTheReplacedText) {
  const LinesCase& c = GetParam();
  // One hole over the first character "A" (factor 1).
  const std::string ana = WriteSet("lines", c.text, Hole(1, 0, 1, "A"));
  ASSERT_FALSE(Run({{ana, "4"}}).has_value());
  EXPECT_EQ(lists_.slQuestionText, c.questionLines);
  // The answer text has to split into as many lines as the question text, because both lists share
  // the same line starts.
  EXPECT_EQ(lists_.slAnswerText.size(), c.questionLines.size());
  ExpectInStep();
}

// A line break ends a line and does not open another. So a final break adds nothing, while in "A",
// break, break the second break ends an empty line, and that line is kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, AssemblerLinesTest,
    ::testing::Values(LinesCase{"NoFinalBreak", "A\r\nb", {"( )", "b"}},
                      LinesCase{"FinalBreakAddsNoLine", "A\r\nb\r\n", {"( )", "b"}},
                      LinesCase{"EmptyLastLineKept", "A\r\n\r\n", {"( )", ""}},
                      LinesCase{"EmptyLinesInside", "A\r\n\r\n\r\nc", {"( )", "", "", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Where the blanks stand ------------------------------------------------

struct PlaceCase {
  const char* name;
  std::string text;
  std::vector<qv::Hole> holes;  // (the helper Hole() makes hole lines)
  // A place is line, column and length, the first two counted from 0 and the last two in bytes,
  // parentheses included: {1, 0, 4} is "(  )" at the start of the second line.
  std::vector<BlankPlace> places;  // in hole order
};

class BlankPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

// Each place names the line and the bytes of its own bracket in the question
// lines, whatever line breaks stand around, inside or next to the holes.
TEST_P(BlankPlaceTest, PlacesPointAtTheirBrackets) {
  const PlaceCase& c = GetParam();
  WorksheetSettings settings = WorksheetSettings::Defaults();
  settings.rgRandom = 0;
  settings.rgBrackets = 0;
  ScriptedRandom random;
  // Assembles one set from memory with pattern 4 and no decoys, so that the places depend on
  // nothing but the text and the holes.
  const SetAssembly set = AssembleSet(4, c.holes, {}, c.text, settings, random);
  EXPECT_EQ(set.blanks, c.places);
  // The spans are the byte ranges the holes really cover in the text. The width of each, with the
  // hole's factor, gives the bracket that must be found at its place.
  const auto spans = HoleSpans(c.text, c.holes);
  ASSERT_EQ(set.blanks.size(), c.holes.size());
  for (std::size_t k = 0; k < set.blanks.size(); ++k) {
    const BlankPlace& place = set.blanks[k];
    // These two checks stop the test before a wrong place could index past the lines or make
    // substr throw.
    ASSERT_LT(place.line, set.questionLines.size()) << k;
    const std::string& line = set.questionLines[place.line];
    ASSERT_LE(place.column + place.length, line.size()) << k;
    EXPECT_EQ(line.substr(place.column, place.length),
              BlankBracket(spans[k].second - spans[k].first, c.holes[k].factor, false))
        << k;
  }
}

// Takes the start first, while qv::Hole itself begins with the factor. The answer "x" is a filler,
// as places are measured on the question lines.
qv::Hole H(long long start, long long length, long long factor = 1) {
  return qv::Hole{factor, start, length, "x"};
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BlankPlaceTest,
    ::testing::Values(
        PlaceCase{"OneLine", "ab cd", {H(0, 2), H(3, 2, 2)}, {{0, 0, 4}, {0, 5, 6}}},
        PlaceCase{"CrLfLines", "ab\r\ncd\r\nef", {H(4, 2), H(8, 1)}, {{1, 0, 4}, {2, 0, 3}}},
        PlaceCase{"LoneCrAndLf", "a\rb\nc", {H(2, 1), H(4, 1)}, {{1, 0, 3}, {2, 0, 3}}},
        PlaceCase{"HoleOverALineBreakJoinsLines", "ab\r\ncd\r\nef", {H(1, 4), H(8, 2)},
                  {{0, 1, 6}, {1, 0, 4}}},
        PlaceCase{"HoleTakesTheLfOfACrLf", "ab\r\ncd", {H(3, 2)}, {{1, 0, 4}}},
        PlaceCase{"HoleTakesTheCrOfACrLf", "ab\r\ncd", {H(2, 1)}, {{0, 2, 3}}},
        PlaceCase{"DoubleByteBefore", std::string(kAiu) + "ab", {H(6, 2)}, {{0, 6, 4}}},
        PlaceCase{"ShorterBracketsMoveLaterOnesBack", "abcdef gh", {H(0, 6, 0), H(7, 2)},
                  {{0, 0, 2}, {0, 3, 4}}},
        PlaceCase{"HolesOutOfOrder", "ab\r\ncd", {H(4, 2), H(0, 2)}, {{1, 0, 4}, {0, 0, 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssemblerTest, BlankPlacesStayInStepWithTheSets) {
  const std::string one = WriteSet("p1", "xx A\r\nB", Hole(1, 3, 1, "A") + Hole(1, 6, 1, "B"));
  const std::string two = WriteSet("p2", "C", Hole(2, 0, 1, "C"));
  ASSERT_FALSE(Run({{one, "4"}, {two, "1"}}).has_value());
  ASSERT_EQ(lists_.slBlankPlaces.size(), 2u);
  EXPECT_EQ(lists_.slBlankPlaces[0], (std::vector<BlankPlace>{{0, 3, 3}, {1, 0, 3}}));
  EXPECT_EQ(lists_.slBlankPlaces[1], (std::vector<BlankPlace>{{0, 0, 4}}));
  lists_.Clear();
  EXPECT_TRUE(lists_.slBlankPlaces.empty());
}

TEST_F(AssemblerTest, LineStartsFollowEachSet) {
  const std::string one = WriteSet("one", "A\r\nb\r\nc", Hole(1, 0, 1, "A"));
  const std::string two = WriteSet("two", "A\r\n", Hole(1, 0, 1, "A"));
  const std::string three = WriteSet("three", "A\r\nb", Hole(1, 0, 1, "A"));
  ASSERT_FALSE(Run({{one, "3"}, {two, "4"}, {three, "1"}}).has_value());
  // The sets have 3, 1 and 2 lines, which gives the starts 0, 3, 4 and the end 6. The second text
  // ends in a break that adds no line.
  EXPECT_EQ(lists_.slSetLineStart, (std::vector<std::size_t>{0, 3, 4, 6}));
  EXPECT_EQ(lists_.QuestionLines(1), std::vector<SjisString>{"( )"});
  EXPECT_EQ(lists_.AnswerLines(2),
            (std::vector<SjisString>{std::string("( ") + kCircled1 + " )", "b"}));
  EXPECT_EQ(lists_.patterns, (std::vector<int>{3, 4, 1}));
  ExpectInStep();
}

// --- Failures ----------------------------------------------------------------

TEST_F(AssemblerTest, MissingHoleFileStopsWithItsName) {
  const std::string good = WriteWordSet("good", 2);
  // PathOf makes a path without creating the file, so the second row names a hole file that is not
  // there.
  const auto failure = Run({{good, "1"}, {PathOf("nothere.ana"), "1"}});
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->reason, AssemblyFailure::Reason::MissingHoleFile);
  EXPECT_EQ(failure->row, 1u);
  EXPECT_EQ(failure->fileName, "nothere.ana");
  EXPECT_EQ(failure->text, kNotFound);
  EXPECT_EQ(failure->Message().detail(), std::string("\r\n") + kNotFound);
  EXPECT_EQ(lists_.SetCount(), 1u);
  ExpectInStep();
}

TEST_F(AssemblerTest, MissingTextFileStopsWithItsName) {
  // unit.3.ana looks for unit.txt, which is not there.
  Write("unit.3.txt", "text");
  const std::string ana = Write("unit.3.ana", Hole(1, 0, 1, "t"));
  const auto failure = Run({{ana, "2"}});
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->reason, AssemblyFailure::Reason::MissingTextFile);
  // The failure names the text file that was looked for, not the selected hole file. unit.3.txt
  // does exist but does not count, since the name is cut at its first dot.
  EXPECT_EQ(failure->fileName, "unit.txt");
  EXPECT_EQ(failure->text, kNotFound);
  EXPECT_EQ(lists_.SetCount(), 0u);
  ExpectInStep();
}

TEST_F(AssemblerTest, MissingDecoyFileMeansNoDecoys) {
  // Without a .uso file the set simply has no decoys; a missing .ana or .txt file stops the run
  // instead.
  const std::string ana = WriteSet("nodecoy", "AB", Hole(1, 0, 1, "A"));
  ASSERT_FALSE(Run({{ana, "1"}}).has_value());
  EXPECT_EQ(lists_.slChoiceLine[0], std::vector<SjisString>{std::string(kCircled1) + "A"});
}

struct BadNumberCase {
  const char* name;
  std::string holeLine;
  std::string pattern;
  // The field exactly as it was read, which the error has to carry as its subject.
  std::string rejected;
};

class AssemblerNumberTest : public AssemblerTest,
                            public ::testing::WithParamInterface<BadNumberCase> {};

TEST_P(AssemblerNumberTest, NoWholeNumberAbandonsThePreview) {
  const BadNumberCase& c = GetParam();
  const std::string good = WriteWordSet("good", 1);
  const std::string ana = WriteSet("bad", "some text", c.holeLine);
  try {
    // Run has to throw here. If it returned, even with a failure, FAIL would be reached.
    Run({{good, "4"}, {ana, c.pattern}});
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.kind(), AppError::Kind::NotInteger);
    EXPECT_EQ(e.subject(), c.rejected);
  }
  // The first row was complete before the bad one was read, and it outlives the exception with the
  // lists still in step.
  EXPECT_EQ(lists_.SetCount(), 1u);
  ExpectInStep();
}

// A field has to be a number as a whole: "3a" is refused, not read as 3. "1,0" has no third field,
// so the length is read as empty, as in "1,0,,s". In the last case the hole line is good and the
// pattern "1,2" is what is refused.
INSTANTIATE_TEST_SUITE_P(
    Fields, AssemblerNumberTest,
    ::testing::Values(BadNumberCase{"Factor", "x,0,1,s\r\n", "1", "x"},
                      BadNumberCase{"Start", "1,3a,1,s\r\n", "3", "3a"},
                      BadNumberCase{"Length", "1,0,,s\r\n", "4", ""},
                      BadNumberCase{"MissingCommas", "1,0\r\n", "4", ""},
                      BadNumberCase{"Pattern", "1,0,1,s\r\n", "1,2", "1,2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssemblerTest, PatternOutsideOneToFourStops) {
  const std::string ana = WriteWordSet("odd", 2);
  // "5" is a whole number, so it is returned as a failure with a reason; a pattern that is no
  // number throws instead.
  const auto failure = Run({{ana, "5"}});
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->reason, AssemblyFailure::Reason::UnknownPattern);
  EXPECT_EQ(failure->fileName, "odd.ana");
  EXPECT_EQ(lists_.SetCount(), 0u);
}

TEST_F(AssemblerTest, AnswerContainingCommasStaysWhole) {
  // Only the first three commas of the line separate fields; whatever follows is the answer.
  const std::string ana = WriteSet("comma", "a,b!", Hole(1, 0, 3, "a,b"));
  ASSERT_FALSE(Run({{ana, "3"}}).has_value());
  EXPECT_EQ(lists_.slAnswerText, std::vector<SjisString>{"( a,b )!"});
}

// --- Positions outside the text -----------------------------------------------

struct RangeCase {
  const char* name;
  std::string text;
  std::vector<std::string> holes;  // hole lines
  std::string question;            // the one question line (factor 1 brackets)
};

class AssemblerRangeTest : public AssemblerTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(AssemblerRangeTest, PositionsAreLimitedToTheTextAndItsCharacters) {
  const RangeCase& c = GetParam();
  std::string holes;
  for (const auto& line : c.holes) holes += line;
  const std::string ana = WriteSet("range", c.text, holes);
  ASSERT_FALSE(Run({{ana, "4"}}).has_value());
  ASSERT_EQ(lists_.slQuestionText.size(), 1u);
  EXPECT_EQ(lists_.slQuestionText[0], c.question);
  // Every double-byte character of the text survives whole on both sheets.
  for (const auto& line : {lists_.slQuestionText[0], lists_.slAnswerText[0]}) {
    // Steps by whole characters, so that a trail byte is never taken for a lead byte. A blank or a
    // closing parenthesis right after a lead byte would mean that a bracket had cut a character in
    // two.
    for (std::size_t i = 0; i < line.size(); i += CharLength(line, i)) {
      if (IsLeadByte(static_cast<unsigned char>(line[i]))) {
        EXPECT_NE(line[i + 1], ' ') << "split character at " << i;
        EXPECT_NE(line[i + 1], ')') << "split character at " << i;
      }
    }
  }
  EXPECT_EQ(lists_.slAnswerText.size(), 1u);
}

// Start and end are each limited to the text: start -2 with length 4 ends at 2 and covers "ab". An
// edge inside a double-byte character moves outwards, so start 2 in "a漢字" goes back to 1, and end
// 2 goes on to 3. Of the overlapping ranges 1 to 5 and 3 to 7, the second begins at 5. The last
// case measures its hole against the original text of 5 bytes, not against the text the first
// bracket has lengthened.
INSTANTIATE_TEST_SUITE_P(
    Holes, AssemblerRangeTest,
    ::testing::Values(
        RangeCase{"StartBeyondText", "abc", {Hole(1, 10, 2, "x")}, "abc()"},
        RangeCase{"LengthBeyondText", "abcdef", {Hole(1, 4, 100, "ef")}, "abcd(  )"},
        RangeCase{"NegativeStart", "abcdef", {Hole(1, -2, 4, "ab")}, "(  )cdef"},
        RangeCase{"NegativeLength", "abcdef", {Hole(1, 2, -3, "c")}, "ab()cdef"},
        RangeCase{"HugeStart", "abc", {Hole(1, 2147483647, 2147483647, "x")}, "abc()"},
        RangeCase{"StartInsideDoubleByte", std::string("a") + kKanji, {Hole(1, 2, 3, "x")},
                  "a(    )"},
        RangeCase{"EndInsideDoubleByte", std::string("a") + kKanji + "b", {Hole(1, 1, 1, "x")},
                  std::string("a(  )") + "\x8E\x9A" + "b"},
        RangeCase{"OverlappingHoles", "abcdefgh", {Hole(1, 1, 4, "bcde"), Hole(1, 3, 4, "defg")},
                  "a(    )(  )h"},
        RangeCase{"HolesOutOfOrder", "abcdefgh", {Hole(1, 6, 2, "gh"), Hole(1, 0, 2, "ab")},
                  "(  )cdef(  )"},
        RangeCase{"LaterHoleBeyondTextAfterGrowth", "ab cd",
                  {Hole(3, 0, 2, "ab"), Hole(1, 3, 5, "cd")}, "(      ) (  )"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssemblerTest, KeysStayWithTheirHolesWhenTheFileIsOutOfOrder) {
  // Symbols go by the order of the hole file, where "gh" comes first and gets the first one. The
  // brackets stand in text order, so the answer sheet shows the second symbol before the first.
  const std::string ana = WriteSet("order", "abcdefgh", Hole(1, 6, 2, "gh") + Hole(1, 0, 2, "ab"));
  ASSERT_FALSE(Run({{ana, "1"}}).has_value());
  EXPECT_EQ(lists_.slAnswerText,
            std::vector<SjisString>{std::string("( ") + kCircled2 + " )cdef( " + kCircled1 + " )"});
}

TEST_F(AssemblerTest, EmptyTextTakesBracketsAtItsStart) {
  const std::string ana = WriteSet("void", "", Hole(1, 3, 2, "xy"));
  ASSERT_FALSE(Run({{ana, "3"}}).has_value());
  // Start 3 is drawn back to 0 and nothing is left to cover, so the bracket has no blanks. The
  // answer does not come from the text and is still shown whole.
  EXPECT_EQ(lists_.slQuestionText, std::vector<SjisString>{"()"});
  EXPECT_EQ(lists_.slAnswerText, std::vector<SjisString>{"( xy )"});
  ExpectInStep();
}

// --- Pieces ---------------------------------------------------------------------

TEST(ChoiceOrderTest, IdentityWithoutShuffleAndNoDraws) {
  // A 5 lies outside a range of 4, so an unwanted draw would be rejected as well as recorded. An
  // empty list with shuffling on must not draw either.
  ScriptedRandom random({5, 5});
  EXPECT_EQ(MakeChoiceOrder(4, false, random), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(random.ranges.empty());
  EXPECT_TRUE(MakeChoiceOrder(0, true, random).empty());
  EXPECT_TRUE(random.ranges.empty());
}

TEST(ChoiceOrderTest, DrawOutsideTheRangeIsRejected) {
  // A range of 3 allows 0 to 2, so 3 is the first number that has to be refused. Used as an index
  // it would reach past the end of the order.
  ScriptedRandom random({3});
  EXPECT_THROW(MakeChoiceOrder(3, true, random), AppError);
}

TEST(ChoiceLimitTest, ByPattern) {
  EXPECT_EQ(ChoiceLimit(1), 20);
  EXPECT_EQ(ChoiceLimit(2), 42);
  EXPECT_EQ(ChoiceLimit(3), 100);
  // The 0 means that pattern 4 has no choices. It sets no limit on its holes.
  EXPECT_EQ(ChoiceLimit(4), 0);
}

TEST(StandardRandomTest, SameSeedSameSequenceWithinRange) {
  StandardRandomSource a(7);
  StandardRandomSource b(7);
  std::set<int> seen;
  // 2000 draws from five values leave practically no chance that one is missing, and with a fixed
  // seed the outcome is the same on each run.
  for (int i = 0; i < 2000; ++i) {
    const int x = a.Draw(5);
    EXPECT_EQ(x, b.Draw(5));
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 5);
    seen.insert(x);
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(a.Draw(1), 0);
  // An empty range gives 0, like a range of 1, and does not fail.
  EXPECT_EQ(a.Draw(0), 0);
  EXPECT_EQ(a.seed(), 7u);
}

TEST(StandardRandomTest, SuccessiveDrawsContinueOneSequence) {
  StandardRandomSource once(99);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(once.Draw(100));
  std::vector<int> second;
  for (int i = 0; i < 20; ++i) second.push_back(once.Draw(100));
  StandardRandomSource again(99);
  std::vector<int> all;
  for (int i = 0; i < 40; ++i) all.push_back(again.Draw(100));
  // 40 numbers drawn in one go must equal the two runs of 20 set end to end. A source that started
  // again from its seed between the runs would give the first 20 twice.
  EXPECT_EQ(std::vector<int>(all.begin(), all.begin() + 20), first);
  EXPECT_EQ(std::vector<int>(all.begin() + 20, all.end()), second);
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace qv
