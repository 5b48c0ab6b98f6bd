/*
 * Builds the worksheet that every output reads. BuildWorksheet loads the project, lays the command
 * line's options over its settings, assembles the versions and draws them into a document.
 * Warnings go to err and the build continues, while an assembly failure is printed and ends it
 * with no worksheet.
 */
#include "ExportWorksheet.h"

#include "ExportPaths.h"
#include "MessageBox.h"
#include "ProjectLoading.h"
#include "builder/Assembler.h"
#include "builder/RandomSource.h"
#include "builder/Versions.h"
#include "builder/WorksheetDrawer.h"

namespace qv::exporter {

std::string ConsoleText(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return out.toStdString();
}

std::optional<ExportWorksheet> BuildWorksheet(const ExportOptions& options, std::ostream& err) {
  const FileRef projectFile{NativePathOf(options.project), ShownName(options.project)};
  LoadedProject project = LoadProject(projectFile);
  for (const QString& warning : project.warnings) {
    err << "warning: " << ConsoleText(warning) << '\n';
  }
  // Must come before the settings are copied into the worksheet, because assembly, drawing and the
  // web page all read that copy.
  ApplyOptions(options, project.settings);

  ExportWorksheet worksheet;
  worksheet.settings = project.settings;
  worksheet.options = options.worksheet;
  // One source serves all versions in turn, so a given seed fixes the whole sequence of draws.
  StandardRandomSource random = options.seed ? StandardRandomSource(*options.seed) : StandardRandomSource();
  // The project's own folder is passed along with the Shift-JIS path conversion for finding the
  // question files.
  const VersionsOutcome outcome = AssembleVersions(
      project.rows, worksheet.settings, options.worksheet.versions, random,
      ProjectSetPaths(projectFile.native.parent_path(),
                      [](std::string_view path) { return NativePathOfSjis(path); }),
      worksheet.versions, options.worksheet.ruby);
  if (outcome.failure) {
    err << ConsoleText(ErrorText(outcome.failure->Message())) << '\n';
    return std::nullopt;
  }
  if (outcome.collapse != VersionsCollapse::None) {
    err << "warning: " << CollapseNotice(outcome.collapse) << '\n';
  }

  worksheet.document = std::make_unique<TplPrev>();
  worksheet.document->SetForceA4(true);
  // Drawing also fills the created-problem text, so it is needed even when no PDF is asked for.
  WorksheetDrawer(*worksheet.document, worksheet.settings, options.worksheet)
      .DrawVersions(worksheet.versions, worksheet.created);
  return worksheet;
}

}  // namespace qv::exporter
