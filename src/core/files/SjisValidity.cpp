/*
 * Walks the bytes one character at a time, one step for a single byte and two for a pair, until a
 * byte does not fit.
 */
#include "files/SjisValidity.h"

#include "text/Sjis.h"

namespace qv {
namespace {

constexpr bool IsSingleByteChar(unsigned char c) {
  return c <= 0x7F || (c >= 0xA1 && c <= 0xDF);
}

}  // namespace

std::size_t FirstInvalidSjisOffset(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (IsLeadByte(c)) {
      if (i + 1 >= bytes.size() || !IsTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
        // Reports the lead byte, not the byte after it: 41 81 20 gives 1.
        return i;
      }
      i += 2;
    } else if (IsSingleByteChar(c)) {
      ++i;
    } else {
      return i;
    }
  }
  return std::string_view::npos;
}

bool IsValidSjis(std::string_view bytes) {
  return FirstInvalidSjisOffset(bytes) == std::string_view::npos;
}

}  // namespace qv
