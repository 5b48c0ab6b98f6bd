#include "files/TextFile.h"

namespace qv {

// POSIX paths are bytes: the Shift-JIS bytes name the file as they are.
std::filesystem::path BytesAsNativePath(std::string_view sjisPath) {
  return std::filesystem::path(std::string(sjisPath));
}

}  // namespace qv
