// A current document for the benchmarks: a document header holding one
// design layer, made the current drawing while the object lives. What was
// current before comes back at its end, and the header goes with everything
// placed in it. Also the shown nodes the benchmarks place in it.
#pragma once

#include "model/filing/DrawingRecord.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"

#include <cstdint>

// A new node of the type and size, shown.
inline ObjectHandle NewVisibleNode(int type, long size) {
  ObjectHandle h = nullptr;
  NewObjectNode(size, type, false, &h);
  NodeOf(h)->fState |= kNodeVisible;
  return h;
}

class BenchDocument {
 public:
  enum Options : unsigned {
    kPlain = 0,
    // The document is also the current document window's (window 1 of 1).
    kAsWindow = 1,
    // The header and the layer are shown.
    kVisible = 2,
  };

  explicit BenchDocument(unsigned options = kAsWindow)
      : fSavedDrawing(gCurrentDrawing),
        fSavedIndex(gCurrentDocWindowIndex),
        fSavedCount(gOpenDocWindowCount),
        fAsWindow(options & kAsWindow) {
    NewObjectNode(kGroupNodeSize, kDocumentHeaderNode, false, &fHeader);
    EnsureContainerEndNode(fHeader);
    NewObjectNode(600, kLayerNode, false, &fLayer);
    WriteNodeField(fLayer, kLayerKindOffset, int16_t(1));
    EnsureContainerEndNode(fLayer);
    if (options & kVisible) {
      NodeOf(fHeader)->fState |= kNodeVisible;
      NodeOf(fLayer)->fState |= kNodeVisible;
    }
    InsertObject(fLayer, kInsertLastChild, fHeader);
    fRecord.fDocumentHeader = fHeader;
    fRecord.fActiveLayer = fLayer;
    gCurrentDrawing = &fRecord;
    if (fAsWindow) {
      gCurrentDocWindowIndex = 1;
      gOpenDocWindowCount = 1;
    }
  }
  ~BenchDocument() {
    gCurrentDrawing = fSavedDrawing;
    if (fAsWindow) {
      gCurrentDocWindowIndex = fSavedIndex;
      gOpenDocWindowCount = fSavedCount;
    }
    DisposeObjectTree(fHeader);
  }
  BenchDocument(const BenchDocument&) = delete;
  BenchDocument& operator=(const BenchDocument&) = delete;

  ObjectHandle Header() const { return fHeader; }
  ObjectHandle Layer() const { return fLayer; }
  TDrawingRecord& Record() { return fRecord; }

 private:
  TDrawingRecord fRecord;
  TDrawingRecord* fSavedDrawing;
  int16_t fSavedIndex, fSavedCount;
  bool fAsWindow;
  ObjectHandle fHeader = nullptr;
  ObjectHandle fLayer = nullptr;
};
