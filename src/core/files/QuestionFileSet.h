#pragma once
// The question file set: the text (".txt"), its holes (".ana") and its decoys
// (".uso"), three files that share one folder and one base name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileSetWriter.h"
#include "files/HoleLine.h"
#include "files/TextFile.h"
#include "text/AppError.h"
#include "text/Sjis.h"

namespace qv {

// The three files of the set saved or opened under the name the user chose.
struct QuestionFileNames {
  SjisString text;    // chosen itself when its file name holds a ".", else chosen + ".txt"
  SjisString holes;   // SiblingPath(chosen, ".ana")
  SjisString decoys;  // SiblingPath(chosen, ".uso")

  friend bool operator==(const QuestionFileNames&, const QuestionFileNames&) = default;
};

QuestionFileNames QuestionFileNamesFor(std::string_view chosen);

// Whether a set may be saved under chosen. A name whose part after the first
// "." is ana or uso (any letter case; trailing dots and blanks, which the
// system drops from a name, do not count) makes the text file the same file as
// the hole or decoy file, which the save would then overwrite or delete.
enum class SetNameCheck {
  Accepted,
  SameAsHoleFile,    // e.g. lesson.ana
  SameAsDecoyFile,   // e.g. lesson.uso
};

SetNameCheck CheckQuestionSetName(std::string_view chosen);

// The refusal the window shows for a name that is not accepted (UTF-8; the
// window puts the file name part before it); empty for Accepted.
std::string SetNameRefusalText(SetNameCheck check);

// What a save writes: the source text exactly as the source view holds it, the
// hole table in order and the decoy box's text exactly as the box holds it.
struct QuestionSetContent {
  SjisString text;
  std::vector<HoleLine> holes;
  SjisString decoys;
};

// The bytes of the hole file: every hole line followed by CR LF.
SjisString FormatHoleFile(const std::vector<HoleLine>& holes);

// Writes the set under chosen, all or nothing (ReplaceFilesTogether): the
// text file, the hole file (deleted when there are no holes) and the decoy
// file (deleted when the decoy text is empty). New files are complete on disk
// before any old one is replaced, and the deletions come last. A name that
// CheckQuestionSetName does not accept writes and deletes nothing; the check's
// result is returned. Failures throw AppError::CannotCreate naming the file
// that failed (also a read-only file of the set, before anything changed);
// the three old files then stay exactly as they were.
SetNameCheck WriteQuestionFileSet(std::string_view chosen, const QuestionSetContent& content,
                                  const NativePathOf& nativeOf, FileOps& ops = FileOps::System());

// --- Reading, step by step as the open goes.

// The bytes of the text file. Throws AppError::CannotOpen.
SjisString ReadQuestionText(const FileRef& text);

// The source text as the source view holds it once loaded: every line break
// (CR LF, a lone CR or a lone LF) becomes CR LF, so that positions count each
// line break as 2. A final line break stays; nothing is added.
SjisString WithCrLfLineBreaks(std::string_view bytes);

// The lines of a decoy file (a line ends at CR LF, a lone CR or a lone LF)
// without the empty ones; a line of blanks is kept.
std::vector<SjisString> DecoyLinesOf(std::string_view bytes);

// The decoy box's text for those lines: CR LF between lines, nothing after.
SjisString JoinDecoyLines(const std::vector<SjisString>& lines);

// The decoy lines of the file, or nothing when there is no such file. Throws
// AppError::CannotOpen when the file exists but cannot be read.
std::optional<std::vector<SjisString>> ReadDecoyFile(const FileRef& decoys);

// A hole file's content: its non-empty lines, and the bytes the file holds once
// tidied (each of those lines followed by CR LF).
struct HoleFileText {
  std::vector<SjisString> lines;
  SjisString tidied;
};

HoleFileText ParseHoleFileText(std::string_view bytes);

enum class HoleFileRewrite {
  Unchanged,     // the file was already tidy; it was not touched
  Rewritten,     // empty lines or other line ends were removed on disk
  NotRewritten,  // tidying was needed but writing failed; the holes still count
};

struct HoleFileRead {
  std::vector<SjisString> lines;        // non-empty lines, in file order
  std::vector<HoleLine> holes;          // each line split at its first three commas
  HoleFileRewrite rewrite = HoleFileRewrite::Unchanged;
  std::optional<AppError> rewriteError; // why, when NotRewritten
};

// The holes of the file, or nothing when there is no such file. The file is
// rewritten tidy only when that changes its bytes and the file is not
// read-only; a failed rewrite (read-only file or folder) is reported in the
// result and does not stop the reading.
// Throws AppError::CannotOpen when the file exists but cannot be read.
std::optional<HoleFileRead> ReadHoleFile(const FileRef& holes);

}  // namespace qv
