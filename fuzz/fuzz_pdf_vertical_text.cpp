// Feeds a PDF to the rewriting that makes the columns of a vertical sheet
// read vertically (what WritePdf applies to the file QPdfWriter wrote).
//
// Stops on a broken promise besides sanitizer reports: a file the rewriting
// declines must stay byte for byte as it was, and a file it rewrote must read
// again (every object where its new cross-reference table says).
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FuzzInput.h"
#include "PdfFile.h"
#include "PdfVerticalText.h"

namespace {

using qv::fuzz::Check;

// qUncompress's notes on damaged data would fill the run's log; what the
// rewriting does with such data is what is checked.
void QuietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(QuietQtNotes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QByteArray pdf = input;
  if (qv::RewriteVerticalText(pdf)) {
    Check(qv::pdf::PdfFile::Read(pdf).has_value());
  } else {
    Check(pdf == input);
  }
  return 0;
}
