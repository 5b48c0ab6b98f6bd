#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

// A decimal whole number in the 32-bit signed range with an optional leading
// sign ("-5", "+7"). Anything else, an empty text, a sign alone, blanks
// anywhere or a number outside the range, is no number.
std::optional<std::int32_t> ParseNumber(std::string_view text);

// As ParseNumber, but a text that is no number throws AppError::NotInteger
// ("'%s' は整数ではありません").
std::int32_t NumberFromText(std::string_view text);

}  // namespace qv
