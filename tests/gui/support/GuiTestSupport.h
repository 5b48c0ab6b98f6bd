#pragma once
// Shared set-up of the window tests: every message box and dialog answered
// through the platform seams, fonts substituted, a fresh main window.
#include <QByteArray>
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <QString>
#include <QTest>
#include <memory>
#include <vector>

#include "Fmain.h"

namespace qv::test {

// Puts every seam into test mode with empty queues; the user's settings are
// an empty file of the test's own.
void ResetSeams();

// The file that stands for the user's settings in window tests.
QString UserSettingsPath();

// A fresh main window, shown offscreen.
std::unique_ptr<TForm1> MakeForm();

// The items of a list box, in order.
QStringList Items(const QListWidget* list);
// Shift-JIS texts converted for comparison.
QStringList Texts(const std::vector<SjisString>& texts);
// A text in Shift-JIS bytes.
QByteArray Sjis(const QString& text);
// Writes text to a new or emptied file, in Shift-JIS; fails the test when the
// file cannot be written.
void WriteSjisFile(const QString& path, const QString& text);

// Strongly red pixels in widget as its window last painted it (the window's
// backing store, not a fresh rendering).
int RedPixelsPainted(const QWidget* widget);

// The child of form named name, failing the test when there is none.
template <typename T>
T* Find(QWidget* form, const char* name) {
  T* child = form->findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no child named %s", name);
  return child;
}

}  // namespace qv::test
