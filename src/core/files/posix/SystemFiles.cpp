// The set writer's system calls on POSIX systems: open, fsync, rename, link.
#include "files/SystemFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "text/AppError.h"

namespace qv {
namespace fs = std::filesystem;

std::string FileErrorText(SystemError err) { return SystemReason(err); }

namespace file_errors {
const SystemError kDiskFull = ENOSPC;
const SystemError kIoError = EIO;
const SystemError kQuotaExceeded = EDQUOT;
const SystemError kBusy = EBUSY;
const SystemError kAccessDenied = EACCES;
const SystemError kIsFolder = EISDIR;
const SystemError kNotFolder = ENOTDIR;
const SystemError kNotAFile = EINVAL;
}  // namespace file_errors

SystemError FileOps::Write(const OpenFile& file, const char* data, std::size_t size, std::size_t& written) {
  for (;;) {
    const ssize_t n = ::write(static_cast<int>(file.handle), data, size);
    if (n >= 0) {
      written = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

SystemError FileOps::Sync(const OpenFile& file) {
  return ::fsync(static_cast<int>(file.handle)) == 0 ? 0 : errno;
}

SystemError FileOps::Rename(const fs::path& from, const fs::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

FileOps& FileOps::System() {
  static FileOps ops;
  return ops;
}

namespace system_files {

SystemError Inspect(const fs::path& path, bool followLink, bool missingFolderIsMissing, FileState& state) {
  struct stat st {};
  const int rc = followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  state = FileState{};
  if (rc != 0) {
    const int err = errno;
    if (err == ENOENT || (missingFolderIsMissing && err == ENOTDIR)) return 0;
    return err;
  }
  state.kind = S_ISDIR(st.st_mode)   ? FileState::Kind::Folder
               : S_ISREG(st.st_mode) ? FileState::Kind::File
                                     : FileState::Kind::Other;
  state.attributes = st.st_mode;
  state.owner = st.st_uid;
  state.group = st.st_gid;
  return 0;
}

// EACCES for a file without any write permission bit (root may write those,
// but the user made the file read-only), or what access() says.
SystemError WriteRefusal(const fs::path& path, const FileState& state) {
  if ((state.attributes & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  if (::access(path.c_str(), W_OK) != 0) return errno;
  return 0;
}

SystemError CreateNew(const fs::path& path, const FileState* old, OpenFile& file) {
  // A new file gets the mode the system gives new files (0666 less the
  // umask); a replaced one keeps its own.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  if (old) {
    if (::fchmod(fd, old->attributes & 07777) != 0) {
      const int err = errno;
      ::close(fd);
      ::unlink(path.c_str());
      return err;
    }
    if (old->owner != ::geteuid() || old->group != ::getegid()) {
      // Only root may give the file back to its owner; others keep theirs.
      [[maybe_unused]] const int ignored = ::fchown(fd, old->owner, old->group);
    }
  }
  file = OpenFile{fd, path};
  return 0;
}

SystemError Close(OpenFile& file) {
  const int rc = ::close(static_cast<int>(file.handle));
  file.handle = -1;
  return rc == 0 ? 0 : errno;
}

SystemError SyncFolder(const fs::path& folder, FileOps& ops) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;  // a folder that cannot be opened cannot be flushed either
  const SystemError err = ops.Sync(OpenFile{fd, folder});
  ::close(fd);
  // Some file systems cannot flush a folder; that is no failure of the save.
  if (err != 0 && err != EINVAL && err != EROFS) return err;
  return 0;
}

// File systems without hard links go on without a backup.
bool KeepSecondName(const fs::path& target, const fs::path& backup) {
  return ::link(target.c_str(), backup.c_str()) == 0;
}

void PutBack(const fs::path& from, const fs::path& to) { ::rename(from.c_str(), to.c_str()); }

void Remove(const fs::path& path) { ::unlink(path.c_str()); }

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

}  // namespace system_files
}  // namespace qv
