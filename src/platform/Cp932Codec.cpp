/*
 * Converts between UTF-16 and code page 932 with a table lookup per character. In both directions
 * a character that cannot be converted is replaced and recorded, and the conversion goes on. The
 * tables answer 0 for "no mapping", so a real NUL is handled apart from them. FromSjis and ToSjis
 * use the one shared codec and drop the record of what was replaced.
 */
#include "Cp932Codec.h"

#include "files/Utf8Validity.h"
#include "text/Cp932Tables.h"
#include "text/Sjis.h"

namespace qv {
namespace {

// Conversion through the tables of text/Cp932Tables.h, the same on every
// system: a lookup per character, many times faster than iconv on megabyte
// texts.
class TableCp932Codec final : public Cp932Codec {
 public:
  TableCp932Codec() : tables_(cp932::Tables::Get()) {}

  EncodeResult Encode(const QString& text) const override {
    EncodeResult result;
    // Two bytes per UTF-16 unit is the most the loop writes.
    result.bytes.reserve(static_cast<std::size_t>(text.size()) * 2);
    const QChar* data = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
      const char16_t u = data[i].unicode();
      if (u == 0) {
        result.bytes.push_back('\0');
        continue;
      }
      const std::uint16_t code = data[i].isSurrogate() ? 0 : tables_.Encode(u);
      if (code == 0) {
        // A surrogate pair is one character: it gives a single "?" and is recorded whole. A lone
        // surrogate is recorded by itself.
        const bool pair = data[i].isHighSurrogate() && i + 1 < n && data[i + 1].isLowSurrogate();
        const QString ch(data + i, pair ? 2 : 1);
        if (!result.replaced.contains(ch)) result.replaced += ch;
        result.bytes.push_back('?');
        if (pair) ++i;
      } else if (code < 0x100) {
        result.bytes.push_back(static_cast<char>(code));
      } else {
        // Lead byte first: 0x8740 is written as 0x87, 0x40.
        result.bytes.push_back(static_cast<char>(code >> 8));
        result.bytes.push_back(static_cast<char>(code & 0xFF));
      }
    }
    return result;
  }

  DecodeResult Decode(std::string_view bytes) const override {
    DecodeResult result;
    // Each pass uses at least one byte and writes one unit, so this size is enough; the unused
    // rest is cut off at the end.
    result.text.resize(static_cast<qsizetype>(bytes.size()));
    QChar* out = result.text.data();
    qsizetype used = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      char16_t u = 0;
      std::size_t len = 1;
      if (c == 0) {
        u = 0;
      } else if (IsLeadByte(c) && i + 1 < bytes.size() && IsTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
        u = tables_.Decode(static_cast<std::uint16_t>(c << 8 | static_cast<unsigned char>(bytes[i + 1])));
        len = 2;
      } else if (!IsLeadByte(c)) {
        u = tables_.Decode(c);
      }
      // Reached by a lead byte at the end of the text or without a trail byte after it, and by
      // codes the tables do not map. For an unmapped pair len goes back from 2 to 1, so its second
      // byte is read again as a new character.
      if (u == 0 && c != 0) {
        // An invalid sequence: only its first byte is skipped, so that an
        // ASCII character after a stray lead byte is kept.
        result.badOffsets.push_back(i);
        u = 0xFFFD;
        len = 1;
      }
      out[used++] = QChar(u);
      i += len;
    }
    result.text.truncate(used);
    return result;
  }

 private:
  const cp932::Tables& tables_;
};

}  // namespace

const Cp932Codec& Cp932Codec::Instance() {
  static const TableCp932Codec codec;
  return codec;
}

QString FromSjis(std::string_view bytes) { return Cp932Codec::Instance().Decode(bytes).text; }

std::string ToSjis(const QString& text) { return Cp932Codec::Instance().Encode(text).bytes; }

bool IsValidUtf8(std::string_view s) { return IsWellFormedUtf8(s); }

}  // namespace qv
