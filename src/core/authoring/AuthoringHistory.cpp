/*
 * Keeps an undo and redo list over a question document, covering source text edits and changes to
 * its table of holes. Both kinds sit in entries_ in the order they happened, and done_ splits that
 * list: entries before it are in effect, those from it on are undone and can be redone. Recording
 * drops the undone part and then appends, or lets typing grow the last entry. Undo and Redo first
 * compare the document with what the entry expects; on a mismatch they empty the history and
 * return nothing. Hole colours are not taken from the document, so callers pass the current ones
 * in and get the new ones back in the HistoryStep.
 */
#include "authoring/AuthoringHistory.h"

#include <algorithm>
#include <utility>

#include "text/NumberFromText.h"

namespace qv {
namespace {

bool HasLineBreak(const SjisString& text) { return text.find_first_of("\r\n") != SjisString::npos; }

// Colours are left out of the comparison, so recolouring a hole does not block an undo or redo.
bool TableIs(const QuestionDocument& document, const HoleTableState& state) {
  return document.slAnaSpace() == state.space && document.slAnaStart() == state.start &&
         document.slAnaLength() == state.length && document.slAnaText() == state.answer;
}

void Restore(QuestionDocument& document, const HoleTableState& state) {
  document.RestoreHoles(state.space, state.start, state.length, state.answer);
}

// The position is tested first because the subtraction is unsigned and would wrap. With 10 bytes
// of text, a 3-byte part at 8 fails, as only 2 bytes are left.
bool TextHolds(const QuestionDocument& document, std::size_t position, const SjisString& part) {
  const SjisString& text = document.Text();
  return position <= text.size() && text.size() - position >= part.size() &&
         text.compare(position, part.size(), part) == 0;
}

// Where the caret goes after a hole operation is undone or redone: the start
// of the first hole that differs between the two tables.
// Entry i of a table on its own, and inserting and removing one.
HoleTableState EntryOf(const HoleTableState& t, std::size_t i) {
  return HoleTableState{{t.space[i]}, {t.start[i]}, {t.length[i]}, {t.answer[i]}, {t.colours[i]}};
}

bool SameHole(const HoleTableState& a, std::size_t i, const HoleTableState& b, std::size_t j) {
  return a.space[i] == b.space[j] && a.start[i] == b.start[j] && a.length[i] == b.length[j] &&
         a.answer[i] == b.answer[j];
}

bool SameEntry(const HoleTableState& a, std::size_t i, const HoleTableState& b, std::size_t j) {
  return SameHole(a, i, b, j) && a.colours[i] == b.colours[j];
}

// The five vectors run in parallel, so an entry goes into all of them at the same index; i may
// equal the size, which appends.
void InsertEntry(HoleTableState& t, std::size_t i, const HoleTableState& one) {
  const auto at = static_cast<std::ptrdiff_t>(i);
  t.space.insert(t.space.begin() + at, one.space[0]);
  t.start.insert(t.start.begin() + at, one.start[0]);
  t.length.insert(t.length.begin() + at, one.length[0]);
  t.answer.insert(t.answer.begin() + at, one.answer[0]);
  t.colours.insert(t.colours.begin() + at, one.colours[0]);
}

void EraseEntry(HoleTableState& t, std::size_t i) {
  const auto at = static_cast<std::ptrdiff_t>(i);
  t.space.erase(t.space.begin() + at);
  t.start.erase(t.start.begin() + at);
  t.length.erase(t.length.begin() + at);
  t.answer.erase(t.answer.begin() + at);
  t.colours.erase(t.colours.begin() + at);
}

// The index of the one entry that larger has and smaller lacks, when that is
// the whole difference.
std::optional<std::size_t> OneMore(const HoleTableState& larger, const HoleTableState& smaller) {
  if (larger.start.size() != smaller.start.size() + 1) return std::nullopt;
  // Skips the common start, then expects the rest to match shifted by one. For A B C against A C
  // it stops at 1, finds C equal to C and returns 1. In a run of equal entries the last one is
  // reported.
  std::size_t i = 0;
  while (i < smaller.start.size() && SameEntry(larger, i, smaller, i)) ++i;
  for (std::size_t k = i; k < smaller.start.size(); ++k) {
    if (!SameEntry(larger, k + 1, smaller, k)) return std::nullopt;
  }
  return i;
}

// Compares start and length only. The start is stored as text, and one that gives no number, or a
// number of zero or less, puts the caret at 0.
std::size_t ChangedHoleStart(const HoleTableState& a, const HoleTableState& b) {
  const std::size_t n = std::min(a.start.size(), b.start.size());
  std::size_t i = 0;
  while (i < n && a.start[i] == b.start[i] && a.length[i] == b.length[i]) ++i;
  const SjisString* start = nullptr;
  if (i < a.start.size()) start = &a.start[i];
  else if (i < b.start.size()) start = &b.start[i];
  if (start == nullptr) return 0;
  const auto value = ParseNumber(*start);
  return value && *value > 0 ? static_cast<std::size_t>(*value) : 0;
}

}  // namespace

HoleTableState HoleTableOf(const QuestionDocument& document, std::vector<std::uint32_t> colours) {
  HoleTableState state{document.slAnaSpace(), document.slAnaStart(), document.slAnaLength(),
                       document.slAnaText(), std::move(colours)};
  // Pads with 0 or cuts, so that every index of the table is valid in the colours too.
  state.colours.resize(state.start.size(), 0);
  return state;
}

HoleTableState HoleTableOf(const HoleLine& hole, std::uint32_t colour) {
  return HoleTableState{{hole.space}, {hole.start}, {hole.length}, {hole.answer}, {colour}};
}

// Decides whether an edit joins the last entry. Only an open text edit that discarded no holes can
// grow, and a line break on either side ends the run.
bool AuthoringHistory::Continues(const Entry& last, std::size_t position, const SjisString& removed,
                                 const SjisString& inserted) const {
  if (!last.isEdit || last.discards || !last.open) return false;
  if (HasLineBreak(removed) || HasLineBreak(inserted) || HasLineBreak(last.edit.removed) ||
      HasLineBreak(last.edit.inserted)) {
    return false;
  }
  const SourceReplacement& e = last.edit;
  // Typing on at the end of the typed run.
  if (removed.empty() && e.removed.empty() && !inserted.empty()) {
    // Two bytes typed at 10 are continued by typing at 12.
    return position == e.position + e.inserted.size();
  }
  // Deleting on: backwards (Backspace) or forwards (Delete).
  if (inserted.empty() && e.inserted.empty() && !removed.empty()) {
    // After a deletion at 10, Backspace on a two-byte character removes at 8, and 8 + 2 is 10;
    // Delete removes at 10 again.
    return position + removed.size() == e.position || position == e.position;
  }
  return false;
}

void AuthoringHistory::RecordEdit(std::size_t position, SjisString removed, SjisString inserted,
                                  HoleTableState before, bool blankModeBefore) {
  const bool discards = blankModeBefore || !before.start.empty();
  // Goes before the merge test, so that back() is the last entry in effect and done_ equals the
  // size even when the edit is merged and Push is not called.
  entries_.resize(done_);
  if (!discards && !entries_.empty() && Continues(entries_.back(), position, removed, inserted)) {
    SourceReplacement& e = entries_.back().edit;
    if (!inserted.empty()) {
      e.inserted += inserted;
    } else if (position == e.position) {
      e.removed += removed;
    } else {
      // Backspace took bytes in front of those already recorded, so they are prepended and the
      // entry's start moves back.
      e.removed.insert(0, removed);
      e.position = position;
    }
    return;
  }
  Entry entry;
  entry.isEdit = true;
  entry.edit = SourceReplacement{position, std::move(removed), std::move(inserted)};
  entry.discards = discards;
  entry.blankModeBefore = blankModeBefore;
  if (discards) entry.before = std::move(before);
  // An edit that discarded holes stays a step of its own; typing after it starts a new entry.
  entry.open = !discards;
  Push(std::move(entry));
}

void AuthoringHistory::RecordHoleChange(const HoleTableState& before, const HoleTableState& after) {
  entries_.resize(done_);
  Entry entry;
  // Colours count here: adding one hole while recolouring another is no single difference, and
  // both whole tables are kept.
  if (const auto added = OneMore(after, before)) {
    entry.change = HoleChange::Added;
    entry.index = *added;
    entry.hole = EntryOf(after, *added);
  } else if (const auto removed = OneMore(before, after)) {
    entry.change = HoleChange::Removed;
    entry.index = *removed;
    entry.hole = EntryOf(before, *removed);
  } else {
    entry.before = before;
    entry.after = after;
  }
  Push(std::move(entry));
}

void AuthoringHistory::RecordHoleAdded(std::size_t index, HoleTableState hole) {
  RecordOneHole(HoleChange::Added, index, std::move(hole));
}

void AuthoringHistory::RecordHoleRemoved(std::size_t index, HoleTableState hole) {
  RecordOneHole(HoleChange::Removed, index, std::move(hole));
}

// The hole must be a table of exactly one entry, because later steps read index 0 of each of its
// vectors.
void AuthoringHistory::RecordOneHole(HoleChange change, std::size_t index, HoleTableState hole) {
  entries_.resize(done_);
  Entry entry;
  entry.change = change;
  entry.index = index;
  entry.hole = std::move(hole);
  Push(std::move(entry));
}

// Every check comes before Restore, so a refused step leaves the document as it was.
std::optional<HistoryStep> AuthoringHistory::StepHoles(const Entry& e, bool forward, QuestionDocument& document,
                                                       const std::vector<std::uint32_t>& colours) const {
  HoleTableState target;
  if (e.change == HoleChange::Whole) {
    if (!TableIs(document, forward ? e.before : e.after)) return std::nullopt;
    target = forward ? e.after : e.before;
  } else {
    target = HoleTableOf(document, colours);
    // Adding forwards and removing backwards put the hole in; the other two take it out.
    const bool putIn = (e.change == HoleChange::Added) == forward;
    if (putIn) {
      if (e.index > target.start.size()) return std::nullopt;
      InsertEntry(target, e.index, e.hole);
    } else {
      // The hole at the index must still be the recorded one, its colour aside.
      if (e.index >= target.start.size() || !SameHole(target, e.index, e.hole, 0)) return std::nullopt;
      EraseEntry(target, e.index);
    }
  }
  HistoryStep step;
  step.holesChanged = true;
  step.caret = e.change == HoleChange::Whole ? ChangedHoleStart(e.before, e.after)
                                             : ChangedHoleStart(e.hole, HoleTableState{});
  step.holeColours = target.colours;
  Restore(document, target);
  return step;
}

void AuthoringHistory::Push(Entry entry) {
  // Closes the previous entry for good: type, add a hole, undo the hole, and further typing
  // becomes a new step.
  if (!entries_.empty()) entries_.back().open = false;
  entries_.push_back(std::move(entry));
  if (entries_.size() > kMaxSteps) entries_.erase(entries_.begin());
  // Set after the oldest entry may have been dropped, so it matches the shortened list.
  done_ = entries_.size();
}

void AuthoringHistory::Clear() {
  entries_.clear();
  done_ = 0;
}

std::optional<HistoryStep> AuthoringHistory::Undo(QuestionDocument& document,
                                                  const std::vector<std::uint32_t>& colours) {
  if (!CanUndo()) return std::nullopt;
  Entry& e = entries_[done_ - 1];
  HistoryStep step;
  if (e.isEdit) {
    if (document.HoleCount() > 0 || !TextHolds(document, e.edit.position, e.edit.inserted)) {
      Clear();
      return std::nullopt;
    }
    // Text goes back before the holes, whose table was recorded against the text before the edit.
    // If 3 bytes at 4 had become 5, those 5 are replaced and the caret lands at 7.
    document.ReplaceText(e.edit.position, e.edit.inserted.size(), e.edit.removed);
    step.text = SourceReplacement{e.edit.position, e.edit.inserted, e.edit.removed};
    step.caret = e.edit.position + e.edit.removed.size();
    if (e.discards) {
      Restore(document, e.before);
      document.SetBlankMode(e.blankModeBefore);
      step.holesChanged = true;
      step.holeColours = e.before.colours;
      step.blankMode = e.blankModeBefore;
    }
  } else {
    const auto holes = StepHoles(e, false, document, colours);
    if (!holes) {
      Clear();
      return std::nullopt;
    }
    step = *holes;
  }
  // If this edit is redone, later typing does not extend it.
  e.open = false;
  --done_;
  return step;
}

std::optional<HistoryStep> AuthoringHistory::Redo(QuestionDocument& document,
                                                  const std::vector<std::uint32_t>& colours) {
  if (!CanRedo()) return std::nullopt;
  const Entry& e = entries_[done_];
  HistoryStep step;
  if (e.isEdit) {
    // An edit that discarded holes needs that same table back in place; any other edit needs a
    // document without holes.
    const bool expectedHoles = e.discards ? TableIs(document, e.before) : document.HoleCount() == 0;
    if (!expectedHoles || !TextHolds(document, e.edit.position, e.edit.removed)) {
      Clear();
      return std::nullopt;
    }
    if (e.discards) {
      // As the typing detection did: blank mode off, every hole discarded.
      document.SetBlankMode(false);
      document.StartAgain();
      step.holesChanged = true;
      step.blankMode = false;
    }
    document.ReplaceText(e.edit.position, e.edit.removed.size(), e.edit.inserted);
    step.text = e.edit;
    step.caret = e.edit.position + e.edit.inserted.size();
  } else {
    const auto holes = StepHoles(e, true, document, colours);
    if (!holes) {
      Clear();
      return std::nullopt;
    }
    step = *holes;
  }
  ++done_;
  return step;
}

}  // namespace qv
