#include "ExportOutputs.h"

#include <QBuffer>

#include "Cp932Codec.h"
#include "PdfExport.h"
#include "text/AppError.h"

namespace qv::exporter {

std::string PdfOutput::Bytes(const ExportWorksheet& worksheet, const SjisString& shown) const {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!WritePdf(*worksheet.document, buffer, worksheet.document->Title)) {
    throw AppError::CannotCreate(shown, "the PDF could not be written");
  }
  return buffer.data().toStdString();
}

std::string TextOutput::Bytes(const ExportWorksheet& worksheet, const SjisString&) const {
  const SjisString bytes = worksheet.created.Text();
  return utf8_ ? FromSjis(bytes).toStdString() : bytes;
}

std::vector<PlannedOutput> PlanOutputs(const ExportOptions& options) {
  std::vector<PlannedOutput> planned;
  if (!options.output.isEmpty()) planned.push_back({options.output, std::make_unique<PdfOutput>()});
  if (!options.textOutput.isEmpty()) {
    planned.push_back({options.textOutput, std::make_unique<TextOutput>(options.utf8)});
  }
  return planned;
}

}  // namespace qv::exporter
