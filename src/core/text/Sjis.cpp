#include "text/Sjis.h"

#include <algorithm>

namespace qv {

std::size_t CharLength(std::string_view s, std::size_t pos) {
  if (pos + 1 < s.size() && IsLeadByte(static_cast<unsigned char>(s[pos])) &&
      IsTrailByte(static_cast<unsigned char>(s[pos + 1]))) {
    return 2;
  }
  // A stray lead byte (damaged text) stands alone, so that a line break or a
  // separator after it is still seen.
  return 1;
}

std::vector<std::size_t> CharStarts(std::string_view s) {
  std::vector<std::size_t> starts;
  starts.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) starts.push_back(i);
  return starts;
}

bool IsCharBoundary(std::string_view s, std::size_t pos) {
  return FloorToCharBoundary(s, pos) == pos;
}

std::size_t FloorToCharBoundary(std::string_view s, std::size_t pos) {
  pos = std::min(pos, s.size());
  // Whether a byte is a second byte depends on what precedes it, so scan from a
  // point known to be a boundary: the byte after the last single-byte-only
  // character (ASCII below 0x40 can never be a second byte).
  std::size_t i = pos;
  while (i > 0 && static_cast<unsigned char>(s[i - 1]) >= 0x40) --i;
  std::size_t last = i;
  while (i < pos) {
    last = i;
    i += CharLength(s, i);
  }
  return i == pos ? pos : last;
}

std::size_t CeilToCharBoundary(std::string_view s, std::size_t pos) {
  pos = std::min(pos, s.size());
  const std::size_t floor = FloorToCharBoundary(s, pos);
  return floor == pos ? pos : floor + CharLength(s, floor);
}

std::size_t FindByte(std::string_view s, char c, std::size_t from) {
  std::size_t i = FloorToCharBoundary(s, from);
  if (i < from) i += CharLength(s, i);
  for (; i < s.size(); i += CharLength(s, i)) {
    if (s[i] == c && CharLength(s, i) == 1) return i;
  }
  return std::string_view::npos;
}

std::size_t FindLastOf(std::string_view s, std::string_view chars) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) {
    if (CharLength(s, i) == 1 && chars.find(s[i]) != std::string_view::npos) found = i;
  }
  return found;
}

std::vector<SjisString> SplitLines(std::string_view text) {
  std::vector<SjisString> lines;
  std::size_t begin = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(begin, i - begin));
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      begin = i;
    } else {
      // Line breaks are single bytes; a second byte is never 0x0A or 0x0D.
      i += CharLength(text, i);
    }
  }
  if (begin < text.size()) lines.emplace_back(text.substr(begin));
  return lines;
}

SjisString JoinLinesCrLf(const std::vector<SjisString>& lines) {
  SjisString out;
  for (const auto& line : lines) {
    out += line;
    out += kCrLf;
  }
  return out;
}

std::string DecimalText(long long value) { return std::to_string(value); }

}  // namespace qv
