// An object seen as a rotated box, for the resize tools: the box's local
// frame in world coordinates and its extents along the local axes. The tools
// read the box as a RotBoxData, let a dragged handle reshape it (stretch,
// mirror, rotate), draw the dragged box as feedback and write it back.
//
// Handle codes: 1 to 4 are corners, each dragged against the opposite corner
// as anchor; 5 to 8 are edge midpoints (5 and 8 change the height, 6 and 7
// the width); any other code counts as a corner. Edge modes: 0 stretch, 1
// rotate, 2 rotate and stretch; corner modes: 0 free stretch, 1 proportional
// stretch, 2 rotate.
#pragma once

#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

struct RotBoxData {
  // Rows: local x axis, local y axis, local z axis (unit vectors), then the
  // world position of the local origin. Sizes are never kept here.
  TransformMatrix transform;
  double width = 0;   // along local x
  double height = 0;  // along local y; may be negative for rectangles
};

// Typed values that a drag takes from the data bar: field ids 1 width,
// 2 height, 3 angle in degrees, 4 width in page inches.
class RotBoxFieldValues {
 public:
  virtual ~RotBoxFieldValues() = default;
  virtual int Count() const = 0;
  virtual int FieldId(int index) const = 0;
  virtual bool Value(int index, double* out) const = 0;
};

class TRotBoxDataAccessor {
 public:
  virtual ~TRotBoxDataAccessor() = default;

  virtual bool GetRotBoxData(RotBoxData& out) = 0;
  virtual bool SetRotBoxData(const RotBoxData& box) = 0;
  virtual WorldRect GetLocalBounds(const RotBoxData& box) = 0;
  virtual int GetEdgeHandleMode(bool rotate) { return rotate ? 1 : 0; }
  virtual int GetCornerHandleMode(bool rotate) { return rotate ? 2 : 0; }
  // The reshaped box's quad for feedback; the object is not changed.
  virtual void TrackHandle(const WorldPt& anchor, const WorldPt& start, const WorldPt& current, int16_t handle,
                           int edgeMode, int cornerMode, const RotBoxFieldValues* values, WorldQuad* outQuad);
  // Reads the box, reshapes it and stores it; false when it cannot be read.
  virtual bool ApplyHandleDrag(const WorldPt& anchor, const WorldPt& start, const WorldPt& current, int16_t handle,
                               int edgeMode, int cornerMode, const RotBoxFieldValues* values);
  virtual void ReshapeByHandle(RotBoxData& box, const WorldPt& anchor, const WorldPt& start, const WorldPt& current,
                               int16_t handle, int edgeMode, int cornerMode, const RotBoxFieldValues* values);
  // The four edges with the current pen, under plan rotation.
  virtual void DrawFeedbackQuad(const WorldQuad& quad);
};

// Left 0, right width; top the height and bottom 0 for a positive height,
// else top 0 and bottom the height.
WorldRect RectangleRuleLocalBounds(const RotBoxData& box);
// The box's world quad (top-left, top-right, bottom-left, bottom-right of
// the local rectangle); unchanged for an empty local rectangle.
void GetRotBoxQuad(const RotBoxData& box, const WorldRect& local, WorldQuad* out);
void GetRotBoxBounds(const RotBoxData& box, const WorldRect& local, WorldRect* out);
// 900 (rotate) or 107 (resize).
int16_t GetHandleCursorId(int16_t handle, int edgeMode, int cornerMode);

// The accessor of an object, owned by the caller: the accessor its type's
// subsystem makes (texts, bitmaps, symbol instances, pictures), else the
// object's handler when it is one; null otherwise or when memory is short.
TRotBoxDataAccessor* CreateRotBoxDataAccessor(ObjectHandle object, int16_t handle);

// The makers of the stand-alone accessors by node type, which the text,
// image and symbol subsystems install; null: the type has none. The image
// fill accessor of any object likewise.
struct TRotBoxAccessorMakers {
  TRotBoxDataAccessor* (*byType[128])(ObjectHandle object, int16_t handle) = {};
  TRotBoxDataAccessor* (*imageFill)(ObjectHandle object) = nullptr;
};
TRotBoxAccessorMakers& RotBoxAccessorMakers();
// Null without a maker, or when memory is short.
TRotBoxDataAccessor* CreateImageFillRotBoxDataAccessor(ObjectHandle object);
