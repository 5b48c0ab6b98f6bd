// Opening the preview: time from ShowPreviewModal to the first page painted on
// the screen, for documents of 10 and 400 pages of text. Pages are drawn from
// their display lists only when shown, so the time should not grow with the
// number of pages.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QMetaObject>
#include <QTimer>
#include <chrono>
#include <string>

#include "QtBench.h"
#include "Cp932Codec.h"
#include "PreviewWindow.h"
#include "TplPrev.h"

namespace {

using Clock = std::chrono::steady_clock;

// A document of full pages of text in the layout of a worksheet.
void DrawDocument(qv::TplPrev& doc, int pages) {
  const std::string header = qv::ToSjis(QStringLiteral("問題No.12"));
  const std::string line = qv::ToSjis(QStringLiteral(
      "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。(      )"));
  doc.SetForceA4(true);
  doc.StartDocument();
  for (int p = 0; p < pages; ++p) {
    if (p > 0) doc.NewPage();
    doc.Canvas().SetFontName(qv::ToSjis(QStringLiteral("ＭＳ ゴシック")));
    doc.Canvas().SetFontHeight(30);
    doc.Canvas().SetBrushClear();
    doc.DrawText(300, 300, header);
    doc.SetFontName(qv::ToSjis(QStringLiteral("ＭＳ 明朝")));
    doc.SetFontSize(11);
    for (int y = 440; y < 2600; y += 60) doc.DrawText(300, y, line);
    doc.SetPenWidth(3);
    doc.DrawFrame(280, 1820, 2620, 2680);
  }
  doc.EndDocument();
}

void BM_PreviewOpenToFirstPage(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  qv::TplPrev doc;
  DrawDocument(doc, pages);

  Clock::time_point start;
  bool painted = false;
  double seconds = 0;
  qv::PreviewWindow::setPagePaintHook([&](int) {
    if (painted) return;
    painted = true;
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (QWidget* w = QApplication::activeModalWidget()) {
      QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
    }
  });
  // Should a window never paint, close it so that the run ends.
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [] {
    if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) w->reject();
  });

  for (auto _ : state) {
    painted = false;
    safety.start(30000);
    start = Clock::now();
    doc.ShowPreviewModal();
    safety.stop();
    if (!painted) {
      state.SkipWithError("the preview window painted no page");
      break;
    }
    state.SetIterationTime(seconds);
  }
  qv::PreviewWindow::setPagePaintHook({});
  state.counters["pages"] = pages;
}
BENCHMARK(BM_PreviewOpenToFirstPage)->Arg(10)->Arg(400)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qv::bench::RunQtBenchmarks(argc, argv); }
