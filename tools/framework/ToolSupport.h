// Small operations shared by tools: routing tool events to an action
// handler, the vertices of a regular polygon, the hover pick under the mouse
// and the tile-editing flag and feedback record.
#pragma once

#include "drawing/curves/ArcGeometry.h"
#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <vector>

// An object that receives tool events through numbered operations (the
// interactive-points and plug-in object tools). Every operation answers a
// status; the defaults answer 0.
class TToolActionHandler {
 public:
  virtual ~TToolActionHandler() = default;
  // slot numbers 1 to 20, in the order of the table in ToolSupport.cpp
  virtual int32_t OnSlot(int32_t slot, intptr_t object, intptr_t argument, intptr_t* result, intptr_t extra) = 0;
};

// Sends a tool event to the operation of the action handler that takes it;
// 2 without a handler or for an event no operation takes.
int32_t DispatchToolEventToActionHandler(TToolActionHandler* handler, int32_t event, intptr_t object,
                                         intptr_t argument, intptr_t* result, intptr_t extra);
// The operation slot an event goes to (0: answered 0 without a call, -1:
// answered 2).
int32_t ActionHandlerSlotForEvent(int32_t event);

// Regular polygon of n vertices from two points. Mode 3: P and Q are the
// ends of one edge (sideFlag: the polygon lies on the other side); mode 2: P
// the centre and Q the middle of an edge; any other: P the centre, Q a
// vertex. False (and nothing written) for fewer than 3 vertices.
bool RegularPolygonVertices(std::vector<WorldPt>& out, const WorldPt& p, const WorldPt& q, int32_t n, int16_t mode,
                            bool sideFlag);

// The hover pick: the object under the mouse (view position) when
// preselection is on. TrackHoverPick also updates the tool's plane mode
// outside interactions; it answers true during an interaction.
void UpdateHoverPick(int16_t v, int16_t h);
bool TrackHoverPick(int16_t v, int16_t h);
ObjectHandle HoverPickedObject();
// Drops an object that is being disposed from the hover pick.
void ForgetHoverObject(ObjectHandle object);
// The picker of the object under a world point. Null: nothing is picked.
using HoverPicker = ObjectHandle (*)(const WorldPt& point);
void SetHoverPicker(HoverPicker picker);

// The current tool's live preview (its handler's interactive drawing).
void ClearToolInteractiveDraw();
// Removes preview object (kind, index), or with the marker flag marker
// (kind, index).
void RemoveInteractiveObject(int16_t kind, int16_t index, bool marker);
// Point marker (101, index) moves to the point.
void MoveInteractiveMarker(const WorldPt& point, int16_t index);
// Line marker (103, index), or (104, index) with the style flag, from p to
// q; nothing when the points are the same.
void DrawInteractiveLine(const WorldPt& p, const WorldPt& q, int16_t index, bool styleFlag);
// Preview arc object (6, 0), or (6, index) in a plane: gets the arc, or goes
// away when the arc sweeps nothing.
void DrawInteractiveArc(const ArcGeometry& arc);
void DrawInteractiveArcAt(const ArcGeometry& arc, int32_t planarRef, int16_t index);

// What an object walk hands to ApplyTransformCallback: the object and the
// transform to apply to it, with its flag.
struct TApplyTransformRecord {
  ObjectHandle object = nullptr;
  TransformMatrix transform;
  bool flag = false;
};
// Transforms an object (the object model's transform by node type); answers
// the walk's result. Null: nothing is transformed and the answer is 0.
using ObjectTransformer = int32_t (*)(ObjectHandle object, const TransformMatrix& transform, bool flag,
                                      int32_t option);
void SetObjectTransformer(ObjectTransformer transformer);
// For object walks: applies the record's transform to its object with the
// option; 0 without a record.
int32_t ApplyTransformCallback(int32_t option, const TApplyTransformRecord* record);

// A break of a wall as the end-point move sees it: its position along the
// wall from the start, its flags and its kind.
struct TWallBreakPosition {
  double position = 0;
  uint16_t flags = 0;
  uint8_t kind = 0;
};
constexpr uint16_t kWallBreakKeepsEnd = 0x2000;
// A wall end moved and the wall's length went from oldLength to newLength:
// inserts and breaks of kinds 1 and 2 keep their place in space, breaks tied
// to the moved end stay at that end, and those that fall off the wall go.
void MoveWallBreaksForEnd(std::vector<TWallBreakPosition>& breaks, bool start, double oldLength, double newLength);

// The tile-editing flag of the tile editing mover, and its feedback record.
bool IsTileEditingActive();
void SetTileEditingActive(bool on);
struct TTileEditingFeedback {
  int16_t kind = 0;
  double first = 0;
  double second = 0;
  int16_t mode = 0;
  int32_t extra = 0;
};
// Stores the feedback while the record exists (tile editing active). A mode
// of 3 or more becomes 1 on a black background, else 2, with the values 0
// and -1.
void SetTileEditingFeedback(int16_t kind, double first, double second, int16_t mode, int32_t extra,
                            bool blackBackground);
const TTileEditingFeedback* TileEditingFeedback();
