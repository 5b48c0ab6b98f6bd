// The whole quorvane-export process on a large project: 100 question file sets
// of about 2 KB of text, 20 holes and 10 decoys each, the four answer patterns
// in turn. Reports the wall time of one export (start of the process to its
// end) and the peak resident memory of the process.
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

void BM_Export100Sets(benchmark::State& state) {
  const fs::path program = ExportProgram();
  if (!fs::exists(program)) {
    state.SkipWithError(("no program at " + program.string()).c_str());
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("qv_bench_export_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path project = bench::WriteBenchProject(dir);
  const fs::path pdf = dir / "big.pdf";
  const fs::path text = dir / "big.txt";
  std::uintmax_t textBytes = 0;
  for (int set = 0; set < bench::kSets; ++set) textBytes += fs::file_size(dir / ("set" + std::to_string(set) + ".txt"));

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
  state.counters["text_KiB_per_set"] = static_cast<double>(textBytes) / bench::kSets / 1024.0;
  if (fs::exists(pdf)) state.counters["pdf_KiB"] = static_cast<double>(fs::file_size(pdf)) / 1024.0;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

BENCHMARK(BM_Export100Sets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
