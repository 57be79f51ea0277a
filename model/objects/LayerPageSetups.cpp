#include "model/objects/LayerPageSetups.h"

#include "model/filing/DrawingRecord.h"
#include "model/objects/LayerViews.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"

#include <cmath>

namespace {

int16_t LayerKind(ObjectHandle layer) {
  int16_t kind = 0;
  if (GetNodeType(layer) != kLayerNode || !ReadNodeField(layer, kLayerKindOffset, &kind)) return 0;
  return kind;
}

bool SeparateSheetLayerPageSetups() {
  auto variable = LayerServiceHooks().separateSheetLayerPageSetups;
  return variable && variable();
}

// Calls `visit` for each layer of the current drawing of the kind.
template <class F>
void ForEachLayerOfKind(int16_t kind, F visit) {
  for (ObjectHandle h = GetDocumentLayerList(gCurrentDrawing); h; h = GetNodeNext(h)) {
    if (GetNodeType(h) == kEndNode) break;
    if (LayerKind(h) == kind && visit(h)) return;
  }
}

ObjectHandle NewLayerPageSetupRecord(ObjectHandle layer) {
  ObjectHandle record = nullptr;
  NewObjectNode(kLayerPageSetupRecordSize, kTagNode, false, &record);
  if (!record) return nullptr;
  WriteNodeField(record, 40, kLayerPageSetupTag);
  WriteNodeField(record, kLayerPageSetupFlagsOffset, uint16_t(0));
  if (!InsertObject(record, kInsertLastAttached, layer)) {
    DisposeObjectNode(record);
    return nullptr;
  }
  return record;
}

}  // namespace

ObjectHandle FindLayerPageSetupRecord(ObjectHandle layer) {
  if (GetNodeType(layer) != kLayerNode) return nullptr;
  for (ObjectHandle h = GetNodeAuxList(layer); h; h = GetNodeNext(h)) {
    uint32_t tag = 0;
    if (GetNodeType(h) == kTagNode && ReadNodeField(h, 40, &tag) && tag == kLayerPageSetupTag) return h;
  }
  return nullptr;
}

bool GetLayerPageSetup(ObjectHandle layer, PageSetupRecord* out) {
  ObjectHandle record = FindLayerPageSetupRecord(layer);
  uint16_t flags = 0;
  PageSetupRecord setup;
  if (!out || !record || GetNodeSize(record) < kLayerPageSetupRecordSize ||
      !ReadNodeField(record, kLayerPageSetupFlagsOffset, &flags) ||
      !ReadNodeField(record, kLayerPageSetupDataOffset, &setup))
    return false;
  if (flags & kLayerPageSetupUnconverted) {
    SwapPageSetupRecord(setup);
    WriteNodeField(record, kLayerPageSetupDataOffset, setup);
    WriteNodeField(record, kLayerPageSetupFlagsOffset, uint16_t(flags & ~kLayerPageSetupUnconverted));
  }
  PageSetupRecord::Assign(*out, setup);
  return true;
}

bool SetLayerPageSetup(ObjectHandle layer, const PageSetupRecord& setup) {
  if (GetNodeType(layer) != kLayerNode) return false;
  ObjectHandle record = FindLayerPageSetupRecord(layer);
  if (record && GetNodeSize(record) < kLayerPageSetupRecordSize) {
    // A damaged record cannot hold the page setup: a whole one takes its place.
    UnlinkObject(record);
    DisposeObjectNode(record);
    record = nullptr;
  }
  if (!record) record = NewLayerPageSetupRecord(layer);
  if (!record) return false;
  uint16_t flags = 0;
  ReadNodeField(record, kLayerPageSetupFlagsOffset, &flags);
  WriteNodeField(record, kLayerPageSetupFlagsOffset, uint16_t(flags & ~kLayerPageSetupUnconverted));
  PageSetupRecord copy;
  PageSetupRecord::Assign(copy, setup);
  return WriteNodeField(record, kLayerPageSetupDataOffset, copy);
}

void SetAllDesignLayersPageSetup(const PageSetupRecord& setup) {
  ForEachLayerOfKind(1, [&](ObjectHandle layer) {
    SetLayerPageSetup(layer, setup);
    return false;
  });
}

void SetAllSheetLayersPageSetup(const PageSetupRecord& setup) {
  ForEachLayerOfKind(2, [&](ObjectHandle layer) {
    SetLayerPageSetup(layer, setup);
    return false;
  });
}

bool GetFirstDesignLayerPageSetup(PageSetupRecord* out) {
  bool found = false;
  ForEachLayerOfKind(1, [&](ObjectHandle layer) { return found = GetLayerPageSetup(layer, out); });
  return found;
}

void SetPageSetupForLayer(ObjectHandle layer, const PageSetupRecord& setup) {
  if (GetNodeType(layer) != kLayerNode) return;
  if (!SeparateSheetLayerPageSetups()) {
    SetAllDesignLayersPageSetup(setup);
    SetAllSheetLayersPageSetup(setup);
    return;
  }
  int16_t kind = LayerKind(layer);
  if (kind == 1)
    SetAllDesignLayersPageSetup(setup);
  else if (kind == 2)
    SetLayerPageSetup(layer, setup);
}

void SyncSheetLayerPageSetups(ObjectHandle layer) {
  if (GetNodeType(layer) != kLayerNode) return;
  if (!SeparateSheetLayerPageSetups()) {
    PageSetupRecord first;
    if (GetFirstDesignLayerPageSetup(&first)) SetAllSheetLayersPageSetup(first);
  }
  TDrawingRecord* doc = gCurrentDrawing;
  PageSetupRecord page;
  if (!doc || LayerKind(layer) != 2 || !GetLayerPageSetup(layer, &page)) return;
  for (int i = 0; i < 4; ++i) doc->fPageSetup.fPageSize[i] = page.fPageSize[i];
  if (!(page.fZoom > 0) || !std::isfinite(page.fZoom)) return;
  if (auto setZoom = LayerServiceHooks().setZoomFactorAndUpdateDrawingGlobals) {
    setZoom(page.fZoom, 3);
  } else {
    doc->fZoom = page.fZoom;
    RecomputePageScaleFactor();
  }
}
