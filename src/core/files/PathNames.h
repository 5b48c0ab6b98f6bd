#pragma once
// File names of a question file set and of a project, on Shift-JIS paths.
// Separators are "\" and the drive colon ":", found by a search that steps over
// double-byte characters (a second byte equal to "\" is no separator); "/" is a
// separator too, for the systems that use it.
#include <string>
#include <string_view>

#include "text/Sjis.h"

namespace qv {

inline constexpr std::string_view kPathSeparators = "\\:/";

// Offset just past the folder part of path (0 when there is none).
std::size_t FileNameOffset(std::string_view path);

// The part of path after its last separator.
SjisString FileNameOfPath(std::string_view path);

// Folder part + file name up to its first "." (or the whole name) + extension:
// C:\work\unit.3.txt with ".ana" gives C:\work\unit.ana.
SjisString SiblingPath(std::string_view path, std::string_view extension);

}  // namespace qv
