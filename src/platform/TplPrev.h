#pragma once
// The print-preview component (plPrev1) and the printer/paper component
// (plSetPrinter1) of the main window.
#include <QPageSize>
#include <QRect>
#include <QString>
#include <optional>

#include "PreviewWindow.h"
#include "QtTextMeasurer.h"
#include "builder/PreviewDocument.h"

namespace qv {

// The paper selected for the program's own printer settings, or, when none was
// selected, the default paper of the default printer; nothing when no printer
// is installed.
std::optional<QPageSize> CurrentPrinterPaper();

class TplSetPrinter {
 public:
  // Selects a paper by its Windows paper code (9 = A4, 8 = A3, 11 = A5,
  // 13 = B5, 1 = Letter, 5 = Legal) for the program's printer settings; the
  // printer's stored defaults stay as they are. Returns false, doing nothing,
  // when no printer is installed or the code is not known.
  bool SetPaperSize(int paperCode);

  // Forgets the paper selection (tests).
  static void ResetSelection();
};

namespace detail {
// Holds the measurer so that it exists before the document that refers to it.
struct QtMeasurerHolder {
  QtTextMeasurer qtMeasurer_;
};
}  // namespace detail

class TplPrev : private detail::QtMeasurerHolder, public PreviewDocument {
 public:
  TplPrev();
  ~TplPrev() override;

  // Caption of the preview window and name of the print job.
  QString Title = QStringLiteral("印刷プレビュー");
  // Place and size of the preview window.
  QRect WindowRect{20, 20, 682, 512};
  // Zoom when the window opens.
  PreviewWindow::ZoomMode ZoomType = PreviewWindow::ZoomMode::WholePage;

  // Takes the current printer's paper (A4 without a printer, or always A4
  // when forced), then starts the document.
  void StartDocument() override;
  // Opens the preview window modally; returns when it is closed.
  void ShowPreviewModal() override;

  // Always use A4 instead of the printer's paper (tests, export).
  void SetForceA4(bool force) { forceA4_ = force; }
  bool ForceA4() const { return forceA4_; }

  const QtTextMeasurer& QtMeasurer() const { return qtMeasurer_; }

 private:
  bool forceA4_ = false;
};

}  // namespace qv
