// The part shared by the undo primitives that record a list of objects
// without copying them (selection, colour indices, data and move
// primitives): the handles in recording order, each held (NodeHolds.h) so
// that an object disposed meanwhile is never reached, the handle
// replacement and the consistency check.
#pragma once

#include "model/undo/UndoPrimitive.h"

#include <vector>

class TUndoObjectListPrimitive : public TUndoPrimitive {
 public:
  ~TUndoObjectListPrimitive() override;
  bool CanSwap() const override;
  // True only when every recorded handle is sound; each unsound one is
  // logged at level 10 with the primitive's class name.
  bool CheckHandles() override;

  const std::vector<ObjectHandle>& Objects() const { return fObjects; }
  bool HasObjects() const { return !fObjects.empty(); }

 protected:
  explicit TUndoObjectListPrimitive(const char* className) : fClassName(className) {}
  // Appends and holds the object; a failed append reports failure 2.
  bool Append(ObjectHandle object);
  // The last recorded handle equal to the old one becomes the new one.
  void ReplaceLast(ObjectHandle oldHandle, ObjectHandle newHandle);

  std::vector<ObjectHandle> fObjects;

 private:
  const char* fClassName;
};

// The objects a primitive recorded over the selection: every selected
// object at the top of each layer of the current drawing, in list order.
std::vector<ObjectHandle> SelectedTopLevelObjects();
// An object is recorded only when it is its own top container and does not
// lie inside the parametric object that is being regenerated.
bool IsRecordableTopObject(ObjectHandle object);
