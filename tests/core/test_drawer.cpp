/*
 * Draws small sets of questions through the worksheet drawer onto an in-memory preview document
 * and checks the text and line operations left on its pages. Each case adjusts the settings and
 * fills the sets first, then draws, then reads pages by index. The pages of the question sheet
 * come first and those of the answer sheet follow, so a short worksheet has its questions on page
 * 0 and its answers on page 1. Positions are exact because the measurer gives text a fixed width
 * per byte. The last cases cover the preview window, the step to the next print number and the
 * joining of choices.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <variant>
#include <vector>

#include "DrawerFixture.h"
#include "FixedWidthMeasurer.h"
#include "builder/PreviewDocument.h"
#include "builder/WorksheetDrawer.h"
#include "text/AppError.h"
#include "text/SjisConstants.h"

namespace qv {
namespace {

using test::FixedWidth;

using test::DrawerFixture;
using test::Seg;
using test::kLeft, test::kRight, test::kTop, test::kBottom, test::kPitch, test::kFrameL, test::kFrameR;

const std::string kCircled1 = "\x87\x40";  // ①
const std::string kCircled2 = "\x87\x41";  // ②
const std::string kGothic(sjis::kFontGothic);
const std::string kMincho(sjis::kFontMincho);

std::string PrintNumber(int n) { return std::string(sjis::kPrintNumberPrefix) + std::to_string(n); }

// Pads numbers below ten with a zero, so 50 entries run from Q00 to Q49 and no two are equal,
// which Text() needs to find a single match.
std::vector<std::string> Numbered(const char* prefix, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    // The std::string in the middle makes this a string concatenation; two plain char pointers
    // could not be added.
    out.push_back(prefix + std::string(i < 10 ? "0" : "") + std::to_string(i));
  }
  return out;
}

// First body row when both header items are on: 300 + 140 = 440. The cases that switch an item off
// work out their own start.
constexpr int kBody = kTop + 140;

class DrawerTest : public DrawerFixture {
 protected:
  // Builds a new drawer on each call, so settings changed between two draws take effect. Drawing
  // again starts the document afresh: the cases that draw in a loop still find two pages.
  void Draw() { WorksheetDrawer(doc_, s_).DrawDocument(sets_, created_); }

  // The one text op on the page with this text.
  TextOp Text(int page, const std::string& text) const {
    std::vector<TextOp> found;
    for (const TextOp& t : Texts(page)) {
      if (t.text == text) found.push_back(t);
    }
    // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that returns a
    // value. With no match an empty op comes back, so front() is never called on an empty vector.
    EXPECT_EQ(found.size(), 1u) << "page " << page << " text " << text;
    return found.empty() ? TextOp{} : found.front();
  }
};

struct HeaderCase {
  int printNumOn;
  int nameBoxOn;
  int bodyOffset;
};

TEST_F(DrawerTest, BodyStartDependsOnThePrintNumberAndTheNameBox) {
  // The offsets do not add up from the single items: the name box alone takes 92 and the print
  // number alone 46, but both together take 140, not 138.
  const HeaderCase cases[] = {{1, 1, 140}, {0, 1, 92}, {1, 0, 46}, {0, 0, 0}};
  Add(4, {"q"}, {"a"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bodyOffset);
    s_.PrintNumOn = c.printNumOn;
    s_.NameBoxOn = c.nameBoxOn;
    Draw();
    ASSERT_EQ(doc_.PageCount(), 2);
    for (int page = 0; page < 2; ++page) {
      EXPECT_EQ(Text(page, "S3").y, kTop + c.bodyOffset);
      const auto texts = Texts(page);
      // Absence is a valid result here, so this searches by hand; Text() would report a failure
      // for a missing text.
      const auto has = [&](const std::string& s) {
        for (const auto& t : texts) {
          if (t.text == s) return true;
        }
        return false;
      };
      EXPECT_EQ(has(PrintNumber(1)), c.printNumOn == 1);
      EXPECT_EQ(has(std::string(sjis::kNameBox)), c.nameBoxOn == 1);
    }
  }
}

TEST_F(DrawerTest, HeaderFontsAndPlaces) {
  Draw();
  const TextOp number = Text(0, PrintNumber(1));
  EXPECT_EQ(number.x, kLeft);
  EXPECT_EQ(number.y, kTop);
  EXPECT_EQ(number.font.name, kGothic);
  // Header heights are positive, while the body's fonts further down have negative ones.
  EXPECT_EQ(number.font.height, 30);
  EXPECT_EQ(number.font.color, kBlack);
  EXPECT_TRUE(number.transparent);
  const TextOp box = Text(0, std::string(sjis::kNameBox));
  // The box is set flush right: its left edge plus 10 units per byte of its text must land on the
  // limit.
  EXPECT_EQ(box.x + 10 * static_cast<int>(sjis::kNameBox.size()), kRight);  // ends at the right limit
  EXPECT_EQ(box.y, kTop + 30);
  EXPECT_EQ(box.font.height, 60);
  EXPECT_EQ(doc_.TopMargin, 300);
  EXPECT_EQ(doc_.LeftMargin, 300);
}

TEST_F(DrawerTest, PrintNumberAppearsOnBothSheets) {
  s_.PrnNum = 5;
  Add(4, Numbered("Q", 2), Numbered("A", 2));
  Draw();
  ASSERT_EQ(doc_.PageCount(), 2);
  EXPECT_EQ(Text(0, PrintNumber(5)).y, kTop);
  EXPECT_EQ(Text(1, PrintNumber(5)).y, kTop);
}

TEST_F(DrawerTest, EmptySelectionGivesTwoHeaderOnlyPages) {
  // Leftover text from an earlier run, put in to show that a draw clears it even when there is
  // nothing to write in its place.
  created_.AddBlock("old", {"line"});
  Draw();
  ASSERT_EQ(doc_.PageCount(), 2);
  for (int page = 0; page < 2; ++page) {
    const auto texts = Texts(page);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, PrintNumber(1));
    EXPECT_EQ(texts[1].text, std::string(sjis::kNameBox));
    EXPECT_TRUE(Segs(page).empty());
  }
  EXPECT_TRUE(created_.Empty());
  EXPECT_FALSE(doc_.IsOpen());
}

TEST_F(DrawerTest, FreeWritingHasNoFrameAndOneEmptyRowAfterIt) {
  Add(4, {"q1", "q2"}, {"a1", "a2"});
  Add(4, {"r1"}, {"b1"});
  Draw();
  ASSERT_EQ(doc_.PageCount(), 2);
  EXPECT_TRUE(Segs(0).empty());
  EXPECT_TRUE(Segs(1).empty());
  const auto texts = Texts(0);
  // Header, then S3 / q1 / q2 / (empty row) / S3 / r1.
  ASSERT_EQ(texts.size(), 2u + 5u);
  // With a pitch of 60 the rows fall at 440, 500, 560, 680 and 740; the jump of 120 is the empty
  // row between the two sets.
  const std::vector<std::pair<std::string, int>> expected = {
      {"S3", kBody},
      {"q1", kBody + kPitch},
      {"q2", kBody + 2 * kPitch},
      {"S3", kBody + 4 * kPitch},
      {"r1", kBody + 5 * kPitch}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts[2 + i].text, expected[i].first);
    EXPECT_EQ(texts[2 + i].y, expected[i].second);
    EXPECT_EQ(texts[2 + i].x, kLeft);
  }
  // The answers have as many lines as the questions, so b1 stands at the same height as r1.
  EXPECT_EQ(Text(1, "b1").y, kBody + 5 * kPitch);
}

TEST_F(DrawerTest, SentenceInGothicTextAndChoicesInThePrintFont) {
  s_.PrnFontSize = 12;
  Add(2, {"q"}, {"a"}, {"x"});
  Draw();
  const TextOp sentence = Text(0, "S1");
  EXPECT_EQ(sentence.font.name, kGothic);
  // 12 points are 12 * 254 / 72 = 42.3 tenths of a millimetre, cut to 42 and given a minus sign.
  EXPECT_EQ(sentence.font.height, -42);
  EXPECT_EQ(Text(0, "q").font.name, kMincho);
  EXPECT_EQ(Text(0, "q").font.height, -42);
  EXPECT_EQ(Text(0, "x").font.name, kMincho);
  for (const DrawOp& op : doc_.Pages()[0].ops) {
    if (const auto* l = std::get_if<LineOp>(&op)) {
      EXPECT_EQ(l->pen, (PenSpec{kBlack, 3}));
    }
  }
}

struct ChoicePatternCase {
  int pattern;
  const char* sentence;
};

TEST_F(DrawerTest, ChoicePatternsLeaveOneRowBeforeTheFrameAndTwoAfter) {
  const ChoicePatternCase cases[] = {{1, "S1"}, {2, "S1"}, {3, "S2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Without this the sets of the earlier patterns would stay in the list and be drawn again
    // before the new one.
    sets_.Clear();
    Add(c.pattern, {"q"}, {"a"}, {"c1", "c2"});
    // A second set gives the empty rows after the frame something to be measured against.
    Add(4, {"next"}, {"next"});
    Draw();
    ASSERT_EQ(doc_.PageCount(), 2);
    EXPECT_EQ(Text(0, c.sentence).y, kBody);
    EXPECT_EQ(Text(0, "q").y, kBody + kPitch);
    // Sentence at 440, text at 500, an empty row at 560, so the choices stand at 620 and their
    // frame runs from 600 to 680.
    const int choiceY = kBody + 3 * kPitch;
    EXPECT_EQ(Text(0, "c1  c2").y, choiceY);
    // The answer sheet joins choices with three blanks, the question sheet with two.
    EXPECT_EQ(Text(1, "c1   c2").y, choiceY);
    EXPECT_EQ(Segs(0), ClosedFrame(choiceY - 20, choiceY + kPitch));
    EXPECT_EQ(Segs(1), ClosedFrame(choiceY - 20, choiceY + kPitch));
    // Two empty rows after the frame.
    EXPECT_EQ(Text(0, "S3").y, choiceY + 3 * kPitch);
  }
}

TEST_F(DrawerTest, EmptyChoiceListGivesOneEmptyFramedRow) {
  Add(1, {"q"}, {"a"}, {});
  Add(4, {"next"}, {"next"});
  Draw();
  const int choiceY = kBody + 3 * kPitch;
  // An empty list still takes up one row, so the frame and the set after it stand where they would
  // with a single line of choices.
  EXPECT_EQ(Segs(0), ClosedFrame(choiceY - 20, choiceY + kPitch));
  EXPECT_EQ(Texts(0).size(), 2u + 4u);  // header, S1, q, S3, next: no choice text
  EXPECT_EQ(Text(0, "S3").y, choiceY + 3 * kPitch);
}

TEST_F(DrawerTest, LongTextContinuesAtTheTopOfTheNextPageWithoutHeader) {
  Add(4, Numbered("Q", 50), Numbered("A", 50));
  Draw();
  // Rows from 500 while r * 60 <= 2670 - 500: 37 rows, Q00 to Q36.
  ASSERT_EQ(doc_.PageCount(), 4);
  // The page limit is tested against the top of a row: Q36 begins at 2660, within 2670, although
  // the row itself reaches down to 2720.
  EXPECT_EQ(Text(0, "Q36").y, kBody + kPitch + 36 * kPitch);
  EXPECT_EQ(Text(1, "Q37").y, kTop);
  EXPECT_EQ(Text(1, "Q49").y, kTop + 12 * kPitch);
  EXPECT_EQ(Texts(1).size(), 13u);  // Q37..Q49 only: no header
  EXPECT_EQ(Text(1, "Q49").font.height, -39);
  // The answer sheet starts on its own page with its header.
  EXPECT_EQ(Text(2, PrintNumber(1)).y, kTop);
  EXPECT_EQ(Text(3, "A37").y, kTop);
}

TEST_F(DrawerTest, ChoiceLineWrappingPastTheBottomIsFramedOpenThenClosed) {
  // 35 text lines put the choice line on the last row of page 1 (y 2660).
  std::vector<std::string> choices;
  // Each choice is 2 + 14 = 16 bytes. Ten of them with nine gaps of two blanks make 178 bytes, and
  // a row 1500 wide holds 150, so 28 are left for the next page. The cut falls among the x's, not
  // inside a double-byte character.
  for (int i = 0; i < 10; ++i) choices.push_back(kCircled1 + std::string(14, 'x'));
  Add(1, Numbered("Q", 35), Numbered("A", 35), choices);
  Draw();
  ASSERT_EQ(doc_.PageCount(), 4);
  // Sentence, 35 lines, one empty row.
  const int y1 = kBody + 37 * kPitch;
  // Stops the test if the fixture's margins or pitch change, since the frames below only make
  // sense when the choices begin on the last row of the page.
  ASSERT_EQ(y1, 2660);
  // Question sheet: open at the bottom, then open at the top.
  EXPECT_EQ(Segs(0), (std::vector<Seg>{{kFrameL, y1 - 20, kFrameR, y1 - 20},
                                       {kFrameL, y1 - 20, kFrameL, kBottom},
                                       {kFrameR, y1 - 20, kFrameR, kBottom}}));
  // The continued part has sides and a bottom edge but no top edge, which shows that the frame
  // began on the page before.
  EXPECT_EQ(Segs(1), (std::vector<Seg>{{kFrameL, kTop - 20, kFrameL, kTop + kPitch},
                                       {kFrameR, kTop - 20, kFrameR, kTop + kPitch},
                                       {kFrameL, kTop + kPitch, kFrameR, kTop + kPitch}}));
  // Answer sheet: a closed frame on each page.
  EXPECT_EQ(Segs(2), ClosedFrame(y1 - 20, y1 + kPitch));
  EXPECT_EQ(Segs(3), ClosedFrame(kTop - 20, kTop + kPitch));
  // The rows: 150 bytes on the first page, the rest at the top of the next.
  const std::string line = JoinChoices(choices, 2);
  ASSERT_EQ(Texts(1).size(), 1u);
  // The two pieces put together must give the whole line, so nothing is lost or repeated at the
  // page break.
  EXPECT_EQ(Texts(0).back().text + Texts(1)[0].text, line);
  EXPECT_EQ(Texts(1)[0].y, kTop);
}

TEST_F(DrawerTest, ChoiceBlockOverThreePagesShowsTopEdgeAndSidesOnTheMiddlePage) {
  s_.LinePitch = 1000;  // three rows on a fresh page: 300, 1300, 2300
  // At 150 bytes a row, 750 bytes fill five rows: one at 2440 on the first page, three on the
  // second and one on the third.
  Add(1, {}, {}, {std::string(750, 'x')});  // five rows
  Add(1, {}, {}, {"c"});                     // whole frame on a page of its own
  Draw();
  ASSERT_EQ(doc_.PageCount(), 8);
  const int y1 = kBody + 2 * 1000;  // sentence at 440, text empty, one empty row
  // Each sheet takes four pages, so the question sheet starts at page 0 and the answer sheet at
  // page 4.
  for (int sheet : {0, 4}) {
    SCOPED_TRACE(sheet);
    EXPECT_EQ(Texts(sheet).back().y, y1);
    EXPECT_EQ(Texts(sheet + 1).size(), 3u);
    EXPECT_EQ(Texts(sheet + 2).size(), 1u);  // the last row; the gaps push the next set on
    EXPECT_EQ(Text(sheet + 3, "S1").y, kTop);
  }
  // Question sheet: open at the bottom, top edge and sides, open at the top.
  EXPECT_EQ(Segs(0), (std::vector<Seg>{{kFrameL, y1 - 20, kFrameR, y1 - 20},
                                       {kFrameL, y1 - 20, kFrameL, kBottom},
                                       {kFrameR, y1 - 20, kFrameR, kBottom}}));
  EXPECT_EQ(Segs(1), (std::vector<Seg>{{kFrameL, kTop - 20, kFrameR, kTop - 20},
                                       {kFrameL, kTop - 20, kFrameL, kBottom},
                                       {kFrameR, kTop - 20, kFrameR, kBottom}}));
  EXPECT_EQ(Segs(2), (std::vector<Seg>{{kFrameL, kTop - 20, kFrameL, kTop + 1000},
                                       {kFrameR, kTop - 20, kFrameR, kTop + 1000},
                                       {kFrameL, kTop + 1000, kFrameR, kTop + 1000}}));
  // The open frame has ended: the next set's frame is closed.
  EXPECT_EQ(Segs(3), ClosedFrame(2300 - 20, 3300));
  // Answer sheet: closed on every page.
  EXPECT_EQ(Segs(4), ClosedFrame(y1 - 20, y1 + 1000));
  // A closed frame follows its rows even past the bottom limit: three rows from 300 end at 3300,
  // while the sides of an open frame stop at kBottom.
  EXPECT_EQ(Segs(5), ClosedFrame(kTop - 20, kTop + 3000));
  EXPECT_EQ(Segs(6), ClosedFrame(kTop - 20, kTop + 1000));
  EXPECT_EQ(Segs(7), ClosedFrame(2300 - 20, 3300));
}

TEST_F(DrawerTest, BlockStartingBelowTheBottomLimitBeginsOnANewPage) {
  // 33 lines: choice row at 2540, then y = 2600 + 120 = 2720 > 2670.
  Add(1, Numbered("Q", 33), Numbered("A", 33), {"c"});
  // Its sentence would start at 2720, so this set shows where the break falls; the two empty rows
  // are not repeated on the new page.
  Add(4, {"next"}, {"next"});
  Draw();
  ASSERT_EQ(doc_.PageCount(), 4);
  EXPECT_EQ(Text(0, "c").y, 2540);
  EXPECT_EQ(Segs(0), ClosedFrame(2520, 2600));
  const auto page1 = Texts(1);
  ASSERT_EQ(page1.size(), 2u);
  EXPECT_EQ(page1[0].text, "S3");
  EXPECT_EQ(page1[0].y, kTop);
  // The sentence font must still be in force after the page break that comes just before the
  // sentence.
  EXPECT_EQ(page1[0].font.name, kGothic);
  EXPECT_EQ(page1[1].text, "next");
  EXPECT_EQ(page1[1].y, kTop + kPitch);
}

TEST_F(DrawerTest, AnswerSheetAlwaysBeginsOnANewPage) {
  Add(3, {"q"}, {"( w )"}, {"w"});
  Draw();
  ASSERT_EQ(doc_.PageCount(), 2);
  EXPECT_EQ(Text(1, PrintNumber(1)).y, kTop);
  EXPECT_EQ(Text(1, "S2").y, kBody);
  EXPECT_EQ(Text(1, "( w )").y, kBody + kPitch);
  for (const TextOp& t : Texts(0)) EXPECT_NE(t.text, "( w )");
}

TEST_F(DrawerTest, ListsOutOfStepFailBeforeAnythingIsDrawn) {
  // Only this list grows, so the lists differ in length. The check has to come before the document
  // is started and before the created text is cleared, or a failed draw would destroy the earlier
  // result.
  sets_.patterns.push_back(1);  // a set without its other entries
  created_.AddBlock("kept", {});
  EXPECT_THROW(Draw(), AppError);
  EXPECT_EQ(doc_.PageCount(), 0);
  EXPECT_EQ(created_.Lines(), (std::vector<std::string>{"kept"}));
}

// With these values a sum such as top margin plus pitch does not fit in an int. The margins must
// reach the document unchanged, and the page count is only bounded, because the point is that
// paging comes to an end.
TEST_F(DrawerTest, ExtremeSettingsStillEnd) {
  s_.LinePitch = INT_MAX;
  s_.MarginTop = INT_MAX;
  s_.MarginBottom = INT_MIN;
  Add(1, {"q1", "q2"}, {"a1", "a2"}, {"c"});
  Draw();
  EXPECT_EQ(doc_.TopMargin, INT_MAX);
  EXPECT_EQ(doc_.BottomMargin, INT_MIN);
  EXPECT_GE(doc_.PageCount(), 2);
  EXPECT_LT(doc_.PageCount(), 20);
}

// The preview window: records what it finds and prints the first page.
class FakeWindow : public PreviewDocument {
 public:
  using PreviewDocument::PreviewDocument;
  // Notes the state at the moment of showing, since the document must already be ended by then.
  // With print set it also acts as a user who prints page 1 while the window is open.
  void ShowPreviewModal() override {
    ++shown;
    openWhenShown = IsOpen();
    pagesWhenShown = PageCount();
    if (print) ReportPrinted(1);
  }
  int shown = 0;
  // Starts at the value the test rejects, as does the page count below, so a window that is never
  // shown cannot pass.
  bool openWhenShown = true;
  int pagesWhenShown = 0;
  bool print = false;
};

TEST(WorksheetDrawerRun, ShowsTheEndedDocumentOnceAndReturnsAfterTheWindowCloses) {
  FixedWidth m;
  for (bool print : {false, true}) {
    SCOPED_TRACE(print);
    FakeWindow window(m);
    window.print = print;
    bool printedFlag = false;
    // The handler holds a reference to the local flag, which is still alive because Run returns
    // only after the window has closed.
    window.OnPrint = [&](int) { printedFlag = true; };
    WorksheetSettings s = WorksheetSettings::Defaults();
    s.PrnNum = 5;
    AssembledSets sets;
    CreatedText created;
    WorksheetDrawer(window, s).Run(sets, created);
    EXPECT_EQ(window.shown, 1);
    EXPECT_FALSE(window.openWhenShown);
    EXPECT_EQ(window.pagesWhenShown, 2);
    // Printing moves 5 on to 6; closing the window without printing keeps 5.
    EXPECT_EQ(PrintNumberAfterPreview(s.PrnNum, printedFlag), print ? 6 : 5);
  }
}

TEST(PrintNumberAfterPreview, AdvancesByOneOnlyWhenPrintedAndNeverRunsOver) {
  EXPECT_EQ(PrintNumberAfterPreview(5, false), 5);
  EXPECT_EQ(PrintNumberAfterPreview(5, true), 6);
  EXPECT_EQ(PrintNumberAfterPreview(-1, true), 0);
  // The largest value stays as it is, since adding one would overflow a signed integer.
  EXPECT_EQ(PrintNumberAfterPreview(INT32_MAX, true), INT32_MAX);
}

TEST(JoinChoices, JoinsWithTheGivenNumberOfBlanks) {
  EXPECT_EQ(JoinChoices({}, 2), "");
  EXPECT_EQ(JoinChoices({"a"}, 3), "a");
  EXPECT_EQ(JoinChoices({"a", "b", "c"}, 2), "a  b  c");
  // An empty choice keeps its place, so the gaps on both sides of it remain and give 3 + 3 = 6
  // blanks.
  EXPECT_EQ(JoinChoices({"a", "", "c"}, 3), "a      c");
}

}  // namespace
}  // namespace qv
