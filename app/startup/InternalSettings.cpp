#include "app/startup/InternalSettings.h"

#include "app/startup/StandardPaths.h"
#include "foundation/files/FileIdentifier.h"
#include "host/system/FileSystem.h"
#include "settings/xml/XMLSettingsFile.h"

#include <algorithm>
#include <cmath>
#include <strings.h>
#include <vector>

namespace {

constexpr const char* kRoot = "InternalSettings";

void ReadBool(TXMLSettingsFile& xml, const char* section, const char* name, uint8_t& field) {
  TXString text;
  if (xml.GetValue(section, name, text)) TXMLSettingsFile::TextToBool(text, field);
}

bool ReadNumber(TXMLSettingsFile& xml, const char* section, const char* name, double& out) {
  TXString text;
  if (!xml.GetValue(section, name, text) || text.GetLength() == 0) return false;
  out = TXMLSettingsFile::TextToReal(text);
  return std::isfinite(out);
}

}  // namespace

bool TInternalSettings::ReadFile(const TFileIdentifier& file) {
  TXMLSettingsFile xml;
  if (!xml.ReadFile(file, kRoot) || xml.LastReadFailed()) return false;
  ReadBool(xml, "Logging", "UserActionLogging", userActionLogging);
  ReadBool(xml, "Logging", "CriticalEventLogging", criticalEventLogging);
  ReadBool(xml, "Logging", "TestHarnessLogging", testHarnessLogging);
  ReadBool(xml, "Logging", "PCPTesting", pcpTesting);
  ReadBool(xml, "Testing", "UseMaintenanceURLs", useMaintenanceServers);
  double level = 0;
  if (ReadNumber(xml, "Logging", "RemoteLoggingLevel", level))
    remoteLoggingLevel = int32_t(std::clamp(std::lround(level), -1000000L, 1000000L));
  ReadBool(xml, "Configuration", "DisableInternetFeatures", disableInternetFeatures);
  double size = 0;
  if (ReadNumber(xml, "Logging", "UserActionLogSize", size)) userActionLogSize = size;
  return true;
}

void TInternalSettings::Load() {
  const std::string folder = SettingsFolderPath();
  if (folder.empty()) return;
  std::vector<hostfs::FolderEntry> entries;
  if (hostfs::ListFolder(folder, entries) != 0) return;
  std::vector<std::string> names;
  const size_t prefix = std::char_traits<char>::length(kRoot);
  for (const hostfs::FolderEntry& entry : entries)
    if (!entry.isFolder && entry.name.size() >= prefix && strncasecmp(entry.name.c_str(), kRoot, prefix) == 0) names.push_back(entry.name);
  // In name order without regard to case, so that the order does not depend
  // on the file system.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  for (const std::string& name : names) {
    TFileIdentifier file;
    file.SetFullPath(hostfs::FromSystemPath(folder + "/" + name).c_str(), false);
    ReadFile(file);
  }
}

TInternalSettings& GetInternalSettings() {
  static TInternalSettings settings;
  return settings;
}
