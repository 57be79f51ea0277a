#include "model/handlers/GraphicObjectHandler.h"

#include "model/handlers/HandlerDrawing.h"

#include "drawing/objects/RedrawContext.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "drawing/shapes/OffsetFunctions.h"
#include "foundation/memory/HandleMemory.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/filing/BufferedWriter.h"
#include "model/filing/NodeSwapping.h"
#include "model/handlers/GeometryConsumersDrawing.h"
#include "model/handlers/HandlerClassTree.h"
#include "model/handlers/ParametricHandlers.h"
#include "modeling/segmentation/HandlerFunctions.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace {

THandlerServices MakeDefaultHandlerServices() {
  THandlerServices services;
  // The box shapes' handlers are linked in with the drawing code.
  services.makers[kRectNode] = &MakeBoxNodeHandler;
  services.makers[kOvalNode] = &MakeOvalNodeHandler;
  services.makers[kRoundRectNode] = &MakeRBoxNodeHandler;
  services.newParametricHandler = &NewParametricHandler;
  services.findSolidBRep = &FindSolidBRepNode;
  services.isGrayedObjectsIncluded = [] { return gRedrawContext && gRedrawContext->IsGrayedObjectsIncluded(); };
  return services;
}

}  // namespace

THandlerServices& HandlerServices() {
  static THandlerServices services = MakeDefaultHandlerServices();
  return services;
}

void* AllocateHandlerMemory(std::size_t size) { return NewOrFlagOutOfMemory(size); }

bool ReadNodeStoredBounds(ObjectHandle object, WorldRect& bounds) {
  NodeRecord* n = NodeWithSize(object, offsetof(NodeRecord, fBounds) + sizeof(WorldRect));
  if (!n || !NodeTypeHasFlag(n->fType, kTypeHas2DBounds)) return false;
  std::memcpy(&bounds, reinterpret_cast<const char*>(n) + offsetof(NodeRecord, fBounds), sizeof bounds);
  return true;
}

void ClearNodeHandleIdsInCopy(int type, unsigned char* copy, long copyOffset, long nodeSize) {
  if (!copy || copyOffset < 0) return;
  auto clear = [&](long offset) {
    if (offset >= copyOffset && offset + 4 <= nodeSize) std::memset(copy + (offset - copyOffset), 0, 4);
  };
  clear(offsetof(NodeRecord, fNext));
  clear(offsetof(NodeRecord, fPrev));
  clear(offsetof(NodeRecord, fAuxList));
  clear(offsetof(NodeRecord, fOwner));
  if (type == kEndNode) clear(offsetof(EndNodeRecord, fEndOwner));
  if (NodeTypeHasFlag(type, kTypeIsContainer) && nodeSize >= kNodeChildListEnd) {
    clear(offsetof(NodeRecord, fFirstChild));
    clear(offsetof(NodeRecord, fLastChild));
  }
}

// ---------------------------------------------------------------------------
// TGraphicObjectHandler

void TGraphicObjectHandler::DrawSimplified() { Draw(); }

void TGraphicObjectHandler::ApplyFunctions(int32_t kind, THandlerFunctions& functions) {
  if (kind != kFunctionsLengths && kind != kFunctionsByteOrder) return;
  WorldRect bounds;
  const bool hasBounds = ReadNodeStoredBounds(fObject, bounds);
  if (hasBounds) {
    if (kind == kFunctionsLengths && bounds.IsEmpty()) return;
    functions.Coordinate(bounds.top);
    functions.Coordinate(bounds.left);
    functions.Coordinate(bounds.bottom);
    functions.Coordinate(bounds.right);
    // Byte-swapped values are not yet coordinates: a box must not be
    // reshaped from them.
    SetObjectBounds(fObject, bounds, kind == kFunctionsLengths);
  }
  if (kind == kFunctionsLengths) return;

  const auto* swap = dynamic_cast<const TSwapFunctions*>(&functions);
  SwapNodeTypeData(fObject, swap ? swap->SwapDirection() : kSwapFileToMemory);
  if (hasBounds) SetObjectBounds(fObject, bounds, false);
}

void TGraphicObjectHandler::Offset(TOffsetHandlerFunctions& functions) {
  WorldRect bounds;
  if (!ReadNodeStoredBounds(fObject, bounds) || bounds.IsEmpty()) return;
  WorldPt topLeft(bounds.left, bounds.top);
  WorldPt botRight(bounds.right, bounds.bottom);
  // Stored bounds are planar coordinates.
  functions.OffsetPlanePoint(topLeft);
  functions.OffsetPlanePoint(botRight);
  bounds.SetCorners(topLeft, botRight);
  SetObjectBounds(fObject, bounds, true);
}

bool TGraphicObjectHandler::ApplyPointFunctions(TPerPointFunctions&) { return true; }

void TGraphicObjectHandler::DrawSelectionHandles() {
  WorldRect bounds;
  GetStoredBounds(bounds);
  if (auto place = HandlerServices().placeSelectionHandles) place(bounds, false, Point16{}, nullptr, nullptr);
}

bool TGraphicObjectHandler::FindSelectionHandle(int32_t, Point16 where, int16_t* part, int16_t* cursor) {
  WorldRect bounds;
  GetStoredBounds(bounds);
  auto place = HandlerServices().placeSelectionHandles;
  return place ? place(bounds, true, where, part, cursor) : false;
}

void TGraphicObjectHandler::EditPart(int16_t) {}
void TGraphicObjectHandler::GetDisplayBounds(WorldRect& bounds) { GetStoredBounds(bounds); }
void TGraphicObjectHandler::Get3DBounds(WorldCube&) {}
void TGraphicObjectHandler::RecalculateBounds() {}
void TGraphicObjectHandler::CheckTextureUse(int32_t, bool) {}
void TGraphicObjectHandler::ReplaceTexture(int32_t, int32_t) {}
void TGraphicObjectHandler::AddTextureReferences(TMapList&, bool) {}
void TGraphicObjectHandler::RemapTextures(TMapList&, bool) {}

bool TGraphicObjectHandler::WriteNodeData(TBufferedWriter& writer, int32_t) {
  const long size = GetNodeSize(fObject);
  if (size < kNodeHeaderSize) return false;
  // Everything but the two list links, from a copy in which every handle id
  // of the common layout is cleared: an id names a block of this session
  // only, and the reader rebuilds the links.
  constexpr long kSkipped = 8;
  std::vector<unsigned char> bytes(std::size_t(size - kSkipped));
  std::memcpy(bytes.data(), *fObject + kSkipped, bytes.size());
  ClearNodeHandleIdsInCopy(GetNodeType(fObject), bytes.data(), kSkipped, size);
  return writer.Write(bytes.data(), long(bytes.size()));
}

int16_t TGraphicObjectHandler::ConvertFromVersion(int16_t, uint8_t swap) {
  if (swap != 0) SwapByteOrder(kSwapFileToMemory, fObject);
  return 0;
}

void TGraphicObjectHandler::SwapByteOrder(int32_t direction, ObjectHandle object) {
  TSwapFunctions functions(direction);
  const ObjectHandle saved = fObject;
  fObject = object;
  // Counts are swapped before the elements they count when reading, and
  // after them when writing.
  struct Restore {
    TGraphicObjectHandler* self;
    ObjectHandle saved;
    ~Restore() { self->fObject = saved; }
  } restore{this, saved};
  switch (direction) {
    case kSwapFileToMemory:
      ApplyFunctions(kFunctionsCounts, functions);
      ApplyFunctions(kFunctionsByteOrder, functions);
      ApplyFunctions(kFunctionsAfterSwapOut, functions);
      break;
    case kSwapMemoryToFile:
      ApplyFunctions(kFunctionsByteOrder, functions);
      ApplyFunctions(kFunctionsCounts, functions);
      ApplyFunctions(kFunctionsAfterSwapIn, functions);
      break;
    default:
      ApplyFunctions(kFunctionsByteOrder, functions);
      ApplyFunctions(kFunctionsAfterSwapIn, functions);
      break;
  }
}

int32_t TGraphicObjectHandler::GetShapePaneKind(TPaneFactoryFlags&) { return kDefaultShapePaneKind; }
int32_t TGraphicObjectHandler::GetMaterialPaneKind(TPaneFactoryFlags&) { return kDefaultMaterialPaneKind; }

// ---------------------------------------------------------------------------
// TGraphic3DObjectHandler

// The wireframe drawer draws the segments; the objects they hand out whole are
// drawn after it.
void TGraphic3DObjectHandler::Draw() { DrawGraphic3DObject(*this); }

bool TGraphic3DObjectHandler::PickTest(TPickWalkContext& pick, int16_t option, int32_t* result) {
  auto pickTest = HandlerServices().pickTest2DSegments;
  return pickTest ? pickTest(*this, pick, option, result) : false;
}

void TGraphic3DObjectHandler::Get2DSegments(int16_t& status, T2DSegmentHandlerFunctions& consumer) {
  const ViewSettingsRecord& view = gCurrentViewSettings;
  if (view.fProjection == kProjectionOrthogonal || view.fProjection == kProjectionTopPlan) {
    if (auto* bounded = dynamic_cast<T2DBoundedSegmentHandlerFunctions*>(&consumer)) {
      TBoundedConvert3DOrthoTo2DSegs convert(*bounded, view.fViewMatrix);
      Get3DSegments(status, convert);
    } else {
      TemplConvert3DOrthoTo2DSegs convert(consumer, view.fViewMatrix);
      Get3DSegments(status, convert);
    }
    return;
  }
  TConvert3DProjectedTo2DSegs convert(consumer, view);
  Get3DSegments(status, convert);
}

bool TGraphic3DObjectHandler::Get2DPoints(T2DPointHandlerFunctions& consumer) {
  TConvert3DTo2DPoints convert(consumer, gCurrentViewSettings.fViewMatrix);
  int16_t status = kConsumerGoOn;
  Get3DPoints(status, convert);
  return status != kConsumerGoOn;
}

void TGraphic3DObjectHandler::Get3DFacesStatus(int16_t& status, T3DFaceHandlerFunctions& consumer) {
  status = Get3DFaces(consumer) ? kConsumerProducerFailed : kConsumerGoOn;
}

// ---------------------------------------------------------------------------
// Factory

TGraphicObjectHandler* CreateGraphicObjectHandler(ObjectHandle object, int16_t) {
  if (!object) return nullptr;
  const int type = GetNodeType(object);
  if (type < 3 || type > 122 || !NodeTypeHasFlag(type, kTypeHasNodeHandler)) return nullptr;
  THandlerServices& services = HandlerServices();
  switch (type) {
    case kMeshNode:
      return NewGraphicObjectHandler<TMeshHandler>(object);
    case kRoofEdgeNode:
      return NewGraphicObjectHandler<TRoofEdgeHandler>(object);
    case kSolidCSGNode:
      return NewGraphicObjectHandler<CSGTreeHandler>(object);
    case kBRepNode:
      return NewGraphicObjectHandler<TBoundaryRepHandler>(object);
    case kPluginObjectNode:
      return services.newParametricHandler ? services.newParametricHandler(object) : nullptr;
    case kRoofElementNode:
      return NewGraphicObjectHandler<TRoofAdornerHandler>(object);
    case kSolidNode:
      return NewGraphicObjectHandler<TSolidHandler>(object);
    case kRectNode:
    case kOvalNode:
    case kRoundRectNode:
    case kRoofNode:
    case kRoundWallNode:
    case kNurbsCurveNode:
    case kNurbsSurfaceNode:
    case kCompositeSurfaceNode:
    case kViewportNode:
      return services.makers[type] ? services.makers[type](object) : nullptr;
    default:
      return nullptr;
  }
}

TGraphic3DObjectHandler* CreateGraphic3DObjectHandler(ObjectHandle object, int16_t format) {
  if (!object) return nullptr;
  std::unique_ptr<TGraphicObjectHandler> handler(CreateGraphicObjectHandler(object, format));
  auto* handler3D = dynamic_cast<TGraphic3DObjectHandler*>(handler.get());
  if (handler3D) handler.release();
  return handler3D;
}
