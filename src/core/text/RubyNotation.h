#pragma once
// The reading notation of Aozora Bunko texts, found in Shift-JIS text:
//   ｜base《reading》  the base starts after the ｜;
//   base《reading》    the base is the run of characters of one kind just
//                      before the 《 (kanji with 々 〆 ヶ 〇; katakana;
//                      hiragana; Latin letters and digits, full- or
//                      half-width);
//   ［＃…］           an editor's note, never printed; in ※［＃…］ (a
//                      character the code page lacks) the ※ stays.
// A 《 without its 》 on the same line, with another 《 before the 》, with
// nothing before it or with nothing between the two is plain text, as is a ｜
// that no 《 follows. The notation is part of the text: the files keep it as
// it is, and only the sheets set it as readings.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace qv {

// Bytes [begin, end) of a text.
struct NotationSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  friend bool operator==(const NotationSpan&, const NotationSpan&) = default;
};

// One reading, in byte offsets of the text.
struct RubyMark {
  std::size_t begin = 0;         // the ｜, or the base's first byte without one
  std::size_t baseBegin = 0;     // the base: [baseBegin, baseEnd)
  std::size_t baseEnd = 0;       // where the 《 stands
  std::size_t readingBegin = 0;  // the reading: [readingBegin, readingEnd), inside 《 》
  std::size_t readingEnd = 0;    // where the 》 stands
  std::size_t end = 0;           // after the 》
  friend bool operator==(const RubyMark&, const RubyMark&) = default;
};

struct RubyNotation {
  std::vector<RubyMark> rubies;      // in text order, never overlapping
  std::vector<NotationSpan> notes;   // ［＃…］ in text order (inside readings too)
};

// The kinds of character a base without ｜ is a run of.
enum class BaseKind { None, Kanji, Katakana, Hiragana, Latin };

// The kind of the character at the head of text (one or two bytes).
BaseKind BaseKindOf(std::string_view text);

// Every reading and editor's note of a text (lines split at CR, LF or CR LF).
RubyNotation ParseRubyNotation(std::string_view text);

// The list of the marks an Aozora Bunko file explains to the readers of the
// plain file, near its head: from a line of hyphens to the next such line
// (both included, with their line breaks), when it names a mark of the
// notation. Nothing when the text has no such list.
std::optional<NotationSpan> AozoraMarksList(std::string_view text);

}  // namespace qv
