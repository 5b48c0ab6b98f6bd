#include "PdfExport.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>

#include "PdfVerticalText.h"

namespace qv {

bool WritePdf(const PreviewDocument& document, const QString& path, const QString& title, int dpi,
              const PagePrintedFn& onPrinted, const std::optional<QDateTime>& creationDate) {
  if (document.PageCount() <= 0) return false;
  bool ok = false;
  {
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quorvane"));
    writer.setResolution(dpi);
    ok = PrintPages(writer, document, 1, document.PageCount(), onPrinted);
  }
  if (ok && HoldsColumns(document.Pages())) ok = RewriteVerticalTextOfFile(path);
  if (ok && creationDate) ok = SetPdfCreationDate(path, *creationDate);
  return ok && QFile::exists(path);
}

bool WritePdf(const PreviewDocument& document, QIODevice& device, const QString& title, int dpi,
              const std::optional<QDateTime>& creationDate) {
  if (document.PageCount() <= 0) return false;
  QByteArray bytes;
  bool ok = false;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quorvane"));
    writer.setResolution(dpi);
    ok = PrintPages(writer, document, 1, document.PageCount(), {});
  }
  if (ok && HoldsColumns(document.Pages())) RewriteVerticalText(bytes);
  if (ok && creationDate) ok = SetPdfCreationDate(bytes, *creationDate);
  return ok && !bytes.isEmpty() && device.write(bytes) == bytes.size();
}

bool SetPdfCreationDate(QByteArray& bytes, const QDateTime& date) {
  static const QByteArray kKey = QByteArrayLiteral("/CreationDate (D:");
  const qsizetype at = bytes.indexOf(kKey);
  if (at < 0) return false;
  const qsizetype digits = at + kKey.size();
  const qsizetype end = bytes.indexOf(')', digits);
  if (end < 0 || end - digits < 15) return false;
  // The zone keeps its length: "Z" stays, a "+HH'MM'" becomes "+00'00'".
  const qsizetype zoneLength = end - digits - 14;
  QByteArray zone;
  if (zoneLength == 1) {
    zone = QByteArrayLiteral("Z");
  } else if (zoneLength == 7) {
    zone = QByteArrayLiteral("+00'00'");
  } else {
    return false;
  }
  const QByteArray stamp = date.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + zone;
  if (stamp.size() != end - digits) return false;
  bytes.replace(digits, stamp.size(), stamp);
  return true;
}

bool SetPdfCreationDate(const QString& path, const QDateTime& date) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  QByteArray bytes = file.readAll();
  if (!SetPdfCreationDate(bytes, date)) return false;
  if (!file.seek(0) || file.write(bytes) != bytes.size()) return false;
  return file.flush();
}

}  // namespace qv
