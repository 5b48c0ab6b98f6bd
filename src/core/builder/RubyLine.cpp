/*
 * Joins one line onto another, shifting its readings' offsets to match.
 */
#include "builder/RubyLine.h"

namespace qv {

void RubyLine::Append(const RubyLine& part) {
  // Must be read before the text grows.
  const std::size_t at = text.size();
  text += part.text;
  for (const Ruby& ruby : part.rubies) rubies.push_back({at + ruby.begin, at + ruby.end, ruby.reading});
}

}  // namespace qv
