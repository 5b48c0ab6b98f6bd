#pragma once
// Whole-file reads and writes of the system's text files. Writes go through
// ReplaceFilesTogether (FileSetWriter.h): a new file beside the target which
// then replaces it, so a failed or interrupted write leaves the previous file
// whole; read-only files are never replaced.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The native path of a file and the Shift-JIS name that messages show for it.
struct FileRef {
  std::filesystem::path native;
  std::string shown;  // Shift-JIS
};

// How the Shift-JIS path of a file becomes the path the system opens. The
// window passes its code page conversion; without one (tests, tools)
// BytesAsNativePath is used.
using NativePathOf = std::function<std::filesystem::path(std::string_view sjisPath)>;

// The bytes as they are where paths are bytes (POSIX); on Windows, whose
// paths are wide strings, the code page 932 characters of the bytes.
// (files/posix and files/windows NativePathOfBytes.cpp)
std::filesystem::path BytesAsNativePath(std::string_view sjisPath);

// The file of a Shift-JIS path: its native path by nativeOf, and the path itself
// as the name that messages show.
FileRef MakeFileRef(std::string_view sjisPath, const NativePathOf& nativeOf);

bool FileExists(const FileRef& file);

// The file's bytes. Throws AppError::CannotOpen with the system's reason.
std::string ReadWholeFile(const FileRef& file);

// Replaces the file's content by bytes, atomically, keeping its mode bits and
// writing through a symbolic link. Throws AppError::CannotCreate with the
// system's reason (also for a read-only file or a folder); the old file then
// stays.
void WriteWholeFile(const FileRef& file, std::string_view bytes);

// The lines of a file's bytes: a line ends at CR LF, a lone CR or a lone LF.
// A final line break starts no further line; empty bytes have no lines. Every
// CR and LF byte breaks the line, also right after a stray lead byte in a file
// that is not valid Shift-JIS (in valid text they are never a second byte).
std::vector<std::string> SplitFileLines(std::string_view bytes);

// Deletes the file if it exists (a link is removed itself). Throws
// AppError::CannotCreate when it cannot, or when the file is read-only.
void DeleteFileIfExists(const FileRef& file);

}  // namespace qv
