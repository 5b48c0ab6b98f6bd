#pragma once
// The command line of quorvane-export: its options, their parsing and the
// help text, kept in one table so that an option is added in one place.
#include <QString>
#include <QStringList>

#include "ExportOptions.h"

namespace qv::exporter {

// Reads the arguments that follow the program name.
ParsedArguments ParseArguments(const QStringList& args);

// The text of --help (English, then Japanese) and of --version.
QString HelpText();
QString VersionText();

}  // namespace qv::exporter
