#pragma once
// A project read for an export: applied as the window's printing tab applies
// it, then completed by the command line's options.
#include <QStringList>
#include <array>
#include <vector>

#include "ExportOptions.h"
#include "builder/Assembler.h"
#include "files/ProjectFile.h"
#include "files/TextFile.h"
#include "shell/WorksheetSettings.h"

namespace qv::exporter {

// The font, the sentences and the rows are taken; each of the five boxes
// starts with the window's start text and converts a changed text into its
// field, a text that is no whole number keeping the field's previous value
// with a warning.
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

}  // namespace qv::exporter
