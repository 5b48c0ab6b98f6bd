#pragma once
// The page store of the print preview: every drawing operation is recorded in
// the display list of the current page, in page units. The Qt layer subclasses
// it to show the stored pages in the preview window and to print them.
#include <vector>

#include "builder/DisplayList.h"
#include "builder/PreviewSurface.h"
#include "builder/TextMeasurer.h"
#include "builder/WrapLines.h"

namespace qv {

// A4 in page units (tenths of a millimetre).
inline constexpr int kA4Width = 2100;
inline constexpr int kA4Height = 2970;

class PreviewDocument : public PreviewSurface {
 public:
  explicit PreviewDocument(const TextMeasurer& measurer);
  PreviewDocument(const PreviewDocument&) = delete;
  PreviewDocument& operator=(const PreviewDocument&) = delete;

  // The paper of the current printer, in page units (A4 until set). The Qt
  // layer sets it before the document is started.
  void SetPaperSize(int width, int height);

  // Discards earlier pages, resets the canvas to its initial state (default
  // font, solid brush, black pen of width 1) and opens page 1.
  void StartDocument() override;
  int PaperWidth() const override { return paperWidth_; }
  int PaperHeight() const override { return paperHeight_; }
  PreviewCanvas& Canvas() override { return canvas_; }

  void DrawText(int x, int y, const SjisString& text) override;
  void DrawTextRight(int x, int y, const SjisString& text) override;
  void SetFontSize(double points) override;
  void SetFontName(const SjisString& name) override;
  void SetPenColor(Rgb color) override;
  void SetPenWidth(int width) override;
  // kinsokuLimit is accepted for the component's signature; no line-start or
  // line-end punctuation rule is applied (the system always passes 0).
  int DrawWrappedLines(std::vector<SjisString>& list, int left, int right, int y, int bottom,
                       int pitch, int kinsokuLimit) override;
  int DrawTypesetLines(std::vector<SjisString>& list, Typesetting& typesetting, int left, int right,
                       int y, int bottom, int pitch) override;
  int DrawRubyLines(std::vector<RubyLine>& list, Typesetting* typesetting, int left, int right, int y,
                    int bottom, int pitch) override;
  int TypesetRowCount(const SjisString& text, int left, int right) const override;
  void NewPage() override;
  void EndDocument() override;
  int PageCount() const override { return static_cast<int>(pages_.size()); }
  // Nothing to show without a window; the Qt subclass opens the preview.
  void ShowPreviewModal() override {}

  // The stored pages, page 1 first; they stay after EndDocument until the next
  // StartDocument.
  const std::vector<Page>& Pages() const { return pages_; }
  // True between StartDocument and EndDocument; drawing outside is ignored.
  bool IsOpen() const { return open_; }
  const FontSpec& CurrentFont() const override { return canvas_.font; }
  const PenSpec& CurrentPen() const { return canvas_.pen; }
  bool BrushClear() const { return canvas_.brushClear; }
  const TextMeasurer& Measurer() const override { return measurer_; }
  // Recorded as a TextOp set vertically.
  void DrawColumnText(int x, int y, const SjisString& text) override;

  // Font.Height for a size in points: -(points * 254 / 72), rounded half away
  // from zero and kept within the range of int.
  static int FontHeightForPoints(double points);

 protected:
  // For the window: a page has been printed; calls OnPrint when it is set.
  void ReportPrinted(int page);

 private:
  class DocumentCanvas : public PreviewCanvas {
   public:
    explicit DocumentCanvas(PreviewDocument& doc) : doc_(doc) {}
    void SetFontStyleRegular() override;
    void SetFontName(const SjisString& name) override { font.name = name; }
    void SetFontColor(Rgb color) override { font.color = color; }
    void SetFontHeight(int height) override { font.height = height; }
    void SetBrushClear() override { brushClear = true; }
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

    void Reset();

    FontSpec font;
    PenSpec pen;
    bool brushClear = false;
    int penX = 0, penY = 0;

   private:
    PreviewDocument& doc_;
  };

  void Record(DrawOp op);
  // Records the rows of a wrapped text in the current font; returns its y.
  int RecordRows(WrapOutcome out);

  const TextMeasurer& measurer_;
  int paperWidth_ = kA4Width;
  int paperHeight_ = kA4Height;
  std::vector<Page> pages_;
  bool open_ = false;
  DocumentCanvas canvas_{*this};
};

}  // namespace qv
