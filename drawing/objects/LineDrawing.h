// The drawer of line objects (and of any straight segment drawn with an
// object's attributes): its two end points, optionally transformed, mapped
// into the view plane and clipped to the view, drawn with the object's line
// style and weight. A line has no fill.
#pragma once

#include "drawing/objects/ShapeDrawers.h"
#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"

class TDrawSegType : public TDrawBlankType {
 public:
  // `transform` (may be null) moves the end points before anything else;
  // with `noFrame` the frame operations draw nothing.
  TDrawSegType(ObjectHandle object, const TransformMatrix* transform = nullptr, bool noFrame = false);

  // Fills fStartPt and fEndPt; false when nothing of the line is visible.
  bool SetupEndPoints();
  // SetupEndPoints, then _Draw when it answered true.
  bool Draw() override;
  // _Draw alone, for callers that set the end points up (and trimmed them).
  void DrawWithoutSetup() { _Draw(); }
  void _Draw() override;
  void DrawBitmapFrame() override;
  void DrawVectorFrame() override;
  bool CanDrawVectorFrame() const override { return true; }
  // The segment between the end points with the current frame pen.
  void DrawSegment();
  void SaveEndPoints();
  void RestoreEndPoints();

  WorldPt fStartPt, fEndPt;
  WorldPt fSavedStartPt, fSavedEndPt;

 private:
  // Both frames draw the segment the same way; they differ in the pen.
  void DrawFrameSegment();

  const TransformMatrix* fTransform;
  bool fNoFrame;
};

// Draws the line between two view points with a line style: one segment for
// a solid style, the dash pattern of a dash style (or of the redraw
// context's own dashes), solid when the document has no such dash style.
void DrawStyledViewLine(Point16 from, Point16 to, int lineStyle, int16_t lineWeight, bool followsZoom,
                        uint32_t frameOption, bool fixedScale);

// The drawing of a line object by the object walk: its end points, then its
// frame. True: the type draws.
bool DrawLineObject(ObjectHandle object);

// Maps a point of the line's plane into the view plane when the object needs
// the planar projection or the plan is rotated; else leaves it.
void MapLinePointToView(ObjectHandle object, WorldPt& p);
