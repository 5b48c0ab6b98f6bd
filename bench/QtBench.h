#pragma once
// What the benchmarks that need Qt share: a run on Qt's offscreen platform
// (unless one is chosen), and the bare text widget the window's views are
// compared with.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <functional>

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

// Runs the registered benchmarks inside a QApplication, message boxes
// answered without a window; then runs after, if given.
inline int RunQtBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr,
                           const std::function<void()>& after = {}) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  MessageBox::setTestMode(true);
  // The window starts from its own defaults, whatever the user keeps.
  QTemporaryDir settingsDir;
  UserSettings::setTestStore(settingsDir.filePath(QStringLiteral("quorvane.ini")));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(reporter);
  if (after) after();
  benchmark::Shutdown();
  return 0;
}

}  // namespace qv::bench
