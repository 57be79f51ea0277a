// The tool cursor and the smart cursor's remembered state, as far as the
// undo system sets and clears them around undo and redo.
//
// Inline only, so that the undo system reaches them without linking the tool
// code. The snapping code keeps its caches and cues in the state below.
#pragma once

#include "model/geometry/WorldGeometry.h"

#include <cstdint>

struct TSmartCursorState {
  bool exists = false;
  int32_t cachedPoints = 0;  // snap points remembered for the current view
  int32_t cues = 0;          // cues shown for them
  bool everyMove = false;    // the current tool sees every mouse move
  int32_t trackingMode = 0;  // program variable 402
  int32_t snapState = 0;     // program variable 403
  int32_t trackingFlags = 0; // program variable 404
  int32_t pendingCueDisplay = 0;  // cues waiting to be shown
  bool perpendicularSnap = false; // snapping to perpendicular points
  bool secondSnap = false;        // the second snap of a pair
  WorldPt3 referencePoint = WorldPt3();  // the point cues refer to
  WorldPt3 datum = WorldPt3();           // the datum position
};

// What a tool keeps of the smart cursor while it runs: the state at the
// moment it started, so that its snapping refers to where it began.
using TSmartCursorSnapshot = TSmartCursorState;

inline TSmartCursorState gSmartCursorState;
inline int16_t gToolCursorId = 0;

// Sets the mouse cursor by id (the two further arguments are unused).
inline void SetToolCursor(int16_t cursorId, int = 0, int = 0) { gToolCursorId = cursorId; }
inline int16_t GetToolCursorId() { return gToolCursorId; }

// Drops the cues waiting to be shown in the current window.
inline void ClearSmartCursorPending() { gSmartCursorState.pendingCueDisplay = 0; }

// Clears the current window's smart-cursor caches and cues when the state exists.
inline void ResetSmartCursorState() {
  if (!gSmartCursorState.exists) return;
  gSmartCursorState.cachedPoints = 0;
  gSmartCursorState.cues = 0;
}
