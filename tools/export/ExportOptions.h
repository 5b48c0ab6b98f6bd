#pragma once
// What a run of quorvane-export is asked to do, as read from its command line.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

#include "shell/WorksheetOptions.h"

namespace qv::exporter {

// Exit statuses of the command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the export failed; nothing was written
inline constexpr int kExitUsage = 2;    // the command line was wrong

inline constexpr const char* kProgramName = "quorvane-export";

// The settings a project does not hold start where the window starts: print
// number 1 and printed, name box printed, choices shuffled, brackets as wide
// as their holes.
struct ExportOptions {
  QString project;
  QString output;      // the PDF; empty: no PDF is written
  QString textOutput;  // empty: no created-problem text is written
  QString htmlOutput;  // empty: no web page is written
  bool utf8 = false;   // the text in UTF-8 instead of code page 932
  std::optional<std::int32_t> printNumber;
  bool printNumberOn = true;
  bool nameBoxOn = true;
  bool shuffle = true;
  bool fixedBrackets = false;
  std::optional<std::uint32_t> seed;  // none: seeded from the clock
  // The creation date the PDF records (from SOURCE_DATE_EPOCH); none: the
  // time of writing.
  std::optional<QDateTime> creationDate;
  WorksheetOptions worksheet;         // as the window keeps them beside the project
};

struct ParsedArguments {
  enum class Action { Run, Help, Version, UsageError };
  Action action = Action::Run;
  ExportOptions options;
  QString error;  // for UsageError
};

}  // namespace qv::exporter
