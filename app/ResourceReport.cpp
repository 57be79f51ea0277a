#include "app/ResourceReport.h"

#include "foundation/files/FileIdentifier.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/UserLog.h"
#include "foundation/strings/CharacterSets.h"
#include "foundation/strings/HighResolutionTimer.h"
#include "foundation/strings/TXString.h"
#include "host/system/SystemLocale.h"
#include "host/system/TextEncoding.h"
#include "host/toolbox/ResourceManager.h"

#include <vector>

namespace {

constexpr short kApplicationFilesList = 300;
constexpr short kStartupErrorsList = 301;
constexpr short kStartupErrorsNegativeList = 305;
constexpr short kVersionStringId = 300;
constexpr short kGreekLocale = 1032;
// Items 2 to 6 of list 300 name the further resource files.
constexpr short kFirstFurtherFile = 2, kLastFurtherFile = 6;

// Internal (Mac Roman) text as UTF-8 for the terminal.
std::string ForTerminal(const TXString& text) {
  TXString windows(text);
  windows.ConvertMacToWindows();
  return Windows1252ToUtf8(std::string(windows.fText, windows.fLength));
}

std::string ListItem(short list, short index) {
  TXString item;
  GetIndexedString(item, list, index);
  return ForTerminal(item);
}

// The item count a string list stores in its first two bytes (big-endian).
short ItemCount(short list) {
  Handle h = GetResourceHandle(FourCharCode("STR#"), list);
  if (!h || GetResourceByteSize(h) < 2) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(*h);
  return short((bytes[0] << 8) | bytes[1]);
}

// Every non-empty item of a list.
void ReportList(std::ostream& out, short list, const char* title) {
  out << title << " (list " << list << "):\n";
  for (short index = 1, count = ItemCount(list); index > 0 && index <= count; ++index) {
    std::string text = ListItem(list, index);
    if (!text.empty()) out << "  " << index << ": " << text << "\n";
  }
}

}  // namespace

void InitPlatformForStartup() {
  SetSystemLocaleFlags();
  if (GetSystemDefaultLocaleId() == kGreekLocale) SelectAlternateCharTables();
  InitHighResolutionTimer();
  gLoggingOn = 1;
  gBufferLogMessages = 1;
  PlatformStartupPhase(1);
}

int RunResourceReport(const std::string& folderPath, std::ostream& out, std::ostream& err) {
  TFolderIdentifier folder(folderPath.c_str());
  TFileIdentifier mainFile(folder, "Planora.ziv");
  short mainRef = OpenResourceFile(mainFile, fsRdPerm);
  if (mainRef == -1) {
    // Without the main file there are no texts to show; this one is built in.
    err << "planora: the application file Planora.ziv could not be found in " << Windows1252ToUtf8(folderPath)
        << "\n";
    return 1;
  }
  UseResourceFile(mainRef);

  TXString version;
  version.LoadFromResource(kVersionStringId);
  out << ListItem(kApplicationFilesList, 1) << " " << ForTerminal(version) << "\n";
  out << "Resource files in " << Windows1252ToUtf8(folderPath) << ":\n  Planora.ziv\n";

  std::vector<short> refs;
  int status = 0;
  for (short index = kFirstFurtherFile; index <= kLastFurtherFile; ++index) {
    TXString name;
    GetIndexedString(name, kApplicationFilesList, index);
    if (name.fLength == 0) continue;
    name.Append(".ziv");
    TXString windowsName(name);
    windowsName.ConvertMacToWindows();
    TFileIdentifier file(folder, windowsName.fText);
    short ref = OpenResourceFile(file, fsRdPerm);
    if (ref == -1) {
      TXString message;
      GetIndexedString(message, kStartupErrorsNegativeList, 1);
      err << "planora: " << ForTerminal(name) << " could not be opened. " << ForTerminal(message) << "\n";
      status = 1;
      continue;
    }
    refs.push_back(ref);
    out << "  " << ForTerminal(name) << "\n";
  }
  // Later files come first in the chain: look the texts up from the main file.
  UseResourceFile(mainRef);
  out << "\n";
  ReportList(out, kApplicationFilesList, "Application files");
  ReportList(out, kStartupErrorsList, "Start-up messages");
  ReportList(out, kStartupErrorsNegativeList, "Start-up messages for negative codes");

  for (auto it = refs.rbegin(); it != refs.rend(); ++it) CloseResourceFile(*it);
  CloseResourceFile(mainRef);
  PlatformShutdownPhase(5);
  return status;
}
