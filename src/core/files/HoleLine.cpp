#include "files/HoleLine.h"

namespace qv {
namespace {

// Cuts the text before the first comma off rest; without a comma the field
// is empty and rest stays whole.
SjisString TakeField(std::string_view& rest) {
  const std::size_t comma = FindByte(rest, ',');
  if (comma == std::string_view::npos) return {};
  SjisString field(rest.substr(0, comma));
  rest.remove_prefix(comma + 1);
  return field;
}

}  // namespace

HoleLine ParseHoleLine(std::string_view line) {
  HoleLine hole;
  hole.space = TakeField(line);
  hole.start = TakeField(line);
  hole.length = TakeField(line);
  hole.answer = SjisString(line);
  return hole;
}

SjisString FormatHoleLine(const HoleLine& hole) {
  return hole.space + "," + hole.start + "," + hole.length + "," + hole.answer;
}

}  // namespace qv
