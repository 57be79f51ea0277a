// Consumers of planar 3D faces, fed as a call sequence: begin face, owner
// pair, vertices, holes, end face. Every call answers true to go on and false
// to stop the producer.
//
// Producers may also hand over a whole polygon (an outer ring with holes,
// read through AbstractPolygon) with its face attributes; a face consumer
// turns it into the call sequence above.
//
// Header only. The default of ObjectFaces, which asks a whole object for its
// faces by node type, is the object model's (SendObject3DFaces).
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

class T3DFaceHandlerFunctions;

// A polygon read in place: the outer ring and the holes, each implicitly
// closed. Vertex fills the caller's point and answers its address.
class AbstractPolygon {
 public:
  virtual ~AbstractPolygon() = default;
  virtual long VertexCount() const = 0;
  virtual long HoleCount() const { return 0; }
  virtual long HoleVertexCount(long /*hole*/) const { return 0; }
  virtual WorldPt3* Vertex(WorldPt3& out, long index) const = 0;
  virtual WorldPt3* HoleVertex(WorldPt3& out, long /*hole*/, long /*index*/) const {
    out.Set(0, 0, 0);
    return &out;
  }
};

// What a face belongs to: the object whose geometry made it and the object
// that owns it (the owner pair), the part of the owner and the number of the
// face in that part, and a flag byte that consumers copy as it is.
struct FaceAttributes {
  ObjectHandle object = nullptr;
  ObjectHandle owner = nullptr;
  int16_t partId = 0;
  int16_t faceId = 0;
  uint8_t flags = 0;
};

// Consumers of whole polygons.
class T3DPolygonHandlerFunctions {
 public:
  virtual ~T3DPolygonHandlerFunctions() = default;
  virtual void Polygon(int16_t& status, const AbstractPolygon& polygon, const FaceAttributes& attributes) = 0;
};

// Sends every face of an object to the consumer; true to go on. Defined by
// the object model with the other per-type geometry defaults.
bool SendObject3DFaces(T3DFaceHandlerFunctions& consumer, ObjectHandle object);

class T3DFaceHandlerFunctions : public T3DPolygonHandlerFunctions {
 public:
  // A whole polygon as one face: BeginFace, SetAttributes, the outer
  // vertices, then each hole (BeginHole and its vertices), EndFace. A refusal
  // anywhere answers status 6 and ends the face there; otherwise 0.
  void Polygon(int16_t& status, const AbstractPolygon& polygon, const FaceAttributes& attributes) override;
  // A polygon whose caller knows which edges show. By default the
  // visibilities are dropped and the polygon goes through Polygon; a
  // consumer that takes no whole polygons answers 3.
  virtual void PolygonWithEdges(int16_t& status, const AbstractPolygon& polygon,
                                const FaceAttributes& attributes) {
    Polygon(status, polygon, attributes);
  }
  // A face of `vertexCount` outer vertices begins.
  virtual bool BeginFace(long /*vertexCount*/) { return true; }
  // All attributes of the next faces: the face number, the part, then the
  // owner pair (owner first).
  virtual bool SetAttributes(const FaceAttributes& attributes) {
    SetFaceId(attributes.faceId);
    SetPartId(attributes.partId);
    SetOwnerPair(attributes.owner, attributes.object);
    return true;
  }
  // The two identifiers of what the next faces belong to.
  virtual void SetOwnerPair(ObjectHandle /*first*/, ObjectHandle /*second*/) {}
  virtual void SetPartId(int16_t /*partId*/) {}
  virtual void SetFaceId(int16_t /*faceId*/) {}
  virtual bool AddVertex(const WorldPt3& point) = 0;
  // A hole of the current face begins; its vertices follow.
  virtual bool BeginHole(long /*vertexCount*/) { return true; }
  virtual bool EndFace() { return true; }
  // Every face of a whole object, by its node type.
  virtual bool ObjectFaces(ObjectHandle object) { return SendObject3DFaces(*this, object); }

  // While non-zero, ObjectFaces sends nothing.
  int32_t fIgnoreObjects = 0;
};

inline void T3DFaceHandlerFunctions::Polygon(int16_t& status, const AbstractPolygon& polygon,
                                             const FaceAttributes& attributes) {
  constexpr int16_t kRefused = 6;
  status = kRefused;
  if (!BeginFace(polygon.VertexCount()) || !SetAttributes(attributes)) return;
  WorldPt3 point;
  for (long i = 0; i < polygon.VertexCount(); ++i)
    if (!AddVertex(*polygon.Vertex(point, i))) return;
  for (long h = 0; h < polygon.HoleCount(); ++h) {
    const long n = polygon.HoleVertexCount(h);
    if (!BeginHole(n)) return;
    for (long i = 0; i < n; ++i)
      if (!AddVertex(*polygon.HoleVertex(point, h, i))) return;
  }
  status = EndFace() ? 0 : kRefused;
}

// Passes faces on to another consumer, announcing before each face that it
// belongs to a solid (given as both identifiers of the owner pair).
class T3DFaceWithSolidIDsHandlerFunctions : public T3DFaceHandlerFunctions {
 public:
  T3DFaceWithSolidIDsHandlerFunctions(T3DFaceHandlerFunctions& target, ObjectHandle solid)
      : fTarget(target), fSolid(solid) {}

  bool BeginFace(long vertexCount) override {
    fTarget.SetOwnerPair(fSolid, fSolid);
    return fTarget.BeginFace(vertexCount);
  }
  void SetOwnerPair(ObjectHandle, ObjectHandle) override {}
  bool AddVertex(const WorldPt3& point) override { return fTarget.AddVertex(point); }
  bool BeginHole(long vertexCount) override { return fTarget.BeginHole(vertexCount); }
  bool EndFace() override { return fTarget.EndFace(); }
  bool ObjectFaces(ObjectHandle object) override { return fTarget.ObjectFaces(object); }

 private:
  T3DFaceHandlerFunctions& fTarget;
  ObjectHandle fSolid;
};
