/*
 * Reads a signed decimal digit by digit in a wider type; NumberFromText turns a failed parse into
 * an exception.
 */
#include "text/NumberFromText.h"

#include <string>

#include "text/AppError.h"

namespace qv {

std::optional<std::int32_t> ParseNumber(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Tested after each digit, so value cannot overflow however long the text is. 2147483648
    // itself passes because "-2147483648" needs it; without the minus the last range check refuses
    // it.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::int32_t NumberFromText(std::string_view text) {
  if (auto n = ParseNumber(text)) return *n;
  throw AppError::NotInteger(std::string(text));
}

}  // namespace qv
