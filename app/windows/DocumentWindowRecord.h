// The per-window records of the document windows (numbered 1 to 18), as far
// as code below the application shell reads them.
//
// Inline only, so that the object model can reach them without linking the
// application shell.
#pragma once

#include "foundation/files/FileIdentifier.h"
#include "foundation/files/StorageAccess.h"
#include "foundation/strings/TXString.h"
#include "model/filing/DrawingRecord.h"

#include <cstdint>
#include <memory>

class TRegenerationManager;

constexpr int kDocumentWindowSlots = 18;

// The number of window view switches a document carries (file header and
// the document's view record).
constexpr int kWindowViewSwitchCount = 10;

struct TDocumentWindowRecord {
  // Window state that object walks save on entry and put back on exit.
  int16_t fWalkState[4] = {0, 0, 0, 0};

  // --- Filing -------------------------------------------------------------
  // The drawing shown in the window; its fDocumentHeader is the window's
  // document header node (type 32), the first node of the document's
  // top-level list. gCurrentDrawing points here while the window is current.
  TDrawingRecord fDrawing;
  uint8_t fHasFile = 0;   // the window belongs to a file on disk
  TFileIdentifier fFile;  // the window's file; for an untitled window only its name
  // The storage access through which the window holds its file open; null
  // when not open. Owned by the record.
  std::unique_ptr<TXFileStorageAccess> fOpenFile;
  int16_t fOpenFileWord = -1;  // kept and restored together with the open file
  uint8_t fInUse = 0;          // the slot holds a window
  uint8_t fLoaded = 0;         // the window's document has been read completely
  uint8_t fReady = 0;          // the document is read and the window is ready
  uint8_t fTitleSet = 0;       // the window's title has been set
  uint8_t fNewerFormat = 0;    // the document came from a format value above 140
  // Texts that the writer copies into the file header.
  TXString fCreatorText;
  TXString fSecondaryText;
  // Changes since the last save.
  int32_t fChangeCount[2] = {0, 0};
  uint8_t fChangeFlag[2] = {0, 0};
  // Auto-save schedule: due point, mark and count.
  int32_t fAutoSaveDue = 15;
  int32_t fAutoSaveMark = -1;
  int32_t fAutoSaveCount = 0;
  // The document window's client rectangle: top, left, bottom, right.
  int16_t fWindowRect[4] = {0, 0, 0, 0};
  int16_t fWindowNumber = 0;  // 1 to 18 once set up
  int16_t fWindowSerial = 0;  // serial number of the window's set-up
  // The window's view switches, taken from the file when there is one.
  uint8_t fViewSwitches[kWindowViewSwitchCount] = {};
  // Per-window values the window set-up gives their start values.
  int32_t fStartValue1122 = 0;
  double fStartValue1130 = 0.0;
  int32_t fStartValue1138 = -1;
  uint8_t fByte502 = 0;
  int32_t fValue496 = 0;
  // Objects of the subsystems the window set-up makes for the window (view
  // bar, view stack, controller, snapping state); owned by those subsystems,
  // null until made.
  void* fViewBar = nullptr;
  void* fViewStack = nullptr;
  void* fController = nullptr;
  std::unique_ptr<uint8_t[]> fSnappingState;
  // The host view that shows the window (a widget of the shell), or null.
  void* fHostView = nullptr;
  // The window's regeneration manager (drawing/regeneration), made with the
  // drawing view and destroyed with it; null without a view.
  TRegenerationManager* fRegenerationManager = nullptr;

  // Empty state before a window is set up: no file, not in use, no document.
  // The document's nodes are not disposed of here (the close does that).
  void Reset() {
    const int16_t walk[4] = {fWalkState[0], fWalkState[1], fWalkState[2], fWalkState[3]};
    *this = TDocumentWindowRecord{};
    for (int i = 0; i < 4; ++i) fWalkState[i] = walk[i];
  }

  // Dirty when either change count or either change flag is set.
  bool IsDirty() const { return fChangeCount[0] || fChangeCount[1] || fChangeFlag[0] || fChangeFlag[1]; }
  void MarkClean() {
    fChangeCount[0] = fChangeCount[1] = 0;
    fChangeFlag[0] = fChangeFlag[1] = 0;
  }
};

inline TDocumentWindowRecord gDocumentWindowRecords[kDocumentWindowSlots];

// The record of a window by 0-based index, clamped to the 18 slots.
inline TDocumentWindowRecord& GetDocumentWindowRecord(int index) {
  if (index < 0) index = 0;
  if (index >= kDocumentWindowSlots) index = kDocumentWindowSlots - 1;
  return gDocumentWindowRecords[index];
}

// The record of the current window: a window number below 1 uses the first
// slot, above 18 the last.
inline TDocumentWindowRecord& GetCurrentDocumentWindowRecord() {
  return GetDocumentWindowRecord(gCurrentDocWindowIndex - 1);
}
