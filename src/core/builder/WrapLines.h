#pragma once
// The wrapping rule of the preview component's multi-line text: a list of
// strings is drawn from its head in rows of one pitch, each string wrapped
// within the width between the left and the right limit.
#include <cstddef>
#include <string_view>
#include <vector>

#include "builder/DisplayList.h"
#include "builder/TextMeasurer.h"

namespace qv {

struct Typesetting;

// One row that carries text: left edge at x, top of the cell at y.
struct WrappedRow {
  int x = 0;
  int y = 0;
  SjisString text;
  friend bool operator==(const WrappedRow&, const WrappedRow&) = default;
};

struct WrapOutcome {
  // y + r * pitch for the number r of rows used (y itself for an empty list).
  int y = 0;
  // The rows with text, top to bottom. A row taken by an empty string draws
  // nothing and is not listed.
  std::vector<WrappedRow> rows;
};

// Byte length of the first row of text within width page units:
// - a blank (0x20) or ideographic blank (0x81 0x40) is always taken, even past
//   the width, so blanks at a break hang at the end of the row and the next
//   row starts with the following non-blank character;
// - once the row holds a non-blank character, the row may break after any
//   blank and after any double-byte character that fits;
// - a non-blank character that does not fit ends the row at the last such
//   break, else right before it; a row always takes at least one character.
// Returns 0 only for an empty text.
std::size_t WrapRowLength(std::string_view text, double width, const TextMeasurer& measurer,
                          const FontSpec& font);

// Draws from the head of list: row r at y + r * pitch while r * pitch <= bottom - y
// (the first row of a non-empty list is always drawn). A string drawn
// completely is removed; when the rows run out, the undrawn rest of the string
// being drawn replaces it at the head (an empty string that does not fit
// stays). No blank is dropped: the rows of a string, followed by what is put
// back, give the string unchanged.
// With typesetting, rows are cut by TypesetRowLength instead (TypesetWrap.h).
WrapOutcome WrapLines(std::vector<SjisString>& list, int left, int right, int y, int bottom,
                      int pitch, const TextMeasurer& measurer, const FontSpec& font,
                      Typesetting* typesetting = nullptr);

}  // namespace qv
