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
