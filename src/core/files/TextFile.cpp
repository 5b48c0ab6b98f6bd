/*
 * Reads a file directly through a stream, but passes writes and deletions to ReplaceFilesTogether
 * as lists of one change. The native path goes to the system, the shown name into the errors.
 */
#include "files/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "files/FileSetWriter.h"
#include "text/AppError.h"
#include "text/Sjis.h"

namespace qv {

FileRef MakeFileRef(std::string_view sjisPath, const NativePathOf& nativeOf) {
  return FileRef{nativeOf ? nativeOf(sjisPath) : BytesAsNativePath(sjisPath), std::string(sjisPath)};
}

bool FileExists(const FileRef& file) {
  std::error_code ec;
  // The overload with an error code returns false on failure instead of throwing.
  return std::filesystem::is_regular_file(file.native, ec);
}

std::string ReadWholeFile(const FileRef& file) {
  std::error_code ec;
  // On some systems a folder opens like a file and fails only when read, so it is ruled out first.
  if (std::filesystem::is_directory(file.native, ec)) {
    throw AppError::CannotOpen(file.shown, SystemReason(EISDIR));
  }
  // Cleared so that a number left by an earlier call is not reported as the reason.
  errno = 0;
  std::ifstream in(file.native, std::ios::binary);
  if (!in) throw AppError::CannotOpen(file.shown, SystemReason(errno ? errno : ENOENT));
  // One read of the whole file (its size first), not a character at a time.
  std::string bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    // Cuts the buffer to what was really read, in case the file became shorter meanwhile.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) throw AppError::CannotOpen(file.shown, SystemReason(errno ? errno : EIO));
  return bytes;
}

void WriteWholeFile(const FileRef& file, std::string_view bytes) {
  ReplaceFilesTogether({FileChange::Write(file, std::string(bytes))});
}

std::vector<std::string> SplitFileLines(std::string_view bytes) { return SplitLines(bytes); }

void DeleteFileIfExists(const FileRef& file) { ReplaceFilesTogether({FileChange::Delete(file)}); }

}  // namespace qv
