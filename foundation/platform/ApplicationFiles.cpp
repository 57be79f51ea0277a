#include "foundation/platform/ApplicationFiles.h"

#include "foundation/files/FileIdentifier.h"
#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/toolbox/ResourceManager.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

TApplicationFiles* gApplicationFiles = nullptr;

namespace {

constexpr short kApplicationFilesList = 300;
constexpr size_t kNameBufferSize = 256;
// The main file's name when there is none named after the executable.
constexpr const char* kDefaultMainFileName = "Planora.ziv";
// Shown when neither main file exists; built into the program because no
// resource file is open to hold it.
constexpr const char* kMainFileMissingMessage =
    "The file Planora.ziv could not be found.  Please check that it is in the same folder as the program planora.";

std::string gExecutablePathOverride;

void DefaultAlert(const std::string& message) { std::fprintf(stderr, "planora: %s\n", message.c_str()); }
void DefaultQuit(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Opens list 300 item `index` (+ ".ziv") in the resource folder.
short OpenFurtherFile(const TFolderIdentifier& folder, short index) {
  char name[kNameBufferSize];
  GetResourceFileName(name, index);
  if (!name[0]) return -1;
  TFileIdentifier file(folder, name);
  return OpenResourceFile(file, fsRdPerm);
}

}  // namespace

void (*gApplicationFilesAlertHook)(const std::string& message) = DefaultAlert;
void (*gApplicationFilesQuitHook)(int code) = DefaultQuit;

std::string GetApplicationExecutablePath() {
  if (!gExecutablePathOverride.empty()) return gExecutablePathOverride;
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  buffer[n] = 0;
  return buffer;
}

void SetApplicationExecutablePathForTesting(const std::string& path) { gExecutablePathOverride = path; }

std::string MainResourceFilePathFor(const std::string& executablePath) {
  // Only a dot in the file name counts: a dot in a folder name ("~/.local/bin/planora")
  // must not cut the path.
  size_t nameStart = executablePath.rfind('/');
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  size_t dot = executablePath.rfind('.');
  std::string base = (dot != std::string::npos && dot > nameStart) ? executablePath.substr(0, dot) : executablePath;
  std::string path = base + ".ziv";
  if (path.size() >= kNameBufferSize) return {};
  return path;
}

bool TApplicationFiles::SetApplicationFolder() {
  if (!fApplicationFolder) return false;
  std::string folder;
  if (!gExecutablePathOverride.empty()) {
    folder = FolderOf(gExecutablePathOverride);
  } else {
    char path[kApplicationPathBufferSize];
    GetApplicationFolderPath(path);
    folder = path;
  }
  if (folder.empty()) return false;
  return fApplicationFolder->SetPath(folder.c_str());
}

bool TApplicationFiles::OpenApplicationResourceFiles() {
  std::string mainPath = MainResourceFilePathFor(GetApplicationExecutablePath());
  TFileIdentifier mainFile(mainPath.c_str());
  if (!mainFile.Exists()) {
    mainFile.SetName(kDefaultMainFileName);
    if (!mainFile.Exists()) {
      gApplicationFilesAlertHook(kMainFileMissingMessage);
      gApplicationFilesQuitHook(1);
      return false;  // reached only when the quit hook returns (tests)
    }
  }
  bool failed = false;
  fMainResFile = OpenResourceFile(mainFile, fsRdPerm);
  if (fMainResFile == -1) return false;
  if (fResourceFolder && fResourceFolder->GetStatus() == kStatusFolderExists) {
    short* slots[] = {&fResFile2, &fResFile3, &fResFile5, &fResFile6, &fResFile4};
    const short items[] = {2, 3, 5, 6, 4};
    for (size_t i = 0; i < 5; ++i) {
      *slots[i] = OpenFurtherFile(*fResourceFolder, items[i]);
      if (*slots[i] == -1) failed = true;
    }
  } else {
    failed = true;
  }
  return !failed;
}

void OpenApplicationFiles(short& status) {
  short code = 0;
  // A second call replaces the record instead of losing it.
  CloseApplicationFiles();
  auto* files = new (std::nothrow) TApplicationFiles();
  TFolderIdentifier* folder = files ? new (std::nothrow) TFolderIdentifier() : nullptr;
  if (!files || !folder) {
    delete files;
    SetMemErrorFlag();
    gApplicationFiles = nullptr;
    code = kAppFilesNoMemory;
  } else {
    gApplicationFiles = files;
    gApplicationFiles->fApplicationFolder = folder;
    gApplicationFiles->fResourceFolder = folder;
    if (!gApplicationFiles->SetApplicationFolder()) {
      code = kAppFilesNoFolder;
    } else if (!gApplicationFiles->OpenApplicationResourceFiles()) {
      code = kAppFilesNotOpened;
    } else {
      gApplicationFiles->fOpened = 1;
    }
  }
  if (status == 0) status = code;
}

void CloseApplicationFiles() {
  if (!gApplicationFiles) return;
  delete gApplicationFiles->fApplicationFolder;
  gApplicationFiles->fApplicationFolder = nullptr;
  gApplicationFiles->fResourceFolder = nullptr;
  delete gApplicationFiles;
  gApplicationFiles = nullptr;
}

void GetResourceFileName(char* buffer, short index) {
  if (!buffer) return;
  std::memset(buffer, 0, kNameBufferSize);
  if (index < 1 || index > 6) return;
  TXString item;
  GetIndexedString(item, kApplicationFilesList, index);
  item.ConvertMacToWindows();
  size_t length = size_t(item.fLength);
  const size_t room = kNameBufferSize - 1 - (index >= 2 ? 4 : 0);
  if (length > room) length = room;
  std::memcpy(buffer, item.fText, length);
  if (index >= 2 && length > 0) std::memcpy(buffer + length, ".ziv", 4);
}

bool SetFolderToApplicationFolder(TFolderIdentifier& folder) {
  if (gApplicationFiles && gApplicationFiles->fApplicationFolder) folder.Assign(*gApplicationFiles->fApplicationFolder);
  return true;
}

// --- byte-order converters ---

namespace {

std::map<ResType, TResourceFlipper>& Flippers() {
  static std::map<ResType, TResourceFlipper> table;
  return table;
}

void Swap16At(unsigned char* p, long size, long offset) {
  if (offset + 2 > size) return;
  std::swap(p[offset], p[offset + 1]);
}
void Swap32At(unsigned char* p, long size, long offset) {
  if (offset + 4 > size) return;
  std::swap(p[offset], p[offset + 3]);
  std::swap(p[offset + 1], p[offset + 2]);
}
uint16_t Read16(const unsigned char* p, long size, long offset, bool bigEndian) {
  if (offset + 2 > size) return 0;
  return bigEndian ? uint16_t((p[offset] << 8) | p[offset + 1]) : uint16_t(p[offset] | (p[offset + 1] << 8));
}

bool DataOf(Handle h, unsigned char*& p, long& size) {
  if (!h || !*h) return false;
  p = reinterpret_cast<unsigned char*>(*h);
  size = GetHandleByteSize(h);
  return true;
}

OSErr FlipFOND(Handle h, bool) {
  unsigned char* p;
  long size;
  if (!DataOf(h, p, size)) return -109;
  for (long offset = 2; offset <= 14; offset += 2) Swap16At(p, size, offset);
  for (long offset = 16; offset <= 24; offset += 4) Swap32At(p, size, offset);
  for (long offset = 28; offset <= 50; offset += 2) Swap16At(p, size, offset);
  return 0;
}

OSErr FlipINTL(Handle h, bool) {
  unsigned char* p;
  long size;
  if (!DataOf(h, p, size)) return -109;
  if (size == 32) {
    Swap16At(p, size, 30);
  } else {
    Swap16At(p, size, 328);
    Swap16At(p, size, 330);
  }
  return 0;
}

OSErr FlipMenuColors(Handle h, bool) {
  unsigned char* p;
  long size;
  if (!DataOf(h, p, size)) return -109;
  for (long offset = 0; offset + 2 <= (size / 2) * 2; offset += 2) Swap16At(p, size, offset);
  return 0;
}

OSErr FlipPatternList(Handle h, bool) {
  unsigned char* p;
  long size;
  if (!DataOf(h, p, size)) return -109;
  Swap16At(p, size, 0);
  return 0;
}

OSErr FlipPalette(Handle h, bool nativeOrder) {
  unsigned char* p;
  long size;
  if (!DataOf(h, p, size)) return -109;
  // Native data is read before the swap, file data after it.
  long count = nativeOrder ? Read16(p, size, 0, false) : -1;
  Swap16At(p, size, 0);
  Swap32At(p, size, 2);
  Swap16At(p, size, 6);
  Swap32At(p, size, 8);
  Swap32At(p, size, 12);
  if (count < 0) count = Read16(p, size, 0, false);
  // Entries past the end of the data are not touched: a count that claims
  // more than the resource holds is cut to what is there.
  for (long entry = 0; entry < count; ++entry) {
    long base = 16 + entry * 16;
    if (base + 16 > size) break;
    for (long field = 0; field < 6; ++field) Swap16At(p, size, base + field * 2);
    Swap32At(p, size, base + 12);
  }
  return 0;
}

OSErr FlipPicture(Handle, bool) { return 0; }

short NoExtraFlippers() { return 0; }

}  // namespace

short (*gResourceFlipperExtraHook)() = NoExtraFlippers;

bool RegisterResourceFlipper(ResType type, TResourceFlipper flipper) {
  if (!flipper) return false;
  auto [it, added] = Flippers().emplace(type, flipper);
  // Registering the same converter again changes nothing and is no failure.
  return added || it->second == flipper;
}

TResourceFlipper GetResourceFlipper(ResType type) {
  auto it = Flippers().find(type);
  return it == Flippers().end() ? nullptr : it->second;
}

void ClearResourceFlippersForTesting() { Flippers().clear(); }

short RegisterResourceFlippers() {
  const std::pair<ResType, TResourceFlipper> table[] = {
      {FourCharCode("FOND"), FlipFOND},        {FourCharCode("INTL"), FlipINTL},
      {FourCharCode("mctb"), FlipMenuColors},  {FourCharCode("PAT#"), FlipPatternList},
      {FourCharCode("pltt"), FlipPalette},     {FourCharCode("PICT"), FlipPicture},
  };
  for (const auto& [type, flipper] : table)
    if (!RegisterResourceFlipper(type, flipper)) return 1;
  return gResourceFlipperExtraHook ? (gResourceFlipperExtraHook() ? 1 : 0) : 0;
}
