// The 3D geometry of a whole object, by node type: what the consumers'
// Object operations do by default. Node types with a graphic object handler
// answer through their TGraphic3DObjectHandler; the older 3D kinds (groups,
// symbols, extrudes, sweeps, 3D polygons, slabs and others) through a small
// handler of the TBaseHandler family built on the stack for the call.
//
// The senders behind the TBaseHandler family belong to the segmentation
// pipeline, which installs them in BaseHandlerSenders at start-up. A sender
// left null sends nothing. The group senders start installed: a group hands
// each member, front to back, to the consumer's whole-object operation, and
// its faces go through the consumer's AddObject; extrudes and sweeps, whose
// faces go through the group face sender, send the faces of their members
// that way too. A 3D locus sends its point.
#pragma once

#include "model/handlers/GeometryConsumers.h"
#include "modeling/segmentation/FaceConsumers.h"

#include <cstdint>

// Defaults of the Object operations (the face default, SendObject3DFaces, is
// declared with the face consumers).
void SendObject3DPoints(int16_t& status, T3DPointHandlerFunctions& consumer, ObjectHandle object);
void SendObject3DSegments(int16_t& status, T3DSegmentHandlerFunctions& consumer, ObjectHandle object);
void SendObjectTransformedPoints(int16_t& status, TTransformedPointHandlerFunctions& consumer, ObjectHandle object);

// ---------------------------------------------------------------------------
// The TBaseHandler family.

enum class TBaseHandlerKind : int {
  kGroup,
  kSymbol,
  kSymbolDef,
  kExtrude,
  kSweep,
  kMultiExtrude,
  kQPoly,
  kSlab,
  kBSP,
  kLocus3D,
  kParametric3D,
  kD33Array,
  kCount,
};

// The senders of one kind of handler. Points, segments and faces each answer
// a status; a face sender's non-zero status means the consumer stopped.
struct TBaseHandlerSenders {
  void (*points)(int16_t& status, ObjectHandle object, T3DPointHandlerFunctions& consumer) = nullptr;
  void (*segments)(int16_t& status, ObjectHandle object, T3DSegmentHandlerFunctions& consumer) = nullptr;
  void (*faces)(int16_t& status, ObjectHandle object, T3DFaceHandlerFunctions& consumer) = nullptr;
};

// The installed senders of a kind; kCount or an out-of-range kind answers a
// table whose entries are all null.
TBaseHandlerSenders& BaseHandlerSenders(TBaseHandlerKind kind);

// Holds the node for one call and sends its geometry through the senders of
// its kind. Extrudes and sweeps send their faces through the group face
// sender.
class TBaseHandler {
 public:
  virtual ~TBaseHandler() = default;
  TBaseHandler(const TBaseHandler&) = delete;
  TBaseHandler& operator=(const TBaseHandler&) = delete;

  ObjectHandle GetObject() const { return fObject; }
  TBaseHandlerKind Kind() const { return fKind; }

  // Each leaves the status as it is when the kind has no such sender.
  void SendPoints(int16_t& status, T3DPointHandlerFunctions& consumer) const;
  void SendSegments(int16_t& status, T3DSegmentHandlerFunctions& consumer) const;
  void SendFaces(int16_t& status, T3DFaceHandlerFunctions& consumer) const;

 protected:
  TBaseHandler(ObjectHandle object, TBaseHandlerKind kind) : fObject(object), fKind(kind) {}

 private:
  ObjectHandle fObject;
  TBaseHandlerKind fKind;
};

#define PLANORA_BASE_HANDLER(Name, Kind)                                     \
  class Name : public TBaseHandler {                                          \
   public:                                                                    \
    explicit Name(ObjectHandle object) : TBaseHandler(object, Kind) {}        \
  };
PLANORA_BASE_HANDLER(TGroupHandler, TBaseHandlerKind::kGroup)
PLANORA_BASE_HANDLER(TSymbolHandler, TBaseHandlerKind::kSymbol)
PLANORA_BASE_HANDLER(TSymbolDefHandler, TBaseHandlerKind::kSymbolDef)
PLANORA_BASE_HANDLER(TExtrudeHandler, TBaseHandlerKind::kExtrude)
PLANORA_BASE_HANDLER(TSweepHandler, TBaseHandlerKind::kSweep)
PLANORA_BASE_HANDLER(TMultiExtrudeHandler, TBaseHandlerKind::kMultiExtrude)
PLANORA_BASE_HANDLER(TQPolyHandler, TBaseHandlerKind::kQPoly)
PLANORA_BASE_HANDLER(TSlabHandler, TBaseHandlerKind::kSlab)
PLANORA_BASE_HANDLER(TBSPHandler, TBaseHandlerKind::kBSP)
PLANORA_BASE_HANDLER(TLocus3DHandler, TBaseHandlerKind::kLocus3D)
PLANORA_BASE_HANDLER(TParametric3DHandler, TBaseHandlerKind::kParametric3D)
PLANORA_BASE_HANDLER(TD33ArrayHandler, TBaseHandlerKind::kD33Array)
#undef PLANORA_BASE_HANDLER
