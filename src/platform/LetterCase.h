#pragma once
// Comparing answers without regard to letter case, and to nothing else.
#include <string_view>

namespace qv {

// True when two Shift-JIS texts differ at most in letter case (Latin, full-
// width, Greek and Cyrillic letters): both are case-folded, then compared
// exactly. Kana of either kind, half- and full-width forms stay different.
// The result is the same under every locale.
bool SameExceptLetterCase(std::string_view a, std::string_view b);

}  // namespace qv
