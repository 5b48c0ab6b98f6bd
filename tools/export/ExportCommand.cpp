#include "ExportCommand.h"

#include <QGuiApplication>
#include <exception>
#include <iostream>

#include "Fonts.h"
#include "MessageBox.h"
#include "text/AppError.h"

namespace qv::exporter {

int RunExport(const ExportOptions& options, std::ostream& err) {
  try {
    const std::optional<ExportWorksheet> worksheet = BuildWorksheet(options, err);
    if (!worksheet) return kExitFailure;

    // Every file is made whole under a temporary name first; only then are
    // they put in place.
    const std::vector<PlannedOutput> planned = PlanOutputs(options);
    std::vector<std::unique_ptr<StagedFile>> staged;
    for (const PlannedOutput& p : planned) {
      staged.push_back(std::make_unique<StagedFile>(p.target));
      p.output->Write(*worksheet, *staged.back());
    }
    for (const std::unique_ptr<StagedFile>& file : staged) file->Commit();
    return kExitOk;
  } catch (const AppError& error) {
    err << ConsoleText(ErrorText(error)) << '\n';
  } catch (const std::exception& error) {
    err << kProgramName << ": " << error.what() << '\n';
  }
  return kExitFailure;
}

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
  return RunExport(parsed.options, err);
}

int ExportMain(int argc, char* argv[]) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args.push_back(QString::fromLocal8Bit(argv[i]));

  const ParsedArguments parsed = ParseArguments(args);
  if (parsed.action != ParsedArguments::Action::Run) {
    return RunCommand(args, std::cout, std::cerr);
  }

  // Fonts need an application object, not a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  }
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  InstallFontSubstitutions();
  return RunExport(parsed.options, std::cerr);
}

}  // namespace qv::exporter
