#pragma once
// What the benchmarks that need Qt share: a run on Qt's offscreen platform
// (unless one is chosen), and the bare text widget the window's views are
// compared with.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <string>

#include "Fonts.h"
#include "MessageBox.h"
#include "UserSettings.h"

namespace qv::bench {

// A bare text widget set up as the source view is: its size and its font.
inline void SetUpLikeTheSourceView(QPlainTextEdit& edit) {
  edit.resize(540, 236);
  edit.setFont(JapaneseFont(QStringLiteral("ＭＳ Ｐゴシック"), 16));
  edit.show();
}

// A console reporter that also keeps each benchmark's time per iteration and
// its counters, so that ratios between benchmarks of one run can be printed.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      Kept& kept = kept_[run.benchmark_name()];
      kept.seconds = run.GetAdjustedRealTime();
      for (const auto& [name, counter] : run.counters) kept.counters[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

 protected:
  struct Kept {
    double seconds = 0;
    std::map<std::string, double> counters;
  };
  // Every kept benchmark, by name.
  const std::map<std::string, Kept>& KeptRuns() const { return kept_; }
  // The time of the first benchmark whose name starts with prefix; 0 if none.
  double Seconds(const std::string& prefix) const {
    for (const auto& [name, kept] : kept_) {
      if (name.rfind(prefix, 0) == 0) return kept.seconds;
    }
    return 0;
  }

 private:
  std::map<std::string, Kept> kept_;
};

// Runs the registered benchmarks inside a QApplication, message boxes
// answered without a window; then runs after, if given.
inline int RunQtBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr,
                           const std::function<void()>& after = {}) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  MessageBox::setTestMode(true);
  // The window starts from its own defaults, whatever the user keeps.
  QTemporaryDir settingsDir;
  UserSettings::SetStoreForTests(settingsDir.filePath(QStringLiteral("quorvane.ini")));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(reporter);
  if (after) after();
  benchmark::Shutdown();
  return 0;
}

}  // namespace qv::bench
