/*
 * Stores drawing calls as operations on the last page of a list, so that pages can be shown or
 * printed later. Text, rows and lines all pass through Record, which drops them while the document
 * is closed. The canvas holds the current font, pen and brush, and an operation takes these as
 * they are at the moment of the call, so they must be set before drawing. Wrapping is left to the
 * layout functions; the methods here record the placed rows and return the y that follows.
 */
#include "builder/PreviewDocument.h"

#include <cmath>
#include <limits>
#include <utility>

#include "builder/RubyLayout.h"
#include "builder/WrapLines.h"

namespace qv {

PreviewDocument::PreviewDocument(const TextMeasurer& measurer) : measurer_(measurer) {}

void PreviewDocument::SetPaperSize(int width, int height) {
  paperWidth_ = width;
  paperHeight_ = height;
}

void PreviewDocument::StartDocument() {
  pages_.clear();
  pages_.emplace_back();
  canvas_.Reset();
  open_ = true;
}

// The check for pages matters because back() on an empty vector is undefined.
void PreviewDocument::Record(DrawOp op) {
  if (!open_ || pages_.empty()) return;
  pages_.back().ops.push_back(std::move(op));
}

void PreviewDocument::DrawText(int x, int y, const SjisString& text) {
  Record(TextOp{x, y, text, canvas_.font, canvas_.brushClear});
}

void PreviewDocument::DrawColumnText(int x, int y, const SjisString& text) {
  TextOp op{x, y, text, canvas_.font, canvas_.brushClear};
  op.vertical = true;
  Record(std::move(op));
}

void PreviewDocument::DrawTextRight(int x, int y, const SjisString& text) {
  const double width = measurer_.Width(text, canvas_.font);
  const long long left = static_cast<long long>(x) - std::llround(width);
  const long long lo = std::numeric_limits<int>::min();
  const int clamped = static_cast<int>(left < lo ? lo : left);
  DrawText(clamped, y, text);
}

// 12 points give 42.33 and thus -42. Range and NaN are settled before the cast, because converting
// a double that does not fit into int is undefined.
int PreviewDocument::FontHeightForPoints(double points) {
  const double height = -std::round(points * 254.0 / 72.0);
  if (std::isnan(height)) return 0;
  if (height >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (height <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(height);
}

void PreviewDocument::SetFontSize(double points) {
  // Keeps the previous height, where FontHeightForPoints would turn NaN into 0.
  if (std::isnan(points)) return;
  canvas_.font.height = FontHeightForPoints(points);
}

void PreviewDocument::SetFontName(const SjisString& name) { canvas_.font.name = name; }

void PreviewDocument::SetPenColor(Rgb color) { canvas_.pen.color = color; }

void PreviewDocument::SetPenWidth(int width) { canvas_.pen.width = width; }

int PreviewDocument::DrawWrappedLines(std::vector<SjisString>& list, int left, int right, int y,
                                      int bottom, int pitch, int /*kinsokuLimit*/) {
  return RecordRows(WrapLines(list, left, right, y, bottom, pitch, measurer_, canvas_.font));
}

int PreviewDocument::DrawTypesetLines(std::vector<SjisString>& list, Typesetting& typesetting,
                                      int left, int right, int y, int bottom, int pitch) {
  return RecordRows(WrapLines(list, left, right, y, bottom, pitch, measurer_, canvas_.font, &typesetting));
}

// Bases and readings come back as separate placed texts; only the readings take the smaller font,
// which is derived once from the canvas font.
int PreviewDocument::DrawRubyLines(std::vector<RubyLine>& list, Typesetting* typesetting, int left,
                                   int right, int y, int bottom, int pitch) {
  RubyWrapOutcome out = WrapRubyLines(list, left, right, y, bottom, pitch, measurer_, canvas_.font, typesetting);
  const FontSpec readingFont = ReadingFont(canvas_.font);
  for (PlacedText& t : out.texts) {
    Record(TextOp{t.x, t.y, std::move(t.text), t.reading ? readingFont : canvas_.font, canvas_.brushClear});
  }
  return out.y;
}

int PreviewDocument::TypesetRowCount(const SjisString& text, int left, int right) const {
  // The qualifier is needed because the member of the same name hides the free function.
  // Subtracting as double avoids int overflow.
  return qv::TypesetRowCount(text, static_cast<double>(right) - left, measurer_, canvas_.font);
}

// Returns y even when Record drops the rows, so a caller's layout runs the same on a closed
// document.
int PreviewDocument::RecordRows(WrapOutcome out) {
  for (WrappedRow& row : out.rows) {
    Record(TextOp{row.x, row.y, std::move(row.text), canvas_.font, canvas_.brushClear});
  }
  return out.y;
}

// Font, pen and pen position carry over to the new page; only StartDocument resets them.
void PreviewDocument::NewPage() {
  if (!open_) return;
  pages_.emplace_back();
}

void PreviewDocument::EndDocument() { open_ = false; }

void PreviewDocument::ReportPrinted(int page) {
  // Calling an empty std::function would throw.
  if (OnPrint) OnPrint(page);
}

void PreviewDocument::DocumentCanvas::SetFontStyleRegular() {
  font.bold = false;
  font.italic = false;
}

void PreviewDocument::DocumentCanvas::MoveTo(int x, int y) {
  penX = x;
  penY = y;
}

// The end point becomes the next start, so one MoveTo and four LineTo calls draw a closed frame.
void PreviewDocument::DocumentCanvas::LineTo(int x, int y) {
  doc_.Record(LineOp{penX, penY, x, y, pen});
  penX = x;
  penY = y;
}

// The reference member rules out assigning a fresh canvas, so any state added to the class has to
// be reset here as well.
void PreviewDocument::DocumentCanvas::Reset() {
  font = FontSpec{};
  pen = PenSpec{};
  brushClear = false;
  penX = penY = 0;
}

}  // namespace qv
