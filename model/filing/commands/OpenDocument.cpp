#include "model/filing/commands/OpenDocument.h"

#include "foundation/platform/UserLog.h"
#include "model/filing/commands/DocumentFileAccess.h"
#include "model/filing/commands/DocumentNames.h"
#include "model/filing/commands/DocumentWindowSetup.h"
#include "model/filing/commands/DocumentWindowSlots.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/commands/FilingModes.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/read/AllGet.h"
#include "model/filing/write/NativeWriter.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/NameTable.h"
#include "model/undo/UndoManager.h"
#include "model/undo/UndoPrimitive.h"

#include <cmath>
#include <ctime>
#include <vector>

namespace {

constexpr long kIncompleteRecordSize = 1576;
constexpr int kIncompleteRecordType = 80;

// Restores a byte when the scope ends.
class TByteRestorer {
 public:
  explicit TByteRestorer(uint8_t& value) : fValue(value), fSaved(value) {}
  ~TByteRestorer() { fValue = fSaved; }

 private:
  uint8_t& fValue;
  uint8_t fSaved;
};

TXString FileName(const TFileIdentifier& file) {
  TXString name;
  file.GetNameWithExtension(name);
  return name;
}

// "Created: " and the current date and time, at most 30 characters of them.
TXString CreatedText() {
  char when[31] = {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  TXString text("Created: ");
  text += when;
  return text;
}

// Every object of the lists below the header loses its undo marks of the
// last session and is marked as present since the open.
void ResetUndoMarks(ObjectHandle header) {
  std::vector<ObjectHandle> pending;
  if (ObjectHandle aux = GetNodeAuxList(header)) pending.push_back(aux);
  if (ObjectHandle child = GetNodeFirstChild(header)) pending.push_back(child);
  // Bounded: a tree of more nodes than this is not walked further.
  long budget = 50'000'000;
  while (!pending.empty() && budget-- > 0) {
    ObjectHandle h = pending.back();
    pending.pop_back();
    for (; h && budget-- > 0; h = GetNodeNext(h)) {
      if (NodeRecord* n = NodeOf(h)) n->fLink = uint16_t((n->fLink & ~kLinkUndoMask) | kUndoMarkInserted);
      if (ObjectHandle aux = GetNodeAuxList(h)) pending.push_back(aux);
      if (HasChildList(h))
        if (ObjectHandle child = GetNodeFirstChild(h)) pending.push_back(child);
    }
  }
}

// What every successful open ends with.
bool CommonTail(int16_t kind, TOpenFileRecord& record, uint8_t* incomplete) {
  TDocumentWindowRecord* w = CurrentDocumentWindow();
  if (w && record.fOpened) {
    ObjectHandle header = w->fDrawing.fDocumentHeader;
    ClearUndoOption(kUndoOptionOpening);
    if (incomplete && *incomplete) {
      ObjectHandle node = nullptr;
      NewObjectNode(kIncompleteRecordSize, kIncompleteRecordType, false, &node);
      if (node) InsertObject(node, kInsertLastAttached, header);
    }
    ResetUndoMarks(header);
    if (!gHiddenDocumentMode) {
      gRequestDispatcher().SendRequest(MakeRequestCode("P3DV"), uint32_t(gCurrentDocWindowIndex));
      ResetWindowUndoManager(gCurrentDocWindowIndex);
    }
  }
  (void)kind;
  return record.fOpened != 0;
}

bool OpenNewUntitled(TOpenFileRecord& record, uint8_t* incomplete) {
  if (!CreateDocumentWindow(nullptr, false, nullptr)) return false;
  TDocumentWindowRecord* w = CurrentDocumentWindow();
  if (!w) return false;
  EnsureFontTable(w->fDrawing.fDocumentHeader);
  MakeUntitledName(w->fFile);
  SetDocumentTitle(FileName(w->fFile), !gHiddenDocumentMode);
  w->fCreatorText = record.fHeader.fCreatorText;
  w->fSecondaryText = CreatedText();
  LogMessage(6, "FILING: New document '%s'\n", FileName(w->fFile).fText);
  record.fOpened = 1;
  if (incomplete) *incomplete = 1;
  return true;
}

bool OpenFile(TOpenFileRecord& record, uint8_t* incomplete, bool interactive) {
  TFilingCommandHooks& hooks = FilingCommandHooks();
  TByteRestorer keepRefresh(gSuspendWindowRefresh);
  gSuspendWindowRefresh = 1;
  const int16_t error = SniffDocumentFile(record);
  int found = -1;
  bool accepted = true;
  if (error == 0 && record.fFormatValue < kCurrentFormatValue && record.fFile.Exists()) {
    if (!gHiddenDocumentMode && !gBatchConvertingFile && interactive) {
      int choice = 0;
      uint8_t conversions[3] = {0, 0, 0};
      accepted = hooks.askOlderFileQuestion(record.fFile, record.fFile.IsReadOnly(), record.fFormatValue, choice,
                                            conversions);
      if (accepted) {
        gConvertedDocumentGetsNewName = choice == 0 ? 1 : 0;
        for (int i = 0; i < 3; ++i) gOlderFileConversions[i] = conversions[i];
      }
    }
    if (!gHiddenDocumentMode) {
      found = FindWindowForFile(record.fFile, true);
      gOpeningOlderFile = 1;
    }
  } else {
    found = FindWindowForFile(record.fFile, false);
    gOpeningOlderFile = 0;
  }
  if (found >= 0 && !gHiddenDocumentMode) {
    hooks.bringWindowToTop(gDocumentWindowRecords[found]);
    return false;
  }
  // Refusals.
  if (error != 0) {
    hooks.cautionError(error, kCautionContextOpen, interactive);
    return false;
  }
  int alert = 0;
  if (record.fRecognition == kUnreadableNativeDocument) {
    alert = kAlertUnreadableFormat;
  } else if (record.fRecognition == kNotNativeDocument) {
    alert = kAlertNotNativeDocument;
  } else if (record.fFormatValue < kFormatValue61) {
    alert = kAlertFormatTooOld;
  } else if (record.fFormatValue > kCurrentFormatValue) {
    alert = kAlertNotNativeDocument;
  } else if (record.fTextEncoding) {
    alert = kAlertUnicodeTexts;
  }
  if (alert) {
    hooks.alert(alert, interactive);
    return false;
  }
  if (gOpeningOlderFile && interactive && !gBatchConvertingFile && !accepted) return false;

  if (!OpenFileIntoNewWindow(nullptr, record, incomplete, interactive, gOpeningOlderFile != 0)) return false;
  TXString name = FileName(record.fFile);
  LogMessage(6, "FILING: Opened '%.63s'\n", name.fText);
  if (!gHiddenDocumentMode) hooks.refreshDataBar();
  return true;
}

bool Revert(TOpenFileRecord& record, uint8_t* incomplete, bool interactive) {
  TFilingCommandHooks& hooks = FilingCommandHooks();
  TDocumentWindowRecord* w = CurrentDocumentWindow();
  if (!w) {
    hooks.alert(kAlertRevertFailed, interactive);
    return false;
  }
  if (!w->fHasFile) {
    hooks.alert(kAlertRevertFailed, interactive);
    return false;
  }
  record.fFile = w->fFile;
  CloseDocumentFile(w->fOpenFile);
  w->fHasFile = 0;
  const int16_t error = SniffDocumentFile(record);
  if (error != 0) {
    hooks.cautionError(error, kCautionContextOpen, interactive);
    hooks.alert(kAlertRevertFailed, true);
    return false;
  }
  if (record.fRecognition != kNativeDocument) {
    hooks.alert(kAlertRevertFailed, interactive);
    return false;
  }
  int16_t rect[4];
  std::copy(w->fWindowRect, w->fWindowRect + 4, rect);
  const bool hasRect = rect[0] < rect[2] && rect[1] < rect[3];
  CloseDocumentWindow(gCurrentDocWindowIndex);
  gRequestDispatcher().PostRequest(MakeRequestCode("DOCC"), 0);
  if (!OpenFileIntoNewWindow(hasRect ? rect : nullptr, record, incomplete, interactive, false)) {
    hooks.alert(kAlertRevertFailed, interactive);
    return false;
  }
  if (!gHiddenDocumentMode) hooks.refreshDataBar();
  return true;
}

}  // namespace

bool OpenDocument(int16_t kind, const TFileIdentifier& file, uint8_t* incomplete, bool interactive) {
  TOpenFileRecord record;
  InitOpenFileRecord(record);
  record.fFile = file;
  if (incomplete) *incomplete = 0;
  switch (kind) {
    case kFileNewUntitled:
    case kFileNewFromTemplate:
      // Without a default template a new document is an untitled one.
      if (!OpenNewUntitled(record, incomplete)) return false;
      break;
    case kFileOpen:
      if (!OpenFile(record, incomplete, interactive)) return false;
      break;
    case kFileRevert:
      if (!Revert(record, incomplete, interactive)) return false;
      break;
    default:
      return false;
  }
  return CommonTail(kind, record, incomplete);
}

bool OpenFileIntoNewWindow(const int16_t* rect, TOpenFileRecord& record, uint8_t* incomplete, bool interactive,
                           bool olderFile) {
  TFilingCommandHooks& hooks = FilingCommandHooks();
  const int remembered = gCurrentDocWindowIndex;
  auto giveUp = [&](const char* why) {
    if (why) LogMessage(5, "%s\n", why);
    if (TDocumentWindowRecord* w = CurrentDocumentWindow()) {
      w->fTitleSet = 0;
      CloseDocumentWindow(gCurrentDocWindowIndex);
    }
    SelectDocumentWindow(remembered);
    return false;
  };
  // The window rectangle stored in the file, when it is a rectangle.
  int16_t saved[4] = {0, 0, 0, 0};
  bool flag = false;
  if (!rect && !gHiddenDocumentMode && ReadSavedWindowRect(record.fFile, record.fFormatValue, saved, &flag) &&
      saved[0] < saved[2] && saved[1] < saved[3])
    rect = saved;
  if (!CreateDocumentWindow(rect, record.fFormatValue > kFormatValue140, &record)) return false;
  TDocumentWindowRecord* w = CurrentDocumentWindow();
  if (!w) return false;
  w->fReady = 0;

  std::unique_ptr<TXFileStorageAccess> open;
  bool readOnly = false;
  bool special = false;
  if (!OpenDocumentFile(record.fFile, false, open, &readOnly, &special, record.fFormatValue == kCurrentFormatValue,
                        interactive, false))
    return giveUp(nullptr);
  uint64_t length = 0;
  if (open->GetLength(length) != kStorageNoError) {
    CloseDocumentFile(open);
    return giveUp("FILING: File read failed");
  }
  if (interactive && !special && !gHiddenDocumentMode) hooks.addRecentFile(record.fFile);
  w->fFile = record.fFile;
  w->fHasFile = 1;
  w->fOpenFile = std::move(open);
  w->fOpenFileWord = -1;
  LogMessage(6, "FILING: Opening file '%s'\n", FileName(record.fFile).fText);
  SetUndoOption(kUndoOptionOpening);

  record.fRead.fFile = w->fOpenFile.get();
  record.fRead.fFormatValue = int16_t(record.fFormatValue);
  if (!OpenDocumentContents(record, incomplete, interactive)) return giveUp("FILING: File read failed");

  w = CurrentDocumentWindow();
  ObjectHandle header = w->fDrawing.fDocumentHeader;
  WriteNodeField<uint8_t>(header, 443, 0);
  SetDocumentTitle(FileName(w->fFile), !gHiddenDocumentMode);
  uint16_t flags = 0;
  if (ReadNodeField(header, kHeaderFlagWordOffset, &flags) && (flags & 0x2))
    WriteNodeField<uint16_t>(header, kHeaderFlagWordOffset, uint16_t(flags & ~0x2));
  if (!gHiddenDocumentMode) {
    SetZoomFromHeader(header);
    SizeTDWindow(w->fWindowRect);
  }
  gRequestDispatcher().PostRequest(MakeRequestCode("wpch"), 0);
  if (readOnly || special) {
    CloseDocumentFile(w->fOpenFile);
    w->fHasFile = 0;
    if (!olderFile && !gHiddenDocumentMode) {
      MakeUntitledName(w->fFile);
      SetDocumentTitle(FileName(w->fFile), true);
    }
    if (readOnly && !gHiddenDocumentMode) hooks.bringWindowToTop(*w);
  }
  LogMessage(5, "FILING: File read finished successfully\n");
  ClearUndoOption(kUndoOptionOpening);
  return true;
}

bool OpenDocumentContents(TOpenFileRecord& record, uint8_t* incomplete, bool interactive) {
  TDocumentWindowRecord* w = CurrentDocumentWindow();
  if (!w) return false;
  // The reader replaces the empty document that the window set-up made (and
  // disposes of it) with the document of the file.
  uint8_t damaged = 0;
  const bool read = TDFileGet_AllGet(record, &damaged, interactive);
  if (incomplete) *incomplete = damaged;
  if (!read) return false;
  record.fOpened = 1;
  w->fReady = 1;
  return true;
}
