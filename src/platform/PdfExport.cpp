#include "PdfExport.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>

#include "PdfVerticalText.h"
#include "WholeFileReplace.h"

namespace qv {

namespace {

// The whole PDF of a document: Qt's pages, their columns made readable, the
// creation date set. False when a page could not be printed or no byte came.
bool PdfBytes(const PreviewDocument& document, QByteArray& bytes, const QString& title, int dpi,
              const PagePrintedFn& onPrinted, const std::optional<QDateTime>& creationDate) {
  if (document.PageCount() <= 0) return false;
  bool ok = false;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quorvane"));
    writer.setResolution(dpi);
    ok = PrintPages(writer, document, 1, document.PageCount(), onPrinted);
  }
  // Nothing to rewrite is no failure: the page holds no upright glyph.
  if (ok && HoldsColumns(document.Pages())) RewriteVerticalText(bytes);
  if (ok && creationDate) ok = SetPdfCreationDate(bytes, *creationDate);
  return ok && !bytes.isEmpty();
}

}  // namespace

bool WritePdf(const PreviewDocument& document, const QString& path, const QString& title, int dpi,
              const PagePrintedFn& onPrinted, const std::optional<QDateTime>& creationDate) {
  // Made whole in memory and written once, so that a PDF of the same name
  // stays as it was when this one cannot be finished.
  QByteArray bytes;
  return PdfBytes(document, bytes, title, dpi, onPrinted, creationDate) && ReplaceWholeFile(path, bytes);
}

bool WritePdf(const PreviewDocument& document, QIODevice& device, const QString& title, int dpi,
              const std::optional<QDateTime>& creationDate) {
  QByteArray bytes;
  return PdfBytes(document, bytes, title, dpi, {}, creationDate) && device.write(bytes) == bytes.size();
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
  if (!file.open(QIODevice::ReadOnly)) return false;
  QByteArray bytes = file.readAll();
  file.close();
  return SetPdfCreationDate(bytes, date) && ReplaceWholeFile(path, bytes);
}

}  // namespace qv
