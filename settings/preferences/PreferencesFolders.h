// Where the preferences file lives (folder kind 15 of the standard folders):
// the user's copy in the standard settings folder, $XDG_CONFIG_HOME/Planora
// (made with mode 0700 when written), the copy shipped with the program in
// the application folder, beside its resource files.
#pragma once

#include <string>

class TFileIdentifier;

struct TPreferencesFolders {
  // Folders with a trailing "/"; empty: the defaults above.
  std::string userFolder;
  std::string shippedFolder;
};
// Tests point these at their own folders.
TPreferencesFolders& PreferencesFolderOverrides();

// The user's copy; true when that file exists.
bool FindUserPreferencesFile(const char* name, TFileIdentifier& out);
// The user's copy, its folder made when missing; false when no folder can be had.
bool GetUserPreferencesFile(const char* name, TFileIdentifier& out);
// The shipped copy; true when that file exists.
bool FindShippedPreferencesFile(const char* name, TFileIdentifier& out);
// The user's documents folder ($XDG_DOCUMENTS_DIR, else ~/Documents), with a
// trailing "/"; empty when HOME is not set.
std::string DocumentsFolderPath();
