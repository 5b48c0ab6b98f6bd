#include "text/RubyNotation.h"

#include <algorithm>
#include <vector>

#include "text/Sjis.h"

namespace qv {
namespace {

constexpr std::string_view kBar = "\x81\x62";           // ｜
constexpr std::string_view kOpen = "\x81\x73";          // 《
constexpr std::string_view kClose = "\x81\x74";         // 》
constexpr std::string_view kNoteOpen = "\x81\x6D\x81\x94";  // ［＃
constexpr std::string_view kSquareOpen = "\x81\x6D";    // ［
constexpr std::string_view kSquareClose = "\x81\x6E";   // ］
constexpr std::string_view kGaijiMark = "\x81\xA6";     // ※

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

bool At(std::string_view text, std::size_t pos, std::string_view what) {
  return text.substr(pos, what.size()) == what;
}

// The end of the line that holds pos (where its line break starts).
std::size_t LineEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size() && !IsLineBreak(text[pos])) pos += CharLength(text, pos);
  return pos;
}

// Where each ［ of a line is closed: the position after the ］ that brings
// the square brackets opened from it back to none (inner ones nest), found
// for the whole line at once. Looking ahead from every ［＃ instead takes time
// that grows with the square of the line when notes are left open.
class NoteEnds {
 public:
  NoteEnds(std::string_view text, std::size_t begin, std::size_t end) {
    std::vector<std::size_t> open;  // indices into squares_ not yet closed
    for (std::size_t at = begin; at < end; at += CharLength(text, at)) {
      if (At(text, at, kSquareOpen)) {
        open.push_back(squares_.size());
        squares_.push_back({at, std::string_view::npos});
      } else if (At(text, at, kSquareClose) && !open.empty()) {
        squares_[open.back()].end = at + kSquareClose.size();
        open.pop_back();
      }
    }
  }

  // The end of the editor's note that opens at pos (after its ］), or npos
  // when it is not closed before limit.
  std::size_t EndOf(std::size_t pos, std::size_t limit) const {
    const auto square = std::lower_bound(squares_.begin(), squares_.end(), pos,
                                         [](const Square& s, std::size_t p) { return s.begin < p; });
    if (square == squares_.end() || square->begin != pos || square->end == std::string_view::npos) {
      return std::string_view::npos;
    }
    return square->end - kSquareClose.size() < limit ? square->end : std::string_view::npos;
  }

 private:
  struct Square {
    std::size_t begin;
    std::size_t end;
  };
  std::vector<Square> squares_;  // every ［ of the line, in order
};

// Where the reading that opens at pos ends (the 》), or npos when another 《
// or the line's end comes first.
std::size_t ReadingEnd(std::string_view text, std::size_t pos, std::size_t lineEnd) {
  for (std::size_t at = pos + kOpen.size(); at < lineEnd; at += CharLength(text, at)) {
    if (At(text, at, kClose)) return at;
    if (At(text, at, kOpen)) return std::string_view::npos;
  }
  return std::string_view::npos;
}

class LineParser {
 public:
  LineParser(std::string_view text, RubyNotation& out) : text_(text), out_(out) {}

  void Parse(std::size_t begin, std::size_t end) {
    const NoteEnds noteEnds(text_, begin, end);
    std::size_t bar = std::string_view::npos;  // the latest ｜ no 《 has taken
    BaseKind runKind = BaseKind::None;
    std::size_t runStart = begin;
    for (std::size_t pos = begin; pos < end;) {
      if (At(text_, pos, kBar)) {
        bar = pos;
        runKind = BaseKind::None;
        pos += kBar.size();
        continue;
      }
      if (At(text_, pos, kNoteOpen)) {
        const std::size_t noteEnd = noteEnds.EndOf(pos, end);
        if (noteEnd != std::string_view::npos) {
          // A note alone ends a run.
          out_.notes.push_back({pos, noteEnd});
          runKind = BaseKind::None;
          pos = noteEnd;
          continue;
        }
      }
      if (At(text_, pos, kGaijiMark) && At(text_, pos + kGaijiMark.size(), kNoteOpen)) {
        const std::size_t noteEnd = noteEnds.EndOf(pos + kGaijiMark.size(), end);
        if (noteEnd != std::string_view::npos) {
          // A ※ with its note is a kanji the code page lacks.
          out_.notes.push_back({pos + kGaijiMark.size(), noteEnd});
          if (runKind != BaseKind::Kanji) runStart = pos;
          runKind = BaseKind::Kanji;
          pos = noteEnd;
          continue;
        }
      }
      if (At(text_, pos, kOpen)) {
        const std::size_t close = ReadingEnd(text_, pos, end);
        const std::size_t readingBegin = pos + kOpen.size();
        std::size_t baseBegin = std::string_view::npos;
        std::size_t markBegin = 0;
        if (bar != std::string_view::npos) {
          baseBegin = bar + kBar.size();
          markBegin = bar;
        } else if (runKind != BaseKind::None) {
          baseBegin = markBegin = runStart;
        }
        if (close != std::string_view::npos && close > readingBegin &&
            baseBegin != std::string_view::npos && baseBegin < pos) {
          // Notes inside the reading are notes all the same.
          for (std::size_t at = readingBegin; at < close;) {
            const std::size_t noteEnd =
                At(text_, at, kNoteOpen) ? noteEnds.EndOf(at, close) : std::string_view::npos;
            if (noteEnd != std::string_view::npos) {
              out_.notes.push_back({at, noteEnd});
              at = noteEnd;
            } else {
              at += CharLength(text_, at);
            }
          }
          out_.rubies.push_back({markBegin, baseBegin, pos, readingBegin, close, close + kClose.size()});
          bar = std::string_view::npos;
          runKind = BaseKind::None;
          pos = close + kClose.size();
          continue;
        }
      }
      const BaseKind kind = BaseKindOf(text_.substr(pos));
      if (kind != runKind || kind == BaseKind::None) runStart = pos;
      runKind = kind;
      pos += CharLength(text_, pos);
    }
  }

 private:
  std::string_view text_;
  RubyNotation& out_;
};

bool IsHyphenLine(std::string_view line) {
  if (line.size() < 10) return false;
  for (const char c : line) {
    if (c != '-') return false;
  }
  return true;
}

// True when one of text's characters starts what.
bool HoldsChar(std::string_view text, std::string_view what) {
  for (std::size_t at = 0; at < text.size(); at += CharLength(text, at)) {
    if (At(text, at, what)) return true;
  }
  return false;
}

}  // namespace

BaseKind BaseKindOf(std::string_view text) {
  if (text.empty()) return BaseKind::None;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (CharLength(text, 0) == 1) {
    if ((lead >= '0' && lead <= '9') || (lead >= 'A' && lead <= 'Z') || (lead >= 'a' && lead <= 'z')) {
      return BaseKind::Latin;
    }
    if (lead >= 0xA6 && lead <= 0xDF) return BaseKind::Katakana;  // half-width katakana
    return BaseKind::None;
  }
  const auto trail = static_cast<unsigned char>(text[1]);
  const unsigned code = lead << 8 | trail;
  // 々 〆 〇, and ヶ, count as kanji.
  if (code == 0x8158 || code == 0x8159 || code == 0x815A || code == 0x8396) return BaseKind::Kanji;
  if ((code >= 0x889F && code <= 0x9FFC) || (code >= 0xE040 && code <= 0xEAA4) ||
      (code >= 0xED40 && code <= 0xEEFC) || (code >= 0xFA5C && code <= 0xFC4B)) {
    return BaseKind::Kanji;
  }
  // ゝ ゞ with the hiragana, ヽ ヾ and the prolonged sound mark ー with the katakana.
  if ((code >= 0x829F && code <= 0x82F1) || code == 0x8154 || code == 0x8155) return BaseKind::Hiragana;
  if ((code >= 0x8340 && code <= 0x8395) || code == 0x8152 || code == 0x8153 || code == 0x815B) {
    return BaseKind::Katakana;
  }
  if ((code >= 0x824F && code <= 0x8258) || (code >= 0x8260 && code <= 0x8279) ||
      (code >= 0x8281 && code <= 0x829A)) {
    return BaseKind::Latin;
  }
  return BaseKind::None;
}

RubyNotation ParseRubyNotation(std::string_view text) {
  RubyNotation out;
  LineParser parser(text, out);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = LineEnd(text, pos);
    parser.Parse(pos, end);
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  return out;
}

std::optional<NotationSpan> AozoraMarksList(std::string_view text) {
  // The list stands near the head, after the title and the author.
  constexpr int kHeadLines = 40;
  std::size_t open = std::string_view::npos;
  int line = 0;
  for (std::size_t pos = 0; pos < text.size(); ++line) {
    const std::size_t end = LineEnd(text, pos);
    std::size_t next = end;
    if (next < text.size() && text[next] == '\r') ++next;
    if (next < text.size() && text[next] == '\n') ++next;
    if (IsHyphenLine(text.substr(pos, end - pos))) {
      if (open != std::string_view::npos) {
        const std::string_view inside = text.substr(open, pos - open);
        const bool namesAMark = HoldsChar(inside, kOpen) || HoldsChar(inside, kBar) || HoldsChar(inside, kNoteOpen);
        if (!namesAMark) return std::nullopt;
        return NotationSpan{open, next};
      }
      open = pos;
    } else if (open == std::string_view::npos && line >= kHeadLines) {
      return std::nullopt;
    }
    pos = next;
  }
  return std::nullopt;
}

}  // namespace qv
