#pragma once
// The project file (".prj"): the stored worksheet settings and the selection
// list of question files with their answer patterns.
//
//   line 1   font name,font size,row pitch,top,bottom,left,right
//   line 2-4 the three question sentences, each the whole line
//   line 5-  one row per line: full path,pattern digit
//
// Every line, the last one included, ends with CR LF.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "files/FileSetWriter.h"
#include "files/TextFile.h"
#include "text/Sjis.h"

namespace qv {

// The five box texts of line 1, in file order.
enum ProjectBox : int {
  kBoxRowPitch = 0,
  kBoxTop = 1,
  kBoxBottom = 2,
  kBoxLeft = 3,
  kBoxRight = 4,
};
inline constexpr int kProjectBoxCount = 5;
inline constexpr int kProjectSentenceCount = 3;

struct ProjectRow {
  SjisString path;   // full path of the question file
  SjisString digit;  // answer pattern, "1" to "4"

  friend bool operator==(const ProjectRow&, const ProjectRow&) = default;
};

// What a project holds. The box texts are the texts of the boxes as they stand
// (they need not be numbers).
struct ProjectContent {
  SjisString fontName;
  std::int32_t fontSize = 0;
  std::array<SjisString, kProjectBoxCount> boxTexts;
  std::array<SjisString, kProjectSentenceCount> sentences;
  std::vector<ProjectRow> rows;

  friend bool operator==(const ProjectContent&, const ProjectContent&) = default;
};

// Where a project read is applied, in the order of the file. The window
// implements it over its controls (each box converts its own text as when the
// user types); ProjectContentTarget collects into a ProjectContent.
class ProjectTarget {
 public:
  virtual ~ProjectTarget() = default;
  virtual void ClearRows() = 0;
  virtual void SetFontName(const SjisString& name) = 0;
  virtual void SetFontSize(std::int32_t points) = 0;
  virtual void SetBoxText(int box, const SjisString& text) = 0;  // a ProjectBox
  virtual void SetSentence(int index, const SjisString& text) = 0;  // 0 to 2
  virtual void AddRow(const SjisString& path, const SjisString& digit) = 0;
};

class ProjectContentTarget : public ProjectTarget {
 public:
  explicit ProjectContentTarget(ProjectContent& content) : content_(content) {}
  void ClearRows() override;
  void SetFontName(const SjisString& name) override;
  void SetFontSize(std::int32_t points) override;
  void SetBoxText(int box, const SjisString& text) override;
  void SetSentence(int index, const SjisString& text) override;
  void AddRow(const SjisString& path, const SjisString& digit) override;

 private:
  ProjectContent& content_;
};

// The file's lines, without their CR LF.
std::vector<SjisString> ProjectLines(const ProjectContent& content);

// The file's bytes: every line followed by CR LF.
SjisString FormatProject(const ProjectContent& content);

// The file a project saved under chosen goes to: SiblingPath(chosen, ".prj"),
// so set1 and set1.txt both give set1.prj.
SjisString ProjectPathFor(std::string_view chosen);

// Writes the project to ProjectPathFor(chosen), atomically, as
// ReplaceFilesTogether replaces files (a read-only project is not replaced,
// mode bits are kept, a link is written through). Throws
// AppError::CannotCreate. Returns the path written.
SjisString WriteProjectFile(std::string_view chosen, const ProjectContent& content,
                            const NativePathOf& nativeOf, FileOps& ops = FileOps::System());

// Applies a project's bytes to target (lines end at CR LF, lone CR or lone
// LF): rows cleared; line 1 split at its first commas (a missing comma leaves
// its field empty and the rest to the later fields), the font name set before
// the size is converted; lines 2 to 4 as the sentences; every further line a
// row, split at its last comma (the digit holds none, so a path with a comma
// stays whole; a line without a comma gives an empty path).
// Failures end the reading where they happen, what came before stays applied:
//   AppError::NotInteger       the font size is not a whole number;
//   AppError::IndexOutOfRange  fewer than four lines (the index, from 0, of the
//                              first missing line; 0 for an empty file).
void ApplyProject(std::string_view bytes, ProjectTarget& target);

// Reads the file and applies it. A file that cannot be read throws
// AppError::CannotOpen before anything is applied.
void ReadProjectFile(const FileRef& file, ProjectTarget& target);

// The native paths of the set files a project names: a relative path that is
// not found from the current folder is looked up from projectFolder, the
// project file's own folder (Explorer and file managers do not start a
// program in the folder of the file opened). A path found from the current
// folder wins, as does an absolute one; one found in neither place stays
// relative to the current folder, so that its message is the one it was.
// An empty projectFolder (no project) gives nativeOf itself (or
// BytesAsNativePath).
NativePathOf ProjectSetPaths(std::filesystem::path projectFolder, NativePathOf nativeOf);

}  // namespace qv
