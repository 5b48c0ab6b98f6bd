/*
 * Converts between the path forms the exporter meets: Qt strings from the command line, native
 * paths for file access and Shift-JIS for projects and messages.
 */
#include "ExportPaths.h"

#include <QDir>
#include <QFileInfo>

#include "Cp932Codec.h"
#include "NativePaths.h"
#include "files/TextFile.h"

namespace qv::exporter {

std::filesystem::path NativePathOf(const QString& path) { return NativePathOfText(path); }

std::filesystem::path NativePathOfSjis(std::string_view sjisPath) {
  const DecodeResult decoded = Cp932Codec::Instance().Decode(sjisPath);
  if (!decoded.ok()) return BytesAsNativePath(sjisPath);
  return NativePathOf(decoded.text);
}

SjisString ShownName(const QString& path) { return Cp932Codec::Instance().Encode(path).bytes; }

// Compares absolute, cleaned spellings, so "a.pdf" and "x/../a.pdf" match and neither file has to
// exist.
bool SameFile(const QString& a, const QString& b) {
  return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
         QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

}  // namespace qv::exporter
