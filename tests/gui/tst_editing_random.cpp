// A seeded random session in the window: typing (single-byte keys, Japanese
// through the input method, line breaks, deletions of a selection), caret
// moves, holes made and closed, Start again and blank mode on and off. The
// same operations go, in byte positions counted the plain way, to a question
// document of its own; after every step the window's hole table, source text,
// colours and confirmation view must be what that document says.
#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <random>
#include <vector>

#include "Cp932Codec.h"
#include "GuiTestSupport.h"
#include "MessageBox.h"
#include "TextPositions.h"
#include "authoring/QuestionDocument.h"

using namespace qv;
using qv::test::Find;

namespace {

// Byte positions of a widget text, counted the plain way: entry i is the
// byte position of widget position i (one entry past the end).
struct PlainPositions {
  // For the text "a", line break, "水" the entries are 0, 1, 3, 5: one byte for the letter, two for
  // the break, which is CR LF in the document, and two for the kanji.
  std::vector<std::size_t> bytes;
  // Each QChar is converted by itself, which is enough for the characters this test uses; a
  // surrogate pair would not be converted as one character.
  explicit PlainPositions(const QString& widgetText) : bytes{0} {
    for (QChar c : widgetText) bytes.push_back(bytes.back() + (c == QLatin1Char('\n') ? 2 : ToSjis(QString(c)).size()));
  }
  // The position is not checked: it must lie between 0 and the length of the text, both included.
  std::size_t ByteOf(int pos) const { return bytes[static_cast<std::size_t>(pos)]; }
  // A byte inside a character gives the next widget position. With the entries 0, 1, 3, 5, byte 3
  // gives position 2 and byte 4 gives position 3.
  int WidgetOf(std::size_t byte) const {
    return static_cast<int>(std::lower_bound(bytes.begin(), bytes.end(), byte) - bytes.begin());
  }
};

// Holds the window and the separate model, and gives each operation to both. The form must stay
// the first member, since members are initialised in order and the widget pointers are looked up
// in it.
struct Session {
  std::unique_ptr<TForm1> form = test::MakeForm();
  QPlainTextEdit* reEdit = Find<QPlainTextEdit>(form.get(), "reEdit");
  QPlainTextEdit* reMemo = Find<QPlainTextEdit>(form.get(), "reMemo");
  QCheckBox* blankMode = Find<QCheckBox>(form.get(), "cbBlankMode");
  QPushButton* add = Find<QPushButton>(form.get(), "btnAdd");
  QPushButton* remove = Find<QPushButton>(form.get(), "btnRemove");
  QPushButton* renew = Find<QPushButton>(form.get(), "btnRenew");
  QLabel* holes = Find<QLabel>(form.get(), "lbAnaNum");
  QLineEdit* space = Find<QLineEdit>(form.get(), "edtSpace");
  QuestionDocument model;
  // The seed is fixed so that a failing step can be reached again by running the test once more.
  std::mt19937 rng{20261216};
  // These three count what really took effect in the model. The test requires minimum values at
  // the end, so a session whose operations were mostly refused does not pass.
  int made = 0;
  int closed = 0;
  int discards = 0;

  // Gives 0 to n - 1, and 0 for an empty range, which keeps the callers working when the text is
  // empty.
  int Random(int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); }
  // characterCount includes the final paragraph separator, which toPlainText does not show, hence
  // the one less.
  int Length() const { return reEdit->document()->characterCount() - 1; }

  void Select(int from, int to) {
    QTextCursor cursor(reEdit->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    reEdit->setTextCursor(cursor);
  }

  // The edit as the model takes it: bytes at the selection replaced by text.
  void ModelEdit(int from, int to, const QString& inserted) {
    const PlainPositions at(reEdit->toPlainText());
    const std::size_t start = at.ByteOf(from);
    const std::size_t end = at.ByteOf(to);
    QString crlf = inserted;
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // Counts only edits that discarded holes and left none, not those after which some holes
    // remain.
    if (model.ApplyEdit(start, end - start, ToSjis(crlf)).holesDiscarded && model.HoleCount() == 0) ++discards;
  }

  void Type() {
    static const QString pool = QStringLiteral("aZ q日本語かナ\n、");
    const int from = Random(Length() + 1);
    // One time in four the character replaces a selection of up to five characters; otherwise it
    // is inserted at the caret.
    const int to = Random(4) == 0 ? std::min(Length(), from + Random(6)) : from;
    const QChar c = pool[Random(static_cast<int>(pool.size()))];
    ModelEdit(from, to, QString(c));
    Select(from, to);
    reEdit->setFocus();
    if (c == QLatin1Char('\n')) {
      QTest::keyClick(reEdit, Qt::Key_Return);
    } else if (c.unicode() < 0x80) {
      QTest::keyClicks(reEdit, QString(c));
    } else {
      // Characters outside ASCII are sent as a committed input method string, the way an input
      // method delivers them, rather than as key presses.
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QApplication::sendEvent(reEdit, &commit);
    }
    MessageBox::takeShown();
  }

  void Delete() {
    const int from = Random(Length());
    // Takes one to eight characters, fewer at the end of the text. On an empty text both ends are
    // 0 and nothing is deleted on either side.
    const int to = std::min(Length(), from + 1 + Random(8));
    ModelEdit(from, to, QString());
    Select(from, to);
    QTest::keyClick(reEdit, Qt::Key_Delete);
    MessageBox::takeShown();
  }

  void MakeHole() {
    const int from = Random(Length());
    const int to = std::min(Length(), from + 1 + Random(5));
    const PlainPositions at(reEdit->toPlainText());
    const std::size_t start = at.ByteOf(from);
    if (!blankMode->isChecked()) {
      blankMode->click();
      model.SetBlankMode(true);
    }
    const QString factor = QString::number(1 + Random(3));
    space->setText(factor);
    model.SetSpaceCountFromText(ToSjis(factor));
    // The button is clicked whether or not the model made a hole, so a refusal must leave the
    // window and the model alike as well.
    if (model.MakeHole(start, at.ByteOf(to) - start).status == MakeHoleStatus::Made) ++made;
    Select(from, to);
    add->click();
    MessageBox::takeShown();
    MessageBox::takeBeeps();
  }

  void CloseHole() {
    if (!blankMode->isChecked()) return;
    const QString shown = reEdit->toPlainText();
    const PlainPositions at(shown);
    int from = Random(Length());
    int to = std::min(Length(), from + 1 + Random(5));
    // Three times in four the selection is exactly an existing hole, since random ranges would
    // seldom match one; the rest try arbitrary ranges.
    if (model.HoleCount() > 0 && Random(4) != 0) {
      const ByteRange hole = model.HoleRangeAt(static_cast<std::size_t>(Random(static_cast<int>(model.HoleCount()))));
      from = at.WidgetOf(hole.start);
      to = at.WidgetOf(hole.start + hole.length);
    }
    const std::size_t start = at.ByteOf(from);
    QString selected = shown.mid(from, to - from);
    selected.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    if (model.CloseHole(start, ToSjis(selected)).status == CloseHoleStatus::Closed) ++closed;
    Select(from, to);
    remove->click();
  }

  void StartAgain() {
    if (!blankMode->isChecked()) return;
    model.StartAgain();
    renew->click();
  }

  void ToggleBlankMode() {
    blankMode->click();
    // The model takes the state the box has after the click, not a toggle of its own.
    model.SetBlankMode(blankMode->isChecked());
  }

  void MoveCaret() { Select(Random(Length() + 1), Random(Length() + 1)); }

  // The window agrees with the model.
  void Check() {
    const QuestionDocument& d = form->Document;
    QCOMPARE(d.Text(), model.Text());
    QCOMPARE(WidgetTextToSjis(reEdit->toPlainText()), model.Text());
    QCOMPARE(d.slAnaStart(), model.slAnaStart());
    QCOMPARE(d.slAnaLength(), model.slAnaLength());
    QCOMPARE(d.slAnaText(), model.slAnaText());
    QCOMPARE(d.slAnaSpace(), model.slAnaSpace());
    QCOMPARE(holes->text(), QString::number(model.HoleCount()));
    QCOMPARE(blankMode->isChecked(), model.BlankMode());
    QCOMPARE(d.View(), model.View());
    // The view the model holds must also equal the one given by DerivedView, so that the window
    // and the model cannot pass by sharing a wrong view.
    QCOMPARE(model.View(), model.DerivedView());
    QCOMPARE(WidgetTextToSjis(reMemo->toPlainText()), model.View());
    // Red exactly on the holes.
    const QString shown = reEdit->toPlainText();
    const PlainPositions at(shown);
    // One flag for each widget character, set from the model's holes and then compared with the
    // colours in the document.
    std::vector<bool> red(static_cast<std::size_t>(shown.size()), false);
    for (std::size_t i = 0; i < model.HoleCount(); ++i) {
      const ByteRange hole = model.HoleRangeAt(i);
      for (int p = at.WidgetOf(hole.start); p < at.WidgetOf(hole.start + hole.length); ++p) {
        red[static_cast<std::size_t>(p)] = true;
      }
    }
    for (QTextBlock block = reEdit->document()->begin(); block.isValid(); block = block.next()) {
      // Fragments do not contain the separators between blocks, so the colour of a line break
      // inside a hole is not compared.
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const bool isRed = fragment.charFormat().foreground().color() == QColor(255, 0, 0);
        for (int p = fragment.position(); p < fragment.position() + fragment.length(); ++p) {
          if (red[static_cast<std::size_t>(p)] != isRed) {
            QFAIL(qPrintable(QStringLiteral("colour at %1 is %2").arg(p).arg(isRed ? "red" : "not red")));
          }
        }
      }
    }
  }
};

}  // namespace

class TestEditingRandom : public QObject {
  Q_OBJECT
 private slots:
  void theWindowFollowsTheDocumentThroughARandomSession();
};

void TestEditingRandom::theWindowFollowsTheDocumentThroughARandomSession() {
  Session s;
  QString text;
  for (int line = 0; line < 30; ++line) {
    text += QStringLiteral("第%1行 Tokyo と京都、ascii text ").arg(line);
    if (line % 7 == 3) text += QStringLiteral("長い行が続く。").repeated(12);
    text += QLatin1Char('\n');
  }
  s.form->LoadSourceText(WidgetTextToSjis(text));
  s.model.LoadText(WidgetTextToSjis(text));
  s.Check();
  for (int step = 0; step < 400; ++step) {
    // Out of 20 draws, on average 4 type, 2 delete, 6 make a hole, 4 close one, 1 starts again, 1
    // switches blank mode and 2 move the caret.
    const int what = s.Random(20);
    if (what < 4) {
      s.Type();
    } else if (what < 6) {
      s.Delete();
    } else if (what < 12) {
      s.MakeHole();
    } else if (what < 16) {
      s.CloseHole();
    } else if (what < 17) {
      s.StartAgain();
    } else if (what < 18) {
      s.ToggleBlankMode();
    } else {
      s.MoveCaret();
    }
    s.Check();
    // Stops at the first step that disagrees; later steps would only repeat the same difference
    // and hide the step that caused it.
    if (QTest::currentTestFailed()) {
      qWarning("step %d failed", step);
      return;
    }
  }
  // The session did what it is for.
  QVERIFY2(s.made > 60 && s.closed > 20 && s.discards > 20,
           qPrintable(QStringLiteral("made %1, closed %2, discards %3").arg(s.made).arg(s.closed).arg(s.discards)));
}

QTEST_MAIN(TestEditingRandom)
#include "tst_editing_random.moc"
