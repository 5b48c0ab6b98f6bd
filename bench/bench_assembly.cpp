// Assembly of a full worksheet: the shared 100-set project read from disk and
// assembled with shuffled choices.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchProject.h"
#include "builder/AssembledSets.h"
#include "builder/Assembler.h"
#include "builder/RandomSource.h"
#include "shell/WorksheetSettings.h"

namespace {

namespace fs = std::filesystem;

// A folder of question file sets, removed again at the end.
class SetFolder {
 public:
  SetFolder() : dir_(fs::temp_directory_path() / "qv_bench_assembly") {
    // What an earlier run left behind goes first, so the folder holds this run's sets alone.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    rows_ = qv::bench::WriteBenchSets(dir_);
  }
  ~SetFolder() {
    // The overload with an error code does not throw: an exception leaving a destructor would end
    // the program.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  const std::vector<qv::SelectedSet>& rows() const { return rows_; }

 private:
  fs::path dir_;
  std::vector<qv::SelectedSet> rows_;
};

void BM_AssembleWorksheet(benchmark::State& state) {
  // The files are written before the loop and so stay out of the time; reading them is part of
  // what is measured.
  SetFolder folder;
  qv::WorksheetSettings settings = qv::WorksheetSettings::Defaults();
  settings.rgRandom = 1;
  settings.rgBrackets = 0;
  qv::StandardRandomSource random(1);
  // The rows hold paths in native bytes, as WriteBenchSets made them, so they need no conversion.
  const qv::PathMapper identity = [](const qv::SjisString& path) { return fs::path(path); };
  qv::AssembledSets lists;
  for (auto _ : state) {
    const auto failure = qv::AssembleWorksheet(folder.rows(), settings, random, identity, lists);
    if (failure) {
      // After SkipWithError the loop has to be left by hand.
      state.SkipWithError("assembly failed");
      break;
    }
    // Keeps the compiler from treating the result as unused.
    benchmark::DoNotOptimize(lists.slQuestionText.data());
  }
  state.counters["sets"] = static_cast<double>(lists.SetCount());
  state.counters["lines"] = static_cast<double>(lists.slQuestionText.size());
}
BENCHMARK(BM_AssembleWorksheet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
