#include "Cp932Codec.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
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

class IconvCp932Codec final : public Cp932Codec {
 public:
  EncodeResult Encode(const QString& text) const override {
    const QByteArray utf8 = text.toUtf8();
    const std::string_view in(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    EncodeResult result;
    result.bytes = encoder_.Convert(in, [&](std::size_t offset) {
      const std::size_t len = std::min(Utf8SequenceLength(static_cast<unsigned char>(in[offset])),
                                       in.size() - offset);
      const QString ch = QString::fromUtf8(in.data() + offset, static_cast<qsizetype>(len));
      if (!result.replaced.contains(ch)) result.replaced += ch;
      return std::pair<std::string, std::size_t>("?", len);
    });
    return result;
  }

  DecodeResult Decode(std::string_view bytes) const override {
    DecodeResult result;
    const std::string utf8 = decoder_.Convert(bytes, [&](std::size_t offset) {
      result.badOffsets.push_back(offset);
      const unsigned char c = static_cast<unsigned char>(bytes[offset]);
      // A lead byte with an unusable second byte: skip only the lead, so that
      // an ASCII character after it is kept.
      (void)c;
      return std::pair<std::string, std::size_t>("\xEF\xBF\xBD", 1);
    });
    result.text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return result;
  }

 private:
  IconvConverter encoder_{"CP932", "UTF-8"};
  IconvConverter decoder_{"UTF-8", "CP932"};
};

}  // namespace

const Cp932Codec& Cp932Codec::Instance() {
  static const IconvCp932Codec codec;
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
