/*
 * Lets layout code written for horizontal rows produce vertical columns by swapping axes on the
 * way to the paper surface. Wrapping and right alignment measure lengths down a column, and the
 * resulting rows go through DrawText, which maps each to a paper column. Fonts, pens and pages
 * stay with the paper, so its current font governs both measuring and drawing. StartDocument must
 * run before layout, because it replaces the margins with their turned values.
 */
#include "builder/ColumnSurface.h"

#include <cmath>
#include <limits>

#include "builder/PageArithmetic.h"
#include "builder/RubyLayout.h"
#include "builder/WrapLines.h"

namespace qv {
namespace {

long long Rounded(double v) { return std::llround(v); }

}  // namespace

ColumnSurface::ColumnSurface(PreviewSurface& paper, const FontSpec& bodyFont)
    : paper_(paper), columns_(paper.Measurer()), bodyFont_(bodyFont) {}

void ColumnSurface::StartDocument() {
  paper_.TopMargin = TopMargin;
  paper_.BottomMargin = BottomMargin;
  paper_.LeftMargin = LeftMargin;
  paper_.RightMargin = RightMargin;
  paper_.StartDocument();
  // Read back from the paper, since assigning among this surface's own margins would overwrite
  // values still needed. The margins must be set afresh before another start.
  LeftMargin = paper_.TopMargin;
  RightMargin = paper_.BottomMargin;
  TopMargin = paper_.RightMargin;
  BottomMargin = paper_.LeftMargin;
}

int ColumnSurface::PaperWidth() const { return paper_.PaperHeight(); }

int ColumnSurface::PaperHeight() const {
  // With paper 2100 wide and a cell of 40, the height is 2060. A left margin of 100 puts the
  // bottom limit at 1960, and that column spans 140 down to 100.
  const double column = columns_.CellLength(bodyFont_);
  return ClampToInt(paper_.PaperWidth() - Rounded(column));
}

int ColumnSurface::PaperX(int y) const { return ClampToInt(static_cast<long long>(paper_.PaperWidth()) - y); }

void ColumnSurface::DrawText(int x, int y, const SjisString& text) {
  // The column's right edge stands where the row's top was.
  const double cell = columns_.CellLength(paper_.CurrentFont());
  // DrawColumnText takes the left edge, hence the subtracted cell: paper width 2100, y 300 and
  // cell 40 give 1760.
  paper_.DrawColumnText(ClampToInt(PaperX(y) - Rounded(cell)), PaperY(x), text);
}

void ColumnSurface::DrawTextRight(int x, int y, const SjisString& text) {
  const double length = columns_.Width(text, paper_.CurrentFont());
  DrawText(ClampToInt(x - Rounded(length)), y, text);
}

void ColumnSurface::DrawColumnText(int x, int y, const SjisString& text) {
  paper_.DrawText(PaperX(y), PaperY(x), text);
}

int ColumnSurface::RecordColumns(const WrapOutcome& out) {
  for (const WrappedRow& row : out.rows) DrawText(row.x, row.y, row.text);
  return out.y;
}

int ColumnSurface::DrawWrappedLines(std::vector<SjisString>& list, int left, int right, int y,
                                    int bottom, int pitch, int /*kinsokuLimit*/) {
  return RecordColumns(WrapLines(list, left, right, y, bottom, pitch, columns_, paper_.CurrentFont()));
}

int ColumnSurface::DrawTypesetLines(std::vector<SjisString>& list, Typesetting& typesetting, int left,
                                    int right, int y, int bottom, int pitch) {
  return RecordColumns(
      WrapLines(list, left, right, y, bottom, pitch, columns_, paper_.CurrentFont(), &typesetting));
}

int ColumnSurface::DrawRubyLines(std::vector<RubyLine>& list, Typesetting* typesetting, int left, int right,
                                 int y, int bottom, int pitch) {
  // A copy, because CurrentFont() returns a reference and the loop changes the height that must be
  // restored after each reading.
  const FontSpec font = paper_.CurrentFont();
  const RubyWrapOutcome out = WrapRubyLines(list, left, right, y, bottom, pitch, columns_, font, typesetting);
  const int readingHeight = ReadingFont(font).height;
  for (const PlacedText& t : out.texts) {
    // A reading is set in its own font, so that its column is as wide as its cell.
    if (t.reading) paper_.Canvas().SetFontHeight(readingHeight);
    DrawText(t.x, t.y, t.text);
    if (t.reading) paper_.Canvas().SetFontHeight(font.height);
  }
  return out.y;
}

int ColumnSurface::TypesetRowCount(const SjisString& text, int left, int right) const {
  // Widening to double before subtracting keeps extreme limits from overflowing int.
  return qv::TypesetRowCount(text, static_cast<double>(right) - left, columns_, paper_.CurrentFont());
}

void ColumnSurface::TurnedCanvas::MoveTo(int x, int y) {
  surface_.paper_.Canvas().MoveTo(surface_.PaperX(y), surface_.PaperY(x));
}

void ColumnSurface::TurnedCanvas::LineTo(int x, int y) {
  surface_.paper_.Canvas().LineTo(surface_.PaperX(y), surface_.PaperY(x));
}

}  // namespace qv
