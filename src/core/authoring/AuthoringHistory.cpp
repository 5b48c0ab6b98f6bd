#include "authoring/AuthoringHistory.h"

#include <algorithm>
#include <utility>

#include "text/NumberFromText.h"

namespace qv {
namespace {

bool HasLineBreak(const SjisString& text) { return text.find_first_of("\r\n") != SjisString::npos; }

bool TableIs(const QuestionDocument& document, const HoleTableState& state) {
  return document.slAnaSpace() == state.space && document.slAnaStart() == state.start &&
         document.slAnaLength() == state.length && document.slAnaText() == state.answer;
}

void Restore(QuestionDocument& document, const HoleTableState& state) {
  document.RestoreHoles(state.space, state.start, state.length, state.answer);
}

bool TextHolds(const QuestionDocument& document, std::size_t position, const SjisString& part) {
  const SjisString& text = document.Text();
  return position <= text.size() && text.size() - position >= part.size() &&
         text.compare(position, part.size(), part) == 0;
}

// Where the caret goes after a hole operation is undone or redone: the start
// of the first hole that differs between the two tables.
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
  state.colours.resize(state.start.size(), 0);
  return state;
}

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
    return position == e.position + e.inserted.size();
  }
  // Deleting on: backwards (Backspace) or forwards (Delete).
  if (inserted.empty() && e.inserted.empty() && !removed.empty()) {
    return position + removed.size() == e.position || position == e.position;
  }
  return false;
}

void AuthoringHistory::RecordEdit(std::size_t position, SjisString removed, SjisString inserted,
                                  HoleTableState before, bool blankModeBefore) {
  const bool discards = blankModeBefore || !before.start.empty();
  entries_.resize(done_);
  if (!discards && !entries_.empty() && Continues(entries_.back(), position, removed, inserted)) {
    SourceReplacement& e = entries_.back().edit;
    if (!inserted.empty()) {
      e.inserted += inserted;
    } else if (position == e.position) {
      e.removed += removed;
    } else {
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
  entry.open = !discards;
  Push(std::move(entry));
}

void AuthoringHistory::RecordHoleChange(HoleTableState before, HoleTableState after) {
  entries_.resize(done_);
  Entry entry;
  entry.before = std::move(before);
  entry.after = std::move(after);
  Push(std::move(entry));
}

void AuthoringHistory::Push(Entry entry) {
  if (!entries_.empty()) entries_.back().open = false;
  entries_.push_back(std::move(entry));
  if (entries_.size() > kMaxSteps) entries_.erase(entries_.begin());
  done_ = entries_.size();
}

void AuthoringHistory::Clear() {
  entries_.clear();
  done_ = 0;
}

std::optional<HistoryStep> AuthoringHistory::Undo(QuestionDocument& document) {
  if (!CanUndo()) return std::nullopt;
  Entry& e = entries_[done_ - 1];
  HistoryStep step;
  if (e.isEdit) {
    if (document.HoleCount() > 0 || !TextHolds(document, e.edit.position, e.edit.inserted)) {
      Clear();
      return std::nullopt;
    }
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
    if (!TableIs(document, e.after)) {
      Clear();
      return std::nullopt;
    }
    Restore(document, e.before);
    step.holesChanged = true;
    step.holeColours = e.before.colours;
    step.caret = ChangedHoleStart(e.before, e.after);
  }
  e.open = false;
  --done_;
  return step;
}

std::optional<HistoryStep> AuthoringHistory::Redo(QuestionDocument& document) {
  if (!CanRedo()) return std::nullopt;
  const Entry& e = entries_[done_];
  HistoryStep step;
  if (e.isEdit) {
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
    if (!TableIs(document, e.before)) {
      Clear();
      return std::nullopt;
    }
    Restore(document, e.after);
    step.holesChanged = true;
    step.holeColours = e.after.colours;
    step.caret = ChangedHoleStart(e.before, e.after);
  }
  ++done_;
  return step;
}

}  // namespace qv
