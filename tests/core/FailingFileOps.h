#pragma once
// File operations that fail once, at a chosen step, for the file whose name
// (or temporary name) contains a given text; everything else runs as usual.
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "files/FileSetWriter.h"

namespace qv::test {

class FailingFileOps : public FileOps {
 public:
  enum class Step { Write, Sync, Rename };

  FailingFileOps(Step step, std::string nameContains, int err)
      : step_(step), name_(std::move(nameContains)), err_(err) {}

  long Write(int fd, const char* data, std::size_t size) override {
    if (Hits(Step::Write, PathOfFd(fd))) return -1;
    return FileOps::Write(fd, data, size);
  }
  int Sync(int fd) override {
    if (Hits(Step::Sync, PathOfFd(fd))) return -1;
    return FileOps::Sync(fd);
  }
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (Hits(Step::Rename, from.filename().string())) return -1;
    return FileOps::Rename(from, to);
  }
  bool Failed() const { return failed_; }

 private:
  static std::string PathOfFd(int fd) {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).filename().string();
  }
  bool Hits(Step step, const std::string& name) {
    if (failed_ || step != step_ || name.find(name_) == std::string::npos) return false;
    failed_ = true;
    errno = err_;
    return true;
  }

  Step step_;
  std::string name_;
  int err_;
  bool failed_ = false;
};

}  // namespace qv::test
