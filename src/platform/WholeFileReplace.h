#pragma once
// A file named by its path text replaced the way the question file sets are
// saved (files/FileSetWriter.h): until the new bytes are all on disk, a file
// of that name keeps its old content whole.
#include <QByteArray>
#include <QString>

#include "files/SystemFiles.h"

namespace qv {

// Writes bytes to a temporary file beside the path, flushes it and renames it
// over the path; a file the user made read-only is refused. Returns false,
// with the old file as it was and no temporary file left, when that fails.
bool ReplaceWholeFile(const QString& path, const QByteArray& bytes, FileOps& ops = FileOps::System());

}  // namespace qv
