#pragma once
// The main window as the authoring tests drive it: the controls of the
// authoring tab found by name, typing as a user types, and selections and
// colours of the source view in widget positions.
#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "GuiTestSupport.h"

namespace qv::test {

struct AuthoringWindow {
  std::unique_ptr<TForm1> form = MakeForm();
  QPlainTextEdit* reEdit = Find<QPlainTextEdit>(form.get(), "reEdit");
  QPlainTextEdit* reMemo = Find<QPlainTextEdit>(form.get(), "reMemo");
  QCheckBox* blankMode = Find<QCheckBox>(form.get(), "cbBlankMode");
  QPushButton* add = Find<QPushButton>(form.get(), "btnAdd");
  QPushButton* remove = Find<QPushButton>(form.get(), "btnRemove");
  QLabel* holes = Find<QLabel>(form.get(), "lbAnaNum");

  // Types text as a user would: ASCII through key events, other characters
  // committed by the input method.
  void type(const QString& text) {
    reEdit->setFocus();
    for (QChar c : text) {
      if (c == QLatin1Char('\n')) {
        QTest::keyClick(reEdit, Qt::Key_Return);
      } else if (c.unicode() < 0x80) {
        QTest::keyClicks(reEdit, QString(c));
      } else {
        commit(QString(c));
      }
    }
  }
  // The input method shows text being composed, without committing it.
  void preedit(const QString& text) {
    QInputMethodEvent event(text, {});
    QApplication::sendEvent(reEdit, &event);
  }
  void commit(const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(reEdit, &event);
  }
  void select(int from, int to) {
    QTextCursor cursor(reEdit->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    reEdit->setTextCursor(cursor);
  }
  void caretAtEnd() {
    QTextCursor cursor(reEdit->document());
    cursor.movePosition(QTextCursor::End);
    reEdit->setTextCursor(cursor);
  }
  QColor colourAt(int position) const {
    QTextCursor cursor(reEdit->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color();
  }
};

}  // namespace qv::test
