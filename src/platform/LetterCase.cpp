/*
 * Equal bytes settle it early; otherwise both texts are decoded and case-folded.
 */
#include "LetterCase.h"

#include "Cp932Codec.h"

namespace qv {

bool SameExceptLetterCase(std::string_view a, std::string_view b) {
  if (a == b) return true;
  return FromSjis(a).toCaseFolded() == FromSjis(b).toCaseFolded();
}

}  // namespace qv
