#include "model/filing/commands/SaveModes.h"

#include "app/windows/DocumentWindowRecord.h"
#include "foundation/files/StorageAccess.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/UserLog.h"
#include "host/system/FileSystem.h"
#include "model/filing/commands/DocumentFileAccess.h"
#include "model/filing/commands/DocumentNames.h"
#include "model/filing/commands/DocumentWindowSlots.h"
#include "model/filing/commands/FileCommands.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/commands/FilingModes.h"
#include "model/filing/commands/SafeSave.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/write/NativeWriter.h"
#include "model/objects/ObjectLists.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/UndoPrimitive.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

uint8_t gBackgroundFilingMode = 0;

namespace {

constexpr uint32_t kEstimateExtra = 294;
constexpr int kSaveTries = 3;
constexpr int kFilingLogSaved = 7;
constexpr int kFilingLogClosed = 4;
constexpr int kUndoOptionLeavingEditContainer = 13;
constexpr int kArrowToolCursor = 4;
constexpr int kAfterSaveAppCursor = 147;
constexpr int kAlertFileInOtherWindow = 94;

TSaveHooks Defaults() {
  TSaveHooks h;
  h.isAutomatedTestRun = [] { return false; };
  h.askSaveChanges = [](const TXString&) { return -1; };
  h.isSaveBlockedByEditContext = [] { return false; };
  h.exitEditContainer = [] {};
  h.alertCritical = [](const TXString& text, const TXString& advice) {
    LogMessage(4, "ALERT:[CRITICAL] %s\n", text.fText);
    if (!advice.IsEmpty()) LogMessage(4, "ALERTADVICE:[CRITICAL] %s\n", advice.fText);
  };
  h.alertInform = [](const TXString& text) { LogMessage(4, "ALERT: %s\n", text.fText); };
  h.prepareForSave = [] { return std::function<void()>(); };
  h.checkWrittenFile = [] { return true; };
  h.writeFilingLogEntry = [](int, const TXString&, const TXString&) {};
  h.autoSavePreferences = [](bool& on, int16_t& interval, bool& backup) {
    on = false;
    interval = 0;
    backup = false;
  };
  h.activityCount = [] { return int32_t(0); };
  h.makeBackupFileName = [](const TFileIdentifier&, TFileIdentifier&) { return false; };
  h.availableBytes = [](const char* folder, uint64_t& bytes) { return hostfs::GetAvailableBytes(folder, bytes); };
  h.resetWaitCursor = [] {};
  h.closeInPlaceText = [] {};
  h.creationToolInteractionRunning = [] { return false; };
  h.handOverToReferenceUpdater = [](std::unique_ptr<TXFileStorageAccess>&) { return false; };
  h.dropSnappingState = [] {};
  h.setToolCursor = [](int) {};
  h.setAppCursor = [](int) {};
  return h;
}

TXString ListText(short list, short item) {
  Str255 text = {0};
  GetIndexedPString(text, list, item);
  return TXString(reinterpret_cast<const char*>(text + 1), text[0]);
}

}  // namespace

TXString FilingAlertText(int number) {
  if (number < 1 || number > 32767) return TXString();
  return ListText(kFilingAlertList, short(number));
}

namespace {

TXString NameOf(const TFileIdentifier& file) {
  TXString name;
  file.GetNameWithExtension(name);
  return name;
}

void LogCommand(int16_t kind, const TDocumentWindowRecord& w) {
  LogMessage(5, "FILING: %s (%d) file: '%s'\n", FileCommandLogWord(kind), kind, NameOf(w.fFile).fText);
}

void Alert(int number, bool interactive) {
  if (auto& alert = FilingCommandHooks().alert) alert(number, interactive);
}

void Caution(int16_t code, int context, bool interactive) {
  if (auto& caution = FilingCommandHooks().cautionError) caution(code, context, interactive);
}

bool SameFile(const TFileIdentifier& a, const TFileIdentifier& b) { return FileIdentifiersEqual(a, b); }

// Copies a saved document to its backup file, through a temporary name in
// the backup's folder, so that a failed copy leaves no half-written backup.
bool CopyToBackup(const TFileIdentifier& source, const TFileIdentifier& backup) {
  const std::string from = source.GetFullPathCStr(), to = backup.GetFullPathCStr();
  const std::string partial = to + ".part";
  {
    std::ifstream in(hostfs::ToSystemPath(from), std::ios::binary);
    std::ofstream out(hostfs::ToSystemPath(partial), std::ios::binary | std::ios::trunc);
    if (!in || !out) return false;
    out << in.rdbuf();
    out.flush();
    if (!out) {
      hostfs::RemoveFile(partial);
      return false;
    }
  }
  if (hostfs::RenamePath(partial, to, true) != 0) {
    hostfs::RemoveFile(partial);
    return false;
  }
  return true;
}

// Asks for the name of the file to save into. A file another window holds
// is refused and the dialog asked again.
bool ChooseFileName(TDocumentWindowRecord& w, int32_t fileType, bool interactive, bool& cancelled) {
  cancelled = false;
  auto& hooks = FilingCommandHooks();
  const TXString prompt = ListText(kSavePromptList, DocumentFileTypeInfo(fileType).fPromptItem);
  for (int round = 0; round < 100; ++round) {
    TFileIdentifier chosen;
    if (!hooks.runSaveDialog || !hooks.runSaveDialog(prompt, NameOf(w.fFile), fileType, chosen)) {
      cancelled = true;
      return false;
    }
    if (!IsFileOpenInOtherWindow(gCurrentDocWindowIndex, chosen)) {
      w.fFile.Assign(chosen);
      return true;
    }
    Alert(kAlertFileInOtherWindow, interactive);
  }
  return false;
}

// Tells the user that another opening holds the document. The user and
// computer its lock file names are shown when there is one; they are what
// the other program wrote and prove nothing.
void TellHeldElsewhere(const TFileIdentifier& file, bool interactive) {
  std::string user, computer;
  if (!ReadLockFileOwner(file, user, computer) || user.empty()) {
    Alert(kAlertWriteProtected, interactive);
    return;
  }
  std::string text = ListText(kSaveAlertTextList, kSaveHeldByText).fText;
  if (text.empty()) text = "The document is in use by ^0 on ^1.";  // without the resource files
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"^0", user}, {"^1", computer}}) {
    const size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), value);
  }
  LogMessage(5, "FILING: the lock file names %s on %s.\n", user.c_str(), computer.c_str());
  if (interactive && SaveHooks().alertInform) SaveHooks().alertInform(TXString(text.c_str()));
}

// Closes and removes a new file the save made, when the save fails.
void DiscardNewFile(TDocumentWindowRecord& w) {
  CloseDocumentFile(w.fOpenFile);
  TPosixFileStorageAccess(w.fFile).Delete();
}

}  // namespace

TSaveHooks& SaveHooks() {
  static TSaveHooks hooks = Defaults();
  return hooks;
}

void ResetSaveHooks() { SaveHooks() = Defaults(); }

const char* FileCommandLogWord(int16_t kind) {
  switch (kind) {
    case kFileCommandClose: return "closing";
    case kFileCommandResave: return "re-saving";
    case kFileCommandSaveAs: return "saving-as";
    case kFileCommandSaveTemplate: return "saving-template(stationery)";
    case kFileCommandQuietSave: return "quiet-saving";
    case kFileCommandSaveCopyAs: return "saving-a-copy-as";
    case kFileCommandAutoResave: return "auto re-saving";
    case kFileCommandAutoSaveCopy: return "auto saving-a-copy";
    case kFileCommandQuietSaveAs: return "quiet-saving-as";
    default: return "performing unknown action";
  }
}

void ShowSaveAlertText(short text, short advice, bool critical) {
  const TXString body = ListText(kSaveAlertTextList, text);
  const TXString advised = advice ? ListText(kSaveAlertTextList, advice) : TXString();
  auto& hooks = SaveHooks();
  if (critical) {
    if (hooks.alertCritical) hooks.alertCritical(body, advised);
  } else if (hooks.alertInform) {
    hooks.alertInform(body);
  }
}

uint32_t EstimateListFileSize(ObjectHandle first) {
  uint64_t total = 0;
  std::vector<ObjectHandle> nodes;
  for (ObjectHandle node = first; node; node = GetNodeNext(node)) {
    nodes.clear();
    CollectObjectTree(node, nodes);
    for (ObjectHandle h : nodes) total += GetNodeRecordLength(h, kCurrentFormatValue);
    if (total >= UINT32_MAX) return UINT32_MAX;
  }
  return uint32_t(total);
}

bool HasRoomForFile(uint32_t estimate, bool ignoreExistingFile, const TFileIdentifier& file) {
  TXString folder;
  file.GetFolderPath(folder);
  uint64_t available = 0;
  auto& bytes = SaveHooks().availableBytes;
  if (folder.IsEmpty() || !bytes || !bytes(folder.fText, available)) return false;
  int64_t needed = int64_t(estimate);
  if (!ignoreExistingFile && file.Exists()) needed -= int64_t(file.GetSize());
  return needed < int64_t(available);
}

int16_t SaveDocument(bool adoptNewFile, int16_t kind, bool keepExisting, bool toNewFile, bool interactive,
                     const TFileIdentifier* target) {
  auto& hooks = SaveHooks();
  TDocumentWindowRecord& w = GetCurrentDocumentWindowRecord();
  const TXString oldName = NameOf(w.fFile);
  const bool hadFile = w.fHasFile != 0;
  int16_t result = kSaveNotSaved;

  TFileSaveSwappingController swap;
  bool swapping = false, newFileBranch = false, copyMode = false;
  TFileIdentifier oldFile;
  std::unique_ptr<TXFileStorageAccess> oldOpenFile;
  const int16_t oldWord = w.fOpenFileWord;
  oldFile.Assign(w.fFile);

  // Puts the window back as it was before the save (failure end).
  auto failureEnd = [&]() {
    if (swapping) {
      TFileSaveRequest request;
      request.fFile.Assign(w.fFile);
      request.fOpenFile = std::move(w.fOpenFile);
      request.fOpenFileWord = w.fOpenFileWord;
      swap.AbandonSaveProcess(request);
      if (newFileBranch) {
        // The file that was to be replaced stays as it was.
        CloseDocumentFile(request.fOpenFile);
      } else {
        w.fFile.Assign(request.fFile);
        w.fOpenFile = std::move(request.fOpenFile);
        w.fOpenFileWord = request.fOpenFileWord;
        w.fHasFile = hadFile;
      }
    } else if (newFileBranch) {
      // A new file that was not written completely is not left behind.
      DiscardNewFile(w);
    }
    if (newFileBranch) {
      // The window gets its own file back, held open as before.
      w.fFile.Assign(oldFile);
      w.fOpenFileWord = oldWord;
      w.fHasFile = hadFile;
      if (hadFile && !w.fOpenFile)
        OpenDocumentFile(oldFile, false, w.fOpenFile, nullptr, nullptr, false, interactive, false);
    }
    gFileBeingSaved = nullptr;
    return kSaveNotSaved;
  };

  if (hadFile && !toNewFile) {
    // In place: through a temporary file beside the document.
    TFileSaveRequest request;
    request.fFileKind = kind == kFileCommandSaveTemplate ? 2 : 1;
    request.fFile.Assign(w.fFile);
    request.fOpenFile = std::move(w.fOpenFile);
    request.fOpenFileWord = w.fOpenFileWord;
    if (!swap.StartSaveProcess(request)) {
      // Writing over the document's only copy would lose it when the write
      // fails: without a temporary file there is no save.
      w.fOpenFile = std::move(request.fOpenFile);
      if (swap.DocumentHeldElsewhere()) {
        LogMessage(5, "FILING: '%s' is held by another opening; the document is not saved.\n", oldName.fText);
        TellHeldElsewhere(w.fFile, interactive);
      } else {
        LogMessage(5, "FILING: no temporary file could be made beside '%s'; the document is not saved.\n",
                   oldName.fText);
        ShowSaveAlertText(kSaveFailedText, kSaveFailedSwappingAdvice, true);
      }
      return kSaveNotSaved;
    }
    swapping = true;
    w.fFile.Assign(request.fFile);
    w.fOpenFile = std::move(request.fOpenFile);
    w.fOpenFileWord = request.fOpenFileWord;
    w.fHasFile = 1;
  } else {
    newFileBranch = true;
    oldOpenFile = std::move(w.fOpenFile);
    if (target) w.fFile.Assign(*target);
    copyMode = !adoptNewFile && hadFile;
    bool closedOld = false;
    if (oldOpenFile && ((hadFile && adoptNewFile) || copyMode)) {
      oldOpenFile->Close();
      closedOld = true;
    }
    bool cancelled = false;
    const int32_t fileType = kind == kFileCommandSaveTemplate ? 2 : 1;
    bool named = target != nullptr || ChooseFileName(w, fileType, interactive, cancelled);
    bool opened = false;
    const TFileIdentifier destination(w.fFile);
    if (named && !keepExisting && w.fFile.Exists()) {
      // An existing file is replaced through a temporary file beside it, so
      // that it stays whole until the saved document is complete.
      TFileSaveRequest request;
      request.fFileKind = fileType;
      request.fFile.Assign(w.fFile);
      bool readOnly = false;
      if (IsFileOpenInOtherWindow(gCurrentDocWindowIndex, w.fFile)) {
        Alert(kAlertFileInOtherWindow, interactive);
      } else if (OpenDocumentFile(w.fFile, true, request.fOpenFile, &readOnly, nullptr, false, interactive, false) &&
                 !readOnly) {
        if (swap.StartSaveProcess(request)) {
          swapping = true;
          opened = true;
          w.fFile.Assign(request.fFile);
          w.fOpenFile = std::move(request.fOpenFile);
          w.fOpenFileWord = request.fOpenFileWord;
        } else {
          ShowSaveAlertText(kSaveFailedText, kSaveFailedSwappingAdvice, true);
        }
      } else if (readOnly) {
        Alert(kAlertWriteProtected, interactive);
      }
      if (!opened) CloseDocumentFile(request.fOpenFile);
    } else if (named) {
      uint8_t refused = 0;
      opened = ChooseAndCreateDocumentFile(fileType, false, &refused, w.fFile, w.fOpenFile, !keepExisting, interactive);
    }
    if (!opened) {
      w.fFile.Assign(oldFile);
      w.fOpenFileWord = oldWord;
      w.fOpenFile = std::move(oldOpenFile);
      if (closedOld && w.fOpenFile) {
        w.fOpenFile.reset();
        OpenDocumentFile(oldFile, false, w.fOpenFile, nullptr, nullptr, false, interactive, false);
      }
      return cancelled ? kSaveCancelled : kSaveNotSaved;
    }
    if (oldOpenFile) oldOpenFile->Close();
    oldOpenFile.reset();
    w.fHasFile = 1;
    if (interactive && (!target || kind != kFileCommandAutoSaveCopy)) {
      if (auto& recent = FilingCommandHooks().addRecentFile) recent(destination);
    }
  }

  gFileBeingSaved = w.fOpenFile.get();
  // Write access: the file's length is set to itself.
  if (TXFileStorageAccess* file = w.fOpenFile.get()) {
    uint64_t length = 0;
    int16_t code = file->GetLength(length);
    if (code != kStorageNoError) {
      Caution(code, kCautionContextLength, interactive);
      return failureEnd();
    }
    code = file->SetLength(length);
    if (code == 15 || code == 16 || code == 17 || code == 18 || code == 32) {
      Alert(kAlertWriteProtected, interactive);
      return failureEnd();
    }
    if (code != kStorageNoError) {
      Caution(code, kCautionContextWriteTest, interactive);
      return failureEnd();
    }
  }
  const std::function<void()> restoreEditState = hooks.prepareForSave ? hooks.prepareForSave() : nullptr;

  const uint64_t estimate64 = uint64_t(EstimateListFileSize(w.fDrawing.fDocumentHeader)) + kEstimateExtra;
  const uint32_t estimate = estimate64 > UINT32_MAX ? UINT32_MAX : uint32_t(estimate64);
  if (!HasRoomForFile(estimate, swapping || newFileBranch, w.fFile)) {
    Alert(kAlertNoRoom, interactive);
    return failureEnd();
  }

  const short advice = swapping ? kSaveFailedSwappingAdvice : kSaveFailedAdvice;
  bool written = false;
  for (int attempt = 0; attempt < kSaveTries && !written; ++attempt) {
    bool failed = false;
    WriteNativeFile(estimate, kind == kFileCommandAutoSaveCopy, copyMode && kind == kFileCommandAutoSaveCopy, failed);
    if (failed) {
      ShowSaveAlertText(kSaveFailedText, advice, true);
      return failureEnd();
    }
    if (TXFileStorageAccess* file = w.fOpenFile.get()) {
      uint64_t position = 0;
      int16_t code = file->GetPosition(position);
      if (code != kStorageNoError) {
        Caution(code, kCautionContextPosition, interactive);
        return failureEnd();
      }
      code = file->SetLength(position);
      if (code != kStorageNoError) {
        Caution(code, 2, interactive);
        return failureEnd();
      }
    }
    written = !hooks.checkWrittenFile || hooks.checkWrittenFile();
  }
  if (!written) {
    ShowSaveAlertText(kSaveFailedText, advice, true);
    return failureEnd();
  }

  // After a good write.
  bool success = true;
  if (swapping) {
    TFileSaveRequest request;
    request.fFile.Assign(w.fFile);
    request.fOpenFile = std::move(w.fOpenFile);
    request.fOpenFileWord = w.fOpenFileWord;
    swap.CompleteSaveProcess(request, true);
    w.fFile.Assign(request.fFile);
    w.fOpenFile = std::move(request.fOpenFile);
    w.fOpenFileWord = request.fOpenFileWord;
    w.fHasFile = 1;
    success = swap.Succeeded();
  } else if (newFileBranch) {
    // The new file and its name reach the disk.
    if (TXFileStorageAccess* file = w.fOpenFile.get()) file->Flush();
    TXString folder;
    w.fFile.GetFolderPath(folder);
    if (!folder.IsEmpty()) hostfs::SyncFolder(folder.fText);
  }
  if (newFileBranch) {
    if (kind == kFileCommandSaveTemplate) {
      CloseDocumentFile(w.fOpenFile);
      w.fHasFile = 0;
      MakeUntitledName(w.fFile);
    }
    if (!(copyMode && hadFile) && kind != kFileCommandSaveCopyAs)
      SetDocumentTitle(NameOf(w.fFile), !gHiddenDocumentMode);
  }
  if (!copyMode && kind != kFileCommandSaveCopyAs && success) w.MarkClean();
  if (kind != kFileCommandSaveCopyAs) {
    bool autoSave = false, toBackup = false;
    int16_t interval = 0;
    if (hooks.autoSavePreferences) hooks.autoSavePreferences(autoSave, interval, toBackup);
    if (!autoSave || !toBackup || kind == kFileCommandAutoSaveCopy) {
      w.fAutoSaveDue = (hooks.activityCount ? hooks.activityCount() : 0) + interval;
      w.fAutoSaveMark = -1;
      w.fAutoSaveCount = 0;
    }
  }
  if (copyMode || (kind == kFileCommandSaveCopyAs && newFileBranch)) {
    // The window goes back to its own file, held open again.
    CloseDocumentFile(w.fOpenFile);
    w.fFile.Assign(oldFile);
    w.fOpenFileWord = oldWord;
    w.fHasFile = hadFile;
    if (hadFile) OpenDocumentFile(oldFile, false, w.fOpenFile, nullptr, nullptr, false, interactive, false);
  }
  result = success ? kSaveDone : kSaveNotSaved;
  // Containers being edited get their edit state back.
  if (restoreEditState) restoreEditState();
  if (newFileBranch && hooks.writeFilingLogEntry) hooks.writeFilingLogEntry(kFilingLogSaved, NameOf(w.fFile), oldName);
  gFileBeingSaved = nullptr;
  return result;
}

bool CloseOrSaveDocument(int16_t kind, bool& cancelled, bool interactive, const TFileIdentifier* target,
                         bool keepExisting) {
  if (gCurrentDocWindowIndex < 1 || gCurrentDocWindowIndex > gOpenDocWindowCount) return false;
  auto& hooks = SaveHooks();
  TDocumentWindowRecord& w = GetCurrentDocumentWindowRecord();
  LogCommand(kind, w);

  if (hooks.resetWaitCursor) hooks.resetWaitCursor();
  if (hooks.closeInPlaceText) hooks.closeInPlaceText();

  auto closeWindow = [&]() {
    if (!gHiddenDocumentMode && hooks.creationToolInteractionRunning && hooks.creationToolInteractionRunning())
      gRequestDispatcher().SendRequest(MakeRequestCode("rtpt"), 0);
    const TXString name = NameOf(w.fFile);
    if (w.fHasFile) {
      const bool handedOver = gHiddenDocumentMode && hooks.handOverToReferenceUpdater &&
                              hooks.handOverToReferenceUpdater(w.fOpenFile);
      if (!handedOver) CloseDocumentFile(w.fOpenFile);
      w.fOpenFile.reset();
    }
    w.fHasFile = 0;
    if (hooks.writeFilingLogEntry) hooks.writeFilingLogEntry(kFilingLogClosed, name, TXString());
    if (gCurrentDrawing && !gHiddenDocumentMode && hooks.dropSnappingState) hooks.dropSnappingState();
    CloseDocumentWindow(gCurrentDocWindowIndex);
    gRequestDispatcher().PostRequest(MakeRequestCode("DOCC"), 0);
    return true;
  };

  switch (kind) {
    case kFileCommandClose: {
      if (gHiddenDocumentMode || !w.IsDirty()) return closeWindow();
      if (!interactive || (hooks.isAutomatedTestRun && hooks.isAutomatedTestRun())) return closeWindow();
      const int answer = hooks.askSaveChanges ? hooks.askSaveChanges(NameOf(w.fFile)) : -1;
      if (answer < 0) return closeWindow();
      if (answer == 3) {
        cancelled = true;
        return false;
      }
      if (answer != 1) return closeWindow();
      SetUndoOption(kUndoOptionLeavingEditContainer);
      if (hooks.exitEditContainer) hooks.exitEditContainer();
      ClearUndoOption(kUndoOptionLeavingEditContainer);
      const int16_t saved = SaveDocument(false, kind, keepExisting, false, interactive, nullptr);
      if (saved == kSaveDone) return closeWindow();
      // The close is cancelled; the window stays open with its document.
      cancelled = true;
      return false;
    }
    case kFileCommandResave:
    case kFileCommandAutoResave: {
      if (hooks.isSaveBlockedByEditContext && hooks.isSaveBlockedByEditContext()) {
        if (interactive) Alert(kAlertSaveRefusedByEditContext, interactive);
        cancelled = true;
        return false;
      }
      const int16_t saved = SaveDocument(false, kind, keepExisting, false, interactive, nullptr);
      if (saved == kSaveDone) return true;
      if (saved == kSaveCancelled) {
        cancelled = true;
        return false;
      }
      // Not saved: the same call goes on as saving-as.
      kind = kFileCommandSaveAs;
      LogCommand(kind, w);
      [[fallthrough]];
    }
    case kFileCommandSaveAs:
    case kFileCommandSaveTemplate:
    case kFileCommandQuietSave:
    case kFileCommandSaveCopyAs:
    case kFileCommandAutoSaveCopy:
    case kFileCommandQuietSaveAs: {
      if (hooks.isSaveBlockedByEditContext && hooks.isSaveBlockedByEditContext()) {
        if (interactive) Alert(kAlertSaveRefusedByEditContext, interactive);
        cancelled = true;
        return false;
      }
      if (!gHiddenDocumentMode && hooks.setToolCursor) hooks.setToolCursor(kArrowToolCursor);
      const bool ownTarget = !target || (w.fHasFile && SameFile(*target, w.fFile));
      bool adopt = true, toNew = true;
      if (kind == kFileCommandAutoSaveCopy || gHiddenDocumentMode ||
          ((kind == kFileCommandSaveCopyAs || kind == kFileCommandQuietSaveAs) && w.fHasFile && ownTarget))
        adopt = false;
      if (gHiddenDocumentMode || (kind == kFileCommandQuietSaveAs && ownTarget)) toNew = false;
      const int16_t saved = SaveDocument(adopt, kind, keepExisting, toNew, interactive, target);
      if (saved == kSaveDone && kind != kFileCommandSaveCopyAs && kind != kFileCommandAutoSaveCopy) {
        bool autoSave = false, toBackup = false;
        int16_t interval = 0;
        if (hooks.autoSavePreferences) hooks.autoSavePreferences(autoSave, interval, toBackup);
        TFileIdentifier backup;
        if (autoSave && toBackup && w.fHasFile && w.fFile.Exists() && !gBackgroundFilingMode &&
            hooks.makeBackupFileName && hooks.makeBackupFileName(w.fFile, backup))
          CopyToBackup(w.fFile, backup);
      }
      if (!gHiddenDocumentMode && hooks.setAppCursor) hooks.setAppCursor(kAfterSaveAppCursor);
      if (saved == kSaveDone) return true;
      if (saved == kSaveCancelled) cancelled = true;
      return false;
    }
    default:
      return false;
  }
}
