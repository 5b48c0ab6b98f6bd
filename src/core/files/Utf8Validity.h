#pragma once
// Well-formed UTF-8 as the Unicode standard defines it (table 3-7): lead bytes
// C2-DF, E0-EF and F0-F4 only; no overlong forms, no surrogates, nothing past
// U+10FFFF. The bytes C0, C1 and F5-FF never occur in UTF-8, so a Shift-JIS
// text with kanji of the IBM extension rows (lead bytes FA-FC) is never taken
// for UTF-8.
#include <cstddef>
#include <string_view>

namespace qv {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

struct Utf8Shape {
  bool wellFormed = false;
  bool hasMultiByte = false;   // at least one sequence of 2 to 4 bytes
  bool hasLongSequence = false;  // at least one sequence of 3 or 4 bytes
};

// One pass over bytes.
Utf8Shape Utf8ShapeOf(std::string_view bytes);

inline bool IsWellFormedUtf8(std::string_view bytes) { return Utf8ShapeOf(bytes).wellFormed; }

}  // namespace qv
