#include "authoring/Decoys.h"

namespace qv {

DecoyCleanup CleanDecoys(std::string_view text) {
  DecoyCleanup result;
  result.text.reserve(text.size());
  std::size_t begin = 0;
  std::size_t i = 0;
  // CR and LF are single-byte characters and never the second byte of a
  // double-byte character, so the bytes can be scanned directly.
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    if (i > begin) {
      result.text.append(text.substr(begin, i - begin));
      result.text += kCrLf;
      ++result.count;
    }
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    begin = i;
  }
  // The part after the last line break: a line only when it has characters.
  if (begin < text.size()) {
    result.text.append(text.substr(begin));
    ++result.count;
  }
  result.changed = result.text != text;
  return result;
}

}  // namespace qv
