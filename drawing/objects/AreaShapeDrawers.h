// The drawers of the filled 2D shapes: rectangles, ovals, rounded
// rectangles and arcs (held as a bounding rectangle), polylines and
// polygons. Each frames and fills its shape with the pad's own operations
// where the shape fits the 16-bit device coordinates, and otherwise through
// a polygon approximation clipped to the drawable part of the world.
#pragma once

#include "drawing/curves/ArcGeometry.h"
#include "drawing/objects/PolyApproximation.h"
#include "drawing/objects/ShapeDrawers.h"

class TDrawBox : public TDrawRectangularType {
 public:
  using TDrawRectangularType::TDrawRectangularType;
  bool Draw() override;
  void DrawBitmapFrame() override;
  void DrawVectorFrame() override;
  bool CanDrawVectorFrame() const override { return true; }
  void DrawBitmapFill() override;

 private:
  WorldRect fWorldRect;
};

// The shared part of the approximated rectangular shapes: the device
// polygon of the approximation, when one is made.
class TDrawApproximatedShape : public TDrawUsingPolylineApprox {
 public:
  using TDrawUsingPolylineApprox::TDrawUsingPolylineApprox;

 protected:
  // Frames the approximation: with the pad's pen, or dashed as vectors.
  void FrameApprox(bool vector);
  void FillApprox();
  // Draws a free approximation object through the polyline drawer, then
  // disposes of it.
  static void DrawApproximation(ObjectHandle approximation);

  bool fHasApprox = false;
  TDevicePoly fApprox;
  WorldRect fWorldRect;
};

class TDrawOval : public TDrawApproximatedShape {
 public:
  using TDrawApproximatedShape::TDrawApproximatedShape;
  bool Draw() override;
  void DrawBitmapFrame() override;
  void DrawVectorFrame() override;
  void DrawBitmapFill() override;
  ObjectHandle CreatePolylineApprox() override;
};

class TDrawRBox : public TDrawApproximatedShape {
 public:
  using TDrawApproximatedShape::TDrawApproximatedShape;
  bool Draw() override;
  void DrawBitmapFrame() override;
  void DrawVectorFrame() override;
  void DrawBitmapFill() override;
  ObjectHandle CreatePolylineApprox() override;

 private:
  bool HasRoundCorners() const { return fCornerWidth >= 2 && fCornerHeight >= 2; }
  int16_t fCornerWidth = 0;
  int16_t fCornerHeight = 0;
  double fDiameters[2] = {0, 0};  // along the height, along the width
};

class TDrawArc : public TDrawApproximatedShape {
 public:
  // The low byte of the options stops Draw once the approximation is made.
  TDrawArc(ObjectHandle object, int32_t options) : TDrawApproximatedShape(object), fArcOptions(options) {}
  bool Draw() override;
  void DrawBitmapFrame() override;
  void DrawVectorFrame() override;
  void DrawBitmapFill() override;
  ObjectHandle CreatePolylineApprox() override;

 private:
  double fStartAngle = 0;
  double fSweepAngle = 0;
  void FrameArc(bool vector);
  // The pad's own path of the arc (with the centre: the pie) filled or
  // framed; false when the pad takes no path.
  bool ArcPath(const ArcGeometry& arc, bool fill);

  // The pad draws the arc as a native path: no approximation is made.
  bool fNativePath = false;

  Rect16 fOvalScreenRect{0, 0, 0, 0};
  int32_t fArcOptions;
  ArcGeometry fArc;
};

class TDrawPolyline : public TDraw2DAreaType {
 public:
  using TDraw2DAreaType::TDraw2DAreaType;
  bool Draw() override;
  void DrawBitmapFrame() override;
  void DrawVectorFrame() override;
  bool CanDrawVectorFrame() const override { return true; }
  void DrawBitmapFill() override;
  bool HasClosedOrCurvedEnds() const override;

 private:
  void FramePolyline(bool vector);

  TDevicePoly fApproxList;
  // The holes: the polylines of the attached list, on the device.
  std::vector<TDevicePoly> fHoles;
};

class TDrawPolygon : public TDraw2DAreaType {
 public:
  using TDraw2DAreaType::TDraw2DAreaType;
  bool Draw() override;
  void DrawBitmapFrame() override;
  void DrawVectorFrame() override;
  bool CanDrawVectorFrame() const override { return true; }
  void DrawBitmapFill() override;
  // Fills and frames a device polygon of the object with its attributes;
  // false when there is nothing to draw.
  bool DrawDevicePolygon(const TDevicePoly& poly);

 protected:
  // The turn that the polygon is drawn with; none for a plain polygon.
  virtual const TransformMatrix* Rotation() const { return nullptr; }
  void FramePolygon(bool vector);

  TDevicePoly fScreenPoly;
  // While the pad records a draw list: the outline in world coordinates.
  std::vector<WorldPt> fWorldPoly;
};

// A polygon drawn turned by a transform (its outline mapped point by point).
class TDrawRotatedPolygon : public TDrawPolygon {
 public:
  TDrawRotatedPolygon(ObjectHandle object, const TransformMatrix& rotation)
      : TDrawPolygon(object), fRotation(rotation) {}

 protected:
  const TransformMatrix* Rotation() const override { return &fRotation; }

 private:
  TransformMatrix fRotation;
};

// The device polygon of an object's outline mapped through a transform and
// clipped to the drawable area; false when none of it shows.
bool BuildRotatedDevicePoly(ObjectHandle object, TDevicePoly* out, const TransformMatrix& rotation);

// An unfilled open polyline of more than two vertices, all corners, with at
// least one hidden edge and nothing attached that stands in for it (an end
// marker record or a hole).
bool IsOpenLinePolylineWithHiddenSegments(ObjectHandle object);
// Writes `count` vertex points of a polygon or polyline from `first` on, as
// device points, into the first places of `poly`; nothing when bit 15 of
// `first` is set, the count is not positive, the object has fewer vertices
// or the polygon fewer places.
void CopyVerticesToDevicePoly(ObjectHandle object, TKVPoly& poly, int first, int count);

// Draws an object as a device polygon with its line attributes, fill and
// colours: an arc as the polygon of its approximation (true), any other
// object as the polygon the caller passes (true when one was passed).
bool DrwObjectByQDPoly(ObjectHandle object, const TDevicePoly* poly);

class TRectangularObjectHandler;

// A free polygon node of the points with the object's attributes; null when
// it cannot be made. The caller disposes of it.
ObjectHandle OutlinePolygon(ObjectHandle object, const std::vector<WorldPt>& points);

// Draws a rectangle, oval or rounded rectangle: with its own drawer when it
// lies along the view's axes (a circle always), else as the polygon of its
// outline.
void DrawRectangularObject(ObjectHandle object, const TRectangularObjectHandler& handler);

// Draws a rectangle, oval, rounded rectangle, arc, polygon, freehand shape
// or polyline with its drawer; false for any other node.
bool DrawAreaShapeObject(ObjectHandle object);
