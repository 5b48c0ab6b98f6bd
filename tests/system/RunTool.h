#pragma once
// Runs a command-line tool to its end, for tests that check with real tools.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qv::test {

struct ToolRun {
  int status = -1;  // -1 when it did not start, crashed or ran too long
  QString out;      // standard output and standard error together
};

inline ToolRun RunTool(const QString& program, const QStringList& args, const QString& folder = {}) {
  QProcess process;
  if (!folder.isEmpty()) process.setWorkingDirectory(folder);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, args);
  if (!process.waitForFinished(120000)) return {};
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAll())};
}

}  // namespace qv::test
