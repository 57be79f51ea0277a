// The undo primitive of a move: it keeps the offset by which an object was
// moved and, at every undo or redo, negates it and moves the object again by
// it. Nothing of the object is copied.
//
// This is the form the move commands record (one primitive per moved object,
// 2D offset). Moving happens through the move engine, reached through the
// hook below, always without recording undo of its own.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/undo/UndoPrimitive.h"

// Walls and placeholders are never admitted: they are recorded with swap
// primitives instead. A primitive that admitted no object is not kept.
class TUndoMovePrimitive : public TUndoPrimitive {
 public:
  TUndoMovePrimitive(const WorldPt& offset, ObjectHandle object, bool moveMeshes, bool inObjectPlane);
  ~TUndoMovePrimitive() override;

  void Swap() override;
  void ReplaceHandle(ObjectHandle oldHandle, ObjectHandle newHandle) override;
  bool CheckHandles() override;
  bool CanSwap() const override;

  bool HasObjects() const { return fObject != nullptr; }
  ObjectHandle Object() const { return fObject; }
  // x, y, z of the move that the next swap reverses.
  const WorldPt3& Offset() const { return fOffset; }

 private:
  ObjectHandle fObject = nullptr;
  WorldPt3 fOffset{0, 0, 0};
  uint8_t fIs2D = 1;
  uint8_t fMoveMeshes = 0;
  uint8_t fInObjectPlane = 0;
};

// The move engine's 2D move without undo (UndoMoveObject2D of
// drawing/shapes/MoveEngine.h). Null: undo of a move changes nothing.
using UndoMoveObjectFn = void (*)(ObjectHandle object, const WorldPt& offset, bool inObjectPlane);
UndoMoveObjectFn& UndoMoveObjectEntry();
