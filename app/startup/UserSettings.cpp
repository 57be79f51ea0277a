#include "app/startup/UserSettings.h"

#include "app/startup/ShellAPI.h"
#include "app/startup/StandardPaths.h"
#include "foundation/platform/VersionNumber.h"
#include "host/system/FileSystem.h"
#include "host/system/RegistryKey.h"
#include "settings/registry/RegistryFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace {

bool gUserDataFolderWasMissing = false;
bool gRegistryInstalled = false;

// Longest path kept in a registry value.
constexpr uint32_t kMaxStoredPath = 4096;

std::string Text(const TXString& s) { return std::string(s.fText, s.GetLength()); }

bool FolderExists(const std::string& programPath) {
  return hostfs::GetPathStatus(hostfs::ToSystemPath(programPath)).kind == hostfs::PathKind::kFolder;
}

std::string WorkgroupValueName(int n) {
  char name[128];
  std::snprintf(name, sizeof name, ExecutableString(kRegistryWorkgroupFolderString).c_str(), n);
  return name;
}

std::string RecentValueName(size_t index) {
  return ExecutableString(kRegistryFirstRecentFileString + int(index));
}

// Opens the "General" key: created when missing, or only when it exists.
bool OpenGeneralKey(hostreg::TRegistryKey& key, bool create) {
  InstallProgramRegistry();
  key.SetProductKey(RegistryProductKeyName().c_str());
  const std::string general = ExecutableString(kRegistryGeneralString);
  return create ? key.OpenKey(hostreg::TRoot::kCurrentUser, general.c_str(), false)
                : key.OpenExistingKey(hostreg::TRoot::kCurrentUser, general.c_str());
}

}  // namespace

std::function<int(const TXString&)> gUserFolderNotFoundHook;

void InstallProgramRegistry() {
  if (gRegistryInstalled) return;
  gRegistryInstalled = true;
  hostreg::RegistryStoreHooks().stringTable = [](int id) { return ExecutableString(id); };
  InstallRegistryFile([] { return SettingsFolderPath(); });
}

std::string RegistryProductKeyName() {
  return ExecutableString(128) + " " + std::to_string(int(TVersionNumber_WinOnly().Major()));
}

bool GetDefaultUserFolderPath(TXString& out) {
  const std::string data = UserDataFolderPath();
  if (data.empty()) return false;
  out = TXString(hostfs::FromSystemPath(data + "/").c_str());
  return true;
}

bool GetDocumentsFolder(TFolderIdentifier& out) {
  out.Clear();
  const char* home = std::getenv("HOME");
  std::string folder;
  // The user's documents folder as xdg-user-dirs names it.
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') config = xdg;
  else if (home && home[0] == '/') config = std::string(home) + "/.config";
  if (!config.empty()) {
    std::ifstream dirs(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
      const std::string key = "XDG_DOCUMENTS_DIR=\"";
      if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
      std::string value = line.substr(key.size(), line.size() - key.size() - 1);
      if (value.rfind("$HOME", 0) == 0 && home) value = home + value.substr(5);
      if (!value.empty() && value[0] == '/') folder = value;
    }
  }
  if (folder.empty() && home && home[0] == '/') {
    folder = std::string(home) + "/Documents";
    if (hostfs::GetPathStatus(folder).kind != hostfs::PathKind::kFolder) folder = home;
  }
  if (folder.empty() || hostfs::GetPathStatus(folder).kind != hostfs::PathKind::kFolder) return false;
  return out.SetPath(hostfs::FromSystemPath(folder + "/").c_str());
}

bool ReadUserSettings(TUserSettingsRecord& record) {
  hostreg::TRegistryKey key;
  if (!OpenGeneralKey(key, true)) return false;
  record.userDataFolder.Clear();
  record.settingsFolder.Clear();
  record.workgroupFolders.clear();
  record.recentDocuments.clear();
  bool readSomething = false;

  // The user data folder: the stored one when it exists, else the default.
  std::string stored;
  const std::string dataName = ExecutableString(kRegistryUserDataFolderString);
  if (key.GetString(dataName.c_str(), stored) && stored.size() <= kMaxStoredPath) {
    TXString fallback;
    const bool haveDefault = GetDefaultUserFolderPath(fallback);
    for (;;) {
      if (!stored.empty() && FolderExists(stored)) {
        record.userDataFolder.SetPath(stored.c_str());
        readSomething = true;
        break;
      }
      const bool isDefault = haveDefault && (stored == Text(fallback) || stored + "/" == Text(fallback));
      if (stored.empty() || isDefault) break;
      const int answer = gUserFolderNotFoundHook ? gUserFolderNotFoundHook(TXString(stored.c_str())) : 1;
      if (answer == 3) continue;
      if (answer == 2) return false;
      break;
    }
  }
  if (!record.userDataFolder.IsValid()) {
    TXString fallback;
    if (!GetDefaultUserFolderPath(fallback)) return false;
    record.userDataFolder.SetPath(fallback.fText);
  }
  const std::string settings = SettingsFolderPath();
  if (!settings.empty()) record.settingsFolder.SetPath(hostfs::FromSystemPath(settings).c_str());

  // Workgroup and project folders, up to the first missing number.
  for (int n = 0;; ++n) {
    std::string path;
    if (!key.GetString(WorkgroupValueName(n).c_str(), path)) break;
    TFolderIdentifier folder;
    folder.SetPath(path.c_str());
    record.workgroupFolders.push_back(folder);
    readSomething = true;
  }
  // Recent documents, each value that is there, in order.
  for (size_t i = 0; i < 10; ++i) {
    std::string path;
    if (!key.GetString(RecentValueName(i).c_str(), path) || path.empty()) continue;
    TFileIdentifier file;
    file.SetFullPath(path.c_str(), false);
    record.recentDocuments.push_back(file);
    readSomething = true;
  }
  std::string templatePath;
  if (key.GetString(ExecutableString(kRegistryLastTemplateString).c_str(), templatePath)) {
    record.lastTemplate = TXString(templatePath.c_str());
    readSomething = true;
  }
  (void)readSomething;  // the default folder was set, so the read succeeded
  return true;
}

bool SaveUserSettings(const TUserSettingsRecord& record) {
  hostreg::TRegistryKey key;
  if (!OpenGeneralKey(key, false)) return false;
  bool ok = true;
  // 1. The user data folder.
  const std::string dataName = ExecutableString(kRegistryUserDataFolderString);
  TXString data;
  record.userDataFolder.GetFullPath(data);
  key.DeleteValue(dataName.c_str());
  ok = key.SetStringValue(dataName.c_str(), data.fText);
  // 2. Workgroup folders: the old numbers go up to the first missing one.
  if (ok) {
    for (int n = 0; key.DeleteValue(WorkgroupValueName(n).c_str()); ++n) {
    }
    for (size_t n = 0; ok && n < record.workgroupFolders.size(); ++n) {
      TXString path;
      record.workgroupFolders[n].GetFullPath(path);
      ok = key.SetStringValue(WorkgroupValueName(int(n)).c_str(), path.fText);
    }
  }
  // 3. Recent documents: numbered by their place in the list.
  if (ok) {
    for (size_t i = 0; i < 10; ++i) key.DeleteValue(RecentValueName(i).c_str());
    for (size_t i = 0; ok && i < record.recentDocuments.size() && i < 10; ++i) {
      if (!record.recentDocuments[i].IsValid()) continue;
      TXString path;
      record.recentDocuments[i].GetFullPath(path);
      ok = key.SetStringValue(RecentValueName(i).c_str(), path.fText);
    }
  }
  // 4. The template used last.
  if (ok) ok = key.SetStringValue(ExecutableString(kRegistryLastTemplateString).c_str(), record.lastTemplate.fText);
  key.Close();
  return ok && hostreg::FlushRegistry();
}

TUserSettingsRecord& GetUserSettings() {
  static TUserSettingsRecord record;
  return record;
}

bool UserDataFolderWasMissing() { return gUserDataFolderWasMissing; }
void SetUserDataFolderWasMissing(bool missing) { gUserDataFolderWasMissing = missing; }
