#include "model/handlers/ObjectGeometry.h"

#include "foundation/records/KVException.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/objects/LayerVisibility.h"

#include <array>
#include <memory>
#include <new>

// ---------------------------------------------------------------------------
// The TBaseHandler family

namespace {

// More members than any group of a sound document holds; a longer walk is
// going round a damaged, circular list.
constexpr long kMaxMemberSteps = 1L << 22;

// Hands each member of a group, front to back, to `send` until it answers a
// non-zero status.
template <class Send>
void ForEachGroupMember(int16_t& status, ObjectHandle group, Send send) {
  if (!NodeTypeHasFlag(GetNodeType(group), kTypeIsContainer)) return;
  long steps = 0;
  for (ObjectHandle member = GetNodeFirstChild(group); member && steps < kMaxMemberSteps;
       member = GetNodeNext(member), ++steps) {
    if (GetNodeType(member) == kEndNode) continue;
    send(member);
    if (status != kConsumerGoOn) return;
  }
}

void SendGroupPoints(int16_t& status, ObjectHandle group, T3DPointHandlerFunctions& consumer) {
  ForEachGroupMember(status, group, [&](ObjectHandle member) { consumer.Object(status, member); });
}

void SendGroupSegments(int16_t& status, ObjectHandle group, T3DSegmentHandlerFunctions& consumer) {
  ForEachGroupMember(status, group, [&](ObjectHandle member) { consumer.Object(status, member); });
}

void SendGroupFaces(int16_t& status, ObjectHandle group, T3DFaceHandlerFunctions& consumer) {
  ForEachGroupMember(status, group, [&](ObjectHandle member) {
    if (!consumer.AddObject(member)) status = kConsumerRefused;
  });
}

// A 3D locus is its one point.
void SendLocus3DPoints(int16_t& status, ObjectHandle locus, T3DPointHandlerFunctions& consumer) {
  WorldPt3 point;
  if (GetNodeType(locus) == kLocus3DNode && ReadNodeField(locus, kLocus3DPointOffset, &point))
    consumer.Point(status, point);
}

std::array<TBaseHandlerSenders, std::size_t(TBaseHandlerKind::kCount)> DefaultBaseHandlerSenders() {
  std::array<TBaseHandlerSenders, std::size_t(TBaseHandlerKind::kCount)> table;
  table[std::size_t(TBaseHandlerKind::kLocus3D)].points = &SendLocus3DPoints;
  TBaseHandlerSenders& group = table[std::size_t(TBaseHandlerKind::kGroup)];
  group.points = &SendGroupPoints;
  group.segments = &SendGroupSegments;
  group.faces = &SendGroupFaces;
  return table;
}

}  // namespace

TBaseHandlerSenders& BaseHandlerSenders(TBaseHandlerKind kind) {
  static std::array<TBaseHandlerSenders, std::size_t(TBaseHandlerKind::kCount)> table = DefaultBaseHandlerSenders();
  const int index = int(kind);
  if (index < 0 || index >= int(TBaseHandlerKind::kCount)) {
    // A table of nulls, cleared on every call so that a caller's write to it
    // never reaches anyone.
    static TBaseHandlerSenders none;
    none = TBaseHandlerSenders();
    return none;
  }
  return table[std::size_t(index)];
}

void TBaseHandler::SendPoints(int16_t& status, T3DPointHandlerFunctions& consumer) const {
  if (auto send = BaseHandlerSenders(fKind).points) send(status, fObject, consumer);
}

void TBaseHandler::SendSegments(int16_t& status, T3DSegmentHandlerFunctions& consumer) const {
  if (auto send = BaseHandlerSenders(fKind).segments) send(status, fObject, consumer);
}

void TBaseHandler::SendFaces(int16_t& status, T3DFaceHandlerFunctions& consumer) const {
  // Extrudes and sweeps are walked for faces like groups.
  const bool groupLike = fKind == TBaseHandlerKind::kExtrude || fKind == TBaseHandlerKind::kSweep;
  if (auto send = BaseHandlerSenders(groupLike ? TBaseHandlerKind::kGroup : fKind).faces) send(status, fObject, consumer);
}

// ---------------------------------------------------------------------------
// Defaults of the consumers' Object operations

namespace {

// The point sender of the older 3D kinds; false for a type that has none.
bool SendBaseHandlerPoints(int type, ObjectHandle object, int16_t& status, T3DPointHandlerFunctions& consumer) {
  switch (type) {
    case kLocus3DNode: TLocus3DHandler(object).SendPoints(status, consumer); return true;
    case kGroupNode: TGroupHandler(object).SendPoints(status, consumer); return true;
    case kSymbolNode: TSymbolHandler(object).SendPoints(status, consumer); return true;
    case kExtrudeNode: TExtrudeHandler(object).SendPoints(status, consumer); return true;
    case kPoly3DNode: TQPolyHandler(object).SendPoints(status, consumer); return true;
    case kSweepNode: TSweepHandler(object).SendPoints(status, consumer); return true;
    case kMultiExtrudeNode: TMultiExtrudeHandler(object).SendPoints(status, consumer); return true;
    case kRenderPolygonNode: TBSPHandler(object).SendPoints(status, consumer); return true;
    case kSlabNode: TSlabHandler(object).SendPoints(status, consumer); return true;
    case kPluginObjectNode: TParametric3DHandler(object).SendPoints(status, consumer); return true;
    default: return false;
  }
}

// Runs one geometry request of a node's graphic object handler. Memory
// shortage and the program's own exceptions end only this object's
// contribution; the handler is deleted in every case. False when the node has
// no 3D handler or the request failed.
template <class Request>
bool WithGraphic3DHandler(ObjectHandle object, Request request) {
  std::unique_ptr<TGraphic3DObjectHandler> handler(CreateGraphic3DObjectHandler(object));
  if (!handler) return false;
  try {
    request(*handler);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const TKVException&) {
    return false;
  }
  return true;
}

}  // namespace

void SendObject3DPoints(int16_t& status, T3DPointHandlerFunctions& consumer, ObjectHandle object) {
  const int type = GetNodeType(object);
  if (consumer.fIgnoreObjects != 0 || type < 0 ||
      (!NodeTypeHasFlag(type, kTypeIs3D) && type != kGroupNode && type != kRenderPolygonNode)) {
    status = kConsumerGoOn;
    return;
  }
  if (NodeTypeHasFlag(type, kTypeHasNodeHandler)) {
    if (!WithGraphic3DHandler(object, [&](TGraphic3DObjectHandler& h) { h.Get3DPoints(status, consumer); }))
      status = kConsumerGoOn;
    return;
  }
  if (!SendBaseHandlerPoints(type, object, status, consumer)) status = kConsumerGoOn;
}

void SendObject3DSegments(int16_t& status, T3DSegmentHandlerFunctions& consumer, ObjectHandle object) {
  const int type = GetNodeType(object);
  if (consumer.fIgnoreObjects != 0 || type < 0 || !NodeTypeHasFlag(type, kTypeIs3D)) {
    status = kConsumerGoOn;
    return;
  }
  if (NodeTypeHasFlag(type, kTypeHasNodeHandler)) {
    if (!WithGraphic3DHandler(object, [&](TGraphic3DObjectHandler& h) { h.Get3DSegments(status, consumer); }))
      status = kConsumerGoOn;
    return;
  }
  switch (type) {
    case kGroupNode: TGroupHandler(object).SendSegments(status, consumer); break;
    case kSymbolNode: TSymbolHandler(object).SendSegments(status, consumer); break;
    case kPoly3DNode: TQPolyHandler(object).SendSegments(status, consumer); break;
    case kSlabNode: TSlabHandler(object).SendSegments(status, consumer); break;
    default: status = kConsumerGoOn; break;
  }
}

bool SendObject3DFaces(T3DFaceHandlerFunctions& consumer, ObjectHandle object) {
  const int type = GetNodeType(object);
  if (consumer.fIgnoreObjects != 0 || type < 0 || !NodeTypeHasFlag(type, kTypeIs3D)) return true;
  if (NodeTypeHasFlag(type, kTypeHasNodeHandler)) {
    bool goOn = true;
    WithGraphic3DHandler(object, [&](TGraphic3DObjectHandler& h) { goOn = h.Get3DFaces(consumer); });
    return goOn;
  }
  int16_t status = kConsumerGoOn;
  switch (type) {
    case kGroupNode: TGroupHandler(object).SendFaces(status, consumer); break;
    case kExtrudeNode: TExtrudeHandler(object).SendFaces(status, consumer); break;
    case kSweepNode: TSweepHandler(object).SendFaces(status, consumer); break;
    case kSymbolNode: TSymbolHandler(object).SendFaces(status, consumer); break;
    case kPoly3DNode: TQPolyHandler(object).SendFaces(status, consumer); break;
    case kSlabNode: TSlabHandler(object).SendFaces(status, consumer); break;
    default: break;
  }
  return status == kConsumerGoOn;
}

void SendObjectTransformedPoints(int16_t& status, TTransformedPointHandlerFunctions& consumer, ObjectHandle object) {
  const int type = GetNodeType(object);
  if (type < 0) {
    status = kConsumerGoOn;
    return;
  }
  const int visibility = GetObjectClassVisibility(object, -1, false);
  auto grayedCount = HandlerServices().isGrayedObjectsIncluded;
  const bool visible = visibility == kVisible || (visibility == kGrayed && grayedCount && grayedCount());
  if (!visible) {
    status = kConsumerGoOn;
    return;
  }
  if (!NodeTypeHasFlag(type, kTypeIs3D) && type != kGroupNode && type != kSymbolNode && type != kPluginObjectNode) {
    status = kConsumerGoOn;
    return;
  }
  if (type != kPluginObjectNode && NodeTypeHasFlag(type, kTypeHasNodeHandler)) {
    // Exceptions pass on to the caller here; the handler is deleted first.
    std::unique_ptr<TGraphic3DObjectHandler> handler(CreateGraphic3DObjectHandler(object));
    if (!handler) {
      status = kConsumerGoOn;
      return;
    }
    handler->Get3DPoints(status, consumer);
    return;
  }
  switch (type) {
    case kLocus3DNode: case kGroupNode: case kSymbolNode: case kExtrudeNode: case kPoly3DNode:
    case kSweepNode: case kMultiExtrudeNode: case kSlabNode: case kPluginObjectNode:
      SendBaseHandlerPoints(type, object, status, consumer);
      break;
    default:
      status = kConsumerGoOn;
      break;
  }
}
