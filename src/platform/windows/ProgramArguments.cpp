#include "ProgramArguments.h"

#include <windows.h>
#include <shellapi.h>

namespace qv {

// The split Qt's own arguments() makes on Windows (CommandLineToArgvW).
QStringList ProgramArguments(int, char*[]) {
  QStringList args;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 1; i < count; ++i) args.push_back(QString::fromWCharArray(wide[i]));
  ::LocalFree(wide);
  return args;
}

}  // namespace qv
