#include "Startup.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

#include "CommandLineFile.h"
#include "Fmain.h"
#include "Fonts.h"
#include "JapaneseDesktop.h"

namespace qv {
namespace {

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Answers --help and --version; false when neither was asked for.
bool AnswerInformationOption(const CommandLine& line) {
  if (line.help) {
    std::fputs(CommandLineUsage().toUtf8().constData(), stdout);
    return true;
  }
  if (line.version) {
    std::printf("quorvane %s\n", QV_VERSION);
    return true;
  }
  return false;
}

// --help and --version need no window, so no display either.
bool AnswerInformationOptionEarly(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return AnswerInformationOption(ParseCommandLine(arguments));
}

}  // namespace

bool DisplayAvailable() {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
  return true;
#else
  return EnvSet("QT_QPA_PLATFORM") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
#endif
}

int RunApplication(int argc, char* argv[]) {
  if (AnswerInformationOptionEarly(argc, argv)) return 0;
  if (!DisplayAvailable()) {
    std::fprintf(stderr,
                 "quorvane: no display is available (DISPLAY is not set); "
                 "to run it anyway, use: xvfb-run quorvane\n");
    return 2;
  }
  QApplication app(argc, argv);
  // The application's title is "Telvaris": the name the desktop groups the
  // program's windows under and the caption of its message boxes. It is not
  // set as Qt's display name, which would be appended to every window caption.
  QApplication::setApplicationName(QStringLiteral("Telvaris"));
  // Ties the windows to the installed desktop entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvane.Quorvane"));
  QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.quorvane.Quorvane")));
  InstallFontSubstitutions();
  // Qt has taken its own options out of the arguments by now.
  const CommandLine line = ParseCommandLine(QApplication::arguments().mid(1));
  if (AnswerInformationOption(line)) return 0;
  if (!line.error.isEmpty()) {
    std::fprintf(stderr, "quorvane: %s\n%s", qPrintable(line.error), qPrintable(CommandLineUsage()));
    return 2;
  }
  InstallJapaneseDesktop(app);
  TForm1 form;
  form.setAttribute(Qt::WA_QuitOnClose, true);
  form.show();
  if (!line.file.isEmpty()) OpenNamedFileWhenShown(form, line.file);
  return app.exec();
}

}  // namespace qv
