#include "builder/WrapLines.h"

#include <cstddef>
#include <limits>

#include "text/Sjis.h"

namespace qv {
namespace {

bool IsBlankAt(std::string_view text, std::size_t pos, std::size_t len) {
  if (len == 1) return text[pos] == ' ';
  return static_cast<unsigned char>(text[pos]) == 0x81 &&
         static_cast<unsigned char>(text[pos + 1]) == 0x40;
}

int ClampToInt(long long v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace

std::size_t WrapRowLength(std::string_view text, double width, const TextMeasurer& measurer,
                          const FontSpec& font) {
  std::size_t breakAfter = 0;  // end of the last break opportunity, 0 for none
  bool holdsNonBlank = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t len = CharLength(text, pos);
    const std::size_t end = pos + len;
    if (IsBlankAt(text, pos, len)) {
      if (holdsNonBlank) breakAfter = end;
      pos = end;
      continue;
    }
    if (measurer.Width(text.substr(0, end), font) > width) {
      if (breakAfter > 0) return breakAfter;
      return pos > 0 ? pos : end;
    }
    holdsNonBlank = true;
    if (len == 2) breakAfter = end;
    pos = end;
  }
  return text.size();
}

WrapOutcome WrapLines(std::vector<SjisString>& list, int left, int right, int y, int bottom,
                      int pitch, const TextMeasurer& measurer, const FontSpec& font) {
  WrapOutcome out;
  const long long room = static_cast<long long>(bottom) - y;
  const double width = static_cast<double>(right) - left;
  long long r = 0;
  auto rowFits = [&] { return r == 0 || r * pitch <= room; };
  auto rowY = [&] { return ClampToInt(y + r * pitch); };

  std::size_t consumed = 0;  // strings drawn completely, removed at the end
  while (consumed < list.size() && rowFits()) {
    SjisString& head = list[consumed];
    if (head.empty()) {
      ++r;
      ++consumed;
      continue;
    }
    std::size_t done = 0;
    while (done < head.size() && rowFits()) {
      const std::string_view rest = std::string_view(head).substr(done);
      const std::size_t len = WrapRowLength(rest, width, measurer, font);
      out.rows.push_back({left, rowY(), SjisString(rest.substr(0, len))});
      done += len;
      ++r;
    }
    if (done < head.size()) {
      head.erase(0, done);
      break;
    }
    ++consumed;
  }
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(consumed));
  out.y = rowY();
  return out;
}

}  // namespace qv
