#pragma once
// Paths of the exporter: command-line and project paths to native paths and
// the names its messages show.
#include <QString>
#include <filesystem>
#include <string_view>

#include "text/Sjis.h"

namespace qv::exporter {

// The native path of a path given on the command line.
std::filesystem::path NativePathOf(const QString& path);
// The native path of a Shift-JIS path stored in a project. Paths that are not
// valid code page 932 are taken as bytes.
std::filesystem::path NativePathOfSjis(std::string_view sjisPath);
// The name a message shows for a command-line path (Shift-JIS, as the
// messages' subjects are).
SjisString ShownName(const QString& path);

// Whether two command-line paths name the same file.
bool SameFile(const QString& a, const QString& b);

}  // namespace qv::exporter
