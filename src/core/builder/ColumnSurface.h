#pragma once
// The page turned for vertical worksheets: the drawer lays its rows out as it
// always does, on a page this surface presents turned a quarter turn, and the
// surface sets each row as a column on the paper beneath it. Rows that follow
// each other downwards become columns that follow each other from right to
// left; the first row's place at the top margin is the first column's at the
// right margin; the row's left and right limits are the column's top and
// bottom limits; the pitch is the distance between columns.
//
// A point (x, y) of the turned page lies at (paper width - y, x) on the paper:
// what stands above a row (smaller y) stands to the right of its column, as a
// reading does beside its base.
#include <memory>

#include "builder/ColumnText.h"
#include "builder/WrapLines.h"
#include "builder/PreviewSurface.h"

namespace qv {

class ColumnSurface : public PreviewSurface {
 public:
  // bodyFont: the font of the sheet's text, whose cell is the width of a
  // column; the page is full when the next such column would cross the left
  // margin.
  ColumnSurface(PreviewSurface& paper, const FontSpec& bodyFont);

  // The margins are set as the paper's (top stays top); after StartDocument
  // they read as the turned page's: left = the paper's top, right = its
  // bottom, top = its right, bottom = its left.
  void StartDocument() override;
  // The turned page: as wide as the paper is high; as high as the paper is
  // wide less one column, so that a row starting at the bottom limit is a
  // column that ends at the left margin.
  int PaperWidth() const override;
  int PaperHeight() const override;
  PreviewCanvas& Canvas() override { return canvas_; }

  void DrawText(int x, int y, const SjisString& text) override;
  void DrawTextRight(int x, int y, const SjisString& text) override;
  void SetFontSize(double points) override { paper_.SetFontSize(points); }
  void SetFontName(const SjisString& name) override { paper_.SetFontName(name); }
  void SetPenColor(Rgb color) override { paper_.SetPenColor(color); }
  void SetPenWidth(int width) override { paper_.SetPenWidth(width); }
  int DrawWrappedLines(std::vector<SjisString>& list, int left, int right, int y, int bottom,
                       int pitch, int kinsokuLimit) override;
  int DrawTypesetLines(std::vector<SjisString>& list, Typesetting& typesetting, int left, int right,
                       int y, int bottom, int pitch) override;
  // Readings stand to the right of their bases: what the ruby layout sets
  // above a row is to the right of its column on the paper.
  int DrawRubyLines(std::vector<RubyLine>& list, Typesetting* typesetting, int left, int right, int y,
                    int bottom, int pitch) override;
  int TypesetRowCount(const SjisString& text, int left, int right) const override;
  void NewPage() override { paper_.NewPage(); }
  void EndDocument() override { paper_.EndDocument(); }
  int PageCount() const override { return paper_.PageCount(); }
  void ShowPreviewModal() override { paper_.ShowPreviewModal(); }

  // Lengths down a column.
  const TextMeasurer& Measurer() const override { return columns_; }
  const FontSpec& CurrentFont() const override { return paper_.CurrentFont(); }
  // A column of the turned page is a row of the paper.
  void DrawColumnText(int x, int y, const SjisString& text) override;

  // Where a point of the turned page lies on the paper.
  int PaperX(int y) const;
  int PaperY(int x) const { return x; }

 private:
  class TurnedCanvas : public PreviewCanvas {
   public:
    explicit TurnedCanvas(ColumnSurface& surface) : surface_(surface) {}
    void SetFontStyleRegular() override { surface_.paper_.Canvas().SetFontStyleRegular(); }
    void SetFontName(const SjisString& name) override { surface_.paper_.Canvas().SetFontName(name); }
    void SetFontColor(Rgb color) override { surface_.paper_.Canvas().SetFontColor(color); }
    void SetFontHeight(int height) override { surface_.paper_.Canvas().SetFontHeight(height); }
    void SetBrushClear() override { surface_.paper_.Canvas().SetBrushClear(); }
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

   private:
    ColumnSurface& surface_;
  };

  int RecordColumns(const WrapOutcome& out);

  PreviewSurface& paper_;
  ColumnMeasurer columns_;
  FontSpec bodyFont_;
  TurnedCanvas canvas_{*this};
};

}  // namespace qv
