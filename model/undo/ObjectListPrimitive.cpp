#include "model/undo/ObjectListPrimitive.h"

#include "foundation/platform/UserLog.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/NodeHolds.h"
#include "model/objects/ObjectLists.h"
#include "model/undo/UndoHooks.h"
#include "model/undo/UndoManager.h"

#include <new>
#include <string>

TUndoObjectListPrimitive::~TUndoObjectListPrimitive() {
  for (ObjectHandle h : fObjects)
    if (h) ReleaseObjectNode(h);
}

bool TUndoObjectListPrimitive::CanSwap() const {
  for (ObjectHandle h : fObjects)
    if (h && IsObjectNodeDisposalPending(h)) return false;
  return true;
}

bool TUndoObjectListPrimitive::CheckHandles() {
  bool sound = true;
  const long last = long(fObjects.size()) - 1;
  const std::string what = std::string(fClassName) + " object";
  for (long i = last; i >= 0; --i) {
    ObjectHandle h = fObjects[size_t(i)];
    bool entrySound = true;
    if (!h || !IsLiveHandle(h) || HandleFromId(HandleToId(h)) != h || IsObjectNodeDisposalPending(h)) {
      LogMessage(10, "FATAL: master pointer of %s is 0xffffffff!", what.c_str());
      entrySound = false;
    } else if (!*h) {
      LogMessage(10, "FATAL: master pointer of %s is NULL!", what.c_str());
      entrySound = false;
    }
    if (!entrySound) {
      LogMessage(10, "FATAL: %s list corruption at array %ld of %ld!", fClassName, i, last);
      sound = false;
    }
  }
  return sound;
}

bool TUndoObjectListPrimitive::Append(ObjectHandle object) {
  try {
    fObjects.push_back(object);
  } catch (const std::bad_alloc&) {
    SetUndoFailure(kUndoFailureMemory, 0);
    return false;
  }
  HoldObjectNode(object);
  return true;
}

void TUndoObjectListPrimitive::ReplaceLast(ObjectHandle oldHandle, ObjectHandle newHandle) {
  if (oldHandle == newHandle) return;
  for (size_t i = fObjects.size(); i > 0; --i)
    if (fObjects[i - 1] == oldHandle) {
      if (newHandle) HoldObjectNode(newHandle);
      ReleaseObjectNode(oldHandle);
      fObjects[i - 1] = newHandle;
      return;
    }
}

std::vector<ObjectHandle> SelectedTopLevelObjects() {
  std::vector<ObjectHandle> selected;
  if (!gCurrentDrawing) return selected;
  for (ObjectHandle layer = GetDocumentLayerList(gCurrentDrawing); layer; layer = GetNodeNext(layer)) {
    if (GetNodeType(layer) != kLayerNode) continue;
    for (ObjectHandle h = GetNodeFirstChild(layer); h; h = GetNodeNext(h)) {
      const int type = GetNodeType(h);
      if (type > 0 && type != kPlaceholderNode && NodeStateHas(h, kNodeSelected)) selected.push_back(h);
    }
  }
  return selected;
}

bool IsRecordableTopObject(ObjectHandle object) {
  if (!NodeOf(object) || GetTopContainerObject(object) != object) return false;
  const TUndoHooks& hooks = UndoHooks();
  return !(hooks.isInsideRegeneratingObject && hooks.isInsideRegeneratingObject(object));
}
