// プレビュー as the user meets it: from the press of the button in the main
// window to the first page painted in the preview window. The window has
// opened a project of the benchmarks' question file sets (the 100-set
// project's kind, shortened or lengthened), so the time holds reading and
// assembling every set, laying out every page (all pages are laid out before
// the window opens) and opening the window. Targets: at most 30 ms for about
// 10 pages, at most 200 ms for about 400 pages.
//
// The bare Qt baseline in the same run: a dialog that paints one page of the
// same number of text rows with QPainter::drawText, from show() to its first
// paint. The ratios to it are printed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QMetaObject>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "BenchProject.h"
#include "Dialogs.h"
#include "Fmain.h"
#include "MessageBox.h"
#include "PreviewWindow.h"
#include "QtBench.h"
#include "builder/RandomSource.h"

namespace {

using Clock = std::chrono::steady_clock;

// The project of `sets` question file sets, written once per size.
QString ProjectOf(int sets) {
  static std::map<int, std::unique_ptr<QTemporaryDir>> dirs;
  static std::map<int, QString> projects;
  if (!projects.count(sets)) {
    auto dir = std::make_unique<QTemporaryDir>();
    const std::filesystem::path prj =
        qv::bench::WriteBenchProject(std::filesystem::path(dir->path().toStdString()), sets);
    projects[sets] = QString::fromStdString(prj.string());
    dirs[sets] = std::move(dir);
  }
  return projects[sets];
}

// Closes the modal window that is open, once the events in hand are done.
void CloseModalLater() {
  if (QWidget* w = QApplication::activeModalWidget()) {
    QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
  }
}

void BM_PreviewButtonToFirstPage(benchmark::State& state) {
  const int sets = static_cast<int>(state.range(0));
  qv::MessageBox::setTestMode(true);
  qv::FileDialog::resetTestMode(true);
  qv::TForm1 form;
  form.Random = std::make_unique<qv::StandardRandomSource>(1);
  form.show();
  form.PageControl1->setCurrentWidget(form.TabSheet2);
  qv::FileDialog::setNextFileNames({ProjectOf(sets)});
  form.btnProjectOpen->click();
  QApplication::processEvents();
  if (!qv::MessageBox::takeShown().isEmpty()) {
    state.SkipWithError("the project did not open cleanly");
    return;
  }

  Clock::time_point start;
  bool painted = false;
  double seconds = 0;
  int pages = 0;
  qv::PreviewWindow::setPagePaintHook([&](int) {
    if (painted) return;
    painted = true;
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (auto* w = qobject_cast<qv::PreviewWindow*>(QApplication::activeModalWidget())) {
      pages = w->pageCount();
    }
    CloseModalLater();
  });
  // Should a window never paint, close it so that the run ends.
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [] { CloseModalLater(); });

  for (auto _ : state) {
    painted = false;
    safety.start(60000);
    start = Clock::now();
    form.btnPreview->click();  // returns when the preview window has closed
    safety.stop();
    if (!painted) {
      state.SkipWithError("the preview window painted no page");
      break;
    }
    state.SetIterationTime(seconds);
  }
  qv::PreviewWindow::setPagePaintHook({});
  state.counters["sets"] = sets;
  state.counters["pages"] = pages;
}
// About 10 and about 400 pages.
BENCHMARK(BM_PreviewButtonToFirstPage)
    ->Arg(4)
    ->Arg(170)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// A bare dialog painting one page of text rows, as the preview's first page.
class BarePage : public QWidget {
 public:
  std::function<void()> onPainted;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::gray);
    const QRectF paper(10, 10, 210 * 1.2, 297 * 1.2);
    p.fillRect(paper, Qt::white);
    QFont font(QStringLiteral("IPAMincho"));
    font.setPixelSize(5);
    p.setFont(font);
    const QString row = QStringLiteral("地球の水は、すがたを変えながら海と陸と空のあいだをめぐっている。");
    for (int r = 0; r < 45; ++r) p.drawText(QPointF(paper.left() + 36, paper.top() + 40 + r * 7.2), row);
    p.end();
    if (onPainted) onPainted();
  }
};

void BM_BareDialogFirstPaint(benchmark::State& state) {
  Clock::time_point start;
  bool painted = false;
  double seconds = 0;
  for (auto _ : state) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* page = new BarePage;
    layout->addWidget(page);
    dialog.resize(682, 512);
    painted = false;
    page->onPainted = [&] {
      if (painted) return;
      painted = true;
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      CloseModalLater();
    };
    start = Clock::now();
    dialog.exec();
    if (!painted) {
      state.SkipWithError("the bare dialog painted nothing");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_BareDialogFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Prints each preview's time against the bare dialog's first paint.
class RatioReporter : public qv::bench::KeepingReporter {
 public:
  void PrintRatios() const {
    const double bare = Seconds("BM_BareDialogFirstPaint");
    for (const auto& [name, kept] : KeptRuns()) {
      if (name.rfind("BM_PreviewButtonToFirstPage", 0) != 0) continue;
      const auto pagesCounter = kept.counters.find("pages");
      const double pages = pagesCounter == kept.counters.end() ? 0 : pagesCounter->second;
      const double target = pages <= 50 ? 30.0 : 200.0;
      std::printf("%s: %.0f pages, %.1f ms from the press to the first page (target: at most %.0f ms)",
                  name.c_str(), pages, kept.seconds, target);
      if (bare > 0) std::printf(", %.1f x the bare dialog's first paint (%.1f ms)", kept.seconds / bare, bare);
      std::printf("\n");
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  return qv::bench::RunQtBenchmarks(argc, argv, &reporter, [&] { reporter.PrintRatios(); });
}
