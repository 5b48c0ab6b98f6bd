#pragma once
// Paths of the exporter: command-line and project paths to native paths, the
// names its messages show, and files made whole before they replace a target.
#include <QString>
#include <filesystem>
#include <string_view>

#include "text/Sjis.h"

namespace qv::exporter {

// The native path of a path given on the command line.
std::filesystem::path NativePathOf(const QString& path);
// The native path of a Shift-JIS path stored in a project. Paths that are not
// valid code page 932 are taken as bytes.
std::filesystem::path NativePathOfSjis(std::string_view sjisPath);
// The name a message shows for a command-line path (Shift-JIS, as the
// messages' subjects are).
SjisString ShownName(const QString& path);

// Whether two command-line paths name the same file.
bool SameFile(const QString& a, const QString& b);

// A file written under a temporary name beside its target and renamed over
// the target only when it is whole. The temporary is removed unless committed.
class StagedFile {
 public:
  // Throws AppError (the file error of the target) when no temporary can be made.
  explicit StagedFile(const QString& target);
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();

  const QString& Target() const { return target_; }
  const QString& TempPath() const { return temp_; }
  const SjisString& Shown() const { return shown_; }

  // Throws AppError when the bytes cannot be written whole.
  void WriteBytes(const std::string& bytes);
  // Puts the file in place. Throws AppError.
  void Commit();

 private:
  QString target_;
  SjisString shown_;
  QString temp_;
  bool committed_ = false;
};

}  // namespace qv::exporter
