// An object seen as a rotated box: its transform (the box's placement) and
// the box's extents along its local x and y axes. Handlers of objects that
// the resizing and snapping code treats as boxes offer this interface beside
// their graphic object operations.
#pragma once

#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"

class TRotBoxDataAccessor {
 public:
  virtual ~TRotBoxDataAccessor() = default;

  // The transform and the extents; false when the object cannot say.
  virtual bool GetRotBox(TransformMatrix& transform, double& xExtent, double& yExtent) = 0;
  // Stores them; false when the object cannot take them.
  virtual bool SetRotBox(const TransformMatrix& transform, double xExtent, double yExtent) = 0;
  // The box of the given extents in the object's own coordinates.
  virtual WorldRect GetLocalRect(double xExtent, double yExtent) = 0;
};
