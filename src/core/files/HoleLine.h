#pragma once
// One line of a hole file: factor, start, length and answer, split at the
// first three commas (the answer is the rest of the line and may hold commas).
#include <string>
#include <string_view>

#include "text/Sjis.h"

namespace qv {

struct HoleLine {
  SjisString space;   // blank-width factor, decimal text
  SjisString start;   // byte position, decimal text
  SjisString length;  // byte length, decimal text
  SjisString answer;

  friend bool operator==(const HoleLine&, const HoleLine&) = default;
};

// Cuts the text before the first comma off rest and returns it. Without a
// comma the field is empty and rest stays whole, left to the later fields.
SjisString TakeCommaField(std::string_view& rest);

// Where a comma is missing, the field at that place is empty and the rest of
// the line is left to the later fields.
HoleLine ParseHoleLine(std::string_view line);

// space + "," + start + "," + length + "," + answer (no line break).
SjisString FormatHoleLine(const HoleLine& hole);

}  // namespace qv
