#include "model/filing/commands/DocumentWindowSlots.h"

#include "foundation/platform/UserLog.h"
#include "model/filing/commands/DocumentFileAccess.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/read/DocumentFileReader.h"
#include "model/filing/read/AllGet.h"
#include "model/filing/write/NativeWriter.h"
#include "model/objects/ObjectLists.h"
#include "model/undo/NameTable.h"
#include "model/undo/UndoManager.h"

#include <cstring>

namespace {

bool SlotInUse(int index) { return gDocumentWindowRecords[index].fInUse != 0; }

void UpdateWindowCount() { gOpenDocWindowCount = CountOpenDocumentWindows() > 0 ? kDocumentWindowSlots : 0; }

}  // namespace

bool FileIdentifiersEqual(const TFileIdentifier& a, const TFileIdentifier& b) {
  if (!a.IsValid() || !b.IsValid()) return false;
  const char* pa = a.GetFullPathCStr();
  const char* pb = b.GetFullPathCStr();
  return pa && pb && std::strcmp(pa, pb) == 0;
}

int CountOpenDocumentWindows() {
  int count = 0;
  for (int i = 0; i < kDocumentWindowSlots; ++i) count += SlotInUse(i) ? 1 : 0;
  return count;
}

int CountFreeWindows() { return kDocumentWindowSlots - CountOpenDocumentWindows(); }

bool FindHighestFreeWindow(int16_t* number) {
  for (int n = kDocumentWindowSlots; n >= 1; --n) {
    if (!SlotInUse(n - 1)) {
      if (number) *number = int16_t(n);
      return true;
    }
  }
  if (number) *number = 0;
  return false;
}

int FindWindowForFile(const TFileIdentifier& file, bool anyWindow) {
  for (int i = 0; i < kDocumentWindowSlots; ++i) {
    const TDocumentWindowRecord& w = gDocumentWindowRecords[i];
    if (!w.fInUse || !w.fLoaded) continue;
    if (!anyWindow && !w.fHasFile) continue;
    if (FileIdentifiersEqual(w.fFile, file)) return i;
  }
  return -1;
}

bool IsFileOpenInOtherWindow(int windowNumber, const TFileIdentifier& file) {
  for (int n = 1; n <= kDocumentWindowSlots; ++n) {
    if (n == windowNumber) continue;
    const TDocumentWindowRecord& w = gDocumentWindowRecords[n - 1];
    if (w.fInUse && FileIdentifiersEqual(w.fFile, file)) return true;
  }
  return false;
}

TDocumentWindowRecord* DocumentWindowByNumber(int windowNumber) {
  if (windowNumber < 1 || windowNumber > kDocumentWindowSlots) return nullptr;
  return &gDocumentWindowRecords[windowNumber - 1];
}

TDocumentWindowRecord* CurrentDocumentWindow() {
  TDocumentWindowRecord* w = DocumentWindowByNumber(gCurrentDocWindowIndex);
  return (w && w->fInUse) ? w : nullptr;
}

void SelectDocumentWindow(int windowNumber) {
  TDocumentWindowRecord* w = DocumentWindowByNumber(windowNumber);
  UpdateWindowCount();
  if (!w || !w->fInUse) {
    gCurrentDocWindowIndex = 0;
    gCurrentDrawing = nullptr;
    gCurrentHeaderNode = nullptr;
    SetCurrentDashStyles(nullptr);
    SelectDocumentListContext();
    return;
  }
  gCurrentDocWindowIndex = int16_t(windowNumber);
  gCurrentDrawing = &w->fDrawing;
  gCurrentHeaderNode = w->fDrawing.fDocumentHeader;
  SetCurrentDashStyles(gCurrentHeaderNode);
  if (gOpenDocWindowCount < windowNumber) gOpenDocWindowCount = int16_t(windowNumber);
  SelectDocumentListContext();
}

void SizeTDWindow(const int16_t rect[4]) {
  TDocumentWindowRecord* w = CurrentDocumentWindow();
  if (!w) return;
  std::memcpy(w->fWindowRect, rect, sizeof(w->fWindowRect));
  LogMessage(4, "SizeTDWindow sizing document window (%d, %d)\n", rect[3] - rect[1], rect[2] - rect[0]);
  for (int i = 0; i < 4; ++i) WriteNodeField(w->fDrawing.fDocumentHeader, kHeaderWindowRectOffset + 2 * i, rect[i]);
}

void GetDraftletTDRectProc(int16_t out[4]) {
  TDocumentWindowRecord* w = CurrentDocumentWindow();
  for (int i = 0; i < 4; ++i) out[i] = w ? w->fWindowRect[i] : int16_t(-1);
}

void CloseDocumentWindow(int windowNumber) {
  TDocumentWindowRecord* w = DocumentWindowByNumber(windowNumber);
  if (!w || !w->fInUse) return;
  const bool wasCurrent = gCurrentDocWindowIndex == windowNumber;
  CloseDocumentFile(w->fOpenFile);
  w->fHasFile = 0;
  FilingCommandHooks().closeDocumentView(*w);
  // The history goes first: its primitives hold nodes of the document.
  DestroyWindowUndoManager(windowNumber);
  if (wasCurrent) {
    gCurrentDrawing = nullptr;
    gCurrentHeaderNode = nullptr;
    SetCurrentDashStyles(nullptr);
    SelectDocumentListContext();
  }
  ObjectHandle header = w->fDrawing.fDocumentHeader;
  w->fDrawing.fDocumentHeader = nullptr;
  w->fDrawing.fNameTables.reset();
  if (header) DisposeObjectTree(header);
  w->Reset();
  UpdateWindowCount();
  if (wasCurrent) {
    int next = 0;
    for (int n = kDocumentWindowSlots; n >= 1 && !next; --n)
      if (gDocumentWindowRecords[n - 1].fInUse) next = n;
    SelectDocumentWindow(next);
  }
}
