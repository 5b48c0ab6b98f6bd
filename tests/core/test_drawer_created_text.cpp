/*
 * Checks the plain text that a drawer collects while it draws a worksheet: marker lines, the sets'
 * own lines, and the choices joined into one line. A test fills sets_ through Add, then Draw runs
 * a drawer with default settings over them, and the expectations read created_. Sets must be added
 * before Draw, since it hands over sets_ as it stands. The last test works on CreatedText alone,
 * without a drawer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixedWidthMeasurer.h"
#include "builder/CreatedText.h"
#include "builder/PreviewDocument.h"
#include "builder/WorksheetDrawer.h"
#include "text/SjisConstants.h"

namespace qv {
namespace {

using test::FixedWidth;

const std::string kMQ(sjis::kMarkerQuestionText);
const std::string kMQC(sjis::kMarkerQuestionChoices);
const std::string kMA(sjis::kMarkerAnswerText);
const std::string kMAC(sjis::kMarkerAnswerChoices);
const std::string kC1 = "\x87\x40";  // ①
const std::string kC2 = "\x87\x41";  // ②
const std::string kKanaA = "\x83\x41";  // ア
const std::string kKanaI = "\x83\x43";  // イ

class CreatedTextTest : public ::testing::Test {
 protected:
  // Appends one set to the parallel lists of sets_, so each list must grow in step. The start of
  // the next set is counted from the question lines alone, so the answer must have as many lines.
  // back() needs slSetLineStart to hold an entry before the first call.
  void Add(int pattern, const std::vector<std::string>& question,
           const std::vector<std::string>& answer, std::vector<std::string> choices = {}) {
    sets_.slQuestionText.insert(sets_.slQuestionText.end(), question.begin(), question.end());
    sets_.slAnswerText.insert(sets_.slAnswerText.end(), answer.begin(), answer.end());
    sets_.slSetLineStart.push_back(sets_.slSetLineStart.back() + question.size());
    sets_.slChoiceLine.push_back(std::move(choices));
    sets_.slAnswerKey.emplace_back();
    sets_.patterns.push_back(pattern);
  }

  void Draw() {
    WorksheetSettings s = WorksheetSettings::Defaults();
    WorksheetDrawer(doc_, s).DrawDocument(sets_, created_);
  }

  // m_ stands before doc_ because members are built in order of declaration and doc_ is built from
  // m_.
  FixedWidth m_;
  PreviewDocument doc_{m_};
  AssembledSets sets_;
  CreatedText created_;
};

// Pattern 4 has no choice block, and the empty line of the text is kept in both blocks.
TEST_F(CreatedTextTest, FreeWritingGivesExactlyTheTwoTextMarkers) {
  Add(4, {"Edo (      ) 1603", ""}, {"Edo ( Ieyasu ) 1603", ""});
  Draw();
  EXPECT_EQ(created_.Lines(),
            (std::vector<std::string>{kMQ, "Edo (      ) 1603", "", kMA, "Edo ( Ieyasu ) 1603", ""}));
  EXPECT_EQ(created_.Text(),
            kMQ + "\r\nEdo (      ) 1603\r\n\r\n" + kMA + "\r\nEdo ( Ieyasu ) 1603\r\n\r\n");
}

TEST_F(CreatedTextTest, NumberedChoicesAreJoinedByTwoBlanksThenByThree) {
  Add(1, {"(  ) and (  )"}, {"( " + kC1 + " ) and ( " + kC2 + " )"}, {kC1 + "A", kC2 + "B"});
  Draw();
  const std::string expected = kMQ + "\r\n" + "(  ) and (  )\r\n" +                       //
                               kMQC + "\r\n" + kC1 + "A" + "  " + kC2 + "B\r\n" +          //
                               kMA + "\r\n" + "( " + kC1 + " ) and ( " + kC2 + " )\r\n" +  //
                               kMAC + "\r\n" + kC1 + "A" + "   " + kC2 + "B\r\n";
  EXPECT_EQ(created_.Text(), expected);
}

TEST_F(CreatedTextTest, AllQuestionBlocksComeBeforeAllAnswerBlocks) {
  Add(2, {"q1"}, {"a1"}, {kKanaA + " x", kKanaI + " y"});
  Add(4, {"q2"}, {"a2"});
  // A set of pattern 3 without lines or choices still gives both markers and one empty choice
  // line.
  Add(3, {}, {}, {});
  Draw();
  EXPECT_EQ(created_.Lines(),
            (std::vector<std::string>{
                kMQ, "q1", kMQC, kKanaA + " x  " + kKanaI + " y",  // set 1, question sheet
                kMQ, "q2",                                         // set 2
                kMQ, kMQC, "",                                     // set 3: no lines, no choices
                kMA, "a1", kMAC, kKanaA + " x   " + kKanaI + " y",
                kMA, "a2",
                kMA, kMAC, ""}));
}

TEST_F(CreatedTextTest, HoldsABlockWholeWhenItsDrawingSpansPages) {
  std::vector<std::string> lines(60, "line");
  lines[59] = "last";
  // Far wider than a row, so the pages show it in pieces while the text must keep it as one line.
  const std::string longChoice(400, 'w');
  Add(3, lines, lines, {longChoice});
  Draw();
  ASSERT_GT(doc_.PageCount(), 2);
  const auto& got = created_.Lines();
  // Each sheet gives a marker, 60 lines, the choice marker and the choice line, 126 in all. With
  // the marker at index 0, the last text line is at 60.
  ASSERT_EQ(got.size(), 2u * (1 + 60 + 2));
  EXPECT_EQ(got[60], "last");
  EXPECT_EQ(got[61], kMQC);
  EXPECT_EQ(got[62], longChoice);
  EXPECT_EQ(got.back(), longChoice);
}

TEST_F(CreatedTextTest, EmptySelectionLeavesTheTextEmptyAndReplacesTheLastOne) {
  // Left in on purpose: drawing no sets must still clear what an earlier drawing put there.
  created_.AddBlock(kMQ, {"from an earlier preview"});
  ASSERT_FALSE(created_.Empty());
  Draw();
  EXPECT_TRUE(created_.Empty());
  EXPECT_EQ(created_.Text(), "");
}

TEST(CreatedText, AddBlockPutsTheMarkerFirstAndTextEndsEveryLineWithCrLf) {
  CreatedText t;
  EXPECT_EQ(t.Text(), "");
  t.AddBlock("M", {"a", "", "b"});
  t.AddBlock("N", {});
  EXPECT_EQ(t.Text(), "M\r\na\r\n\r\nb\r\nN\r\n");
  t.Clear();
  EXPECT_TRUE(t.Empty());
}

}  // namespace
}  // namespace qv
