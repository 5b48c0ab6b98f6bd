/*
 * Supplies the defaults a measurer may override: prefix widths found with one Width call per
 * character, and an em box offset of 0.
 */
#include "builder/TextMeasurer.h"

#include "text/Sjis.h"

namespace qv {

std::vector<double> TextMeasurer::PrefixWidths(std::string_view textSjis, const FontSpec& font) const {
  std::vector<double> widths;
  for (std::size_t pos = 0; pos < textSjis.size();) {
    pos += CharLength(textSjis, pos);
    widths.push_back(Width(textSjis.substr(0, pos), font));
  }
  return widths;
}

double TextMeasurer::EmBoxTop(const FontSpec&) const { return 0; }

}  // namespace qv
