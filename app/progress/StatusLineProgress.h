// Connects the status-line progress and the busy cursor of long operations
// to the main frame's status bar and the program's cursors.
#pragma once

void InstallStatusLineProgress();
