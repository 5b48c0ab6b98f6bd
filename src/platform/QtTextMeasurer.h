#pragma once
// Text widths from the real metrics of the installed fonts, in page units
// (tenths of a millimetre). The same font set-up is used to draw the pages, so
// a text measured here ends where the renderer puts its last glyph.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <memory>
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

class QtTextMeasurer : public TextMeasurer {
 public:
  QtTextMeasurer();
  ~QtTextMeasurer() override;

  // Advance width of the Shift-JIS text in page units.
  double Width(std::string_view textSjis, const FontSpec& font) const override;
  // Widths of every character-ending prefix, from one layout of the text.
  std::vector<double> PrefixWidths(std::string_view textSjis, const FontSpec& font) const override;
  // Width of a text already decoded.
  double WidthOf(const QString& text, const FontSpec& font) const;
  // Ascent and cell height (ascent + descent) in page units.
  double Ascent(const FontSpec& font) const;
  double CellHeight(const FontSpec& font) const;

  // Metrics of QtFontFor(font) (kFontLayoutScale times page units), cached.
  const QFontMetricsF& MetricsAtLayoutScale(const FontSpec& font) const;

 private:
  mutable QHash<QString, std::shared_ptr<QFontMetricsF>> cache_;
};

}  // namespace qv
