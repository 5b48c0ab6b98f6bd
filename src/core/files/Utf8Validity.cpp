#include "files/Utf8Validity.h"

namespace qv {
namespace {

constexpr bool IsContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

}  // namespace

Utf8Shape Utf8ShapeOf(std::string_view bytes) {
  Utf8Shape shape;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  auto at = [&bytes](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < n) {
    const unsigned char c = at(i);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The second byte's range depends on the lead byte; later bytes are plain
    // continuation bytes.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;   // overlong
      if (c == 0xED) high = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;   // overlong
      if (c == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
      return shape;  // 80-C1 or F5-FF cannot start a sequence
    }
    if (n - i < length) return shape;
    const unsigned char second = at(i + 1);
    if (second < low || second > high) return shape;
    for (std::size_t k = 2; k < length; ++k) {
      if (!IsContinuation(at(i + k))) return shape;
    }
    shape.hasMultiByte = true;
    if (length >= 3) shape.hasLongSequence = true;
    i += length;
  }
  shape.wellFormed = true;
  return shape;
}

}  // namespace qv
