#pragma once
// Typeset wrapping: the wrapping of WrapLines with the Japanese line-breaking
// rules of LineBreakRules, and with spans of text (a bracket, a choice) kept
// on one row whenever they fit in one.
#include <cstddef>
#include <string_view>
#include <vector>

#include "builder/DisplayList.h"
#include "builder/TextMeasurer.h"

namespace qv {

// Bytes [begin, end) of a string that no row break may fall inside, unless the
// span alone is wider than a row.
struct KeepSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  friend bool operator==(const KeepSpan&, const KeepSpan&) = default;
};

// The brackets of a worksheet line, in order: a blank bracket "(" + blanks
// (half-width or ideographic) + ")", and an answer bracket "( " + key + " )"
// (half-width blanks inside at both ends). A ")" closes the latest "(" before it.
std::vector<KeepSpan> BracketSpans(std::string_view text);

// Byte length of the first row of text within width page units. Rows break
// where WrapRowLength may break them (after a blank or a double-byte
// character), and also before a double-byte character, before an opening
// bracket and after a closing one; blanks at a break stay on the row. A break
// is taken only where
// - the next row does not start with a character that may not start a row,
// - the row does not end (blanks aside) with one that may not end a row,
// - it falls inside no span of keep (spans are byte offsets of text) that fits
//   in a row by itself.
// The latest such break within the width is taken, except that a full stop or
// comma that does not fit hangs past the limit (one character, with the blanks
// after it) when the next row may start after it. Without a break point that
// follows these rules, a break inside a word that follows them is taken; failing
// that, the row ends where WrapRowLength ends it.
// keepOffset: the spans are offsets of a string of which text is the part from
// keepOffset on.
std::size_t TypesetRowLength(std::string_view text, double width, const TextMeasurer& measurer,
                             const FontSpec& font, const std::vector<KeepSpan>& keep = {},
                             std::size_t keepOffset = 0);

// What WrapLines needs to wrap typeset rows: every string keeps its brackets
// whole, and the head string of the list also the spans of headKeep. headKeep
// follows the head: when the undrawn rest of the head is put back, its spans
// move with it; once the head has been drawn completely, headKeep is empty.
struct Typesetting {
  std::vector<KeepSpan> headKeep;
};

// The spans a string keeps whole: its brackets and the extra spans, by begin.
std::vector<KeepSpan> KeepSpansOf(std::string_view text, const std::vector<KeepSpan>& extra);

// The spans of the rest of a string after its first `drawn` bytes, in the
// rest's offsets; a span cut by the drawn part keeps its undrawn part.
void DropDrawnSpans(std::vector<KeepSpan>& spans, std::size_t drawn);

// The number of rows a typeset WrapLines gives one string, without drawing it (an
// empty string takes one row).
int TypesetRowCount(std::string_view text, double width, const TextMeasurer& measurer,
                    const FontSpec& font);

}  // namespace qv
