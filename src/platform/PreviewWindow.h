#pragma once
// The print preview window: shows the stored pages one at a time on white
// paper over a grey background, with paging, zoom and printing. Pages are
// drawn from their display lists when shown, so opening does not depend on how
// many pages the document holds.
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "PagePrinter.h"
#include "QtTextMeasurer.h"
#include "builder/DisplayList.h"

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolBar;

namespace qv {

class PreviewPageView;

class PreviewWindow : public QDialog {
  Q_OBJECT

 public:
  enum class ZoomMode { WholePage, PageWidth, Fixed };

  // pages must outlive the window, and so must measurer, the measurer that
  // laid them out, when given (the window draws with a measurer of its own
  // otherwise).
  PreviewWindow(const std::vector<Page>& pages, PaperSize paper, QWidget* parent = nullptr,
                const QtTextMeasurer* measurer = nullptr);
  ~PreviewWindow() override;

  // Called after each page printed from the window.
  void setPrintedCallback(PagePrintedFn fn) { onPrinted_ = std::move(fn); }

  int currentPage() const { return current_; }  // from 1; 0 when there is no page
  int pageCount() const { return static_cast<int>(pages_.size()); }
  int zoomPercent() const;
  ZoomMode zoomMode() const { return mode_; }
  void setZoomMode(ZoomMode mode);
  PaperSize paper() const { return paper_; }
  const Page* pageAt(int pageNumber) const;
  const QtTextMeasurer& measurer() const { return *measurer_; }
  // Screen pixels per page unit at the current zoom.
  double pixelsPerUnit() const;

  // Stands in for the system print dialog (tests): it fills in the printer
  // (output file, page range) and returns true to print, false to cancel.
  // An empty function restores the dialog.
  static void setPrintDialogOverride(std::function<bool(QPrinter&)> dialog);
  // Called each time a page has been painted on the screen, with its number.
  static void setPagePaintHook(std::function<void(int pageNumber)> hook);
  static void notifyPagePainted(int pageNumber);

 public slots:
  void firstPage();
  void priorPage();
  void nextPage();
  void lastPage();
  void zoomIn();
  void zoomOut();
  void wholePage();
  void pageWidth();
  // Opens the print dialog and prints the chosen pages; returns true when
  // something was printed.
  bool print();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void goToPage(int pageNumber);
  void setFixedZoom(double percent);
  void applyZoom();
  void updateState();
  bool handleKey(QKeyEvent* event);
  std::vector<int> chosenPages(const QPrinter& printer) const;

  const std::vector<Page>& pages_;
  PaperSize paper_;
  std::unique_ptr<QtTextMeasurer> ownMeasurer_;
  const QtTextMeasurer* measurer_ = nullptr;
  PagePrintedFn onPrinted_;
  int current_ = 0;
  ZoomMode mode_ = ZoomMode::WholePage;
  double percent_ = 100.0;  // zoom of ZoomMode::Fixed; the fitted zoom otherwise

  QToolBar* toolBar_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  PreviewPageView* view_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
  QAction* actPrint_ = nullptr;
  QAction* actFirst_ = nullptr;
  QAction* actPrior_ = nullptr;
  QAction* actNext_ = nullptr;
  QAction* actLast_ = nullptr;
  QAction* actZoomOut_ = nullptr;
  QAction* actZoomIn_ = nullptr;
  QAction* actWhole_ = nullptr;
  QAction* actWidth_ = nullptr;
  QAction* actClose_ = nullptr;
};

}  // namespace qv
