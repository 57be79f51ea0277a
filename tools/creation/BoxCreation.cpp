#include "tools/creation/BoxCreation.h"

#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "foundation/memory/HandleMemory.h"
#include "model/bounds/Invalidation.h"
#include "model/geometry/LengthConversions.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"
#include "model/undo/SwapPrimitive.h"
#include "model/undo/UndoManager.h"

#include <new>

namespace {

constexpr double kControllerUnitsPerWorldUnit = 25.4;
// The undo event name of a new rectangle (string list 270).
constexpr short kCreateRectangleUndoName = 3;

BoxValuesEditor gValuesEditor = nullptr;

// The side a degenerate stored box gets: 72 screen pixels, or 72 points
// while no drawing gives a zoom.
double DefaultBoxSide() {
  double side = 0;
  PixelsToWorldLengthInto(72, side);
  return side > 0 ? side : PointsToWorldLength(72);
}

}  // namespace

void ToControllerUnits(const WorldPt& in, WorldPt& out) {
  out = WorldPt(in.x * kControllerUnitsPerWorldUnit, in.y * kControllerUnitsPerWorldUnit);
}

void FromControllerUnits(const WorldPt& in, WorldPt& out) {
  out = WorldPt(in.x / kControllerUnitsPerWorldUnit, in.y / kControllerUnitsPerWorldUnit);
}

WorldQuad& RectangleCreationCorners() {
  static WorldQuad corners = WorldQuad::FromRect(WorldRect(0, 0, 0, 0));
  return corners;
}

void StoreBoxCorners(const WorldQuad& corners, WorldQuad& stored) {
  for (int i = 0; i < 4; ++i) {
    ToControllerUnits(corners.corner[i], stored.corner[i]);
    PlanRotationTransformPoint(stored.corner[i]);
  }
}

void LoadBoxCorners(const WorldQuad& stored, WorldQuad& out) {
  for (int i = 0; i < 4; ++i) FromControllerUnits(stored.corner[i], out.corner[i]);
  if ((out.corner[3] - out.corner[2]).Length() == 0) out.corner[3].x = out.corner[2].x + DefaultBoxSide();
  if ((out.corner[0] - out.corner[2]).Length() == 0) out.corner[0].y = out.corner[2].y + DefaultBoxSide();
}

WorldPt SegmentReferenceOffset(int16_t referenceKind, const WorldPt& a, const WorldPt& b) {
  switch (referenceKind) {
    case 2: return (b - a) * 0.5;
    case 0: return (a - b) * 0.5;
    default: return WorldPt(0, 0);
  }
}

void FindExtremePoint(const WorldPt* points, int32_t count, int16_t axis, int16_t which, WorldPt& out) {
  out = points[0];
  if (axis < 0 || axis > 1 || which < 0 || which > 1) return;
  for (int32_t i = 1; i < count; ++i) {
    const double current = axis == 0 ? out.x : out.y;
    const double candidate = axis == 0 ? points[i].x : points[i].y;
    if (which == 0 ? current > candidate : current < candidate) out = points[i];
  }
}

// ---------------------------------------------------------------------------

WorldPt3 MAtNextClickBehavior::GetNextClickOffset(ObjectHandle) { return WorldPt3(0, 0, 0); }

void TObjEditController::SetReferencePoint(int16_t position) {
  if (position >= 0 && position <= 8) fReferencePoint = position;
}

void GetReferencePointOffset(WorldPt& out, const TObjEditController& controller, const WorldRect& bounds) {
  const int column = controller.ReferencePoint() % 3;
  const int row = controller.ReferencePoint() / 3;
  out = WorldPt((column - 1) * bounds.Width() / 2, (1 - row) * bounds.Height() / 2);
}

bool& CreationAtNextClickDefault() {
  static bool atNextClick = false;
  return atNextClick;
}

TCreateBoxController::TCreateBoxController() : fUndoHandler(new (std::nothrow) TAddOnlyPrimitivesUndoHandler) {
  if (!fUndoHandler) SetMemErrorFlag();
}

WorldPt3 TCreateBoxController::GetNextClickOffset(ObjectHandle object) {
  const NodeRecord* node = object ? NodeOf(object) : nullptr;
  if (!node || node->fType < 0 || !NodeTypeHasFlag(node->fType, kTypeHas2DBounds)) return WorldPt3(0, 0, 0);
  WorldRect bounds;
  if (!GetNodeBounds(object, &bounds)) return WorldPt3(0, 0, 0);
  if (!IsPlanRotationActive() && node->fType == kRectNode) {
    WorldQuad quad = WorldQuad::FromRect(bounds);
    TBoxNodeHandler(object).GetCorners(&quad);
    GetQuadBounds(quad, bounds);
  }
  WorldPt offset;
  GetReferencePointOffset(offset, *this, bounds);
  return WorldPt3(offset.x, offset.y, 0);
}

TBoxCreationValues TCreateBoxController::GetValues() const {
  WorldQuad q;
  LoadBoxCorners(RectangleCreationCorners(), q);
  TBoxCreationValues v;
  v.width = (q.corner[3] - q.corner[2]).Length();
  v.height = (q.corner[0] - q.corner[2]).Length();
  const WorldPt centre = (q.corner[0] + q.corner[3]) * 0.5;
  const WorldPt d = (q.corner[3] - q.corner[2]).GetNormalized();
  const WorldPt n = d.Perpendicular(false);
  const int column = ReferencePoint() % 3, row = ReferencePoint() / 3;
  v.position = centre + d * ((column - 1) * v.width / 2) + n * ((1 - row) * v.height / 2);
  return v;
}

bool TCreateBoxController::SetValues(const TBoxCreationValues& v) {
  if (!(v.width > 0) || !(v.height > 0)) return false;
  WorldQuad q;
  LoadBoxCorners(RectangleCreationCorners(), q);
  const WorldPt d = (q.corner[3] - q.corner[2]).GetNormalized();
  const WorldPt n = d.Perpendicular(false);
  const int column = ReferencePoint() % 3, row = ReferencePoint() / 3;
  const WorldPt centre = v.position - d * ((column - 1) * v.width / 2) - n * ((1 - row) * v.height / 2);
  q.corner[2] = centre - d * (v.width / 2) - n * (v.height / 2);
  q.corner[3] = q.corner[2] + d * v.width;
  q.corner[0] = q.corner[2] + n * v.height;
  q.corner[1] = q.corner[3] + n * v.height;
  // The values are those the view shows: stored as they stand.
  for (int i = 0; i < 4; ++i) ToControllerUnits(q.corner[i], RectangleCreationCorners().corner[i]);
  return true;
}

void TCreationFunctions::LoadFromObject(ObjectHandle) {
  if (auto* behaviour = dynamic_cast<MAtNextClickBehavior*>(fController.get()))
    CreationAtNextClickDefault() = behaviour->AtNextClick();
}

TCreateBoxFunctions::TCreateBoxFunctions() {
  fController.reset(new (std::nothrow) TCreateBoxController);
  if (!fController) SetMemErrorFlag();
}

TCreateBoxController* TCreateBoxFunctions::BoxController() const {
  return static_cast<TCreateBoxController*>(fController.get());
}

ObjectHandle TCreateBoxFunctions::Create() {
  ObjectHandle h = nullptr;
  CreateObject(kRectNodeSize, kRectNode, true, &h, kActiveClass);
  if (!h) return nullptr;
  WorldQuad q;
  LoadBoxCorners(RectangleCreationCorners(), q);
  const double width = (q.corner[3] - q.corner[2]).Length();
  const double height = (q.corner[0] - q.corner[2]).Length();
  WorldPt direction = (q.corner[3] - q.corner[2]).GetNormalized();
  WorldPt origin = q.corner[2];
  PlanRotationInverseTransformPoint(origin);
  PlanRotationInverseTransformPoint2(direction);
  TBoxNodeHandler box(h);
  box.SetRotBoxDirection(direction);
  box.SetRotBoxOrigin(origin);
  box.SetRotBoxWidth(width);
  box.SetRotBoxHeight(height);
  box.SetChangedFlag(true);
  box.RecalculateBounds();
  return h;
}

void TCreateBoxFunctions::LoadFromObject(ObjectHandle object) {
  TCreationFunctions::LoadFromObject(object);
  if (!object) return;
  WorldQuad corners;
  TBoxNodeHandler(object).GetCorners(&corners);
  StoreBoxCorners(corners, RectangleCreationCorners());
}

// ---------------------------------------------------------------------------

void SetBoxValuesEditor(BoxValuesEditor editor) { gValuesEditor = editor; }

ObjectHandle RunObjectCreationDialog(TCreationFunctions& functions, int16_t) {
  auto* controller = dynamic_cast<TCreateBoxController*>(functions.GetController());
  if (!controller || !gValuesEditor) return nullptr;
  TBoxCreationValues values = controller->GetValues();
  if (!gValuesEditor(values) || !controller->SetValues(values)) return nullptr;
  functions.Prepare();
  ObjectHandle h = functions.Create();
  if (!h) return nullptr;
  BeginUndoEvent(kCreateRectangleUndoName);
  const bool inserted = InsertObject(h, kInsertActiveContainer, nullptr);
  if (inserted) AddAfterInsertUndo(h);
  EndUndoEvent();
  if (!inserted) {
    DisposeObjectNode(h);
    return nullptr;
  }
  InvalidateObject(h);
  NotifyObjectChanged(h);
  functions.LoadFromObject(h);
  return h;
}
