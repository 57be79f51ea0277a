#include "model/undo/MovePrimitive.h"

#include "drawing/engine/RenderState.h"
#include "drawing/shapes/MoveEngine.h"
#include "drawing/shapes/RotationEngine.h"
#include "foundation/values/ScreenRects.h"
#include "model/bounds/Invalidation.h"
#include "model/bounds/ScreenBounds.h"
#include "model/objects/ObjectProperties.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/UndoHooks.h"
#include "model/undo/UndoManager.h"
#include "presentation/viewports/LayerCacheNotice.h"

#include <new>

UndoRotateObjectFn& UndoRotateObjectEntry() {
  static UndoRotateObjectFn entry = &RotateObjectEngine;
  return entry;
}

namespace {

const TUndoHooks& Hooks() { return UndoHooks(); }

void BeforeMoveNotices(ObjectHandle object) {
  LayerCacheNotice(object);
  if (Hooks().removeCachedObjectData) Hooks().removeCachedObjectData(object);
  if (Hooks().flushRenderCache) Hooks().flushRenderCache();
}

}  // namespace

TUndoMovePrimitive::TUndoMovePrimitive(const WorldPt& offset, bool moveMeshes, bool engineFlag)
    : TUndoObjectListPrimitive("TUndoMovePrimitive"), fOffset(offset.x, offset.y, 0), fIs2D(1),
      fEngineFlag(engineFlag ? 1 : 0) {
  Record(SelectedTopLevelObjects(), moveMeshes);
}

TUndoMovePrimitive::TUndoMovePrimitive(const WorldPt3& offset, bool moveMeshes, bool engineFlag)
    : TUndoObjectListPrimitive("TUndoMovePrimitive"), fOffset(offset), fIs2D(0), fEngineFlag(engineFlag ? 1 : 0) {
  Record(SelectedTopLevelObjects(), moveMeshes);
}

TUndoMovePrimitive::TUndoMovePrimitive(const WorldPt& offset, ObjectHandle object, bool moveMeshes, bool engineFlag)
    : TUndoObjectListPrimitive("TUndoMovePrimitive"), fOffset(offset.x, offset.y, 0), fIs2D(1),
      fEngineFlag(engineFlag ? 1 : 0) {
  Record(std::vector<ObjectHandle>{object}, moveMeshes);
}

TUndoMovePrimitive::TUndoMovePrimitive(const WorldPt3& offset, ObjectHandle object, bool moveMeshes,
                                       bool engineFlag)
    : TUndoObjectListPrimitive("TUndoMovePrimitive"), fOffset(offset), fIs2D(0), fEngineFlag(engineFlag ? 1 : 0) {
  Record(std::vector<ObjectHandle>{object}, moveMeshes);
}

void TUndoMovePrimitive::Record(const std::vector<ObjectHandle>& objects, bool moveMeshes) {
  if (!IsRecording()) return;
  for (ObjectHandle h : objects) {
    if (!NodeOf(h)) continue;
    const int type = GetNodeType(h);
    if (type == kViewportNode && Hooks().isExcludedViewport && Hooks().isExcludedViewport(h)) continue;
    if (type == kEndNode || type == kWallNode || type == kRoundWallNode || type == kPlaceholderNode || type < 0)
      continue;
    BeforeMoveNotices(h);
    if (IsRecordableTopObject(h) && !Append(h)) break;
  }
  if (fObjects.empty())
    fRecording = 0;
  else
    fMoveMeshes = moveMeshes ? 1 : 0;
}

void TUndoMovePrimitive::Swap() {
  if (Hooks().updateSelectionIndication) Hooks().updateSelectionIndication();
  ObjectHandle symbolDefinition = nullptr;
  bool lightMoved = false;
  for (size_t i = fObjects.size(); i > 0; --i) {
    ObjectHandle h = fObjects[i - 1];
    const int type = GetNodeType(h);
    if (!NodeOf(h) || type <= 0) continue;
    BeforeMoveNotices(h);
    if (type == kMeshNode) {
      if (Hooks().refreshMeshSelection) Hooks().refreshMeshSelection(h);
    } else if (type == kSymbolDefNode) {
      symbolDefinition = h;  // the first in recording order wins
    } else {
      SetObjectSelected(h, true);
      if (type == kLightNode) {
        lightMoved = true;
        if (Hooks().setLightMoved) Hooks().setLightMoved();
      }
    }
  }
  fOffset = WorldPt3(-fOffset.x, -fOffset.y, -fOffset.z);
  fDone = fDone == 1 ? 0 : 1;

  const bool refreshSelection = !fIs2D || lightMoved;
  Rect16 boundsBefore{}, drawnBefore{};
  if (refreshSelection)
    RefreshSelection();
  else
    GetScreenBoundsOfObjects(nullptr, boundsBefore, drawnBefore, 0);

  // Only the recorded objects move back: an object selected since the move
  // stays where it is.
  UndoRotateObjectFn move = UndoRotateObjectEntry();
  // A 2D move invalidates its areas below and posts no 'Edit'.
  const bool savedSuppression = gEditNotificationsSuppressed;
  if (!refreshSelection) gEditNotificationsSuppressed = true;
  auto moveOne = [&](ObjectHandle h) {
    if (move) move(h, 0, fOffset, fIs2D == 0, fEngineFlag != 0);
  };
  if (symbolDefinition) {
    moveOne(symbolDefinition);
  } else {
    for (ObjectHandle h : fObjects) {
      const int type = GetNodeType(h);
      if (!NodeOf(h) || type <= 0) continue;
      if (type == kMeshNode && !fMoveMeshes) continue;
      if (fObjects.size() > 1 && NodeStateHas(h, kNodeLocked)) continue;
      moveOne(h);
    }
  }
  gEditNotificationsSuppressed = savedSuppression;

  if (refreshSelection) {
    RefreshSelection();
    gRequestDispatcher().PostRequest(RequestCodes::kEdit, 0);
  } else {
    Rect16 boundsAfter{}, drawnAfter{}, area{};
    GetScreenBoundsOfObjects(nullptr, boundsAfter, drawnAfter, 0);
    UnionRect16(drawnBefore, drawnAfter, area);
    InvalidateDrawingArea(area, 0);
  }
}

void TUndoMovePrimitive::ReplaceHandle(ObjectHandle oldHandle, ObjectHandle newHandle) {
  if (fDone == 1) ReplaceLast(oldHandle, newHandle);
}

bool TUndoDataMoveTileRep::Apply(const std::vector<ObjectHandle>& objects) {
  if (objects.size() != 1 || GetNodeType(objects[0]) != kTileFillNode) return false;
  ObjectHandle tile = objects[0];
  fFirstDelta = WorldPt(-fFirstDelta.x, -fFirstDelta.y);
  fSecondDelta = WorldPt(-fSecondDelta.x, -fSecondDelta.y);
  WorldPt first, second;
  if (Hooks().getTileReferencePoints && Hooks().getTileReferencePoints(tile, &first, &second) &&
      Hooks().setTileReferencePoints) {
    first = WorldPt(first.x + fFirstDelta.x, first.y + fFirstDelta.y);
    second = WorldPt(second.x + fSecondDelta.x, second.y + fSecondDelta.y);
    Hooks().setTileReferencePoints(tile, first, second);
  }
  gRequestDispatcher().PostRequest(MakeRequestCode("TICh"), 0);
  if (Hooks().refreshResourceUses) Hooks().refreshResourceUses(NodeOf(tile)->fRefNumber, 1, 1, 0);
  gRequestDispatcher().PostRequest(RequestCodes::kEdit, 0);
  return true;
}

TUndoDataPrimitive::TUndoDataPrimitive(std::unique_ptr<TUndoDataPrimitiveInfo> info, ObjectHandle object)
    : TUndoObjectListPrimitive("TUndoDataPrimitive") {
  if (!IsRecording()) return;
  if (!object || !Append(object)) {
    fRecording = 0;
    return;
  }
  if (info && info->fIsMoveTile) {
    if (GetNodeType(object) != kTileFillNode) {
      fRecording = 0;
      return;
    }
  }
  fInfo = std::move(info);
}

void TUndoDataPrimitive::Swap() {
  if (fInfo && fInfo->fIsMoveTile) fInfo->Apply(fObjects);
  fDone = fDone == 1 ? 0 : 1;
}

void TUndoDataPrimitive::ReplaceHandle(ObjectHandle oldHandle, ObjectHandle newHandle) {
  if (fDone == 1) ReplaceLast(oldHandle, newHandle);
}

// The selection moved in the plane of the view: the offset is not one in
// the objects' own planes, so the engine's in-plane option stays off.
bool AddMoveUndo2D(const WorldPt& offset) {
  std::unique_ptr<TUndoPrimitive> p(new (std::nothrow) TUndoMovePrimitive(offset, true, false));
  return AddUndoPrimitive(std::move(p));
}

bool AddMoveUndo3D(const WorldPt3& offset) {
  std::unique_ptr<TUndoPrimitive> p(new (std::nothrow) TUndoMovePrimitive(offset, true, false));
  return AddUndoPrimitive(std::move(p));
}
