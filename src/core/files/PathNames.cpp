#include "files/PathNames.h"

namespace qv {

std::size_t FileNameOffset(std::string_view path) {
  const std::size_t sep = FindLastOf(path, kPathSeparators);
  return sep == std::string_view::npos ? 0 : sep + 1;
}

SjisString FileNameOfPath(std::string_view path) {
  return SjisString(path.substr(FileNameOffset(path)));
}

SjisString SiblingPath(std::string_view path, std::string_view extension) {
  const std::size_t nameStart = FileNameOffset(path);
  // The file name starts on a character boundary (just after a single-byte
  // separator), so the search for "." can start there.
  const std::string_view name = path.substr(nameStart);
  const std::size_t dot = FindByte(name, '.');
  SjisString result(path.substr(0, nameStart));
  result += name.substr(0, dot == std::string_view::npos ? name.size() : dot);
  result += extension;
  return result;
}

}  // namespace qv
