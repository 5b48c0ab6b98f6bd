// The worksheet typeset: what the option changes on the pages, and that
// without it the pages stay as they were. Default settings: margins 30 mm on
// A4, pitch 60, both header items on; the fixed-width measurer gives a row
// 75 full-width or 150 half-width characters.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <variant>
#include <vector>

#include "DrawerFixture.h"
#include "FixedWidthMeasurer.h"
#include "SjisText.h"
#include "builder/LineBreakRules.h"
#include "builder/PreviewDocument.h"
#include "builder/WorksheetDrawer.h"

namespace qv {
namespace {

using test::FixedWidth;
using test::Sjis;
using test::DrawerFixture;
using test::Seg;
using test::kTop, test::kBottom, test::kPitch, test::kFrameL, test::kFrameR;

std::vector<std::string> Numbered(const char* prefix, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(100 + i));
  return out;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class TypesetDrawerTest : public DrawerFixture {
 protected:
  void Draw(bool typeset) {
    WorksheetOptions options;
    options.typeset = typeset;
    WorksheetDrawer(doc_, s_, options).DrawDocument(sets_, created_);
  }

  // The texts of the page below the header, top to bottom.
  std::vector<std::string> Body(int page) const {
    std::vector<std::string> out;
    for (const TextOp& t : Texts(page)) {
      if (t.font.height < 0) out.push_back(t.text);
    }
    return out;
  }

  int YOf(int page, const std::string& text) const {
    for (const TextOp& t : Texts(page)) {
      if (t.text == text) return t.y;
    }
    ADD_FAILURE() << "no " << text << " on page " << page;
    return -1;
  }
};

TEST_F(TypesetDrawerTest, RowsFollowTheRulesOnlyWithTheOption) {
  // 75 full-width characters fill a row; the full stop after them, the
  // bracket and the choice each come at a row's end.
  const std::string stop = Repeat(Sjis("あ"), 75) + Sjis("。いう");
  const std::string bracket = Repeat(Sjis("か"), 72) + Sjis("が(    )する");
  const std::vector<std::string> choices{Repeat("x", 144), Sjis("③雨水")};
  Add(1, {stop, bracket}, {stop, bracket}, choices);

  Draw(false);
  EXPECT_EQ(Body(0), (std::vector<std::string>{
                         "S1", Repeat(Sjis("あ"), 75), Sjis("。いう"), Repeat(Sjis("か"), 72) + Sjis("が(    "),
                         Sjis(")する"), Repeat("x", 144) + "  " + Sjis("③雨"), Sjis("水")}));
  const std::string createdOff = created_.Text();

  Draw(true);
  EXPECT_EQ(Body(0), (std::vector<std::string>{"S1", Repeat(Sjis("あ"), 75) + Sjis("。"), Sjis("いう"),
                                               Repeat(Sjis("か"), 72) + Sjis("が"), Sjis("(    )する"),
                                               Repeat("x", 144) + "  ", Sjis("③雨水")}));
  // The created-problem text does not change with the option.
  EXPECT_EQ(created_.Text(), createdOff);
}

TEST_F(TypesetDrawerTest, NoRowOfAWorksheetStartsWithACharacterThatMayNotStartOne) {
  std::vector<std::string> lines;
  const char* pieces[] = {"水は、", "(    )", "「雲」", "になる。", "っ", "ー", "( ① )", "！"};
  for (int line = 0; line < 30; ++line) {
    std::string text = Sjis("水");  // a line's own start is no break
    for (int i = 0; i < 60; ++i) text += Sjis(pieces[(i * 7 + line) % 8]);
    lines.push_back(text);
  }
  Add(4, lines, lines);
  for (const bool typeset : {false, true}) {
    SCOPED_TRACE(typeset);
    Draw(typeset);
    int forbidden = 0;
    for (int page = 0; page < doc_.PageCount(); ++page) {
      for (const std::string& row : Body(page)) {
        if (MayNotStartRow(LineBreakClassOf(row))) ++forbidden;
      }
    }
    if (typeset) {
      EXPECT_EQ(forbidden, 0);
    } else {
      EXPECT_GT(forbidden, 0);  // the fixture does put such characters at rows' starts
    }
  }
}

TEST_F(TypesetDrawerTest, AnInstructionSentenceStaysWithTheFirstRowOfItsText) {
  struct Case {
    int firstSetLines;
    bool typeset;
    int sentencePage, sentenceY;
    int textPage, textY;
  } cases[] = {
      // 35 lines put the second set's sentence on the last row (2660): its
      // text begins on the next page, unless typeset.
      {35, false, 0, 2660, 1, kTop},
      {35, true, 1, kTop, 1, kTop + kPitch},
      // 34 lines: the sentence at 2600 and its first row at 2660 both fit.
      {34, false, 0, 2600, 0, 2660},
      {34, true, 0, 2600, 0, 2660},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstSetLines << (c.typeset ? " typeset" : ""));
    sets_.Clear();
    Add(4, Numbered("Q", c.firstSetLines), Numbered("A", c.firstSetLines));
    Add(3, {"next"}, {"next"}, {"w"});
    Draw(c.typeset);
    ASSERT_EQ(doc_.PageCount(), 4);
    for (const int sheet : {0, 2}) {
      EXPECT_EQ(YOf(sheet + c.sentencePage, "S2"), c.sentenceY);
      EXPECT_EQ(YOf(sheet + c.textPage, "next"), c.textY);
    }
  }
}

TEST_F(TypesetDrawerTest, ASplitChoiceFrameEndsAtTheBottomLimit) {
  // 33 lines put the choice line at 2540; typeset, rows end by the bottom
  // limit, so 2540 and 2600 are the page's choice rows.
  std::vector<std::string> choices;
  for (int i = 0; i < 20; ++i) choices.push_back(Sjis("①") + std::string(14, 'a' + i % 26));
  Add(1, Numbered("Q", 33), Numbered("A", 33), choices);
  Draw(true);
  ASSERT_EQ(doc_.PageCount(), 4);
  const int y1 = 2540;
  EXPECT_EQ(Segs(0), (std::vector<Seg>{{kFrameL, y1 - 20, kFrameR, y1 - 20},
                                       {kFrameL, y1 - 20, kFrameL, kBottom},
                                       {kFrameR, y1 - 20, kFrameR, kBottom}}));
  EXPECT_EQ(Segs(1), (std::vector<Seg>{{kFrameL, kTop - 20, kFrameL, kTop + kPitch},
                                       {kFrameR, kTop - 20, kFrameR, kTop + kPitch},
                                       {kFrameL, kTop + kPitch, kFrameR, kTop + kPitch}}));
  EXPECT_EQ(Segs(2), ClosedFrame(y1 - 20, kBottom));
  EXPECT_EQ(Segs(3), ClosedFrame(kTop - 20, kTop + kPitch));

  // Eight whole choices a row, on both sheets.
  for (const auto& [page, blanks] : {std::pair{0, 2}, std::pair{2, 3}}) {
    SCOPED_TRACE(page);
    const std::vector<TextOp> texts = Texts(page);
    ASSERT_GE(texts.size(), 2u);
    const TextOp& first = texts[texts.size() - 2];
    const TextOp& second = texts.back();
    EXPECT_EQ(first.y, y1);
    EXPECT_EQ(second.y, y1 + kPitch);
    const std::string gap(blanks, ' ');
    EXPECT_EQ(first.text, JoinChoices({choices.begin(), choices.begin() + 8}, blanks) + gap);
    EXPECT_EQ(second.text, JoinChoices({choices.begin() + 8, choices.begin() + 16}, blanks) + gap);
    EXPECT_EQ(Texts(page + 1).at(0).text, JoinChoices({choices.begin() + 16, choices.end()}, blanks));
  }
}

TEST_F(TypesetDrawerTest, AChoiceBlockWithoutRoomForARowBeginsOnTheNextPage) {
  // 35 lines put the choice line at 2660: typeset, its row would reach into
  // the bottom margin, so the whole frame goes to the next page.
  Add(1, Numbered("Q", 35), Numbered("A", 35), {"c1", "c2"});
  Draw(false);
  EXPECT_EQ(YOf(0, "c1  c2"), 2660);
  EXPECT_EQ(Segs(0), ClosedFrame(2640, 2720));
  Draw(true);
  ASSERT_EQ(doc_.PageCount(), 4);
  EXPECT_TRUE(Segs(0).empty());
  EXPECT_EQ(YOf(1, "c1  c2"), kTop);
  EXPECT_EQ(Segs(1), ClosedFrame(kTop - 20, kTop + kPitch));
  EXPECT_EQ(Segs(3), ClosedFrame(kTop - 20, kTop + kPitch));
}

TEST_F(TypesetDrawerTest, ExtremeSettingsStillEnd) {
  for (const int pitch : {INT_MAX, 0, -60}) {
    SCOPED_TRACE(pitch);
    s_.LinePitch = pitch;
    s_.MarginTop = INT_MAX;
    s_.MarginBottom = INT_MIN;
    sets_.Clear();
    Add(1, {"q1", Sjis("あいう。")}, {"a1", "a2"}, {"c", "d"});
    Draw(true);
    EXPECT_GE(doc_.PageCount(), 2);
    EXPECT_LT(doc_.PageCount(), 20);
  }
}

}  // namespace
}  // namespace qv
