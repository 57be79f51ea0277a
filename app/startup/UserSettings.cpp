#include "app/startup/UserSettings.h"

#include "app/startup/StandardPaths.h"
#include "host/system/FileSystem.h"

namespace {

bool gUserDataFolderWasMissing = false;

}  // namespace

bool ReadUserSettings(TUserSettingsRecord& record) {
  record.userDataFolder.Clear();
  record.settingsFolder.Clear();
  const std::string data = UserDataFolderPath();
  const std::string settings = SettingsFolderPath();
  if (data.empty()) return false;
  record.userDataFolder.SetPath(hostfs::FromSystemPath(data).c_str());
  if (!settings.empty()) record.settingsFolder.SetPath(hostfs::FromSystemPath(settings).c_str());
  return true;
}

TUserSettingsRecord& GetUserSettings() {
  static TUserSettingsRecord record;
  return record;
}

bool UserDataFolderWasMissing() { return gUserDataFolderWasMissing; }
void SetUserDataFolderWasMissing(bool missing) { gUserDataFolderWasMissing = missing; }
