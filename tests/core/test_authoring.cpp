/*
 * Exercises a question document that holds a text, a table of holes marked in it, and a view in
 * which each hole's characters give way to a bracket of blanks. Positions and lengths are bytes,
 * so a double-byte character counts as two, and the table keeps its fields as decimal strings in
 * parallel lists. Holes enter either through MakeHole, which updates the view at once, or through
 * AppendHoleFields followed by RebuildView, as for a loaded set. Many tests keep a second string,
 * the widget, that starts as a copy of the view and receives only the reported replacements in the
 * order they were reported. If it still equals View() afterwards, the reports were complete and
 * correctly placed.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "authoring/AuthoringTexts.h"
#include "authoring/Decoys.h"
#include "authoring/QuestionDocument.h"
#include "text/AppError.h"
#include "text/CharIndex.h"

namespace qv {
namespace {

using Strings = std::vector<std::string>;

// "(" + blanks + ")"
std::string Br(std::size_t blanks) { return "(" + std::string(blanks, ' ') + ")"; }

// What the window does with a reported view change.
void Apply(std::string& widget, const ViewReplacement& r) {
  // std::string::replace shortens a length that runs past the end without complaint, so a span
  // that is too long would go unnoticed without this check. A failure here returns from Apply
  // only; the caller goes on with an unchanged widget.
  ASSERT_LE(r.position + r.length, widget.size());
  widget.replace(r.position, r.length, r.text);
}

// No factor is set here, so tests that don't call SetSpaceCountFromText rely on the default of 2:
// a two-byte hole then shows four blanks.
QuestionDocument DocWithText(const std::string& text) {
  QuestionDocument doc;
  doc.LoadText(text);
  return doc;
}

// --- The ABCDEF example -----------------------------------------------------------

TEST(MakeHole, AbcdefExampleKeepsOrderAndEachHolesOwnFactor) {
  QuestionDocument doc = DocWithText("ABCDEF");
  std::string widget = doc.View();

  // Two bytes at factor 2 give four blanks, and with the brackets six view bytes stand where two
  // stood: 6 - 2 + 6 = 10.
  const MakeHoleResult cd = doc.MakeHole(2, 2);
  ASSERT_EQ(cd.status, MakeHoleStatus::Made);
  EXPECT_EQ(cd.index, 0u);
  EXPECT_EQ(cd.coloured, (ByteRange{2, 2}));
  EXPECT_EQ(cd.view, (ViewReplacement{2, 2, Br(4)}));
  Apply(widget, cd.view);
  EXPECT_EQ(doc.View(), "AB" + Br(4) + "EF");
  EXPECT_EQ(doc.View().size(), 10u);

  // The new factor applies to holes made from now on; the hole on "CD" must keep its four blanks.
  doc.SetSpaceCountFromText("3");
  const MakeHoleResult a = doc.MakeHole(0, 1);
  ASSERT_EQ(a.status, MakeHoleStatus::Made);
  // The table is ordered by start and not by time of making, so the later hole at 0 goes in front
  // of the one at 2.
  EXPECT_EQ(a.index, 0u);
  EXPECT_EQ(a.view, (ViewReplacement{0, 1, Br(3)}));
  Apply(widget, a.view);
  EXPECT_EQ(doc.View(), Br(3) + "B" + Br(4) + "EF");
  // The hole on "A" shows five bytes for one, a shift of 4, so the bracket for text position 2 now
  // begins at view position 2 + 4 = 6.
  EXPECT_EQ(doc.View().find(Br(4)), 6u);
  EXPECT_EQ(widget, doc.View());

  // The four lists are parallel: entry i of each belongs to the same hole, so an insertion in
  // front has to move all of them together.
  EXPECT_EQ(doc.slAnaSpace(), (Strings{"3", "2"}));
  EXPECT_EQ(doc.slAnaStart(), (Strings{"0", "2"}));
  EXPECT_EQ(doc.slAnaLength(), (Strings{"1", "2"}));
  EXPECT_EQ(doc.slAnaText(), (Strings{"A", "CD"}));
  EXPECT_EQ(doc.Text(), "ABCDEF");  // marking never changes the text
  EXPECT_EQ(doc.View(), doc.DerivedView());
}

// Each hole stores the factor in force when it was made, so the view can mix widths: three bytes
// give six blanks at factor 2 and nine at factor 3.
TEST(MakeHole, OldHolesKeepTheirFactorWhenTheFactorChanges) {
  QuestionDocument doc = DocWithText("abc def ghi");
  ASSERT_EQ(doc.MakeHole(0, 3).status, MakeHoleStatus::Made);  // factor 2
  doc.SetSpaceCountFromText("3");
  ASSERT_EQ(doc.MakeHole(8, 3).status, MakeHoleStatus::Made);  // factor 3
  EXPECT_EQ(doc.View(), Br(6) + " def " + Br(9));
  EXPECT_EQ(doc.slAnaSpace(), (Strings{"2", "3"}));
  // A hole made later between them uses the view shift of the first (factor 2).
  const MakeHoleResult mid = doc.MakeHole(4, 3);
  ASSERT_EQ(mid.status, MakeHoleStatus::Made);
  EXPECT_EQ(mid.index, 1u);
  // A hole shifts what follows by length * (factor - 1) + 2, the 2 being its brackets. Here 4 + 3
  // + 2 = 9, the place after the eight-byte bracket and the blank. Using the current factor 3
  // would give 12.
  EXPECT_EQ(mid.view.position, 4u + 3u * (2 - 1) + 2);
  EXPECT_EQ(doc.View(), Br(6) + " " + Br(9) + " " + Br(9));
}

TEST(MakeHole, DoubleByteHoleCountsTwoPerCharacter) {
  // "x" + 東京 + "y": the two double-byte characters are 4 positions.
  QuestionDocument doc = DocWithText("x\x93\x8C\x8B\x9Ey");
  // The length is in bytes, so two characters make 4, which at factor 2 becomes eight blanks and
  // ten view bytes.
  const MakeHoleResult r = doc.MakeHole(1, 4);
  ASSERT_EQ(r.status, MakeHoleStatus::Made);
  EXPECT_EQ(doc.slAnaLength(), (Strings{"4"}));
  EXPECT_EQ(doc.slAnaText(), (Strings{"\x93\x8C\x8B\x9E"}));
  EXPECT_EQ(r.view.text, Br(8));
  EXPECT_EQ(r.view.text.size(), 10u);
  EXPECT_EQ(doc.View(), "x" + Br(8) + "y");
}

TEST(MakeHole, AdjacentHolesGiveAdjacentBrackets) {
  QuestionDocument doc = DocWithText("abcdef");
  // The rear hole is made first, so the second call also has to accept a selection that ends at 3,
  // exactly where the existing hole starts. Ranges that only touch don't overlap.
  ASSERT_EQ(doc.MakeHole(3, 3).status, MakeHoleStatus::Made);
  ASSERT_EQ(doc.MakeHole(0, 3).status, MakeHoleStatus::Made);
  EXPECT_EQ(doc.View(), Br(6) + Br(6));
  EXPECT_NE(doc.View().find(")("), std::string::npos);
  EXPECT_EQ(doc.slAnaStart(), (Strings{"0", "3"}));
}

// --- Overlap ------------------------------------------------------------------------

struct OverlapCase {
  const char* what;
  // Start and length are in text bytes; the selection covers start up to, but not including, start
  // + length.
  std::size_t start;
  std::size_t length;
  bool refused;
};

TEST(MakeHole, OverlapTestRefusesEverySelectionThatMeetsAHole) {
  // Existing hole: "4567" at 4..7.
  const OverlapCase cases[] = {
      {"starts right after the hole", 8, 2, false},
      {"ends right before the hole", 2, 2, false},
      {"lies inside the hole", 5, 2, true},
      {"is the hole", 4, 4, true},
      {"covers the hole", 2, 10, true},
      {"covers only its first character", 3, 2, true},
      {"covers only its last character", 7, 3, true},
      {"single character at its end", 7, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own document, so a hole made by an accepted case can't affect the next
    // one.
    QuestionDocument doc = DocWithText("0123456789ABCDEF");
    ASSERT_EQ(doc.MakeHole(4, 4).status, MakeHoleStatus::Made);
    // The hole covers 4 up to but not including 8. Selections [8,10) and [2,4) only touch it and
    // pass, while [3,5) shares byte 4 and [7,10) shares byte 7. A refusal must leave both the
    // table and the view as they were.
    const std::string viewBefore = doc.View();
    const MakeHoleResult r = doc.MakeHole(c.start, c.length);
    if (c.refused) {
      EXPECT_EQ(r.status, MakeHoleStatus::Overlap);
      EXPECT_EQ(doc.HoleCount(), 1u);
      EXPECT_EQ(doc.View(), viewBefore);
    } else {
      EXPECT_EQ(r.status, MakeHoleStatus::Made);
      EXPECT_EQ(doc.HoleCount(), 2u);
      EXPECT_EQ(doc.View(), doc.DerivedView());
    }
  }
  EXPECT_EQ(authoring_text::kCloseHoleFirst, "一度穴を塞いでから、穴を開けてください");
}

TEST(MakeHole, OverlapIsTestedBeforeTheLineBreakTrim) {
  // "ab" CR LF "cd": a hole on "cd"; the selection "ab" CR LF + "c" meets it.
  QuestionDocument doc = DocWithText("ab\r\ncd");
  ASSERT_EQ(doc.MakeHole(4, 2).status, MakeHoleStatus::Made);
  // The selection [0,5) also has a line break inside it, which alone would give InnerLineBreak.
  // Getting Overlap shows that the hole at byte 4 is looked at first.
  EXPECT_EQ(doc.MakeHole(0, 5).status, MakeHoleStatus::Overlap);
  EXPECT_EQ(doc.MakeHole(0, 4).status, MakeHoleStatus::Made);  // "ab" CR LF is apart
}

// --- Line breaks ------------------------------------------------------------------------

TEST(MakeHole, AWholeLineWithItsLineBreakBecomesAHoleWithoutIt) {
  QuestionDocument doc = DocWithText("abc\r\ndef");
  // The five selected bytes end in CR LF, which is cut off before the hole is stored. The coloured
  // range reports the three bytes that remain, so a caller must colour by the result and not by
  // its own selection.
  const MakeHoleResult r = doc.MakeHole(0, 5);
  ASSERT_EQ(r.status, MakeHoleStatus::Made);
  EXPECT_EQ(r.coloured, (ByteRange{0, 3}));
  EXPECT_EQ(doc.slAnaLength(), (Strings{"3"}));
  EXPECT_EQ(doc.slAnaText(), (Strings{"abc"}));
  EXPECT_EQ(doc.View(), Br(6) + "\r\ndef");
}

TEST(MakeHole, ALineBreakBeforeAHoleMovesItsStartByTwo) {
  QuestionDocument doc = DocWithText("abc\r\ndef");
  // CR and LF count as one position each, so "def" starts at 3 + 2 = 5. The break itself stays in
  // the view outside the bracket.
  ASSERT_EQ(doc.MakeHole(5, 3).status, MakeHoleStatus::Made);
  EXPECT_EQ(doc.slAnaStart(), (Strings{"5"}));
  EXPECT_EQ(doc.View(), "abc\r\n" + Br(6));
}

TEST(MakeHole, SelectionsThatMakeNoHoleLeaveTheDocumentAlone) {
  struct Case {
    const char* what;
    std::size_t start;
    std::size_t length;
    MakeHoleStatus status;
  };
  // "ab" CR LF "cd" CR LF + あ
  const std::string text = "ab\r\ncd\r\n\x82\xA0";
  // Byte positions are "ab" 0-1, CR LF 2-3, "cd" 4-5, CR LF 6-7 and the double-byte character 8-9,
  // ten bytes in all. Selection [1,8) loses its final break but still holds the one at 2.
  // Selection [1,3) ends in a CR without its LF, which is not trimmed. Selection [9,11) runs one
  // byte past the end.
  const Case cases[] = {
      {"empty selection", 1, 0, MakeHoleStatus::EmptySelection},
      {"line break alone", 2, 2, MakeHoleStatus::LineBreakOnly},
      {"line break inside", 1, 4, MakeHoleStatus::InnerLineBreak},
      {"inner break survives the trim", 1, 7, MakeHoleStatus::InnerLineBreak},
      {"lone CR at the end", 1, 2, MakeHoleStatus::InnerLineBreak},
      {"past the end", 9, 2, MakeHoleStatus::InvalidSelection},
      {"start past the end", 11, 1, MakeHoleStatus::InvalidSelection},
      {"ends inside a double-byte character", 8, 1, MakeHoleStatus::InvalidSelection},
      {"starts inside a double-byte character", 9, 1, MakeHoleStatus::InvalidSelection},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QuestionDocument doc = DocWithText(text);
    EXPECT_EQ(doc.MakeHole(c.start, c.length).status, c.status);
    EXPECT_EQ(doc.HoleCount(), 0u);
    EXPECT_EQ(doc.View(), text);
  }
}

// --- Count notices ---------------------------------------------------------------------

TEST(MakeHole, CountNoticesAt20And42And100HolesOnly) {
  std::string text;
  // Each repetition is three bytes, so hole i starts at 3 * i, and the blank keeps neighbouring
  // holes apart.
  for (int i = 0; i < 110; ++i) text += "ab ";
  QuestionDocument doc = DocWithText(text);
  std::vector<std::size_t> noticeAt;
  std::vector<HoleCountNotice> notices;
  // Made from the back, so that every new hole moves to the front.
  for (int i = 109; i >= 0; --i) {
    const MakeHoleResult r = doc.MakeHole(static_cast<std::size_t>(i) * 3, 2);
    ASSERT_EQ(r.status, MakeHoleStatus::Made);
    ASSERT_EQ(r.index, 0u);
    // A notice comes with the hole that brings the count to exactly a limit, not with those after
    // it. The loop goes on to 110 holes to show that nothing more follows the third notice.
    if (r.notice != HoleCountNotice::None) {
      noticeAt.push_back(doc.HoleCount());
      notices.push_back(r.notice);
    }
  }
  EXPECT_EQ(noticeAt, (std::vector<std::size_t>{20, 42, 100}));
  EXPECT_EQ(notices, (std::vector<HoleCountNotice>{HoleCountNotice::NumberSymbolLimit,
                                                   HoleCountNotice::KatakanaSymbolLimit,
                                                   HoleCountNotice::WordChoiceLimit}));
  EXPECT_EQ(NoticeText(HoleCountNotice::NumberSymbolLimit),
            "選択肢が数字記号で解答させる場合の限界数(20個)になりました。");
  EXPECT_EQ(NoticeText(HoleCountNotice::KatakanaSymbolLimit),
            "選択肢がカタカナ記号で解答させる場合の限界数(42個)になりました。");
  EXPECT_EQ(NoticeText(HoleCountNotice::WordChoiceLimit),
            "選択肢が正答を選択させる場合の限界数(100個)になりました。");
  EXPECT_TRUE(NoticeText(HoleCountNotice::None).empty());
  EXPECT_EQ(doc.slAnaStart().front(), "0");
  // The hole made first, i = 109, has been pushed to the back by all later ones: 109 * 3 = 327.
  EXPECT_EQ(doc.slAnaStart().back(), "327");
  EXPECT_EQ(doc.View(), doc.DerivedView());
}

// --- Blank-width factor -----------------------------------------------------------------

TEST(SpaceCount, TextIsReadAsANumberAndLimitedTo1To10) {
  // Numbers outside the range are moved to the nearer limit instead of being refused, so "15"
  // gives 10 and both "0" and "-5" give 1. A leading sign is accepted.
  const std::pair<const char*, int> cases[] = {
      {"0", 1}, {"15", 10}, {"-5", 1}, {"1", 1}, {"10", 10}, {"7", 7}, {"+3", 3},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    QuestionDocument doc;
    doc.SetSpaceCountFromText(text);
    EXPECT_EQ(doc.SpaceCount(), expected);
  }
}

TEST(SpaceCount, TextThatIsNoNumberThrowsAndKeepsTheFactor) {
  // The whole string has to be a number: an empty text, trailing letters and even a leading blank
  // are errors, unlike out-of-range numbers, which are limited.
  for (const char* text : {"", "x", "3a", " 2"}) {
    SCOPED_TRACE(text);
    QuestionDocument doc;
    // The factor is first set to 4, which is not the default, so the last check can tell a kept
    // factor from one that was reset.
    doc.SetSpaceCountFromText("4");
    try {
      doc.SetSpaceCountFromText(text);
      // ADD_FAILURE doesn't leave the function, so the factor is still checked when the expected
      // exception does not come.
      ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
      EXPECT_EQ(e.kind(), AppError::Kind::NotInteger);
      EXPECT_EQ(e.subject(), text);
    }
    EXPECT_EQ(doc.SpaceCount(), 4);
  }
}

// --- Close hole ------------------------------------------------------------------------

TEST(CloseHole, ClosesTheHoleAtTheSelectionStartWithItsOwnLengthAndAnswer) {
  QuestionDocument doc = DocWithText("abcd ABC");
  ASSERT_EQ(doc.MakeHole(0, 4).status, MakeHoleStatus::Made);  // "abcd"
  ASSERT_EQ(doc.MakeHole(5, 3).status, MakeHoleStatus::Made);  // "ABC"
  std::string widget = doc.View();

  // Selection at 0 of length 3, "abc": equals the answer "ABC" only when case
  // is ignored, and the hole closed is the one that starts at 0.
  const CloseHoleResult r = doc.CloseHole(0, "abc");
  ASSERT_EQ(r.status, CloseHoleStatus::Closed);
  EXPECT_EQ(r.index, 0u);
  EXPECT_EQ(r.coloured, (ByteRange{0, 4}));
  EXPECT_EQ(r.view, (ViewReplacement{0, 4 * 2 + 2, "abcd"}));
  Apply(widget, r.view);
  EXPECT_EQ(doc.View(), "abcd " + Br(6));
  EXPECT_EQ(widget, doc.View());
  // Closing removes the hole's entry from all four lists, so the remaining hole moves to index 0
  // in each.
  EXPECT_EQ(doc.slAnaText(), (Strings{"ABC"}));
  EXPECT_EQ(doc.slAnaStart(), (Strings{"5"}));
  EXPECT_EQ(doc.slAnaLength(), (Strings{"3"}));
  EXPECT_EQ(doc.slAnaSpace(), (Strings{"2"}));

  // The second one is found behind the view shift that is now gone.
  const CloseHoleResult last = doc.CloseHole(5, "abc");
  ASSERT_EQ(last.status, CloseHoleStatus::Closed);
  EXPECT_EQ(last.view, (ViewReplacement{5, 8, "ABC"}));
  EXPECT_EQ(doc.View(), doc.Text());
}

TEST(CloseHole, UsesTheHolesOwnFactorAndTheShiftOfTheHolesBefore) {
  QuestionDocument doc = DocWithText("ABCDEF");
  doc.SetSpaceCountFromText("3");
  ASSERT_EQ(doc.MakeHole(0, 1).status, MakeHoleStatus::Made);
  doc.SetSpaceCountFromText("2");
  ASSERT_EQ(doc.MakeHole(2, 2).status, MakeHoleStatus::Made);
  // The hole on "A" has factor 3 and shows five bytes for one, a shift of 4, so the bracket starts
  // at 2 + 4 = 6. Its own factor 2 gives 2 * 2 + 2 = 6 bytes. What is put back is "CD" in the
  // text's case, not the "cd" passed in.
  const CloseHoleResult r = doc.CloseHole(2, "cd");
  ASSERT_EQ(r.status, CloseHoleStatus::Closed);
  EXPECT_EQ(r.view, (ViewReplacement{6, 6, "CD"}));
  EXPECT_EQ(doc.View(), Br(3) + "BCDEF");
}

TEST(CloseHole, NothingHappensWithoutAMatchingAnswerOrAHoleAtTheStart) {
  QuestionDocument doc = DocWithText("one two one");
  // Only the first "one" becomes a hole. The same word at 8 then separates the two refusals: an
  // answer that matches at a start without a hole, and a hole whose answer doesn't match.
  ASSERT_EQ(doc.MakeHole(0, 3).status, MakeHoleStatus::Made);
  const std::string view = doc.View();
  // The answer matches but no hole starts at 8.
  EXPECT_EQ(doc.CloseHole(8, "one").status, CloseHoleStatus::NoHoleAtStart);
  // A hole starts at 0 but "on" is no answer.
  EXPECT_EQ(doc.CloseHole(0, "on").status, CloseHoleStatus::NoSuchAnswer);
  EXPECT_EQ(doc.HoleCount(), 1u);
  EXPECT_EQ(doc.View(), view);
}

TEST(CloseHole, TheInjectedComparisonDecidesWhatMatches) {
  QuestionDocument doc = DocWithText("Word");
  ASSERT_EQ(doc.MakeHole(0, 4).status, MakeHoleStatus::Made);
  // A comparison passed in takes the place of the default, so "WORD", which would match "Word"
  // when case is ignored, is refused here.
  const auto exact = [](std::string_view a, std::string_view b) { return a == b; };
  EXPECT_EQ(doc.CloseHole(0, "WORD", exact).status, CloseHoleStatus::NoSuchAnswer);
  EXPECT_EQ(doc.CloseHole(0, "Word", exact).status, CloseHoleStatus::Closed);
}

TEST(CloseHole, DefaultComparisonFoldsOnlySingleByteLetters) {
  EXPECT_TRUE(AsciiEqualsIgnoringCase("Tokyo", "tOKYO"));
  EXPECT_FALSE(AsciiEqualsIgnoringCase("Tokyo", "Tokyo "));
  // "[" and "{" differ by the same bit as an upper and lower case letter, but they are not
  // letters, so folding by that bit alone would wrongly make them equal.
  EXPECT_FALSE(AsciiEqualsIgnoringCase("a[", "A{"));
  // ア (83 41) and ヂ (83 61) differ only by an ASCII-letter second byte.
  EXPECT_FALSE(AsciiEqualsIgnoringCase("\x83\x41", "\x83\x61"));
  // Folding resumes correctly around double-byte characters: the single-byte "x" is folded while
  // the character after it has to match byte for byte.
  EXPECT_TRUE(AsciiEqualsIgnoringCase("x\x83\x41", "X\x83\x41"));
}

// --- Start again and typing detection ----------------------------------------------------

TEST(StartAgain, DiscardsTheHolesAndKeepsTextAndBlankMode) {
  QuestionDocument doc = DocWithText("abc def");
  doc.SetBlankMode(true);
  ASSERT_EQ(doc.MakeHole(4, 3).status, MakeHoleStatus::Made);
  const StartAgainResult r = doc.StartAgain();
  // All seven bytes are to turn black, not just the former hole, and the caret goes to the start.
  // Blank mode survives, unlike after typing.
  EXPECT_EQ(r.colourBlack, (ByteRange{0, 7}));
  EXPECT_EQ(r.caret, 0u);
  EXPECT_EQ(doc.HoleCount(), 0u);
  EXPECT_TRUE(doc.slAnaText().empty() && doc.slAnaSpace().empty() && doc.slAnaLength().empty());
  EXPECT_EQ(doc.View(), "abc def");
  EXPECT_TRUE(doc.BlankMode());
}

TEST(Typing, WhileHolesExistDiscardsThemAndTurnsBlankModeOff) {
  QuestionDocument doc = DocWithText("abc def");
  doc.SetBlankMode(true);
  ASSERT_EQ(doc.MakeHole(0, 3).status, MakeHoleStatus::Made);
  // The range to colour black is measured on the new text, eight bytes, and not on the seven-byte
  // text that had the hole.
  const TypingResult r = doc.TextChanged("abcX def");
  ASSERT_TRUE(r.holesDiscarded.has_value());
  EXPECT_EQ(r.holesDiscarded->colourBlack, (ByteRange{0, 8}));
  EXPECT_EQ(r.holesDiscarded->caret, 0u);
  EXPECT_FALSE(doc.BlankMode());
  EXPECT_EQ(doc.HoleCount(), 0u);
  EXPECT_EQ(doc.Text(), "abcX def");
  EXPECT_EQ(doc.View(), doc.Text());
  EXPECT_EQ(authoring_text::kInputDetected, "入力を感知いたしましたので、穴開けモードを解除します");
}

TEST(Typing, HolesWithBlankModeOffAreDiscardedToo) {
  QuestionDocument doc = DocWithText("abc def");
  ASSERT_EQ(doc.MakeHole(0, 3).status, MakeHoleStatus::Made);  // e.g. by the Ctrl key
  const TypingResult r = doc.ApplyEdit(7, 0, "!");
  EXPECT_TRUE(r.holesDiscarded.has_value());
  // A call reports either a discard or a single view edit. When holes are discarded, one
  // replacement can't describe the change, so a caller must look at holesDiscarded first.
  EXPECT_FALSE(r.viewEdit.has_value());
  EXPECT_EQ(doc.Text(), "abc def!");
  EXPECT_EQ(doc.View(), "abc def!");
}

TEST(Typing, BlankModeWithoutHolesIsTurnedOffWithTheMessage) {
  QuestionDocument doc = DocWithText("abc");
  doc.SetBlankMode(true);
  const TypingResult r = doc.ApplyEdit(1, 1, "X");
  // The discard result is also set when there was no hole to discard. It is the signal that blank
  // mode has just been switched off.
  EXPECT_TRUE(r.holesDiscarded.has_value());
  EXPECT_FALSE(doc.BlankMode());
  EXPECT_EQ(doc.Text(), "aXc");
  EXPECT_EQ(doc.View(), "aXc");
}

TEST(Typing, WithoutHolesTheViewFollowsEveryEdit) {
  QuestionDocument doc;
  std::string widget;
  struct Edit {
    std::size_t pos;
    std::size_t removed;
    const char* inserted;
  };
  // Positions refer to the text left by the edits before. After the fifth edit the text is "Zac",
  // CR LF and a double-byte character; the last edit replaces the three bytes "c" CR LF at 2 by
  // one double-byte character.
  const Edit edits[] = {
      {0, 0, "abc"}, {3, 0, "\r\n"}, {5, 0, "\x82\xA0"}, {1, 1, ""}, {0, 0, "Z"}, {2, 3, "\x93\x8C"},
  };
  for (const auto& e : edits) {
    const TypingResult r = doc.ApplyEdit(e.pos, e.removed, e.inserted);
    EXPECT_FALSE(r.holesDiscarded.has_value());
    ASSERT_TRUE(r.viewEdit.has_value());
    // Without holes, view and text positions are the same, so the edit is reported back unchanged.
    EXPECT_EQ(*r.viewEdit, (ViewReplacement{e.pos, e.removed, e.inserted}));
    Apply(widget, *r.viewEdit);
    EXPECT_EQ(doc.View(), doc.Text());
    EXPECT_EQ(widget, doc.View());
  }
  EXPECT_EQ(doc.Text(), "Za\x93\x8C\x82\xA0");
  // A whole new text: no message, view a copy.
  const TypingResult r = doc.TextChanged("pasted");
  EXPECT_FALSE(r.holesDiscarded.has_value());
  EXPECT_EQ(doc.View(), "pasted");
}

TEST(Typing, EditsBeyondTheTextAreLimitedToIt) {
  QuestionDocument doc = DocWithText("abc");
  // Position 10 is pulled back to the end at 3, and with nothing behind it the removal shrinks to
  // 0. The report carries the limited values, so a widget can apply it as it stands.
  const TypingResult r = doc.ApplyEdit(10, 5, "d");
  ASSERT_TRUE(r.viewEdit.has_value());
  EXPECT_EQ(*r.viewEdit, (ViewReplacement{3, 0, "d"}));
  EXPECT_EQ(doc.Text(), "abcd");
  // The text is "abcd" by now, so of the 99 bytes to remove only the two from position 2 exist.
  doc.ApplyEdit(2, 99, "");
  EXPECT_EQ(doc.Text(), "ab");
  EXPECT_EQ(doc.View(), "ab");
}

// --- Decoys --------------------------------------------------------------------------------

TEST(Decoys, CleanUpDeletesEmptyLinesAndCountsTheRest) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
    std::size_t count;
  };
  const std::string longDecoy(600, 'w');
  // A line counts as empty only if it has no characters at all; blanks make it a decoy. Empty
  // lines go wherever they stand, but one line break after the last decoy is kept, and it adds
  // nothing to the count: "A" CR LF CR LF becomes "A" CR LF with count 1. Lone LF or CR breaks
  // come out as CR LF.
  const Case cases[] = {
      {"A, Enter, Enter, B", "A\r\n\r\nB", "A\r\nB", 2},
      {"empty box", "", "", 0},
      {"a single space is a decoy", " ", " ", 1},
      {"line of blanks stays", "A\r\n  \r\nB", "A\r\n  \r\nB", 3},
      {"final empty line is kept", "A\r\n", "A\r\n", 1},
      {"Enter twice after a line", "A\r\n\r\n", "A\r\n", 1},
      {"Enter in an empty box", "\r\n", "", 0},
      {"empty lines at the start", "\r\n\r\nA", "A", 1},
      {"several empty lines between", "A\r\n\r\n\r\n\r\nB\r\nC", "A\r\nB\r\nC", 3},
      {"lone LF and CR breaks", "A\n\nB\rC", "A\r\nB\r\nC", 3},
      {"double-byte lines", "\x82\xA0\r\n\r\n\x95\x5C", "\x82\xA0\r\n\x95\x5C", 2},
      {"a long decoy counts once", longDecoy + "\r\nB", longDecoy + "\r\nB", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DecoyCleanup r = CleanDecoys(c.in);
    EXPECT_EQ(r.text, c.out);
    EXPECT_EQ(r.count, c.count);
    // The flag covers every difference, including line breaks that were only rewritten, so a
    // caller can use it to decide whether its box needs the returned text.
    EXPECT_EQ(r.changed, c.in != c.out);
  }
}

TEST(Decoys, DocumentKeepsTheCleanedBox) {
  QuestionDocument doc;
  // The document stores the cleaned text, not the one handed in, so a box showing the input has to
  // be refreshed when changed is set.
  const DecoyCleanup r = doc.SetDecoys("A\r\n\r\nB");
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(doc.Decoys(), "A\r\nB");
  EXPECT_EQ(doc.DecoyCount(), 2u);
  doc.SetDecoys("");
  EXPECT_EQ(doc.DecoyCount(), 0u);
}

// --- New document ------------------------------------------------------------------------

TEST(NewDocument, ReturnsToTheEmptyDocumentButKeepsTheFactor) {
  QuestionDocument doc = DocWithText("abc def");
  doc.SetBlankMode(true);
  // The factor 5 differs from the default 2, so the final check proves that it is kept and not set
  // back.
  doc.SetSpaceCountFromText("5");
  doc.SetDecoys("x\r\ny");
  ASSERT_EQ(doc.MakeHole(0, 3).status, MakeHoleStatus::Made);
  doc.NewDocument();
  EXPECT_TRUE(doc.Text().empty());
  EXPECT_TRUE(doc.View().empty());
  EXPECT_EQ(doc.HoleCount(), 0u);
  EXPECT_TRUE(doc.slAnaSpace().empty() && doc.slAnaText().empty());
  EXPECT_TRUE(doc.Decoys().empty());
  EXPECT_EQ(doc.DecoyCount(), 0u);
  EXPECT_FALSE(doc.BlankMode());
  EXPECT_EQ(doc.SpaceCount(), 5);
}

// --- Loading a set: bracket rebuild ----------------------------------------------------------

TEST(RebuildView, PlacesEachBracketByItsOwnFactorAndTheViewShift) {
  const std::string text = "0123456789abcdefghijklmnopqrstuvwxyz";
  QuestionDocument doc = DocWithText(text);
  doc.SetSpaceCountFromText("7");  // not used by loaded holes
  // The fields are factor, start, length and answer, all as text. Appending only fills the table;
  // the view gets its brackets from RebuildView.
  doc.AppendHoleFields("2", "5", "3", "567");
  doc.AppendHoleFields("2", "20", "4", "klmn");
  EXPECT_EQ(doc.HoleRangeAt(0), (ByteRange{5, 3}));
  EXPECT_EQ(doc.HoleRangeAt(1), (ByteRange{20, 4}));
  doc.RebuildView();
  const std::string& v = doc.View();
  EXPECT_EQ(v.substr(0, 5), "01234");
  EXPECT_EQ(v.substr(5, 8), Br(6));
  // The first bracket ends at 5 + 8 = 13, and the twelve text bytes 8 to 19 follow it. The second
  // therefore begins at 25, which is 20 plus the first hole's shift of 3 * (2 - 1) + 2 = 5.
  EXPECT_EQ(v.substr(13, 12), "89abcdefghij");
  EXPECT_EQ(v.find(Br(8)), 25u);
  EXPECT_EQ(v, "01234" + Br(6) + "89abcdefghij" + Br(8) + "opqrstuvwxyz");
  EXPECT_EQ(doc.SpaceCount(), 7);

  // The next hole made gets the current factor, and its bracket lands behind
  // both loaded ones.
  const MakeHoleResult r = doc.MakeHole(30, 2);
  ASSERT_EQ(r.status, MakeHoleStatus::Made);
  // The shifts of both holes in front add up: 3 + 2 = 5 for the first and 4 + 2 = 6 for the
  // second, so text position 30 is at view position 41.
  EXPECT_EQ(r.view.position, 30u + 5u + 6u);
  EXPECT_EQ(doc.slAnaSpace().back(), "7");
  EXPECT_EQ(doc.View(), doc.DerivedView());
}

TEST(RebuildView, AppendHoleTakesTheFieldsOfAHoleLine) {
  QuestionDocument doc = DocWithText("xx a,b yy");
  // The comma belongs to the answer and must not split it. Three bytes at factor 3 give the nine
  // blanks.
  doc.AppendHole(HoleLine{"3", "3", "3", "a,b"});
  doc.RebuildView();
  EXPECT_EQ(doc.slAnaText(), (Strings{"a,b"}));
  EXPECT_EQ(doc.View(), "xx " + Br(9) + " yy");
}

TEST(RebuildView, AFieldThatIsNoNumberLeavesTheTableFilledAndNoBrackets) {
  QuestionDocument doc = DocWithText("abcdefghij");
  doc.AppendHoleFields("2", "0", "2", "ab");
  doc.AppendHoleFields("", "4", "2", "ef");  // missing factor
  try {
    // The first hole is sound, yet it gets no bracket either: a bad field anywhere stops the
    // rebuild before the view changes. The table still keeps both rows.
    doc.RebuildView();
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.kind(), AppError::Kind::NotInteger);
    EXPECT_EQ(e.subject(), "");
  }
  EXPECT_EQ(doc.HoleCount(), 2u);
  EXPECT_EQ(doc.View(), "abcdefghij");
  // Colouring of the first hole works; the second's range converts too.
  EXPECT_EQ(doc.HoleRangeAt(0), (ByteRange{0, 2}));

  QuestionDocument bad = DocWithText("abcdefghij");
  bad.AppendHoleFields("2", "x1", "2", "ef");
  try {
    bad.HoleRangeAt(0);
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.subject(), "x1");
  }
  // There is only one row, so index 1 lies past the end of the table and is reported with an
  // AppError too.
  EXPECT_THROW(bad.HoleRangeAt(1), AppError);
}

TEST(RebuildView, ClosingAHoleWhoseAnswerNoLongerMatchesTheTextRestoresTheText) {
  // A hole file edited by hand: the answer differs from the characters it covers.
  QuestionDocument doc = DocWithText("abcdefgh");
  doc.AppendHoleFields("2", "1", "2", "bc");
  doc.AppendHoleFields("2", "3", "3", "XYZ");
  doc.RebuildView();
  std::string widget = doc.View();
  // The selected text is compared with the stored answer "XYZ", but the characters put back come
  // from the document's text. The first hole shifts the view by 2 * (2 - 1) + 2 = 4, so the
  // bracket starts at 7 and takes 3 * 2 + 2 = 8 bytes.
  const CloseHoleResult r = doc.CloseHole(3, "xyz");
  ASSERT_EQ(r.status, CloseHoleStatus::Closed);
  EXPECT_EQ(r.view, (ViewReplacement{3 + 4, 8, "def"}));
  Apply(widget, r.view);
  EXPECT_EQ(doc.View(), "a" + Br(4) + "defgh");
  EXPECT_EQ(doc.View(), doc.DerivedView());
  EXPECT_EQ(widget, doc.View());
}

TEST(RebuildView, AfterAFailedLoadMarkingThatNeedsTheBadFieldChangesNothing) {
  QuestionDocument doc = DocWithText("abcdefghij");
  doc.AppendHoleFields("x", "4", "2", "ef");  // factor is no number
  // RebuildView has to throw here, since the rest of the test depends on a table whose brackets
  // were not placed.
  ASSERT_THROW(doc.RebuildView(), AppError);
  // A hole behind the bad one needs its factor for the view shift.
  try {
    doc.MakeHole(7, 2);
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.subject(), "x");
  }
  EXPECT_EQ(doc.HoleCount(), 1u);
  EXPECT_EQ(doc.View(), "abcdefghij");
  // Closing the bad hole needs its factor for the width of the bracket, so it fails as well, and
  // the hole must still be in the table afterwards.
  EXPECT_THROW(doc.CloseHole(4, "ef"), AppError);
  EXPECT_EQ(doc.HoleCount(), 1u);
  // A hole in front of it does not.
  const MakeHoleResult r = doc.MakeHole(0, 2);
  ASSERT_EQ(r.status, MakeHoleStatus::Made);
  EXPECT_EQ(r.index, 0u);
  EXPECT_EQ(doc.slAnaStart(), (Strings{"0", "4"}));
  // Typing discards the table and the view is the text again.
  doc.TextChanged("new");
  EXPECT_EQ(doc.HoleCount(), 0u);
  EXPECT_EQ(doc.View(), "new");
}

TEST(RebuildView, HolesOutsideTheTextOrInsideCharactersAreLimitedToIt) {
  // "ab" + あ + い + "cd": positions 0 1 | 2-3 | 4-5 | 6 7
  const std::string text = "ab\x82\xA0\x82\xA2" "cd";
  struct Case {
    const char* what;
    const char* start;
    const char* length;
    ByteRange range;
  };
  // Starts are moved down and ends up to a character boundary, both kept within 0 to 8. Start 3
  // with length 2 gives the end 5, so the range becomes 2 to 6. A negative start uses up part of
  // the length: -3 + 5 ends at 2. The two largest numbers add up to more than 32 bits hold, and
  // the last row's sum is -1, so both its ends become 0.
  const Case cases[] = {
      {"inside the text", "2", "4", {2, 4}},
      {"start inside a character", "3", "2", {2, 4}},
      {"end inside a character", "2", "3", {2, 4}},
      {"start past the end", "50", "3", {8, 0}},
      {"length past the end", "6", "100", {6, 2}},
      {"negative start", "-3", "5", {0, 2}},
      {"negative length", "1", "-4", {1, 0}},
      {"largest numbers", "2147483647", "2147483647", {8, 0}},
      {"start before the text, end past it", "-2147483648", "2147483647", {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QuestionDocument doc = DocWithText(text);
    doc.AppendHoleFields("2", c.start, c.length, "?");
    EXPECT_EQ(doc.HoleRangeAt(0), c.range);
    doc.RebuildView();
    // The bracket's width follows the limited range and not the length written in the table, so a
    // hole with nothing left in the text shows bare brackets.
    const std::string expected = text.substr(0, c.range.start) + Br(c.range.length * 2) +
                                 text.substr(c.range.start + c.range.length);
    EXPECT_EQ(doc.View(), expected);
    // Closing it (found by its start as decimal text) restores the text, and
    // the reported spans lie inside the view.
    if (c.start[0] == '-') continue;  // no selection start is written with a sign
    std::string widget = doc.View();
    // The lookup uses the start as written in the table, for example 50, although the hole's
    // limited range starts at 8. Only the reported range and view span use the limited values.
    const CloseHoleResult closed = doc.CloseHole(std::stoull(c.start), "?");
    ASSERT_EQ(closed.status, CloseHoleStatus::Closed);
    EXPECT_EQ(closed.coloured, c.range);
    Apply(widget, closed.view);
    EXPECT_EQ(widget, doc.View());
    EXPECT_EQ(doc.View(), text);
  }
}

TEST(RebuildView, FactorsOfZeroOrBelowGiveBareBracketsAndHugeFactorsAreCapped) {
  const std::string text = "abcdefghij";
  QuestionDocument doc = DocWithText(text);
  doc.AppendHoleFields("0", "0", "2", "ab");
  doc.AppendHoleFields("-3", "3", "2", "de");
  doc.AppendHoleFields("2147483647", "6", "1", "g");
  doc.RebuildView();
  // Factors 0 and -3 leave no blanks, and the huge factor is cut to 10, so the one-byte hole "g"
  // shows ten blanks.
  EXPECT_EQ(doc.View(), "()c()f" + Br(10) + "hij");
  // Positions of later holes follow the brackets actually placed.
  std::string widget = doc.View();
  const CloseHoleResult r = doc.CloseHole(6, "g");
  ASSERT_EQ(r.status, CloseHoleStatus::Closed);
  // A two-byte hole shown as "()" takes up as many view bytes as text bytes, so the two in front
  // shift nothing and "g" is still at 6. Its bracket takes 10 + 2 = 12 bytes.
  EXPECT_EQ(r.view, (ViewReplacement{6, 12, "g"}));
  Apply(widget, r.view);
  EXPECT_EQ(widget, doc.View());
  EXPECT_EQ(doc.View(), "()c()fghij");
}

TEST(RebuildView, HolesOutOfOrderOrOverlappingDoNotBreakTheView) {
  const std::string text = "abcdefghij";
  QuestionDocument doc = DocWithText(text);
  // These rows break the order and separation that MakeHole keeps: starts run 6, 0, 2 and the
  // ranges overlap. No particular view is expected, only that nothing throws and the reports still
  // match the view.
  doc.AppendHoleFields("2", "6", "3", "ghi");
  doc.AppendHoleFields("2", "0", "4", "abcd");
  doc.AppendHoleFields("3", "2", "5", "cdefg");
  EXPECT_NO_THROW(doc.RebuildView());
  // Further marking on such a table stays inside the view.
  std::string widget = doc.View();
  const MakeHoleResult m = doc.MakeHole(9, 1);
  // Whether this call makes a hole on such a table is left open, so the report is applied only if
  // there is one.
  if (m.status == MakeHoleStatus::Made) Apply(widget, m.view);
  const CloseHoleResult c = doc.CloseHole(0, "abcd");
  if (c.status == CloseHoleStatus::Closed) Apply(widget, c.view);
  EXPECT_EQ(widget, doc.View());
}

TEST(QuestionDocument, CharacterBoundariesAgreeWithTheTextHelpers) {
  // Kanji whose second bytes are in the lead-byte range make long runs of
  // lead-like bytes: 東 (93 8C), 京 (8B 9E), 漢 (8A BF), 字 (8E 9A), "a", あ.
  const std::string pieces[] = {"\x93\x8C", "\x8B\x9E", "\x8A\xBF", "\x8E\x9A", "a", "\x82\xA0"};
  // The fixed seed gives the same texts on every run, so a failure can be repeated from the round
  // number in its message.
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += pieces[rng() % 6];
    if (round % 2 == 1) text += '\x93';  // a lone lead byte at the end
    // The loop goes one past the end, so starts at and behind the last byte are covered too.
    for (std::size_t s = 0; s <= text.size() + 1; ++s) {
      for (std::size_t len = 1; len <= 3; ++len) {
        QuestionDocument doc = DocWithText(text);
        // The length is tested first, so the boundary helpers are asked only about positions
        // within the text. The text has no line breaks and the document no holes, which leaves the
        // boundaries as the only reason for a refusal.
        const bool valid = s + len <= text.size() && IsCharBoundary(text, s) && IsCharBoundary(text, s + len);
        EXPECT_EQ(doc.MakeHole(s, len).status == MakeHoleStatus::InvalidSelection, !valid)
            << "round " << round << " s " << s << " len " << len;
      }
      QuestionDocument doc = DocWithText(text);
      doc.AppendHoleFields("1", std::to_string(s), "1", "?");
      const std::size_t begin = FloorToCharBoundary(text, s);
      // The expected range is the whole character around byte s. For a start at 1, the second byte
      // of a kanji at 0, the start goes down to 0 and the end stays at 2, giving length 2.
      const std::size_t end = CeilToCharBoundary(text, std::max(begin, std::min(s + 1, text.size())));
      EXPECT_EQ(doc.HoleRangeAt(0), (ByteRange{begin, end - begin})) << "round " << round << " s " << s;
    }
  }
}

// --- Reported changes match the document ----------------------------------------------------

TEST(QuestionDocument, ReportedChangesKeepAWidgetMirrorEqualToTheView) {
  // A text of single-byte and double-byte characters and line breaks.
  std::mt19937 rng(12345);
  std::string text;
  for (int i = 0; i < 400; ++i) {
    switch (rng() % 6) {
      case 0: text += "\x82\xA0"; break;
      case 1: text += "\x95\x5C"; break;
      case 2: text += "\r\n"; break;
      default: text += static_cast<char>('a' + rng() % 26);
    }
  }
  QuestionDocument doc = DocWithText(text);
  std::string widget = doc.View();
  const std::vector<std::size_t> starts = CharStarts(text);
  int made = 0;
  int closed = 0;
  for (int step = 0; step < 3000; ++step) {
    // Changing the factor now and then fills the table with holes of different widths, so a
    // position worked out with the current factor instead of each hole's own would show up.
    if (rng() % 7 == 0) doc.SetSpaceCountFromText(std::to_string(1 + rng() % 10));
    const std::size_t a = starts[rng() % starts.size()];
    if (rng() % 3 != 0) {
      std::size_t b = a;
      const std::size_t chars = 1 + rng() % 4;
      // The end moves by whole characters, so selections don't cut a double-byte character.
      // Attempts that overlap a hole or contain a line break are expected, and their refusal
      // leaves the widget alone.
      for (std::size_t k = 0; k < chars && b < text.size(); ++k) b += CharLength(text, b);
      const MakeHoleResult r = doc.MakeHole(a, b - a);
      if (r.status == MakeHoleStatus::Made) {
        ++made;
        Apply(widget, r.view);
        EXPECT_EQ(doc.slAnaText()[r.index], text.substr(r.coloured.start, r.coloured.length));
      }
    } else if (doc.HoleCount() > 0) {
      const std::size_t i = rng() % doc.HoleCount();
      const std::size_t start = std::stoull(doc.slAnaStart()[i]);
      // Start and answer are both read from the same row, so this close has to succeed; a refusal
      // would mean that the table's lists no longer fit together.
      const CloseHoleResult r = doc.CloseHole(start, doc.slAnaText()[i]);
      ASSERT_EQ(r.status, CloseHoleStatus::Closed);
      ++closed;
      Apply(widget, r.view);
    }
    // The comparison is made after every step and is fatal, so a failure names the first step that
    // went wrong and not a later consequence.
    ASSERT_EQ(widget, doc.View()) << "step " << step;
  }
  // Guards against a run that passes because almost every attempt was refused.
  EXPECT_GT(made, 100);
  EXPECT_GT(closed, 100);
  EXPECT_EQ(doc.View(), doc.DerivedView());
  // Starts stay ascending and the holes apart.
  for (std::size_t i = 1; i < doc.HoleCount(); ++i) {
    EXPECT_GE(std::stoull(doc.slAnaStart()[i]),
              std::stoull(doc.slAnaStart()[i - 1]) + std::stoull(doc.slAnaLength()[i - 1]));
  }
}

TEST(QuestionDocument, FiveThousandHolesStayConsistent) {
  std::string text;
  // Each repetition is three double-byte characters, six bytes. A hole covers the first four,
  // which leaves two bytes between neighbours.
  for (int i = 0; i < 5000; ++i) text += "\x93\x8C\x8B\x9E\x81\x41";  // 東京、
  QuestionDocument doc = DocWithText(text);
  std::string widget = doc.View();
  // Most holes in order of start, then every 50th, each of which lands in the
  // middle of the table behind a long view shift.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 5000; ++i) {
      // The first pass skips every multiple of 50 and the second takes only those.
      if ((i % 50 == 0) != (pass == 1)) continue;
      const MakeHoleResult r = doc.MakeHole(static_cast<std::size_t>(i) * 6, 4);
      ASSERT_EQ(r.status, MakeHoleStatus::Made);
      // In the first pass the holes before i are those not divisible by 50: i = 51 has 1 to 49 in
      // front, and 51 - 1 - 1 = 49. In the second pass every smaller i already has its hole, so
      // the index is i itself.
      ASSERT_EQ(r.index, pass == 0 ? static_cast<std::size_t>(i - i / 50 - 1) : static_cast<std::size_t>(i));
      Apply(widget, r.view);
    }
  }
  EXPECT_EQ(doc.HoleCount(), 5000u);
  EXPECT_EQ(widget, doc.View());
  EXPECT_EQ(doc.View(), doc.DerivedView());
  // Four bytes at factor 2 become eight blanks and two brackets, so each hole adds 6 bytes to the
  // text's size.
  EXPECT_EQ(doc.View().size(), text.size() + 5000u * (4 * 2 - 4 + 2));
}


// --- Discarding by spans ------------------------------------------------------------------

// What the window does with a discard reported by spans: each view span gives
// way to the text's characters, front to back.
std::string ApplySpans(std::string widget, const StartAgainResult& r, const std::string& text) {
  for (const RestoredSpan& span : r.spans) {
    // EXPECT is used because the function returns a value, and a fatal assertion would need a void
    // function.
    EXPECT_LE(span.text.start + span.viewBytes, widget.size());
    // The count is taken from the widget as it is just before this span is replaced, so it
    // describes the view characters about to go, not those put in.
    EXPECT_EQ(span.viewChars,
              CharIndexMap::CharsOfBytes(std::string_view(widget).substr(span.text.start, span.viewBytes)));
    // A text position can serve as a widget position because all spans in front have already been
    // turned back into text. In any other order the remaining brackets would shift the place. The
    // text passed in must be the one after the edit.
    widget.replace(span.text.start, span.viewBytes, text.substr(span.text.start, span.text.length));
  }
  return widget;
}

TEST(Discard, SpansPutTheViewBackAndCoverEveryHoleAndTheEdit) {
  const std::string pieces[] = {"ab", "\x93\x8C", "\r\n", "xyz ", "\x82\xA0\x82\xA2"};
  std::mt19937 rng(1216);
  int discards = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::string text;
    for (int i = 0; i < 30; ++i) text += pieces[rng() % std::size(pieces)];
    QuestionDocument doc = DocWithText(text);
    std::vector<std::size_t> starts;
    // The pieces contain only ASCII and double-byte characters, so at a character start a byte of
    // 0x81 or above begins a pair.
    for (std::size_t i = 0; i < text.size(); i += (static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1)) {
      starts.push_back(i);
    }
    // The end of the text is added as a position, so holes and edits can reach it and an insertion
    // can go behind the last character.
    starts.push_back(text.size());
    doc.SetBlankMode(rng() % 4 == 0);
    for (int h = 0, holes = static_cast<int>(rng() % 9); h < holes; ++h) {
      const std::size_t a = rng() % (starts.size() - 1);
      const std::size_t b = std::min(starts.size() - 1, a + 1 + rng() % 3);
      doc.SetSpaceCountFromText(std::to_string(1 + rng() % 3));
      // The result is ignored on purpose: selections that overlap a hole or contain a line break
      // make none, and the round goes on with the holes it has.
      doc.MakeHole(starts[a], starts[b] - starts[a]);
    }
    // View and hole ranges are saved before the edit, because ApplyEdit discards the holes and
    // brings the view up to the new text.
    const std::string oldView = doc.View();
    std::vector<ByteRange> holes;
    for (std::size_t i = 0; i < doc.HoleCount(); ++i) holes.push_back(doc.HoleRangeAt(i));
    // An edit anywhere: inside, around or between holes, or at an end.
    const std::size_t a = rng() % starts.size();
    const std::size_t b = std::min(starts.size() - 1, a + rng() % 4);
    const std::string inserted = rng() % 3 ? pieces[rng() % std::size(pieces)] : "";
    const TypingResult r = doc.ApplyEdit(starts[a], starts[b] - starts[a], inserted);
    if (!r.holesDiscarded) continue;  // no hole was made and blank mode was off
    ASSERT_TRUE(r.holesDiscarded->bySpans);
    ++discards;
    std::string changed = text;
    changed.replace(starts[a], starts[b] - starts[a], inserted);
    // The old view with its spans replaced must become the edited text, so the spans have to
    // account for the edit as well as for the brackets.
    EXPECT_EQ(ApplySpans(oldView, *r.holesDiscarded, changed), changed);
    // Every character that was red, and every one typed, lies in a span.
    const long long delta = static_cast<long long>(inserted.size()) - static_cast<long long>(starts[b] - starts[a]);
    auto covered = [&](std::size_t pos) {
      for (const RestoredSpan& span : r.holesDiscarded->spans) {
        if (pos >= span.text.start && pos < span.text.start + span.text.length) return true;
      }
      return false;
    };
    for (const ByteRange& hole : holes) {
      for (std::size_t p = hole.start; p < hole.start + hole.length; ++p) {
        if (p >= starts[a] && p < starts[b]) continue;  // removed by the edit
        // Hole positions were taken in the old text and the spans refer to the new one. A byte
        // before the edit keeps its place, and one behind it moves by delta.
        const std::size_t now = p < starts[a] ? p : static_cast<std::size_t>(static_cast<long long>(p) + delta);
        EXPECT_TRUE(covered(now)) << "hole byte " << p;
      }
    }
    for (std::size_t p = starts[a]; p < starts[a] + inserted.size(); ++p) EXPECT_TRUE(covered(p)) << "typed " << p;
  }
  // Rounds without a hole and with blank mode off are skipped above, so this makes sure that
  // enough of the 300 were really checked.
  EXPECT_GT(discards, 200);  // the rounds did make holes
}

TEST(Discard, AViewWithoutItsBracketsIsPutBackWhole) {
  // A hole file whose open stopped at a bad field: the view shows no bracket.
  QuestionDocument doc = DocWithText("abcdefgh");
  // RebuildView is left out, so the table has a hole that the view doesn't show. Replacing spans
  // would then overwrite plain text, hence bySpans is false and the view has to be restored as a
  // whole.
  doc.AppendHoleFields("2", "1", "2", "bc");
  const TypingResult r = doc.ApplyEdit(0, 0, "x");
  ASSERT_TRUE(r.holesDiscarded.has_value());
  EXPECT_FALSE(r.holesDiscarded->bySpans);
  EXPECT_EQ(doc.View(), "xabcdefgh");
  // Start again on a view in order goes by spans.
  QuestionDocument made = DocWithText("abcdefgh");
  ASSERT_EQ(made.MakeHole(2, 2).status, MakeHoleStatus::Made);
  const StartAgainResult s = made.StartAgain();
  ASSERT_TRUE(s.bySpans);
  // The span names the text range {2, 2} and the 2 * 2 + 2 = 6 view bytes to replace. Blanks and
  // brackets are single-byte, so the character count is 6 too.
  EXPECT_EQ(s.spans, (std::vector<RestoredSpan>{{ByteRange{2, 2}, 6, 6}}));
  EXPECT_EQ(s.colourBlack, (ByteRange{0, 8}));
}

}  // namespace
}  // namespace qv
