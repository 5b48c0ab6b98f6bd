#pragma once
// quorvane-export: builds a project into a PDF worksheet without the window.
// The same core and the same preview component as the window's "プレビュー"
// are used (assembly, WorksheetDrawer, TplPrev with the real font metrics,
// WritePdf), so the pages are exactly the pages the preview shows.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "builder/Assembler.h"
#include "files/ProjectFile.h"
#include "files/TextFile.h"
#include "shell/WorksheetSettings.h"
#include "text/Sjis.h"

namespace qv::exporter {

// Exit statuses of the command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the export failed; nothing was written
inline constexpr int kExitUsage = 2;    // the command line was wrong

inline constexpr const char* kProgramName = "quorvane-export";

// What the command line asks for. The settings a project does not hold start
// where the window starts: print number 1 and printed, name box printed,
// choices shuffled, brackets as wide as their holes.
struct ExportOptions {
  QString project;
  QString output;
  QString textOutput;  // empty: no created-problem text is written
  bool utf8 = false;   // the text in UTF-8 instead of code page 932
  std::optional<std::int32_t> printNumber;
  bool printNumberOn = true;
  bool nameBoxOn = true;
  bool shuffle = true;
  bool fixedBrackets = false;
  std::optional<std::uint32_t> seed;  // none: seeded from the clock
};

struct ParsedArguments {
  enum class Action { Run, Help, Version, UsageError };
  Action action = Action::Run;
  ExportOptions options;
  QString error;  // for UsageError
};

// Reads the arguments that follow the program name.
ParsedArguments ParseArguments(const QStringList& args);

// The text of --help (English, then Japanese) and of --version.
QString HelpText();
QString VersionText();

// The native path of a path given on the command line.
std::filesystem::path NativePathOf(const QString& path);
// The native path of a Shift-JIS path stored in a project. Paths that are not
// valid code page 932 are taken as bytes.
std::filesystem::path NativePathOfSjis(std::string_view sjisPath);
// The name a message shows for a command-line path (Shift-JIS, as the
// messages' subjects are).
SjisString ShownName(const QString& path);

// A project applied as the window's printing tab applies it: the font, the
// sentences and the rows are taken; each of the five boxes starts with the
// window's start text and converts a changed text into its field, a text that
// is no whole number keeping the field's previous value with a warning.
class SettingsProjectTarget : public ProjectTarget {
 public:
  explicit SettingsProjectTarget(WorksheetSettings& settings);

  void ClearRows() override;
  void SetFontName(const SjisString& name) override;
  void SetFontSize(std::int32_t points) override;
  void SetBoxText(int box, const SjisString& text) override;
  void SetSentence(int index, const SjisString& text) override;
  void AddRow(const SjisString& path, const SjisString& digit) override;

  const std::vector<SelectedSet>& Rows() const { return rows_; }
  // The conversion reports of the boxes, in order (UTF-8 message texts).
  const QStringList& Warnings() const { return warnings_; }

 private:
  WorksheetSettings& settings_;
  std::array<SjisString, kProjectBoxCount> boxTexts_;
  std::vector<SelectedSet> rows_;
  QStringList warnings_;
};

struct LoadedProject {
  WorksheetSettings settings;  // the window's start values with the project applied
  std::vector<SelectedSet> rows;
  QStringList warnings;
};

// Reads a project. Throws AppError (the file cannot be read, a font size that
// is no whole number, fewer than four lines).
LoadedProject LoadProject(const FileRef& file);

// The settings of an export: the project's, then the options for what a
// project does not hold.
void ApplyOptions(const ExportOptions& options, WorksheetSettings& settings);

// Builds and writes the worksheet (and the text when asked). Messages go to err
// in UTF-8, each on its own line. Returns kExitOk or kExitFailure; on failure
// no file is created or changed at the output paths. Needs a QGuiApplication.
int RunExport(const ExportOptions& options, std::ostream& err);

// The whole command for the arguments after the program name: help and version
// to out, messages to err. Needs a QGuiApplication unless only help, version
// or a usage error results.
int RunCommand(const QStringList& args, std::ostream& out, std::ostream& err);

// The program: reads argv, makes the application object (offscreen when no
// platform is chosen), runs the command.
int ExportMain(int argc, char* argv[]);

}  // namespace qv::exporter
