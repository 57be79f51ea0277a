// Consumers that draw the geometry they receive on the current draw pad, and
// the senders of a box's edges and corners.
//
// TDraw2DSegs draws 2D segments in the view plane; TDraw3DSegs transforms 3D
// segments by a copy of the view record taken when it is made, projects them
// and draws them through an embedded TDraw2DSegs. Both live on the stack for
// one walk.
#pragma once

#include "model/attributes/ByClassAttributes.h"
#include "model/handlers/GeometryConsumers.h"

#include <cstdint>

// The pen of the segments that follow, as senders hand it to PenState: the
// kind carries the line style in its low byte and the weight in its high byte;
// the attributes are the colour record (fill pair, then pen pair).
using TSegmentPenColors = TEffectiveColors;

// Sets the current redraw context's frame pen from a pen kind and colours
// (null: the program's default colours). Nothing happens outside drawing.
void SetSegmentFramePen(int16_t kind, const TSegmentPenColors* colours);

// Services of the preferences that the drawing consumers read. A null entry
// means the preferences are not there and the answer noted beside it holds.
struct TDrawingConsumerServices {
  // The interactive drawing option of the application preferences (bit
  // 0x2000 of their third 16-bit word). Null: off.
  bool (*interactiveDrawingOption)() = nullptr;
  // Where pen states go. Starts as SetSegmentFramePen.
  void (*setFramePen)(int16_t kind, const TSegmentPenColors* colours) = &SetSegmentFramePen;
};
TDrawingConsumerServices& DrawingConsumerServices();

// Set to 1 while TDraw3DSegs draws a segment, for the drawing code beneath.
extern uint8_t gDrawing3DSegments;

// ---------------------------------------------------------------------------

// Draws 2D segments given in the view plane. While a sketch style collects
// segments (decided when the consumer is made), segments go to the sketch
// collector. Otherwise a pad that takes world coordinates gets the world
// segment; any other pad the segment clipped to the view in pixels (nothing
// when it lies outside or both ends fall on one pixel), dashed with the
// redraw context's own dashes while it supplies them, else as a plain line.
// Every call answers 0. Objects handed out whole are drawn by the low-level
// object drawer.
class TDraw2DSegs : public T2DSegmentHandlerFunctions {
 public:
  TDraw2DSegs();
  int16_t PenState(int16_t kind, const void* attributes) override;
  void Segment(int16_t& status, const WorldPt& a, const WorldPt& b) override;
  // Through DrawScreenPolyline; always status 0.
  void Polyline(int16_t& status, const WorldPt* points, long count, bool closed) override;
  void Object(int16_t& status, ObjectHandle object) override;

 protected:
  uint8_t fSketching;
};

// Draws only the objects handed out whole; their segments were drawn by a
// wireframe drawer already.
class TDraw2DSegsChildrenOnly : public TDraw2DSegs {
 public:
  void Segment(int16_t& status, const WorldPt&, const WorldPt&) override { status = kConsumerGoOn; }
  void Polyline(int16_t& status, const WorldPt*, long, bool) override { status = kConsumerGoOn; }
};

// Draws only the segments.
class TDraw2DSegsSegmentsOnly : public TDraw2DSegs {
 public:
  void Object(int16_t&, ObjectHandle) override {}
};

// Drawing during an interaction: with the interactive drawing option on and
// an inverting pad (transfer mode 2), the pen foreground colour is cleared so
// that drawing twice takes the segments away again.
class TInteractiveDraw2DSegs : public TDraw2DSegs {
 public:
  int16_t PenState(int16_t kind, const void* attributes) override;
};

// Draws 3D segments in the view of the current window as it was when the
// consumer was made.
class TDraw3DSegs : public T3DSegmentHandlerFunctions {
 public:
  static constexpr long kScreenPolylinePoints = 500;

  TDraw3DSegs();

  // A pen kind whose low byte is negative (a dash style) becomes 2 (solid)
  // unless fKeepNegativePenKinds is set.
  int16_t PenState(int16_t kind, const void* attributes) override;
  void Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) override;
  // Projected views: every edge once, projected, through the 2D consumer's
  // Segment. Orthographic views: fewer than kScreenPolylinePoints points go
  // to DrawScreenPolyline in one piece, more segment by segment.
  void Polyline(int16_t& status, const WorldPt3* points, long count, bool closed) override;
  void PolylineFromSource(int16_t& status, const T3DSegmentList& source) override;
  bool CullsByRect() override { return fCullByRect != 0; }
  bool SecondOption() override { return fSecondOption != 0; }
  bool ThirdOption() override { return fThirdOption != 0; }
  // True while culling is off; otherwise whether the box (moved by the
  // offset) projected for the view touches the culling rectangle.
  bool IsBoxVisible(const WorldCube& box, const WorldPt* offset) override;

  // Turns all four options off together.
  void ClearOptions() { fKeepNegativePenKinds = fCullByRect = fSecondOption = fThirdOption = 0; }
  void SetCulling(const WorldRect& rect) {
    fCullRect = rect;
    fCullByRect = 1;
  }

  WorldRect fCullRect;
  ViewSettingsRecord fView;
  TDraw2DSegs fDraw2D;
  uint8_t fKeepNegativePenKinds = 1;
  uint8_t fCullByRect = 0;
  uint8_t fSecondOption = 0;
  uint8_t fThirdOption = 0;
};

// Draws a polyline given in the view plane on the current pad: nothing for
// fewer than two points; while a sketch style collects, its segments go to the
// sketch; a pad that takes world coordinates gets a world move-to and
// line-tos; otherwise each segment in pixels, skipping those that vanish
// (one pixel, or nothing visible) and moving the pen only where a segment
// does not start at the previous one's end. While the redraw context supplies
// its own dashes, each run of connected segments is drawn dashed as one.
void DrawScreenPolyline(const WorldPt* points, long count, bool closed);

// ---------------------------------------------------------------------------
// Boxes (a WorldCube: high x, y, z, then low x, y, z).

// Sends the twelve edges of the box, each through the transform when one is
// given; stops at the first non-zero status.
void SendBoxEdges(int16_t& status, const WorldCube& box, T3DSegmentHandlerFunctions& consumer,
                  const TransformMatrix* transform = nullptr);
// Sends the twelve edges projected for the current view to a 2D consumer.
void SendBoxEdgesInView(int16_t& status, const WorldCube& box, T2DSegmentHandlerFunctions& consumer);
// Draws the twelve edges, projected for the current view, with the object's
// effective line attributes and colours on the current pad.
void DrawBoxEdges(ObjectHandle object, const WorldCube& box);
// Sends the eight corners, x alternating fastest, then y, then z, each high
// value first. An empty box sends nothing.
void SendBoxCorners(int16_t& status, const WorldCube& box, T3DPointHandlerFunctions& consumer);
