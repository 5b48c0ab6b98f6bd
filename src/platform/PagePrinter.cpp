/*
 * Prints laid-out pages through one QPainter on a paged device. Both PrintPages forms reduce their
 * input to a list of page numbers for PrintPageList, which sets the paper, moves the origin to the
 * paper's corner and lets PageRenderer draw page after page. A page is reported to the callback
 * only once the device has moved on from it or painting has ended well.
 */
#include "PagePrinter.h"

#include <QMarginsF>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <optional>

#include "PageRenderer.h"
#include "PdfVerticalText.h"
#include "QtTextMeasurer.h"

namespace qv {

// The sides are sorted because QPageSize is given upright and OrientationOf carries the turn: 2970
// × 2100 gives A4 here and Landscape there. A side of zero or less falls back to A4.
QPageSize PageSizeOf(PaperSize paper) {
  const int shortSide = std::min(paper.width, paper.height);
  const int longSide = std::max(paper.width, paper.height);
  if (shortSide == kA4Width && longSide == kA4Height) return QPageSize(QPageSize::A4);
  if (shortSide <= 0) return QPageSize(QPageSize::A4);
  return QPageSize(QSizeF(shortSide / 10.0, longSide / 10.0), QPageSize::Millimeter, QString(),
                   QPageSize::FuzzyMatch);
}

QPageLayout::Orientation OrientationOf(PaperSize paper) {
  return paper.width > paper.height ? QPageLayout::Landscape : QPageLayout::Portrait;
}

PaperSize PaperOf(const QPageSize& size) {
  const QSizeF mm = size.size(QPageSize::Millimeter);
  // Rounded, not cut off, so that a width of 209.99 mm still gives 2100.
  return PaperSize{static_cast<int>(std::lround(mm.width() * 10.0)),
                   static_cast<int>(std::lround(mm.height() * 10.0))};
}

bool PrintPageList(QPagedPaintDevice& device, const std::vector<Page>& pages, PaperSize paper,
                   const std::vector<int>& pageNumbers, const PagePrintedFn& onPrinted,
                   const QtTextMeasurer* measurer) {
  std::vector<int> numbers;
  for (int n : pageNumbers) {
    if (n >= 1 && n <= static_cast<int>(pages.size())) numbers.push_back(n);
  }
  // Checked before the device is touched, so an empty job changes no page setup.
  if (numbers.empty()) return false;

  auto* printer = dynamic_cast<QPrinter*>(&device);
  int copies = 1;
  if (printer) {
    // A printer keeps its own minimum margins; full-page mode puts the origin
    // at the paper's corner whatever they are.
    printer->setPageSize(PageSizeOf(paper));
    printer->setPageOrientation(OrientationOf(paper));
    printer->setFullPage(true);
    if (!printer->supportsMultipleCopies()) copies = std::max(1, printer->copyCount());
  } else {
    device.setPageLayout(
        QPageLayout(PageSizeOf(paper), OrientationOf(paper), QMarginsF(0, 0, 0, 0)));
  }

  QPainter painter;
  if (!painter.begin(&device)) return false;

  // Whatever margins the device keeps, draw relative to the paper's corner.
  const double dpi = device.logicalDpiX();
  const QPageLayout layout = device.pageLayout();
  const QPoint paintOrigin = layout.paintRectPixels(static_cast<int>(std::lround(dpi))).topLeft();
  // The painter's zero is the corner of the paint rectangle; if that lies 100 pixels in from the
  // paper's edges, the origin becomes (-100, -100).
  const QPointF origin(-paintOrigin.x(), -paintOrigin.y());

  std::optional<QtTextMeasurer> ownMeasurer;
  // Kept in the optional because the renderer holds a reference to it until the end.
  if (measurer == nullptr) measurer = &ownMeasurer.emplace();
  PageRenderer renderer(*measurer);
  int pending = 0;  // the page drawn last, reported when it has left the painter
  bool ok = true;
  // Copies are collated: pages 1 and 2 twice come out as 1, 2, 1, 2, with a report for each.
  for (int copy = 0; copy < copies && ok; ++copy) {
    for (int n : numbers) {
      if (pending != 0) {
        if (!device.newPage()) {
          ok = false;
          break;
        }
        if (onPrinted) onPrinted(pending);
      }
      painter.resetTransform();
      PageRenderer::SetPageUnits(painter, PageRenderer::PixelsPerUnit(dpi), origin);
      renderer.Render(painter, pages[static_cast<std::size_t>(n - 1)]);
      pending = n;
    }
  }
  // Ending the painter finishes the output, so the file can be rewritten and the last page
  // reported only after it.
  if (!painter.end()) ok = false;
  // A PDF file printed from the print dialog reads column by column as WritePdf's does.
  if (ok && printer && printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty() &&
      HoldsColumns(pages)) {
    ok = RewriteVerticalTextOfFile(printer->outputFileName());
  }
  if (ok && pending != 0 && onPrinted) onPrinted(pending);
  return ok;
}

bool PrintPages(QPagedPaintDevice& device, const std::vector<Page>& pages, PaperSize paper,
                int fromPage, int toPage, const PagePrintedFn& onPrinted,
                const QtTextMeasurer* measurer) {
  const int count = static_cast<int>(pages.size());
  // Pages 3 to 10 of a five-page document become 3, 4, 5. A reversed range leaves the list empty,
  // and the result is false.
  fromPage = std::max(1, fromPage);
  toPage = std::min(count, toPage);
  std::vector<int> numbers;
  for (int n = fromPage; n <= toPage; ++n) numbers.push_back(n);
  return PrintPageList(device, pages, paper, numbers, onPrinted, measurer);
}

bool PrintPages(QPagedPaintDevice& device, const PreviewDocument& document, int fromPage,
                int toPage, const PagePrintedFn& onPrinted) {
  // With another kind of measurer the cast gives null, and PrintPageList makes its own.
  return PrintPages(device, document.Pages(),
                    PaperSize{document.PaperWidth(), document.PaperHeight()}, fromPage, toPage,
                    onPrinted, dynamic_cast<const QtTextMeasurer*>(&document.Measurer()));
}

}  // namespace qv
