/*
 * Takes the executable's own directory; a QCoreApplication must already exist.
 */
#include <QCoreApplication>

#include "PortableSettings.h"

namespace qv {

QString PortableProgramFolder() { return QCoreApplication::applicationDirPath(); }

}  // namespace qv
