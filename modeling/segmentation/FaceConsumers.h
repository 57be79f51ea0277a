// Consumers of planar 3D faces, fed as a call sequence: begin face, owner
// pair, vertices, holes, end face. Every call answers true to go on and false
// to stop the producer.
//
// Header only. The default of ObjectFaces, which asks a whole object for its
// faces by node type, is the object model's (SendObject3DFaces).
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

class T3DFaceHandlerFunctions;

// Sends every face of an object to the consumer; true to go on. Defined by
// the object model with the other per-type geometry defaults.
bool SendObject3DFaces(T3DFaceHandlerFunctions& consumer, ObjectHandle object);

class T3DFaceHandlerFunctions {
 public:
  virtual ~T3DFaceHandlerFunctions() = default;
  // A face of `vertexCount` outer vertices begins.
  virtual bool BeginFace(long /*vertexCount*/) { return true; }
  // The two identifiers of what the next faces belong to.
  virtual void SetOwnerPair(ObjectHandle /*first*/, ObjectHandle /*second*/) {}
  virtual bool AddVertex(const WorldPt3& point) = 0;
  // A hole of the current face begins; its vertices follow.
  virtual bool BeginHole(long /*vertexCount*/) { return true; }
  virtual bool EndFace() { return true; }
  // Every face of a whole object, by its node type.
  virtual bool ObjectFaces(ObjectHandle object) { return SendObject3DFaces(*this, object); }

  // While non-zero, ObjectFaces sends nothing.
  int32_t fIgnoreObjects = 0;
};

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
