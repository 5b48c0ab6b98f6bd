#include "files/FileSetWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "text/AppError.h"

namespace qv {
namespace fs = std::filesystem;

long FileOps::Write(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
int FileOps::Sync(int fd) { return ::fsync(fd); }
int FileOps::Rename(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()); }

FileOps& FileOps::System() {
  static FileOps ops;
  return ops;
}

namespace {

// Why the process must not replace an existing file: EACCES for a file
// without any write permission bit (root may write those, but the user made
// the file read-only), or what access() says; 0 when it may.
int WriteRefusal(const struct stat& st, const fs::path& path) {
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  if (::access(path.c_str(), W_OK) != 0) return errno;
  return 0;
}

[[noreturn]] void Fail(const FileRef& file, int err) {
  throw AppError::CannotCreate(file.shown, SystemReason(err));
}

fs::path FolderOf(const fs::path& path) {
  const fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// A new name beside target that does not exist yet: "." + name + tag + a number.
fs::path FreeNameBeside(const fs::path& target, const char* tag) {
  static unsigned counter = 0;
  for (;;) {
    fs::path candidate = FolderOf(target) / ("." + target.filename().string() + tag +
                                             std::to_string(::getpid()) + "-" +
                                             std::to_string(counter++));
    // A name that cannot be looked at is free as far as we can tell; making
    // the file then reports why the folder cannot be used.
    struct stat st;
    if (::lstat(candidate.c_str(), &st) != 0) return candidate;
  }
}

// Flushes a folder's entries (the renames in it) to disk. Returns 0 or errno.
int SyncFolder(const fs::path& folder, FileOps& ops) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;  // a folder that cannot be opened cannot be flushed either
  const int rc = ops.Sync(fd);
  const int err = errno;
  ::close(fd);
  // Some file systems cannot flush a folder; that is no failure of the save.
  if (rc != 0 && err != EINVAL && err != EROFS) return err;
  return 0;
}

// One change as it is carried out.
struct Step {
  const FileChange* change = nullptr;
  fs::path target;   // the file changed: the link followed for writes
  bool existed = false;
  struct stat old {};
  fs::path temp;     // writes: the new content until it is renamed
  fs::path backup;   // the old file while the change can still be undone
  bool done = false; // renamed into place (writes) or moved aside (deletes)
};

class SetChange {
 public:
  SetChange(const std::vector<FileChange>& changes, FileOps& ops) : ops_(ops) {
    steps_.reserve(changes.size());
    for (const FileChange& change : changes) {
      Step step;
      step.change = &change;
      steps_.push_back(std::move(step));
    }
  }
  ~SetChange() { RemoveTemporaries(); }

  void Run() {
    for (Step& s : steps_) Check(s);
    for (Step& s : steps_) {
      if (s.change->bytes) WriteTemporary(s);
    }
    for (Step& s : steps_) {
      if (s.change->bytes && s.existed) KeepOld(s);
    }
    for (Step& s : steps_) {
      if (s.change->bytes) Commit(s, ops_.Rename(s.temp, s.target), s.temp);
    }
    SyncFolders();
    // Files to delete go only when the new files are in place.
    bool deleted = false;
    for (Step& s : steps_) {
      if (s.change->bytes || !s.existed) continue;
      s.backup = FreeNameBeside(s.target, ".qvdel");
      Commit(s, ops_.Rename(s.target, s.backup), {});
      deleted = true;
    }
    if (deleted) SyncFolders();
    committed_ = true;
    for (Step& s : steps_) {
      if (!s.backup.empty()) ::unlink(s.backup.c_str());
    }
  }

 private:
  void Check(Step& s) {
    const FileRef& file = s.change->file;
    if (!s.change->bytes) {
      // A link among the files to delete is removed itself.
      s.target = file.native;
      if (::lstat(s.target.c_str(), &s.old) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return;
        Fail(file, errno);
      }
      s.existed = true;
      if (S_ISDIR(s.old.st_mode)) Fail(file, EISDIR);
      if (S_ISREG(s.old.st_mode)) {
        if (const int err = WriteRefusal(s.old, s.target)) Fail(file, err);
      }
      return;
    }
    s.target = FollowLinks(file.native);
    if (::stat(s.target.c_str(), &s.old) != 0) {
      if (errno != ENOENT) Fail(file, errno);
      return;
    }
    s.existed = true;
    if (S_ISDIR(s.old.st_mode)) Fail(file, EISDIR);
    if (!S_ISREG(s.old.st_mode)) Fail(file, EINVAL);
    if (const int err = WriteRefusal(s.old, s.target)) Fail(file, err);
  }

  void WriteTemporary(Step& s) {
    const FileRef& file = s.change->file;
    s.temp = FreeNameBeside(s.target, ".qvtmp");
    // A new file gets the mode the system gives new files (0666 less the
    // umask); a replaced one keeps its own.
    const int fd = ::open(s.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int err = errno;
      s.temp.clear();
      Fail(file, err);
    }
    auto failWith = [&](int err) {
      ::close(fd);
      Fail(file, err);
    };
    if (s.existed) {
      if (::fchmod(fd, s.old.st_mode & 07777) != 0) failWith(errno);
      if (s.old.st_uid != ::geteuid() || s.old.st_gid != ::getegid()) {
        // Only root may give the file back to its owner; others keep theirs.
        [[maybe_unused]] const int ignored = ::fchown(fd, s.old.st_uid, s.old.st_gid);
      }
    }
    const std::string& bytes = *s.change->bytes;
    std::size_t written = 0;
    while (written < bytes.size()) {
      const long n = ops_.Write(fd, bytes.data() + written, bytes.size() - written);
      if (n < 0) {
        if (errno == EINTR) continue;
        failWith(errno);
      }
      if (n == 0) failWith(ENOSPC);
      written += static_cast<std::size_t>(n);
    }
    if (ops_.Sync(fd) != 0) failWith(errno);
    if (::close(fd) != 0) Fail(file, errno);
  }

  // A second name for the old file, so that it can be put back should a later
  // step fail. File systems without hard links go on without it.
  void KeepOld(Step& s) {
    fs::path backup = FreeNameBeside(s.target, ".qvold");
    if (::link(s.target.c_str(), backup.c_str()) == 0) s.backup = std::move(backup);
  }

  void Commit(Step& s, int rc, const fs::path& consumed) {
    if (rc != 0) {
      const int err = errno;
      RollBack();
      Fail(s.change->file, err);
    }
    s.done = true;
    if (!consumed.empty()) s.temp.clear();
  }

  void SyncFolders() {
    std::set<fs::path> folders;
    for (const Step& s : steps_) {
      if (s.done) folders.insert(FolderOf(s.target));
    }
    for (const fs::path& folder : folders) {
      const int err = SyncFolder(folder, ops_);
      if (err == 0) continue;
      RollBack();
      for (const Step& s : steps_) {
        if (FolderOf(s.target) == folder) Fail(s.change->file, err);
      }
    }
  }

  // Puts every changed file back as it was, last change first.
  void RollBack() {
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
      Step& s = *it;
      if (!s.done) continue;
      if (s.change->bytes) {
        if (!s.backup.empty()) {
          ::rename(s.backup.c_str(), s.target.c_str());
        } else if (!s.existed) {
          ::unlink(s.target.c_str());
        }
      } else {
        ::rename(s.backup.c_str(), s.target.c_str());
      }
      s.backup.clear();
      s.done = false;
    }
    RemoveTemporaries();
  }

  void RemoveTemporaries() {
    for (Step& s : steps_) {
      if (!s.temp.empty()) ::unlink(s.temp.c_str());
      s.temp.clear();
      // Before the commit a backup is only a second name of the old file.
      if (!committed_ && !s.backup.empty() && !s.done) ::unlink(s.backup.c_str());
      if (!committed_ && !s.done) s.backup.clear();
    }
  }

  FileOps& ops_;
  std::vector<Step> steps_;
  bool committed_ = false;
};

}  // namespace

fs::path FollowLinks(const fs::path& path) {
  fs::path current = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(current, ec))) return current;
    const fs::path target = fs::read_symlink(current, ec);
    if (ec) return current;
    current = target.is_absolute() ? target : FolderOf(current) / target;
  }
  return current;  // a loop of links: the system reports it when the file is opened
}

void ReplaceFilesTogether(const std::vector<FileChange>& changes, FileOps& ops) {
  SetChange(changes, ops).Run();
}

}  // namespace qv
