#include "foundation/platform/SystemWrappers.h"

#include "foundation/views/FileAssociationsDialog.h"

#include "foundation/files/FileIdentifier.h"
#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/system/FileSystem.h"
#include "host/system/SystemLocale.h"
#include "ui/text/MbcsByteType.h"

#include <dlfcn.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The path to test: whole, without a trailing "/" (the root stays "/").
bool PathToTest(const char* path, std::string* out) {
  if (!path) return false;
  std::string p(path);
  if (p.size() < 2) return false;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  *out = p;
  return true;
}

// The first entry that matches the path: itself, or with "*" and "?" in
// its last component the first entry that fits.
bool FirstMatch(const std::string& path, struct stat* st) {
  const size_t slash = path.rfind('/');
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (last.find_first_of("*?") == std::string::npos) return ::stat(path.c_str(), st) == 0;
  glob_t g{};
  bool found = false;
  if (::glob(path.c_str(), GLOB_NOESCAPE, nullptr, &g) == 0 && g.gl_pathc > 0)
    found = ::stat(g.gl_pathv[0], st) == 0;
  ::globfree(&g);
  return found;
}

// Whether opening the file would run a program: executable files and
// desktop launchers.
bool RunsAProgram(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) return false;
  if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return true;
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower.size() >= 8 && lower.compare(lower.size() - 8, 8, ".desktop") == 0;
}

bool gQuitDone = false;
bool gQuitAnswer = false;

}  // namespace

TSystemWrapperHooks& SystemWrapperHooks() {
  static TSystemWrapperHooks hooks;
  return hooks;
}

void LowerCaseBuffer(char* bytes, long length) {
  if (!bytes || length <= 0) return;
  Ptr buffer = NewPointerChecked(length + 1);
  if (!buffer) return;
  std::memcpy(buffer, bytes, size_t(length));
  buffer[length] = 0;
  for (long i = 0; i < length; ++i) buffer[i] = char(std::tolower(static_cast<unsigned char>(buffer[i])));
  std::memcpy(bytes, buffer, size_t(length));
  DisposePointer(buffer);
}

void UpperCaseBuffer(char* bytes, long length) {
  if (!bytes || length <= 0) return;
  Ptr buffer = NewPointerChecked(length + 1);
  if (!buffer) return;
  std::memcpy(buffer, bytes, size_t(length));
  buffer[length] = 0;
  int type = kMbcsSingle;
  const bool scan = IsDoubleByteSystem();
  for (long i = 0; i < length; ++i) {
    if (scan) type = NextMbcsByteType(type, static_cast<unsigned char>(buffer[i]));
    if (type == kMbcsSingle) buffer[i] = char(std::toupper(static_cast<unsigned char>(buffer[i])));
  }
  std::memcpy(bytes, buffer, size_t(length));
  DisposePointer(buffer);
}

bool FileExists(const char* path) {
  std::string p;
  struct stat st;
  return PathToTest(path, &p) && FirstMatch(p, &st) && !S_ISDIR(st.st_mode);
}

bool FolderExists(const char* path) {
  std::string p;
  struct stat st;
  return PathToTest(path, &p) && FirstMatch(p, &st) && S_ISDIR(st.st_mode);
}

bool CreateShortcut(const TFileIdentifier& target, const TFileIdentifier& linkFile) {
  const char* fromPath = target.GetFullPathCStr();
  const char* toPath = linkFile.GetFullPathCStr();
  if (!fromPath || !toPath || !*fromPath || !*toPath) return false;
  return ::symlink(fromPath, toPath) == 0;
}

bool GetFileModificationTime(const char* path, int* year, int* month, int* day, int* hour, int* minute,
                             int* second) {
  struct stat st;
  if (!path || ::stat(path, &st) != 0) return false;
  struct tm local;
  if (!::localtime_r(&st.st_mtime, &local)) return false;
  if (year) *year = local.tm_year + 1900;
  if (month) *month = local.tm_mon + 1;
  if (day) *day = local.tm_mday;
  if (hour) *hour = local.tm_hour;
  if (minute) *minute = local.tm_min;
  if (second) *second = local.tm_sec;
  return true;
}

void LoadIndexedCString(short listId, short index, char* destination, long size) {
  if (!destination || size <= 0) return;
  Str255 item;
  GetIndexedPString(item, listId, index);
  const long n = std::min<long>(item[0], size - 1);
  std::memcpy(destination, item + 1, size_t(n));
  destination[n] = 0;
}

bool CloseFileHandle(int fd) { return fd >= 0 && ::close(fd) == 0; }

bool ReadFileAt(int fd, void* buffer, int64_t position, long count, long* read) {
  if (read) *read = 0;
  if (fd < 0 || !buffer || count < 0 || position < 0) return false;
  if (::lseek(fd, off_t(position), SEEK_SET) < 0) return false;
  const ssize_t n = ::read(fd, buffer, size_t(count));
  if (n < 0) return false;
  if (read) *read = long(n);
  return true;
}

int64_t GetFileSizeOf(int fd) {
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) return -1;
  return int64_t(st.st_size);
}

bool DeleteFileByPath(const char* path) { return path && ::unlink(path) == 0; }

bool ShellOpen(const char* path) {
  if (!path || !*path) return false;
  const std::string p(path);
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return false;
  if (RunsAProgram(p)) {
    const auto ask = SystemWrapperHooks().confirmOpenProgram;
    if (!ask || !ask(p)) return false;
  }
  if (const auto open = SystemWrapperHooks().openWithDesktop) return open(p);
  return hostfs::OpenWithDesktop(p);
}

bool ShellOpenFile(const TFileIdentifier& file) {
  return ShellOpen(file.GetFullPathCStr());
}

double ClampToFloatRange(double value) {
  if (value > double(FLT_MAX)) return double(FLT_MAX);
  if (value < -double(FLT_MAX)) return -double(FLT_MAX);
  return value;
}

bool TLibrary::Load(const char* name) {
  Free();
  if (!name || !*name) return false;
  fModule = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  return fModule != nullptr;
}

void* TLibrary::GetProc(const char* name) const {
  if (!fModule || !name) return nullptr;
  return ::dlsym(fModule, name);
}

bool TLibrary::Free() {
  if (!fModule) return true;
  const bool ok = ::dlclose(fModule) == 0;
  fModule = nullptr;
  return ok;
}

void SetCursorPosition(int x, int y) {
  if (SystemWrapperHooks().setCursorPosition) SystemWrapperHooks().setCursorPosition(x, y);
}

bool GetWindowClassName(void* window, char* buffer, long size) {
  if (!buffer || size <= 0) return false;
  buffer[0] = 0;
  if (!window || !SystemWrapperHooks().windowClassName) return false;
  const std::string name = SystemWrapperHooks().windowClassName(window);
  const long n = std::min<long>(long(name.size()), size - 1);
  std::memcpy(buffer, name.data(), size_t(n));
  buffer[n] = 0;
  return n > 0;
}

void ArrangeDocumentWindows(short kind) {
  if (kind < kArrangeTile || kind > kArrangeIcons) return;
  if (SystemWrapperHooks().arrangeDocumentWindows) SystemWrapperHooks().arrangeDocumentWindows(kind);
}

int32_t GetProgramVariableLong(short selector) {
  return SystemWrapperHooks().programVariableLong ? SystemWrapperHooks().programVariableLong(selector) : 0;
}

bool QuitOnce() {
  if (!gQuitDone) {
    gQuitAnswer = SystemWrapperHooks().quitRoutine ? SystemWrapperHooks().quitRoutine() : true;
    gQuitDone = true;
  }
  return gQuitAnswer;
}

void ResetQuitOnce() { gQuitDone = false; }

void AskFileAssociations(bool* associate, bool* doNotAsk) {
  if (SystemWrapperHooks().askFileAssociations)
    SystemWrapperHooks().askFileAssociations(associate, doNotAsk);
  else
    RunFileAssociationsDialog(associate, doNotAsk);
}

bool ShowMainHelpPage() { return SystemWrapperHooks().showMainHelpPage && SystemWrapperHooks().showMainHelpPage(); }

bool ShowHelpForId(const char* helpId) {
  return helpId && SystemWrapperHooks().showHelpForId && SystemWrapperHooks().showHelpForId(helpId);
}

void ExportBrowsedImage(void* item) {
  if (SystemWrapperHooks().exportBrowsedImage) SystemWrapperHooks().exportBrowsedImage(item);
}

void ExportWindowImage(void* item) {
  if (SystemWrapperHooks().exportWindowImage) SystemWrapperHooks().exportWindowImage(item);
}

void DrawIfType14(void* node) {
  const auto& hooks = SystemWrapperHooks();
  if (!node || !hooks.nodeType || !hooks.drawNode) return;
  if (hooks.nodeType(node) == 14) hooks.drawNode(node);
}

bool EqualCStringStr255(const char* text, ConstStr255Param string) {
  if (!text || !string) return false;
  const size_t n = std::strlen(text);
  return n == string[0] && std::memcmp(text, string + 1, n) == 0;
}
