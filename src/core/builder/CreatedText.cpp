/*
 * Gathers marked blocks of lines in order and joins them into one text on demand.
 */
#include "builder/CreatedText.h"

namespace qv {

void CreatedText::AddBlock(std::string_view marker, const std::vector<SjisString>& lines) {
  lines_.emplace_back(marker);
  lines_.insert(lines_.end(), lines.begin(), lines.end());
}

SjisString CreatedText::Text() const { return JoinLinesCrLf(lines_); }

}  // namespace qv
