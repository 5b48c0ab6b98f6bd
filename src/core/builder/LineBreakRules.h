#pragma once
// The Japanese line-breaking rules (kinsoku) of typeset worksheets: which
// characters may not start a row, which may not end one, and which may hang in
// the right margin instead of going down. One table, in Shift-JIS.
#include <span>
#include <string_view>

namespace qv {

enum class LineBreakClass {
  Ordinary,
  NoStart,  // may not start a row: punctuation, small kana, prolonged sound marks ...
  Closing,  // closing brackets and quotes: may not start a row; a row may end after one
  Hanging,  // full stops and commas (、。，．): may not start a row; may hang past the limit
  Opening,  // opening brackets and quotes: may not end a row; a row may start with one
};

struct LineBreakEntry {
  std::string_view character;  // one character in Shift-JIS
  LineBreakClass cls;
};

// Every character with a class other than Ordinary.
std::span<const LineBreakEntry> LineBreakTable();

// The class of the character at the head of text (one or two bytes, as
// CharLength divides them); Ordinary for an empty text.
LineBreakClass LineBreakClassOf(std::string_view text);

inline bool MayNotStartRow(LineBreakClass c) {
  return c == LineBreakClass::NoStart || c == LineBreakClass::Closing || c == LineBreakClass::Hanging;
}
inline bool MayNotEndRow(LineBreakClass c) { return c == LineBreakClass::Opening; }

}  // namespace qv
