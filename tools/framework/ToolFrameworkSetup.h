// Start-up of the tool framework: the mouse entry takes the view's events,
// the object model, the filing commands and the script layer reach the tool
// system through their hooks, the tool requests are subscribed and the tool
// table is built from the workspace. Needs the program's resource files.
#pragma once

void InstallToolFramework();
// Shut-down: the tools are terminated and the hooks put back.
void RemoveToolFramework();
