#pragma once
// The undo history of the authoring tab: the user's edits of the source text
// (typing, pastes, input-method commits), the typing detection's discard of the
// holes that such an edit causes, and the hole operations (Make hole, Close
// hole, Start again). Undo and Redo change the question document and say what
// the window has to show; the window only wires the keys and the popup items.
//
// Plain typing while no hole exists is kept in steps as an editor keeps them:
// a run of typed characters, or of deleted ones, is one step; a line break is
// a step of its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "authoring/QuestionDocument.h"

namespace qv {

// A hole table as the source view shows it: the four lists and, for each hole,
// the colour its characters have (0xRRGGBB), since holes keep the colour they
// were given.
struct HoleTableState {
  std::vector<SjisString> space;
  std::vector<SjisString> start;
  std::vector<SjisString> length;
  std::vector<SjisString> answer;
  std::vector<std::uint32_t> colours;
  friend bool operator==(const HoleTableState&, const HoleTableState&) = default;
};

// The document's hole table with the colours the window reads from the view.
HoleTableState HoleTableOf(const QuestionDocument& document, std::vector<std::uint32_t> colours);
// A table of the one hole with its colour.
HoleTableState HoleTableOf(const HoleLine& hole, std::uint32_t colour);

// removed, at byte position position of the source text, gives way to inserted.
struct SourceReplacement {
  std::size_t position = 0;
  SjisString removed;
  SjisString inserted;
  friend bool operator==(const SourceReplacement&, const SourceReplacement&) = default;
};

// What the window carries out after an undo or a redo. The document already
// holds the result; the window makes the source view, its colours, the blank
// mode check box, the confirmation view and the counter follow it.
struct HistoryStep {
  // The source view's characters to replace first (the new ones in black).
  std::optional<SourceReplacement> text;
  // The holes changed: the whole source text goes black, then hole i of the
  // document takes holeColours[i].
  bool holesChanged = false;
  std::vector<std::uint32_t> holeColours;
  // Blank mode to set, with its effects.
  std::optional<bool> blankMode;
  // The caret afterwards, with nothing selected (byte position).
  std::size_t caret = 0;
};

class AuthoringHistory {
 public:
  // Steps kept; the oldest goes first.
  static constexpr std::size_t kMaxSteps = 1000;

  // The user replaced removed at position by inserted. before and
  // blankModeBefore are the hole table and blank mode before the edit: when a
  // hole existed or blank mode was on, the typing detection has discarded
  // them, and undoing the edit brings them back.
  void RecordEdit(std::size_t position, SjisString removed, SjisString inserted, HoleTableState before,
                  bool blankModeBefore);

  // A hole operation changed the hole table from before to after; the text
  // did not change. A step that adds or removes one hole keeps only that hole.
  void RecordHoleChange(const HoleTableState& before, const HoleTableState& after);

  // The same for one hole: hole (a one-entry table) was added as entry index
  // (Make hole) or removed from there (Close hole). Nothing else is compared
  // or copied, so that the step costs the same at any hole count.
  void RecordHoleAdded(std::size_t index, HoleTableState hole);
  void RecordHoleRemoved(std::size_t index, HoleTableState hole);

  // Forgets every step (a new document, a document loaded from files).
  void Clear();

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < entries_.size(); }

  // Undoes or redoes one step on document, whose holes show in colours.
  // Nothing when there is none, or when the document is no longer in the state
  // the step left it in (the history is then cleared rather than applied to
  // the wrong text).
  std::optional<HistoryStep> Undo(QuestionDocument& document, const std::vector<std::uint32_t>& colours);
  std::optional<HistoryStep> Redo(QuestionDocument& document, const std::vector<std::uint32_t>& colours);

 private:
  // How a hole operation changed the table.
  enum class HoleChange {
    Whole,   // before and after are kept whole (Start again)
    Added,   // hole is entry index of after
    Removed  // hole is entry index of before
  };

  struct Entry {
    bool isEdit = false;
    SourceReplacement edit;      // isEdit
    bool discards = false;       // isEdit: the edit discarded holes or blank mode
    bool blankModeBefore = false;
    HoleChange change = HoleChange::Whole;
    std::size_t index = 0;       // Added, Removed
    HoleTableState hole;         // Added, Removed: the one hole
    HoleTableState before;       // Whole, or an edit that discards
    HoleTableState after;        // Whole
    bool open = false;           // plain typing that the next edit may continue
  };

  // Moves the document's holes from the table at one end of a hole operation
  // to the other (forward: as the operation did it).
  std::optional<HistoryStep> StepHoles(const Entry& e, bool forward, QuestionDocument& document,
                                       const std::vector<std::uint32_t>& colours) const;
  void RecordOneHole(HoleChange change, std::size_t index, HoleTableState hole);
  bool Continues(const Entry& last, std::size_t position, const SjisString& removed,
                 const SjisString& inserted) const;
  void Push(Entry entry);

  std::vector<Entry> entries_;
  std::size_t done_ = 0;  // entries_[0, done_) are done; the rest can be redone
};

}  // namespace qv
