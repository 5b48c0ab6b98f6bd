#pragma once
// Replacing several files as one: either every file gets its new content (and
// every file to delete is gone) or every file stays exactly as it was.
//
//   1. Every target is checked first: a folder, or a file the user made
//      read-only (no write permission bit or the read-only attribute, or no
//      write access), stops the whole change before anything is written.
//   2. Every new content goes to a temporary file beside its target, is
//      flushed to disk and gets the target's mode bits (attributes).
//   3. Only when all are complete, each temporary file is renamed over its
//      target and the folders are flushed; then the files to delete go. A
//      failure here puts the earlier files back.
//
// The system's part is in SystemFiles.h, one implementation per system.
//
// A target that is a symbolic link is written through to the file it points
// at (the link stays a link). Any failure throws AppError::CannotCreate naming
// the file that failed with the system's reason; no temporary file is left.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/SystemFiles.h"
#include "files/TextFile.h"

namespace qv {

struct FileChange {
  FileRef file;
  std::optional<std::string> bytes;  // nothing: delete the file if it exists

  static FileChange Write(FileRef file, std::string bytes) { return {std::move(file), std::move(bytes)}; }
  static FileChange Delete(FileRef file) { return {std::move(file), std::nullopt}; }
};

// Carries out every change or none (see above).
void ReplaceFilesTogether(const std::vector<FileChange>& changes, FileOps& ops = FileOps::System());

// The file a path names once symbolic links are followed (a dangling link
// gives the path it points at). Paths that are no links come back as they are.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

}  // namespace qv
