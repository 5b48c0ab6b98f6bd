#pragma once
// Which encoding a question text or decoy file read from disk is in. Files of
// the system are Shift-JIS; UTF-8 is taken only on evidence:
//
//   1. bytes that begin with the UTF-8 byte order mark (EF BB BF) and are
//      well-formed UTF-8 after it: UTF-8;
//   2. well-formed UTF-8 that holds a sequence of 3 or 4 bytes (every kana
//      and kanji is 3 bytes in UTF-8): UTF-8;
//   3. well-formed UTF-8 that is not well-formed Shift-JIS: UTF-8;
//   4. anything else (plain ASCII, valid Shift-JIS that also reads as UTF-8
//      of 2-byte sequences only, such as the half-width kana ﾃｽ = C3 BD, and
//      damaged bytes): Shift-JIS.
//
// A Shift-JIS text with hiragana, katakana or kanji of the first rows is never
// well-formed UTF-8 (their lead bytes 81-9F are UTF-8 continuation bytes), and
// half-width kana alone can only look like 2-byte sequences, so rule 2 does not
// take Shift-JIS text for UTF-8.
#include <string_view>

namespace qv {

enum class TextEncoding {
  ShiftJis,
  Utf8,
};

struct EncodingGuess {
  TextEncoding encoding = TextEncoding::ShiftJis;
  bool byteOrderMark = false;  // UTF-8 with its byte order mark (3 bytes to skip)
};

EncodingGuess GuessTextEncoding(std::string_view bytes);

}  // namespace qv
