/*
 * Expands the generated code pairs into two arrays indexed by any 16-bit value, and converts bytes
 * to UTF-16 through them, one or two bytes at a time.
 */
#include "text/Cp932Tables.h"

#include "text/Sjis.h"

namespace qv::cp932 {

Tables::Tables() : decode_(65536, 0), encode_(65536, 0) {
  for (std::size_t i = 0; i < kDecodePairCount; ++i) {
    decode_[kDecodePairs[2 * i]] = static_cast<char16_t>(kDecodePairs[2 * i + 1]);
  }
  for (std::size_t i = 0; i < kEncodePairCount; ++i) encode_[kEncodePairs[2 * i]] = kEncodePairs[2 * i + 1];
}

const Tables& Tables::Get() {
  static const Tables tables;
  return tables;
}

std::u16string ToUtf16(std::string_view bytes) {
  const Tables& tables = Tables::Get();
  std::u16string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    char16_t u = 0;
    std::size_t len = 1;
    if (IsLeadByte(c) && i + 1 < bytes.size() && IsTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
      u = tables.Decode(static_cast<std::uint16_t>(c << 8 | static_cast<unsigned char>(bytes[i + 1])));
      len = 2;
    } else if (!IsLeadByte(c)) {
      u = tables.Decode(c);
    }
    // A stray lead byte and a pair without a mapping both arrive with u still 0. Setting len back
    // to 1 makes the second byte of such a pair be read again on its own.
    if (u == 0 && c != 0) {
      u = 0xFFFD;
      len = 1;
    }
    text.push_back(u);
    i += len;
  }
  return text;
}

}  // namespace qv::cp932
