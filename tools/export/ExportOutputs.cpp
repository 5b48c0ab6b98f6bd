#include "ExportOutputs.h"

#include "Cp932Codec.h"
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

std::vector<PlannedOutput> PlanOutputs(const ExportOptions& options) {
  std::vector<PlannedOutput> planned;
  if (!options.output.isEmpty()) planned.push_back({options.output, std::make_unique<PdfOutput>(options.creationDate)});
  if (!options.textOutput.isEmpty()) {
    planned.push_back({options.textOutput, std::make_unique<TextOutput>(options.utf8)});
  }
  return planned;
}

}  // namespace qv::exporter
