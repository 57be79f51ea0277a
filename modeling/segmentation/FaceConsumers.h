// The polygon and face level of the geometry consumers.
//
// Producers describe one planar polygon (an outer ring of 3D points with
// optional holes) through AbstractPolygon, or a planar profile through the 2D
// view Abstract2DPolygon; TEdgeVisibilities says which edges show. Consumers
// take whole polygons (T3DPolygonHandlerFunctions) or, richer, faces as a call
// sequence (T3DFaceHandlerFunctions): begin face, attributes, vertices,
// holes, end face. Nothing is copied on the producer side.
//
// Rings are implicitly closed: the last vertex connects back to vertex 0.
// Edge i of a ring is the edge that arrives at vertex i from vertex i - 1;
// edge 0 is the closing edge. Calls that can fail set a status (0: go on;
// 3: the consumer does not take this form; 5: a producer failed; 6: the
// consumer refused); the face protocol's calls answer true to go on.
//
// Header only. The default of AddObject, which asks a whole object for its
// faces by node type, is the object model's (SendObject3DFaces).
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

class T3DFaceHandlerFunctions;

// A polygon read in place. Vertex fills the caller's point and answers its
// address.
class AbstractPolygon {
 public:
  virtual ~AbstractPolygon() = default;
  virtual long VertexCount() const = 0;
  virtual long HoleCount() const = 0;
  virtual long HoleVertexCount(long hole) const = 0;
  virtual WorldPt3* Vertex(WorldPt3& out, long index) const = 0;
  virtual WorldPt3* HoleVertex(WorldPt3& out, long hole, long index) const = 0;
};

// A polygon that has no holes: the fixed-size adapters derive from it.
class AbstractPolygonWithoutHoles : public AbstractPolygon {
 public:
  long HoleCount() const override { return 0; }
  long HoleVertexCount(long /*hole*/) const override { return 0; }
  WorldPt3* HoleVertex(WorldPt3& out, long /*hole*/, long /*index*/) const override {
    out.Set(0, 0, 0);
    return &out;
  }
};

// The same questions for a planar polygon (points with y first, then x).
class Abstract2DPolygon {
 public:
  virtual long VertexCount() const = 0;
  virtual WorldPt* Vertex(WorldPt& out, long index) const = 0;
  virtual long HoleCount() const = 0;
  virtual long HoleVertexCount(long hole) const = 0;
  virtual WorldPt* HoleVertex(WorldPt& out, long hole, long index) const = 0;
  virtual ~Abstract2DPolygon() = default;
};

// A planar polygon whose curved edges were replaced by straight segments. A
// stored vertex is one of the ring as stored; the others were added inside a
// curve. Producers of side faces draw their lengthwise edges only at stored
// vertices, so that a tessellated curve shows as a smooth surface.
class Abstract2DTessellatedPolygon : public Abstract2DPolygon {
 public:
  virtual bool IsOuterUntessellated() const = 0;
  virtual bool IsOuterVertexStored(long index) const = 0;
  virtual bool IsHoleUntessellated(long hole) const = 0;
  virtual bool IsHoleVertexStored(long hole, long index) const = 0;
};

// Which edges of a polygon show.
class TEdgeVisibilities {
 public:
  virtual ~TEdgeVisibilities() = default;
  virtual bool IsEdgeVisible(long index) const = 0;
  virtual bool IsHoleEdgeVisible(long /*hole*/, long /*index*/) const { return true; }
};

// The visibilities of a quadrilateral's four edges.
class FourBoolsAsEdgeVisibilities : public TEdgeVisibilities {
 public:
  FourBoolsAsEdgeVisibilities(bool e0, bool e1, bool e2, bool e3) : fVisible{e0, e1, e2, e3} {}
  bool IsEdgeVisible(long index) const override { return index >= 0 && index < 4 && fVisible[index]; }

 private:
  bool fVisible[4];
};

// What a face belongs to: the object whose geometry made it, the object that
// owns it, the part of the owner and the number of the face in that part, and
// a flag byte that consumers copy as it is.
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
  // A polygon whose producer knows which edges show. By default the
  // visibilities are dropped and the polygon goes through Polygon.
  virtual void PolygonWithEdges(int16_t& status, const AbstractPolygon& polygon,
                                const TEdgeVisibilities& /*visibilities*/, const FaceAttributes& attributes) {
    Polygon(status, polygon, attributes);
  }
};

// Sends every face of an object to the consumer; true to go on. Defined by
// the object model with the other per-type geometry defaults.
bool SendObject3DFaces(T3DFaceHandlerFunctions& consumer, ObjectHandle object);

class T3DFaceHandlerFunctions : public T3DPolygonHandlerFunctions {
 public:
  // A whole polygon as one face, every edge visible: BeginFace,
  // SetAttributes, the outer vertices, then each hole (BeginHole and its
  // vertices), EndFace. A refusal anywhere answers status 6 and ends the face
  // there; otherwise 0.
  void Polygon(int16_t& status, const AbstractPolygon& polygon, const FaceAttributes& attributes) override;
  // A face of `vertexCount` outer vertices begins.
  virtual bool BeginFace(long vertexCount) = 0;
  // All attributes of the next faces: the face number, the part, then the
  // objects (owner first).
  virtual bool SetAttributes(const FaceAttributes& attributes) {
    SetFaceId(attributes.faceId);
    SetPartId(attributes.partId);
    return SetObjects(attributes.owner, attributes.object);
  }
  virtual bool SetObjects(ObjectHandle /*owner*/, ObjectHandle /*object*/) { return true; }
  // `visible`: whether the edge arriving at this vertex shows.
  virtual bool AddVertex(const WorldPt3& point, bool visible) = 0;
  virtual void SetPartId(int16_t /*partId*/) {}
  virtual void SetFaceId(int16_t /*faceId*/) {}
  // A hole of the current face begins; its vertices follow.
  virtual void BeginHole() {}
  virtual bool EndFace() = 0;
  // Every face of a whole object, by its node type.
  virtual bool AddObject(ObjectHandle object) { return SendObject3DFaces(*this, object); }
  // Asked after each finished face by producers of many faces: true stops
  // them.
  virtual bool IsDone() { return false; }

  // While non-zero, AddObject sends nothing.
  int32_t fIgnoreObjects = 0;
};

inline void T3DFaceHandlerFunctions::Polygon(int16_t& status, const AbstractPolygon& polygon,
                                             const FaceAttributes& attributes) {
  constexpr int16_t kRefused = 6;
  status = kRefused;
  if (!BeginFace(polygon.VertexCount()) || !SetAttributes(attributes)) return;
  WorldPt3 point;
  for (long i = 0; i < polygon.VertexCount(); ++i)
    if (!AddVertex(*polygon.Vertex(point, i), true)) return;
  for (long h = 0; h < polygon.HoleCount(); ++h) {
    BeginHole();
    const long n = polygon.HoleVertexCount(h);
    for (long i = 0; i < n; ++i)
      if (!AddVertex(*polygon.HoleVertex(point, h, i), true)) return;
  }
  status = EndFace() ? 0 : kRefused;
}

// Passes faces on to another consumer, announcing before each face that it
// belongs to a solid (given as both objects).
class T3DFaceWithSolidIDsHandlerFunctions : public T3DFaceHandlerFunctions {
 public:
  T3DFaceWithSolidIDsHandlerFunctions(T3DFaceHandlerFunctions& target, ObjectHandle solid)
      : fTarget(target), fSolid(solid) {}

  bool BeginFace(long vertexCount) override {
    return fTarget.SetObjects(fSolid, fSolid) && fTarget.BeginFace(vertexCount);
  }
  bool SetObjects(ObjectHandle, ObjectHandle) override { return true; }
  bool AddVertex(const WorldPt3& point, bool visible) override { return fTarget.AddVertex(point, visible); }
  void BeginHole() override { fTarget.BeginHole(); }
  bool EndFace() override { return fTarget.EndFace(); }
  bool AddObject(ObjectHandle object) override { return fTarget.AddObject(object); }
  bool IsDone() override { return fTarget.IsDone(); }

 private:
  T3DFaceHandlerFunctions& fTarget;
  ObjectHandle fSolid;
};
