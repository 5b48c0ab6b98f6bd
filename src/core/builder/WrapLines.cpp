#include "builder/WrapLines.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "builder/PageArithmetic.h"
#include "builder/TypesetWrap.h"
#include "text/Sjis.h"

namespace qv {
namespace {

bool IsBlankAt(std::string_view text, std::size_t pos, std::size_t len) {
  if (len == 1) return text[pos] == ' ';
  return static_cast<unsigned char>(text[pos]) == 0x81 &&
         static_cast<unsigned char>(text[pos + 1]) == 0x40;
}

}  // namespace

std::size_t WrapRowLength(std::string_view text, double width, const TextMeasurer& measurer,
                          const FontSpec& font) {
  // The widths of the row's prefixes are taken from a window of characters at
  // the head of the text, one measurement for the whole window; the window
  // doubles until it holds a character that does not fit or the text's end.
  std::vector<std::size_t> ends;  // ends[i]: byte end of character i
  std::vector<double> widths;     // widths[i]: width of characters 0..i
  std::size_t first = 0;          // the first character wider than the row
  for (std::size_t window = 64;; window *= 2) {
    ends.clear();
    for (std::size_t pos = 0; pos < text.size() && ends.size() < window;) {
      pos += CharLength(text, pos);
      ends.push_back(pos);
    }
    if (ends.empty()) return text.size();
    widths = measurer.PrefixWidths(text.substr(0, ends.back()), font);
    first = 0;
    while (first < ends.size() && first < widths.size() && widths[first] <= width) ++first;
    if (first < ends.size()) break;
    if (ends.back() == text.size()) return text.size();  // the whole text fits
  }
  auto startOf = [&](std::size_t i) { return i == 0 ? std::size_t{0} : ends[i - 1]; };
  // Blanks never count as not fitting: the cut comes before the first
  // non-blank character from there on.
  std::size_t cut = first;
  while (cut < ends.size() && IsBlankAt(text, startOf(cut), ends[cut] - startOf(cut))) ++cut;
  if (cut == ends.size()) {
    // Only blanks to the window's end: the whole run of blanks hangs past the
    // limit, and the row ends before the next non-blank character.
    std::size_t pos = ends.back();
    while (pos < text.size() && IsBlankAt(text, pos, CharLength(text, pos))) pos += CharLength(text, pos);
    return pos;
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
                      int pitch, const TextMeasurer& measurer, const FontSpec& font,
                      Typesetting* typesetting) {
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
    std::vector<KeepSpan> keep;
    if (typesetting) keep = KeepSpansOf(head, consumed == 0 ? typesetting->headKeep : std::vector<KeepSpan>());
    std::size_t done = 0;
    while (done < head.size() && rowFits()) {
      const std::string_view rest = std::string_view(head).substr(done);
      const std::size_t len = typesetting ? TypesetRowLength(rest, width, measurer, font, keep, done)
                                          : WrapRowLength(rest, width, measurer, font);
      out.rows.push_back({left, rowY(), SjisString(rest.substr(0, len))});
      done += len;
      ++r;
    }
    if (done < head.size()) {
      head.erase(0, done);
      if (typesetting && consumed == 0) DropDrawnSpans(typesetting->headKeep, done);
      break;
    }
    ++consumed;
  }
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(consumed));
  if (typesetting && consumed > 0) typesetting->headKeep.clear();  // its string is gone
  out.y = rowY();
  return out;
}

}  // namespace qv
