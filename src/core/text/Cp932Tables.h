#pragma once
// Code page 932 (Shift-JIS with the Microsoft mapping: ① to ⑳ are 0x8740 to
// 0x8753, 0x8160 is ～ U+FF5E) as tables in the program itself, so that every
// system converts the same way and no system library is asked. The data
// (Cp932TableData.cpp) is made from glibc's iconv "CP932" by
// scripts/make-cp932-tables.py; a test compares it with iconv code by code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::cp932 {

// Characters that text from other systems carries where Windows writes their
// full-width look-alikes (〜 − — ‖ ¢ £ ¬): written with the look-alike's code
// and read back as the look-alike. ¥ and ‾, which iconv writes as 0x5C and
// 0x7E, stay unwritable: 0x5C is the path separator and the backslash.
inline constexpr char16_t kOneWayCharacters[] = {0x301C, 0x2212, 0x2014, 0x2016, 0x00A2, 0x00A3, 0x00AC};

// The generated data: pairs of 16-bit values, flattened.
extern const std::uint16_t kDecodePairs[];  // code, UTF-16 unit; by code
extern const std::size_t kDecodePairCount;
extern const std::uint16_t kEncodePairs[];  // UTF-16 unit, code; by unit
extern const std::size_t kEncodePairCount;

// The tables as a lookup over every 16-bit value, made once.
class Tables {
 public:
  static const Tables& Get();

  // The character of a code (a single byte, or lead << 8 | trail); 0 when
  // the code has none. Code 0 is NUL, which callers keep as it is.
  char16_t Decode(std::uint16_t code) const { return decode_[code]; }
  // The code written for a UTF-16 unit (a single byte when below 0x100); 0
  // when code page 932 cannot hold it.
  std::uint16_t Encode(char16_t unit) const { return encode_[unit]; }

 private:
  Tables();
  std::vector<char16_t> decode_;
  std::vector<std::uint16_t> encode_;
};

// The UTF-16 text of Shift-JIS bytes; a byte that starts no valid sequence
// becomes U+FFFD (and only that byte is skipped).
std::u16string ToUtf16(std::string_view bytes);

}  // namespace qv::cp932
