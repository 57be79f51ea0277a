// The folders of the program's own data on this system: user data under
// $XDG_DATA_HOME/Planora, settings under $XDG_CONFIG_HOME/Planora (each
// falling back to its place under the home folder), and the per-user runtime
// folder for the single-instance socket.
#pragma once

#include <string>

// Without a trailing "/"; empty when neither the variable nor HOME is set.
std::string UserDataFolderPath();
std::string SettingsFolderPath();

// A folder that only this user can reach, for the instance socket:
// $XDG_RUNTIME_DIR/planora, or /tmp/planora-<uid> without it. The folder is
// made with mode 0700 and refused (empty answer) unless it is a real folder
// (not a link) owned by this user with no access for group or others.
std::string PrivateRuntimeFolderPath();
