// Loci and point marks: construction points (2D loci, node type 17, and 3D
// loci, type 9) are drawn as small crosses; while snapping to loci is on
// their extension lines run across the view; highlighted points get a small
// filled square.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Services of subsystems above the drawing engine; a null entry is the
// answer noted beside it.
struct TLociHooks {
  // Preferences: hide loci, hide loci while a tool works. Null: no
  // preferences record (loci shown).
  bool (*hideLoci)() = nullptr;
  bool (*hideLociWhileToolWorks)() = nullptr;
  // The current tool's kind (0: none). Null: 0.
  int (*currentToolKind)() = nullptr;
  // The redraw context draws loci. Null: true.
  bool (*contextDrawsLoci)() = nullptr;
  // Interactive settings "SnapToLoci" and "SelectionHighlightingMode".
  // Null: off and 0.
  bool (*snapToLoci)() = nullptr;
  int32_t (*selectionHighlightingMode)() = nullptr;
};
TLociHooks& LociHooks();

// A 6-by-6 pixel cross on gDrawPad; the point packs the vertical in the low
// and the horizontal in the high 16 bits.
void DrawCrossMark(uint32_t packedPoint);
uint32_t PackScreenPoint(Point16 p);
bool AreLociShownByPreference();
bool DrawLocus(ObjectHandle locus);
bool DrawLocusTransformed(const TransformMatrix& t, ObjectHandle locus, bool pointOnly);
bool DrawLocus3D(ObjectHandle locus);
// A filled 6-by-6 square at the world point while drawing mode 14 is set and
// the selection highlighting mode is 2.
void DrawHighlightPointMark(const WorldPt& p);
