#pragma once
// Writes the stored pages of a preview document to a PDF file.
#include <QIODevice>
#include <QString>

#include "PagePrinter.h"
#include "builder/PreviewDocument.h"

namespace qv {

// One PDF page per stored page, on the document's paper (A4 for 2100 × 2970)
// at its true size. Returns false when the file could not be written or the
// document holds no page.
bool WritePdf(const PreviewDocument& document, const QString& path,
              const QString& title = QStringLiteral("印刷プレビュー"), int dpi = 600,
              const PagePrintedFn& onPrinted = {});

// The same PDF written to a device (a buffer, so that the bytes can be put in
// place with other files). Returns false when nothing could be written.
bool WritePdf(const PreviewDocument& document, QIODevice& device,
              const QString& title = QStringLiteral("印刷プレビュー"), int dpi = 600);

}  // namespace qv
