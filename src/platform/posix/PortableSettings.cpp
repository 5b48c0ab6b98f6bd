/*
 * Returns no folder, so UserSettings finds no portable settings file.
 */
#include "PortableSettings.h"

namespace qv {

QString PortableProgramFolder() { return {}; }

}  // namespace qv
