// The per-window records of the document windows (numbered 1 to 18), as far
// as code below the application shell reads them.
//
// Inline only, so that the object model can reach them without linking the
// application shell.
#pragma once

#include "model/filing/DrawingRecord.h"

#include <cstdint>

constexpr int kDocumentWindowSlots = 18;

struct TDocumentWindowRecord {
  // Window state that object walks save on entry and put back on exit.
  int16_t fWalkState[4] = {0, 0, 0, 0};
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
