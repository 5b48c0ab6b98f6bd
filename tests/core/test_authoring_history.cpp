// The undo history of the authoring tab, driven as the window drives it:
// every operation recorded with the state before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/AuthoringHistory.h"
#include "authoring/QuestionDocument.h"

namespace qv {
namespace {

using Strings = std::vector<std::string>;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// The document with its history, and the colours the source view shows.
struct Tab {
  QuestionDocument doc;
  AuthoringHistory history;
  std::vector<std::uint32_t> colours;  // one per hole, as the view shows them

  // The initial load is not recorded, so it can never be undone; history starts empty on the
  // loaded text.
  explicit Tab(const std::string& text) { doc.LoadText(text); }

  // Pairs the document's holes with `colours` by position, so `colours` must already match the
  // current holes when this is called.
  HoleTableState Shown() const { return HoleTableOf(doc, colours); }

  void Make(std::size_t s, std::size_t len, std::uint32_t colour = kRed) {
    // Taken before `MakeHole` changes the document, since the history needs the state on both
    // sides of the operation.
    const HoleTableState before = Shown();
    const MakeHoleResult made = doc.MakeHole(s, len);
    ASSERT_EQ(made.status, MakeHoleStatus::Made);
    // Inserting at the reported index keeps colours parallel to the holes, which are ordered by
    // position and not by creation. `Shown()` below relies on this having been done.
    colours.insert(colours.begin() + static_cast<std::ptrdiff_t>(made.index), colour);
    history.RecordHoleChange(before, Shown());
  }
  void Close(std::size_t s, const std::string& selected) {
    const HoleTableState before = Shown();
    const CloseHoleResult closed = doc.CloseHole(s, selected);
    ASSERT_EQ(closed.status, CloseHoleStatus::Closed);
    colours.erase(colours.begin() + static_cast<std::ptrdiff_t>(closed.index));
    history.RecordHoleChange(before, Shown());
  }
  // The user's edit; true when the typing detection discarded holes.
  bool Edit(std::size_t pos, std::size_t removed, const std::string& inserted) {
    const HoleTableState before = Shown();
    // Blank mode and the removed text must both be read before `ApplyEdit`, which can change the
    // first and overwrites the second. `substr` throws if `pos` lies beyond the end of the text.
    const bool blankMode = doc.BlankMode();
    const std::string removedText = doc.Text().substr(pos, removed);
    const TypingResult result = doc.ApplyEdit(pos, removed, inserted);
    if (result.holesDiscarded) colours.clear();
    history.RecordEdit(pos, removedText, inserted, before, blankMode);
    return result.holesDiscarded.has_value();
  }
  std::optional<HistoryStep> Undo() {
    auto step = history.Undo(doc, colours);
    // Only a step that touched the holes carries colours to take over; after plain typing the
    // present ones stay valid.
    if (step && step->holesChanged) colours = step->holeColours;
    return step;
  }
  std::optional<HistoryStep> Redo() {
    auto step = history.Redo(doc, colours);
    if (step && step->holesChanged) colours = step->holeColours;
    return step;
  }
};

TEST(AuthoringHistory, UndoAfterTheTypingDetectionBringsBackTextHolesColoursViewAndBlankMode) {
  Tab tab("ABCDEF");
  tab.doc.SetBlankMode(true);
  tab.Make(2, 2, kRed);
  // Made second but placed first in the text, so the colours end up as blue, red. The check on
  // `holeColours` below depends on this order.
  tab.Make(0, 1, kBlue);
  const HoleTableState holes = tab.Shown();
  const std::string view = tab.doc.View();
  // The insertion is at the very end, outside both holes, and still discards them.
  ASSERT_TRUE(tab.Edit(6, 0, "G"));
  ASSERT_EQ(tab.doc.HoleCount(), 0u);

  const auto step = tab.Undo();
  ASSERT_TRUE(step);
  EXPECT_EQ(tab.doc.Text(), "ABCDEF");
  EXPECT_EQ(tab.Shown(), holes);
  EXPECT_EQ(step->holeColours, (std::vector<std::uint32_t>{kBlue, kRed}));
  EXPECT_EQ(tab.doc.View(), view);
  EXPECT_TRUE(tab.doc.BlankMode());
  EXPECT_EQ(step->blankMode, std::optional<bool>(true));
  // Undoing the insertion is itself a replacement: at offset 6, "G" gives way to nothing, which
  // leaves the caret at 6.
  EXPECT_EQ(step->text, (SourceReplacement{6, "G", ""}));
  EXPECT_EQ(step->caret, 6u);

  // Redo: the key again, the holes discarded again.
  const auto again = tab.Redo();
  ASSERT_TRUE(again);
  EXPECT_EQ(tab.doc.Text(), "ABCDEFG");
  EXPECT_EQ(tab.doc.HoleCount(), 0u);
  EXPECT_EQ(tab.doc.View(), "ABCDEFG");
  EXPECT_FALSE(tab.doc.BlankMode());
  EXPECT_EQ(again->blankMode, std::optional<bool>(false));
}

TEST(AuthoringHistory, EachHoleOperationIsOneStepBothWays) {
  Tab tab("Tokyo and Kyoto");
  tab.Make(0, 5);
  tab.Make(10, 5);
  tab.Close(0, "Tokyo");
  EXPECT_EQ(tab.doc.slAnaStart(), Strings{"10"});

  ASSERT_TRUE(tab.Undo());  // the close
  EXPECT_EQ(tab.doc.slAnaStart(), (Strings{"0", "10"}));
  EXPECT_EQ(tab.doc.View(), "(          ) and (          )");
  const auto second = tab.Undo();  // the second make
  ASSERT_TRUE(second);
  EXPECT_EQ(tab.doc.slAnaStart(), Strings{"0"});
  // The caret goes to the start of the hole that was removed, the one made at offset 10.
  EXPECT_EQ(second->caret, 10u);
  ASSERT_TRUE(tab.Undo());  // the first make
  EXPECT_EQ(tab.doc.HoleCount(), 0u);
  EXPECT_EQ(tab.doc.View(), tab.doc.Text());
  EXPECT_FALSE(tab.history.CanUndo());
  // With all three steps taken back, a further undo yields an empty optional and not a step.
  EXPECT_FALSE(tab.Undo());

  ASSERT_TRUE(tab.Redo());
  ASSERT_TRUE(tab.Redo());
  EXPECT_EQ(tab.doc.slAnaStart(), (Strings{"0", "10"}));
  // Redo runs in the original order, so the close comes third and leaves only the hole at 10.
  ASSERT_TRUE(tab.Redo());
  EXPECT_EQ(tab.doc.slAnaStart(), Strings{"10"});
  EXPECT_EQ(tab.doc.View(), "Tokyo and (          )");
  EXPECT_FALSE(tab.Redo());
}

TEST(AuthoringHistory, PlainTypingIsUndoneInRunsAndLineBreaksApart) {
  Tab tab("");
  for (std::size_t i = 0; i < 3; ++i) tab.Edit(i, 0, std::string(1, "abc"[i]));
  tab.Edit(3, 0, "\r\n");
  // Offsets count bytes: the line break took 3 and 4, and this double-byte character takes 5 and
  // 6, so the next key lands at 7.
  tab.Edit(5, 0, "\x82\xA0");  // あ
  tab.Edit(7, 0, "d");
  // The literal is split because a hex escape takes in every hex digit that follows, and "d" would
  // become part of `\xA0`.
  ASSERT_EQ(tab.doc.Text(), "abc\r\n\x82\xA0" "d");

  // One undo removes both the double-byte character and "d", as they form a single run after the
  // line break.
  ASSERT_TRUE(tab.Undo());
  EXPECT_EQ(tab.doc.Text(), "abc\r\n");
  EXPECT_EQ(tab.doc.View(), tab.doc.Text());
  ASSERT_TRUE(tab.Undo());
  EXPECT_EQ(tab.doc.Text(), "abc");
  ASSERT_TRUE(tab.Undo());
  EXPECT_EQ(tab.doc.Text(), "");
  ASSERT_TRUE(tab.Redo());
  EXPECT_EQ(tab.doc.Text(), "abc");

  // Backspace twice is one step; typing after an undo drops what could be redone.
  tab.Edit(2, 1, "");
  // Each backspace removes the byte just before the previous one, offset 2 and then 1, which lets
  // the two join into one step.
  tab.Edit(1, 1, "");
  EXPECT_EQ(tab.doc.Text(), "a");
  EXPECT_FALSE(tab.history.CanRedo());
  ASSERT_TRUE(tab.Undo());
  EXPECT_EQ(tab.doc.Text(), "abc");
}

TEST(AuthoringHistory, TypingAfterAnUndoneDiscardStartsANewBranch) {
  Tab tab("abc");
  tab.Make(0, 1);
  tab.Edit(3, 0, "x");
  ASSERT_TRUE(tab.Undo());
  EXPECT_EQ(tab.doc.HoleCount(), 1u);
  // Typing again discards the hole again; what was undone cannot come back.
  EXPECT_TRUE(tab.Edit(3, 0, "y"));
  EXPECT_FALSE(tab.history.CanRedo());
  // Undoing "y" also restores the hole, so the new branch recorded its own state before the
  // discard.
  ASSERT_TRUE(tab.Undo());
  EXPECT_EQ(tab.doc.Text(), "abc");
  EXPECT_EQ(tab.doc.slAnaStart(), Strings{"0"});
}

TEST(AuthoringHistory, ADocumentChangedBehindTheHistoryIsNotUndone) {
  Tab tab("abc");
  tab.Make(0, 1);
  tab.doc.LoadText("other");  // as an open does, without clearing the history
  // The recorded step no longer fits the text, so undo returns nothing, leaves the document alone
  // and drops the step, as `CanUndo` shows.
  EXPECT_FALSE(tab.Undo());
  EXPECT_EQ(tab.doc.Text(), "other");
  EXPECT_FALSE(tab.history.CanUndo());
}

}  // namespace
}  // namespace qv
