// Opening a question file set in the main window: a 1 MiB text (about half of
// its characters double-byte, lines of about 80 characters) with 5,000 holes
// and a few decoys. The open loads the text, colours every hole, derives the
// confirmation view and loads the decoys. It is compared with loading the same
// text into a bare QPlainTextEdit; the target is an open at most twice as slow.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "QtBench.h"
#include "Cp932Codec.h"
#include "Dialogs.h"
#include "Fmain.h"
#include "Fonts.h"
#include "MessageBox.h"
#include "TextPositions.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kTextBytes = 1 << 20;
constexpr int kHoles = 5000;

struct Fixture {
  QTemporaryDir dir;
  QString textPath;
  QString widgetText;  // the text as the widget holds it
};

void Write(const QString& path, const std::string& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Lines of 40 single-byte and 40 double-byte characters (122 bytes with the
// line break); each hole covers four double-byte characters of one line.
const Fixture& TheFixture() {
  static const Fixture* fixture = [] {
    auto* f = new Fixture;
    const std::string ascii = "The quick brown fox jumps over a dog 12 ";
    const std::string kanji = qv::ToSjis(QStringLiteral(
        "吾輩は猫である名前はまだ無いどこで生れたかとんと見当がつかぬ何でも薄暗いじめじめした所で"));
    std::string line = ascii + kanji.substr(0, 80) + "\r\n";
    std::string text;
    std::vector<std::size_t> lineStarts;
    while (text.size() + line.size() <= kTextBytes) {
      lineStarts.push_back(text.size());
      text += line;
    }
    std::string holes;
    for (int k = 0; k < kHoles; ++k) {
      const std::size_t start = lineStarts[static_cast<std::size_t>(k) * lineStarts.size() / kHoles] + 40;
      holes += "2," + std::to_string(start) + ",8," + text.substr(start, 8) + "\r\n";
    }
    std::string decoys;
    for (int k = 0; k < 50; ++k) decoys += (k ? "\r\n" : "") + std::string("decoy ") + std::to_string(k);

    f->textPath = f->dir.filePath(QStringLiteral("big.txt"));
    Write(f->textPath, text);
    Write(f->dir.filePath(QStringLiteral("big.ana")), holes);
    Write(f->dir.filePath(QStringLiteral("big.uso")), decoys);
    f->widgetText = qv::SjisToWidgetText(text);
    return f;
  }();
  return *fixture;
}

void BM_OpenSetInWindow(benchmark::State& state) {
  const Fixture& f = TheFixture();
  qv::MessageBox::setTestMode(true);
  qv::FileDialog::resetTestMode(true);
  for (auto _ : state) {
    auto form = std::make_unique<qv::TForm1>();
    form->show();
    QApplication::processEvents();
    qv::FileDialog::setNextFileNames({f.textPath});
    const auto start = Clock::now();
    form->btnFileOpen->click();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (form->Document.HoleCount() != static_cast<std::size_t>(kHoles) || !qv::MessageBox::takeShown().isEmpty()) {
      state.SkipWithError("the set did not open cleanly");
      break;
    }
  }
}
BENCHMARK(BM_OpenSetInWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SetPlainTextBare(benchmark::State& state) {
  const Fixture& f = TheFixture();
  for (auto _ : state) {
    QPlainTextEdit edit;
    qv::bench::SetUpLikeTheSourceView(edit);
    QApplication::processEvents();
    const auto start = Clock::now();
    edit.setPlainText(f.widgetText);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_SetPlainTextBare)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints the ratio of the window's open to the bare widget's load.
class RatioReporter : public qv::bench::KeepingReporter {
 public:
  void PrintRatio() const {
    const double open = Seconds("BM_OpenSetInWindow");
    const double bare = Seconds("BM_SetPlainTextBare");
    if (open <= 0 || bare <= 0) return;
    std::printf("open in window / bare setPlainText = %.2f (target: at most 2)\n", open / bare);
  }
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  return qv::bench::RunQtBenchmarks(argc, argv, &reporter, [&] { reporter.PrintRatio(); });
}
