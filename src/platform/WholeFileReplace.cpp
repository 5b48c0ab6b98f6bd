/*
 * Replaces one file by handing the file set writer a set of one, and turns a thrown AppError into
 * false.
 */
#include "WholeFileReplace.h"

#include "Cp932Codec.h"
#include "NativePaths.h"
#include "files/FileSetWriter.h"
#include "text/AppError.h"

namespace qv {

bool ReplaceWholeFile(const QString& path, const QByteArray& bytes, FileOps& ops) {
  try {
    const FileRef file{NativePathOfText(path), ToSjis(path)};
    ReplaceFilesTogether({FileChange::Write(file, bytes.toStdString())}, ops);
    return true;
  } catch (const AppError&) {
    return false;
  }
}

}  // namespace qv
