/*
 * Turns the program's arguments into at most one absolute file path and opens such a path in the
 * main window. OpenNamedFileWhenShown queues OpenNamedFile, which picks the tab and the form's
 * open method by the file's suffix. A hole file is first mapped to its text file, so either name
 * of a set ends in OpenQuestionSet.
 */
#include "CommandLineFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTimer>

#include "Cp932Codec.h"
#include "Fmain.h"
#include "NativePaths.h"
#include "files/PathNames.h"

namespace qv {

CommandLine ParseCommandLine(const QStringList& arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (const QString& argument : arguments) {
    if (!optionsEnded && argument == QLatin1String("--")) {
      optionsEnded = true;
    } else if (!optionsEnded && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
      line.help = true;
    } else if (!optionsEnded && argument == QLatin1String("--version")) {
      line.version = true;
    } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
      // A lone "-" is let through by the size test and becomes a file name, as does "-a.txt" after
      // "--". The early return keeps what was read before it: "--help -x" gives both help and
      // error.
      line.error = QStringLiteral("unknown option: %1").arg(argument);
      return line;
    } else if (!line.file.isEmpty()) {
      line.error = QStringLiteral("only one file can be opened at a time");
      return line;
    } else if (argument.isEmpty()) {
      line.error = QStringLiteral("the file name is empty");
      return line;
    } else {
      // Made absolute here, so that a later change of the working directory cannot alter which
      // file is meant.
      line.file = QFileInfo(argument).absoluteFilePath();
    }
  }
  return line;
}

QString CommandLineUsage() {
  return QStringLiteral(
      "Usage: quorvane [FILE]\n"
      "Makes fill-in-the-blank worksheets. FILE, when given, is opened at start:\n"
      "  a question file set by its text (.txt) or its hole file (.ana),\n"
      "  or a project (.prj), which is shown on the printing tab.\n"
      "  --help     show this text\n"
      "  --version  show the version\n"
      "\n"
      "使い方: quorvane [ファイル]\n"
      "穴埋め問題を作ります。ファイルを指定すると、起動時に開きます。\n"
      "  問題ファイル (.txt) または穴ファイル (.ana) はその問題を、\n"
      "  プロジェクト (.prj) は印刷タブに開きます。\n"
      "  --help     この説明を表示します\n"
      "  --version  バージョンを表示します\n");
}

NamedFileKind KindOfNamedFile(const QString& path) {
  // suffix() is what follows the last dot, so "set.v2.ANA" counts as a hole file, although the
  // name rule for its text file stops at the first dot.
  const QString suffix = QFileInfo(path).suffix();
  if (suffix.compare(QLatin1String("prj"), Qt::CaseInsensitive) == 0) return NamedFileKind::Project;
  if (suffix.compare(QLatin1String("ana"), Qt::CaseInsensitive) == 0) return NamedFileKind::HoleFile;
  return NamedFileKind::QuestionText;
}

QString TextFileOfHoleFile(const QString& holeFile) {
  const SjisPath path = SjisPathOf(holeFile);
  // A name that code page 932 cannot hold is left to the open, which refuses
  // it with its own message.
  if (!path.lost.isEmpty()) return holeFile;
  return FromSjis(SiblingPath(path.bytes, ".txt"));
}

void OpenNamedFile(TForm1& form, const QString& named) {
  // As the open dialog gives it: with the system's own separators.
  const QString path = QDir::toNativeSeparators(named);
  switch (KindOfNamedFile(path)) {
    case NamedFileKind::Project:
      form.PageControl1->setCurrentWidget(form.TabSheet2);
      form.OpenProject(path);
      break;
    case NamedFileKind::HoleFile:
      form.PageControl1->setCurrentWidget(form.TabSheet1);
      form.OpenQuestionSet(TextFileOfHoleFile(path));
      break;
    case NamedFileKind::QuestionText:
      form.PageControl1->setCurrentWidget(form.TabSheet1);
      form.OpenQuestionSet(path);
      break;
  }
}

void OpenNamedFileWhenShown(TForm1& form, const QString& path) {
  // With the form as context object, Qt drops the call if the form is destroyed first, so the
  // captured reference is not used after that. path is captured by copy because the caller's
  // string may be gone when the timer fires.
  QTimer::singleShot(0, &form, [&form, path] { OpenNamedFile(form, path); });
}

}  // namespace qv
