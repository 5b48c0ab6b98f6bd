#pragma once
// Rows of lines with readings (ruby), after the W3C's simple placement of
// Japanese ruby (JIS X 4051):
// - a reading is set at half the text's size, over its base: its em box
//   stands on the base's;
// - a reading no longer than its base is centred over it; a longer one sets
//   the base's characters apart, the space shared 1:2:1 (half a share before
//   the first character and after the last, a whole one between two), and
//   stands over the whole of the spread base;
// - a row never breaks inside a base;
// - a row with readings moves down only as far as its readings need when the
//   pitch leaves too little room between its em box and the row above;
//   every row after it keeps its pitch from it, and rows without readings
//   take no room of their own.
// Positions along a row and the reading's side across it are kept apart from
// the page, so that a surface setting columns can place readings beside them.
#include <cstddef>
#include <string_view>
#include <vector>

#include "builder/DisplayList.h"
#include "builder/RubyLine.h"
#include "builder/TextMeasurer.h"
#include "builder/TypesetWrap.h"

namespace qv {

// The font of the readings of a text in `font`: half its height (rounded up).
FontSpec ReadingFont(const FontSpec& font);

// The em of a font in page units (its height without sign).
int EmOf(const FontSpec& font);

// How far a row with readings moves down when the pitch leaves too little room
// above its em box for them (0 when it leaves enough).
int RubyRowDrop(const FontSpec& font, int pitch);

// A piece of a laid-out row: text at an advance along the row (from its
// start), either in the row's font or, as a reading, over the row in the
// reading font.
struct RubyPiece {
  double along = 0;
  SjisString text;
  bool reading = false;
  friend bool operator==(const RubyPiece&, const RubyPiece&) = default;
};

// Lays out one row: its text and the readings over it (offsets of row). The
// row's text is one piece, except that a base its reading spreads is set one
// piece per character, and the text after it a piece of its own. readingWidths, when given, holds the
// readings' widths in the reading font, one per ruby.
std::vector<RubyPiece> LayRubyRow(std::string_view row, const std::vector<Ruby>& rubies,
                                  const TextMeasurer& measurer, const FontSpec& font,
                                  const std::vector<double>* readingWidths = nullptr);

// A text placed on the page: left edge at x, top of its cell at y.
struct PlacedText {
  int x = 0;
  int y = 0;
  SjisString text;
  bool reading = false;
  friend bool operator==(const PlacedText&, const PlacedText&) = default;
};

struct RubyWrapOutcome {
  // Where the next row would stand: y + r * pitch for r rows used, plus how
  // far rows with readings moved down.
  int y = 0;
  std::vector<PlacedText> texts;
};

// WrapLines (WrapLines.h) for lines with readings: rows cut as WrapLines cuts
// them (by TypesetRowLength with typesetting, the bases kept whole besides
// the brackets and typesetting->headKeep), measured with bases spread by
// their readings, and never cut inside a base that fits in a row (one that
// does not loses its reading). A row is drawn while it ends above the bottom
// (the first always). The undrawn rest of a line goes back to the head of
// the list with its readings.
RubyWrapOutcome WrapRubyLines(std::vector<RubyLine>& list, int left, int right, int y, int bottom, int pitch,
                              const TextMeasurer& measurer, const FontSpec& font,
                              Typesetting* typesetting = nullptr);

}  // namespace qv
