/*
 * Turns project settings into lines of text and back. Saving builds the lines, joins them and
 * hands the bytes to ReplaceFilesTogether as a single change. Loading splits the bytes and pushes
 * each value into a ProjectTarget as it is parsed, so a target can be left partly filled when a
 * later line throws. Path lookup for the named files is separate, in the function ProjectSetPaths
 * returns.
 */
#include "files/ProjectFile.h"

#include "files/HoleLine.h"
#include "files/PathNames.h"
#include "text/AppError.h"
#include "text/NumberFromText.h"

namespace qv {
namespace {

// Offset of the last single-byte comma of s, or npos.
std::size_t LastComma(std::string_view s) { return FindLastOf(s, ","); }

// Checked access: a short file raises an AppError here instead of reading past the end of the
// vector.
const SjisString& LineAt(const std::vector<SjisString>& lines, std::size_t index) {
  if (index >= lines.size()) throw AppError::IndexOutOfRange(static_cast<long long>(index));
  return lines[index];
}

}  // namespace

void ProjectContentTarget::ClearRows() { content_.rows.clear(); }
void ProjectContentTarget::SetFontName(const SjisString& name) { content_.fontName = name; }
void ProjectContentTarget::SetFontSize(std::int32_t points) { content_.fontSize = points; }
// An index outside the array is ignored without an error, as in SetSentence.
void ProjectContentTarget::SetBoxText(int box, const SjisString& text) {
  if (box >= 0 && box < kProjectBoxCount) content_.boxTexts[static_cast<std::size_t>(box)] = text;
}
void ProjectContentTarget::SetSentence(int index, const SjisString& text) {
  if (index >= 0 && index < kProjectSentenceCount) {
    content_.sentences[static_cast<std::size_t>(index)] = text;
  }
}
void ProjectContentTarget::AddRow(const SjisString& path, const SjisString& digit) {
  content_.rows.push_back({path, digit});
}

std::vector<SjisString> ProjectLines(const ProjectContent& content) {
  std::vector<SjisString> lines;
  lines.reserve(1 + kProjectSentenceCount + content.rows.size());
  SjisString settings = content.fontName + "," + DecimalText(content.fontSize);
  for (const auto& box : content.boxTexts) settings += "," + box;
  lines.push_back(std::move(settings));
  for (const auto& sentence : content.sentences) lines.push_back(sentence);
  for (const auto& row : content.rows) lines.push_back(row.path + "," + row.digit);
  return lines;
}

SjisString FormatProject(const ProjectContent& content) {
  return JoinLinesCrLf(ProjectLines(content));
}

SjisString ProjectPathFor(std::string_view chosen) { return SiblingPath(chosen, ".prj"); }

SjisString WriteProjectFile(std::string_view chosen, const ProjectContent& content,
                            const NativePathOf& nativeOf, FileOps& ops) {
  const SjisString path = ProjectPathFor(chosen);
  ReplaceFilesTogether({FileChange::Write(MakeFileRef(path, nativeOf), FormatProject(content))}, ops);
  return path;
}

void ApplyProject(std::string_view bytes, ProjectTarget& target) {
  const std::vector<SjisString> lines = SplitFileLines(bytes);
  target.ClearRows();

  // A view into lines[0] that each TakeCommaField call shortens; lines must outlive it.
  std::string_view rest = LineAt(lines, 0);
  target.SetFontName(TakeCommaField(rest));
  target.SetFontSize(NumberFromText(TakeCommaField(rest)));
  // Stops before the last box, which takes whatever is left: from "30,50,60,70,80" the loop takes
  // 30 to 70 and leaves "80" for kBoxRight.
  for (int box = kBoxRowPitch; box < kBoxRight; ++box) target.SetBoxText(box, TakeCommaField(rest));
  target.SetBoxText(kBoxRight, SjisString(rest));

  for (int i = 0; i < kProjectSentenceCount; ++i) {
    target.SetSentence(i, LineAt(lines, 1 + static_cast<std::size_t>(i)));
  }

  for (std::size_t i = 1 + kProjectSentenceCount; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // For "C:\a,b.txt,2" this is offset 10, giving the path "C:\a,b.txt" and the digit "2".
    const std::size_t comma = LastComma(line);
    if (comma == std::string_view::npos) {
      target.AddRow(SjisString(), SjisString(line));
    } else {
      target.AddRow(SjisString(line.substr(0, comma)), SjisString(line.substr(comma + 1)));
    }
  }
}

void ReadProjectFile(const FileRef& file, ProjectTarget& target) {
  const SjisString bytes = ReadWholeFile(file);
  ApplyProject(bytes, target);
}

NativePathOf ProjectSetPaths(std::filesystem::path projectFolder, NativePathOf nativeOf) {
  if (projectFolder.empty()) return nativeOf ? nativeOf : NativePathOf(BytesAsNativePath);
  // Folder and converter are captured by value, so the returned function can outlive this call.
  return [folder = std::move(projectFolder), nativeOf = std::move(nativeOf)](std::string_view sjisPath) {
    const FileRef file = MakeFileRef(sjisPath, nativeOf);
    std::error_code ec;
    // With the error_code overload, a failed lookup counts as not found instead of throwing.
    if (!file.native.is_relative() || std::filesystem::exists(file.native, ec)) return file.native;
    std::filesystem::path besideProject = folder / file.native;
    if (std::filesystem::exists(besideProject, ec)) return besideProject;
    return file.native;
  };
}

}  // namespace qv
