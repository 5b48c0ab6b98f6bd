#pragma once
// Conversion between Unicode and code page 932 (Shift-JIS with the Microsoft
// mapping: ① to ⑳ are 0x8740 to 0x8753, 0x8160 is ～ U+FF5E). The same
// tables on every system (text/Cp932Tables.h), so that Linux and Windows
// write the same bytes.
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct EncodeResult {
  std::string bytes;        // Shift-JIS; characters CP932 cannot hold become "?"
  QString replaced;         // the characters that became "?", in order, each once
};

struct DecodeResult {
  QString text;                        // invalid bytes become U+FFFD
  std::vector<std::size_t> badOffsets; // byte offsets of the sequences that were invalid
  bool ok() const { return badOffsets.empty(); }
};

class Cp932Codec {
 public:
  virtual ~Cp932Codec() = default;
  virtual EncodeResult Encode(const QString& text) const = 0;
  virtual DecodeResult Decode(std::string_view bytes) const = 0;

  // The codec (the tables of text/Cp932Tables.h).
  static const Cp932Codec& Instance();
};

// Shorthands for texts known to be representable (fixed texts, names read back).
QString FromSjis(std::string_view bytes);
std::string ToSjis(const QString& text);

// True when the bytes are well-formed UTF-8 (IsWellFormedUtf8).
bool IsValidUtf8(std::string_view bytes);

}  // namespace qv
