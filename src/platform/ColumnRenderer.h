#pragma once
// Draws a TextOp set in a column: the units ColumnText lays out, each in its
// place down the column's centre line, upright characters in the font's
// vertical forms (VerticalGlyphs), 縦中横 digits side by side in one cell and
// half-width runs turned a quarter clockwise. Every glyph drawn is one the
// font maps from a character, so a PDF of the page copies as the text.
#include <QPainter>

#include "QtTextMeasurer.h"
#include "builder/DisplayList.h"

namespace qv {

class ColumnRenderer {
 public:
  explicit ColumnRenderer(const QtTextMeasurer& measurer) : measurer_(measurer) {}

  // The painter in page units; op.vertical set.
  void Draw(QPainter& painter, const TextOp& op) const;

 private:
  const QtTextMeasurer& measurer_;
};

}  // namespace qv
