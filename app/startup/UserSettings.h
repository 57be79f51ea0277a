// The user's own folders and lists as the program keeps them between runs:
// the user data folder, the settings folder, the ordered workgroup folders,
// the recent documents and the template used last. They are kept in the
// program's registry under the key "General" and read into the user
// settings record at start-up; quitting writes them back.
//
// On this system the default user data folder is $XDG_DATA_HOME/Planora and
// the settings folder $XDG_CONFIG_HOME/Planora (each under the home folder
// when its variable is not set). The registry file lives in the settings
// folder.
#pragma once

#include "foundation/files/FileIdentifier.h"

#include <functional>
#include <string>
#include <vector>

struct TUserSettingsRecord {
  TFolderIdentifier userDataFolder;
  TFolderIdentifier settingsFolder;
  std::vector<TFolderIdentifier> workgroupFolders;
  std::vector<TFileIdentifier> recentDocuments;
  TXString lastTemplate;
};

// String-table texts of the registry's key and value names.
enum : int {
  kRegistryMakerKeyString = 512,
  kRegistryApplicationWindowString = 513,
  kRegistryPreferencesString = 514,
  kRegistryGeneralString = 515,
  kRegistryLastTemplateString = 537,
  kRegistryFirstRecentFileString = 560,  // "File1" ... 569 "File10"
  kRegistryWorkgroupFolderString = 584,  // formatted with n = 0, 1, 2, ...
  kRegistryUserDataFolderString = 585,
};

// The program's registry: its file in the settings folder, its string table
// and the product key ("Planora" and the major version). Start-up installs
// it before the user settings are read; installing again does nothing.
void InstallProgramRegistry();
// The product key's name, "Planora 0" for version 0.
std::string RegistryProductKeyName();

// Fills the record from the registry; false when the registry cannot be
// opened or no user data folder can be named, or when the user chose to
// quit at the folder-not-found question.
bool ReadUserSettings(TUserSettingsRecord& record);
// Writes the record back; each write only while every earlier write of this
// save succeeded; false when a write failed (or the registry file could not
// be written).
bool SaveUserSettings(const TUserSettingsRecord& record);

// The default user data folder ($XDG_DATA_HOME/Planora with a trailing "/");
// false when none can be named.
bool GetDefaultUserFolderPath(TXString& out);
// The user's documents folder (xdg-user-dirs DOCUMENTS, else ~/Documents,
// else the home folder); false (and the identifier cleared) when there is none.
bool GetDocumentsFolder(TFolderIdentifier& out);

// The question asked when the stored user data folder has gone: answers 3
// (try again), 2 (quit) or anything else (use the default folder). Default:
// the default folder is taken.
extern std::function<int(const TXString& storedPath)> gUserFolderNotFoundHook;

// The record that start-up read, handed to the standard folders.
TUserSettingsRecord& GetUserSettings();

// Whether the user data folder was missing when the standard folders were
// first built at this start (a first run).
bool UserDataFolderWasMissing();
void SetUserDataFolderWasMissing(bool missing);
