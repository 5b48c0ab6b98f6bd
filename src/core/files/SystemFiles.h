#pragma once
// What the set writer (FileSetWriter.h) asks of the system, in words that fit
// both kinds of system it runs on. One implementation per system, chosen by
// the build: files/posix/SystemFiles.cpp (open, fsync, rename, link) and
// files/windows/SystemFiles.cpp (CreateFileW, FlushFileBuffers, MoveFileExW,
// CreateHardLinkW).
#include <cstdint>
#include <filesystem>
#include <string>

namespace qv {

// A failure as the system numbers it: errno on POSIX systems, GetLastError()
// on Windows. 0 is success.
using SystemError = int;

// The system's own text for a failure, in UTF-8: what messages show after the
// file name.
std::string FileErrorText(SystemError err);

// The system's numbers of the failures that the callers and their tests name.
namespace file_errors {
extern const SystemError kDiskFull;       // no space left on the volume
extern const SystemError kIoError;        // the device failed
extern const SystemError kQuotaExceeded;  // the user's quota is used up
extern const SystemError kBusy;           // another program holds the file
extern const SystemError kAccessDenied;   // read-only, or no permission
extern const SystemError kIsFolder;       // a folder where a file is expected
extern const SystemError kNotFolder;      // a file where a folder is expected
extern const SystemError kNotAFile;       // neither a file nor a folder (a device)
}  // namespace file_errors

// A file the writer has open: the system's handle (a file descriptor, or a
// Windows HANDLE) and the path it was opened by.
struct OpenFile {
  std::intptr_t handle = -1;
  std::filesystem::path path;
};

// An existing file as the writer found it, with what its replacement keeps:
// the mode bits and owner here, the attributes (hidden, archive, ...) on
// Windows.
struct FileState {
  enum class Kind { Missing, File, Folder, Other } kind = Kind::Missing;
  std::uint32_t attributes = 0;  // mode bits, or Windows file attributes
  std::uint32_t owner = 0;       // user and group ids; 0 on Windows
  std::uint32_t group = 0;
};

// The steps a save can fail at, behind a seam so that tests can make one of
// them fail. The base class does what the system does.
class FileOps {
 public:
  virtual ~FileOps() = default;
  // Writes up to size bytes; written says how many went.
  virtual SystemError Write(const OpenFile& file, const char* data, std::size_t size, std::size_t& written);
  virtual SystemError Sync(const OpenFile& file);
  // Renames from over to, replacing a file of that name.
  virtual SystemError Rename(const std::filesystem::path& from, const std::filesystem::path& to);

  // The operations of the running system.
  static FileOps& System();
};

namespace system_files {

// The state of path; a link is followed when followLink is true, otherwise it
// is looked at itself. A path that does not exist gives Kind::Missing and 0;
// when the folder on the way is no folder, that is missing too only when
// missingFolderIsMissing is true, and otherwise the failure.
SystemError Inspect(const std::filesystem::path& path, bool followLink, bool missingFolderIsMissing,
                    FileState& state);

// Why the program must not replace the existing file (one the user made
// read-only, or one it may not write); 0 when it may.
SystemError WriteRefusal(const std::filesystem::path& path, const FileState& state);

// Makes a new file at path, failing if anything has that name already; a
// replacement (old given) gets what old keeps (its mode bits or attributes).
SystemError CreateNew(const std::filesystem::path& path, const FileState* old, OpenFile& file);

SystemError Close(OpenFile& file);

// Flushes a folder's entries (renames in it) to disk, through ops.Sync so
// that a test can make the flush fail. Where renames are written through
// already (Windows) it does nothing.
SystemError SyncFolder(const std::filesystem::path& folder, FileOps& ops);

// Gives the existing file target a second name, backup, so that it can be put
// back after target was replaced: a hard link. Where the volume has none
// (FAT, exFAT), Windows keeps a copy instead; POSIX systems go on without.
// False when no backup was made.
bool KeepSecondName(const std::filesystem::path& target, const std::filesystem::path& backup);

// Renames from over to, undoing an earlier step; failures are not reported
// (there is nothing left to undo them with).
void PutBack(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file of the writer's own (a temporary or a backup).
void Remove(const std::filesystem::path& path);

// The running process's number, for names of temporaries that another copy
// of the program does not pick.
unsigned long ProcessId();

}  // namespace system_files

}  // namespace qv
