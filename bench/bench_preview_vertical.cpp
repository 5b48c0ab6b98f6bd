// Layout of the 100-set benchmark project in columns (縦書き) against the same
// layout in rows, with the real font metrics of the preview component: the
// sets assembled once from their files, then laid out on the pages (question
// and answer sheets) either way. The ratio of the two is printed at the end
// (target: columns take at most twice as long as rows).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "BenchProject.h"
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
}

}  // namespace

int main(int argc, char** argv) { return qv::bench::RunQtBenchmarks(argc, argv, nullptr, PrintVerticalRatio); }
