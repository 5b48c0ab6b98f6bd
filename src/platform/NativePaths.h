#pragma once
// Paths between the system's file names and the Shift-JIS names the files of
// the system store and show.
#include <QString>
#include <filesystem>
#include <string_view>

#include "text/Sjis.h"

namespace qv {

// The system's path of a path text: the file system's encoding of it here, a
// wide string on Windows (posix/ and windows/NativePathText.cpp).
std::filesystem::path NativePathOfText(const QString& path);
// The text of a system's path.
QString TextOfNativePath(const std::filesystem::path& path);

// The system's path of a Shift-JIS path: its characters, then the file
// system's own encoding of them.
std::filesystem::path NativePathOfSjis(std::string_view sjisPath);

// The Shift-JIS form of a path the dialog gave, when code page 932 holds it
// exactly; otherwise the characters it cannot hold.
struct SjisPath {
  SjisString bytes;
  QString lost;  // empty when the path converts back to itself
};
SjisPath SjisPathOf(const QString& path);

}  // namespace qv
