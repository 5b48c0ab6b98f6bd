#pragma once
// Writes the stored pages of a preview document to a PDF file.
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <optional>

#include "PagePrinter.h"
#include "builder/PreviewDocument.h"

namespace qv {

// One PDF page per stored page, on the document's paper (A4 for 2100 × 2970)
// at its true size. Returns false when the file could not be written or the
// document holds no page; a file of that name then stays as it was, since the
// new one is put in its place only when whole. With a creation date the file
// records it instead of the time of writing (reproducible files).
bool WritePdf(const PreviewDocument& document, const QString& path,
              const QString& title = QStringLiteral("印刷プレビュー"), int dpi = 600,
              const PagePrintedFn& onPrinted = {},
              const std::optional<QDateTime>& creationDate = std::nullopt);

// Puts a creation date into a PDF file as Qt writes it ("/CreationDate
// (D:YYYYMMDDHHmmSS" then "Z)" or a zone such as "+09'00')"), in UTC and with
// the same length, so that no offset in the file moves. Returns false when
// the file holds no such date or cannot be rewritten.
bool SetPdfCreationDate(const QString& path, const QDateTime& date);

// The same PDF written to a device (a buffer, so that the bytes can be put in
// place with other files). Returns false when nothing could be written.
bool WritePdf(const PreviewDocument& document, QIODevice& device,
              const QString& title = QStringLiteral("印刷プレビュー"), int dpi = 600,
              const std::optional<QDateTime>& creationDate = std::nullopt);

// SetPdfCreationDate on the bytes of a PDF held in memory.
bool SetPdfCreationDate(QByteArray& bytes, const QDateTime& date);

}  // namespace qv
