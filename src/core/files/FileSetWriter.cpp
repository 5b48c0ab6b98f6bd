#include "files/FileSetWriter.h"

#include <set>

#include "text/AppError.h"

namespace qv {
namespace fs = std::filesystem;
namespace sys = system_files;

namespace {

[[noreturn]] void Fail(const FileRef& file, SystemError err) {
  throw AppError::CannotCreate(file.shown, FileErrorText(err));
}

fs::path FolderOf(const fs::path& path) {
  const fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// A new name beside target that does not exist yet: "." + name + tag + a number.
fs::path FreeNameBeside(const fs::path& target, const char* tag) {
  static unsigned counter = 0;
  for (;;) {
    fs::path name(".");
    name += target.filename();
    name += tag;
    name += std::to_string(sys::ProcessId()) + "-" + std::to_string(counter++);
    const fs::path candidate = FolderOf(target) / name;
    // A name that cannot be looked at is free as far as we can tell; making
    // the file then reports why the folder cannot be used.
    FileState state;
    if (sys::Inspect(candidate, false, true, state) != 0 || state.kind == FileState::Kind::Missing) {
      return candidate;
    }
  }
}

// One change as it is carried out.
struct Step {
  const FileChange* change = nullptr;
  fs::path target;   // the file changed: the link followed for writes
  bool existed = false;
  FileState old;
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
      if (!s.backup.empty()) sys::Remove(s.backup);
    }
  }

 private:
  void Check(Step& s) {
    const FileRef& file = s.change->file;
    const bool write = s.change->bytes.has_value();
    // A link among the files to delete is removed itself.
    s.target = write ? FollowLinks(file.native) : file.native;
    if (const SystemError err = sys::Inspect(s.target, write, !write, s.old)) Fail(file, err);
    if (s.old.kind == FileState::Kind::Missing) return;
    s.existed = true;
    if (s.old.kind == FileState::Kind::Folder) Fail(file, file_errors::kIsFolder);
    if (write && s.old.kind != FileState::Kind::File) Fail(file, file_errors::kNotAFile);
    if (s.old.kind == FileState::Kind::File) {
      if (const SystemError err = sys::WriteRefusal(s.target, s.old)) Fail(file, err);
    }
  }

  void WriteTemporary(Step& s) {
    const FileRef& file = s.change->file;
    s.temp = FreeNameBeside(s.target, ".qvtmp");
    OpenFile out;
    if (const SystemError err = sys::CreateNew(s.temp, s.existed ? &s.old : nullptr, out)) {
      s.temp.clear();  // not ours: another program may have made it
      Fail(file, err);
    }
    auto failWith = [&](SystemError err) {
      sys::Close(out);
      Fail(file, err);
    };
    const std::string& bytes = *s.change->bytes;
    std::size_t written = 0;
    while (written < bytes.size()) {
      std::size_t n = 0;
      if (const SystemError err = ops_.Write(out, bytes.data() + written, bytes.size() - written, n)) {
        failWith(err);
      }
      if (n == 0) failWith(file_errors::kDiskFull);
      written += n;
    }
    if (const SystemError err = ops_.Sync(out)) failWith(err);
    if (const SystemError err = sys::Close(out)) Fail(file, err);
  }

  // A second name for the old file, so that it can be put back should a later
  // step fail.
  void KeepOld(Step& s) {
    fs::path backup = FreeNameBeside(s.target, ".qvold");
    if (sys::KeepSecondName(s.target, backup)) s.backup = std::move(backup);
  }

  void Commit(Step& s, SystemError err, const fs::path& consumed) {
    if (err != 0) {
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
      const SystemError err = sys::SyncFolder(folder, ops_);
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
          sys::PutBack(s.backup, s.target);
        } else if (!s.existed) {
          sys::Remove(s.target);
        }
      } else {
        sys::PutBack(s.backup, s.target);
      }
      s.backup.clear();
      s.done = false;
    }
    RemoveTemporaries();
  }

  void RemoveTemporaries() {
    for (Step& s : steps_) {
      if (!s.temp.empty()) sys::Remove(s.temp);
      s.temp.clear();
      // Before the commit a backup is only a second name of the old file.
      if (!committed_ && !s.backup.empty() && !s.done) sys::Remove(s.backup);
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
