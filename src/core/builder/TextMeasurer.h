#pragma once
#include <string_view>

#include "builder/DisplayList.h"

namespace qv {

// Width of a text in page units in a given font. The Qt layer measures with the
// real font metrics; tests use a fixed-width fake.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual double Width(std::string_view textSjis, const FontSpec& font) const = 0;
};

}  // namespace qv
