#pragma once
// Shift-JIS texts for the tests written as readable UTF-8, converted with the
// program's own code page 932 tables (which a platform test compares with
// iconv code by code). A character code page 932 cannot hold fails loudly.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/Cp932Tables.h"

namespace qv::test {

inline std::string Sjis(std::string_view utf8) {
  const cp932::Tables& tables = cp932::Tables::Get();
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (len == 4 || pos + len > utf8.size()) throw std::invalid_argument("not a test character");
    char32_t c = len == 1 ? lead : lead & (len == 2 ? 0x1F : 0x0F);
    for (std::size_t i = 1; i < len; ++i) c = (c << 6) | (static_cast<unsigned char>(utf8[pos + i]) & 0x3F);
    pos += len;
    const std::uint16_t code = c == 0 ? 0 : tables.Encode(static_cast<char16_t>(c));
    if (c != 0 && code == 0) throw std::invalid_argument("no Shift-JIS code for a test character");
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  }
  return out;
}

// The UTF-8 of a Shift-JIS text.
inline std::string Utf8(std::string_view sjis) {
  std::string out;
  for (const char16_t u : cp932::ToUtf16(sjis)) {
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

}  // namespace qv::test
