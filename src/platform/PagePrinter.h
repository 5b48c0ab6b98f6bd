#pragma once
// Prints stored pages on a printer or a PDF writer at the paper's true size:
// page unit (0, 0) is the corner of the paper, one unit is 0.1 mm.
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <functional>
#include <vector>

#include "QtTextMeasurer.h"
#include "builder/DisplayList.h"
#include "builder/PreviewDocument.h"

namespace qv {

// Called after each page has been printed, with its page number (from 1).
using PagePrintedFn = std::function<void(int pageNumber)>;

// Paper size in page units.
struct PaperSize {
  int width = kA4Width;
  int height = kA4Height;
};

// The Qt page size and orientation of a paper given in page units; A4 for 2100 × 2970.
QPageSize PageSizeOf(PaperSize paper);
QPageLayout::Orientation OrientationOf(PaperSize paper);
// The paper in page units of a Qt page size, portrait.
PaperSize PaperOf(const QPageSize& size);

// Prints the pages whose numbers (from 1) are listed, in that order, on the
// device: its page layout is set to the paper with no margins (a QPrinter is
// switched to full-page mode). Numbers outside the document are skipped.
// Returns false when the device could not be opened for painting or nothing
// was to be printed. A QPrinter that cannot make copies itself gets the
// requested copies printed one after the other. The text is drawn with the
// glyphs that `measurer` placed when the pages were laid out (a measurer of
// its own when none is given).
bool PrintPageList(QPagedPaintDevice& device, const std::vector<Page>& pages, PaperSize paper,
                   const std::vector<int>& pageNumbers, const PagePrintedFn& onPrinted = {},
                   const QtTextMeasurer* measurer = nullptr);

// Prints pages fromPage to toPage (from 1, both included; limited to the document).
bool PrintPages(QPagedPaintDevice& device, const std::vector<Page>& pages, PaperSize paper,
                int fromPage, int toPage, const PagePrintedFn& onPrinted = {},
                const QtTextMeasurer* measurer = nullptr);
// The document's pages, drawn with its own measurer when it is a Qt one.
bool PrintPages(QPagedPaintDevice& device, const PreviewDocument& document, int fromPage,
                int toPage, const PagePrintedFn& onPrinted = {});

}  // namespace qv
