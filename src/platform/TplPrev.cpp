/*
 * Keeps a paper choice for the program and uses it to size preview documents. TplSetPrinter stores
 * the choice, CurrentPrinterPaper reads it back or falls back to the default printer's paper, and
 * TplPrev asks for it whenever a document starts. A later choice therefore shows only in the next
 * document started.
 */
#include "TplPrev.h"

#include <QApplication>
#include <QPrinterInfo>

#include "PagePrinter.h"

namespace qv {
namespace {

// One value for the whole process, shared by all TplSetPrinter objects and lost when the program
// ends.
std::optional<QPageSize>& SelectedPaper() {
  static std::optional<QPageSize> paper;
  return paper;
}

bool PrinterInstalled() { return !QPrinterInfo::defaultPrinter().isNull(); }

std::optional<QPageSize> PaperOfCode(int code) {
  switch (code) {
    case 1: return QPageSize(QPageSize::Letter);
    case 5: return QPageSize(QPageSize::Legal);
    case 8: return QPageSize(QPageSize::A3);
    case 9: return QPageSize(QPageSize::A4);
    case 11: return QPageSize(QPageSize::A5);
    case 13: return QPageSize(QPageSize::JisB5);
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<QPageSize> CurrentPrinterPaper() {
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  if (printer.isNull()) return std::nullopt;
  // Looked up after the printer check, so a stored choice has no effect while there is no default
  // printer.
  if (SelectedPaper()) return SelectedPaper();
  const QPageSize size = printer.defaultPageSize();
  if (!size.isValid()) return std::nullopt;
  return size;
}

bool TplSetPrinter::SetPaperSize(int paperCode) {
  if (!PrinterInstalled()) return false;
  std::optional<QPageSize> paper = PaperOfCode(paperCode);
  // An unknown code, such as 10, leaves an earlier choice in place.
  if (!paper) return false;
  SelectedPaper() = paper;
  return true;
}

void TplSetPrinter::ResetSelection() { SelectedPaper().reset(); }

TplPrev::TplPrev() : PreviewDocument(qtMeasurer_) {
  LeftMargin = 51;
  TopMargin = 51;
  RightMargin = 52;
  BottomMargin = 52;
}

TplPrev::~TplPrev() = default;

void TplPrev::StartDocument() {
  PaperSize paper;  // A4
  if (!forceA4_) {
    if (std::optional<QPageSize> size = CurrentPrinterPaper()) {
      const PaperSize p = PaperOf(*size);
      // A paper without a positive width and height is ignored, which leaves A4.
      if (p.width > 0 && p.height > 0) paper = p;
    }
  }
  SetPaperSize(paper.width, paper.height);
  PreviewDocument::StartDocument();
}

void TplPrev::ShowPreviewModal() {
  QWidget* parent = QApplication::activeWindow();
  PreviewWindow window(Pages(), PaperSize{PaperWidth(), PaperHeight()}, parent, &qtMeasurer_);
  window.setWindowTitle(Title);
  // Capturing this is sound because the window is local and exec() returns before it is destroyed.
  window.setPrintedCallback([this](int page) { ReportPrinted(page); });
  window.setWindowModality(Qt::ApplicationModal);
  window.move(WindowRect.topLeft());
  window.resize(WindowRect.size());
  window.setZoomMode(ZoomType);
  window.exec();
}

}  // namespace qv
