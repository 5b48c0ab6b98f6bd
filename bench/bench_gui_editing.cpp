// Editing a 1 MiB Japanese text in the window, the way a user does it, side by
// side with a bare QPlainTextEdit doing the same in the same run: every
// measured step ends when the widget has painted (events are processed until
// its viewport got a paint event; the time is taken when the window's paint
// is done, before anything it set going), caret positions are seeded random and go
// both ways. Each benchmark times the window and the bare widget in turn, one
// iteration after the other, and reports both and their ratio; after all runs
// a table gives the ratios over the repetitions, median (min-max), and the
// resident memory of the window against two bare widgets.
//
// Times are the CPU time of the process (all its threads): on a machine shared
// with other work, wall time mostly measures the others. Everything measured
// runs in this process (the offscreen platform paints synchronously).
//
//   keystroke, no holes, caret where the last edit was (repaint / key event alone)
//   keystroke right after the caret went a quarter of the text up (paragraphs 1x, 4x)
//   keystroke that discards 5,000 holes (against a plain keystroke)
//   open a set of 1 MiB with 5,000 holes (against read + decode + setPlainText)
//   make a hole a quarter of the text before the last one, 500 / 5,000 / 50,000 holes
//   close a hole, 500 / 5,000 / 50,000 holes
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "Fmain.h"
#include "MessageBox.h"
#include "QtBench.h"
#include "TextPositions.h"
#include "widgets/DeferredTextEdits.h"
#include "widgets/SourceEdit.h"

namespace {

constexpr std::size_t kTextBytes = 1 << 20;
constexpr int kRepetitions = 5;

// CPU time of the process, in seconds.
struct Clock {
  static double now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
};

double Since(double start) { return Clock::now() - start; }

// ---- the text and the question file sets

// Lines of 40 single-byte and 40 double-byte characters (122 bytes with the
// line break); with paragraphFactor 4 a line holds four such runs.
struct Text {
  std::string sjis;
  QString widget;
  std::vector<std::size_t> runStarts;  // byte offset of every run of 40 + 40 characters
};

const Text& TheText(int paragraphFactor) {
  static std::map<int, Text> texts;
  Text& t = texts[paragraphFactor];
  if (!t.sjis.empty()) return t;
  const std::string ascii = "The quick brown fox jumps over a dog 12 ";
  const std::string kanji = qv::ToSjis(QStringLiteral(
      "吾輩は猫である名前はまだ無いどこで生れたかとんと見当がつかぬ何でも薄暗いじめじめした所で"));
  const std::string run = ascii + kanji.substr(0, 80);
  std::string line;
  for (int i = 0; i < paragraphFactor; ++i) line += run;
  line += "\r\n";
  while (t.sjis.size() + line.size() <= kTextBytes) {
    for (int i = 0; i < paragraphFactor; ++i) t.runStarts.push_back(t.sjis.size() + run.size() * i);
    t.sjis += line;
  }
  t.widget = qv::SjisToWidgetText(t.sjis);
  return t;
}

// Hole slots: six per run, two double-byte characters each, 12 bytes apart
// in the double-byte part; a new hole fits 4 bytes after a slot's start + 4.
std::vector<std::size_t> HoleStarts(int holes) {
  const Text& t = TheText(1);
  const std::size_t slotCount = t.runStarts.size() * 6;
  std::vector<std::size_t> starts;
  for (int k = 0; k < holes; ++k) {
    const std::size_t slot = static_cast<std::size_t>(k) * slotCount / static_cast<std::size_t>(holes);
    starts.push_back(t.runStarts[slot / 6] + 40 + 12 * (slot % 6));
  }
  return starts;
}

void Write(const QString& path, const std::string& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A question file set of the text with the given number of holes (factor 2).
QString SetPath(int holes) {
  static QTemporaryDir dir;
  static std::map<int, QString> paths;
  if (auto found = paths.find(holes); found != paths.end()) return found->second;
  const Text& t = TheText(1);
  const QString name = QStringLiteral("set%1").arg(holes);
  std::string ana;
  for (std::size_t start : HoleStarts(holes)) {
    ana += "2," + std::to_string(start) + ",4," + t.sjis.substr(start, 4) + "\r\n";
  }
  std::string decoys;
  for (int k = 0; k < 50; ++k) decoys += (k ? "\r\n" : "") + std::string("decoy ") + std::to_string(k);
  Write(dir.filePath(name + ".txt"), t.sjis);
  if (holes > 0) Write(dir.filePath(name + ".ana"), ana);
  Write(dir.filePath(name + ".uso"), decoys);
  return paths[holes] = dir.filePath(name + ".txt");
}

// ---- painting

// Counts the paint events of a widget and notes when the last one was done.
// The window paints every widget that is due and flushes in one event; the
// time is taken when that event is done, so that whatever the paint set
// going (idle work, say) is not counted, as the user has the screen by then.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) : window_(widget->window()) {
    widget->installEventFilter(this);
    if (window_ != widget) window_->installEventFilter(this);
  }
  int count = 0;
  double paintedAt = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched != window_) {
      ++count;
      paintedAt = Clock::now();
    } else if (event->type() == QEvent::UpdateRequest && watched == window_ && !syncing_) {
      syncing_ = true;
      const int before = count;
      QCoreApplication::sendEvent(watched, event);
      syncing_ = false;
      if (count != before) paintedAt = Clock::now();
      return true;
    }
    return false;
  }

 private:
  QWidget* window_;
  bool syncing_ = false;
};

// Processes events until the counter has seen a paint after `before`.
bool UntilPainted(const PaintCounter& counter, int before) {
  QElapsedTimer guard;
  guard.start();
  while (counter.count == before) {
    QApplication::processEvents();
    if (guard.elapsed() > 5000) return false;
  }
  return true;
}

// A text widget with its paint counter.
struct Painted {
  QPlainTextEdit* edit;
  PaintCounter counter;
  double seconds = 0;  // from the start of the last Do to its paint
  explicit Painted(QPlainTextEdit* e) : edit(e), counter(e->viewport()) {}
  // Runs action and waits until the widget has painted.
  bool Do(const std::function<void()>& action) {
    const int before = counter.count;
    const double start = Clock::now();
    action();
    const bool painted = UntilPainted(counter, before);
    seconds = counter.paintedAt - start;
    return painted;
  }
  void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
};

void Key(QWidget* target) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(target, &release);
}

void PutCaret(QPlainTextEdit* edit, int position) {
  QTextCursor cursor(edit->document());
  cursor.setPosition(std::clamp(position, 0, edit->document()->characterCount() - 1));
  edit->setTextCursor(cursor);
}

void Select(QPlainTextEdit* edit, int from, int to) {
  QTextCursor cursor(edit->document());
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  edit->setTextCursor(cursor);
}

void Colour(QPlainTextEdit* edit, const QColor& colour) {
  QTextCharFormat format;
  format.setForeground(colour);
  edit->textCursor().mergeCharFormat(format);
}

// ---- the two sides

std::unique_ptr<QPlainTextEdit> BareWith(const QString& text) {
  auto edit = std::make_unique<QPlainTextEdit>();
  qv::bench::SetUpLikeTheSourceView(*edit);
  edit->setPlainText(text);
  return edit;
}

// Processes events until the window has done the work a change of many
// holes queued for idle time.
bool UntilSettled(qv::TForm1& form) {
  QElapsedTimer guard;
  guard.start();
  while (form.SourceWork->Pending() || form.ViewWork->Pending()) {
    QApplication::processEvents();
    if (guard.elapsed() > 10000) return false;
  }
  return true;
}

std::unique_ptr<qv::TForm1> WindowWithText(const std::string& sjis) {
  auto form = std::make_unique<qv::TForm1>();
  form->show();
  form->LoadSourceText(sjis);
  return form;
}

std::unique_ptr<qv::TForm1> WindowWithSet(int holes) {
  qv::FileDialog::resetTestMode(true);
  auto form = std::make_unique<qv::TForm1>();
  form->show();
  QApplication::processEvents();
  qv::FileDialog::setNextFileNames({SetPath(holes)});
  form->btnFileOpen->click();
  UntilSettled(*form);
  qv::MessageBox::takeShown();
  return form;
}

// Accumulates the two sides of one benchmark run and reports them. Where the
// window queues work for idle time, the time until that is done is reported
// too ("settled"): the painted time is what the user waits for, the settled
// one what the change costs in all.
struct Pair {
  double window = 0;
  double bare = 0;
  double settled = 0;
  int count = 0;
  void Add(benchmark::State& state, double windowSeconds, double bareSeconds, double settledSeconds = -1) {
    window += windowSeconds;
    bare += bareSeconds;
    settled += settledSeconds < 0 ? windowSeconds : settledSeconds;
    ++count;
    state.SetIterationTime(windowSeconds);
  }
  void Report(benchmark::State& state) const {
    if (count == 0) return;
    state.counters["window_ms"] = window / count * 1e3;
    state.counters["bare_ms"] = bare / count * 1e3;
    state.counters["ratio"] = window / bare;
    state.counters["settled_ms"] = settled / count * 1e3;
  }
};

// ---- keystrokes without holes

struct TypingFixture {
  std::unique_ptr<QPlainTextEdit> bareEdit;
  std::unique_ptr<qv::TForm1> form;
  std::unique_ptr<Painted> bare;
  std::unique_ptr<Painted> window;
};

std::map<int, TypingFixture> typingFixtures;

TypingFixture& Typing(int paragraphFactor) {
  TypingFixture& f = typingFixtures[paragraphFactor];
  if (!f.form) {
    const Text& t = TheText(paragraphFactor);
    f.bareEdit = BareWith(t.widget);
    f.form = WindowWithText(t.sjis);
    f.bare = std::make_unique<Painted>(f.bareEdit.get());
    f.window = std::make_unique<Painted>(f.form->reEdit);
  }
  return f;
}

// Keystrokes where the last one was; now and then the caret goes elsewhere
// (seeded), between the timed keystrokes. With keyOnly the time ends when
// the key event has been handled, and the painting follows untimed.
void KeystrokeWhereTheLastEditWas(benchmark::State& state, bool keyOnly) {
  TypingFixture& f = Typing(1);
  std::mt19937 rng(13);
  Pair pair;
  int n = 0;
  for (auto _ : state) {
    if (n++ % 25 == 0) {
      const int position = static_cast<int>(rng() % static_cast<unsigned>(f.bareEdit->document()->characterCount()));
      f.bare->Do([&] { PutCaret(f.bareEdit.get(), position); });
      f.window->Do([&] { PutCaret(f.form->reEdit, position); });
    }
    double times[2];
    Painted* sides[2] = {f.bare.get(), f.window.get()};
    for (int side = 0; side < 2; ++side) {
      Painted& p = *sides[side];
      QWidget* target = side == 0 ? static_cast<QWidget*>(f.bareEdit.get()) : f.form->reEdit;
      const int before = p.counter.count;
      const auto start = Clock::now();
      Key(target);
      if (!keyOnly && !UntilPainted(p.counter, before)) state.SkipWithError("not painted");
      times[side] = keyOnly ? Since(start) : p.counter.paintedAt - start;
      if (keyOnly) UntilPainted(p.counter, before);
    }
    pair.Add(state, times[1], times[0]);
  }
  pair.Report(state);
  if (f.form->reMemo->document()->characterCount() != f.form->reEdit->document()->characterCount()) {
    state.SkipWithError("the confirmation view did not follow");
  }
}

void BM_Keystroke_NoHoles_Repaint(benchmark::State& state) { KeystrokeWhereTheLastEditWas(state, false); }
BENCHMARK(BM_Keystroke_NoHoles_Repaint)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200)
    ->Repetitions(kRepetitions);

void BM_Keystroke_NoHoles_KeyEventAlone(benchmark::State& state) { KeystrokeWhereTheLastEditWas(state, true); }
BENCHMARK(BM_Keystroke_NoHoles_KeyEventAlone)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200)
    ->Repetitions(kRepetitions);

// Before every timed keystroke the caret goes about a quarter of the text up
// (seeded, sometimes down when it would leave the text), painted untimed.
void BM_Keystroke_AfterAJumpUp(benchmark::State& state) {
  TypingFixture& f = Typing(static_cast<int>(state.range(0)));
  std::mt19937 rng(1313);
  const int size = f.bareEdit->document()->characterCount();
  int position = size - 1;
  Pair pair;
  for (auto _ : state) {
    position -= size / 4 + static_cast<int>(rng() % static_cast<unsigned>(size / 8)) - size / 16;
    if (position < 0) position = size / 2 + static_cast<int>(rng() % static_cast<unsigned>(size / 2)) - 1;
    f.bare->Do([&] { PutCaret(f.bareEdit.get(), position); });
    f.window->Do([&] { PutCaret(f.form->reEdit, position); });
    if (!f.bare->Do([&] { Key(f.bareEdit.get()); })) state.SkipWithError("not painted");
    if (!f.window->Do([&] { Key(f.form->reEdit); })) state.SkipWithError("not painted");
    pair.Add(state, f.window->seconds, f.bare->seconds);
  }
  pair.Report(state);
}
BENCHMARK(BM_Keystroke_AfterAJumpUp)->ArgName("paragraph")->Arg(1)->Arg(4)->UseManualTime()
    ->Unit(benchmark::kMicrosecond)->Iterations(100)->Repetitions(kRepetitions);

// ---- the keystroke that discards 5,000 holes

// The bare widget of the discard: a plain keystroke in the same text.
struct PlainKeystroke {
  std::unique_ptr<QPlainTextEdit> edit = BareWith(TheText(1).widget);
  Painted painted{edit.get()};
};
std::unique_ptr<PlainKeystroke> plainKeystroke;

void BM_Keystroke_Discards5000Holes(benchmark::State& state) {
  if (!plainKeystroke) plainKeystroke = std::make_unique<PlainKeystroke>();
  QPlainTextEdit* bareEdit = plainKeystroke->edit.get();
  Painted& bare = plainKeystroke->painted;
  std::mt19937 rng(5000);
  Pair pair;
  for (auto _ : state) {
    auto form = WindowWithSet(5000);
    Painted window(form->reEdit);
    window.Settle();
    const int position = static_cast<int>(rng() % static_cast<unsigned>(bareEdit->document()->characterCount()));
    bare.Do([&] { PutCaret(bareEdit, position); });
    window.Do([&] { PutCaret(form->reEdit, position); });
    if (!bare.Do([&] { Key(bareEdit); })) state.SkipWithError("not painted");
    const double bareSeconds = bare.seconds;
    const auto windowStart = Clock::now();
    if (!window.Do([&] { Key(form->reEdit); })) state.SkipWithError("not painted");
    const double painted = window.seconds;
    if (!UntilSettled(*form)) state.SkipWithError("queued work not done");
    pair.Add(state, painted, bareSeconds, Since(windowStart));
    if (form->Document.HoleCount() != 0 || form->reMemo->toPlainText() != form->reEdit->toPlainText()) {
      state.SkipWithError("the holes were not discarded");
    }
    qv::MessageBox::takeShown();
  }
  pair.Report(state);
}
BENCHMARK(BM_Keystroke_Discards5000Holes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6)
    ->Repetitions(kRepetitions);

// ---- the open

void BM_Open_5000Holes(benchmark::State& state) {
  const QString path = SetPath(5000);
  qv::FileDialog::resetTestMode(true);
  Pair pair;
  for (auto _ : state) {
    // The bare side: read the file, decode it, load it and paint.
    auto bareEdit = std::make_unique<QPlainTextEdit>();
    qv::bench::SetUpLikeTheSourceView(*bareEdit);
    Painted bare(bareEdit.get());
    bare.Settle();
    const bool barePainted = bare.Do([&] {
      QFile file(path);
      file.open(QIODevice::ReadOnly);
      const QByteArray bytes = file.readAll();
      bareEdit->setPlainText(
          qv::SjisToWidgetText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    });
    const double bareSeconds = bare.seconds;
    bareEdit.reset();

    auto form = std::make_unique<qv::TForm1>();
    form->show();
    Painted window(form->reEdit);
    window.Settle();
    qv::FileDialog::setNextFileNames({path});
    const auto windowStart = Clock::now();
    const bool windowPainted = window.Do([&] { form->btnFileOpen->click(); });
    const double painted = window.seconds;
    if (!UntilSettled(*form)) state.SkipWithError("queued work not done");
    pair.Add(state, painted, bareSeconds, Since(windowStart));
    if (!barePainted || !windowPainted) state.SkipWithError("not painted");
    if (form->Document.HoleCount() != 5000 || !qv::MessageBox::takeShown().isEmpty()) {
      state.SkipWithError("the set did not open cleanly");
    }
  }
  pair.Report(state);
}
BENCHMARK(BM_Open_5000Holes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4)
    ->Repetitions(kRepetitions);

// ---- make and close a hole

struct HoleFixture {
  std::unique_ptr<qv::TForm1> form;
  std::unique_ptr<QPlainTextEdit> bareEdit;
  std::unique_ptr<Painted> window;
  std::unique_ptr<Painted> bare;
  std::vector<std::size_t> starts;
};

std::map<int, HoleFixture> holeFixtures;

HoleFixture& Holes(int holes) {
  HoleFixture& f = holeFixtures[holes];
  if (!f.form) {
    f.form = WindowWithSet(holes);
    f.bareEdit = BareWith(TheText(1).widget);
    f.window = std::make_unique<Painted>(f.form->reEdit);
    f.bare = std::make_unique<Painted>(f.bareEdit.get());
    f.starts = HoleStarts(holes);
    f.window->Settle();
  }
  return f;
}

// Widget position of a byte position of the text (the same in both widgets).
int WidgetPos(std::size_t byte) { return static_cast<int>(qv::ByteToWidgetPos(TheText(1).widget, static_cast<qsizetype>(byte))); }

// Each new hole goes a quarter of the text before the last one (seeded,
// round to the end when it would leave the text), into the free room after
// an existing hole; untimed, it is closed again so that the count stays.
void BM_MakeHole_AQuarterBeforeTheLast(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  HoleFixture& f = Holes(holes);
  std::mt19937 rng(static_cast<unsigned>(holes));
  long long index = holes - 1;
  Pair pair;
  for (auto _ : state) {
    index -= holes / 4 + static_cast<long long>(rng() % static_cast<unsigned>(holes / 8 + 1)) - holes / 16;
    if (index < 0) index = holes / 2 + static_cast<long long>(rng() % static_cast<unsigned>(holes / 2));
    const std::size_t start = f.starts[static_cast<std::size_t>(index)] + 6;
    const int from = WidgetPos(start);
    const int to = WidgetPos(start + 4);
    f.bare->Do([&] { Select(f.bareEdit.get(), from, to); });
    f.window->Do([&] { Select(f.form->reEdit, from, to); });
    if (!f.bare->Do([&] { Colour(f.bareEdit.get(), Qt::red); })) state.SkipWithError("not painted");
    if (!f.window->Do([&] { f.form->btnAdd->click(); })) state.SkipWithError("not painted");
    pair.Add(state, f.window->seconds, f.bare->seconds);
    if (f.form->Document.HoleCount() != static_cast<std::size_t>(holes) + 1) state.SkipWithError("no hole made");
    f.bare->Do([&] { Colour(f.bareEdit.get(), Qt::black); });
    f.window->Do([&] { f.form->btnRemove->click(); });
  }
  pair.Report(state);
  if (f.form->Document.HoleCount() != static_cast<std::size_t>(holes)) state.SkipWithError("holes left over");
}
BENCHMARK(BM_MakeHole_AQuarterBeforeTheLast)->ArgName("holes")->Arg(500)->Arg(5000)->Arg(50000)
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(60)->Repetitions(kRepetitions);

// Closes a hole chosen at random (seeded) and, untimed, makes it again.
void BM_CloseHole(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  HoleFixture& f = Holes(holes);
  std::mt19937 rng(static_cast<unsigned>(holes) + 1);
  Pair pair;
  for (auto _ : state) {
    const std::size_t start = f.starts[rng() % f.starts.size()];
    const int from = WidgetPos(start);
    const int to = WidgetPos(start + 4);
    f.bare->Do([&] { Select(f.bareEdit.get(), from, to); });
    f.window->Do([&] { Select(f.form->reEdit, from, to); });
    if (!f.bare->Do([&] { Colour(f.bareEdit.get(), Qt::black); })) state.SkipWithError("not painted");
    if (!f.window->Do([&] { f.form->btnRemove->click(); })) state.SkipWithError("not painted");
    pair.Add(state, f.window->seconds, f.bare->seconds);
    if (f.form->Document.HoleCount() != static_cast<std::size_t>(holes) - 1) state.SkipWithError("no hole closed");
    f.bare->Do([&] { Colour(f.bareEdit.get(), Qt::red); });
    f.window->Do([&] { f.form->btnAdd->click(); });
  }
  pair.Report(state);
  if (f.form->Document.HoleCount() != static_cast<std::size_t>(holes)) state.SkipWithError("holes left over");
}
BENCHMARK(BM_CloseHole)->ArgName("holes")->Arg(500)->Arg(5000)->Arg(50000)->UseManualTime()
    ->Unit(benchmark::kMicrosecond)->Iterations(60)->Repetitions(kRepetitions);

// ---- resident memory, each side measured in a process of its own

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Run as a child: prints the growth of the resident memory while the side
// takes the text in (after the same widgets were shown empty).
int MemoryProbe(const std::string& side) {
  const QString path = SetPath(5000);  // the files are written before the measure
  if (side == "window") {
    qv::TForm1 form;
    form.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const long before = ResidentKiB();
    qv::FileDialog::setNextFileNames({path});
    form.btnFileOpen->click();
    UntilSettled(form);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    std::printf("%ld\n", ResidentKiB() - before);
  } else {
    QPlainTextEdit first;
    QPlainTextEdit second;
    qv::bench::SetUpLikeTheSourceView(first);
    qv::bench::SetUpLikeTheSourceView(second);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QString& text = TheText(1).widget;  // made before the measure, as the set's files are
    const long before = ResidentKiB();
    first.setPlainText(text);
    second.setPlainText(text);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    std::printf("%ld\n", ResidentKiB() - before);
  }
  return 0;
}

// ---- the summary

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const auto ratio = run.counters.find("ratio");
      const auto window = run.counters.find("window_ms");
      const auto bare = run.counters.find("bare_ms");
      const auto settled = run.counters.find("settled_ms");
      if (ratio == run.counters.end()) continue;
      Row& row = rows_[run.run_name.str()];
      row.ratios.push_back(ratio->second.value);
      row.windowMs.push_back(window->second.value);
      row.settledRatios.push_back(settled->second.value / bare->second.value);
      row.settledMs.push_back(settled->second.value);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintSummary(const char* program) const {
    std::printf("\nRatios window / bare widget over %d repetitions: median (min-max); window time median\n",
                kRepetitions);
    for (const auto& [name, row] : rows_) {
      std::printf("  %-48s %7.2f (%.2f-%.2f)   window %.3f ms\n", name.c_str(), Median(row.ratios),
                  *std::min_element(row.ratios.begin(), row.ratios.end()),
                  *std::max_element(row.ratios.begin(), row.ratios.end()), Median(row.windowMs));
      if (Median(row.settledMs) > Median(row.windowMs) * 1.001) {
        std::printf("  %-48s %7.2f (%.2f-%.2f)   window %.3f ms   until the work queued for idle time is done\n",
                    "", Median(row.settledRatios),
                    *std::min_element(row.settledRatios.begin(), row.settledRatios.end()),
                    *std::max_element(row.settledRatios.begin(), row.settledRatios.end()), Median(row.settledMs));
      }
    }
    const double plain = MedianOf("BM_Keystroke_NoHoles_Repaint", true);
    const double discard = MedianOf("BM_Keystroke_Discards5000Holes", true);
    if (plain > 0 && discard > 0) {
      std::printf("  discarding keystroke / plain keystroke in the window: %.1f\n", discard / plain);
    }
    long sides[2] = {0, 0};
    const char* names[2] = {"window", "bare"};
    for (int i = 0; i < 2; ++i) {
      QProcess probe;
      probe.start(QString::fromLocal8Bit(program), {QStringLiteral("--memory-probe=%1").arg(names[i])});
      probe.waitForFinished(120000);
      sides[i] = probe.readAllStandardOutput().trimmed().toLong();
    }
    if (sides[0] > 0 && sides[1] > 0) {
      std::printf("Resident memory taken by a 1 MiB text with 5,000 holes: window %ld KiB, two bare widgets "
                  "%ld KiB, ratio %.2f (target < 3)\n",
                  sides[0], sides[1], static_cast<double>(sides[0]) / static_cast<double>(sides[1]));
    }
  }

 private:
  struct Row {
    std::vector<double> ratios;
    std::vector<double> windowMs;
    std::vector<double> settledRatios;
    std::vector<double> settledMs;
  };
  static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  double MedianOf(const std::string& prefix, bool window) const {
    for (const auto& [name, row] : rows_) {
      if (name.rfind(prefix, 0) == 0) return Median(window ? row.windowMs : row.ratios);
    }
    return 0;
  }
  std::map<std::string, Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--memory-probe=", 0) == 0) {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      QApplication app(argc, argv);
      qv::MessageBox::setTestMode(true);
      qv::FileDialog::resetTestMode(true);
      return MemoryProbe(arg.substr(15));
    }
  }
  RatioReporter reporter;
  return qv::bench::RunQtBenchmarks(argc, argv, &reporter, [&] {
    // The widgets go before the application does.
    typingFixtures.clear();
    holeFixtures.clear();
    plainKeystroke.reset();
    reporter.PrintSummary(argv[0]);
  });
}
