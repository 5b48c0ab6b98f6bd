#pragma once
// Where a portable copy of the program may keep its settings (posix/ and
// windows/PortableSettings.cpp).
#include <QString>

namespace qv {

// The folder UserSettings looks in for the portable settings file: the
// program's own folder on Windows, where a teacher runs the program from an
// unpacked zip (a USB stick, the desktop); empty here, where the program is
// installed by the system's packages and settings live in the profile.
QString PortableProgramFolder();

}  // namespace qv
