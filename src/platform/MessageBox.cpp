/*
 * Shows the program's notices, questions and errors as Qt message boxes, or in test mode only
 * records them. Each call looks at the one shared TestState first: when it is on, text and kind go
 * to a list, the answer comes from a queue, and no window is made. Otherwise a box titled with the
 * application's name is opened, modal except for Notify.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QQueue>

#include "Cp932Codec.h"

namespace qv {
namespace {

struct TestState {
  bool on = false;
  QQueue<MessageBox::Answer> answers;
  QList<MessageBox::Shown> shown;
  int beeps = 0;
};

TestState& State() {
  static TestState state;
  return state;
}

// Takes the oldest queued answer, or the fallback when the queue is empty. Inform and ShowError
// come through here too and ignore the result, so each of them also uses up one queued answer.
MessageBox::Answer Record(MessageBox::Kind kind, const QString& text, MessageBox::Answer fallback) {
  State().shown.append({kind, text});
  return State().answers.isEmpty() ? fallback : State().answers.dequeue();
}

}  // namespace

QString ErrorText(const AppError& error) {
  const QString text = QString::fromUtf8(error.templateText());
  // Fill the %s/%d places one after the other, as the message formats do.
  const QStringList args = error.kind() == AppError::Kind::IndexOutOfRange
                               ? QStringList{QString::number(error.index())}
                               : QStringList{FromSjis(error.subject()),
                                             QString::fromUtf8(error.detail())};
  // One pass over the template, so a % inside an inserted text is not expanded again. "%s: %s"
  // with "a" and "b" gives "a: b"; a place beyond the last argument becomes empty.
  QString out;
  int next = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('%') && i + 1 < text.size() &&
        (text[i + 1] == QLatin1Char('s') || text[i + 1] == QLatin1Char('d'))) {
      out += next < args.size() ? args[next] : QString();
      ++next;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void MessageBox::Inform(QWidget* parent, const QString& text) {
  if (State().on) {
    Record(Kind::Confirmation, text, Answer::Ok);
    return;
  }
  // Notices and refusals are confirmation boxes: the question icon, one OK.
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::Ok,
                  parent);
  box.exec();
}

void MessageBox::Notify(QWidget* parent, const QString& text) {
  if (State().on) {
    // Recorded without Record, since a notice waits for no answer and must leave the queue alone.
    State().shown.append({Kind::Confirmation, text, false});
    return;
  }
  auto* box = new QMessageBox(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::Ok,
                              parent);
  // The box outlives this call, so it deletes itself when closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setAttribute(Qt::WA_ShowWithoutActivating);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

MessageBox::Answer MessageBox::AskYesNo(QWidget* parent, const QString& text) {
  if (State().on) return Record(Kind::Warning, text, Answer::Yes);
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text,
                  QMessageBox::Yes | QMessageBox::No, parent);
  // Whatever result is not Yes counts as No.
  return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void MessageBox::ShowError(QWidget* parent, const AppError& error) {
  const QString text = ErrorText(error);
  if (State().on) {
    Record(Kind::Error, text, Answer::Ok);
    return;
  }
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text,
                  QMessageBox::Ok, parent);
  box.exec();
}

void MessageBox::Beep() {
  if (State().on) {
    ++State().beeps;
    return;
  }
  QApplication::beep();
}

void MessageBox::setTestMode(bool on) {
  // Switching either way drops queued answers, records and beeps, so answers must be queued after
  // test mode is turned on.
  State() = TestState{};
  State().on = on;
}
void MessageBox::setNextAnswer(Answer answer) { State().answers.enqueue(answer); }
QList<MessageBox::Shown> MessageBox::takeShown() { return std::exchange(State().shown, {}); }
int MessageBox::takeBeeps() { return std::exchange(State().beeps, 0); }

}  // namespace qv
