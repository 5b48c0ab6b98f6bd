#pragma once
// A text measurer for layout tests: every byte is 10 page units wide, so a
// double-byte character is 20.
#include <string_view>

#include "builder/TextMeasurer.h"

namespace qv::test {

class FixedWidth : public TextMeasurer {
 public:
  double Width(std::string_view text, const FontSpec&) const override {
    return 10.0 * static_cast<double>(text.size());
  }
};

}  // namespace qv::test
