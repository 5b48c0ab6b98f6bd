/*
 * Decodes the arguments from the local encoding, skipping the program name.
 */
#include "ProgramArguments.h"

namespace qv {

QStringList ProgramArguments(int argc, char* argv[]) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args.push_back(QString::fromLocal8Bit(argv[i]));
  return args;
}

}  // namespace qv
