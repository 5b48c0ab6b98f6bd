#pragma once
// The text measurer of the layout targets.
#include <cstddef>
#include <string_view>
#include <vector>

#include "builder/DisplayList.h"
#include "builder/TextMeasurer.h"
#include "text/Sjis.h"

namespace qv::fuzz {

// Every byte 10 page units wide, as in the layout tests. The prefixes are
// measured in one pass, as the Qt measurer does, so that the run's time goes
// to the layout rather than to the fake.
class FixedWidth : public TextMeasurer {
 public:
  double Width(std::string_view text, const FontSpec&) const override {
    return 10.0 * static_cast<double>(text.size());
  }
  std::vector<double> PrefixWidths(std::string_view text, const FontSpec&) const override {
    std::vector<double> widths;
    widths.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
      pos += CharLength(text, pos);
      widths.push_back(10.0 * static_cast<double>(pos));
    }
    return widths;
  }
};

}  // namespace qv::fuzz
