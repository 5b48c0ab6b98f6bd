#include <QFile>

#include "NativePaths.h"

namespace qv {

// Paths are bytes in the file system's encoding (UTF-8 on today's systems).
std::filesystem::path NativePathOfText(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString TextOfNativePath(const std::filesystem::path& path) { return QFile::decodeName(path.native().c_str()); }

}  // namespace qv
