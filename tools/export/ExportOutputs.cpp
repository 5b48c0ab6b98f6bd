/*
 * Turns one built worksheet into the bytes of each requested file. PlanOutputs pairs every
 * non-empty target path with its ExportOutput, and Bytes then makes that file's whole content in
 * memory, without touching the target. The outputs take the worksheet as const and share it, so
 * none depends on another having run first.
 */
#include "ExportOutputs.h"

#include <span>
#include <QBuffer>

#include "Cp932Codec.h"
#include "HtmlTextConversion.h"
#include "builder/HtmlWorksheet.h"
#include "builder/RandomSource.h"
#include "PdfExport.h"
#include "text/AppError.h"

namespace qv::exporter {

std::string PdfOutput::Bytes(const ExportWorksheet& worksheet, const SjisString& shown) const {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!WritePdf(*worksheet.document, buffer, worksheet.document->Title, 600, creationDate_)) {
    throw AppError::CannotCreate(shown, "the PDF could not be written");
  }
  // The copy goes by the buffer's length, so zero bytes inside the PDF are kept.
  return buffer.data().toStdString();
}

std::string TextOutput::Bytes(const ExportWorksheet& worksheet, const SjisString&) const {
  // The text is held in Shift-JIS, so only the UTF-8 form needs a conversion.
  const SjisString bytes = worksheet.created.Text();
  return utf8_ ? FromSjis(bytes).toStdString() : bytes;
}

std::string HtmlOutput::Bytes(const ExportWorksheet& worksheet, const SjisString&) const {
  // The salt has its own sequence, so the page does not change the choice
  // order that the seed gives the paper.
  StandardRandomSource random = seed_ ? StandardRandomSource(*seed_ ^ 0x9e3779b9u) : StandardRandomSource();
  const HtmlWorksheet page(worksheet.settings, QtHtmlTextConversion(), worksheet.options);
  return page.Write(worksheet.versions, PageSalt(random));
}

// An empty path adds no entry, so the plan is empty when no output is asked for.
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
