#pragma once
// The operations of the print-preview component that the worksheet drawing
// uses. Names follow the component's own operations.
#include <functional>
#include <vector>

#include "builder/DisplayList.h"
#include "builder/RubyLine.h"
#include "builder/TextMeasurer.h"
#include "builder/TypesetWrap.h"

namespace qv {

// The current page's canvas: font, brush and pen state, and lines drawn with
// MoveTo/LineTo in the current pen.
class PreviewCanvas {
 public:
  virtual ~PreviewCanvas() = default;
  virtual void SetFontStyleRegular() = 0;
  virtual void SetFontName(const SjisString& name) = 0;
  virtual void SetFontColor(Rgb color) = 0;
  virtual void SetFontHeight(int height) = 0;
  virtual void SetBrushClear() = 0;
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
};

class PreviewSurface {
 public:
  virtual ~PreviewSurface() = default;

  // Margins in page units; stored as given.
  int TopMargin = 0, BottomMargin = 0, LeftMargin = 0, RightMargin = 0;

  // Discards earlier pages and opens page 1. PaperWidth/PaperHeight then hold
  // the current paper in page units.
  virtual void StartDocument() = 0;
  virtual int PaperWidth() const = 0;
  virtual int PaperHeight() const = 0;
  virtual PreviewCanvas& Canvas() = 0;

  virtual void DrawText(int x, int y, const SjisString& text) = 0;
  virtual void DrawTextRight(int x, int y, const SjisString& text) = 0;
  // Font height := -(size * 254 / 72) rounded half away from zero.
  virtual void SetFontSize(double points) = 0;
  virtual void SetFontName(const SjisString& name) = 0;
  virtual void SetPenColor(Rgb color) = 0;
  virtual void SetPenWidth(int width) = 0;
  // Closed outline (x1,y1),(x2,y1),(x2,y2),(x1,y2),(x1,y1) on the canvas, in
  // its pen; no fill.
  void DrawFrame(int x1, int x2, int y1, int y2) {
    PreviewCanvas& canvas = Canvas();
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y1);
    canvas.LineTo(x2, y2);
    canvas.LineTo(x1, y2);
    canvas.LineTo(x1, y1);
  }
  // Draws from the head of list, row r at y + r * pitch while r * pitch <=
  // bottom - y; removes what it drew, puts the undrawn rest back at the head;
  // returns y + rows used * pitch.
  virtual int DrawWrappedLines(std::vector<SjisString>& list, int left, int right, int y,
                               int bottom, int pitch, int kinsokuLimit) = 0;
  // DrawWrappedLines with typeset rows: the line-breaking rules, every bracket
  // kept whole, and the spans of typesetting.headKeep in the head string.
  virtual int DrawTypesetLines(std::vector<SjisString>& list, Typesetting& typesetting, int left,
                               int right, int y, int bottom, int pitch) = 0;
  // Lines with readings over their bases (RubyLayout.h), the readings at half
  // the current font's size: as DrawWrappedLines, or with typesetting as
  // DrawTypesetLines; rows with readings move down when the pitch leaves them
  // too little room, and the result is where the next row would stand.
  virtual int DrawRubyLines(std::vector<RubyLine>& list, Typesetting* typesetting, int left, int right,
                            int y, int bottom, int pitch) = 0;
  // The rows DrawTypesetLines gives one string in the current font.
  virtual int TypesetRowCount(const SjisString& text, int left, int right) const = 0;
  virtual void NewPage() = 0;
  virtual void EndDocument() = 0;
  virtual int PageCount() const = 0;
  // Shows the pages modally; pages printed from it call OnPrint once each.
  virtual void ShowPreviewModal() = 0;

  std::function<void(int page)> OnPrint;

  // What a surface that turns the page into columns (ColumnSurface) needs of
  // the paper beneath it: the measurer of rows, the canvas font, and text set
  // as one column from the top-left corner (x, y) of its first cell.
  virtual const TextMeasurer& Measurer() const = 0;
  virtual const FontSpec& CurrentFont() const = 0;
  virtual void DrawColumnText(int x, int y, const SjisString& text) = 0;
};

}  // namespace qv
