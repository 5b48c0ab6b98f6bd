#pragma once
// Helpers shared by the fuzz targets: the input cut into parts at NUL bytes,
// numbers taken from the input's bytes, and a check that stops the run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace qv::fuzz {

inline void Check(bool promise) {
  if (!promise) __builtin_trap();
}

// The input cut at its first count - 1 NUL bytes: always count parts, the
// missing ones empty.
inline std::vector<std::string_view> CutAtNul(std::string_view input, std::size_t count) {
  std::vector<std::string_view> parts;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const std::size_t cut = input.find('\0');
    if (cut == std::string_view::npos) {
      parts.push_back(input);
      input = {};
    } else {
      parts.push_back(input.substr(0, cut));
      input.remove_prefix(cut + 1);
    }
  }
  parts.push_back(input);
  return parts;
}

// The input cut at every NUL byte: one part more than there are NUL bytes.
inline std::vector<std::string_view> CutAtEveryNul(std::string_view input) {
  std::vector<std::string_view> parts;
  for (std::size_t cut = input.find('\0'); cut != std::string_view::npos; cut = input.find('\0')) {
    parts.push_back(input.substr(0, cut));
    input.remove_prefix(cut + 1);
  }
  parts.push_back(input);
  return parts;
}

// Takes values off the front of some bytes; zeros once they are used up.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  std::uint8_t Byte() {
    if (bytes_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return b;
  }
  std::int32_t Int32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    std::int32_t s;
    std::memcpy(&s, &v, sizeof s);
    return s;
  }
  // A 32-bit number folded into lo..hi: a value already inside stays as it is,
  // so inputs written for the whole range keep their meaning where they can.
  std::int32_t Int32In(std::int32_t lo, std::int32_t hi) {
    const long long span = static_cast<long long>(hi) - lo + 1;
    long long offset = (static_cast<long long>(Int32()) - lo) % span;
    if (offset < 0) offset += span;
    return static_cast<std::int32_t>(lo + offset);
  }

 private:
  std::string_view bytes_;
};

}  // namespace qv::fuzz
