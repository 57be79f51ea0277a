// Undo primitives that reverse a change by applying its inverse instead of
// keeping copies. The move primitive keeps the offset by which objects were
// moved and, at every undo or redo, negates it and moves the recorded
// objects again by it. The data primitive carries a change record; the one
// kind built is the displacement of a tile resource's two reference points.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/undo/ObjectListPrimitive.h"

#include <memory>

// Walls, round walls and placeholders are never admitted (they are recorded
// with swap primitives instead), nor a design-layer viewport that its
// handler excludes. A primitive that admitted no object is not kept.
class TUndoMovePrimitive : public TUndoObjectListPrimitive {
 public:
  // Every selected object.
  TUndoMovePrimitive(const WorldPt& offset, bool moveMeshes, bool engineFlag);
  TUndoMovePrimitive(const WorldPt3& offset, bool moveMeshes, bool engineFlag);
  // One object.
  TUndoMovePrimitive(const WorldPt& offset, ObjectHandle object, bool moveMeshes, bool engineFlag);
  TUndoMovePrimitive(const WorldPt3& offset, ObjectHandle object, bool moveMeshes, bool engineFlag);

  void Swap() override;
  void ReplaceHandle(ObjectHandle oldHandle, ObjectHandle newHandle) override;

  ObjectHandle Object() const { return fObjects.empty() ? nullptr : fObjects.front(); }
  // x, y, z of the move that the next swap reverses.
  const WorldPt3& Offset() const { return fOffset; }

 private:
  void Record(const std::vector<ObjectHandle>& objects, bool moveMeshes);

  WorldPt3 fOffset{0, 0, 0};
  // 1 while the move is in the drawing. Handle replacements are taken only
  // then: a snapshot recorded before the move in the same event hands its
  // replacement over after the move was undone, and it must not reach it.
  int32_t fDone = 1;
  uint8_t fIs2D = 1;
  uint8_t fMoveMeshes = 0;
  uint8_t fEngineFlag = 0;
};

// A change record that a data primitive applies at every swap.
class TUndoDataPrimitiveInfo {
 public:
  explicit TUndoDataPrimitiveInfo(int32_t kind) : fIsMoveTile(kind == 1 ? 1 : 0) {}
  virtual ~TUndoDataPrimitiveInfo() = default;
  virtual bool Apply(const std::vector<ObjectHandle>&) { return false; }
  int32_t fIsMoveTile;
};

// The displacement of a tile's first and second reference points (point
// now minus point at the start of the drag); each application moves both
// points back by it and negates it, so that the next one reverses again.
class TUndoDataMoveTileRep : public TUndoDataPrimitiveInfo {
 public:
  TUndoDataMoveTileRep() : TUndoDataPrimitiveInfo(1) {}
  bool Apply(const std::vector<ObjectHandle>& objects) override;
  WorldPt fFirstDelta{1e100, 1e100};
  WorldPt fSecondDelta{1e100, 1e100};
};

class TUndoDataPrimitive : public TUndoObjectListPrimitive {
 public:
  // A tile-move record is kept only for a tile resource; for any other
  // node the primitive is invalid.
  TUndoDataPrimitive(std::unique_ptr<TUndoDataPrimitiveInfo> info, ObjectHandle object);
  void Swap() override;
  void ReplaceHandle(ObjectHandle oldHandle, ObjectHandle newHandle) override;

  std::unique_ptr<TUndoDataPrimitiveInfo> fInfo;
  // 1 while the change is in the drawing (see the move primitive).
  int32_t fDone = 1;
};

// Records a move of the selection by the offset (meshes moved too).
bool AddMoveUndo2D(const WorldPt& offset);
bool AddMoveUndo3D(const WorldPt3& offset);

// The object-rotation engine's move by an offset with a zero angle
// (RotateObjectEngine of drawing/shapes/RotationEngine.h). Null: undo of a
// move changes nothing.
using UndoRotateObjectFn = bool (*)(ObjectHandle object, double angle, const WorldPt3& offset, bool use3D,
                                    bool engineFlag);
UndoRotateObjectFn& UndoRotateObjectEntry();
