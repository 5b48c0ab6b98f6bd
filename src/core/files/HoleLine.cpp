/*
 * Takes fields off the front of one shared view, so the order of the TakeCommaField calls decides
 * which member gets which text.
 */
#include "files/HoleLine.h"

namespace qv {
SjisString TakeCommaField(std::string_view& rest) {
  const std::size_t comma = FindByte(rest, ',');
  if (comma == std::string_view::npos) return {};
  SjisString field(rest.substr(0, comma));
  rest.remove_prefix(comma + 1);
  return field;
}

HoleLine ParseHoleLine(std::string_view line) {
  HoleLine hole;
  hole.space = TakeCommaField(line);
  hole.start = TakeCommaField(line);
  hole.length = TakeCommaField(line);
  hole.answer = SjisString(line);
  return hole;
}

// Writes all three commas even for empty fields: "5,7" parses to space 5 and answer 7, and comes
// back as "5,,,7".
SjisString FormatHoleLine(const HoleLine& hole) {
  return hole.space + "," + hole.start + "," + hole.length + "," + hole.answer;
}

}  // namespace qv
