// The whole quorvane-export process on a large project: 100 question file sets
// of about 2 KB of text, 20 holes and 10 decoys each, the four answer patterns
// in turn, and the same kind of project with 1,000 sets. Reports the wall time
// of one export (start of the process to its end) and the peak resident
// memory of the process, then how the time grows from 100 to 1,000 sets
// (targets: peak under 40 MiB for 100 sets; 1,000 sets in under 10 times the
// time of 100, under 100 MiB).
//
// The program is found beside the build's top folder (../quorvane-export from
// this benchmark) or at the path in QV_EXPORT_BIN.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BenchProject.h"
#include "authoring/QuestionDocument.h"
#include "files/ProjectFile.h"
#include "files/QuestionFileSet.h"
#include "text/SjisConstants.h"

namespace {

namespace fs = std::filesystem;
using namespace qv;

fs::path ExportProgram() {
  if (const char* path = std::getenv("QV_EXPORT_BIN"); path != nullptr && *path != '\0') return path;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "quorvane-export";
}

void BM_Export(benchmark::State& state) {
  const int sets = static_cast<int>(state.range(0));
  const fs::path program = ExportProgram();
  if (!fs::exists(program)) {
    state.SkipWithError(("no program at " + program.string()).c_str());
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("qv_bench_export_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path project = bench::WriteBenchProject(dir, sets);
  const fs::path pdf = dir / "big.pdf";
  const fs::path text = dir / "big.txt";
  std::uintmax_t textBytes = 0;
  for (int set = 0; set < sets; ++set) textBytes += fs::file_size(dir / ("set" + std::to_string(set) + ".txt"));

  long peakKb = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      std::freopen("/dev/null", "w", stderr);
      execl(program.c_str(), program.c_str(), project.c_str(), "-o", pdf.c_str(), "--text",
            text.c_str(), "--seed", "1", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the export failed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    peakKb = std::max(peakKb, usage.ru_maxrss);  // kilobytes on Linux
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(peakKb) / 1024.0;
  state.counters["text_KiB_per_set"] = static_cast<double>(textBytes) / sets / 1024.0;
  if (fs::exists(pdf)) state.counters["pdf_KiB"] = static_cast<double>(fs::file_size(pdf)) / 1024.0;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

BENCHMARK(BM_Export)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps each size's time and peak memory so that the growth can be printed.
class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      const int sets = name.find("/1000/") != std::string::npos ? 1000 : 100;
      seconds_[sets] = run.GetAdjustedRealTime();
      peak_[sets] = run.counters.count("peak_rss_MiB") ? run.counters.at("peak_rss_MiB").value : 0;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintGrowth() const {
    if (seconds_.count(100)) {
      std::printf("100 sets: %.0f ms, peak %.1f MiB (target: under 40 MiB)\n", seconds_.at(100), peak_.at(100));
    }
    if (seconds_.count(100) && seconds_.count(1000)) {
      std::printf("1,000 sets: %.0f ms, peak %.1f MiB: %.1f x the time of 100 sets "
                  "(targets: under 10 x, under 100 MiB)\n",
                  seconds_.at(1000), peak_.at(1000), seconds_.at(1000) / seconds_.at(100));
    }
  }

 private:
  std::map<int, double> seconds_;
  std::map<int, double> peak_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintGrowth();
  benchmark::Shutdown();
  return 0;
}
