/*
 * Turns one chosen path into the three files of a set and moves the set between disk and memory. A
 * save checks the name, derives the paths, collects one change per file and hands the list to
 * ReplaceFilesTogether in a single call. Reading goes file by file: decoy and hole bytes are split
 * into lines and the empty ones dropped, and a hole file that differs from its tidy form is
 * written back before its holes are parsed. The functions share no state beyond the files
 * themselves.
 */
#include "files/QuestionFileSet.h"

#include "files/FileSetWriter.h"
#include "files/PathNames.h"

namespace qv {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

QuestionFileNames QuestionFileNamesFor(std::string_view chosen) {
  QuestionFileNames names;
  const std::string_view name = chosen.substr(FileNameOffset(chosen));
  names.text = SjisString(chosen);
  // Only the file name part is searched, so a dot in a folder name does not count: a.b/lesson
  // still gets ".txt".
  if (FindByte(name, '.') == std::string_view::npos) names.text += ".txt";
  names.holes = SiblingPath(chosen, ".ana");
  names.decoys = SiblingPath(chosen, ".uso");
  return names;
}

SetNameCheck CheckQuestionSetName(std::string_view chosen) {
  const std::string_view name = chosen.substr(FileNameOffset(chosen));
  const std::size_t dot = FindByte(name, '.');
  if (dot == std::string_view::npos) return SetNameCheck::Accepted;
  // A dot at the very end is fine here: substr at the size gives an empty view, and the name is
  // accepted.
  std::string_view extension = name.substr(dot + 1);
  // The system drops trailing dots and blanks from a file name, so lesson.ana.
  // names the same file as lesson.ana.
  while (!extension.empty() && (extension.back() == '.' || extension.back() == ' ')) {
    extension.remove_suffix(1);
  }
  if (EqualsIgnoringAsciiCase(extension, "ana")) return SetNameCheck::SameAsHoleFile;
  if (EqualsIgnoringAsciiCase(extension, "uso")) return SetNameCheck::SameAsDecoyFile;
  return SetNameCheck::Accepted;
}

std::string SetNameRefusalText(SetNameCheck check) {
  switch (check) {
    case SetNameCheck::Accepted: return {};
    case SetNameCheck::SameAsHoleFile:
      return "この名前では本文と穴データ(.ana)が同じファイルになるため、保存できません。";
    case SetNameCheck::SameAsDecoyFile:
      return "この名前では本文と誤答データ(.uso)が同じファイルになるため、保存できません。";
  }
  return {};
}

SjisString FormatHoleFile(const std::vector<HoleLine>& holes) {
  SjisString bytes;
  for (const auto& hole : holes) {
    bytes += FormatHoleLine(hole);
    bytes += kCrLf;
  }
  return bytes;
}

SetNameCheck WriteQuestionFileSet(std::string_view chosen, const QuestionSetContent& content,
                                  const NativePathOf& nativeOf, FileOps& ops) {
  const SetNameCheck check = CheckQuestionSetName(chosen);
  if (check != SetNameCheck::Accepted) return check;

  // The three files are replaced together or not at all: new holes over an
  // old text would point at the wrong characters.
  const QuestionFileNames names = QuestionFileNamesFor(chosen);
  std::vector<FileChange> changes;
  changes.push_back(FileChange::Write(MakeFileRef(names.text, nativeOf), content.text));
  const FileRef holes = MakeFileRef(names.holes, nativeOf);
  // An empty table deletes the file, so that old holes do not stay beside the new text.
  changes.push_back(content.holes.empty() ? FileChange::Delete(holes)
                                          : FileChange::Write(holes, FormatHoleFile(content.holes)));
  const FileRef decoys = MakeFileRef(names.decoys, nativeOf);
  changes.push_back(content.decoys.empty() ? FileChange::Delete(decoys)
                                           : FileChange::Write(decoys, content.decoys));
  ReplaceFilesTogether(changes, ops);
  return check;
}

SjisString ReadQuestionText(const FileRef& text) { return ReadWholeFile(text); }

SjisString WithCrLfLineBreaks(std::string_view bytes) {
  // CR and LF are never the second byte of a double-byte character, so a
  // plain byte scan finds every line break.
  SjisString text;
  // Only a lone CR or LF grows, by one byte. For 6400 bytes the room is 6500, enough for 100 such
  // breaks; more of them just cost a reallocation.
  text.reserve(bytes.size() + bytes.size() / 64);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      text += kCrLf;
      // Takes the LF of a pair along with its CR, so CR LF LF counts as two breaks, not three.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      text += kCrLf;
    } else {
      text += c;
    }
  }
  return text;
}

std::vector<SjisString> DecoyLinesOf(std::string_view bytes) {
  std::vector<SjisString> lines = SplitFileLines(bytes);
  std::erase_if(lines, [](const SjisString& line) { return line.empty(); });
  return lines;
}

// The break goes before each line but the first: "ab" and "c" give 5 bytes. No lines give an empty
// text, for which WriteQuestionFileSet deletes the decoy file.
SjisString JoinDecoyLines(const std::vector<SjisString>& lines) {
  SjisString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += kCrLf;
    text += lines[i];
  }
  return text;
}

std::optional<std::vector<SjisString>> ReadDecoyFile(const FileRef& decoys) {
  // No file gives nullopt, while a file with nothing but line breaks gives an empty list.
  if (!FileExists(decoys)) return std::nullopt;
  return DecoyLinesOf(ReadWholeFile(decoys));
}

HoleFileText ParseHoleFileText(std::string_view bytes) {
  HoleFileText result;
  result.lines = SplitFileLines(bytes);
  std::erase_if(result.lines, [](const SjisString& line) { return line.empty(); });
  result.tidied = JoinLinesCrLf(result.lines);
  return result;
}

std::optional<HoleFileRead> ReadHoleFile(const FileRef& holes) {
  if (!FileExists(holes)) return std::nullopt;
  const SjisString bytes = ReadWholeFile(holes);
  HoleFileText parsed = ParseHoleFileText(bytes);

  HoleFileRead read;
  // For example "a", LF, "b" is 3 bytes but 6 once tidied, so it is rewritten. The lines were
  // parsed from bytes already in memory, so a failed write loses none of them.
  if (parsed.tidied != bytes) {
    try {
      WriteWholeFile(holes, parsed.tidied);
      read.rewrite = HoleFileRewrite::Rewritten;
    } catch (const AppError& e) {
      read.rewrite = HoleFileRewrite::NotRewritten;
      read.rewriteError = e;
    }
  }
  read.holes.reserve(parsed.lines.size());
  for (const auto& line : parsed.lines) read.holes.push_back(ParseHoleLine(line));
  // Moved only after the loop above has read the lines; holes[i] belongs to lines[i].
  read.lines = std::move(parsed.lines);
  return read;
}

}  // namespace qv
