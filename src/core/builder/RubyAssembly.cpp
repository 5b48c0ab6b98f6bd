#include "builder/RubyAssembly.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "text/RubyNotation.h"
#include "text/Sjis.h"

namespace qv {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

using Span = std::pair<std::size_t, std::size_t>;

// How the holes meet one reading of the text.
struct RubyFate {
  bool shown = true;             // false: the base stays in the row, the reading goes
  std::size_t baseHole = kNone;  // the hole over the base only
  std::size_t readingHole = kNone;
};

bool Overlaps(const Span& hole, const RubyMark& r) {
  if (hole.first == hole.second) return hole.first > r.begin && hole.first < r.end;
  return hole.first < r.end && hole.second > r.begin;
}

// Walks the text once, writing its lines with readings.
class RubyLineWriter {
 public:
  RubyLineWriter(std::string_view text, const std::vector<Span>& spans,
                 const std::vector<SjisString>& replacements, bool marksList)
      : text_(text), spans_(spans), replacements_(replacements) {
    const RubyNotation notation = ParseRubyNotation(text);
    order_.resize(spans.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(),
                     [&spans](std::size_t a, std::size_t b) { return spans[a] < spans[b]; });
    notes_ = notation.notes;
    std::vector<NotationSpan> skip = notation.notes;
    if (marksList) {
      if (const auto list = AozoraMarksList(text)) skip.push_back(*list);
    }
    Classify(notation.rubies, skip);
    std::sort(skip.begin(), skip.end(),
              [](const NotationSpan& a, const NotationSpan& b) { return a.begin < b.begin; });
    // Overlapping parts to leave out become one.
    for (const NotationSpan& s : skip) {
      if (!skip_.empty() && s.begin <= skip_.back().end) {
        skip_.back().end = std::max(skip_.back().end, s.end);
      } else {
        skip_.push_back(s);
      }
    }
    out_.lines.emplace_back();
    out_.blanks.resize(spans.size());
  }

  RubyLines Write() {
    std::size_t pos = 0;
    std::size_t nextHole = 0, nextRuby = 0, nextSkip = 0;
    for (;;) {
      while (nextRuby < kept_.size() && kept_[nextRuby].mark.begin < pos) ++nextRuby;
      while (nextSkip < skip_.size() && skip_[nextSkip].end <= pos) ++nextSkip;
      const std::size_t holeAt = nextHole < order_.size() ? spans_[order_[nextHole]].first : kNone;
      const bool rubyHere = nextRuby < kept_.size() && kept_[nextRuby].mark.begin == pos;
      // A hole that starts with a reading shown is its base's hole, written
      // with it; an empty one there comes before it.
      const bool emptyHoleHere = holeAt == pos && spans_[order_[nextHole]].second == pos;
      if (holeAt <= pos && (!rubyHere || emptyHoleHere)) {
        const std::size_t k = order_[nextHole++];
        WriteHole(k);
        pos = std::max(pos, spans_[k].second);
        continue;
      }
      if (pos >= text_.size()) break;
      if (rubyHere) {
        WriteRuby(kept_[nextRuby]);
        pos = kept_[nextRuby].mark.end;
        // The holes of the base and the reading are written with it.
        while (nextHole < order_.size() && spans_[order_[nextHole]].first < pos) ++nextHole;
        continue;
      }
      if (nextSkip < skip_.size() && skip_[nextSkip].begin <= pos) {
        // Left out, but a hole that starts inside still shows its bracket.
        pos = std::min(skip_[nextSkip].end, holeAt);
        continue;
      }
      if (text_[pos] == '\r' || text_[pos] == '\n') {
        // A CR whose LF a hole takes stands alone, as SplitLines sees it.
        const bool pair = text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n' &&
                          holeAt != pos + 1;
        pos += pair ? 2 : 1;
        if (pos < text_.size() || holeAt != kNone) out_.lines.emplace_back();
        continue;
      }
      // Plain text up to the next thing to do.
      std::size_t end = std::min(text_.size(), holeAt);
      if (nextRuby < kept_.size()) end = std::min(end, kept_[nextRuby].mark.begin);
      if (nextSkip < skip_.size()) end = std::min(end, skip_[nextSkip].begin);
      std::size_t at = pos;
      while (at < end && text_[at] != '\r' && text_[at] != '\n') at += CharLength(text_, at);
      out_.lines.back().text.append(text_.substr(pos, at - pos));
      pos = at;
    }
    if (out_.lines.size() == 1 && out_.lines.back().text.empty() && text_.empty() && order_.empty()) {
      out_.lines.clear();
    }
    return std::move(out_);
  }

 private:
  struct KeptRuby {
    RubyMark mark;
    RubyFate fate;
  };

  void Classify(const std::vector<RubyMark>& rubies, std::vector<NotationSpan>& skip) {
    // Hole ends follow their starts, as holes never overlap.
    std::size_t first = 0;
    for (const RubyMark& r : rubies) {
      while (first < order_.size() && spans_[order_[first]].second <= r.begin &&
             spans_[order_[first]].first < r.begin) {
        ++first;
      }
      RubyFate fate;
      for (std::size_t i = first; i < order_.size() && spans_[order_[i]].first < r.end; ++i) {
        const std::size_t k = order_[i];
        const Span& hole = spans_[k];
        if (!Overlaps(hole, r)) continue;
        if (hole.first <= r.baseBegin && hole.second >= r.end) {
          fate.shown = false;  // the bracket alone: nothing of the reading shows
        } else if ((hole.first == r.begin || hole.first == r.baseBegin) && hole.second == r.baseEnd) {
          fate.baseHole = k;
        } else if ((hole.first == r.readingBegin && hole.second == r.readingEnd) ||
                   (hole.first == r.baseEnd && hole.second == r.end)) {
          fate.readingHole = k;
        } else {
          fate.shown = false;
        }
      }
      if (fate.shown) {
        kept_.push_back({r, fate});
      } else {
        // The base stays in the row; the ｜, the reading and its marks go.
        if (r.begin < r.baseBegin) skip.push_back({r.begin, r.baseBegin});
        skip.push_back({r.baseEnd, r.end});
      }
    }
  }

  // The bytes [begin, end) without the editor's notes in them.
  SjisString WithoutNotes(std::size_t begin, std::size_t end) const {
    SjisString out;
    std::size_t pos = begin;
    const auto first = std::lower_bound(notes_.begin(), notes_.end(), begin,
                                        [](const NotationSpan& n, std::size_t at) { return n.begin < at; });
    for (auto n = first; n != notes_.end() && n->begin < end; ++n) {
      out.append(text_.substr(pos, n->begin - pos));
      pos = std::max(pos, n->end);
    }
    if (pos < end) out.append(text_.substr(pos, end - pos));
    return out;
  }

  void WriteHole(std::size_t k) {
    RubyLine& line = out_.lines.back();
    const RubyLine shown = RubyLineOf(replacements_.at(k));
    out_.blanks[k] = {out_.lines.size() - 1, std::string::npos, line.text.size(), shown.text.size()};
    line.Append(shown);
  }

  void WriteRuby(const KeptRuby& kept) {
    RubyLine& line = out_.lines.back();
    const RubyMark& r = kept.mark;
    const std::size_t lineIndex = out_.lines.size() - 1;
    Ruby ruby;
    ruby.begin = line.text.size();
    if (kept.fate.baseHole != kNone) {
      // A reading over a bracket: an answer inside shows without readings of its own.
      const SjisString base = RubyLineOf(replacements_.at(kept.fate.baseHole)).text;
      out_.blanks[kept.fate.baseHole] = {lineIndex, std::string::npos, ruby.begin, base.size()};
      line.text += base;
    } else {
      line.text += WithoutNotes(r.baseBegin, r.baseEnd);
    }
    ruby.end = line.text.size();
    if (kept.fate.readingHole != kNone) {
      ruby.reading = RubyLineOf(replacements_.at(kept.fate.readingHole)).text;
      out_.blanks[kept.fate.readingHole] = {lineIndex, line.rubies.size(), 0, ruby.reading.size()};
    } else {
      ruby.reading = WithoutNotes(r.readingBegin, r.readingEnd);
    }
    if (ruby.end > ruby.begin && !ruby.reading.empty()) line.rubies.push_back(std::move(ruby));
  }

  std::string_view text_;
  const std::vector<Span>& spans_;
  const std::vector<SjisString>& replacements_;
  std::vector<std::size_t> order_;   // holes by start
  std::vector<NotationSpan> notes_;  // by begin
  std::vector<KeptRuby> kept_;       // readings shown, by begin
  std::vector<NotationSpan> skip_;   // left out, by begin, not overlapping
  RubyLines out_;
};

}  // namespace

RubyLines SetRubyLines(std::string_view text, const std::vector<Span>& spans,
                       const std::vector<SjisString>& replacements, bool marksList) {
  return RubyLineWriter(text, spans, replacements, marksList).Write();
}

RubyLine RubyLineOf(std::string_view notated) {
  static const std::vector<Span> kNoSpans;
  static const std::vector<SjisString> kNoReplacements;
  RubyLines lines = RubyLineWriter(notated, kNoSpans, kNoReplacements, false).Write();
  if (lines.lines.empty()) return {};
  // A string with line breaks in it is one line all the same.
  RubyLine line = std::move(lines.lines.front());
  for (std::size_t i = 1; i < lines.lines.size(); ++i) line.Append(lines.lines[i]);
  return line;
}

}  // namespace qv
