// Framing and filling polygon-shaped objects on the draw pad.
//
// Polygons that are too large for the device are framed in pieces; dashed
// line styles are turned into device lengths and framed with a continuous dash
// phase; area fills are handed to the current polygon filler in pieces it
// accepts, by halving a polygon at vertical lines and separating the pieces
// that touch along a cut. Areas with holes are cut into vertical strips.
//
// Every operation on a 16-bit polygon (PolyHandle) has a twin for the pad's
// TKVPoly form that differs only in how the vertices are held.
//
// Everything draws through the current redraw context (gRedrawContext) and its
// pad; without a context nothing is drawn.
#pragma once

#include "drawing/drawpad/DrawPad.h"
#include "drawing/objects/RedrawContext.h"
#include "foundation/files/HandleArrays.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

// A run of a polygon outline: vertex indices start..end.
struct TPolyRun {
  int start = 0;
  int end = 0;
};

// What FrameQDPolyRuns frames: a 16-bit polygon, a TKVPoly and/or a pad path,
// with optional runs.
struct TPolyRunGroup {
  PolyHandle poly = nullptr;
  const TKVPoly* kvPoly = nullptr;
  const TPadPath* path = nullptr;
  const std::vector<TPolyRun>* runs = nullptr;
};

// ---------------------------------------------------------------------------
// Frames.

// Frames a polygon, in pieces when the context says it is too large.
void FrameQDPolyMaybeSplit(PolyHandle poly);
void FrameTKVPolyMaybeSplit(const TKVPoly& poly);

// Frames a pad path (on pads that take paths), else the 16-bit polygon, else
// the TKVPoly; whole, or run by run when runs are given.
void FrameQDPolyRuns(PolyHandle poly, const TKVPoly* kvPoly, const TPadPath* path,
                     const std::vector<TPolyRun>* runs);
// Frames the group, then each group of the list from the last to the first.
void FrameQDPolyRunGroups(const TPolyRunGroup& group, const std::vector<TPolyRunGroup>& more);

// The device lengths of a dash record: `count` lengths (at most the record's
// entries) into `out`. See the .cpp for the resolution and scale rules.
void DashLengths(const TDashRecord& record, bool followsZoom, int16_t lineWeight, int32_t* out, int count,
                 bool fixedScale);

// Dashed frames. The pen word holds the line style in its low byte and the
// line weight in its high byte.
void FrameDashedQDPoly(PolyHandle poly, uint16_t pen, uint32_t frameOption);
void FrameDashedTKVPoly(const TKVPoly& poly, uint16_t pen, uint32_t frameOption);
void FrameDashedPolyRuns(PolyHandle poly, const std::vector<TPolyRun>& runs, uint16_t pen, uint32_t frameOption);
void FrameDashedPolyRuns(const TKVPoly& poly, const std::vector<TPolyRun>& runs, uint16_t pen, uint32_t frameOption);
// Draws one dashed segment on the pad. In render mode 7 of the current view,
// the segment's imaging polygon (when the constraint code builds one) is
// framed dashed instead, its dash phase running on along the polygon.
void DrawDashedLine(TDrawPad* pad, Point16 from, Point16 to, int lineStyle, int16_t lineWeight, bool followsZoom,
                    uint32_t frameOption, bool fixedScale);

// Render mode of the current view in which dashed segments are drawn through
// their imaging polygons.
constexpr int16_t kRenderModeImagingPolygons = 7;

// Calls into subsystems above the object model that polygon drawing uses; a
// null entry means the subsystem is not present.
struct TPolygonFillingHooks {
  // Parametric constraints: the imaging polygon of a dashed segment in view
  // pixels; false when none can be built for it. Null: none is built.
  bool (*getDashedSegmentPolygon)(Point16 from, Point16 to, int lineStyle, int16_t lineWeight,
                                  std::vector<Point16>* polygon) = nullptr;
};
TPolygonFillingHooks& PolygonFillingHooks();
void FrameDashedRect(const Rect16& r, int lineStyle, int16_t lineWeight, uint32_t frameOption);

// ---------------------------------------------------------------------------
// Fills.

// Fills (when `fill` is above 0 and the layer is drawn normally) and frames a
// polygon. The pen word holds the line style in its low byte and the line
// weight in its second byte.
void FillAndFrameQDPoly(PolyHandle poly, uint16_t pen, int16_t fill, uint32_t frameAttributes);

// Installs the filler for the call and fills the polygon, halving it first
// when the filler asks for it.
void FillQDPolyWith(PolyHandle poly, KVPolyFill* filler);
void FillTKVPolyWith(const TKVPoly& poly, KVPolyFill* filler);
// The same with the current filler; nothing without one.
void FillQDPolyOrHalve(PolyHandle poly);
void FillTKVPolyOrHalve(const TKVPoly& poly);
// Cuts a polygon at the vertical line through the middle of its bounds and
// fills each half (a polygon at most 3 pixels wide is filled whole).
void HalveAndFillQDPoly(PolyHandle poly);
void HalveAndFillTKVPoly(const TKVPoly& poly);

// The part of a polygon at or on one side of the vertical line h = cut. Side
// codes: `leftCode` for vertices left of the cut, `rightCode` for those right
// of it; the side coded 1 is kept, and crossing points are put on the cut.
std::vector<Point16> ClipPolygonHalf(const std::vector<Point16>& points, int16_t cut, int leftCode, int rightCode);

// Records that part on the pad; the caller has opened the pad's polygon.
class QDPolyHalfClipper {
 public:
  QDPolyHalfClipper(TDrawPad* pad, PolyHandle poly, int16_t cut, int leftCode, int rightCode)
      : pad_(pad), poly_(poly), cut_(cut), leftCode_(leftCode), rightCode_(rightCode) {}
  void Run();

 private:
  TDrawPad* pad_;
  PolyHandle poly_;
  int16_t cut_;
  int leftCode_;
  int rightCode_;
};

// A run of a half's outline lying on the cut line: vertex indices and its
// extent along the line (low <= high).
struct TCutRun {
  int startIndex = 0;
  int endIndex = 0;
  int16_t low = 0;
  int16_t high = 0;
};

// The runs of vertices (two or more in a row, around the ring) lying on h = cut.
std::vector<TCutRun> FindCutRuns(const std::vector<Point16>& points, int16_t cut);
// Whether the half may be split along runs i and j: run i lies strictly
// within run j, and no third run's extent holds the start or end of j or the
// start of i.
bool CutPairAllowedInVector(const std::vector<TCutRun>& runs, int i, int j);
// Splits a half into its pieces that only touch along the cut and fills
// each; a half without such pieces is filled as it is.
void SplitQDPolyAtCoincidentEdges(PolyHandle half, int16_t cut);
void SplitTKVPolyAtCoincidentEdges(const TKVPoly& half, int16_t cut);

// ---------------------------------------------------------------------------
// Strip clipping of areas with holes.

// An outline with the holes cut out of it.
struct TStripOutline {
  PolyHandle outline = nullptr;
  std::vector<PolyHandle> holes;
};
struct TKVStripOutline {
  TKVPoly outline;
  std::vector<TKVPoly> holes;
};

// The outline of the part of an area that lies in the vertical strip
// left <= h <= right: the outline clipped to the strip, with each hole that
// reaches a strip line walked in once, at the walk's first arrival on that
// line, and holes inside the strip walked in from the last point.
std::vector<Point16> ClipAreaToStrip(const std::vector<Point16>& outline,
                                     const std::vector<std::vector<Point16>>& holes, int16_t left, int16_t right);

// Records the strip's outline on the pad and fills the strip's pieces.
class QDPolyStripClipper {
 public:
  QDPolyStripClipper(TDrawPad* pad, const TStripOutline& area, int16_t left, int16_t right)
      : pad_(pad), area_(area), left_(left), right_(right) {}
  // Records the strip's outline; the caller kills the polygon. Null without
  // a pad, for an inverted strip, or when nothing could be recorded.
  PolyHandle Record();
  // Records the outline, fills its pieces and kills it.
  void Run();

 private:
  TDrawPad* pad_;
  const TStripOutline& area_;
  int16_t left_;
  int16_t right_;
};

class TKVPolyStripClipper {
 public:
  TKVPolyStripClipper(const TKVStripOutline& area, int16_t left, int16_t right)
      : area_(area), left_(left), right_(right) {}
  TKVPoly Record() const;
  void Run() const;

 private:
  const TKVStripOutline& area_;
  int16_t left_;
  int16_t right_;
};

// Fills the pieces of a recorded strip outline: pieces that only touch along
// the left or right line of the strip are separated first.
void BuildQDStripPieces(PolyHandle recorded, int16_t left, int16_t right);
void BuildTKVStripPieces(const TKVPoly& recorded, int16_t left, int16_t right);

// Installs a filler as gCurrentPolyFiller for the scope and puts the previous
// one back at its end.
class SetCurrentPolyFiller {
 public:
  explicit SetCurrentPolyFiller(KVPolyFill* filler) : saved_(gCurrentPolyFiller) { gCurrentPolyFiller = filler; }
  ~SetCurrentPolyFiller() { gCurrentPolyFiller = saved_; }
  SetCurrentPolyFiller(const SetCurrentPolyFiller&) = delete;
  SetCurrentPolyFiller& operator=(const SetCurrentPolyFiller&) = delete;

 private:
  KVPolyFill* saved_;
};

// ---------------------------------------------------------------------------
// Strip intervals: the sorted, disjoint h intervals at which strips are cut.
struct TStripInterval {
  int16_t left = 0;
  int16_t right = 0;
  friend bool operator==(const TStripInterval&, const TStripInterval&) = default;
};
// Merges the interval into the first entry from the end that it overlaps
// (and joins entries that then overlap), or inserts it in order. False for an
// interval whose left is beyond its right.
bool AddStripInterval(std::vector<TStripInterval>& list, TStripInterval interval);

// ---------------------------------------------------------------------------
// Small operations.

// Takes n (1 to 1500) from the context's vertex budget when one is kept and
// set and at least n is left.
void SpendVertexBudget(int n);
// Adds a rectangle to the invalid area when the current window is open.
void InvalidateRectInCurrentWindow(const Rect16& r);

// A view over the vertex array of a polygon or freehand object (16-byte
// vertices) or polyline (36-byte vertices) with the 2D flag, or a 3D polygon
// (24-byte vertices) with the 3D flag; null for other types, a clear flag, or
// a count that does not fit the node. The view does not own the node.
std::unique_ptr<TSmallArrayHandler> NewVertexArrayAccess(ObjectHandle h, bool in2D, bool in3D);
