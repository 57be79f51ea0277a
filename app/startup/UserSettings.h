// The user's own folders as the program keeps them: the user data folder, the
// settings folder and the ordered workgroup folders, read at start-up and
// handed to the standard folders.
//
// On this system the user data folder is $XDG_DATA_HOME/Planora and the
// settings folder $XDG_CONFIG_HOME/Planora (each under the home folder when
// its variable is not set). Workgroup folders come from the preferences once
// they keep them; until then the list is empty.
#pragma once

#include "foundation/files/FileIdentifier.h"

#include <vector>

struct TUserSettingsRecord {
  TFolderIdentifier userDataFolder;
  TFolderIdentifier settingsFolder;
  std::vector<TFolderIdentifier> workgroupFolders;
  std::vector<TFileIdentifier> recentDocuments;
  TXString lastTemplate;
};

// Fills the record; false when there is no place for the user's data (no
// data folder can be named: neither the XDG variable nor HOME is usable).
bool ReadUserSettings(TUserSettingsRecord& record);

// The record that start-up read, handed to the standard folders.
TUserSettingsRecord& GetUserSettings();

// Whether the user data folder was missing when the standard folders were
// first built at this start (a first run).
bool UserDataFolderWasMissing();
void SetUserDataFolderWasMissing(bool missing);
