#pragma once
// Text widths from the real metrics of the installed fonts, in page units
// (tenths of a millimetre). The same font set-up is used to draw the pages, so
// a text measured here ends where the renderer puts its last glyph.
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "builder/TextMeasurer.h"

namespace qv {

// Fonts are laid out at this multiple of their size in page units and scaled
// down, so that advances keep sub-unit precision.
inline constexpr int kFontLayoutScale = 8;

// The em height in page units of a canvas font: -height for a negative height;
// for a positive height (the whole cell), the em height whose ascent plus
// descent equals it.
double EmHeightOf(const FontSpec& font);

// The Qt font of a canvas font with its pixel size = em height × scale (page
// units × scale), unhinted and unkerned, so that metrics scale linearly.
QFont QtFontFor(const FontSpec& font, int scale = kFontLayoutScale);

// The widths of the text's prefixes, one per character, from one shaping of
// the whole text at kFontLayoutScale (what the measurer falls back to when
// advances cannot simply be summed).
std::vector<double> ShapedPrefixWidths(std::string_view textSjis, const FontSpec& font);

class GlyphAdvanceTable;

// Rows are measured from advances learnt once per character and font (see
// GlyphAdvanceTable); a text holding a character that may be shaped by its
// neighbours is shaped whole instead.
class QtTextMeasurer : public TextMeasurer {
 public:
  QtTextMeasurer();
  ~QtTextMeasurer() override;

  // Advance width of the Shift-JIS text in page units.
  double Width(std::string_view textSjis, const FontSpec& font) const override;
  // Widths of every character-ending prefix: sums of the characters'
  // advances, or read off one layout of the text where it must be shaped.
  std::vector<double> PrefixWidths(std::string_view textSjis, const FontSpec& font) const override;
  // The glyphs of the text at kFontLayoutScale, as the measuring placed them:
  // pen at x = 0, baseline at the font's ascent. Nothing when the text must be
  // shaped to be drawn.
  std::optional<QGlyphRun> PlacedGlyphs(std::string_view textSjis, const FontSpec& font) const;
  // Width of a text already decoded.
  double WidthOf(const QString& text, const FontSpec& font) const;
  // Ascent and cell height (ascent + descent) in page units.
  double Ascent(const FontSpec& font) const;
  double CellHeight(const FontSpec& font) const;
  // The ascent less the part of the em above the baseline: Japanese faces
  // put the bottom of their ideographs' em box 0.12 em below the baseline.
  double EmBoxTop(const FontSpec& font) const override;

  // Metrics of QtFontFor(font) (kFontLayoutScale times page units), cached.
  const QFontMetricsF& MetricsAtLayoutScale(const FontSpec& font) const;

 private:
  struct FontRecord;
  FontRecord& RecordFor(const FontSpec& font) const;
  // The sum of the advances of the text's characters in 1/64 pixel at the
  // layout scale; false when a character must be shaped with its neighbours.
  static bool SumAdvances(std::string_view textSjis, GlyphAdvanceTable& table,
                          std::vector<std::int64_t>* prefixes, std::int64_t* total);

  // A handful of fonts per document: searched in order, the last one used first.
  mutable std::vector<std::unique_ptr<FontRecord>> fonts_;
  mutable FontRecord* last_ = nullptr;
};

}  // namespace qv
