#pragma once
// The worksheet of an export, built once and handed to every output: the
// settings, the assembled sets, the drawn pages and the created-problem text.
#include <memory>
#include <optional>
#include <ostream>

#include "ExportOptions.h"
#include "TplPrev.h"
#include "builder/AssembledSets.h"
#include "builder/CreatedText.h"
#include "shell/WorksheetSettings.h"

namespace qv::exporter {

struct ExportWorksheet {
  WorksheetSettings settings;
  AssembledSets sets;
  std::unique_ptr<TplPrev> document;  // the pages, as the preview shows them
  CreatedText created;
};

// Reads the project and its question files, assembles and draws the
// worksheet. Warnings and the assembly's refusal go to err; returns nothing
// when the export cannot go on. Throws AppError for file and number errors.
std::optional<ExportWorksheet> BuildWorksheet(const ExportOptions& options, std::ostream& err);

// Console form of a message text: the window's CR LF line breaks become LF.
std::string ConsoleText(const QString& text);

}  // namespace qv::exporter
