/*
 * Loads a project into worksheet settings and a list of rows. LoadProject starts from the defaults
 * and lets ReadProjectFile feed a SettingsProjectTarget, which writes straight into those settings
 * while gathering rows and warnings. ApplyOptions comes afterwards and sets the fields that the
 * command line decides.
 */
#include "ProjectLoading.h"

#include "MessageBox.h"
#include "text/AppError.h"
#include "text/NumberFromText.h"

namespace qv::exporter {
namespace {

// The start texts of the five boxes of the printing tab, in project order.
std::array<SjisString, kProjectBoxCount> StartBoxTexts(const WorksheetSettings& s) {
  return {DecimalText(s.LinePitch), DecimalText(s.MarginTop), DecimalText(s.MarginBottom),
          DecimalText(s.MarginLeft), DecimalText(s.MarginRight)};
}

// The default case stands for the right margin; SetBoxText has already turned away indexes outside
// the range.
std::int32_t& BoxField(WorksheetSettings& s, int box) {
  switch (box) {
    case kBoxRowPitch: return s.LinePitch;
    case kBoxTop: return s.MarginTop;
    case kBoxBottom: return s.MarginBottom;
    case kBoxLeft: return s.MarginLeft;
    default: return s.MarginRight;
  }
}

}  // namespace

// The settings must already hold their start values here, since the box texts are made from them,
// and must outlive this object, which keeps a reference.
SettingsProjectTarget::SettingsProjectTarget(WorksheetSettings& settings)
    : settings_(settings), boxTexts_(StartBoxTexts(settings)) {}

void SettingsProjectTarget::ClearRows() { rows_.clear(); }

void SettingsProjectTarget::SetFontName(const SjisString& name) { settings_.PrnFontName = name; }

void SettingsProjectTarget::SetFontSize(std::int32_t points) { settings_.PrnFontSize = points; }

void SettingsProjectTarget::SetBoxText(int box, const SjisString& text) {
  if (box < 0 || box >= kProjectBoxCount) return;
  // As in the window: a box whose text does not change converts nothing.
  if (boxTexts_[box] == text) return;
  // Stored even if the conversion then fails, so the same bad text given again adds no second
  // warning.
  boxTexts_[box] = text;
  if (const std::optional<std::int32_t> value = ParseNumber(text)) {
    BoxField(settings_, box) = *value;
  } else {
    warnings_.push_back(ErrorText(AppError::NotInteger(text)));
  }
}

void SettingsProjectTarget::SetSentence(int index, const SjisString& text) {
  switch (index) {
    case 0: settings_.QSentence1 = text; break;
    case 1: settings_.QSentence2 = text; break;
    case 2: settings_.QSentence3 = text; break;
    default: break;
  }
}

void SettingsProjectTarget::AddRow(const SjisString& path, const SjisString& digit) {
  rows_.push_back(SelectedSet{path, digit});
}

LoadedProject LoadProject(const FileRef& file) {
  LoadedProject loaded;
  loaded.settings = WorksheetSettings::Defaults();
  // The target writes into loaded.settings directly, so only the rows and warnings need copying
  // out after the read.
  SettingsProjectTarget target(loaded.settings);
  ReadProjectFile(file, target);
  loaded.rows = target.Rows();
  loaded.warnings = target.Warnings();
  return loaded;
}

void ApplyOptions(const ExportOptions& options, WorksheetSettings& settings) {
  // Without a number from the command line, printing starts at 1.
  settings.PrnNum = options.printNumber.value_or(1);
  settings.PrintNumOn = options.printNumberOn ? 1 : 0;
  settings.NameBoxOn = options.nameBoxOn ? 1 : 0;
  settings.rgRandom = options.shuffle ? 1 : 0;
  settings.rgBrackets = options.fixedBrackets ? 1 : 0;
}

}  // namespace qv::exporter
