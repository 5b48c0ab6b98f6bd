#pragma once
// File operations that fail once, at a chosen step, for the file whose name
// (or temporary name) contains a given text; everything else runs as usual.
#include <filesystem>
#include <string>

#include "files/SystemFiles.h"

namespace qv::test {

class FailingFileOps : public FileOps {
 public:
  enum class Step { Write, Sync, Rename };

  FailingFileOps(Step step, std::string nameContains, SystemError err)
      : step_(step), name_(std::move(nameContains)), err_(err) {}

  SystemError Write(const OpenFile& file, const char* data, std::size_t size, std::size_t& written) override {
    if (Hits(Step::Write, file.path)) return err_;
    return FileOps::Write(file, data, size, written);
  }
  SystemError Sync(const OpenFile& file) override {
    if (Hits(Step::Sync, file.path)) return err_;
    return FileOps::Sync(file);
  }
  SystemError Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (Hits(Step::Rename, from)) return err_;
    return FileOps::Rename(from, to);
  }
  bool Failed() const { return failed_; }

 private:
  bool Hits(Step step, const std::filesystem::path& path) {
    if (failed_ || step != step_ || path.filename().string().find(name_) == std::string::npos) return false;
    failed_ = true;
    return true;
  }

  Step step_;
  std::string name_;
  SystemError err_;
  bool failed_ = false;
};

}  // namespace qv::test
