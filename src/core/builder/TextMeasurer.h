#pragma once
#include <string_view>
#include <vector>

#include "builder/DisplayList.h"

namespace qv {

// Width of a text in page units in a given font. The Qt layer measures with the
// real font metrics; tests use a fixed-width fake.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual double Width(std::string_view textSjis, const FontSpec& font) const = 0;

  // The widths of the prefixes of text that end after each of its characters
  // (as CharLength divides them), in order: entry i is the width of the first
  // i + 1 characters. This measures every prefix; a measurer that can lay a
  // text out once and read off its positions does it faster.
  virtual std::vector<double> PrefixWidths(std::string_view textSjis, const FontSpec& font) const;

  // How far below the top of a text's cell the em box of its ideographs
  // begins, in page units: where readings are set on. 0 unless a measurer
  // knows the font.
  virtual double EmBoxTop(const FontSpec& font) const;
};

}  // namespace qv
