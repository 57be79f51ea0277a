// Face consumers of the object model: the accumulator base that keeps the
// attributes of the face being built, the consumer that takes only faces with
// holes, the consumers that pass faces and polygons through a transform, and
// the polygon routines the face builders use.
#pragma once

#include "model/geometry/Transform.h"
#include "model/handlers/GeometryConsumers.h"
#include "modeling/segmentation/FaceConsumers.h"
#include "modeling/segmentation/PolygonAdapters.h"

#include <cstdint>

// Keeps the attributes of the faces it receives, each with a byte that says
// whether it was given. What it builds of the faces (the polygon it is) is
// left to the classes made from it.
class T3DFaceAccumulatorFunctions : public T3DFaceHandlerFunctions, public AbstractPolygon {
 public:
  // Copies all five values and marks each as given.
  bool SetAttributes(const FaceAttributes& attributes) override;
  bool SetObjects(ObjectHandle owner, ObjectHandle object) override;
  void SetPartId(int16_t partId) override;
  void SetFaceId(int16_t faceId) override;

  const FaceAttributes& Attributes() const { return fAttributes; }
  bool HasPartId() const { return fHasPartId; }
  bool HasFaceId() const { return fHasFaceId; }
  bool HasFlags() const { return fHasFlags; }
  bool HasOwnerPair() const { return fHasOwnerPair; }

 protected:
  FaceAttributes fAttributes;
  bool fHasPartId = false;
  bool fHasFaceId = false;
  bool fHasFlags = false;
  bool fHasOwnerPair = false;
};

// Takes faces with holes only: a polygon with edge visibilities answers 3;
// whole objects go to the consumer it wraps.
class T3DFaceWithHolesHandlerFunctions : public T3DFaceAccumulatorFunctions {
 public:
  explicit T3DFaceWithHolesHandlerFunctions(T3DFaceHandlerFunctions& target) : fTarget(target) {}
  void PolygonWithEdges(int16_t& status, const AbstractPolygon&, const TEdgeVisibilities&,
                        const FaceAttributes&) override {
    status = kConsumerRefusedForm;
  }
  bool AddObject(ObjectHandle object) override { return fTarget.AddObject(object); }

 protected:
  T3DFaceHandlerFunctions& fTarget;
};

// Passes faces on with every vertex through the transform.
class TTransformedFaceHandlerFunctions : public T3DFaceHandlerFunctions {
 public:
  TTransformedFaceHandlerFunctions(T3DFaceHandlerFunctions& target, const TransformMatrix& transform)
      : fTarget(target), fTransform(transform) {}
  bool BeginFace(long vertexCount) override { return fTarget.BeginFace(vertexCount); }
  bool SetAttributes(const FaceAttributes& attributes) override { return fTarget.SetAttributes(attributes); }
  bool SetObjects(ObjectHandle owner, ObjectHandle object) override { return fTarget.SetObjects(owner, object); }
  void SetPartId(int16_t partId) override { fTarget.SetPartId(partId); }
  void SetFaceId(int16_t faceId) override { fTarget.SetFaceId(faceId); }
  bool AddVertex(const WorldPt3& point, bool visible) override;
  void BeginHole() override { fTarget.BeginHole(); }
  bool EndFace() override { return fTarget.EndFace(); }
  bool AddObject(ObjectHandle object) override { return fTarget.AddObject(object); }
  bool IsDone() override { return fTarget.IsDone(); }

 private:
  T3DFaceHandlerFunctions& fTarget;
  TransformMatrix fTransform;
};

// Passes polygons on read through the transform.
class TTransformed3DPolygonHandlerFunctions : public T3DPolygonHandlerFunctions {
 public:
  TTransformed3DPolygonHandlerFunctions(T3DPolygonHandlerFunctions& target, const TransformMatrix& transform)
      : fTarget(target), fTransform(transform) {}
  void Polygon(int16_t& status, const AbstractPolygon& polygon, const FaceAttributes& attributes) override;

 private:
  T3DPolygonHandlerFunctions& fTarget;
  TransformMatrix fTransform;
};

// ---------------------------------------------------------------------------
// Polygon routines over vertex entries of kPolygonEntrySize bytes, each
// starting with its WorldPt (y, then x), as polyline nodes keep them: a
// 16-bit count at byte 90 of the node and the entries from byte 92. The byte
// at 16 of an entry carries kPolygonEdgeFlag for the edge that leaves it.

constexpr long kPolygonEntrySize = 36;
constexpr uint8_t kPolygonEdgeFlag = 0x80;

// Half the sum of x(i) y(i+1) - y(i) x(i+1) over the ring; positive for a
// counter-clockwise ring. Fewer than three vertices give 0.
double PolygonSignedArea(int16_t count, const unsigned char* entries);

// Whether the vertex ring of the node turns one way only: every triangle of
// consecutive vertices, the two that wrap round the end included, lies on the
// side of the whole ring's orientation (within 1e-6). Two vertices or fewer
// count as convex; so does a node without a readable vertex list.
bool IsPolygonNodeConvex(ObjectHandle node);

// Reverses the order of the node's vertices in place. The per-edge flags move
// with their edges; the other bytes of each entry stay in their entry. False
// when the node's vertex list is not readable (nothing changes then).
bool ReversePolygonNodeVertices(ObjectHandle node);

// Runs the face builder with the current view matrix set to the identity, and
// puts the matrix back afterwards, also when the builder throws.
template <class Builder>
auto RunWithIdentityViewMatrix(Builder&& builder) {
  struct TViewMatrixSaver {
    TransformMatrix saved = gCurrentViewSettings.fViewMatrix;
    TViewMatrixSaver() { InitIdentityTransform(gCurrentViewSettings.fViewMatrix); }
    ~TViewMatrixSaver() { gCurrentViewSettings.fViewMatrix = saved; }
  } saver;
  return builder();
}
