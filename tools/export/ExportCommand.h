#pragma once
// quorvane-export: builds a project into a PDF worksheet without the window.
// The same core and the same preview component as the window's "プレビュー"
// are used (assembly, WorksheetDrawer, TplPrev with the real font metrics,
// WritePdf), so the pages are exactly the pages the preview shows.
//
// The command line lives in CommandLine, the project in ProjectLoading, the
// worksheet every output shares in ExportWorksheet, the files in ExportOutputs.
#include <QStringList>
#include <ostream>

#include "CommandLine.h"
#include "ExportOptions.h"
#include "ExportOutputs.h"
#include "ExportPaths.h"
#include "ExportWorksheet.h"
#include "ProjectLoading.h"

namespace qv::exporter {

// Builds and writes the worksheet's outputs. Messages go to err in UTF-8,
// each on its own line. Returns kExitOk or kExitFailure; on failure no file is
// created or changed at the output paths. Needs a QGuiApplication.
int RunExport(const ExportOptions& options, std::ostream& err);

// The whole command for the arguments after the program name: help and version
// to out, messages to err. Needs a QGuiApplication unless only help, version
// or a usage error results.
int RunCommand(const QStringList& args, std::ostream& out, std::ostream& err);

// The program: reads argv, makes the application object (WindowlessPlatform when no
// platform is chosen), runs the command.
int ExportMain(int argc, char* argv[]);

}  // namespace qv::exporter
