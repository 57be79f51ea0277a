// The offset family of handler functions: what TGraphicObjectHandler::Offset
// hands each stored point of a node to. A move shifts points by a fixed
// offset; a scale maps them through a transform it holds.
//
// Header only, so that the object model's handlers can take these objects
// without linking the shape code.
#pragma once

#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"

class TOffsetHandlerFunctions {
 public:
  virtual ~TOffsetHandlerFunctions() = default;
  // Moves one point of the node in place.
  virtual void OffsetPoint(WorldPt& point) = 0;
};

// Moves points by a plan offset.
class T2DMoveFunctions : public TOffsetHandlerFunctions {
 public:
  explicit T2DMoveFunctions(const WorldPt& offset) : fOffset(offset) {}
  void OffsetPoint(WorldPt& point) override { point += fOffset; }
  const WorldPt& Offset() const { return fOffset; }

 private:
  WorldPt fOffset;
};

// Moves points by a 3D offset; plan points take its x and y.
class T3DMoveFunctions : public TOffsetHandlerFunctions {
 public:
  explicit T3DMoveFunctions(const WorldPt3& offset) : fOffset(offset) {}
  void OffsetPoint(WorldPt& point) override {
    point.x += fOffset.x;
    point.y += fOffset.y;
  }
  const WorldPt3& Offset() const { return fOffset; }

 private:
  WorldPt3 fOffset;
};

// Scales points, and single coordinates, through the transform it holds
// (its upper-left 2x2 and plan translation).
class TScaleHandlerFunctions : public TOffsetHandlerFunctions {
 public:
  explicit TScaleHandlerFunctions(const TransformMatrix& transform) : fTransform(transform) {}
  void OffsetPoint(WorldPt& point) override {
    const double* m = fTransform.m;
    const double x = point.x * m[0] + point.y * m[3] + m[9];
    const double y = point.x * m[1] + point.y * m[4] + m[10];
    point.Set(x, y);
  }
  void ScaleX(double& x) const { x = x * fTransform.m[0] + fTransform.m[9]; }
  void ScaleY(double& y) const { y = y * fTransform.m[4] + fTransform.m[10]; }
  void ScaleZ(double& z) const { z = z * fTransform.m[8] + fTransform.m[11]; }
  const TransformMatrix& Transform() const { return fTransform; }

 private:
  TransformMatrix fTransform;
};
