#include "ExportOutputs.h"

#include <span>

#include "Cp932Codec.h"
#include "HtmlTextConversion.h"
#include "builder/HtmlWorksheet.h"
#include "builder/RandomSource.h"
#include "PdfExport.h"
#include "text/AppError.h"

namespace qv::exporter {

void PdfOutput::Write(const ExportWorksheet& worksheet, StagedFile& file) const {
  if (!WritePdf(*worksheet.document, file.TempPath(), worksheet.document->Title, 600, {},
                creationDate_)) {
    throw AppError::CannotCreate(file.Shown(), "the PDF could not be written");
  }
}

void TextOutput::Write(const ExportWorksheet& worksheet, StagedFile& file) const {
  const SjisString bytes = worksheet.created.Text();
  file.WriteBytes(utf8_ ? FromSjis(bytes).toStdString() : bytes);
}

void HtmlOutput::Write(const ExportWorksheet& worksheet, StagedFile& file) const {
  // The salt has its own sequence, so the page does not change the choice
  // order that the seed gives the paper.
  StandardRandomSource random = seed_ ? StandardRandomSource(*seed_ ^ 0x9e3779b9u) : StandardRandomSource();
  const HtmlWorksheet page(worksheet.settings, QtHtmlTextConversion());
  file.WriteBytes(page.Write(worksheet.versions, PageSalt(random)));
}

std::vector<PlannedOutput> PlanOutputs(const ExportOptions& options) {
  std::vector<PlannedOutput> planned;
  if (!options.output.isEmpty()) planned.push_back({options.output, std::make_unique<PdfOutput>(options.creationDate)});
  if (!options.textOutput.isEmpty()) {
    planned.push_back({options.textOutput, std::make_unique<TextOutput>(options.utf8)});
  }
  if (!options.htmlOutput.isEmpty()) {
    planned.push_back({options.htmlOutput, std::make_unique<HtmlOutput>(options.seed)});
  }
  return planned;
}

}  // namespace qv::exporter
