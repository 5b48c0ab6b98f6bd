// The code page 932 tables against glibc's iconv "CP932", which they were made
// from: every code read and every character written the same way, so that a
// Windows build (which has no iconv) gives the bytes Linux gives.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "text/Cp932Tables.h"
#include "text/Sjis.h"

namespace qv {
namespace {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The converted bytes; empty when iconv refuses any of the input.
  std::string Convert(const std::string& in) const {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(16, '\0');
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
      return {};
    }
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

std::string Utf16(char16_t u) { return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)}; }

// What iconv reads from the bytes: one UTF-16 unit, or 0.
char16_t IconvDecode(const Iconv& decoder, const std::string& bytes) {
  const std::string out = decoder.Convert(bytes);
  if (out.size() != 2) return 0;
  return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
}

// The code iconv writes for u, or 0.
std::uint16_t IconvEncode(const Iconv& encoder, char16_t u) {
  const std::string out = encoder.Convert(Utf16(u));
  if (out.empty() || out.size() > 2) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint16_t>(static_cast<unsigned char>(out[i])); };
  return out.size() == 1 ? byte(0) : static_cast<std::uint16_t>(byte(0) << 8 | byte(1));
}

TEST(Cp932Tables, AgreeWithIconvForEveryCode) {
  const Iconv decoder("UTF-16LE", "CP932");
  const Iconv encoder("CP932", "UTF-16LE");
  ASSERT_TRUE(decoder.ok() && encoder.ok()) << "glibc has no CP932 converter here";
  const cp932::Tables& tables = cp932::Tables::Get();

  std::vector<char16_t> decoded;
  int codes = 0;
  for (unsigned b = 1; b < 0x100; ++b) {
    if (IsLeadByte(static_cast<unsigned char>(b))) continue;
    const char16_t expected = IconvDecode(decoder, std::string(1, static_cast<char>(b)));
    EXPECT_EQ(tables.Decode(static_cast<std::uint16_t>(b)), expected) << "byte " << std::hex << b;
    if (expected) decoded.push_back(expected);
    ++codes;
  }
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (!IsTrailByte(static_cast<unsigned char>(trail))) continue;
      const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
      const char16_t expected = IconvDecode(decoder, pair);
      EXPECT_EQ(tables.Decode(static_cast<std::uint16_t>(lead << 8 | trail)), expected)
          << "code " << std::hex << (lead << 8 | trail);
      if (expected) decoded.push_back(expected);
      ++codes;
    }
  }
  EXPECT_EQ(codes, (255 - 60) + 60 * 188);  // every byte but the leads, and every lead with every trail
  EXPECT_GT(decoded.size(), 9000u);

  // Every character: what it reads back from is written as iconv writes it;
  // the one-way characters too; the rest, ¥ and ‾ included, not at all.
  std::sort(decoded.begin(), decoded.end());
  for (unsigned u = 1; u < 0x10000; ++u) {
    const char16_t c = static_cast<char16_t>(u);
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const bool readBack = std::binary_search(decoded.begin(), decoded.end(), c);
    const bool oneWay = std::find(std::begin(cp932::kOneWayCharacters), std::end(cp932::kOneWayCharacters), c) !=
                        std::end(cp932::kOneWayCharacters);
    const std::uint16_t expected = (readBack || oneWay) ? IconvEncode(encoder, c) : 0;
    EXPECT_EQ(tables.Encode(c), expected) << "U+" << std::hex << u;
  }
}

}  // namespace
}  // namespace qv
