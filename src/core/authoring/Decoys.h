#pragma once
// Clean-up of the decoy box: one decoy per line, no empty lines.
#include <cstddef>
#include <string_view>

#include "text/Sjis.h"

namespace qv {

struct DecoyCleanup {
  SjisString text;         // the box's text without empty lines, line breaks CR LF
  std::size_t count = 0;   // decoys (stored lines; a long decoy counts once)
  bool changed = false;    // text differs from the input: the box must be rewritten
};

// Deletes every line that has no characters at all, together with its line
// break. A line of blanks is a decoy and stays. The empty place after the last
// line break (where the user goes on typing) is not a line: it is neither
// deleted nor counted, so a text ending in a line break keeps it. Lines may
// end at CR LF, a lone CR or a lone LF; the result writes CR LF.
DecoyCleanup CleanDecoys(std::string_view text);

}  // namespace qv
