#pragma once
// The worksheet of an export, built once and handed to every output: the
// settings, the assembled sets of every version, the drawn pages and the
// created-problem text.
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "ExportOptions.h"
#include "TplPrev.h"
#include "builder/AssembledSets.h"
#include "builder/CreatedText.h"
#include "shell/WorksheetSettings.h"

namespace qv::exporter {

struct ExportWorksheet {
  WorksheetSettings settings;
  WorksheetOptions options;  // as asked for on the command line
  // One assembly per version, version A first; one element unless several
  // versions were asked for (and their choices could be shuffled).
  std::vector<AssembledSets> versions;
  std::unique_ptr<TplPrev> document;  // the pages, as the preview shows them
  CreatedText created;
};

// Reads the project and its question files, assembles (as many versions as
// asked for) and draws the worksheet. Warnings, the notice that the versions
// would all be the same and the assembly's refusal go to err; returns nothing
// when the export cannot go on. Throws AppError for file and number errors.
std::optional<ExportWorksheet> BuildWorksheet(const ExportOptions& options, std::ostream& err);

// Console form of a message text: the window's CR LF line breaks become LF.
std::string ConsoleText(const QString& text);

}  // namespace qv::exporter
