// Assembly of a full worksheet: 100 sets of about 2 KB of text, each with 20
// holes and 10 decoys, read from disk and assembled with shuffled choices.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "builder/AssembledSets.h"
#include "builder/Assembler.h"
#include "builder/RandomSource.h"
#include "shell/WorksheetSettings.h"
#include "text/SjisConstants.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSets = 100;
constexpr int kHoles = 20;
constexpr int kDecoys = 10;
constexpr std::size_t kTextBytes = 2000;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A folder of question file sets, removed again at the end.
class SetFolder {
 public:
  SetFolder() {
    dir_ = fs::temp_directory_path() / "qv_bench_assembly";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // A line of mixed text: half-width words and a double-byte phrase.
    const std::string line = std::string("The quick brown fox ") +
                             std::string(qv::sjis::kDefaultSentence3) + " jumps.\r\n";
    std::string text;
    // About 2 KB, and at least one line per hole.
    while (text.size() < kTextBytes || text.size() < kHoles * line.size()) text += line;
    for (int s = 0; s < kSets; ++s) {
      // One hole per line, over "quick" (position 4 of the line, 5 long).
      std::string holes;
      for (int h = 0; h < kHoles; ++h) {
        holes += "2," + std::to_string(static_cast<std::size_t>(h) * line.size() + 4) + ",5,quick\r\n";
      }
      std::string decoys;
      for (int d = 0; d < kDecoys; ++d) decoys += "decoy" + std::to_string(d) + "\r\n";
      const std::string base = "set" + std::to_string(s);
      WriteFile(dir_ / (base + ".txt"), text);
      WriteFile(dir_ / (base + ".uso"), decoys);
      WriteFile(dir_ / (base + ".ana"), holes);
      rows_.push_back({(dir_ / (base + ".ana")).string(), std::to_string(1 + s % 3)});
    }
  }
  ~SetFolder() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  const std::vector<qv::SelectedSet>& rows() const { return rows_; }

 private:
  fs::path dir_;
  std::vector<qv::SelectedSet> rows_;
};

void BM_AssembleWorksheet(benchmark::State& state) {
  SetFolder folder;
  qv::WorksheetSettings settings = qv::WorksheetSettings::Defaults();
  settings.rgRandom = 1;
  settings.rgBrackets = 0;
  qv::StandardRandomSource random(1);
  const qv::PathMapper identity = [](const qv::SjisString& path) { return fs::path(path); };
  qv::AssembledSets lists;
  for (auto _ : state) {
    const auto failure = qv::AssembleWorksheet(folder.rows(), settings, random, identity, lists);
    if (failure) {
      state.SkipWithError("assembly failed");
      break;
    }
    benchmark::DoNotOptimize(lists.slQuestionText.data());
  }
  state.counters["sets"] = static_cast<double>(lists.SetCount());
  state.counters["lines"] = static_cast<double>(lists.slQuestionText.size());
}
BENCHMARK(BM_AssembleWorksheet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
