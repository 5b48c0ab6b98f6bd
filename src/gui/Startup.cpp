#include "Startup.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "Fmain.h"
#include "Fonts.h"
#include "JapaneseDesktop.h"

namespace qv {
namespace {

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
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
  InstallFontSubstitutions();
  InstallJapaneseDesktop(app);
  TForm1 form;
  form.setAttribute(Qt::WA_QuitOnClose, true);
  form.show();
  return app.exec();
}

}  // namespace qv
