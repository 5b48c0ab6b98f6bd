// Feeds a question text to the reading of its notation (the Aozora Bunko
// readings and editor's notes) and to the readings of one string as a choice
// or an answer holds them.
//
// Stops on a broken promise besides sanitizer reports: a reading whose marks
// are not where it says (｜ 《 》), whose base or reading is empty, that spans
// a line break or overlaps the one before; a base without ｜ that is not a run
// of one kind of character; an editor's note that is not ［＃ to its ］ or
// overlaps the one before; a list of marks outside the text; or, in a line of
// readings, readings out of order, over empty or overlapping bases, or outside
// its text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzInput.h"
#include "builder/RubyAssembly.h"
#include "builder/RubyLine.h"
#include "text/RubyNotation.h"
#include "text/Sjis.h"

namespace {

using qv::fuzz::Check;

constexpr std::string_view kBar = "\x81\x62";           // ｜
constexpr std::string_view kOpen = "\x81\x73";          // 《
constexpr std::string_view kClose = "\x81\x74";         // 》
constexpr std::string_view kNoteOpen = "\x81\x6D\x81\x94";  // ［＃
constexpr std::string_view kSquareClose = "\x81\x6E";   // ］

bool At(std::string_view text, std::size_t pos, std::string_view what) {
  return pos <= text.size() && text.substr(pos, what.size()) == what;
}

bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The base is one kind of character throughout, editor's notes aside (a ※
// with its note stands for a kanji).
void CheckBaseRun(std::string_view text, const qv::RubyMark& mark) {
  const std::string_view base = text.substr(mark.baseBegin, mark.baseEnd - mark.baseBegin);
  qv::BaseKind kind = qv::BaseKind::None;
  for (std::size_t at = 0; at < base.size(); at += qv::CharLength(base, at)) {
    if (At(base, at, "\x81\xA6") || At(base, at, kNoteOpen)) return;  // ※［＃…］: not checked here
    const qv::BaseKind here = qv::BaseKindOf(base.substr(at));
    Check(here != qv::BaseKind::None);
    if (at == 0) kind = here;
    Check(here == kind);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qv::RubyNotation notation = qv::ParseRubyNotation(text);

  std::size_t after = 0;
  for (const qv::RubyMark& mark : notation.rubies) {
    Check(after <= mark.begin);
    Check(mark.begin <= mark.baseBegin && mark.baseBegin < mark.baseEnd && mark.baseEnd < mark.readingBegin);
    Check(mark.readingBegin < mark.readingEnd && mark.readingEnd < mark.end && mark.end <= text.size());
    Check(qv::IsCharBoundary(text, mark.begin) && qv::IsCharBoundary(text, mark.baseBegin));
    Check(At(text, mark.baseEnd, kOpen) && mark.readingBegin == mark.baseEnd + kOpen.size());
    Check(At(text, mark.readingEnd, kClose) && mark.end == mark.readingEnd + kClose.size());
    if (mark.begin < mark.baseBegin) {
      Check(At(text, mark.begin, kBar) && mark.baseBegin == mark.begin + kBar.size());
    } else {
      CheckBaseRun(text, mark);
    }
    Check(!HoldsLineBreak(text.substr(mark.begin, mark.end - mark.begin)));
    after = mark.end;
  }

  after = 0;
  for (const qv::NotationSpan& note : notation.notes) {
    Check(after <= note.begin && note.begin < note.end && note.end <= text.size());
    Check(At(text, note.begin, kNoteOpen) && At(text, note.end - kSquareClose.size(), kSquareClose));
    Check(!HoldsLineBreak(text.substr(note.begin, note.end - note.begin)));
    after = note.end;
  }

  if (const auto list = qv::AozoraMarksList(text)) {
    Check(list->begin < list->end && list->end <= text.size());
  }

  const qv::RubyLine line = qv::RubyLineOf(text);
  after = 0;
  for (const qv::Ruby& ruby : line.rubies) {
    Check(after <= ruby.begin && ruby.begin < ruby.end && ruby.end <= line.text.size());
    after = ruby.end;
  }
  return 0;
}
