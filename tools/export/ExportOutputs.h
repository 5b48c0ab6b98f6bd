#pragma once
// The files an export writes, one small unit each over the built worksheet.
// Every output is made whole in memory first; the command then puts them in
// place together (ReplaceFilesTogether), or none of them.
#include <QString>
#include <QDateTime>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ExportOptions.h"
#include "ExportPaths.h"
#include "ExportWorksheet.h"

namespace qv::exporter {

class ExportOutput {
 public:
  virtual ~ExportOutput() = default;
  // The output's bytes. Throws AppError naming shown, the output's file.
  virtual std::string Bytes(const ExportWorksheet& worksheet, const SjisString& shown) const = 0;
};

// The pages as PDF, recording the given creation date instead of the time of
// writing when there is one.
class PdfOutput : public ExportOutput {
 public:
  explicit PdfOutput(std::optional<QDateTime> creationDate = std::nullopt)
      : creationDate_(std::move(creationDate)) {}
  std::string Bytes(const ExportWorksheet& worksheet, const SjisString& shown) const override;

 private:
  std::optional<QDateTime> creationDate_;
};

// The created-problem text, in Shift-JIS or UTF-8.
class TextOutput : public ExportOutput {
 public:
  explicit TextOutput(bool utf8) : utf8_(utf8) {}
  std::string Bytes(const ExportWorksheet& worksheet, const SjisString& shown) const override;

 private:
  bool utf8_;
};

// The worksheet as one web page, its answers hashed under a salt drawn from
// the seed (so that --seed gives the same file) or from the clock.
class HtmlOutput : public ExportOutput {
 public:
  explicit HtmlOutput(std::optional<std::uint32_t> seed) : seed_(seed) {}
  std::string Bytes(const ExportWorksheet& worksheet, const SjisString& shown) const override;

 private:
  std::optional<std::uint32_t> seed_;
};

struct PlannedOutput {
  QString target;
  std::unique_ptr<ExportOutput> output;
};

// The outputs the options ask for, in the order they are written.
std::vector<PlannedOutput> PlanOutputs(const ExportOptions& options);

}  // namespace qv::exporter
