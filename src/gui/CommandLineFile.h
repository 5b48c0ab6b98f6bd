#pragma once
// The file named on the command line, which is also how the desktop hands over
// a question file or a project the user opens with the program: read from the
// arguments, then opened as the buttons of the window open one.
#include <QString>
#include <QStringList>

namespace qv {

class TForm1;

struct CommandLine {
  QString file;  // absolute path of the file to open; empty when none was named
  bool help = false;
  bool version = false;
  QString error;  // why the arguments were refused; empty when they were not
};

// Reads the arguments that follow the program's name.
CommandLine ParseCommandLine(const QStringList& arguments);

// What --help prints, in English and Japanese.
QString CommandLineUsage();

// How a named file is opened, by its extension (letter case aside).
enum class NamedFileKind {
  QuestionText,  // any file but the two below: the text of a question file set
  HoleFile,      // ".ana": the set whose hole file it is
  Project,       // ".prj"
};
NamedFileKind KindOfNamedFile(const QString& path);

// The text file of the set a hole file belongs to, by the same name rule the
// worksheet builder follows (folder + name up to its first "." + ".txt").
QString TextFileOfHoleFile(const QString& holeFile);

// Opens path as the open buttons would once it is chosen: a project on the
// printing tab, a question file set on the authoring tab, with the same
// messages when something cannot be read.
void OpenNamedFile(TForm1& form, const QString& path);

// Opens path once the window's event loop runs, so that the window is on the
// screen before any message about the file.
void OpenNamedFileWhenShown(TForm1& form, const QString& path);

}  // namespace qv
