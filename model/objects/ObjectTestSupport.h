// Helpers for the object model's tests: a small document made of a header
// node and layers, made current for the test's duration, and a checker of the
// list invariants over a whole node tree.
#pragma once

#include "host/toolbox/MemoryManager.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/NodeRecord.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectProperties.h"
#include "model/undo/UndoManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace objtest {

constexpr long kLayerSize = 600;
constexpr long kGroupSize = 144;
constexpr long kLineSize = 92;

inline ObjectHandle Make(int type, long size, bool selected = false) {
  ObjectHandle h = nullptr;
  NewObjectNode(size, type, selected, &h);
  return h;
}

inline ObjectHandle MakeLine(bool selected = false) { return Make(kLineNode, kLineSize, selected); }

// A free polyline node of the vertices: each with its kind, its flag byte
// and the double at offset 20 (an arc vertex's radius).
struct PolylineTestVertex {
  double x, y;
  uint8_t kind = kCornerVertex;
  uint8_t flags = kPolylineVertexFlag;
  double radius = 0;
};
inline ObjectHandle MakePolylineNode(const std::vector<PolylineTestVertex>& vs) {
  ObjectHandle h = Make(kPolylineNode, kPolylineVerticesOffset + kPolylineVertexSize * long(vs.size()));
  WriteNodeField(h, kPolylineCountOffset, int16_t(vs.size()));
  for (size_t i = 0; i < vs.size(); ++i) {
    const long at = kPolylineVerticesOffset + kPolylineVertexSize * long(i);
    WriteNodeField(h, at, vs[i].y);
    WriteNodeField(h, at + 8, vs[i].x);
    WriteNodeField(h, at + 16, vs[i].flags);
    WriteNodeField(h, at + 17, vs[i].kind);
    WriteNodeField(h, at + 20, vs[i].radius);
  }
  return h;
}

inline ObjectHandle MakeGroup() {
  ObjectHandle g = Make(kGroupNode, kGroupSize);
  EnsureContainerEndNode(g);
  return g;
}

inline ObjectHandle MakeLayer(int16_t kind = 1, int16_t visibility = 0) {
  ObjectHandle l = Make(kLayerNode, kLayerSize);
  WriteNodeField(l, kLayerKindOffset, kind);
  WriteNodeField(l, kLayerVisibilityOffset, visibility);
  EnsureContainerEndNode(l);
  return l;
}

// A current document with `layers` design layers; the first is active.
class TestDocument {
 public:
  explicit TestDocument(int layers = 2) {
    header = Make(kDocumentHeaderNode, kGroupSize);
    EnsureContainerEndNode(header);
    for (int i = 0; i < layers; ++i) {
      ObjectHandle l = MakeLayer();
      InsertObject(l, kInsertLastChild, header);
      this->layers.push_back(l);
    }
    record.fDocumentHeader = header;
    record.fActiveLayer = layers ? this->layers[0] : nullptr;
    saved = gCurrentDrawing;
    savedIndex = gCurrentDocWindowIndex;
    savedCount = gOpenDocWindowCount;
    gCurrentDrawing = &record;
    gCurrentDocWindowIndex = 1;
    gOpenDocWindowCount = 1;
    // Window 1 starts with an empty undo history of its own.
    ResetWindowUndoManager(1);
  }
  ~TestDocument() {
    // The window's history goes with its document, while the document exists.
    DestroyWindowUndoManager(1);
    gCurrentDrawing = saved;
    gCurrentDocWindowIndex = savedIndex;
    gOpenDocWindowCount = savedCount;
    DisposeObjectTree(header);
  }
  TestDocument(const TestDocument&) = delete;
  TestDocument& operator=(const TestDocument&) = delete;

  TDrawingRecord record;
  ObjectHandle header = nullptr;
  std::vector<ObjectHandle> layers;

 private:
  TDrawingRecord* saved = nullptr;
  int16_t savedIndex = 0;
  int16_t savedCount = 0;
};

// Checks the link invariants of one list and, recursively, of every child and
// attached list below it. Every node met is added to `seen`; meeting a node
// twice is a fault (a cycle or a node in two lists).
inline void CheckList(ObjectHandle first, ObjectHandle owner, uint16_t ownerFlag, std::set<ObjectHandle>& seen,
                      std::vector<std::string>& faults) {
  auto fault = [&](const std::string& what) { faults.push_back(what); };
  ObjectHandle prev = nullptr;
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) {
    if (!seen.insert(h).second) {
      fault("node reached twice");
      return;
    }
    if (GetNodePrev(h) != prev) fault("fPrev does not name the previous node");
    if (GetNodeOwner(h) != owner) fault("wrong owner");
    if ((GetNodeLink(h) & kLinkOwnerMask) != ownerFlag) fault("wrong owner flag");
    if (IsEndNode(h)) {
      if (ownerFlag != kLinkInContainer) fault("end node outside a child list");
      if (GetNodeNext(h)) fault("end node is not last");
      if (GetEndNodeOwner(h) != owner) fault("fEndOwner does not name the container");
      if (GetNodeState(h) & (kNodeSelected | kNodeVisible)) fault("end node selected or visible");
    }
    if (HasChildList(h)) {
      ObjectHandle firstChild = GetNodeFirstChild(h);
      if (firstChild && GetNodePrev(firstChild)) fault("first child has a previous node");
      ObjectHandle last = firstChild ? GetChainLast(firstChild) : nullptr;
      if (GetNodeLastChild(h) != last) fault("fLastChild is not the last child");
      CheckList(firstChild, h, kLinkInContainer, seen, faults);
    }
    ObjectHandle aux = GetNodeAuxList(h);
    if (aux && GetNodePrev(aux)) fault("attached list head has a previous node");
    CheckList(aux, h, kLinkInAuxList, seen, faults);
    prev = h;
  }
}

inline std::vector<std::string> CheckTree(ObjectHandle root, std::set<ObjectHandle>& seen) {
  std::vector<std::string> faults;
  if (GetNodePrev(root) || GetNodeNext(root)) faults.push_back("root is linked");
  if (GetNodeLink(root) & kLinkOwnerMask) faults.push_back("root has an owner flag");
  CheckList(root, nullptr, 0, seen, faults);
  return faults;
}

inline std::vector<std::string> CheckTree(ObjectHandle root) {
  std::set<ObjectHandle> seen;
  return CheckTree(root, seen);
}

// The handles of a list, in order.
// The (key, value) entries of a keyed association record, in stored order.
using KeyedEntries = std::vector<std::pair<int16_t, int32_t>>;
inline KeyedEntries KeyedEntriesOf(ObjectHandle record) {
  KeyedEntries v;
  for (int i = 0; i < GetKeyedEntryCount(record); ++i) {
    int16_t k;
    int32_t val;
    GetKeyedEntry(record, i, &k, &val);
    v.push_back({k, val});
  }
  return v;
}

inline std::vector<ObjectHandle> ListOf(ObjectHandle first) {
  std::vector<ObjectHandle> v;
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) v.push_back(h);
  return v;
}

}  // namespace objtest
