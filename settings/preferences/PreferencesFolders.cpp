#include "settings/preferences/PreferencesFolders.h"

#include "foundation/files/FileIdentifier.h"
#include "foundation/files/StandardFolders.h"
#include "foundation/strings/TXString.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace {

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string UserFolder() {
  if (!PreferencesFolderOverrides().userFolder.empty()) return WithSlash(PreferencesFolderOverrides().userFolder);
  // The standard folders' settings folder once they are set up; the same
  // place from the environment before (and in programs without them).
  TFolderIdentifier settings;
  if (StandardFoldersInitialised() && GetUserStandardFolder(kStandardFolderSettings, settings, false)) {
    TXString path;
    settings.GetFullPath(path);
    if (!path.IsEmpty()) return WithSlash(std::string(path.fText, path.GetLength()));
  }
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return WithSlash(config) + "Planora/";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return WithSlash(home) + ".config/Planora/";
  return {};
}

std::string ShippedFolder() {
  if (!PreferencesFolderOverrides().shippedFolder.empty())
    return WithSlash(PreferencesFolderOverrides().shippedFolder);
  char path[kApplicationPathBufferSize];
  GetApplicationFolderPath(path);
  return WithSlash(path);
}

// Makes the folder and its missing parents, each new one with mode 0700.
bool MakeFolder(const std::string& folder) {
  std::string partial;
  for (size_t i = 1; i <= folder.size(); ++i) {
    if (i < folder.size() && folder[i] != '/') continue;
    partial = folder.substr(0, i);
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SetFile(const std::string& folder, const char* name, TFileIdentifier& out) {
  if (folder.empty() || !name || !*name) return false;
  return out.SetFullPath((folder + name).c_str(), false);
}

}  // namespace

TPreferencesFolders& PreferencesFolderOverrides() {
  static TPreferencesFolders folders;
  return folders;
}

bool FindUserPreferencesFile(const char* name, TFileIdentifier& out) {
  return SetFile(UserFolder(), name, out) && out.Exists();
}

bool GetUserPreferencesFile(const char* name, TFileIdentifier& out) {
  const std::string folder = UserFolder();
  return !folder.empty() && MakeFolder(folder) && SetFile(folder, name, out);
}

bool FindShippedPreferencesFile(const char* name, TFileIdentifier& out) {
  return SetFile(ShippedFolder(), name, out) && out.Exists();
}

std::string DocumentsFolderPath() {
  const char* docs = std::getenv("XDG_DOCUMENTS_DIR");
  if (docs && docs[0] == '/') return WithSlash(docs);
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return WithSlash(home) + "Documents/";
  return {};
}
