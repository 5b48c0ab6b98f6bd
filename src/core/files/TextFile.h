#pragma once
// Whole-file reads and writes of the system's text files. Writes go to a new
// file beside the target which then replaces it, so a failed or interrupted
// write leaves the previous file whole.
#include <filesystem>
#include <string>
#include <string_view>

namespace qv {

// The native path of a file and the Shift-JIS name that messages show for it.
struct FileRef {
  std::filesystem::path native;
  std::string shown;  // Shift-JIS
};

bool FileExists(const FileRef& file);

// The file's bytes. Throws AppError::CannotOpen with the system's reason.
std::string ReadWholeFile(const FileRef& file);

// Replaces the file's content by bytes, atomically. Throws
// AppError::CannotCreate with the system's reason; the old file then stays.
void WriteWholeFile(const FileRef& file, std::string_view bytes);

// Deletes the file if it exists. Throws AppError::CannotCreate when it cannot.
void DeleteFileIfExists(const FileRef& file);

}  // namespace qv
