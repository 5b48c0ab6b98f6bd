#pragma once
// The program's command-line arguments as text, read before any application
// object exists (the exporter answers --help without one). posix/ and windows/
// ProgramArguments.cpp.
#include <QStringList>

namespace qv {

// The arguments after the program's name. POSIX: argv in the locale's
// encoding. Windows: the wide command line, so that a file name outside the
// ANSI code page arrives whole (argv would hold "?" for it).
QStringList ProgramArguments(int argc, char* argv[]);

}  // namespace qv
