#include "model/filing/commands/FileCommands.h"

#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/UserLog.h"
#include "host/toolbox/MacTypes.h"
#include "model/filing/commands/DocumentFileAccess.h"
#include "model/filing/commands/DocumentWindowSlots.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/commands/FilingModes.h"
#include "model/filing/commands/SaveModes.h"
#include "model/requests/RequestDispatcher.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kToolActivate = 3;
constexpr int kToolDeactivate = 4;
constexpr int kFileInOtherWindowAlert = 94;
constexpr int kCautionContextCreate = 22;

bool AnyWindowInUse() { return CountOpenDocumentWindows() > 0; }

void AfterOpen() {
  TFilingCommandHooks& hooks = FilingCommandHooks();
  gRequestDispatcher().PostRequest(MakeRequestCode("DOCC"), 0);
  if (gHiddenDocumentMode) return;
  hooks.clearStatusTexts();
  hooks.updateViewBar();
  hooks.endFieldEditing(2);
  hooks.updateViewBarAndLayout();
}

bool IsCloseOrSaveKind(int16_t kind) {
  switch (kind) {
    case kFileClose:
    case kFileSave:
    case kFileSaveAs:
    case kFileSaveAsTemplate:
    case kFileQuietSave:
    case kFileSaveCopyAs:
    case kFileAutoSave:
    case kFileAutoSaveCopy:
    case kFileQuietSaveAs:
      return true;
    default:
      return false;
  }
}

// The tool events around a file operation: deactivated before when a window
// is in use, activated after when one is in use then.
class TToolEvents {
 public:
  TToolEvents() {
    if (AnyWindowInUse() && !gHiddenDocumentMode) FilingCommandHooks().callTool(kToolDeactivate);
  }
  ~TToolEvents() {
    if (AnyWindowInUse() && !gHiddenDocumentMode) FilingCommandHooks().callTool(kToolActivate);
  }
  TToolEvents(const TToolEvents&) = delete;
  TToolEvents& operator=(const TToolEvents&) = delete;
};

void LogResourceUse() {
  LogMessage(8, "Windows Resource Handles - USER:%d   GDI:%d\n", 0, 0);
  long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    long size = 0;
    if (std::fscanf(f, "%ld %ld", &size, &pages) != 2) pages = 0;
    std::fclose(f);
  }
  LogMessage(8, "Windows RAM usage - %ld\n", pages * 4096);
}

}  // namespace

// The close-and-save sequence with the file command's out byte.
static bool CloseOrSave(int16_t kind, uint8_t* cancelled, bool interactive, const TFileIdentifier* target,
                        bool keepExisting) {
  bool out = false;
  const bool done = CloseOrSaveDocument(kind, out, interactive, target, keepExisting);
  if (cancelled) *cancelled = out ? 1 : 0;
  return done;
}

bool DoFileCommand(int16_t kind, const TFileIdentifier& file, uint8_t* cancelled, bool interactive,
                   bool keepExisting) {
  TToolEvents tool;
  const TFileIdentifier copy(file);
  uint8_t localCancelled = 0;
  if (!cancelled) cancelled = &localCancelled;
  switch (kind) {
    case kFileNewUntitled:
    case kFileNewFromTemplate:
    case kFileOpen:
    case kFileRevert: {
      if (!OpenDocument(kind, copy, cancelled, interactive)) return false;
      AfterOpen();
      return true;
    }
    default:
      break;
  }
  if (!IsCloseOrSaveKind(kind)) return false;
  const bool takesTarget = (kind == kFileAutoSaveCopy || kind == kFileQuietSaveAs) && !gHiddenDocumentMode;
  return CloseOrSave(kind, cancelled, interactive, takesTarget ? &copy : nullptr, keepExisting);
}

TDocumentFileType DocumentFileTypeInfo(int32_t fileType) {
  switch (fileType) {
    case 1: return {11, FourCharCode("PN16"), FourCharCode("DO16")};
    case 2: return {12, FourCharCode("PN16"), FourCharCode("DT16")};
    case 3: return {13, FourCharCode("VIZ3"), FourCharCode("DL8d")};
    case 4: return {14, FourCharCode("VIZ3"), FourCharCode("DL7d")};
    case 5: return {25, FourCharCode("VIZ3"), FourCharCode("DL6d")};
    case 22: return {27, FourCharCode("VIZ3"), FourCharCode("DL9d")};
    case 25: return {37, FourCharCode("VIZ3"), FourCharCode("DO10")};
    case 28: return {38, FourCharCode("VIZ3"), FourCharCode("DO11")};
    case 39: return {40, FourCharCode("PN12"), FourCharCode("DO12")};
    case 40: return {49, FourCharCode("PN13"), FourCharCode("DO13")};
    case 41: return {50, FourCharCode("PN14"), FourCharCode("DO14")};
    case 42: return {51, FourCharCode("PN15"), FourCharCode("DO15")};
    default: return {11, FourCharCode("PN16"), FourCharCode("DO16")};
  }
}

bool ChooseAndCreateDocumentFile(int32_t fileType, bool ask, uint8_t* cancelled, TFileIdentifier& file,
                                 std::unique_ptr<TXFileStorageAccess>& open, bool replace, bool interactive) {
  TFilingCommandHooks& hooks = FilingCommandHooks();
  if (cancelled) *cancelled = 0;
  if (!ask && IsFileOpenInOtherWindow(gCurrentDocWindowIndex, file)) {
    hooks.alert(kFileInOtherWindowAlert, interactive);
    return false;
  }
  const TDocumentFileType info = DocumentFileTypeInfo(fileType);
  // A file another window holds is never overwritten: the dialog asks again.
  for (int round = 0;; ++round) {
    if (ask) {
      TXString prompt;
      GetIndexedString(prompt, kSavePromptList, info.fPromptItem);
      TXString proposed;
      file.GetNameWithExtension(proposed);
      TFileIdentifier chosen;
      if (!hooks.runSaveDialog(prompt, proposed, fileType, chosen)) {
        if (cancelled) *cancelled = 1;
        return false;
      }
      if (IsFileOpenInOtherWindow(gCurrentDocWindowIndex, chosen)) {
        hooks.alert(kFileInOtherWindowAlert, interactive);
        if (round > 100) return false;
        continue;
      }
      file.Assign(chosen);
      gRequestDispatcher().PostRequest(MakeRequestCode("DOCC"), 0);
      hooks.updateViewBar();
    }
    std::unique_ptr<TXFileStorageAccess> access(file.IsValid() ? CreateStorageAccess(file) : nullptr);
    if (!access) {
      hooks.reportFileError(kStorageOtherError, interactive);
      return false;
    }
    int16_t error = access->Create(false);
    if (error == kStorageAlreadyExists) {
      if (!replace) {
        hooks.reportFileError(error, interactive);
        return false;
      }
      error = access->Create(true);
    }
    if (error == kStorageAccessDenied || error == kStorageWriteProtected) {
      hooks.cautionError(-47, kCautionContextCreate, interactive);
      return false;
    }
    if (error != kStorageNoError) {
      hooks.reportFileError(error, interactive);
      return false;
    }
    break;
  }
  bool readOnly = false;
  bool special = false;
  if (!OpenDocumentFile(file, true, open, &readOnly, &special, true, interactive, false)) return false;
  if (readOnly) {
    CloseDocumentFile(open);
    hooks.reportFileError(kStorageLockViolation, interactive);
    return false;
  }
  if (special) gRequestDispatcher().PostRequest(MakeRequestCode("DOCC"), 0);
  return true;
}

TXString BatchTargetName(const TFileIdentifier& file, bool keepExtension) {
  TXString base;
  TXString extension;
  file.GetFileNameWithoutExtension(base);
  file.GetExtension(extension);
  if (!keepExtension && (extension.IsEmpty() || extension.CompareNoCase("dlt") == 0)) extension = "pnx";
  TXString name = base;
  if (!extension.IsEmpty()) name = name + "." + extension;
  return name;
}

bool BatchConvertDocument(const TFileIdentifier& file, bool toOtherFolder, const TFolderIdentifier* targetFolder,
                          bool keepExtension) {
  uint8_t out = 0;
  bool result = false;
  bool opened = false;
  {
    TToolEvents tool;
    opened = OpenDocument(kFileOpen, file, &out, false);
    if (opened) AfterOpen();
  }
  if (opened) {
    result = true;
    if (toOtherFolder && targetFolder) {
      TFileIdentifier target(*targetFolder, BatchTargetName(file, keepExtension).fText);
      TToolEvents tool;
      result = CloseOrSave(kFileQuietSaveAs, &out, false, gHiddenDocumentMode ? nullptr : &target, false);
    } else if (!toOtherFolder) {
      TToolEvents tool;
      result = CloseOrSave(kFileQuietSave, &out, false, nullptr, true);
    }
    // The document is closed even when the save failed.
    TToolEvents tool;
    CloseOrSave(kFileClose, &out, false, nullptr, false);
  }
  LogResourceUse();
  return opened && result;
}

bool TestOpenCloseResources() {
  TFileIdentifier dummy("Dummy");
  uint8_t out = 0;
  {
    TToolEvents tool;
    if (OpenDocument(kFileNewUntitled, dummy, &out, false)) AfterOpen();
  }
  {
    TToolEvents tool;
    CloseOrSave(kFileClose, &out, false, nullptr, false);
  }
  LogResourceUse();
  return true;
}
