/*
 * Shows the file, colour and font dialogs, or answers in their place from queues filled
 * beforehand. Each kind keeps one state for the whole process: a test mode switch, the queued
 * answers and the set-up of the last call. A call records its set-up first, then either takes the
 * next answer or runs the Qt dialog. File names leave with the system's separators in both modes.
 */
#include "Dialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>

namespace qv {
namespace {

struct FileState {
  bool on = false;
  QQueue<QStringList> answers;
  QString filter;
  QString proposed;
};
FileState& Files() {
  static FileState state;
  return state;
}

struct ColorState {
  bool on = false;
  // A queued nullopt stands for cancel, as does an empty queue.
  QQueue<std::optional<QColor>> answers;
  QColor initial;
};
ColorState& Colors() {
  static ColorState state;
  return state;
}

struct FontState {
  bool on = false;
  QQueue<std::optional<QFont>> answers;
  QFont initial;
};
FontState& Fonts() {
  static FontState state;
  return state;
}

// With nothing queued the answer is an empty list, which the callers return as a cancel; in test
// mode no dialog opens.
QStringList NextFileAnswer() {
  return Files().answers.isEmpty() ? QStringList{} : Files().answers.dequeue();
}

}  // namespace

// Turns "Text(*.txt;*.ana)|*.txt;*.ana" into "Text (*.txt *.ana)" and joins several filters with
// ";;". A last description without a pattern is dropped.
QString QtFilterFromPairs(const QString& pairs) {
  const QStringList parts = pairs.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // The stored descriptions name their patterns themselves, as
    // "ﾃｷｽﾄ形式(*.txt)" (one even with its bracket left open). The dialog adds
    // the patterns in its own way, so they are taken off the description to
    // appear once: "ﾃｷｽﾄ形式 (*.txt)".
    QString name = parts[i].trimmed();
    const qsizetype open = name.lastIndexOf(QLatin1Char('('));
    // A bracket at position 0 is left alone, since cutting there would leave an empty description.
    if (open > 0) {
      QString named = name.mid(open + 1);
      if (named.endsWith(QLatin1Char(')'))) named.chop(1);
      named.replace(QLatin1Char(';'), QLatin1Char(' '));
      // Only a bracket that repeats the patterns is cut. "Text (old)|*.txt" keeps its remark and
      // becomes "Text (old) (*.txt)".
      if (named.simplified() == patterns.simplified()) name = name.left(open).trimmed();
    }
    filters << name + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;"));
}

namespace {

// Qt's dialogs give "/" on every system; the paths the program stores in
// projects and shows in messages are the system's own (C:\work\unit.ana on
// Windows, as projects made there have always held them).
QStringList NativeSeparators(QStringList paths) {
  for (QString& path : paths) path = QDir::toNativeSeparators(path);
  return paths;
}

}  // namespace

QString FileDialog::getSaveFileName(QWidget* parent, const QString& filter, const QString& proposed) {
  // Recorded before the test mode check, so lastFilter and lastProposed also work after a real
  // dialog.
  Files().filter = filter;
  Files().proposed = proposed;
  if (Files().on) {
    const QStringList answer = NextFileAnswer();
    // Only the first name counts here, even when several were queued with setNextFileNames.
    return answer.isEmpty() ? QString() : QDir::toNativeSeparators(answer.first());
  }
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QtFilterFromPairs(filter));
  // The program asks about replacing a file itself, with its own words.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!proposed.isEmpty()) dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return QDir::toNativeSeparators(dialog.selectedFiles().first());
}

QStringList FileDialog::getOpenFileNames(QWidget* parent, const QString& filter) {
  Files().filter = filter;
  // An open dialog proposes no name; without this, lastProposed would still give the one from an
  // earlier save dialog.
  Files().proposed.clear();
  if (Files().on) return NativeSeparators(NextFileAnswer());
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setNameFilter(QtFilterFromPairs(filter));
  if (dialog.exec() != QDialog::Accepted) return {};
  return NativeSeparators(dialog.selectedFiles());
}

void FileDialog::setNextFileName(const QString& name) { Files().answers.enqueue({name}); }
void FileDialog::setNextFileNames(const QStringList& names) { Files().answers.enqueue(names); }
// Queues an empty list, which differs from queuing nothing in that it uses up one turn: later
// answers stay for later dialogs.
void FileDialog::setNextCancel() { Files().answers.enqueue({}); }
// Starts from a fresh state, so answers queued before this call are lost. Call it first, then
// queue the answers.
void FileDialog::resetTestMode(bool on) {
  Files() = FileState{};
  Files().on = on;
}
QString FileDialog::lastFilter() { return Files().filter; }
QString FileDialog::lastProposed() { return Files().proposed; }

std::optional<QColor> ColorDialog::getColor(QWidget* parent, const QColor& initial) {
  Colors().initial = initial;
  if (Colors().on) {
    return Colors().answers.isEmpty() ? std::nullopt : Colors().answers.dequeue();
  }
  const QColor chosen = QColorDialog::getColor(initial, parent);
  // Qt reports a cancelled colour dialog as an invalid colour.
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}
void ColorDialog::setNextColor(std::optional<QColor> color) { Colors().answers.enqueue(color); }
// Drops the queued colours and the recorded initial one, whichever mode is being set.
void ColorDialog::resetTestMode(bool on) {
  Colors() = ColorState{};
  Colors().on = on;
}
QColor ColorDialog::lastInitial() { return Colors().initial; }

std::optional<QFont> FontDialog::getFont(QWidget* parent, const QFont& initial) {
  Fonts().initial = initial;
  if (Fonts().on) {
    return Fonts().answers.isEmpty() ? std::nullopt : Fonts().answers.dequeue();
  }
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
  // After a cancel Qt returns the initial font, so only this flag tells a cancel from choosing the
  // same font again.
  if (!ok) return std::nullopt;
  return chosen;
}
void FontDialog::setNextFont(std::optional<QFont> font) { Fonts().answers.enqueue(font); }
void FontDialog::resetTestMode(bool on) {
  Fonts() = FontState{};
  Fonts().on = on;
}
QFont FontDialog::lastInitial() { return Fonts().initial; }

}  // namespace qv
