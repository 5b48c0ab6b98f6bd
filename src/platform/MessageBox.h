#pragma once
// Every message box of the program goes through here, so that window tests can
// answer them and read their texts and kinds without a real modal loop.
#include <QList>
#include <QString>

#include "text/AppError.h"

class QWidget;

namespace qv {

class MessageBox {
 public:
  enum class Kind { Confirmation, Warning, Error };
  enum class Answer { Ok, Yes, No };

  struct Shown {
    Kind kind;
    QString text;
    bool blocking = true;  // false for Notify
  };

  // A confirmation box with the single button OK.
  static void Inform(QWidget* parent, const QString& text);
  // A notice that does not block: a confirmation box shown without a modal
  // loop and without taking the keyboard focus, so that the keys typed next
  // still reach the window below it.
  static void Notify(QWidget* parent, const QString& text);
  // A warning box with the buttons Yes and No.
  static Answer AskYesNo(QWidget* parent, const QString& text);
  // The application's general error report for a failure that ended an operation.
  static void ShowError(QWidget* parent, const AppError& error);
  // The system's information beep.
  static void Beep();

  // Test seam. While test mode is on, no window opens: every box is recorded
  // and answered with the next queued answer (Ok or Yes when none is queued).
  static void setTestMode(bool on);
  static void setNextAnswer(Answer answer);
  static QList<Shown> takeShown();
  static int takeBeeps();
};

// The exact text of a failure, its Shift-JIS parts converted.
QString ErrorText(const AppError& error);

}  // namespace qv
