// Adapters that present a polygon another way without copying it.
//
// Header only.
#pragma once

#include "model/geometry/Transform.h"
#include "modeling/segmentation/FaceConsumers.h"

// The inner polygon with every vertex, holes included, through a transform.
// The inner polygon must outlive the adapter; the transform is copied.
class TransformedAbstractPolygon : public AbstractPolygon {
 public:
  TransformedAbstractPolygon(const AbstractPolygon& inner, const TransformMatrix& transform)
      : fInner(inner), fTransform(transform) {}
  long VertexCount() const override { return fInner.VertexCount(); }
  long HoleCount() const override { return fInner.HoleCount(); }
  long HoleVertexCount(long hole) const override { return fInner.HoleVertexCount(hole); }
  WorldPt3* Vertex(WorldPt3& out, long index) const override {
    WorldPt3 p;
    fInner.Vertex(p, index);
    ApplyMatrixToWorldPt3(p, fTransform, out);
    return &out;
  }
  WorldPt3* HoleVertex(WorldPt3& out, long hole, long index) const override {
    WorldPt3 p;
    fInner.HoleVertex(p, hole, index);
    ApplyMatrixToWorldPt3(p, fTransform, out);
    return &out;
  }

 private:
  const AbstractPolygon& fInner;
  TransformMatrix fTransform;
};
