#include "builder/WrapLines.h"

#include <algorithm>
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
  // The first character whose prefix is wider than the row is found by
  // measuring a few prefixes (a text only grows wider as characters are
  // added), not every one: a search that doubles its step, then halves it.
  std::vector<std::size_t> ends;  // ends[i]: byte end of character i
  std::size_t scanned = 0;
  auto extendTo = [&](std::size_t count) {
    while (ends.size() < count && scanned < text.size()) {
      scanned += CharLength(text, scanned);
      ends.push_back(scanned);
    }
  };
  auto startOf = [&](std::size_t i) { return i == 0 ? std::size_t{0} : ends[i - 1]; };
  auto tooWide = [&](std::size_t i) { return measurer.Width(text.substr(0, ends[i]), font) > width; };

  std::size_t lo = 0;  // every character before lo fits
  std::size_t hi = 0;
  for (std::size_t step = 16;; step *= 2) {
    extendTo(lo + step);
    if (ends.empty()) return text.size();
    const std::size_t probe = std::min(lo + step, ends.size()) - 1;
    if (tooWide(probe)) {
      hi = probe;
      break;
    }
    if (ends.back() == text.size()) return text.size();  // the whole text fits
    lo = probe + 1;
  }
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (tooWide(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  // Blanks never count as not fitting: the cut comes before the first
  // non-blank character from there on.
  std::size_t cut = lo;
  for (;; ++cut) {
    extendTo(cut + 1);
    if (cut >= ends.size()) return text.size();  // only blanks follow: they hang
    const std::size_t start = startOf(cut);
    if (!IsBlankAt(text, start, ends[cut] - start)) break;
  }
  // Break after the last blank, ideographic blank or double-byte character
  // before the cut, once the row holds a non-blank.
  std::size_t breakAfter = 0;
  bool holdsNonBlank = false;
  for (std::size_t i = 0; i < cut; ++i) {
    const std::size_t start = startOf(i);
    const std::size_t len = ends[i] - start;
    if (IsBlankAt(text, start, len)) {
      if (holdsNonBlank) breakAfter = ends[i];
      continue;
    }
    holdsNonBlank = true;
    if (len == 2) breakAfter = ends[i];
  }
  if (breakAfter > 0) return breakAfter;
  const std::size_t cutStart = startOf(cut);
  return cutStart > 0 ? cutStart : ends[cut];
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
