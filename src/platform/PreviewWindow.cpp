/*
 * Shows one page of the caller's list at a time on a scrollable sheet and prints the pages chosen
 * in a dialog. Buttons and keys lead to the same slots: paging goes through goToPage, zooming
 * through applyZoom, and both finish in updateState, which brings labels and buttons into line.
 * PreviewPageView holds no page or zoom of its own; it asks the window for them whenever it lays
 * out or paints, so percent_ must be set before Relayout and current_ before update. The dialog
 * override and the paint hook are static and so shared by all preview windows.
 */
#include "PreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPageRanges>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "PageRenderer.h"

namespace qv {
namespace {

// Blank space around the paper, in screen pixels.
constexpr int kPaperMargin = 10;
// Zoom steps of the zoom buttons, in percent of the true size.
constexpr double kZoomSteps[] = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400};
// Lower than the smallest button step, because a fitted zoom may shrink further than the buttons
// go. At 5% zoomOut finds no step and zoomIn goes to 10%.
constexpr double kMinZoom = 5;
constexpr double kMaxZoom = 400;

// Used for the page widget and for the viewport around it, so that no edge shows where one ends
// and the other begins.
const QColor kBackground(128, 128, 128);

// Returns a reference to a function-local static, so the setter assigns through it and print()
// reads the same object. It is empty until set, and print() then opens the real dialog.
std::function<bool(QPrinter&)>& PrintDialogOverride() {
  static std::function<bool(QPrinter&)> fn;
  return fn;
}

// Kept in the same way as PrintDialogOverride; notifyPagePainted tests it before the call, since
// calling an empty std::function throws.
std::function<void(int)>& PagePaintHook() {
  static std::function<void(int)> fn;
  return fn;
}

// Small line-drawn icons for the buttons that have no standard one.
enum class IconKind { Print, ZoomIn, ZoomOut, WholePage, PageWidth };

// Paints on a 24 by 24 transparent pixmap, the icon size the tool bar is set to. Shapes are laid
// back to front, so later ones cover earlier ones: the printer's body hides the lower edge of the
// sheet behind it.
QIcon DrawnIcon(IconKind kind) {
  const int s = 24;
  QPixmap pm(s, s);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(40, 40, 40), 1.6);
  p.setPen(pen);
  switch (kind) {
    case IconKind::Print:
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7, 3, 10, 7));
      p.setBrush(QColor(190, 190, 190));
      p.drawRoundedRect(QRectF(3, 9, 18, 9), 2, 2);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7, 15, 10, 6));
      break;
    case IconKind::ZoomIn:
    // Both zoom icons share the lens, the handle and the horizontal bar; ZoomIn adds the upright
    // bar that turns the minus into a plus.
    case IconKind::ZoomOut:
      p.setBrush(Qt::white);
      p.drawEllipse(QRectF(3, 3, 13, 13));
      p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(15, 15), QPointF(21, 21));
      p.setPen(QPen(QColor(40, 40, 40), 1.8));
      p.drawLine(QPointF(6, 9.5), QPointF(13, 9.5));
      if (kind == IconKind::ZoomIn) p.drawLine(QPointF(9.5, 6), QPointF(9.5, 13));
      break;
    case IconKind::WholePage:
      p.setBrush(Qt::white);
      p.drawRect(QRectF(6, 2, 12, 20));
      p.drawLine(QPointF(9, 7), QPointF(15, 7));
      p.drawLine(QPointF(9, 11), QPointF(15, 11));
      p.drawLine(QPointF(9, 15), QPointF(15, 15));
      break;
    case IconKind::PageWidth:
      p.setBrush(Qt::white);
      p.drawRect(QRectF(5, 4, 14, 18));
      p.drawLine(QPointF(1, 12), QPointF(23, 12));
      p.drawLine(QPointF(1, 12), QPointF(4, 9));
      p.drawLine(QPointF(1, 12), QPointF(4, 15));
      p.drawLine(QPointF(23, 12), QPointF(20, 9));
      p.drawLine(QPointF(23, 12), QPointF(20, 15));
      break;
  }
  return QIcon(pm);
}

}  // namespace

// The paper of the current page, drawn on demand.
class PreviewPageView : public QWidget {
 public:
  explicit PreviewPageView(PreviewWindow& window) : QWidget(), window_(window) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    // A click on the paper must not take the keyboard focus from the scroll area, whose events the
    // window filters for paging and zoom keys.
    setFocusPolicy(Qt::NoFocus);
  }

  // The sheet in widget pixels, computed afresh from the current zoom. Relayout and paintEvent
  // both use it, so the widget's size and the drawing agree.
  QRectF PaperRect() const {
    const double ppu = window_.pixelsPerUnit();
    return QRectF(kPaperMargin, kPaperMargin, window_.paper().width * ppu,
                  window_.paper().height * ppu);
  }

  // Has to run after each change of zoom, as the scroll area takes its scroll range from this
  // fixed size. A sheet 2100 units wide at 100% and 96 dpi is 793.7 pixels, rounded up to 794,
  // plus 20 for the margins: 814.
  void Relayout() {
    const QRectF paper = PaperRect();
    setFixedSize(static_cast<int>(std::ceil(paper.width())) + 2 * kPaperMargin,
                 static_cast<int>(std::ceil(paper.height())) + 2 * kPaperMargin);
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const QRectF paper = PaperRect();
    // The shadow is shifted by 3 pixels, which stays inside the 10 pixel margin; the white sheet
    // then covers all but its right and lower edges.
    painter.fillRect(paper.translated(3, 3), QColor(70, 70, 70));
    painter.fillRect(paper, Qt::white);
    const int number = window_.currentPage();
    const Page* page = window_.pageAt(number);
    if (page) {
      painter.save();
      // The clip is set while the painter still works in widget pixels, before SetPageUnits
      // changes the scale. It keeps the page's contents on the paper and limits drawing to the
      // exposed part.
      painter.setClipRect(paper.intersected(QRectF(event->rect())));
      PageRenderer::SetPageUnits(painter, window_.pixelsPerUnit(), paper.topLeft());
      PageRenderer(window_.measurer()).Render(painter, *page);
      painter.restore();
    }
    // Drawn after restore(), since the border is in widget pixels and must not be clipped. Width 0
    // is Qt's cosmetic pen, one pixel wide at any scale.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(paper);
    // The painter is ended first, so that the hook runs when the page's painting is complete.
    painter.end();
    if (page) PreviewWindow::notifyPagePainted(number);
  }

 private:
  PreviewWindow& window_;
};

// Builds the widgets from top to bottom: tool bar, scroll area with the page view, status bar.
// Only the reference to pages is kept, not a copy.
PreviewWindow::PreviewWindow(const std::vector<Page>& pages, PaperSize paper, QWidget* parent,
                             const QtTextMeasurer* measurer)
    : QDialog(parent), pages_(pages), paper_(paper), measurer_(measurer) {
  if (measurer_ == nullptr) {
    ownMeasurer_ = std::make_unique<QtTextMeasurer>();
    measurer_ = ownMeasurer_.get();
  }
  // applyZoom divides by both sides of the paper, so a size with a zero or negative side is
  // replaced by the default one.
  if (paper_.width <= 0 || paper_.height <= 0) paper_ = PaperSize{};
  current_ = pages_.empty() ? 0 : 1;
  setWindowTitle(QStringLiteral("印刷プレビュー"));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setSizeGripEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  toolBar_ = new QToolBar(this);
  toolBar_->setIconSize(QSize(24, 24));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  QStyle* st = style();
  auto add = [&](const QIcon& icon, const QString& tip, const char* name, auto slot) {
    QAction* a = toolBar_->addAction(icon, tip);
    a->setToolTip(tip);
    // The action and its button get different object names, so that each can be found by itself:
    // "btnPrint" names the button and "actPrint" the action.
    a->setObjectName(QString::fromLatin1(name).replace(QLatin1String("btn"), QLatin1String("act")));
    connect(a, &QAction::triggered, this, slot);
    if (QWidget* w = toolBar_->widgetForAction(a)) w->setObjectName(QString::fromLatin1(name));
    return a;
  };
  actPrint_ = add(DrawnIcon(IconKind::Print), QStringLiteral("印刷"), "btnPrint",
                  [this] { print(); });
  toolBar_->addSeparator();
  actFirst_ = add(st->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("最初のページ"),
                  "btnFirst", [this] { firstPage(); });
  actPrior_ = add(st->standardIcon(QStyle::SP_ArrowLeft), QStringLiteral("前のページ"),
                  "btnPrior", [this] { priorPage(); });
  actNext_ = add(st->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("次のページ"), "btnNext",
                 [this] { nextPage(); });
  actLast_ = add(st->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("最後のページ"),
                 "btnLast", [this] { lastPage(); });
  toolBar_->addSeparator();
  actZoomOut_ = add(DrawnIcon(IconKind::ZoomOut), QStringLiteral("縮小"), "btnZoomOut",
                    [this] { zoomOut(); });
  actZoomIn_ = add(DrawnIcon(IconKind::ZoomIn), QStringLiteral("拡大"), "btnZoomIn",
                   [this] { zoomIn(); });
  actWhole_ = add(DrawnIcon(IconKind::WholePage), QStringLiteral("ページ全体"), "btnWholePage",
                  [this] { wholePage(); });
  actWidth_ = add(DrawnIcon(IconKind::PageWidth), QStringLiteral("ページ幅"), "btnPageWidth",
                  [this] { pageWidth(); });
  toolBar_->addSeparator();
  actClose_ = add(st->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("閉じる"),
                  "btnClose", [this] { reject(); });
  layout->addWidget(toolBar_);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("previewArea"));
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setWidgetResizable(false);
  scroll_->setFrameShape(QFrame::NoFrame);
  QPalette pal = scroll_->palette();
  pal.setColor(QPalette::Window, kBackground);
  scroll_->setPalette(pal);
  scroll_->viewport()->setAutoFillBackground(true);
  scroll_->viewport()->setPalette(pal);
  // Created without a parent; setWidget hands it over to the scroll area, which deletes it.
  view_ = new PreviewPageView(*this);
  scroll_->setWidget(view_);
  scroll_->installEventFilter(this);
  scroll_->viewport()->installEventFilter(this);
  layout->addWidget(scroll_, 1);

  auto* status = new QStatusBar(this);
  status->setSizeGripEnabled(true);
  pageLabel_ = new QLabel(status);
  pageLabel_->setObjectName(QStringLiteral("pageLabel"));
  zoomLabel_ = new QLabel(status);
  zoomLabel_->setObjectName(QStringLiteral("zoomLabel"));
  pageLabel_->setContentsMargins(6, 0, 12, 0);
  zoomLabel_->setContentsMargins(6, 0, 6, 0);
  status->addWidget(pageLabel_);
  status->addWidget(zoomLabel_);
  layout->addWidget(status);

  // Focus given to the window goes on to the scroll area, where eventFilter sees the keys first.
  setFocusProxy(scroll_);
  // Comes last because it reaches the view, both labels and the actions through updateState, and
  // all of them must exist by then.
  applyZoom();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::setPrintDialogOverride(std::function<bool(QPrinter&)> dialog) {
  PrintDialogOverride() = std::move(dialog);
}

void PreviewWindow::setPagePaintHook(std::function<void(int)> hook) {
  PagePaintHook() = std::move(hook);
}

void PreviewWindow::notifyPagePainted(int pageNumber) {
  if (PagePaintHook()) PagePaintHook()(pageNumber);
}

// Turns a page number from 1 into an index from 0. Numbers outside the list, including the 0 of an
// empty document, give null, and the view then paints blank paper.
const Page* PreviewWindow::pageAt(int pageNumber) const {
  if (pageNumber < 1 || pageNumber > pageCount()) return nullptr;
  return &pages_[static_cast<std::size_t>(pageNumber - 1)];
}

// A page unit is a tenth of a millimetre, so an inch holds 254 of them. At 100% and 96 dpi the
// result is 96 / 254, about 0.378 pixels per unit. The 96 stands in until the view has been
// created.
double PreviewWindow::pixelsPerUnit() const {
  const double dpi = view_ ? view_->logicalDpiX() : 96.0;
  return percent_ / 100.0 * dpi / 254.0;
}

int PreviewWindow::zoomPercent() const { return static_cast<int>(std::lround(percent_)); }

// Switching to Fixed leaves percent_ alone, so the zoom last fitted is kept and no longer follows
// the window's size.
void PreviewWindow::setZoomMode(ZoomMode mode) {
  mode_ = mode;
  applyZoom();
}

void PreviewWindow::goToPage(int pageNumber) {
  if (pageCount() == 0) return;
  // Clamping lets priorPage and nextPage pass current_ - 1 or + 1 unchecked. The empty document
  // has returned above, because std::clamp needs its lower bound not to exceed the upper one.
  pageNumber = std::clamp(pageNumber, 1, pageCount());
  // Only a real change of page scrolls back to the top and repaints; going past the last page
  // leaves the view where it is.
  if (pageNumber != current_) {
    current_ = pageNumber;
    scroll_->verticalScrollBar()->setValue(0);
    view_->update();
  }
  updateState();
}

void PreviewWindow::firstPage() { goToPage(1); }
void PreviewWindow::priorPage() { goToPage(current_ - 1); }
void PreviewWindow::nextPage() { goToPage(current_ + 1); }
void PreviewWindow::lastPage() { goToPage(pageCount()); }

void PreviewWindow::zoomIn() {
  for (double step : kZoomSteps) {
    // The half percent keeps a fitted zoom from stepping to a value that looks the same. At 74.8%,
    // shown as 75%, the step 75 is not above 75.3, so the next one is 100. Past the last step the
    // loop ends and nothing changes.
    if (step > percent_ + 0.5) {
      setFixedZoom(step);
      return;
    }
  }
}

void PreviewWindow::zoomOut() {
  for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it) {
    if (*it < percent_ - 0.5) {
      setFixedZoom(*it);
      return;
    }
  }
}

void PreviewWindow::wholePage() { setZoomMode(ZoomMode::WholePage); }
void PreviewWindow::pageWidth() { setZoomMode(ZoomMode::PageWidth); }

void PreviewWindow::setFixedZoom(double percent) {
  mode_ = ZoomMode::Fixed;
  percent_ = std::clamp(percent, kMinZoom, kMaxZoom);
  applyZoom();
}

// Works out percent_ for the two fitted modes, then resizes the view and refreshes the labels. In
// Fixed mode percent_ is taken as it stands.
void PreviewWindow::applyZoom() {
  if (mode_ != ZoomMode::Fixed) {
    const double dpi = view_->logicalDpiX();
    // The viewport's size as if no scroll bars were shown, so the fit does not depend on whether
    // the old zoom needed them.
    const QSize avail = scroll_->maximumViewportSize();
    double width = avail.width() - 2.0 * kPaperMargin;
    const double height = avail.height() - 2.0 * kPaperMargin;
    double ppu = 0;
    if (mode_ == ZoomMode::WholePage) {
      // The tighter side decides. With 820 by 620 pixels available and paper of 2100 by 2970
      // units, width allows 800 / 2100 = 0.381 and height 600 / 2970 = 0.202; the latter wins and
      // gives about 53% at 96 dpi.
      ppu = std::min(width / paper_.width, height / paper_.height);
    } else {
      // Room for the vertical bar is set aside even if it turns out not to be needed, since a page
      // fitted to the width is often taller than the window.
      width -= scroll_->verticalScrollBar()->sizeHint().width();
      ppu = width / paper_.width;
    }
    // The inverse of pixelsPerUnit. The lower limit also catches a window smaller than the
    // margins, where ppu comes out negative.
    percent_ = std::clamp(ppu * 254.0 / dpi * 100.0, kMinZoom, kMaxZoom);
  }
  view_->Relayout();
  updateState();
}

void PreviewWindow::updateState() {
  pageLabel_->setText(QStringLiteral("ページ %1 / %2").arg(current_).arg(pageCount()));
  zoomLabel_->setText(QStringLiteral("倍率 %1%").arg(zoomPercent()));
  actFirst_->setEnabled(current_ > 1);
  actPrior_->setEnabled(current_ > 1);
  actNext_->setEnabled(current_ < pageCount());
  actLast_->setEnabled(current_ < pageCount());
  // Uses the same half percent as zoomIn and zoomOut, so a button is enabled just when its loop
  // would find a step.
  actZoomIn_->setEnabled(percent_ < kZoomSteps[std::size(kZoomSteps) - 1] - 0.5);
  actZoomOut_->setEnabled(percent_ > kZoomSteps[0] + 0.5);
  actPrint_->setEnabled(pageCount() > 0);
}

// Returns true for a key it knows even when nothing changes, such as Page Down on the last page,
// so the scroll area does not scroll by it instead. Equal and Underscore share keys with plus and
// minus on common layouts.
bool PreviewWindow::handleKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageDown:
      nextPage();
      return true;
    case Qt::Key_PageUp:
      priorPage();
      return true;
    case Qt::Key_Home:
      firstPage();
      return true;
    case Qt::Key_End:
      lastPage();
      return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      zoomIn();
      return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      zoomOut();
      return true;
    default:
      return false;
  }
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_ || watched == scroll_->viewport()) {
    if (event->type() == QEvent::KeyPress) {
      if (handleKey(static_cast<QKeyEvent*>(event))) return true;
    } else if (watched == scroll_ && event->type() == QEvent::Resize) {
      // Only the scroll area's own resize refits the page. The viewport also changes size when
      // scroll bars come and go, and refitting on that could set off further changes.
      if (mode_ != ZoomMode::Fixed) applyZoom();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
  if (handleKey(event)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);  // Esc closes the window
}

void PreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The constructor fitted the page before the window had its final layout, so the fit is repeated
  // here.
  applyZoom();
}

// Turns the printer's range settings into page numbers from 1. Each range is cut to the document:
// 3 to 9 of five pages gives 3, 4, 5, and a range wholly outside adds nothing.
std::vector<int> PreviewWindow::chosenPages(const QPrinter& printer) const {
  std::vector<int> numbers;
  auto addRange = [&](int from, int to) {
    from = std::max(1, from);
    to = std::min(pageCount(), to);
    for (int n = from; n <= to; ++n) numbers.push_back(n);
  };
  switch (printer.printRange()) {
    case QPrinter::CurrentPage:
      addRange(current_, current_);
      break;
    case QPrinter::PageRange: {
      const QPageRanges ranges = printer.pageRanges();
      if (!ranges.isEmpty()) {
        for (const QPageRanges::Range& r : ranges.toRangeList()) addRange(r.from, r.to);
      } else if (printer.fromPage() > 0) {
        // An end page of 0 means no end was given, so the range runs to the last page.
        addRange(printer.fromPage(), printer.toPage() > 0 ? printer.toPage() : pageCount());
      } else {
        addRange(1, pageCount());
      }
      break;
    }
    case QPrinter::AllPages:
    case QPrinter::Selection:
      addRange(1, pageCount());
      break;
  }
  return numbers;
}

bool PreviewWindow::print() {
  if (pageCount() == 0) return false;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(windowTitle());
  // Full page puts the origin at the corner of the paper instead of the printable area. This and
  // the paper size are set before the dialog, so that the dialog or its override starts from them.
  printer.setFullPage(true);
  printer.setPageSize(PageSizeOf(paper_));
  printer.setPageOrientation(OrientationOf(paper_));
  bool accepted = false;
  if (PrintDialogOverride()) {
    accepted = PrintDialogOverride()(printer);
  } else {
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    dialog.setMinMax(1, pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    accepted = dialog.exec() == QDialog::Accepted;
  }
  if (!accepted) return false;
  const std::vector<int> numbers = chosenPages(printer);
  if (numbers.empty()) return false;
  int printed = 0;
  const bool ok = PrintPageList(
      printer, pages_, paper_, numbers,
      [&](int n) {
        ++printed;
        if (onPrinted_) onPrinted_(n);
      },
      measurer_);
  if (!ok) {
    QMessageBox::warning(this, windowTitle(), QStringLiteral("印刷できませんでした。"));
  }
  // A job that fails partway still counts as printed if at least one page was reported, even
  // though the warning has been shown.
  return printed > 0;
}

}  // namespace qv
