// From a project to a finished PDF: 100 question file sets of about 2 KB of
// Japanese text, each with 20 holes and 10 decoys, read from disk and
// assembled, laid out on the pages of the preview component, then every page
// written to a PDF file. Each phase is measured on its own, and the whole road
// once more, with its pages per second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "QtBench.h"
#include "BenchProject.h"
#include "Cp932Codec.h"
#include "PdfExport.h"
#include "TplPrev.h"
#include "builder/AssembledSets.h"
#include "builder/Assembler.h"
#include "builder/CreatedText.h"
#include "builder/RandomSource.h"
#include "builder/WorksheetDrawer.h"
#include "shell/WorksheetSettings.h"

namespace {

namespace fs = std::filesystem;

// The shared project's sets, written once into a temporary folder.
class Project {
 public:
  Project() {
    dir_ = std::make_unique<QTemporaryDir>();
    rows_ = qv::bench::WriteBenchSets(fs::path(dir_->path().toStdString()));
    settings_ = qv::WorksheetSettings::Defaults();
    settings_.rgRandom = 1;
    settings_.PrnNum = 12;
  }

  const std::vector<qv::SelectedSet>& rows() const { return rows_; }
  const qv::WorksheetSettings& settings() const { return settings_; }
  QString pdfPath() const { return dir_->filePath(QStringLiteral("worksheet.pdf")); }

  // Assembles the sets; a failure ends the benchmark with an error.
  bool Assemble(qv::AssembledSets& lists, benchmark::State& state) {
    const qv::PathMapper identity = [](const qv::SjisString& path) { return fs::path(path); };
    if (!qv::AssembleWorksheet(rows_, settings_, random_, identity, lists).has_value()) return true;
    state.SkipWithError("assembly failed");
    return false;
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::vector<qv::SelectedSet> rows_;
  qv::WorksheetSettings settings_;
  qv::StandardRandomSource random_{1};
};

Project& TheProject() {
  static Project project;
  return project;
}

std::unique_ptr<qv::TplPrev> NewDocument() {
  auto doc = std::make_unique<qv::TplPrev>();
  doc->SetForceA4(true);
  return doc;
}

// The pages made and the pages per second.
void CountPages(benchmark::State& state, int pages) {
  state.counters["pages"] = pages;
  state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Assembly(benchmark::State& state) {
  Project& project = TheProject();
  qv::AssembledSets lists;
  for (auto _ : state) {
    if (!project.Assemble(lists, state)) return;
    benchmark::DoNotOptimize(lists.slQuestionText.data());
  }
  state.counters["sets"] = static_cast<double>(lists.SetCount());
}
BENCHMARK(BM_Assembly)->Unit(benchmark::kMillisecond);

void BM_Layout(benchmark::State& state) {
  Project& project = TheProject();
  qv::AssembledSets lists;
  if (!project.Assemble(lists, state)) return;
  auto doc = NewDocument();
  qv::CreatedText created;
  for (auto _ : state) {
    qv::WorksheetDrawer(*doc, project.settings()).DrawDocument(lists, created);
    benchmark::DoNotOptimize(doc->Pages().data());
  }
  CountPages(state, doc->PageCount());
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);

void BM_RenderPdf(benchmark::State& state) {
  Project& project = TheProject();
  qv::AssembledSets lists;
  if (!project.Assemble(lists, state)) return;
  auto doc = NewDocument();
  qv::CreatedText created;
  qv::WorksheetDrawer(*doc, project.settings()).DrawDocument(lists, created);
  for (auto _ : state) {
    if (!qv::WritePdf(*doc, project.pdfPath())) {
      state.SkipWithError("the PDF file was not written");
      return;
    }
  }
  CountPages(state, doc->PageCount());
  state.counters["pdf_KB"] = static_cast<double>(QFile(project.pdfPath()).size()) / 1024.0;
}
BENCHMARK(BM_RenderPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole road, as a preview followed by printing every page.
void BM_ProjectToPdf(benchmark::State& state) {
  Project& project = TheProject();
  int pages = 0;
  for (auto _ : state) {
    qv::AssembledSets lists;
    if (!project.Assemble(lists, state)) return;
    auto doc = NewDocument();
    qv::CreatedText created;
    qv::WorksheetDrawer(*doc, project.settings()).DrawDocument(lists, created);
    if (!qv::WritePdf(*doc, project.pdfPath())) {
      state.SkipWithError("the PDF file was not written");
      return;
    }
    pages = doc->PageCount();
  }
  CountPages(state, pages);
}
BENCHMARK(BM_ProjectToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return qv::bench::RunQtBenchmarks(argc, argv); }
