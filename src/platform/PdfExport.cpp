#include "PdfExport.h"

#include <QFile>
#include <QPdfWriter>

namespace qv {

bool WritePdf(const PreviewDocument& document, const QString& path, const QString& title, int dpi,
              const PagePrintedFn& onPrinted) {
  if (document.PageCount() <= 0) return false;
  bool ok = false;
  {
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quorvane"));
    writer.setResolution(dpi);
    ok = PrintPages(writer, document, 1, document.PageCount(), onPrinted);
  }
  return ok && QFile::exists(path);
}

bool WritePdf(const PreviewDocument& document, QIODevice& device, const QString& title, int dpi) {
  if (document.PageCount() <= 0) return false;
  bool ok = false;
  {
    QPdfWriter writer(&device);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quorvane"));
    writer.setResolution(dpi);
    ok = PrintPages(writer, document, 1, document.PageCount(), {});
  }
  return ok && device.size() > 0;
}

}  // namespace qv
