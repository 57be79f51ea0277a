#include "model/undo/MovePrimitive.h"

#include "drawing/shapes/MoveEngine.h"
#include "foundation/platform/UserLog.h"
#include "model/objects/NodeHolds.h"
#include "model/undo/UndoManager.h"

UndoMoveObjectFn& UndoMoveObjectEntry() {
  static UndoMoveObjectFn entry = &UndoMoveObject2D;
  return entry;
}

TUndoMovePrimitive::TUndoMovePrimitive(const WorldPt& offset, ObjectHandle object, bool moveMeshes,
                                       bool inObjectPlane)
    : fOffset(offset.x, offset.y, 0), fIs2D(1), fInObjectPlane(inObjectPlane ? 1 : 0) {
  if (!IsRecording() || !object) return;
  switch (GetNodeType(object)) {
    case kEndNode: case kWallNode: case kRoundWallNode: case kPlaceholderNode: case -1:
      return;
    default:
      break;
  }
  fObject = object;
  HoldObjectNode(fObject);
  fMoveMeshes = moveMeshes ? 1 : 0;
}

TUndoMovePrimitive::~TUndoMovePrimitive() {
  if (fObject) ReleaseObjectNode(fObject);
}

bool TUndoMovePrimitive::CanSwap() const { return !fObject || !IsObjectNodeDisposalPending(fObject); }

void TUndoMovePrimitive::Swap() {
  if (!fObject || GetNodeType(fObject) <= 0) return;
  if (GetNodeType(fObject) == kMeshNode && !fMoveMeshes) return;
  fOffset = WorldPt3(-fOffset.x, -fOffset.y, -fOffset.z);
  if (UndoMoveObjectFn move = UndoMoveObjectEntry()) move(fObject, WorldPt(fOffset.x, fOffset.y), fInObjectPlane != 0);
}

void TUndoMovePrimitive::ReplaceHandle(ObjectHandle oldHandle, ObjectHandle newHandle) {
  if (fObject != oldHandle || oldHandle == newHandle) return;
  if (newHandle) HoldObjectNode(newHandle);
  ReleaseObjectNode(oldHandle);
  fObject = newHandle;
}

bool TUndoMovePrimitive::CheckHandles() {
  if (!fObject || GetNodeType(fObject) >= 0) return true;
  LogMessage(5, "FATAL: TUndoMovePrimitive list corruption at array %ld of %ld!", 1L, 1L);
  return false;
}
