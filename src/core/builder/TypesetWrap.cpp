#include "builder/TypesetWrap.h"

#include <algorithm>

#include "builder/LineBreakRules.h"
#include "builder/WrapLines.h"
#include "text/Sjis.h"

namespace qv {
namespace {

bool IsBlankAt(std::string_view text, std::size_t pos) {
  if (text[pos] == ' ') return true;
  return pos + 1 < text.size() && static_cast<unsigned char>(text[pos]) == 0x81 &&
         static_cast<unsigned char>(text[pos + 1]) == 0x40;
}

LineBreakClass ClassAt(std::string_view text, std::size_t pos) {
  return pos < text.size() ? LineBreakClassOf(text.substr(pos)) : LineBreakClass::Ordinary;
}

// The characters at the head of a text up to the first one that does not fit
// in the width: the widths come from a window of characters measured at once,
// doubled until it reaches that character or the text's end.
struct HeadMeasure {
  std::vector<std::size_t> ends;  // ends[i]: byte end of character i
  std::vector<double> widths;     // widths[i]: width of characters 0..i
  std::size_t first = 0;          // the first character wider than the row
  bool allFits = false;
  std::size_t StartOf(std::size_t i) const { return i == 0 ? 0 : ends[i - 1]; }
};

HeadMeasure MeasureHead(std::string_view text, double width, const TextMeasurer& measurer,
                        const FontSpec& font) {
  HeadMeasure m;
  for (std::size_t window = 64;; window *= 2) {
    m.ends.clear();
    for (std::size_t pos = 0; pos < text.size() && m.ends.size() < window;) {
      pos += CharLength(text, pos);
      m.ends.push_back(pos);
    }
    m.widths = measurer.PrefixWidths(text.substr(0, m.ends.back()), font);
    m.first = 0;
    while (m.first < m.ends.size() && m.first < m.widths.size() && m.widths[m.first] <= width) ++m.first;
    if (m.first < m.ends.size()) return m;
    if (m.ends.back() == text.size()) {
      m.allFits = true;
      return m;
    }
  }
}

// Where the rules of one row are checked: the text, its measured head and the
// spans that must stay whole.
class RowBreaker {
 public:
  RowBreaker(std::string_view text, double width, const TextMeasurer& measurer, const FontSpec& font,
             const std::vector<KeepSpan>& keep, std::size_t keepOffset, const HeadMeasure& head)
      : text_(text), width_(width), measurer_(measurer), font_(font), keep_(keep),
        keepOffset_(keepOffset), head_(head) {}

  // The row's end, or 0 when no break follows the rules.
  std::size_t Find() {
    // Blanks never count as not fitting: the cut comes before the first
    // non-blank character from the first one that does not fit.
    std::size_t cut = head_.StartOf(head_.first);
    while (cut < text_.size() && IsBlankAt(text_, cut)) cut += CharLength(text_, cut);
    if (cut == text_.size()) return cut;

    if (const std::size_t hung = Hang(cut)) return hung;
    // Break points before the cut: the cut itself, then the start of every
    // earlier non-blank character, latest first. The rules with a break point
    // first, then the rules alone (a break inside a word).
    for (const bool needBreakPoint : {true, false}) {
      if (Allowed(cut, head_.first, needBreakPoint)) return cut;
      for (std::size_t i = head_.first; i-- > 1;) {
        const std::size_t p = head_.StartOf(i);
        if (p < cut && !IsBlankAt(text_, p) && Allowed(p, i, needBreakPoint)) return p;
      }
    }
    return 0;
  }

 private:
  // A full stop or comma at the cut hangs past the limit, with the blanks
  // after it, when the next row may start after them.
  std::size_t Hang(std::size_t cut) const {
    if (ClassAt(text_, cut) != LineBreakClass::Hanging) return 0;
    std::size_t end = cut + CharLength(text_, cut);
    while (end < text_.size() && IsBlankAt(text_, end)) end += CharLength(text_, end);
    if (end < text_.size() && MayNotStartRow(ClassAt(text_, end))) return 0;
    if (InsideKeptSpan(end)) return 0;
    return end;
  }

  // A break before character index i at byte p (p may lie past the measured
  // head when blanks run on; i is then head_.first).
  bool Allowed(std::size_t p, std::size_t i, bool needBreakPoint) const {
    // The last non-blank character before p, which the row ends with.
    std::size_t last = i;
    while (last > 0 && IsBlankAt(text_, head_.StartOf(last - 1))) --last;
    if (last == 0) return false;  // the row would hold only blanks
    const std::size_t lastStart = head_.StartOf(last - 1);
    const LineBreakClass lastClass = ClassAt(text_, lastStart);
    const LineBreakClass nextClass = ClassAt(text_, p);
    if (MayNotStartRow(nextClass) || MayNotEndRow(lastClass)) return false;
    if (InsideKeptSpan(p)) return false;
    if (!needBreakPoint) return true;
    const bool afterBlank = last < i || p > head_.StartOf(i);
    return afterBlank || head_.ends[last - 1] - lastStart == 2 || CharLength(text_, p) == 2 ||
           lastClass == LineBreakClass::Closing || lastClass == LineBreakClass::Hanging ||
           nextClass == LineBreakClass::Opening;
  }

  // Inside a span (of the part not yet drawn) that fits in a row by itself.
  bool InsideKeptSpan(std::size_t p) const {
    const std::size_t at = p + keepOffset_;
    for (std::size_t k = 0; k < keep_.size() && keep_[k].begin < at; ++k) {
      const KeepSpan& span = keep_[k];
      if (span.end <= at || span.begin < keepOffset_) continue;
      if (SpanFits(k)) return true;
    }
    return false;
  }

  // Break points are tried latest first, so one span is asked about again and
  // again: its answer is kept.
  bool SpanFits(std::size_t k) const {
    if (k != fitsSpan_) {
      fits_ = SpanWidth(keep_[k]) <= width_;
      fitsSpan_ = k;
    }
    return fits_;
  }

  // From the measured head when the span lies in it, else measured alone.
  double SpanWidth(const KeepSpan& span) const {
    const std::size_t begin = span.begin - keepOffset_;
    const std::size_t end = span.end - keepOffset_;
    const auto last = std::lower_bound(head_.ends.begin(), head_.ends.end(), end);
    if (last != head_.ends.end() && *last == end &&
        static_cast<std::size_t>(last - head_.ends.begin()) < head_.widths.size()) {
      const std::size_t lastIndex = static_cast<std::size_t>(last - head_.ends.begin());
      if (begin == 0) return head_.widths[lastIndex];
      const auto before = std::lower_bound(head_.ends.begin(), head_.ends.end(), begin);
      if (before != head_.ends.end() && *before == begin) {
        return head_.widths[lastIndex] - head_.widths[static_cast<std::size_t>(before - head_.ends.begin())];
      }
    }
    return measurer_.Width(text_.substr(begin, end - begin), font_);
  }

  std::string_view text_;
  double width_;
  const TextMeasurer& measurer_;
  const FontSpec& font_;
  const std::vector<KeepSpan>& keep_;
  std::size_t keepOffset_;
  const HeadMeasure& head_;
  mutable std::size_t fitsSpan_ = static_cast<std::size_t>(-1);
  mutable bool fits_ = false;
};

}  // namespace

std::vector<KeepSpan> BracketSpans(std::string_view text) {
  std::vector<KeepSpan> spans;
  std::size_t open = std::string_view::npos;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
    if (text[pos] == '(') {
      open = pos;
    } else if (text[pos] == ')' && open != std::string_view::npos) {
      const std::string_view inside = text.substr(open + 1, pos - open - 1);
      bool blank = true;
      for (std::size_t at = 0; at < inside.size() && blank; at += CharLength(inside, at)) {
        blank = IsBlankAt(inside, at);
      }
      const bool answer = inside.size() >= 3 && inside.front() == ' ' && inside.back() == ' ';
      if (blank || answer) spans.push_back({open, pos + 1});
      open = std::string_view::npos;
    }
  }
  return spans;
}

std::vector<KeepSpan> KeepSpansOf(std::string_view text, const std::vector<KeepSpan>& extra) {
  std::vector<KeepSpan> spans = BracketSpans(text);
  if (extra.empty()) return spans;
  spans.insert(spans.end(), extra.begin(), extra.end());
  std::sort(spans.begin(), spans.end(),
            [](const KeepSpan& a, const KeepSpan& b) { return a.begin < b.begin; });
  return spans;
}

void DropDrawnSpans(std::vector<KeepSpan>& spans, std::size_t drawn) {
  std::vector<KeepSpan> rest;
  for (const KeepSpan& span : spans) {
    if (span.end <= drawn) continue;
    rest.push_back({std::max(span.begin, drawn) - drawn, span.end - drawn});
  }
  spans = std::move(rest);
}

std::size_t TypesetRowLength(std::string_view text, double width, const TextMeasurer& measurer,
                             const FontSpec& font, const std::vector<KeepSpan>& keep,
                             std::size_t keepOffset) {
  if (text.empty()) return 0;
  const HeadMeasure head = MeasureHead(text, width, measurer, font);
  if (head.allFits) return text.size();
  if (head.StartOf(head.first) > 0) {
    const std::size_t end = RowBreaker(text, width, measurer, font, keep, keepOffset, head).Find();
    if (end > 0) return end;
  }
  // No break follows the rules (or the first character alone is wider than
  // the row): the row ends as without them.
  return WrapRowLength(text, width, measurer, font);
}

int TypesetRowCount(std::string_view text, double width, const TextMeasurer& measurer,
                    const FontSpec& font) {
  if (text.empty()) return 1;
  const std::vector<KeepSpan> keep = BracketSpans(text);
  int rows = 0;
  for (std::size_t done = 0; done < text.size(); ++rows) {
    done += TypesetRowLength(text.substr(done), width, measurer, font, keep, done);
  }
  return rows;
}

}  // namespace qv
