// Authoring in the window on a 1 MiB text: one keystroke while no hole exists
// (the confirmation view following it) against the same keystroke in a bare
// text widget, and making one hole when 5,000 holes exist.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QPlainTextEdit>
#include <cstdio>
#include <memory>

#include "QtBench.h"
#include "Cp932Codec.h"
#include "TextPositions.h"
#include "Fmain.h"
#include "Fonts.h"
#include "MessageBox.h"
#include "widgets/SourceEdit.h"

namespace {

// About 1 MiB of Shift-JIS: lines of about 80 bytes, half of them double-byte.
QString MakeText() {
  const QString jp = QStringLiteral("日本語の文章と");
  const QString ascii = QStringLiteral("ascii words ");
  QString line;
  while (line.size() < 52) line += (line.size() % 2 == 0 ? jp : ascii);
  QString text;
  qsizetype bytes = 0;
  while (bytes < 1024 * 1024) {
    text += line;
    text += QLatin1Char('\n');
    // The 2 counts the line break as CR LF, though the widget text has a single newline. At 64
    // bytes a line the loop ends after 16,384 lines.
    bytes += static_cast<qsizetype>(qv::ToSjis(line).size()) + 2;
  }
  return text;
}

const QString& Text() {
  // Built on the first call and then shared, so each benchmark works on the same text.
  static const QString text = MakeText();
  return text;
}

void Keystroke(QPlainTextEdit* edit) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  // sendEvent returns when the widget has handled the key, so painting left to the event loop is
  // not in the time.
  QApplication::sendEvent(edit, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(edit, &release);
}

void PutCaretInTheMiddle(QPlainTextEdit* edit) {
  QTextCursor cursor(edit->document());
  cursor.setPosition(edit->document()->characterCount() / 2);
  edit->setTextCursor(cursor);
}

void BM_KeystrokeBareWidget(benchmark::State& state) {
  QPlainTextEdit edit;
  qv::bench::SetUpLikeTheSourceView(edit);
  edit.setPlainText(Text());
  PutCaretInTheMiddle(&edit);
  for (auto _ : state) Keystroke(&edit);
}
BENCHMARK(BM_KeystrokeBareWidget)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_KeystrokeInTheWindow(benchmark::State& state) {
  qv::TForm1 form;
  form.show();
  // The window takes its text as Shift-JIS, so the widget text is converted first.
  form.LoadSourceText(qv::WidgetTextToSjis(Text()));
  PutCaretInTheMiddle(form.reEdit);
  for (auto _ : state) Keystroke(form.reEdit);
  // Both views must have the same length after the typing; otherwise the time would leave out the
  // work of following.
  if (form.reMemo->document()->characterCount() != form.reEdit->document()->characterCount()) {
    state.SkipWithError("the confirmation view did not follow");
  }
}
BENCHMARK(BM_KeystrokeInTheWindow)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_MakeHoleWith5000Holes(benchmark::State& state) {
  qv::TForm1 form;
  form.show();
  form.LoadSourceText(qv::WidgetTextToSjis(Text()));
  form.cbBlankMode->setChecked(true);
  // 5,000 holes spread over the text, in order: the first word of every
  // second line.
  QTextDocument* document = form.reEdit->document();
  auto lineStart = [&](int line) { return document->findBlockByNumber(line).position(); };
  auto select = [&](int from, int to) {
    QTextCursor cursor(form.reEdit->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    form.reEdit->setTextCursor(cursor);
  };
  for (int i = 0; i < 5000; ++i) {
    select(lineStart(2 * i), lineStart(2 * i) + 3);
    form.MakeHoleFromSelection();
  }
  qv::MessageBox::takeShown();
  // An odd line, so its first three characters are free; 2,501 holes lie before it and 2,499
  // after.
  const int middle = lineStart(5001);
  for (auto _ : state) {
    select(middle, middle + 3);
    form.MakeHoleFromSelection();
    // The new hole is closed again off the clock, so every iteration starts from 5,000 holes. The
    // text is selected anew because closing, too, works on the selection.
    state.PauseTiming();
    select(middle, middle + 3);
    form.CloseHoleFromSelection();
    state.ResumeTiming();
  }
  // The count is back at 5,000 when the setup made all its holes and each iteration closed the one
  // it made.
  if (form.Document.HoleCount() != 5000) state.SkipWithError("holes were not made");
}
BENCHMARK(BM_MakeHoleWith5000Holes)->Unit(benchmark::kMillisecond)->Iterations(50);

// The two keystroke costs side by side, as a ratio.
void PrintKeystrokeRatio() {
  constexpr int kKeys = 300;
  QPlainTextEdit bare;
  qv::bench::SetUpLikeTheSourceView(bare);
  bare.setPlainText(Text());
  PutCaretInTheMiddle(&bare);
  qv::TForm1 form;
  form.show();
  form.LoadSourceText(qv::WidgetTextToSjis(Text()));
  PutCaretInTheMiddle(form.reEdit);
  QElapsedTimer timer;
  timer.start();
  // Both sides get the same 300 keys, one side after the other. Totals of 30 ms and 60 ms would
  // print as 0.100 ms, 0.200 ms and a ratio of 2.00.
  for (int i = 0; i < kKeys; ++i) Keystroke(&bare);
  const double bareMs = timer.nsecsElapsed() / 1e6;
  timer.restart();
  for (int i = 0; i < kKeys; ++i) Keystroke(form.reEdit);
  const double formMs = timer.nsecsElapsed() / 1e6;
  std::printf("keystroke on a 1 MiB text: bare widget %.3f ms, window %.3f ms, ratio %.2f (target <= 3)\n",
              bareMs / kKeys, formMs / kKeys, formMs / bareMs);
}

}  // namespace

int main(int argc, char** argv) {
  // The ratio is passed as the step to run after the benchmarks, while the QApplication its
  // widgets need still exists.
  return qv::bench::RunQtBenchmarks(argc, argv, nullptr, PrintKeystrokeRatio);
}
