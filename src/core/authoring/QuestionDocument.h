#pragma once
// The question document of the authoring tab: the source text, the holes
// marked in it, the confirmation view, the decoys and the editor state shared
// by the marking operations.
//
// The window keeps its widgets in step with this document. Every operation
// therefore reports exactly what it changed, in byte positions of the
// Shift-JIS texts (a double-byte character counts 2, CR LF counts 2), so that
// the window can make the same change to the source view, the confirmation
// view and their colours.
//
// Invariants kept by every operation:
// - the four lists of the hole table always have the same number of entries;
// - the source text never changes while a hole exists (a change by the user
//   discards the holes first);
// - with no hole the view equals the source text; otherwise it equals
//   DerivedView() (except after a failed RebuildView, see there).
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "authoring/Decoys.h"
#include "authoring/HoleSequence.h"
#include "files/HoleLine.h"
#include "text/Sjis.h"

namespace qv {

// A span of a text: byte offset and byte length.
struct ByteRange {
  std::size_t start = 0;
  std::size_t length = 0;
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// The span [position, position + length) of the confirmation view was
// replaced by text.
struct ViewReplacement {
  std::size_t position = 0;
  std::size_t length = 0;
  SjisString text;
  friend bool operator==(const ViewReplacement&, const ViewReplacement&) = default;
};

// The notice (with the information beep) that follows a new hole when the
// hole count has just reached one of the limits of the answer patterns.
enum class HoleCountNotice {
  None,
  NumberSymbolLimit,    // 20 holes
  KatakanaSymbolLimit,  // 42 holes
  WordChoiceLimit,      // 100 holes
};

// The notice's UTF-8 text; empty for None.
std::string_view NoticeText(HoleCountNotice notice);

enum class MakeHoleStatus {
  Made,
  EmptySelection,    // nothing selected: nothing happens
  InvalidSelection,  // outside the text or not on character boundaries: nothing happens
  Overlap,           // meets an existing hole: show authoring_text::kCloseHoleFirst
  LineBreakOnly,     // only a line break selected: no hole, nothing happens
  InnerLineBreak,    // a line break other than the final one: refused, nothing changes
};

struct MakeHoleResult {
  MakeHoleStatus status = MakeHoleStatus::EmptySelection;
  // The rest is set only for Made.
  std::size_t index = 0;     // the new hole's index in the table
  ByteRange coloured;        // source view: colour with the hole colour and keep selected
  ViewReplacement view;      // confirmation view: the new bracket
  HoleCountNotice notice = HoleCountNotice::None;
};

enum class CloseHoleStatus {
  Closed,
  NoSuchAnswer,   // the selected text equals no answer: nothing happens
  NoHoleAtStart,  // no hole starts where the selection starts: nothing happens
};

struct CloseHoleResult {
  CloseHoleStatus status = CloseHoleStatus::NoSuchAnswer;
  // The rest is set only for Closed.
  std::size_t index = 0;  // index the hole had before its removal
  HoleLine hole;          // its fields
  ByteRange coloured;     // source view: select this range and colour it black
  ViewReplacement view;   // confirmation view: the bracket gives way to the characters
};

// One span that discarding the holes puts back: the source text's range
// `text` is coloured black, and the confirmation view's span that starts at
// text.start (everything before it already equals the source text) and holds
// viewBytes bytes, viewChars characters as a text widget counts them, gives
// way to the characters of that range.
struct RestoredSpan {
  ByteRange text;
  std::size_t viewBytes = 0;
  std::size_t viewChars = 0;
  friend bool operator==(const RestoredSpan&, const RestoredSpan&) = default;
};

// What the window does after Start again: colour the whole source text black,
// put the caret at position 0 with nothing selected, and set the confirmation
// view to the source text.
struct StartAgainResult {
  ByteRange colourBlack;
  std::size_t caret = 0;
  // When bySpans is set, the same is done by touching only these spans, in
  // order: every character outside them is black already and shows the same
  // in both views. (Not set when the view did not show the holes in order,
  // as after an open that stopped at a bad hole line.)
  bool bySpans = false;
  std::vector<RestoredSpan> spans;
};

// The answer of the typing detection.
struct TypingResult {
  // Set when holes existed or blank mode was on: show
  // authoring_text::kInputDetected, untick the blank-mode check box (blank mode
  // is already off here) and carry out this Start again in the widgets.
  std::optional<StartAgainResult> holesDiscarded;
  // Set when the same edit was applied to the view (ApplyEdit with no hole and
  // blank mode off); otherwise the view is now a copy of the source text.
  std::optional<ViewReplacement> viewEdit;
};

// "Equal without regard to letter case", used by Close hole to match answers.
using TextEqualsIgnoringCase = std::function<bool(std::string_view, std::string_view)>;

// Default comparison: single-byte ASCII letters match regardless of case;
// double-byte characters must be equal byte for byte (their second byte may
// look like an ASCII letter and is never folded).
bool AsciiEqualsIgnoringCase(std::string_view a, std::string_view b);

class QuestionDocument {
 public:
  static constexpr int kMinSpaceCount = 1;
  static constexpr int kMaxSpaceCount = 10;
  static constexpr int kDefaultSpaceCount = 2;

  // --- State ---------------------------------------------------------------
  const SjisString& Text() const { return text_; }
  const SjisString& View() const { return viewIsText_ ? text_ : view_; }

  // The hole table, four parallel lists in ascending order of start, each
  // put together on request: the table itself is kept hole by hole.
  std::vector<SjisString> slAnaStart() const { return List(&HoleEntry::start); }
  std::vector<SjisString> slAnaLength() const { return List(&HoleEntry::length); }
  std::vector<SjisString> slAnaText() const { return List(&HoleEntry::answer); }
  std::vector<SjisString> slAnaSpace() const { return List(&HoleEntry::space); }
  std::size_t HoleCount() const { return holes_.size(); }
  // Hole i's fields (i < HoleCount()).
  HoleLine HoleAt(std::size_t i) const;
  // Calls visit(const HoleEntry&) for every hole in index order.
  template <class Visit>
  void ForEachHole(Visit visit) const {
    holes_.ForEach(visit);
  }

  int SpaceCount() const { return spaceCount_; }
  bool BlankMode() const { return blankMode_; }
  // Blank mode on or off; the holes stay either way.
  void SetBlankMode(bool on) { blankMode_ = on; }

  const SjisString& Decoys() const { return decoys_; }
  std::size_t DecoyCount() const { return decoyCount_; }

  // --- Blank-width factor ----------------------------------------------------
  // The text of the factor field read as a whole number and limited to 1..10.
  // A text that is no number throws AppError::NotInteger with that text, and
  // SpaceCount keeps its value.
  void SetSpaceCountFromText(std::string_view text);

  // --- Hole marking ------------------------------------------------------------
  // Makes a hole of the selection [s, s + len) of the source text. A final
  // CR LF is left out of the hole. Nothing changes unless the status is Made.
  MakeHoleResult MakeHole(std::size_t s, std::size_t len);

  // Closes the hole that starts where the selection starts, provided the
  // selected text equals some hole's answer under `equals`. The hole's own
  // stored range is closed, whatever the selection's length.
  CloseHoleResult CloseHole(std::size_t selectionStart, std::string_view selectedText,
                            const TextEqualsIgnoringCase& equals = AsciiEqualsIgnoringCase);

  // Discards every hole; the view becomes a copy of the source text. The text,
  // the decoys and blank mode stay.
  StartAgainResult StartAgain();

  // --- Typing detection ----------------------------------------------------
  // The user (not the program) changed the source text to newText. If blank
  // mode is on or a hole exists, blank mode goes off and every hole is
  // discarded. The view ends as a copy of the text.
  TypingResult TextChanged(SjisString newText);

  // The same, for an edit the window knows: removedBytes bytes at pos were
  // replaced by inserted. While no hole exists and blank mode is off, the
  // same edit is applied to the view (reported in viewEdit). pos and
  // removedBytes are limited to the text.
  TypingResult ApplyEdit(std::size_t pos, std::size_t removedBytes, std::string_view inserted);

  // --- Loading a question file set ---------------------------------------------
  // The program's own replacement of the source text: the hole table is
  // cleared and the view becomes a copy of the text. The text is kept with
  // room to type in (RoomToType); a text given with that room is not copied.
  void LoadText(SjisString text);
  static std::size_t RoomToType(std::size_t size) { return size + size / 8 + 256; }

  // Appends a hole as read from a hole file, fields as text (factor, start,
  // length, answer). Nothing is converted or checked here; the entries are
  // kept in file order.
  void AppendHoleFields(SjisString space, SjisString start, SjisString length, SjisString answer);
  void AppendHole(const HoleLine& line);

  // The range of hole i in the source text, for colouring: its start and
  // length converted (AppError::NotInteger with the offending text) and
  // limited to the text and to its character boundaries. An index out of
  // range throws AppError::IndexOutOfRange.
  ByteRange HoleRangeAt(std::size_t i) const;

  // Sets the view to DerivedView(). On a conversion error the view is left as
  // it was (a copy of the text after LoadText: no brackets) and the error
  // propagates; the hole table stays filled.
  void RebuildView();

  // The source text with every hole replaced by its bracket, holes taken in
  // index order, each bracket placed at its start plus the view shift of the
  // holes before it. Throws AppError::NotInteger for a field that is no number.
  SjisString DerivedView() const;

  // --- Undo and redo (AuthoringHistory) ----------------------------------------
  // The program's own change of the source text while no hole exists:
  // removedBytes bytes at pos give way to inserted, and the view follows.
  void ReplaceText(std::size_t pos, std::size_t removedBytes, std::string_view inserted);

  // Puts back a hole table as it was (the four lists, in start order); the
  // view is derived again (a copy of the text if a field is no number).
  void RestoreHoles(std::vector<SjisString> space, std::vector<SjisString> start,
                    std::vector<SjisString> length, std::vector<SjisString> answer);

  // A hole as the view shows it: its range of the source text and the width
  // of the bracket in its place.
  struct BracketSpan {
    ByteRange text;
    std::size_t width = 0;
  };
  // The holes in order of start when the view is exactly the text with these
  // brackets in place of them; nothing when only View() can tell (holes out
  // of order or with a field that is no number, or a view not rebuilt).
  std::optional<std::vector<BracketSpan>> BracketsInOrder() const;

  // --- Decoys and New document -----------------------------------------------
  // Stores the decoy box's text after the clean-up and returns the clean-up.
  DecoyCleanup SetDecoys(std::string_view text);

  // Empties the text, view, hole table and decoys and turns
  // blank mode off. SpaceCount stays.
  void NewDocument();

 private:
  std::vector<SjisString> List(SjisString HoleEntry::*field) const;
  // The numbers of every hole, in index order.
  std::vector<HoleNumbers> AllNumbers() const;

  HoleNumbers ConvertHole(std::string_view space, std::string_view start,
                          std::string_view length) const;
  void InsertHole(std::size_t at, SjisString space, SjisString start, SjisString length,
                  SjisString answer, const HoleNumbers& numbers);
  void EraseHole(std::size_t at);
  void ClearHoles();

  // The range of hole i; throws NotInteger for its start or length.
  const HoleNumbers& CheckedRange(std::size_t i) const;
  // Bracket width of hole i: 2 + its blanks; throws NotInteger for its factor.
  std::size_t BracketWidth(std::size_t i) const;
  // View shift of hole i: the sum over the holes before it of bracket width
  // minus covered length.
  long long ViewShift(std::size_t i) const;
  // Replaces a span of the view, limited to the view, and reports it.
  ViewReplacement ReplaceInView(long long position, std::size_t length, SjisString text);
  // The table is tidy: starts ascending as their decimal texts say, holes
  // apart and at least one position long, every field a number. Holes made
  // here always keep it so; a hole file may not.
  bool IsTidyAfterInsert(std::size_t at) const;
  // Index of the first hole that ends after pos (holes tidy).
  std::size_t FirstHoleEndingAfter(std::size_t pos) const;
  // Index of the hole starting at pos, or HoleCount() (holes tidy).
  std::size_t HoleStartingAt(std::size_t pos) const;
  // The spans a discard puts back (holes tidy, view derived); with an edit,
  // the one at pos that replaced removed bytes by inserted ones, taken into
  // the span of the holes it touches. Reads the view before the discard.
  struct Edit {
    std::size_t pos = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
  };
  std::vector<RestoredSpan> RestoredSpans(const std::optional<Edit>& edit) const;
  // Start again after an edit (or none), with the spans it puts back.
  StartAgainResult Discard(const std::optional<Edit>& edit);

  SjisString text_;
  SjisString view_;
  HoleSequence holes_;
  bool tidy_ = true;         // see IsTidyAfterInsert
  bool viewDerived_ = true;  // View() equals DerivedView()
  // The view is the text itself (no bracket in it): it is not kept twice.
  bool viewIsText_ = true;
  void ViewBecomesText();
  SjisString& EditableView();
  int spaceCount_ = kDefaultSpaceCount;
  bool blankMode_ = false;
  SjisString decoys_;
  std::size_t decoyCount_ = 0;
};

}  // namespace qv
