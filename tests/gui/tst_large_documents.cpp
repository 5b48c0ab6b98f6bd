// A question set too large to be shown all at once: opening it, discarding its
// holes by typing and closing a hole right after the open show on screen at
// once and finish the rest when the window is idle; a step that comes before
// that finishes it first. Either way both views end exactly as the document
// says.
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include "Cp932Codec.h"
#include "Dialogs.h"
#include "GuiTestSupport.h"
#include "MessageBox.h"
#include "TextPositions.h"
#include "widgets/DeferredTextEdits.h"

using namespace qv;
using qv::test::Find;

namespace {

const QColor kRed(255, 0, 0);
constexpr int kLines = 2000;

// Lines "line NNNN 日本語の文です。" with a hole on "日本語" in every line.
struct LargeSet {
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("large.txt"));
  LargeSet() {
    std::string text;
    std::string holes;
    const std::string words = ToSjis(QStringLiteral("日本語"));
    const std::string rest = ToSjis(QStringLiteral("の文です。"));
    for (int i = 0; i < kLines; ++i) {
      char head[16];
      std::snprintf(head, sizeof head, "line %04d ", i);
      const std::size_t start = text.size() + std::strlen(head);
      holes += "2," + std::to_string(start) + "," + std::to_string(words.size()) + "," + words + "\r\n";
      text += head + words + rest + "\r\n";
    }
    Write(path, text);
    Write(dir.filePath(QStringLiteral("large.ana")), holes);
  }
  static void Write(const QString& path, const std::string& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
};

struct Window {
  std::unique_ptr<TForm1> form = test::MakeForm();
  QPlainTextEdit* reEdit = Find<QPlainTextEdit>(form.get(), "reEdit");
  QPlainTextEdit* reMemo = Find<QPlainTextEdit>(form.get(), "reMemo");

  void open(const QString& path) {
    FileDialog::setNextFileNames({path});
    Find<QPushButton>(form.get(), "btnFileOpen")->click();
  }
  bool pending() const { return form->SourceWork->Pending() || form->ViewWork->Pending(); }
  QString expectedView() const { return SjisToWidgetText(form->Document.View()); }
  // The characters of the source view in red, as [from, to) runs.
  QList<QPair<int, int>> redRuns() const {
    QList<QPair<int, int>> runs;
    for (QTextBlock block = reEdit->document()->begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().foreground().color() != kRed) continue;
        const int from = fragment.position();
        const int to = from + fragment.length();
        if (!runs.isEmpty() && runs.last().second == from) runs.last().second = to;
        else runs.append({from, to});
      }
    }
    return runs;
  }
  int redPainted() const { return test::RedPixelsPainted(reEdit->viewport()); }
  // The runs the holes of the document should show.
  QList<QPair<int, int>> holeRuns() const {
    QList<QPair<int, int>> runs;
    const QString text = reEdit->toPlainText();
    int from = 0;
    while ((from = text.indexOf(QStringLiteral("日本語"), from)) >= 0) {
      runs.append({from, from + 3});
      from += 3;
    }
    return runs;
  }
};

// Counts the paint events of a widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

}  // namespace

class TestLargeDocuments : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    MessageBox::setTestMode(true);
    FileDialog::resetTestMode(true);
  }

  void openShowsTheTopAtOnceAndTheRestWhenIdle() {
    LargeSet set;
    Window w;
    w.open(set.path);
    QCOMPARE(w.form->Document.HoleCount(), std::size_t(kLines));
    QVERIFY(w.pending());  // the set is large enough to be shown in steps
    // What is on screen is right already: the top of the view, the last hole.
    const QString view = w.expectedView();
    QVERIFY(view.startsWith(w.reMemo->toPlainText()));
    QVERIFY(w.reMemo->toPlainText().size() > 200);
    const QTextCursor selected = w.reEdit->textCursor();
    QCOMPARE(selected.selectedText(), QStringLiteral("日本語"));
    QCOMPARE(w.redRuns().last(), qMakePair(selected.selectionStart(), selected.selectionEnd()));
    // So is every other hole on screen, and none far above is coloured yet.
    const QRect area = w.reEdit->viewport()->rect();
    const int shownFrom = w.reEdit->cursorForPosition(area.topLeft()).position();
    const int shownTo = w.reEdit->cursorForPosition(area.bottomRight()).position();
    const auto red = w.redRuns();
    int onScreen = 0;
    for (const auto& run : w.holeRuns()) {
      if (run.first < shownFrom || run.second > shownTo) continue;
      ++onScreen;
      QVERIFY2(red.contains(run), qPrintable(QString::number(run.first)));
    }
    QVERIFY(onScreen > 1);
    QVERIFY(!red.contains(w.holeRuns().first()));

    QTRY_VERIFY(!w.pending());
    QCOMPARE(w.reMemo->toPlainText(), view);
    QCOMPARE(w.redRuns(), w.holeRuns());
  }

  void typingDiscardsEveryHoleAndAKeyBeforeIdleFinishesIt() {
    LargeSet set;
    Window w;
    w.open(set.path);
    QTRY_VERIFY(!w.pending());
    QTextCursor end(w.reEdit->document());
    end.movePosition(QTextCursor::End);
    w.reEdit->setTextCursor(end);
    QTRY_VERIFY(w.redPainted() > 10);
    PaintCounter paints(w.reEdit->viewport());
    QTest::keyClicks(w.reEdit, QStringLiteral("x"));
    QCOMPARE(w.form->Document.HoleCount(), std::size_t(0));
    QVERIFY(w.pending());
    // The caret went to the top: every hole on screen is black already, the
    // ones far below are still to do.
    QCOMPARE(w.reEdit->textCursor().position(), 0);
    QCOMPARE(w.reEdit->verticalScrollBar()->value(), 0);
    const int shownEnd = w.reEdit->cursorForPosition(w.reEdit->viewport()->rect().bottomRight()).position();
    QVERIFY(!w.redRuns().isEmpty());
    QVERIFY(w.redRuns().first().first > shownEnd);
    // And so the screen is painted, before the rest is done.
    QTRY_VERIFY(paints.count > 0);
    QCOMPARE(w.redPainted(), 0);
    QVERIFY(w.pending());

    // A key before the rest is done: it is done first, where the key moved it.
    QTest::keyClicks(w.reEdit, QStringLiteral("y"));
    QVERIFY(!w.pending());
    QVERIFY(w.redRuns().isEmpty());
    QCOMPARE(w.reMemo->toPlainText(), w.reEdit->toPlainText());
    QCOMPARE(w.reMemo->toPlainText(), w.expectedView());
    QVERIFY(w.reEdit->toPlainText().startsWith(QStringLiteral("yline 0000 日本語")));
  }

  void closingAHoleRightAfterTheOpenSeesTheWholeView() {
    LargeSet set;
    Window w;
    w.open(set.path);
    QVERIFY(w.pending());
    const std::size_t index = kLines / 2;
    const int from = static_cast<int>(w.holeRuns()[index].first);
    QTextCursor cursor(w.reEdit->document());
    cursor.setPosition(from);
    cursor.setPosition(from + 3, QTextCursor::KeepAnchor);
    w.reEdit->setTextCursor(cursor);
    Find<QPushButton>(w.form.get(), "btnRemove")->click();
    QCOMPARE(w.form->Document.HoleCount(), std::size_t(kLines - 1));
    QTRY_VERIFY(!w.pending());
    QCOMPARE(w.reMemo->toPlainText(), w.expectedView());
    auto runs = w.holeRuns();
    runs.removeAt(index);
    QCOMPARE(w.redRuns(), runs);
  }
};

QTEST_MAIN(TestLargeDocuments)
#include "tst_large_documents.moc"
