// Readings against none: the benchmarks' 100-set project written twice, once
// as it is and once with a reading in the Aozora Bunko notation after every
// run of kanji; the first assembled and laid out with readings off, the
// second with them on, on the pages of the preview component with the real
// font metrics. The ratios of the two (layout alone, and assembly with
// layout) are printed at the end.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchProject.h"
#include "QtBench.h"
#include "TplPrev.h"
#include "builder/AssembledSets.h"
#include "builder/Assembler.h"
#include "builder/CreatedText.h"
#include "builder/RandomSource.h"
#include "builder/WorksheetDrawer.h"
#include "shell/WorksheetSettings.h"

namespace {

namespace fs = std::filesystem;

class Projects {
 public:
  Projects() {
    const fs::path root(dir_.path().toStdString());
    fs::create_directories(root / "plain");
    fs::create_directories(root / "ruby");
    plain_ = qv::bench::WriteBenchSets(root / "plain");
    ruby_ = qv::bench::WriteBenchSets(root / "ruby", qv::bench::kSets, true);
    settings_ = qv::WorksheetSettings::Defaults();
    settings_.PrnNum = 12;
  }

  // The sets of one project, assembled as the preview assembles them.
  qv::AssembledSets Assemble(bool ruby) const {
    qv::StandardRandomSource random(1);
    qv::AssembledSets lists;
    const qv::PathMapper identity = [](const qv::SjisString& path) { return fs::path(path); };
    qv::AssembleWorksheet(ruby ? ruby_ : plain_, settings_, random, identity, lists, ruby);
    return lists;
  }

  int Layout(qv::TplPrev& doc, const qv::AssembledSets& lists, bool ruby) const {
    qv::WorksheetOptions options;
    options.ruby = ruby;
    qv::CreatedText created;
    qv::WorksheetDrawer(doc, settings_, options).DrawDocument(lists, created);
    return doc.PageCount();
  }

 private:
  QTemporaryDir dir_;
  std::vector<qv::SelectedSet> plain_, ruby_;
  qv::WorksheetSettings settings_;
};

Projects& Shared() {
  static Projects projects;
  return projects;
}

void BM_RubyLayout(benchmark::State& state) {
  const bool ruby = state.range(0) != 0;
  const qv::AssembledSets lists = Shared().Assemble(ruby);
  qv::TplPrev doc;
  doc.SetForceA4(true);
  int pages = 0;
  for (auto _ : state) {
    pages = Shared().Layout(doc, lists, ruby);
    benchmark::DoNotOptimize(doc.Pages().data());
  }
  state.counters["pages"] = pages;
  state.SetLabel(ruby ? "readings on every kanji" : "no readings");
}
BENCHMARK(BM_RubyLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Processor time of the process in milliseconds: the machine may be shared.
double CpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Both roads in turn, several rounds, the fastest round of each.
void PrintRubyRatio() {
  const Projects& projects = Shared();
  qv::TplPrev doc;
  doc.SetForceA4(true);
  const qv::AssembledSets plainLists = projects.Assemble(false);
  const qv::AssembledSets rubyLists = projects.Assemble(true);
  projects.Layout(doc, rubyLists, true);  // fonts and metrics loaded before timing
  double plain = 1e300, ruby = 1e300, plainAll = 1e300, rubyAll = 1e300;
  int plainPages = 0, rubyPages = 0;
  for (int round = 0; round < 7; ++round) {
    double start = CpuMs();
    plainPages = projects.Layout(doc, plainLists, false);
    plain = std::min(plain, CpuMs() - start);
    start = CpuMs();
    rubyPages = projects.Layout(doc, rubyLists, true);
    ruby = std::min(ruby, CpuMs() - start);
    start = CpuMs();
    projects.Layout(doc, projects.Assemble(false), false);
    plainAll = std::min(plainAll, CpuMs() - start);
    start = CpuMs();
    projects.Layout(doc, projects.Assemble(true), true);
    rubyAll = std::min(rubyAll, CpuMs() - start);
  }
  std::printf("layout of %d sets, processor time: no readings %.1f ms (%d pages), readings on every kanji "
              "%.1f ms (%d pages), ratio %.2f; assembly and layout: %.1f ms against %.1f ms, ratio %.2f\n",
              qv::bench::kSets, plain, plainPages, ruby, rubyPages, ruby / plain, rubyAll, plainAll,
              rubyAll / plainAll);
}

}  // namespace

int main(int argc, char** argv) { return qv::bench::RunQtBenchmarks(argc, argv, nullptr, PrintRubyRatio); }
