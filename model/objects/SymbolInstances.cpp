#include "model/objects/SymbolInstances.h"

#include "model/attributes/AttributeServices.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/attributes/CurrentAttributes.h"
#include "model/objects/Copying.h"
#include "model/filing/DrawingRecord.h"
#include "model/mesh/MeshServices.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"
#include "model/objects/Walkers.h"

TSymbolInstanceServices& SymbolInstanceServices() {
  static TSymbolInstanceServices services;
  return services;
}

namespace {

constexpr int kMaxAttachedRecords = 1 << 20;

void SetInstanceTransform(ObjectHandle instance, const TransformMatrix& m) {
  if (auto set = SymbolInstanceServices().setObjectTransform) set(instance, m);
  else WriteNodeField(instance, kSymbolTransformOffset, m);
}

// Copies of the definition's record attachments, appended to the instance's
// attached list in their order.
void CopyDefinitionRecords(ObjectHandle definition, ObjectHandle instance) {
  ObjectHandle cursor = GetNodeAuxList(definition);
  for (int n = 0; n < kMaxAttachedRecords && cursor && SeekObjectOfType(kSymbolRecordNode, &cursor, false); ++n) {
    ObjectHandle record = CopyObject(cursor);
    if (record) InsertObject(record, kInsertLastAttached, instance);
    cursor = GetNodeNext(cursor);
  }
}

}  // namespace

ObjectHandle NewSymbolInstance(const WorldPt& point, double height, double angle, const TransformMatrix* transform,
                               ObjectHandle definition) {
  // An instance always names a definition: without one there is nothing to
  // place.
  if (GetNodeType(definition) != kSymbolDefNode) return nullptr;
  ObjectHandle h = nullptr;
  CreateObject(kSymbolNodeSize, kSymbolNode, true, &h, kActiveClass);
  if (!h) return nullptr;

  const TransformMatrix identity;
  WriteNodeField(h, kSymbolTransformOffset, identity);
  const int32_t defRef = NodeOf(definition)->fRefNumber;
  WriteNodeField(h, kSymbolDefRefOffset, defRef);
  WriteNodeField(h, kSymbolField94Offset, int32_t(0));
  WriteNodeField(h, kSymbolScaleXOffset, 1.0);
  WriteNodeField(h, kSymbolScaleYOffset, 1.0);
  WriteNodeField(h, kSymbolScaleZOffset, 1.0);
  WriteNodeField(h, kSymbolScaleOffset, 1.0);
  SetNodeLSByClass(h, false);
  SetNodePenColorByClass(h, false);
  SetNodeFillColorByClass(h, false);
  SetObjectFillPattern(h, 0, 0);
  if (NodeRecord* n = NodeWithSize(h, kNodeAttributesEnd)) {
    // The document's current colour pairs, now that the colours no longer
    // follow the class.
    const TCurrentAttributes current = gCurrentDrawing ? gCurrentDrawing->fAttributes : TCurrentAttributes();
    n->fLineStyle = 2;
    n->fFillFore = current.fillFore;
    n->fFillBack = current.fillBack;
    n->fPenFore = current.penFore;
    n->fPenBack = current.penBack;
  }

  TransformMatrix placement;
  if (transform) {
    placement = *transform;
  } else {
    MakeAxisAngleRotation(3, angle, placement);
    TranslateTransform(placement, point.x, point.y, height);
  }
  SetInstanceTransform(h, placement);

  uint8_t defFlags = 0;
  if (ReadNodeField(definition, kSymbolDefFlagsOffset, &defFlags) && (defFlags & kSymbolDefInsertInOwnClass)) {
    const int32_t defClass = NodeOf(definition)->fClass;
    SetObjectClass(h, defClass, false);
  }

  CopyDefinitionRecords(definition, h);

  const TSymbolInstanceServices& services = SymbolInstanceServices();
  if (GetNodeType(h) != kPlaceholderNode) {
    if (services.isPurgeScanActive && services.isPurgeScanActive()) {
      if (services.setPurgeScanMark) services.setPurgeScanMark(h, true);
    } else if (services.recalcObjectBounds) {
      services.recalcObjectBounds(h);
    }
  }
  return h;
}

ObjectHandle NewSymbolInstanceAt(const WorldPt& point, double height, double angle, ObjectHandle definition,
                                 const TransformMatrix* transform) {
  return NewSymbolInstance(point, height, angle, transform, definition);
}

ObjectHandle NewSymbolInstanceWithTransform(const TransformMatrix* transform, ObjectHandle definition) {
  if (!transform) return nullptr;
  return NewSymbolInstance(WorldPt(kUnsetCoord, kUnsetCoord), 0, 0, transform, definition);
}

bool GetSymbolInstanceTransform(ObjectHandle instance, TransformMatrix& out) {
  InitIdentityTransform(out);
  if (GetNodeType(instance) != kSymbolNode) return false;
  TransformMatrix m;
  if (!ReadNodeField(instance, kSymbolTransformOffset, &m)) return false;
  out = m;
  return true;
}
