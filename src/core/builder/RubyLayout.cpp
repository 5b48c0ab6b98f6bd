#include "builder/RubyLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "builder/PageArithmetic.h"
#include "builder/WrapLines.h"
#include "text/Sjis.h"

namespace qv {
namespace {

// A base spread by its reading: bytes [begin, end) of a text, `extra` wider
// than its characters.
struct Spread {
  std::size_t begin = 0;
  std::size_t end = 0;
  double extra = 0;
};


std::size_t CharCount(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) ++n;
  return n;
}

// Widths of a text being cut into rows, with its bases spread: the row cutting
// measures the rest of a line (and parts of it) through this. A part is found
// in the rest by where it lies in memory, as the cutting hands on views of it.
class SpreadMeasurer : public TextMeasurer {
 public:
  SpreadMeasurer(const TextMeasurer& inner, std::string_view rest, std::vector<Spread> spreads)
      : inner_(inner), rest_(rest), spreads_(std::move(spreads)) {}

  double Width(std::string_view text, const FontSpec& font) const override {
    double width = inner_.Width(text, font);
    const std::size_t at = OffsetOf(text);
    if (at == kOutside) return width;
    for (const Spread& s : spreads_) {
      if (s.begin >= at && s.end <= at + text.size()) width += s.extra;
    }
    return width;
  }

  std::vector<double> PrefixWidths(std::string_view text, const FontSpec& font) const override {
    std::vector<double> widths = inner_.PrefixWidths(text, font);
    const std::size_t at = OffsetOf(text);
    if (at == kOutside || spreads_.empty()) return widths;
    double done = 0;  // the extra of the spreads behind
    std::size_t next = 0;
    std::size_t i = 0;
    for (std::size_t pos = 0; pos < text.size() && i < widths.size(); ++i) {
      pos += CharLength(text, pos);
      const std::size_t end = at + pos;
      while (next < spreads_.size() && spreads_[next].end <= end) {
        if (spreads_[next].begin >= at) done += spreads_[next].extra;
        ++next;
      }
      double part = 0;  // a share of the spread this character is inside
      if (next < spreads_.size() && spreads_[next].begin < end && spreads_[next].begin >= at) {
        const Spread& s = spreads_[next];
        const std::string_view base = rest_.substr(s.begin, s.end - s.begin);
        part = s.extra * static_cast<double>(CharCount(base.substr(0, end - s.begin))) /
               static_cast<double>(CharCount(base));
      }
      widths[i] += done + part;
    }
    return widths;
  }

 private:
  static constexpr std::size_t kOutside = std::numeric_limits<std::size_t>::max();

  std::size_t OffsetOf(std::string_view text) const {
    if (text.data() < rest_.data() || text.data() + text.size() > rest_.data() + rest_.size()) return kOutside;
    return static_cast<std::size_t>(text.data() - rest_.data());
  }

  const TextMeasurer& inner_;
  std::string_view rest_;
  std::vector<Spread> spreads_;  // by begin, in offsets of rest_
};

// The width of a row's text up to each character boundary.
class RowAdvances {
 public:
  RowAdvances(std::string_view row, const TextMeasurer& measurer, const FontSpec& font)
      : widths_(measurer.PrefixWidths(row, font)) {
    for (std::size_t pos = 0; pos < row.size();) {
      pos += CharLength(row, pos);
      ends_.push_back(pos);
    }
  }
  double At(std::size_t offset) const {
    if (offset == 0) return 0;
    const auto it = std::lower_bound(ends_.begin(), ends_.end(), offset);
    const auto i = static_cast<std::size_t>(it - ends_.begin());
    return i < widths_.size() ? widths_[i] : (widths_.empty() ? 0 : widths_.back());
  }

 private:
  std::vector<double> widths_;
  std::vector<std::size_t> ends_;
};

}  // namespace

FontSpec ReadingFont(const FontSpec& font) {
  FontSpec reading = font;
  const long long h = font.height;
  reading.height = ClampToInt(h < 0 ? -((-h + 1) / 2) : (h + 1) / 2);
  return reading;
}

int EmOf(const FontSpec& font) {
  return font.height < 0 ? ClampToInt(-static_cast<long long>(font.height)) : font.height;
}

int RubyRowDrop(const FontSpec& font, int pitch) {
  const long long room = static_cast<long long>(pitch) - EmOf(font);
  return ClampToInt(std::max(0LL, EmOf(ReadingFont(font)) - room));
}

std::vector<RubyPiece> LayRubyRow(std::string_view row, const std::vector<Ruby>& rubies,
                                  const TextMeasurer& measurer, const FontSpec& font,
                                  const std::vector<double>* readingWidths) {
  std::vector<RubyPiece> pieces;
  if (rubies.empty()) {
    if (!row.empty()) pieces.push_back({0, SjisString(row), false});
    return pieces;
  }
  const FontSpec readingFont = ReadingFont(font);
  const RowAdvances advances(row, measurer, font);
  double shift = 0;  // what the spread bases before add
  std::size_t pos = 0;
  // Text that runs on where the text before ends (no spread base between)
  // joins its piece: a row is drawn in as few pieces as its spread bases allow.
  std::size_t open = std::string::npos;  // the piece text runs on in
  const auto addText = [&](std::size_t begin, std::size_t end) {
    if (open != std::string::npos) {
      pieces[open].text.append(row.substr(begin, end - begin));
    } else {
      open = pieces.size();
      pieces.push_back({advances.At(begin) + shift, SjisString(row.substr(begin, end - begin))});
    }
  };
  for (std::size_t k = 0; k < rubies.size(); ++k) {
    const Ruby& ruby = rubies[k];
    if (ruby.begin > pos) addText(pos, ruby.begin);
    const std::string_view base = row.substr(ruby.begin, ruby.end - ruby.begin);
    const double start = advances.At(ruby.begin) + shift;
    const double baseWidth = advances.At(ruby.end) - advances.At(ruby.begin);
    const double readingWidth =
        readingWidths && k < readingWidths->size() ? (*readingWidths)[k] : measurer.Width(ruby.reading, readingFont);
    const double extra = std::max(0.0, readingWidth - baseWidth);
    if (extra == 0) {
      addText(ruby.begin, ruby.end);
      pieces.push_back({start + (baseWidth - readingWidth) / 2, ruby.reading, true});
    } else {
      open = std::string::npos;
      // 1:2:1: half a share before the first character and after the last.
      const double n = static_cast<double>(CharCount(base));
      std::size_t i = 0;
      for (std::size_t at = 0; at < base.size(); ++i) {
        const std::size_t len = CharLength(base, at);
        const double along = advances.At(ruby.begin + at) - advances.At(ruby.begin) +
                             extra * (2.0 * static_cast<double>(i) + 1.0) / (2.0 * n);
        pieces.push_back({start + along, SjisString(base.substr(at, len))});
        at += len;
      }
      pieces.push_back({start, ruby.reading, true});
    }
    shift += extra;
    pos = ruby.end;
  }
  if (pos < row.size()) addText(pos, row.size());
  return pieces;
}

RubyWrapOutcome WrapRubyLines(std::vector<RubyLine>& list, int left, int right, int y, int bottom, int pitch,
                              const TextMeasurer& measurer, const FontSpec& font, Typesetting* typesetting) {
  RubyWrapOutcome out;
  const FontSpec readingFont = ReadingFont(font);
  const long long room = static_cast<long long>(bottom) - y;
  const double width = static_cast<double>(right) - left;
  const int drop = RubyRowDrop(font, pitch);
  // A reading's em box stands on its base's.
  const double rise = measurer.EmBoxTop(font) - EmOf(readingFont) - measurer.EmBoxTop(readingFont);
  long long r = 0;
  long long moved = 0;  // how far rows with readings moved down
  auto rowFits = [&](bool readings) {
    return r == 0 || r * pitch + moved + (readings ? drop : 0) <= room;
  };

  std::size_t consumed = 0;
  bool full = false;
  while (consumed < list.size() && !full) {
    RubyLine& head = list[consumed];
    if (head.text.empty()) {
      if (!rowFits(false)) break;
      ++r;
      ++consumed;
      continue;
    }
    // A base is as wide as its reading when that is longer.
    std::vector<Spread> spreads;
    std::vector<double> readingWidths;
    std::vector<KeepSpan> bases;
    for (const Ruby& ruby : head.rubies) {
      const std::string_view base = std::string_view(head.text).substr(ruby.begin, ruby.end - ruby.begin);
      readingWidths.push_back(measurer.Width(ruby.reading, readingFont));
      spreads.push_back({ruby.begin, ruby.end, std::max(0.0, readingWidths.back() - measurer.Width(base, font))});
      bases.push_back({ruby.begin, ruby.end});
    }
    std::vector<KeepSpan> keep;
    if (typesetting) {
      if (consumed == 0) bases.insert(bases.end(), typesetting->headKeep.begin(), typesetting->headKeep.end());
      keep = KeepSpansOf(head.text, bases);
    }
    std::size_t done = 0;
    std::size_t nextRuby = 0;  // the first reading not yet drawn
    while (done < head.text.size()) {
      const std::string_view rest = std::string_view(head.text).substr(done);
      std::vector<Spread> restSpreads;
      for (std::size_t k = nextRuby; k < spreads.size(); ++k) {
        restSpreads.push_back({spreads[k].begin - done, spreads[k].end - done, spreads[k].extra});
      }
      const SpreadMeasurer spread(measurer, rest, std::move(restSpreads));
      std::size_t len = typesetting ? TypesetRowLength(rest, width, spread, font, keep, done)
                                    : WrapRowLength(rest, width, spread, font);
      // Not inside a base: before it, unless it alone is wider than a row.
      std::vector<Ruby> rowRubies;
      std::vector<double> rowReadingWidths;
      for (std::size_t k = nextRuby; k < head.rubies.size(); ++k) {
        Ruby& ruby = head.rubies[k];
        if (ruby.begin >= done + len) break;
        if (ruby.end > done + len) {
          if (ruby.begin > done) {
            len = ruby.begin - done;
            break;
          }
          ruby.reading.clear();  // split over rows: no reading
          continue;
        }
        if (!ruby.reading.empty()) {
          rowRubies.push_back({ruby.begin - done, ruby.end - done, ruby.reading});
          rowReadingWidths.push_back(readingWidths[k]);
        }
      }
      const bool readings = !rowRubies.empty();
      if (!rowFits(readings)) {
        full = true;
        break;
      }
      if (readings) moved += drop;
      const int rowY = ClampToInt(y + r * pitch + moved);
      for (RubyPiece& piece : LayRubyRow(rest.substr(0, len), rowRubies, measurer, font, &rowReadingWidths)) {
        const int x = ClampToInt(left + std::llround(piece.along));
        const int pieceY = piece.reading ? ClampToInt(rowY + std::llround(rise)) : rowY;
        out.texts.push_back({x, pieceY, std::move(piece.text), piece.reading});
      }
      done += len;
      while (nextRuby < head.rubies.size() && head.rubies[nextRuby].begin < done) ++nextRuby;
      ++r;
    }
    if (done < head.text.size()) {
      // The rest goes back with its readings.
      head.text.erase(0, done);
      std::vector<Ruby> rest;
      for (std::size_t k = nextRuby; k < head.rubies.size(); ++k) {
        Ruby ruby = head.rubies[k];
        if (ruby.reading.empty()) continue;
        rest.push_back({ruby.begin - done, ruby.end - done, std::move(ruby.reading)});
      }
      head.rubies = std::move(rest);
      if (typesetting && consumed == 0) DropDrawnSpans(typesetting->headKeep, done);
      break;
    }
    ++consumed;
  }
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(consumed));
  if (typesetting && consumed > 0) typesetting->headKeep.clear();
  out.y = ClampToInt(y + r * pitch + moved);
  return out;
}

}  // namespace qv
