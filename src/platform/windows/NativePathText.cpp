#include "NativePaths.h"

namespace qv {

// Paths are wide strings: built from the text's UTF-16 as it is, never
// through a narrow string (which this C++ library converts with the C locale).
std::filesystem::path NativePathOfText(const QString& path) { return std::filesystem::path(path.toStdWString()); }

QString TextOfNativePath(const std::filesystem::path& path) { return QString::fromStdWString(path.native()); }

}  // namespace qv
