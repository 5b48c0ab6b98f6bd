#pragma once
// Puts a file's new content in place in one step: until the new bytes are all
// written, a file of that name keeps its old content whole.
#include <QByteArray>
#include <QString>

namespace qv {

// Writes bytes to a new file beside the path and renames it over the path.
// Where the folder allows no new file (a writable file in a read-only
// folder), writes the file itself instead. Returns false, with the old
// content kept where it could be, when the bytes could not be written.
bool ReplaceWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace qv
