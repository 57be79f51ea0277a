#include "app/startup/StandardPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

std::string FromEnvironment(const char* variable, const char* homeRelative) {
  const char* value = std::getenv(variable);
  // Relative values do not count: the base directories are absolute paths.
  if (value && value[0] == '/') return std::string(value) + "/Planora";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + homeRelative + "/Planora";
  return {};
}

}  // namespace

std::string UserDataFolderPath() { return FromEnvironment("XDG_DATA_HOME", "/.local/share"); }
std::string SettingsFolderPath() { return FromEnvironment("XDG_CONFIG_HOME", "/.config"); }

bool MakePrivateFolder(const std::string& path) {
  if (path.empty()) return false;
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakePrivateFolder(path.substr(0, slash))) return false;
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string PrivateRuntimeFolderPath() {
  std::string folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    folder = std::string(runtime) + "/planora";
  } else {
    folder = "/tmp/planora-" + std::to_string(getuid());
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return {};
  if (!S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 077) != 0) return {};
  return folder;
}
