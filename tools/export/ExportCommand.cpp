#include "ExportCommand.h"

#include <QGuiApplication>
#include <QHashSeed>
#include <exception>
#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "Fonts.h"
#include "MessageBox.h"
#include "ProgramArguments.h"
#include "files/FileSetWriter.h"
#include "SourceDateEpoch.h"
#include "text/AppError.h"

namespace qv::exporter {

int RunExport(const ExportOptions& options, std::ostream& err) {
  try {
    const std::optional<ExportWorksheet> worksheet = BuildWorksheet(options, err);
    if (!worksheet) return kExitFailure;

    // Every output is made whole first; then every target is checked (a
    // folder, a read-only file) before any of them is replaced, and they are
    // put in place together or not at all.
    const std::vector<PlannedOutput> planned = PlanOutputs(options);
    std::vector<FileChange> changes;
    for (const PlannedOutput& p : planned) {
      const FileRef file{NativePathOf(p.target), ShownName(p.target)};
      changes.push_back(FileChange::Write(file, p.output->Bytes(*worksheet, file.shown)));
    }
    ReplaceFilesTogether(changes);
    return kExitOk;
  } catch (const AppError& error) {
    err << ConsoleText(ErrorText(error)) << '\n';
  } catch (const std::exception& error) {
    err << kProgramName << ": " << error.what() << '\n';
  }
  return kExitFailure;
}

namespace {

// RunExport with what the environment adds to the options (SOURCE_DATE_EPOCH).
int RunExportInEnvironment(ExportOptions options, std::ostream& err) {
  const SourceDate sourceDate = SourceDateFromEnvironment();
  if (!sourceDate.error.isEmpty()) {
    err << kProgramName << ": " << sourceDate.error.toStdString() << '\n';
    return kExitFailure;
  }
  options.creationDate = sourceDate.date;
  return RunExport(options, err);
}

}  // namespace

int RunCommand(const QStringList& args, std::ostream& out, std::ostream& err) {
  const ParsedArguments parsed = ParseArguments(args);
  switch (parsed.action) {
    case ParsedArguments::Action::Help:
      out << HelpText().toStdString();
      return kExitOk;
    case ParsedArguments::Action::Version:
      out << VersionText().toStdString();
      return kExitOk;
    case ParsedArguments::Action::UsageError:
      err << kProgramName << ": " << parsed.error.toStdString() << '\n'
          << "Try '" << kProgramName << " --help' for more information.\n";
      return kExitUsage;
    case ParsedArguments::Action::Run:
      break;
  }
  return RunExportInEnvironment(parsed.options, err);
}

namespace {

// Standard error carries the program's own messages only: Qt's notes about
// the environment (such as a missing XDG_RUNTIME_DIR on a server) are no
// concern of the user's. Critical and fatal reports still go through.
QtMessageHandler qtDefaultHandler = nullptr;

void QuietQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtCriticalMsg && type != QtFatalMsg) return;
  if (qtDefaultHandler) {
    qtDefaultHandler(type, context, message);
  } else {
    std::cerr << message.toStdString() << '\n';
  }
}

}  // namespace

int ExportMain(int argc, char* argv[]) {
  qtDefaultHandler = qInstallMessageHandler(QuietQtMessages);
  const QStringList args = ProgramArguments(argc, argv);

  const ParsedArguments parsed = ParseArguments(args);
  if (parsed.action != ParsedArguments::Action::Run) {
    return RunCommand(args, std::cout, std::cerr);
  }

  // Qt's PDF writer keeps its fonts in a hash: a fixed hash seed writes them
  // in the same order in every run, so that equal exports give equal files.
  QHashSeed::setDeterministicGlobalSeed();
#if defined(__GLIBC__)
  // A PDF is written page by page through short-lived buffers; memory freed
  // is kept for the next page instead of being handed back to the system and
  // faulted in again (about a third of the run's time otherwise).
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TOP_PAD, 4 << 20);
#endif

  // Fonts need an application object, not a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", WindowlessPlatform());
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  InstallFontSubstitutions();
  return RunExportInEnvironment(parsed.options, std::cerr);
}

}  // namespace qv::exporter
