#pragma once

namespace qv {

// The program's start-up routine: prepares the application, titles it, creates
// the main window and runs the message loop until the window is closed.
int RunApplication(int argc, char* argv[]);

// True when a window can be shown on this system (a display, or a Qt platform
// chosen explicitly, such as offscreen).
bool DisplayAvailable();

}  // namespace qv
