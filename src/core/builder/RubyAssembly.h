#pragma once
// The lines of a set as the sheets show them with readings on: the text's
// notation (RubyNotation.h) set as readings, with every hole replaced as the
// worksheet replaces it, and the holes read against the readings:
// - a hole over a base and its reading (with or without the ｜): the bracket
//   alone, no reading, so the answer is not given away;
// - a hole over the base only: the bracket, with the reading over it;
// - a hole over the reading only (inside 《》, or 《》 with it): the base with
//   the bracket set small where its reading would be;
// - a hole that cuts a base or a reading otherwise: the base and the bracket
//   in the row, that reading not shown.
// Editor's notes and the marks of the notation are never shown, and neither is
// the list of marks at the head of an Aozora Bunko file (unless a hole lies in
// it). A replacement that holds the notation itself (an answer) shows as
// readings too, except where it becomes a base or a reading.
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "builder/RubyLine.h"

namespace qv {

struct RubyLines {
  std::vector<RubyLine> lines;         // as SplitLines splits the replaced text
  std::vector<RubyBlankPlace> blanks;  // one per span
};

// spans and replacements as ReplaceSpans takes them (spans from HoleSpans).
// marksList: leave out the list of marks at the text's head.
RubyLines SetRubyLines(std::string_view text, const std::vector<std::pair<std::size_t, std::size_t>>& spans,
                       const std::vector<SjisString>& replacements, bool marksList);

// One string with the notation (a choice, an answer), as one line.
RubyLine RubyLineOf(std::string_view notated);

}  // namespace qv
