// Feeds the user's settings file to the reading the window does at its start:
// the input is written as the INI file and the worksheet options are loaded
// from it; then they are saved into the same file, beside whatever else it
// holds, and loaded again.
//
// Stops on a broken promise besides sanitizer reports: a number of versions
// out of range, or options that read back other than they were saved.
//
// Each input gets a file of its own name: QSettings keeps the files it read in
// a cache of the process and would take a rewrite of the same size within the
// same second for the file it knows. The files are in one folder in memory
// (/dev/shm) where there is one, so that no input waits for a disk, named by
// the process (the long run's jobs share the folder) and removed after each
// input: a run that is stopped leaves at most the file of its last input.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzInput.h"
#include "UserSettings.h"
#include "shell/WorksheetOptions.h"

namespace {

using qv::fuzz::Check;

bool SameOptions(const qv::WorksheetOptions& a, const qv::WorksheetOptions& b) {
  return a.typeset == b.typeset && a.versions == b.versions && a.ruby == b.ruby && a.vertical == b.vertical;
}

// Qt's notes on what it cannot read (a value of an unknown type) would fill
// the run's log; what the reading does with it is what is checked.
void QuietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  }
}

QString NextFilePath() {
  static const QString folder = [] {
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const QString path = base + QStringLiteral("/quorvane-fuzz-user-settings");
    if (!QDir().mkpath(path)) std::abort();
    return path;
  }();
  static unsigned long long count = 0;
  return QStringLiteral("%1/settings-%2-%3.ini").arg(folder).arg(QCoreApplication::applicationPid()).arg(++count);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(QuietQtNotes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = NextFilePath();
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }

  qv::WorksheetOptions loaded;
  {
    qv::UserSettings settings(path);
    loaded = settings.LoadWorksheetOptions();
    Check(loaded.versions >= 1 && loaded.versions <= qv::WorksheetOptions::kMaxVersions);
    settings.SaveWorksheetOptions(loaded);
  }
  {
    const qv::UserSettings settings(path);
    Check(SameOptions(settings.LoadWorksheetOptions(), loaded));
  }
  QFile::remove(path);
  return 0;
}
