// The visitor that object handlers hand their node's data to, one call per
// datum, so that one pass over a node serves scaling, unit changes, transforms
// and byte-order swapping alike (TGraphicObjectHandler::ApplyFunctions).
//
// Header only: the object model applies these functions to nodes without
// linking the segmentation pipeline.
#pragma once

#include "foundation/memory/ByteAccess.h"
#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Data kinds of ApplyFunctions: which data of a node one pass covers.
enum : int32_t {
  kFunctionsLengths = 0,     // lengths and coordinates (scaling, change of units)
  kFunctionsPoints = 1,      // points, transformed (rotation, mirroring)
  kFunctionsOther = 2,       // not handled by the base handler
  kFunctionsByteOrder = 3,   // byte order of the node's fields
  kFunctionsCounts = 4,      // byte order of the counts that size variable parts
  kFunctionsAfterSwapOut = 5,  // step after a swap out of file order
  kFunctionsAfterSwapIn = 6,   // step after a swap into file order
};

// One operation per kind of datum a node holds. Every default does nothing,
// except Cube, which passes both corners through Point3 and keeps the result
// only when the cube stays ordered.
class THandlerFunctions {
 public:
  virtual ~THandlerFunctions() = default;
  virtual void Short(int16_t& /*value*/) {}
  virtual void Long(int32_t& /*value*/) {}
  // A coordinate or length, in world units.
  virtual void Coordinate(double& /*value*/) {}
  virtual void Point3(WorldPt3& point) = 0;
  virtual void Point(WorldPt& /*point*/) {}
  // A 2D direction (unit vector).
  virtual void Direction(WorldPt& /*direction*/) {}
  // A length; byte swapping and unit changes treat it as a coordinate.
  virtual void Length(double& /*value*/) {}
  // A second kind of 3D point: unit changes and 3D transforms treat it as
  // Point3; byte swapping and plan transforms leave it.
  virtual void Point3Other(WorldPt3& /*point*/) {}
  // A transform kept in the node.
  virtual void Matrix(TransformMatrix& /*matrix*/) {}
  // The handle of a dependent object (transforms move that object too).
  virtual void DependentObject(ObjectHandle /*object*/) {}
  // The factor by which a scaling pass multiplies lengths; 1 for passes
  // that do not scale. Handlers whose sizes live outside their node (the
  // parameters of box-like plug-in objects) scale them by it.
  virtual double ScaleFactor() const { return 1.0; }
  virtual void Cube(WorldCube& cube) {
    WorldPt3 high = cube.high;
    WorldPt3 low = cube.low;
    Point3(high);
    Point3(low);
    if (high.x >= low.x && high.y >= low.y && high.z >= low.z) {
      cube.high = high;
      cube.low = low;
    }
  }
};

// Swap directions of TSwapFunctions and SwapByteOrder.
enum : int32_t {
  kSwapFileToMemory = 0,
  kSwapMemoryToFile = 1,
};

// Reverses the byte order of every datum it is handed. The direction tells
// the node's own swap routines whether counts are read before or after they
// are swapped.
class TSwapFunctions : public THandlerFunctions {
 public:
  explicit TSwapFunctions(int32_t direction) : fDirection(direction) {}
  int32_t SwapDirection() const { return fDirection; }

  void Short(int16_t& value) override { ReverseBytes(&value, sizeof value); }
  void Long(int32_t& value) override { ReverseBytes(&value, sizeof value); }
  void Coordinate(double& value) override { ReverseBytes(&value, sizeof value); }
  void Point3(WorldPt3& point) override {
    ReverseBytes(&point.x, 8);
    ReverseBytes(&point.y, 8);
    ReverseBytes(&point.z, 8);
  }
  void Point(WorldPt& point) override {
    ReverseBytes(&point.y, 8);
    ReverseBytes(&point.x, 8);
  }
  void Length(double& value) override { ReverseBytes(&value, sizeof value); }
  void Matrix(TransformMatrix& matrix) override {
    auto* bytes = reinterpret_cast<unsigned char*>(&matrix);
    for (std::size_t i = 0; i < sizeof matrix; i += 8) ReverseBytes(bytes + i, 8);
  }
  // Swapped values are not numbers yet: no ordering test.
  void Cube(WorldCube& cube) override {
    Point3(cube.high);
    Point3(cube.low);
  }

 private:
  int32_t fDirection;
};
