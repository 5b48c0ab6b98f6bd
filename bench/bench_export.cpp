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

#include "authoring/QuestionDocument.h"
#include "files/ProjectFile.h"
#include "files/QuestionFileSet.h"
#include "text/SjisConstants.h"

namespace {

namespace fs = std::filesystem;
using namespace qv;

constexpr int kSets = 100;
constexpr int kHoles = 20;
constexpr int kDecoys = 10;

fs::path ExportProgram() {
  if (const char* path = std::getenv("QV_EXPORT_BIN"); path != nullptr && *path != '\0') return path;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "quorvane-export";
}

// One set: 20 lines of Japanese sentences around a term; each term a hole.
void WriteSet(const fs::path& dir, int set) {
  SjisString text;
  std::vector<std::string> terms;
  for (int line = 0; line < kHoles; ++line) {
    const std::string term = "term" + std::to_string(set) + "x" + std::to_string(line);
    terms.push_back(term);
    text += SjisString(sjis::kDefaultSentence1) + " " + term + " " + SjisString(sjis::kDefaultSentence3) + "\r\n";
  }
  QuestionDocument doc;
  doc.LoadText(text);
  for (const std::string& term : terms) doc.MakeHole(doc.Text().find(term), term.size());
  std::string decoys;
  for (int d = 0; d < kDecoys; ++d) decoys += (d ? "\r\n" : "") + std::string("decoy") + std::to_string(d);
  doc.SetDecoys(decoys);

  QuestionSetContent content;
  content.text = doc.Text();
  for (std::size_t i = 0; i < doc.HoleCount(); ++i) {
    content.holes.push_back({doc.slAnaSpace()[i], doc.slAnaStart()[i], doc.slAnaLength()[i], doc.slAnaText()[i]});
  }
  content.decoys = doc.Decoys();
  WriteQuestionFileSet((dir / ("set" + std::to_string(set) + ".txt")).string(), content, BytesAsNativePath);
}

fs::path MakeProject(const fs::path& dir) {
  ProjectContent p;
  p.fontName = SjisString(sjis::kFontMincho);
  p.fontSize = 11;
  p.boxTexts = {"60", "30", "30", "30", "30"};
  p.sentences = {SjisString(sjis::kDefaultSentence1), SjisString(sjis::kDefaultSentence2),
                 SjisString(sjis::kDefaultSentence3)};
  for (int set = 0; set < kSets; ++set) {
    WriteSet(dir, set);
    p.rows.push_back({(dir / ("set" + std::to_string(set) + ".ana")).string(), std::to_string(set % 4 + 1)});
  }
  return WriteProjectFile((dir / "big.prj").string(), p, BytesAsNativePath);
}

void BM_Export100Sets(benchmark::State& state) {
  const fs::path program = ExportProgram();
  if (!fs::exists(program)) {
    state.SkipWithError(("no program at " + program.string()).c_str());
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("qv_bench_export_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path project = MakeProject(dir);
  const fs::path pdf = dir / "big.pdf";
  const fs::path text = dir / "big.txt";
  std::uintmax_t textBytes = 0;
  for (int set = 0; set < kSets; ++set) textBytes += fs::file_size(dir / ("set" + std::to_string(set) + ".txt"));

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
  state.counters["text_KiB_per_set"] = static_cast<double>(textBytes) / kSets / 1024.0;
  if (fs::exists(pdf)) state.counters["pdf_KiB"] = static_cast<double>(fs::file_size(pdf)) / 1024.0;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

BENCHMARK(BM_Export100Sets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
