#include "model/objects/TypedCreators.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/attributes/DefaultAttributes.h"
#include "model/filing/DrawingRecord.h"
#include "model/geometry/Transform.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/Walkers.h"
#include "model/support/ObjectNames.h"
#include "modeling/segmentation/PolylineNodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

uint8_t gObjectCreationFlag = 0;

TCreationHooks& CreationHooks() {
  static TCreationHooks hooks;
  return hooks;
}

namespace {

// Raises the creation flag for the lifetime of the object and puts the
// previous value back, also when creators nest.
class TCreationFlagRaiser {
 public:
  explicit TCreationFlagRaiser(bool raise) : fSaved(gObjectCreationFlag) {
    if (raise) gObjectCreationFlag = 1;
  }
  ~TCreationFlagRaiser() { gObjectCreationFlag = fSaved; }
  TCreationFlagRaiser(const TCreationFlagRaiser&) = delete;
  TCreationFlagRaiser& operator=(const TCreationFlagRaiser&) = delete;

 private:
  uint8_t fSaved;
};

int32_t ResolveClass(int32_t classRef) {
  if (classRef != kActiveClass) return classRef;
  return gCurrentDrawing ? gCurrentDrawing->fActiveClass : 0;
}

void ApplyCurrentMarkers(ObjectHandle h) {
  if (auto apply = CreationHooks().applyCurrentMarkers) apply(h);
}

// Inserts a new object at the end of the active container and fits it to
// the container's plane. A new object that cannot be inserted (no document)
// is disposed, so that no caller is left holding a node that belongs nowhere.
bool InsertNewObject(ObjectHandle* h) {
  if (!InsertObject(*h, kInsertActiveContainer, nullptr)) {
    DisposeObjectNode(*h);
    *h = nullptr;
    return false;
  }
  if (auto fit = CreationHooks().getContainerPlanarTransform) fit(*h);
  return true;
}

void ClearStateBits(ObjectHandle h, uint16_t bits) {
  if (NodeRecord* n = NodeOf(h)) n->fState = uint16_t(n->fState & ~bits);
}

// The document's current attributes, or the defaults of a drawing record
// when no document is open.
const TCurrentAttributes& CurrentAttributes() {
  static const TCurrentAttributes kDefaults;
  return gCurrentDrawing ? gCurrentDrawing->fAttributes : kDefaults;
}

// ---------------------------------------------------------------------------
// Rotated boxes.

enum class BoxKind { kRect, kOval, kRoundRect };

struct BoxSpec {
  BoxKind kind;
  WorldPt origin;
  WorldPt direction;
  double width;
  double height;
  double cornerWidth = 0;
  double cornerHeight = 0;
  bool autoCorners = false;
};

void CornerDiameters(const BoxSpec& box, double* alongWidth, double* alongHeight) {
  if (!box.autoCorners) {
    *alongWidth = box.cornerWidth;
    *alongHeight = box.cornerHeight;
    return;
  }
  *alongWidth = std::fabs(box.width) / 3;
  *alongHeight = std::fabs(box.height) / 3;
  auto proportional = CreationHooks().isProportionalCornersOn;
  if (proportional && proportional()) *alongWidth = *alongHeight = std::min(*alongWidth, *alongHeight);
}

void CreateBox(ObjectHandle* out, const BoxSpec& box, int32_t classRef, bool insert, bool planar, bool selected) {
  if (!out) return;
  *out = nullptr;
  const int type = box.kind == BoxKind::kRect ? kRectNode : box.kind == BoxKind::kOval ? kOvalNode : kRoundRectNode;
  const long size = box.kind == BoxKind::kRoundRect ? kRoundRectNodeSize : kRectNodeSize;
  ObjectHandle h = nullptr;
  CreateObject(size, type, selected, &h, classRef);
  if (!h) return;

  TRectangularObjectHandler handler(h, type);
  handler.SetRotBoxOrigin(box.origin);
  handler.SetRotBoxDirection(box.direction);
  handler.SetRotBoxWidth(box.width);
  handler.SetRotBoxHeight(box.height);
  if (box.kind == BoxKind::kRoundRect) {
    double alongWidth = 0, alongHeight = 0;
    CornerDiameters(box, &alongWidth, &alongHeight);
    handler.SetCornerDiameters(&alongHeight, &alongWidth);
  }
  if (insert && !InsertNewObject(&h)) return;
  if (planar) {
    handler.SetChangedFlag(true);
    handler.RecalculateBounds();
  } else {
    WorldRect r;
    r.SetCorners(box.origin, WorldPt(box.origin.x + box.width, box.origin.y + box.height));
    StoreNodeBounds(h, r);
  }
  if (auto ensure = AttributeHooks().ensureFillSpace) ensure(h, true);
  *out = h;
}

BoxSpec BoxFromBounds(BoxKind kind, const WorldRect& r) {
  return BoxSpec{kind, r.BotLeft(), WorldPt(1, 0), r.Width(), r.Height()};
}

void CreateBoxFromBounds(ObjectHandle* out, BoxSpec box, const WorldRect& r, int32_t classRef, bool insert,
                         bool planar, bool selected) {
  CreateBox(out, box, classRef, insert, planar, selected);
  if (out && *out) StoreNodeBounds(*out, r);
}

}  // namespace

// ---------------------------------------------------------------------------

void CreateObject(long size, int type, bool selected, ObjectHandle* out, int32_t classRef) {
  NewObjectNode(size, type, selected, out);
  if (!out || !*out || size < kNodeAttributesEnd) return;
  ApplyDefaultAttributes(uint32_t(size), *out, ResolveClass(classRef));
}

bool CreateLineObject(ObjectHandle* out, const WorldPt& start, const WorldPt& end, int32_t classRef,
                      bool markers) {
  if (!out) return false;
  *out = nullptr;
  if (!WorldPtsDiffer(start, end)) return false;
  ObjectHandle h = nullptr;
  CreateObject(kLineNodeSize, kLineNode, true, &h, classRef);
  if (!h) return false;
  WriteNodeField(h, offsetof(NodeRecord, fFill), CurrentAttributes().fill);
  if (markers) ApplyCurrentMarkers(h);
  WriteNodeField(h, kLineStartOffset, start);
  WriteNodeField(h, kLineEndOffset, end);
  ClearStateBits(h, kNodeStateCreationBit);
  *out = h;
  return true;
}

bool CreateLineObjectFlagged(ObjectHandle* out, const WorldPt& start, const WorldPt& end, int32_t classRef) {
  TCreationFlagRaiser flag(true);
  return CreateLineObject(out, start, end, classRef, true);
}

bool CreateLineObjectInserted(ObjectHandle* out, const WorldPt& start, const WorldPt& end) {
  if (!CreateLineObjectFlagged(out, start, end, kActiveClass)) return false;
  return InsertNewObject(out);
}

void CreateRectObject(ObjectHandle* out, const WorldPt& origin, const WorldPt& direction, double width,
                      double height, int32_t classRef, bool insert, bool planar, bool selected) {
  CreateBox(out, BoxSpec{BoxKind::kRect, origin, direction, width, height}, classRef, insert, planar, selected);
}

void CreateOvalObject(ObjectHandle* out, const WorldPt& origin, const WorldPt& direction, double width,
                      double height, int32_t classRef, bool insert, bool planar, bool selected) {
  CreateBox(out, BoxSpec{BoxKind::kOval, origin, direction, width, height}, classRef, insert, planar, selected);
}

void CreateRoundRectObject(ObjectHandle* out, const WorldPt& origin, const WorldPt& direction, double width,
                           double height, int32_t classRef, bool insert, bool planar, bool selected,
                           double cornerWidth, double cornerHeight, bool autoCorners) {
  CreateBox(out,
            BoxSpec{BoxKind::kRoundRect, origin, direction, width, height, cornerWidth, cornerHeight, autoCorners},
            classRef, insert, planar, selected);
}

void CreateRectObjectInserted(ObjectHandle* out, const WorldPt& origin, const WorldPt& direction, double width,
                              double height, int32_t classRef, bool planar, bool selected) {
  CreateRectObject(out, origin, direction, width, height, classRef, true, planar, selected);
}

void CreateOvalObjectInserted(ObjectHandle* out, const WorldPt& origin, const WorldPt& direction, double width,
                              double height, int32_t classRef, bool planar, bool selected) {
  CreateOvalObject(out, origin, direction, width, height, classRef, true, planar, selected);
}

void CreateRoundRectObjectInserted(ObjectHandle* out, const WorldPt& origin, const WorldPt& direction,
                                   double width, double height, int32_t classRef, bool planar, bool selected,
                                   double cornerWidth, double cornerHeight, bool autoCorners) {
  CreateRoundRectObject(out, origin, direction, width, height, classRef, true, planar, selected, cornerWidth,
                        cornerHeight, autoCorners);
}

void CreateRectObjectFromBounds(ObjectHandle* out, const WorldRect& r, int32_t classRef, bool insert,
                                bool planar, bool selected) {
  CreateBoxFromBounds(out, BoxFromBounds(BoxKind::kRect, r), r, classRef, insert, planar, selected);
}

void CreateOvalObjectFromBounds(ObjectHandle* out, const WorldRect& r, int32_t classRef, bool insert,
                                bool planar, bool selected) {
  CreateBoxFromBounds(out, BoxFromBounds(BoxKind::kOval, r), r, classRef, insert, planar, selected);
}

void CreateRoundRectObjectFromBounds(ObjectHandle* out, const WorldRect& r, int32_t classRef, bool insert,
                                     bool planar, bool selected, double cornerWidth, double cornerHeight,
                                     bool autoCorners) {
  BoxSpec box = BoxFromBounds(BoxKind::kRoundRect, r);
  box.cornerWidth = cornerWidth;
  box.cornerHeight = cornerHeight;
  box.autoCorners = autoCorners;
  CreateBoxFromBounds(out, box, r, classRef, insert, planar, selected);
}

void CreatePolygonObject(ObjectHandle* out, int count, bool insert, bool markers, bool selected,
                         int32_t classRef) {
  if (!out) return;
  *out = nullptr;
  if (count < 0) count = 0;
  if (count > 0x7FFF) return;  // the count is a 16-bit field
  TCreationFlagRaiser flag(selected);
  ObjectHandle h = nullptr;
  CreateObject(kPolygonVerticesOffset + count * kPolygonVertexSize, kPolyNode, selected, &h, classRef);
  if (!h) return;
  WriteNodeField(h, kPolygonFlagsOffset, uint16_t(0));
  WriteNodeField(h, kPolygonCountOffset, int16_t(count));
  if (markers) ApplyCurrentMarkers(h);
  if (auto update = CreationHooks().updateNewObjectMarkers) update(h);
  if (insert && !InsertNewObject(&h)) return;
  *out = h;
}

void CreateArcObject(ObjectHandle* out, bool insert) {
  if (!out) return;
  *out = nullptr;
  ObjectHandle h = nullptr;
  CreateObject(kArcNodeSize, kArcNode, true, &h, kActiveClass);
  if (!h) return;
  ApplyCurrentMarkers(h);
  if (insert && !InsertNewObject(&h)) return;
  *out = h;
}

void CreateArcObjectDefined(ObjectHandle* out, bool insert, const ArcGeometry& arc) {
  if (!out) return;
  *out = nullptr;
  if (!arc.IsValid()) return;
  ObjectHandle h = nullptr;
  CreateArcObject(&h, false);
  if (!h) return;
  SetArcObjectDefinition(h, arc, true);
  if (insert && !InsertNewObject(&h)) return;
  *out = h;
}

namespace {

// Width and height agree within 1e-11: absolutely when either is that small,
// else relative to the larger.
bool IsSquareBox(double width, double height) {
  constexpr double kTolerance = 1e-11;
  const double a = std::fabs(width), b = std::fabs(height);
  const double diff = std::fabs(width - height);
  if (a <= kTolerance || b <= kTolerance) return diff <= kTolerance;
  return diff <= kTolerance * std::max(a, b);
}

}  // namespace

void CreateArcFromBox(ObjectHandle* out, int quadrant, const WorldRect& box, bool insert) {
  if (!out) return;
  *out = nullptr;
  if (quadrant < 1 || quadrant > 4) return;
  const double w = box.Width(), h = box.Height();
  const double T = box.Top(), L = box.Left(), B = box.Bottom(), R = box.Right();
  // The ellipse's centre and its bounding box, the quarter box extended by
  // its own width and height away from the arc.
  WorldPt center;
  WorldRect ellipse;
  switch (quadrant) {
    case 1: center = WorldPt(L, B), ellipse = WorldRect(T, L - w, B - h, R); break;
    case 2: center = WorldPt(R, B), ellipse = WorldRect(T, L, B - h, R + w); break;
    case 3: center = WorldPt(R, T), ellipse = WorldRect(T + h, L, B, R + w); break;
    default: center = WorldPt(L, T), ellipse = WorldRect(T + h, L - w, B, R); break;
  }
  const double start = (quadrant - 1) * std::numbers::pi / 2;
  const double quarter = std::numbers::pi / 2;

  ObjectHandle made = nullptr;
  if (IsSquareBox(w, h)) {
    ArcGeometry arc;
    if (!arc.SetByCenterRadiusAngles(center, w, start, start + quarter)) return;
    CreateObject(kArcNodeSize, kArcNode, true, &made, kActiveClass);
    if (!made) return;
    if (!SetArcObjectDefinition(made, arc, true)) {
      DisposeObjectNode(made);
      return;
    }
  } else {
    made = CreateArcPolylineWithDefaults(ellipse, start, quarter, true, false);
    if (!made) return;
  }
  int32_t planarRef = 0;
  if (auto planar = CreationHooks().getPlanarRefForNewObject; planar && planar(&planarRef))
    SetObjectPlanarRef(made, planarRef);
  if (insert && !InsertNewObject(&made)) return;
  ApplyCurrentMarkers(made);
  *out = made;
}

void CreateGroupObject(ObjectHandle* out, ObjectHandle* outEndNode, const WorldRect& bounds, int32_t classRef,
                       bool selected) {
  if (outEndNode) *outEndNode = nullptr;
  if (!out) return;
  *out = nullptr;
  ObjectHandle h = nullptr;
  CreateObject(kGroupNodeSize, kGroupNode, selected, &h, classRef);
  if (!h) return;
  if (!EnsureContainerEndNode(h)) {
    DisposeObjectNode(h);
    return;
  }
  NodeRecord* n = NodeWithSize(h, kNodeAttributesEnd);
  n->fLineStyle = 2;
  SetNodeLSByClass(h, false);
  n->fFill = 0;
  n->fFillFore = n->fPenFore = GetBlackColorIndex();
  n->fFillBack = n->fPenBack = GetWhiteColorIndex();
  SetNodeFillColorByClass(h, false);
  SetNodePenColorByClass(h, false);
  StoreNodeBounds(h, bounds);
  ClearStateBits(h, kNodeStateCreationBit);
  *out = h;
  if (outEndNode) *outEndNode = GetNodeLastChild(h);
}

void CreateLocusObject(ObjectHandle* out, bool selected, const WorldPt& point) {
  if (!out) return;
  *out = nullptr;
  ObjectHandle h = nullptr;
  CreateObject(kLocusNodeSize, kLocusNode, selected, &h, kActiveClass);
  if (!h) return;
  NodeRecord* n = NodeWithSize(h, kNodeAttributesEnd);
  n->fFill = 0;
  if (GetNodeByClass(h) & kFPatByClass) SyncFillFromClass(h, true);
  n->fLineStyle = 2;
  n->fLineWeight = 1;
  SetNodeLSByClass(h, false);
  SetNodeLWByClass(h, false);
  WriteNodeField(h, kLocusPointOffset, point);
  *out = h;
}

ObjectHandle CreateLocus3DObject(const WorldPt3& point, bool selected) {
  ObjectHandle h = nullptr;
  CreateObject(kLocus3DNodeSize, kLocus3DNode, selected, &h, kActiveClass);
  if (!h) return nullptr;
  WriteNodeField(h, kLocus3DPointOffset, point);
  return h;
}

void CreateLocus3DObjectInserted(ObjectHandle* out, const WorldPt3& point) {
  if (!out) return;
  *out = CreateLocus3DObject(point, true);
  if (*out) InsertNewObject(out);
}

ObjectHandle CreateLayerLinkObject(ObjectHandle layer) {
  ObjectHandle h = nullptr;
  CreateObject(kLayerLinkNodeSize, kLayerLinkNode, true, &h, kActiveClass);
  if (!h) return nullptr;
  TransformMatrix identity;
  SetIdentityTransform(identity);
  WriteNodeField(h, kLayerLinkTransformOffset, identity.m);
  // The link names its layer by reference number, as the file keeps it (a
  // handle would not survive saving).
  WriteNodeField(h, kLayerLinkLayerOffset, layer ? GetObjectRefNumber(layer) : int32_t(0));
  NodeOf(h)->fState |= kNodeLocked;
  return h;
}

ObjectHandle CreateArcPolylineWithDefaults(const WorldRect& rect, double startAngle, double sweep, bool selected,
                                           bool insert) {
  constexpr double kMaxStep = std::numbers::pi / 6;
  ObjectHandle h = CreateArcPolyline(rect, startAngle, sweep, selected, kMaxStep);
  if (!h) return nullptr;
  const int32_t classRef = ResolveClass(kActiveClass);
  SetObjectClass(h, classRef, true);
  TClassAttributes cls;
  if (ReadClassAttributes(ResolveClassRecord(classRef), &cls) && (cls.options & kClassUseAttributes))
    SetNodeByClassFlags(h, 0xFFFF);
  else
    ApplyByClassDefaults(h, CurrentAttributes().byClassDefaults);
  const TCurrentAttributes& current = CurrentAttributes();
  if (NodeRecord* n = NodeWithSize(h, kNodeAttributesEnd)) {
    n->fLineStyle = current.lineStyle;
    n->fLineWeight = current.lineWeight;
    n->fFill = current.fill;
    n->fFillFore = current.fillFore;
    n->fFillBack = current.fillBack;
    n->fPenFore = current.penFore;
    n->fPenBack = current.penBack;
  }
  SetObjectOpacity(h, current.opacity, 0);
  if (insert && !InsertNewObject(&h)) return nullptr;
  return h;
}

ObjectHandle CreateRoundRectPolyline(ObjectHandle roundRect, const WorldRect& bounds, const WorldPt& diameters,
                                     bool selected) {
  if (GetNodeType(roundRect) != kRoundRectNode) return nullptr;
  ObjectHandle h = nullptr;
  NewObjectNode(kPolylineVerticesOffset, kPolylineNode, selected, &h);
  if (!h) return nullptr;
  RoundRectVertexIterator it;
  TRBoxNodeHandler::GetOutlineIterator(&it, bounds, diameters, roundRect);
  for (; it.step < it.count; NextRoundRectVertex(&it)) {
    if (!AddPolylineVertex(h, GetRoundRectVertexPoint(it), it.kind, true)) {
      DisposeObjectNode(h);
      return nullptr;
    }
  }
  SetObjectPlanarRef(h, NodeOf(roundRect)->fPlanarRef);
  return h;
}

ObjectHandle CreateColorTableNode(bool standard) {
  ObjectHandle h = nullptr;
  NewObjectNode(kColorTableNodeSize, kColorTableNode, false, &h);
  if (!h) return nullptr;
  NodeRecord* n = NodeOf(h);
  if (!standard) {
    n->fState |= kNodeLocked;
    n->fClass = 255;
  }
  Handle clut = GetResource(FourCharCode("clut"), n->fClass == 255 ? 1009 : 1008);
  if (clut && *clut) {
    // Colour lookup table resource, big-endian: seed (4), flags (2), last
    // index (2), then entries of value (2), red, green, blue (2 each).
    const auto* bytes = reinterpret_cast<const uint8_t*>(*clut);
    const long size = GetHandleSize(clut);
    auto be16 = [&](long at) { return uint16_t(bytes[at] << 8 | bytes[at + 1]); };
    if (size >= 8) {
      long entries = long(int16_t(be16(6))) + 1;
      entries = std::clamp(entries, 0L, std::min<long>(kColorTableEntries, (size - 8) / 8));
      for (long i = 0; i < entries; ++i) {
        const long at = 8 + i * 8;
        const uint16_t rgb[3] = {be16(at + 2), be16(at + 4), be16(at + 6)};
        WriteNodeField(h, kColorTableOffset + i * 6, rgb);
      }
    }
  }
  if (clut) ReleaseResource(clut);
  return h;
}

ObjectHandle GetOrCreateColorTableNode(ObjectHandle documentHeader) {
  if (!NodeOf(documentHeader)) return nullptr;
  ObjectHandle found = nullptr;
  if (FindObjectOfTypeInList(GetNodeAuxList(documentHeader), &found, kColorTableNode)) return found;
  ObjectHandle h = CreateColorTableNode(true);
  if (!h) return nullptr;
  if (!InsertObject(h, kInsertLastAttached, documentHeader)) {
    DisposeObjectNode(h);
    return nullptr;
  }
  return h;
}
