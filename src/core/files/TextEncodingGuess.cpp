/*
 * Looks for proof of UTF-8 first and falls back to Shift-JIS when there is none.
 */
#include "files/TextEncodingGuess.h"

#include "files/SjisValidity.h"
#include "files/Utf8Validity.h"

namespace qv {

EncodingGuess GuessTextEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark) &&
      IsWellFormedUtf8(bytes.substr(kUtf8ByteOrderMark.size()))) {
    return {TextEncoding::Utf8, true};
  }
  const Utf8Shape utf8 = Utf8ShapeOf(bytes);
  if (!utf8.wellFormed || !utf8.hasMultiByte) return {TextEncoding::ShiftJis, false};
  // C2 80 is UTF-8 by the second test, since 80 is no Shift-JIS character.
  if (utf8.hasLongSequence || !IsValidSjis(bytes)) return {TextEncoding::Utf8, false};
  return {TextEncoding::ShiftJis, false};
}

}  // namespace qv
