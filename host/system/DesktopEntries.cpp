#include "host/system/DesktopEntries.h"
#include "host/system/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hostdesk {
namespace {

// Writes a temporary file beside the target, flushes it and renames it over.
bool WriteAtomically(const std::string& path, const std::string& text) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos || !hostfs::MakeFolders(path.substr(0, slash), 0755)) return false;
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = fchmod(fd, 0644) == 0;
  size_t done = 0;
  while (ok && done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += size_t(n);
  }
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string HomeChild(const char* variable, const char* fallback) {
  if (const char* v = std::getenv(variable); v && v[0] == '/') return v;
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + fallback;
  return {};
}

std::string MimePackagePath(const std::string& name) {
  const std::string data = DataHome();
  return data.empty() ? std::string() : data + "/mime/packages/" + name + ".xml";
}

std::string DesktopEntryPath(const std::string& name) {
  const std::string data = DataHome();
  return data.empty() ? std::string() : data + "/applications/" + name + ".desktop";
}

std::string MimeAppsPath() {
  const std::string config = ConfigHome();
  return config.empty() ? std::string() : config + "/mimeapps.list";
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

}  // namespace

std::string DataHome() { return HomeChild("XDG_DATA_HOME", "/.local/share"); }
std::string ConfigHome() { return HomeChild("XDG_CONFIG_HOME", "/.config"); }

std::string QuoteExecArgument(const std::string& argument) {
  std::string quoted = "\"";
  for (unsigned char c : argument) {
    if (c < 0x20 || c == 0x7F) return {};
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') {
      quoted += "%%";
      continue;
    }
    quoted += char(c);
  }
  quoted += '"';
  // The key's value is a string: its backslashes are escaped once more.
  std::string value;
  for (char c : quoted) {
    if (c == '\\') value += "\\\\";
    else value += c;
  }
  return value;
}

std::string ExecLine(const std::string& programPath) {
  const std::string program = QuoteExecArgument(programPath);
  return program.empty() ? std::string() : program + " %f";
}

bool WriteMimePackage(const std::string& name, const std::vector<TDocumentType>& types) {
  const std::string path = MimePackagePath(name);
  if (path.empty()) return false;
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  for (const TDocumentType& type : types) {
    xml += "  <mime-type type=\"" + XmlEscaped(type.mimeType) + "\">\n";
    xml += "    <comment>" + XmlEscaped(type.comment) + "</comment>\n";
    xml += "    <glob pattern=\"" + XmlEscaped(type.pattern) + "\"/>\n";
    xml += "  </mime-type>\n";
  }
  xml += "</mime-info>\n";
  return WriteAtomically(path, xml);
}

bool WriteDesktopEntry(const std::string& name, const std::string& title, const std::string& programPath,
                       const std::string& iconName, const std::vector<TDocumentType>& types) {
  const std::string path = DesktopEntryPath(name);
  const std::string exec = ExecLine(programPath);
  if (path.empty() || exec.empty()) return false;
  std::string mimeTypes;
  for (const TDocumentType& type : types) mimeTypes += type.mimeType + ";";
  const std::string text = "[Desktop Entry]\n"
                           "Type=Application\n"
                           "Name=" + title + "\n"
                           "Exec=" + exec + "\n"
                           "Icon=" + iconName + "\n"
                           "Terminal=false\n"
                           "Categories=Graphics;Engineering;\n"
                           "MimeType=" + mimeTypes + "\n";
  return WriteAtomically(path, text);
}

std::string DesktopEntryValue(const std::string& name, const std::string& key) {
  const std::string path = DesktopEntryPath(name);
  if (path.empty()) return {};
  std::istringstream in(ReadText(path));
  std::string line;
  bool mainGroup = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      mainGroup = Trim(line) == "[Desktop Entry]";
      continue;
    }
    if (!mainGroup) continue;
    const size_t eq = line.find('=');
    if (eq != std::string::npos && Trim(line.substr(0, eq)) == key) return Trim(line.substr(eq + 1));
  }
  return {};
}

bool MimePackageHasType(const std::string& name, const TDocumentType& type) {
  const std::string path = MimePackagePath(name);
  if (path.empty()) return false;
  const std::string xml = ReadText(path);
  const size_t at = xml.find("<mime-type type=\"" + XmlEscaped(type.mimeType) + "\">");
  if (at == std::string::npos) return false;
  const size_t end = xml.find("</mime-type>", at);
  const size_t glob = xml.find("<glob pattern=\"" + XmlEscaped(type.pattern) + "\"/>", at);
  return glob != std::string::npos && glob < end;
}

std::string DefaultApplication(const std::string& mimeType) {
  const std::string path = MimeAppsPath();
  if (path.empty()) return {};
  std::istringstream in(ReadText(path));
  std::string line;
  bool defaults = false;
  while (std::getline(in, line)) {
    const std::string t = Trim(line);
    if (!t.empty() && t[0] == '[') {
      defaults = t == "[Default Applications]";
      continue;
    }
    if (!defaults) continue;
    const size_t eq = t.find('=');
    if (eq == std::string::npos || Trim(t.substr(0, eq)) != mimeType) continue;
    std::string apps = Trim(t.substr(eq + 1));
    const size_t semicolon = apps.find(';');
    return semicolon == std::string::npos ? apps : apps.substr(0, semicolon);
  }
  return {};
}

bool SetDefaultApplication(const std::string& mimeType, const std::string& desktopFile) {
  const std::string path = MimeAppsPath();
  if (path.empty()) return false;
  std::istringstream in(ReadText(path));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  const std::string entry = mimeType + "=" + desktopFile + ";";
  bool inDefaults = false, done = false;
  size_t groupEnd = std::string::npos;
  for (size_t i = 0; i < lines.size() && !done; ++i) {
    const std::string t = Trim(lines[i]);
    if (!t.empty() && t[0] == '[') {
      if (inDefaults) break;
      inDefaults = t == "[Default Applications]";
      if (inDefaults) groupEnd = i + 1;
      continue;
    }
    if (!inDefaults) continue;
    if (!t.empty()) groupEnd = i + 1;
    const size_t eq = t.find('=');
    if (eq != std::string::npos && Trim(t.substr(0, eq)) == mimeType) {
      lines[i] = entry;
      done = true;
    }
  }
  if (!done) {
    if (groupEnd == std::string::npos) {
      if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back("");
      lines.push_back("[Default Applications]");
      lines.push_back(entry);
    } else {
      lines.insert(lines.begin() + long(groupEnd), entry);
    }
  }
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return WriteAtomically(path, text);
}

int RunProgramAndWait(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  for (std::string& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // The tools' own messages are of no use to the user here.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void RefreshDesktopDatabases() {
  const std::string data = DataHome();
  if (data.empty()) return;
  RunProgramAndWait({"update-mime-database", data + "/mime"});
  RunProgramAndWait({"update-desktop-database", data + "/applications"});
}

}  // namespace hostdesk
