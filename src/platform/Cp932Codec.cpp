#include "Cp932Codec.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <vector>

#include "text/Sjis.h"
#include <stdexcept>

namespace qv {
namespace {

// Length of the UTF-8 sequence that starts with byte c (1 for a stray byte).
std::size_t Utf8SequenceLength(unsigned char c) {
  if (c >= 0xF0 && c <= 0xF4) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC2 && c <= 0xDF) return 2;
  return 1;
}

class IconvConverter {
 public:
  IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~IconvConverter() { iconv_close(cd_); }
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  // Converts in; at every sequence the converter refuses, calls onBad(offset)
  // which returns the bytes to emit and how many input bytes to skip.
  template <typename OnBad>
  std::string Convert(std::string_view in, OnBad onBad) const {
    std::lock_guard lock(mutex_);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.resize(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::size_t outUsed = 0;
    while (inLeft > 0) {
      char* outPtr = out.data() + outUsed;
      std::size_t outLeft = out.size() - outUsed;
      const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      outUsed = out.size() - outLeft;
      if (rc != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      // EILSEQ or EINVAL: an invalid or incomplete sequence at inPtr.
      const std::size_t offset = in.size() - inLeft;
      auto [replacement, skip] = onBad(offset);
      out.resize(outUsed);
      out += replacement;
      outUsed = out.size();
      out.resize(outUsed + inLeft * 2 + 16);
      skip = std::min(skip, inLeft);
      inPtr += skip;
      inLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(outUsed);
    return out;
  }

 private:
  iconv_t cd_;
  mutable std::mutex mutex_;
};

// 〜 WAVE DASH, − MINUS SIGN, — EM DASH, ‖ DOUBLE VERTICAL LINE, ¢, £, ¬.
// (iconv also writes ¥ and ‾ as 0x5C and 0x7E; those stay "?", since 0x5C is
// the path separator and the backslash in these files.)
constexpr char16_t kOneWayCharacters[] = {0x301C, 0x2212, 0x2014, 0x2016, 0x00A2, 0x00A3, 0x00AC};

// Conversion through tables. The tables are filled once from iconv (glibc's
// "CP932", the Microsoft mapping), which stays the authority on the mapping;
// converting a text is then a lookup per character, many times faster than
// iconv on megabyte texts.
class TableCp932Codec final : public Cp932Codec {
 public:
  TableCp932Codec() : decode_(65536, 0), encode_(65536, 0) {
    const IconvConverter decoder{"UTF-8", "CP932"};
    const IconvConverter encoder{"CP932", "UTF-8"};
    auto decodeOne = [&](std::string_view bytes) -> char16_t {
      bool bad = false;
      const std::string utf8 = decoder.Convert(bytes, [&](std::size_t) {
        bad = true;
        return std::pair<std::string, std::size_t>("", bytes.size());
      });
      const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
      return (bad || text.size() != 1) ? char16_t{0} : text[0].unicode();
    };
    // Single bytes, then every lead byte with every trail byte.
    for (int b = 0; b < 256; ++b) {
      if (IsLeadByte(static_cast<unsigned char>(b))) continue;
      const char c = static_cast<char>(b);
      decode_[static_cast<std::size_t>(b)] = b == 0 ? char16_t{0} : decodeOne(std::string_view(&c, 1));
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsTrailByte(static_cast<unsigned char>(trail))) continue;
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        decode_[static_cast<std::size_t>(lead << 8 | trail)] = decodeOne(std::string_view(pair, 2));
      }
    }
    // The code iconv writes for u; 0 when it has none.
    auto encodeOne = [&](char16_t u) -> std::uint16_t {
      const QByteArray utf8 = QString(QChar(u)).toUtf8();
      bool bad = false;
      const std::string bytes = encoder.Convert(
          std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), [&](std::size_t) {
            bad = true;
            return std::pair<std::string, std::size_t>("", static_cast<std::size_t>(utf8.size()));
          });
      if (bad || bytes.empty() || bytes.size() > 2) return 0;
      return bytes.size() == 1 ? static_cast<unsigned char>(bytes[0])
                               : static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                                            static_cast<unsigned char>(bytes[1]));
    };
    // Encoding: each character the decoder produces, encoded by iconv (some
    // characters have several codes; iconv picks the one to write).
    for (std::size_t code = 1; code < decode_.size(); ++code) {
      const char16_t u = decode_[code];
      if (u != 0 && encode_[u] == 0) encode_[u] = encodeOne(u);
    }
    // Characters that text from other systems carries where Windows writes
    // their full-width look-alikes: they are written with the look-alike's
    // code, as iconv's CP932 does, and read back as the look-alike.
    for (const char16_t u : kOneWayCharacters) encode_[u] = encodeOne(u);
  }

  EncodeResult Encode(const QString& text) const override {
    EncodeResult result;
    result.bytes.reserve(static_cast<std::size_t>(text.size()) * 2);
    const QChar* data = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
      const char16_t u = data[i].unicode();
      if (u == 0) {
        result.bytes.push_back('\0');
        continue;
      }
      const std::uint16_t code = data[i].isSurrogate() ? 0 : encode_[u];
      if (code == 0) {
        const bool pair = data[i].isHighSurrogate() && i + 1 < n && data[i + 1].isLowSurrogate();
        const QString ch(data + i, pair ? 2 : 1);
        if (!result.replaced.contains(ch)) result.replaced += ch;
        result.bytes.push_back('?');
        if (pair) ++i;
      } else if (code < 0x100) {
        result.bytes.push_back(static_cast<char>(code));
      } else {
        result.bytes.push_back(static_cast<char>(code >> 8));
        result.bytes.push_back(static_cast<char>(code & 0xFF));
      }
    }
    return result;
  }

  DecodeResult Decode(std::string_view bytes) const override {
    DecodeResult result;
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
        u = decode_[static_cast<std::size_t>(c) << 8 | static_cast<unsigned char>(bytes[i + 1])];
        len = 2;
      } else if (!IsLeadByte(c)) {
        u = decode_[c];
      }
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
  std::vector<char16_t> decode_;       // code (single byte, or lead << 8 | trail) -> UTF-16; 0: none
  std::vector<std::uint16_t> encode_;  // UTF-16 -> code; 0: none
};

}  // namespace

const Cp932Codec& Cp932Codec::Instance() {
  static const TableCp932Codec codec;
  return codec;
}

QString FromSjis(std::string_view bytes) { return Cp932Codec::Instance().Decode(bytes).text; }

std::string ToSjis(const QString& text) { return Cp932Codec::Instance().Encode(text).bytes; }

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) { ++i; continue; }
    const std::size_t len = Utf8SequenceLength(c);
    if (len == 1 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    // Reject overlong 3- and 4-byte forms, surrogates and values past U+10FFFF.
    const unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
    if (len == 3 && ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0))) return false;
    if (len == 4 && ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90))) return false;
    i += len;
  }
  return true;
}

}  // namespace qv
