// The end of the user's session: SIGTERM, SIGHUP or SIGINT ask the program
// to quit as if the user closed the main window (documents are closed with
// the save question, the settings are written, the shut-down runs). The
// signal only wakes the event loop; the quit runs there.
#pragma once

#include <functional>

// Installs the handlers (once); false when they could not be installed.
bool InstallSessionEndHandling();
void RemoveSessionEndHandling();

// What the program does when asked to end. Default: closes the main frame.
extern std::function<void()> gSessionEndHook;
