// Consumers that measure geometry (its 3D box and the 2D rectangle it covers
// in a view), that find which pick point lies under the cursor, and that show
// selection handles at pick points.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "model/handlers/GeometryConsumers.h"

#include <cstdint>

// The screen pixel of a 3D point in the current view; false when it does not
// project or falls outside the drawable area.
bool ScreenPointOf3DPoint(const WorldPt3& point, Point16& out);

// How far, in pixels, a handle placed toward a second point sits from its
// point: the width of a selection handle.
int16_t SelectionHandleDistance();

// Moves `from` toward `toward` by `distance` pixels: the full distance along
// the longer axis, (shorter + shorter / 2) x distance / longer along the
// shorter one (the full distance on both when they are equal), never past
// the second point.
Point16 HandlePositionToward(Point16 from, Point16 toward, int16_t distance);

// Grows a box by every point it receives; always status 0.
class TWorldCubeGenerator : public T3DPointHandlerFunctions {
 public:
  void Point(int16_t& status, const WorldPt3& point) override;
  const WorldCube& Cube() const { return fCube; }

 protected:
  WorldCube fCube;
};

// Also grows the rectangle the points cover in a view (a copy of the current
// view record by default): in the top/plan projection the points' x and y
// after the current window's plan rotation, otherwise their projection, points
// that do not project being skipped.
class TWorldRectAndCubeGenerator : public TWorldCubeGenerator {
 public:
  TWorldRectAndCubeGenerator() : fView(gCurrentViewSettings) {}
  explicit TWorldRectAndCubeGenerator(const ViewSettingsRecord& view) : fView(view) {}
  void Point(int16_t& status, const WorldPt3& point) override;
  const WorldRect& Rect() const { return fRect; }

 private:
  ViewSettingsRecord fView;
  WorldRect fRect;
};

// Grows its box by both ends of each segment, and its rectangle by the
// segment projected and clipped with the view record (which must outlive it).
class TPerspectiveWorldRectAndCubeGenerator : public T3DSegmentHandlerFunctions {
 public:
  explicit TPerspectiveWorldRectAndCubeGenerator(const ViewSettingsRecord& view) : fView(view) {}
  void Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) override;
  const WorldRect& Rect() const { return fRect; }
  const WorldCube& Cube() const { return fCube; }

 private:
  WorldRect fRect;
  WorldCube fCube;
  const ViewSettingsRecord& fView;
};

class TGraphic3DObjectHandler;

// The 3D box of a 3D handler's geometry and the rectangle it covers in the
// view: in a perspective view from its segments, projected and clipped at the
// eye (with a transform, the box becomes the box of the transformed box and
// the rectangle that box's view rectangle); otherwise from its points, moved
// by the transform when one is given. Answers the handler's status.
int16_t GetObjectViewBounds(TGraphic3DObjectHandler& handler, const ViewSettingsRecord& view, WorldRect& rect,
                            WorldCube& cube, const TransformMatrix* transform);
// The same in the current view without a transform.
int16_t GetHandlerViewBounds(TGraphic3DObjectHandler& handler, WorldRect& rect, WorldCube& cube);

// Finds the first pick point whose pixel lies in the cursor rectangle: the
// selection handle rectangle grown by one pixel, placed at the cursor. The
// hit stops the sender with status kConsumerRefused.
class T3DPickPointSelector : public T3DPickPointHandlerFunctions {
 public:
  static constexpr int16_t kNoPickPoint = 0x7FFF;

  explicit T3DPickPointSelector(Point16 cursor);
  void PickPoint(int16_t& status, const WorldPt3& point, int16_t value) override;
  void PickPointToward(int16_t& status, const WorldPt3& point, const WorldPt3& toward, int16_t value) override;

  int16_t Value() const { return fValue; }
  const WorldPt3& ChosenPoint() const { return fPoint; }
  const Rect16& CursorRect() const { return fCursorRect; }

 private:
  void TestPixel(int16_t& status, Point16 pixel, const WorldPt3& point, int16_t value);

  int16_t fValue = kNoPickPoint;
  WorldPt3 fPoint{kUnsetCoord, kUnsetCoord, kUnsetCoord};
  Rect16 fCursorRect;
};

// Draws a selection handle at each pick point that has a pixel; always
// status 0.
class TSelectionHandleDisplayer : public T3DPickPointHandlerFunctions {
 public:
  TSelectionHandleDisplayer();
  void PickPoint(int16_t& status, const WorldPt3& point, int16_t value) override;
  void PickPointToward(int16_t& status, const WorldPt3& point, const WorldPt3& toward, int16_t value) override;

 private:
  void DrawAt(Point16 pixel) const;

  Rect16 fHandleRect;  // about the handle's centre
};
