// Several versions of one worksheet: each version its own assembly from
// successive draws of one random source.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "builder/Assembler.h"
#include "builder/RandomSource.h"
#include "builder/Versions.h"
#include "shell/WorksheetOptions.h"
#include "text/SjisConstants.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A random source that gives back a script of numbers (then 0) and counts the draws.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::deque<int> script = {}) : script_(std::move(script)) {}
  int Draw(int n) override {
    // Draws made after the script has run out are counted too, so draws is the total asked for.
    ++draws;
    if (script_.empty()) return 0;
    const int value = script_.front();
    script_.pop_front();
    // Reduced to the range asked for, so a scripted 9 with n = 4 gives 1.
    return value % n;
  }
  int draws = 0;

 private:
  std::deque<int> script_;
};

// A word is four bytes long for i from 0 to 899, and WordSet writes that 4 as the length of the
// hole.
std::string Word(int i) { return "w" + std::to_string(100 + i); }

void ExpectSameSets(const AssembledSets& a, const AssembledSets& b) {
  EXPECT_EQ(a.slQuestionText, b.slQuestionText);
  EXPECT_EQ(a.slAnswerText, b.slAnswerText);
  EXPECT_EQ(a.slSetLineStart, b.slSetLineStart);
  EXPECT_EQ(a.slChoiceLine, b.slChoiceLine);
  EXPECT_EQ(a.slAnswerKey, b.slAnswerKey);
  EXPECT_EQ(a.patterns, b.patterns);
}

class VersionsTest : public ::testing::Test {
 protected:
  // Shuffling is on unless a test turns it off; with 0 here the versions would collapse to one.
  VersionsTest() { settings_.rgRandom = 1; }

  // A set of n holes over the words w100 w101 ... (one blank after each) with
  // the given decoy lines; returns the row for the pattern.
  SelectedSet WordSet(const std::string& base, int n, int pattern, const std::string& decoys = {}) {
    std::string text;
    std::string holes;
    for (int i = 0; i < n; ++i) {
      // The offset is taken before the word is added. A word and its blank take 5 bytes together,
      // so the third hole reads 1,10,4,w102.
      holes += "1," + std::to_string(text.size()) + ",4," + Word(i) + "\r\n";
      text += Word(i) + " ";
    }
    folder_.Put(base + ".txt", text);
    if (!decoys.empty()) folder_.Put(base + ".uso", decoys);
    // Only the .ana path goes into the row; the text and the decoys are put in the same folder
    // under the same base name.
    return {folder_.Put(base + ".ana", holes), std::to_string(pattern)};
  }

  // Every pattern: numbered, katakana and word choices, and free writing.
  std::vector<SelectedSet> MixedRows() {
    return {WordSet("num", 5, 1, "d1\r\nd2\r\nd3\r\n"), WordSet("kana", 6, 2),
            WordSet("word", 4, 3, "d9\r\n"), WordSet("free", 3, 4)};
  }

  // The result goes into the member versions_, so after a failure a test can still look at what
  // was built before it.
  VersionsOutcome Run(const std::vector<SelectedSet>& rows, int count, RandomSource& random) {
    return AssembleVersions(rows, settings_, count, random, identity_, versions_);
  }

  test::TempFolder folder_{"qv_versions_"};
  WorksheetSettings settings_ = WorksheetSettings::Defaults();
  PathMapper identity_ = [](const SjisString& path) { return fs::path(path); };
  std::vector<AssembledSets> versions_;
};

TEST_F(VersionsTest, SeededVersionsAreSuccessiveAssembliesOfOneRandomSource) {
  const std::vector<SelectedSet> rows = MixedRows();
  StandardRandomSource random(20261216);
  const VersionsOutcome outcome = Run(rows, 4, random);
  ASSERT_FALSE(outcome.failure.has_value());
  EXPECT_EQ(outcome.collapse, VersionsCollapse::None);
  ASSERT_EQ(versions_.size(), 4u);

  // Version A is the single assembly of today; B goes on drawing from where A
  // stopped, and so on.
  StandardRandomSource single(20261216);
  // The source single is not seeded again inside the loop: version v matches only if the
  // assemblies before it used exactly as many draws as AssembleVersions did. A version drawn again
  // for repeating an earlier order would break that step, so this seed must not cause one.
  for (std::size_t v = 0; v < versions_.size(); ++v) {
    SCOPED_TRACE(v);
    AssembledSets expected;
    ASSERT_FALSE(AssembleWorksheet(rows, settings_, single, identity_, expected).has_value());
    ExpectSameSets(versions_[v], expected);
  }

  // The same seed gives every version again.
  std::vector<AssembledSets> again;
  StandardRandomSource same(20261216);
  ASSERT_FALSE(AssembleVersions(rows, settings_, 4, same, identity_, again).failure.has_value());
  ASSERT_EQ(again.size(), versions_.size());
  for (std::size_t v = 0; v < again.size(); ++v) ExpectSameSets(again[v], versions_[v]);
}

TEST_F(VersionsTest, EveryVersionHasItsOwnChoiceOrderAndKeysThatPointAtTheRightText) {
  StandardRandomSource random(7);
  ASSERT_FALSE(Run(MixedRows(), 5, random).failure.has_value());
  ASSERT_EQ(versions_.size(), 5u);
  for (std::size_t v = 0; v < versions_.size(); ++v) {
    for (std::size_t w = v + 1; w < versions_.size(); ++w) {
      // The choices of all sets are compared together, so one set in a different order is enough;
      // the free-writing set has nothing to shuffle.
      EXPECT_NE(versions_[v].slChoiceLine, versions_[w].slChoiceLine) << v << " and " << w;
    }
  }

  for (std::size_t v = 0; v < versions_.size(); ++v) {
    const AssembledSets& version = versions_[v];
    ASSERT_EQ(version.SetCount(), 4u);
    for (std::size_t set = 0; set < version.SetCount(); ++set) {
      SCOPED_TRACE("version " + std::to_string(v) + " set " + std::to_string(set));
      const int pattern = version.patterns[set];
      const std::vector<SjisString>& keys = version.slAnswerKey[set];
      const std::vector<SjisString>& choices = version.slChoiceLine[set];
      std::string answerLine;
      for (std::size_t k = 0; k < keys.size(); ++k) {
        // WordSet makes the holes in word order, so hole k was cut from word k whatever order the
        // choices are in.
        const std::string answer = Word(static_cast<int>(k));
        // The blank after each word in the set's text stays behind the bracket that replaces the
        // word, hence the trailing blank.
        answerLine += "( " + keys[k] + " ) ";
        if (pattern == 1 || pattern == 2) {
          // The key is the symbol of the position that holds the hole's answer.
          const auto& symbols = pattern == 1 ? std::vector<std::string_view>(sjis::kNumberSymbols.begin(),
                                                                             sjis::kNumberSymbols.end())
                                             : std::vector<std::string_view>(sjis::kKanaSymbols.begin(),
                                                                             sjis::kKanaSymbols.end());
          // The search stops after the last choice. For a key that is no choice's symbol, p
          // reaches choices.size() and the assertion ends the test before choices[p] is read.
          std::size_t p = 0;
          while (p < choices.size() && symbols[p] != keys[k]) ++p;
          ASSERT_LT(p, choices.size()) << keys[k];
          EXPECT_EQ(choices[p], keys[k] + (pattern == 2 ? " " : "") + answer);
        } else {
          EXPECT_EQ(keys[k], answer);
        }
      }
      // The answer sheet shows each key in its hole.
      EXPECT_EQ(version.AnswerLines(set), std::vector<SjisString>{answerLine});
    }
  }
}

TEST_F(VersionsTest, OneVersionIsTheSingleAssemblyWithoutAnyFurtherDraw) {
  const std::vector<SelectedSet> rows = MixedRows();
  ScriptedRandom random({3, 1, 4, 1, 5, 9, 2, 6});
  ASSERT_FALSE(Run(rows, 1, random).failure.has_value());
  ASSERT_EQ(versions_.size(), 1u);
  ScriptedRandom single({3, 1, 4, 1, 5, 9, 2, 6});
  AssembledSets expected;
  ASSERT_FALSE(AssembleWorksheet(rows, settings_, single, identity_, expected).has_value());
  ExpectSameSets(versions_.front(), expected);
  // Equal sets alone would not show a surplus draw after the assembly, so the counts are compared
  // as well.
  EXPECT_EQ(random.draws, single.draws);
}

struct CollapseCase {
  const char* name;
  std::vector<int> patterns;  // one set each: 2 holes, no decoys (pattern 3: 1 hole)
  int shuffle;
  VersionsCollapse expected;
  std::size_t versions;
};

TEST_F(VersionsTest, VersionsThatWouldAllBeTheSameAreBuiltOnce) {
  // A set can be shuffled only if it has more than one choice. Pattern 4 has no choices to order,
  // and pattern 3 with a single hole and no decoys has one, so {3, 4} can give only one worksheet.
  // In {4, 2} the second set has two choices, which is enough for all three versions to be built.
  const CollapseCase cases[] = {
      {"free writing only", {4, 4}, 1, VersionsCollapse::NothingToShuffle, 1},
      {"one choice per set", {3, 4}, 1, VersionsCollapse::NothingToShuffle, 1},
      {"no sets", {}, 1, VersionsCollapse::NothingToShuffle, 1},
      {"shuffle off", {1, 4}, 0, VersionsCollapse::ShuffleOff, 1},
      {"something to shuffle", {4, 2}, 1, VersionsCollapse::None, 3},
  };
  for (const CollapseCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SelectedSet> rows;
    for (std::size_t i = 0; i < c.patterns.size(); ++i) {
      rows.push_back(WordSet("s" + std::to_string(i), c.patterns[i] == 3 ? 1 : 2, c.patterns[i]));
    }
    settings_.rgRandom = c.shuffle;
    StandardRandomSource random(1);
    const VersionsOutcome outcome = Run(rows, 3, random);
    EXPECT_FALSE(outcome.failure.has_value());
    EXPECT_EQ(outcome.collapse, c.expected);
    EXPECT_EQ(versions_.size(), c.versions);
    EXPECT_EQ(std::string(CollapseNotice(outcome.collapse)).empty(), c.expected == VersionsCollapse::None);
  }
}

TEST_F(VersionsTest, AVersionThatRepeatsAnEarlierOrderIsDrawnAgainABoundedNumberOfTimes) {
  // Two choices have two orders. A draws 1, 1: [1, 0]. B draws 1, 1 again (the
  // same order, drawn again), then 0, 1: the natural order.
  const std::vector<SelectedSet> rows = {WordSet("two", 2, 1)};
  ScriptedRandom random({1, 1, 1, 1, 0, 1});
  ASSERT_FALSE(Run(rows, 2, random).failure.has_value());
  ASSERT_EQ(versions_.size(), 2u);
  // Two choices cost two draws an assembly, so six draws are A, the rejected B and the second B.
  EXPECT_EQ(random.draws, 6);
  const std::string c1(sjis::kNumberSymbols[0]), c2(sjis::kNumberSymbols[1]);
  // In the order [1, 0] the word of the first hole stands second, so its key is the second symbol.
  EXPECT_EQ(versions_[0].slAnswerKey[0], (std::vector<SjisString>{c2, c1}));
  EXPECT_EQ(versions_[1].slAnswerKey[0], (std::vector<SjisString>{c1, c2}));

  // A third version has no order left: it is drawn a bounded number of times,
  // then kept as it is.
  ScriptedRandom more({1, 1, 0, 1});
  // The script gives A and B the two orders; after it each draw is 0, so the third version can
  // only repeat one of them.
  ASSERT_FALSE(Run(rows, 3, more).failure.has_value());
  EXPECT_EQ(versions_.size(), 3u);
  EXPECT_LT(more.draws, 100);
  EXPECT_EQ(versions_[2].slChoiceLine[0].size(), 2u);
}

TEST_F(VersionsTest, AFailureStopsAsInASingleAssembly) {
  const SelectedSet good = WordSet("good", 3, 2);
  // 21 holes of pattern 1 are one too many: the set of 20 in the count test below is still
  // accepted.
  const SelectedSet over = WordSet("over", 21, 1);
  StandardRandomSource random(3);
  const VersionsOutcome outcome = Run({good, over, good}, 3, random);
  ASSERT_TRUE(outcome.failure.has_value());
  EXPECT_EQ(outcome.failure->reason, AssemblyFailure::Reason::TooManyHoles);
  // Rows count from 0, so this is the second set; the third set and the versions after A are not
  // built.
  EXPECT_EQ(outcome.failure->row, 1u);
  // The set before the failure stays in version A, every list in step.
  ASSERT_EQ(versions_.size(), 1u);
  EXPECT_EQ(versions_[0].SetCount(), 1u);
  // With one set kept the list has two entries, so a start left over from the failed set would
  // make it three.
  EXPECT_EQ(versions_[0].slSetLineStart.size(), 2u);
}

TEST_F(VersionsTest, TheCountIsKeptWithinOneToTheLargestNumberOfVersions) {
  const std::vector<SelectedSet> rows = {WordSet("many", 20, 1)};
  for (const auto& [asked, built] : {std::pair{0, 1}, std::pair{-4, 1}, std::pair{26, 26}, std::pair{40, 26}}) {
    StandardRandomSource random(9);
    ASSERT_FALSE(Run(rows, asked, random).failure.has_value());
    EXPECT_EQ(versions_.size(), static_cast<std::size_t>(built)) << asked;
  }
  // 26 matches the letters A to Z that VersionLetter gives for 0 to 25.
  EXPECT_EQ(WorksheetOptions::kMaxVersions, 26);
}

TEST(VersionNames, LettersAndTheHeadingOfTheCreatedText) {
  EXPECT_EQ(VersionLetter(0), "A");
  EXPECT_EQ(VersionLetter(1), "B");
  EXPECT_EQ(VersionLetter(25), "Z");
  // The literals are split because a hex escape takes in every hex digit after it: written in one
  // piece, \x79A would be read as a single escape.
  EXPECT_EQ(VersionHeading(0), "\x81\x79" "A" "\x94\xC5\x81\x7A");  // 【A版】
  EXPECT_EQ(VersionHeading(2), "\x81\x79" "C" "\x94\xC5\x81\x7A");  // 【C版】
}

}  // namespace
}  // namespace qv
