// Two lookups that viewports use: the view settings a viewport takes over
// from the current drawing, and the reference context (node type 30) of the
// document that a viewport shows.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <vector>

// The part of a viewport's view settings that comes from the current
// drawing's program variables 72, 66, 67 and 47.
struct TViewportViewSettings {
  double fRenderAngle = 0.0;      // 72: degrees, 0 to 90
  uint8_t fRenderOptionByte = 0;  // 66
  int16_t fRenderOptionLevel = 0; // 67: 1 to 4
  uint8_t fOptionBit14 = 0;       // 47: Boolean
};

// What a viewport keeps of the document it shows: the reference kind (1: the
// current drawing itself) and, for a referenced document, the chain of
// reference ids through which its context came.
struct TViewportReferenceRecord {
  int16_t fReferenceKind = 0;
  std::vector<int32_t> fPath;
};

constexpr int16_t kViewportOwnDocument = 1;

// Fills the four fields, in order, from the program variables; a field whose
// variable is not answered (no current drawing) is left as it was.
void GetViewSettingsForViewport(TViewportViewSettings* settings);

// The context of the document a viewport shows. Null without a record or a
// current drawing. Kind 1: the current drawing's own context. Otherwise the
// first context in the document's list of contexts for the reference index
// whose stored chain is the record's path; null when none is.
ObjectHandle FindReferenceNodeForViewport(const TViewportReferenceRecord* record, int16_t documentIndex);
