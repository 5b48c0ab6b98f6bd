// Layout of the 100-set benchmark project in columns (縦書き) against the same
// layout in rows, with the real font metrics of the preview component: the
// sets assembled once from their files, then laid out on the pages (question
// and answer sheets) either way. The ratio of the two is printed at the end
// (target: columns take at most twice as long as rows).
// Then the columns' pages written as a PDF: by QPdfWriter alone, and as
// WritePdf writes them, rewritten so that the columns read vertically; the
// ratio and the sizes are printed as well (target: the rewriting takes no
// longer than QPdfWriter's own writing, a ratio of at most 2).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "BenchProject.h"
#include "PagePrinter.h"
#include "PdfExport.h"
#include "QtBench.h"
#include "TplPrev.h"
#include "builder/AssembledSets.h"
#include "builder/CreatedText.h"
#include "builder/RandomSource.h"
#include "builder/WorksheetDrawer.h"
#include "shell/WorksheetSettings.h"

namespace {

namespace fs = std::filesystem;

// The project's sets assembled as the preview assembles them.
const qv::AssembledSets& Worksheet() {
  static const qv::AssembledSets sets = [] {
    const fs::path dir = fs::temp_directory_path() / ("qv_bench_vertical_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::vector<qv::SelectedSet> rows = qv::bench::WriteBenchSets(dir);
    qv::WorksheetSettings settings = qv::WorksheetSettings::Defaults();
    settings.rgRandom = 1;
    qv::StandardRandomSource random(1);
    qv::AssembledSets lists;
    const qv::PathMapper identity = [](const qv::SjisString& path) { return fs::path(path); };
    if (qv::AssembleWorksheet(rows, settings, random, identity, lists)) std::fprintf(stderr, "assembly failed\n");
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return lists;
  }();
  return sets;
}

qv::WorksheetSettings Settings() {
  qv::WorksheetSettings settings = qv::WorksheetSettings::Defaults();
  settings.PrnFontName = qv::SjisString(qv::sjis::kFontMincho);
  settings.PrnFontSize = 11;
  return settings;
}

// One whole layout of the worksheet into doc; returns its pages.
int Layout(qv::TplPrev& doc, bool vertical) {
  qv::WorksheetOptions options;
  options.vertical = vertical;
  qv::CreatedText created;
  qv::WorksheetDrawer(doc, Settings(), options).DrawDocument(Worksheet(), created);
  return doc.PageCount();
}

void BM_Layout(benchmark::State& state) {
  const bool vertical = state.range(0) != 0;
  qv::TplPrev doc;
  doc.SetForceA4(true);
  int pages = 0;
  for (auto _ : state) {
    pages = Layout(doc, vertical);
    benchmark::DoNotOptimize(doc.Pages().data());
  }
  state.counters["pages"] = pages;
  state.SetLabel(vertical ? "columns" : "rows");
}
BENCHMARK(BM_Layout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The pages of doc as a PDF: as QPdfWriter writes them, or as WritePdf does
// (rewritten so that the columns read vertically).
QByteArray Pdf(const qv::TplPrev& doc, bool rewritten) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (rewritten) {
    if (!qv::WritePdf(doc, buffer)) std::fprintf(stderr, "the PDF could not be written\n");
  } else {
    QPdfWriter writer(&buffer);
    writer.setTitle(QStringLiteral("印刷プレビュー"));
    writer.setCreator(QStringLiteral("Quorvane"));
    writer.setResolution(600);
    if (!qv::PrintPages(writer, doc, 1, doc.PageCount())) std::fprintf(stderr, "the pages could not be printed\n");
  }
  return buffer.data();
}

void BM_ColumnsPdf(benchmark::State& state) {
  const bool rewritten = state.range(0) != 0;
  qv::TplPrev doc;
  doc.SetForceA4(true);
  Layout(doc, true);
  qsizetype size = 0;
  for (auto _ : state) size = Pdf(doc, rewritten).size();
  state.counters["bytes"] = static_cast<double>(size);
  state.SetLabel(rewritten ? "WritePdf (rewritten)" : "QPdfWriter alone");
}
BENCHMARK(BM_ColumnsPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Processor time of the process in milliseconds: the machine may be shared.
double CpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Both layouts in turn, several rounds, the fastest round of each.
void PrintVerticalRatio() {
  qv::TplPrev doc;
  doc.SetForceA4(true);
  Layout(doc, false);  // fonts and metrics loaded before timing
  Layout(doc, true);
  double rows = 1e300, columns = 1e300;
  int rowPages = 0, columnPages = 0;
  for (int round = 0; round < 10; ++round) {
    double start = CpuMs();
    rowPages = Layout(doc, false);
    rows = std::min(rows, CpuMs() - start);
    start = CpuMs();
    columnPages = Layout(doc, true);
    columns = std::min(columns, CpuMs() - start);
  }
  std::printf("layout of %d sets, processor time: rows %.1f ms (%d pages), columns %.1f ms (%d pages), "
              "columns/rows %.2f (target <= 2.0)\n",
              qv::bench::kSets, rows, rowPages, columns, columnPages, columns / rows);

  double written = 1e300, rewritten = 1e300;
  qsizetype writtenBytes = 0, rewrittenBytes = 0;
  for (int round = 0; round < 3; ++round) {
    double start = CpuMs();
    writtenBytes = Pdf(doc, false).size();
    written = std::min(written, CpuMs() - start);
    start = CpuMs();
    rewrittenBytes = Pdf(doc, true).size();
    rewritten = std::min(rewritten, CpuMs() - start);
  }
  std::printf("PDF of the %d column pages, processor time: QPdfWriter alone %.1f ms (%lld bytes), WritePdf "
              "rewritten %.1f ms (%lld bytes), rewritten/alone %.2f (target <= 2.0), size %.3f\n",
              columnPages, written, static_cast<long long>(writtenBytes), rewritten,
              static_cast<long long>(rewrittenBytes), rewritten / written,
              static_cast<double>(rewrittenBytes) / static_cast<double>(writtenBytes));
}

}  // namespace

int main(int argc, char** argv) { return qv::bench::RunQtBenchmarks(argc, argv, nullptr, PrintVerticalRatio); }
