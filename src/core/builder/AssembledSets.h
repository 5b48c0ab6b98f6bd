#pragma once
// The builder's working lists: every selected set, assembled, in selection
// order. They live for the whole run and are emptied at the start of each
// preview. Entry i of every per-set list belongs to set i.
#include <cstddef>
#include <vector>

#include "builder/RubyLine.h"
#include "text/Sjis.h"

namespace qv {

// Where a blank bracket stands in a set's question lines: the line (counted
// from the set's first line), the byte offset in it and the bracket's length
// in bytes. Lets a screen form put a control where the paper has a bracket.
struct BlankPlace {
  std::size_t line = 0;
  std::size_t column = 0;
  std::size_t length = 0;

  bool operator==(const BlankPlace&) const = default;
};

// One set, assembled.
struct SetAssembly {
  int pattern = 4;                          // answer pattern 1 to 4
  std::vector<SjisString> questionLines;    // holes as blank brackets
  std::vector<SjisString> answerLines;      // holes as "( " + key + " )"; as many as questionLines
  std::vector<SjisString> choices;          // with their symbols, in position order; empty for pattern 4
  std::vector<SjisString> answerKey;        // one per hole, in hole-table order
  std::vector<BlankPlace> blanks;           // one per hole, in hole-table order
  RubySheets ruby;                          // with readings on only
};

struct AssembledSets {
  // The question lines of all sets, set after set.
  std::vector<SjisString> slQuestionText;
  // The answer lines of all sets, set after set (same count per set).
  std::vector<SjisString> slAnswerText;
  // Where each set's lines begin in both lists: 0 first, then one more entry
  // per set, so that set i owns lines [slSetLineStart[i], slSetLineStart[i+1]).
  std::vector<std::size_t> slSetLineStart{0};
  // Per set: its choices, each carrying its symbol; empty for pattern 4.
  std::vector<std::vector<SjisString>> slChoiceLine;
  // Per set: its answer key, one string per hole.
  std::vector<std::vector<SjisString>> slAnswerKey;
  // Per set: its answer pattern (1 to 4).
  std::vector<int> patterns;
  // Per set: where each hole's blank bracket stands in its question lines,
  // in hole-table order (entry k belongs to answer key k).
  std::vector<std::vector<BlankPlace>> slBlankPlaces;
  // Per set: its lines as the sheets show them with readings on (empty when
  // they are off, and for sets that lists filled otherwise leave out).
  std::vector<RubySheets> slRuby;

  // Empties every list; slSetLineStart keeps its first entry 0.
  void Clear();

  // Appends one set to every list at once, so the lists stay in step.
  void Append(SetAssembly set);

  std::size_t SetCount() const { return patterns.size(); }

  // Set i's question lines and answer lines (copies of its range).
  std::vector<SjisString> QuestionLines(std::size_t set) const;
  std::vector<SjisString> AnswerLines(std::size_t set) const;
};

}  // namespace qv
