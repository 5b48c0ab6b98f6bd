#pragma once
// Worksheet assembly, the first phase of a preview: every row of the selection
// list is read from disk in list order, checked against the limit of its
// answer pattern and turned into an assembled set (question lines, answer
// lines, choices, answer key). Drawing starts only when every set is done.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "builder/AssembledSets.h"
#include "builder/RandomSource.h"
#include "shell/WorksheetSettings.h"
#include "text/AppError.h"
#include "text/Sjis.h"

namespace qv {

// One row of the selection list.
struct SelectedSet {
  SjisString path;     // full path of the hole file, as chosen (Shift-JIS)
  SjisString pattern;  // the row's pattern digit, "1" to "4"
};

// Turns a Shift-JIS path into the native path of the file system.
using PathMapper = std::function<std::filesystem::path(const SjisString&)>;

// Size of the choice order table: no pattern offers more choices.
inline constexpr int kChoiceOrderSize = 100;
// The largest blank-width factor the authoring tab makes; brackets never get
// more blanks per position than this.
inline constexpr long long kMaxSpaceFactor = 10;

// The number of choices a pattern allows (1: 20, 2: 42, 3: 100); 0 for
// pattern 4, which has no choices and no limit.
int ChoiceLimit(int pattern);

// Why a preview stops before anything is drawn. The window sounds the
// information beep and shows Message() in a box with one OK button.
struct AssemblyFailure {
  enum class Reason {
    TooManyHoles,     // more holes than the pattern's limit
    MissingHoleFile,  // the selected hole file does not exist
    MissingTextFile,  // the set's text file does not exist
    UnknownPattern,   // a pattern number other than 1 to 4
  };
  Reason reason = Reason::TooManyHoles;
  std::size_t row = 0;  // row of the selection list
  SjisString fileName;  // the file's name without its folder
  std::string text;     // UTF-8, shown on the line after the file name

  // The whole message: the file name, CR LF, then the text.
  AppError Message() const;
};

// One hole of a hole file with its numbers converted.
struct Hole {
  long long factor = 1;  // blank-width factor
  long long start = 0;   // byte position in the text
  long long length = 0;  // byte length
  SjisString answer;
};

// The holes of a hole file's lines; exactly empty lines are no holes. A field
// that is no whole number throws AppError::NotInteger.
std::vector<Hole> ParseHoles(const std::vector<SjisString>& lines);

// The span [first, second) of the text that each hole covers, in hole order.
// Positions and lengths are limited to the text and widened to whole
// characters; a hole that starts before the end of the one before it (in order
// of start) is moved to that end, so spans never overlap.
std::vector<std::pair<std::size_t, std::size_t>> HoleSpans(std::string_view text,
                                                           const std::vector<Hole>& holes);

// The text with span i replaced by replacements[i]. Spans must come from
// HoleSpans (inside the text, not overlapping); replacements has one entry per
// span. Later text moves by however many bytes each replacement adds.
SjisString ReplaceSpans(std::string_view text,
                        const std::vector<std::pair<std::size_t, std::size_t>>& spans,
                        const std::vector<SjisString>& replacements);

// Where replacement i stands in the text ReplaceSpans makes of the same
// arguments: the line of that text (lines split as SplitLines splits them),
// the byte offset in the line and the replacement's length.
std::vector<BlankPlace> PlaceReplacements(std::string_view text,
                                          const std::vector<std::pair<std::size_t, std::size_t>>& spans,
                                          const std::vector<SjisString>& replacements);

// The blank bracket of a hole covering spanLength bytes: fixed "(    )", or
// "(" + spanLength x factor blanks + ")" (none when that is 0 or less; the
// factor is limited to kMaxSpaceFactor).
SjisString BlankBracket(std::size_t spanLength, long long factor, bool fixedWidth);

// "( " + key + " )".
SjisString AnswerBracket(std::string_view key);

// ChoiceOrder for n items: entry k is the position item k takes. The identity,
// or with shuffle, for k = 0..n-1: j = random.Draw(n), exchange entries k and j.
std::vector<int> MakeChoiceOrder(int n, bool shuffle, RandomSource& random);

// Assembles one set from its file contents. holes.size() must be within the
// pattern's limit (AppError::IndexOutOfRange otherwise); decoys beyond the
// limit are dropped (pattern 4 uses none). With ruby, the set also holds its
// lines as the sheets show them with readings (RubyAssembly.h).
SetAssembly AssembleSet(int pattern, const std::vector<Hole>& holes,
                         const std::vector<SjisString>& decoys, std::string_view text,
                         const WorksheetSettings& settings, RandomSource& random, bool ruby = false);

// What one row of the selection list reads from disk: its pattern and the
// contents of its three files, ready to be assembled (once, or once per
// version of the worksheet).
struct SetSource {
  int pattern = 4;
  std::vector<Hole> holes;
  std::vector<SjisString> decoys;  // none for pattern 4
  std::string text;
};

// Reads row `row` of the selection list and checks it against the limit of
// its pattern: the set's source, or the failure that stops the preview. File
// read errors throw AppError::CannotOpen, numbers that are no whole numbers
// AppError::NotInteger.
std::variant<SetSource, AssemblyFailure> ReadSelectedSet(std::size_t row, const SelectedSet& selected,
                                                         const PathMapper& toNative);

// The whole phase: empties lists, then assembles every row in order and
// appends it. Returns the failure that stops the preview, or nothing when
// every set was assembled. On failure the sets before it stay in lists (every
// list in step). File read errors throw AppError::CannotOpen, numbers that are
// no whole numbers AppError::NotInteger.
std::optional<AssemblyFailure> AssembleWorksheet(const std::vector<SelectedSet>& rows,
                                                 const WorksheetSettings& settings,
                                                 RandomSource& random, const PathMapper& toNative,
                                                 AssembledSets& lists, bool ruby = false);

}  // namespace qv
