// Polygons and polylines on the output: references to the polygon forms
// that frames and fills take, polyline paths written as PostScript text (the
// comments of the PostScript kinds) or as pad paths, the reversal and
// orientation of polylines and polygons, and the questions drawers ask of
// the output before they choose a way of drawing.
#pragma once

#include "drawing/drawpad/DrawPad.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

class KVPolyFill;

// A polygon as the frame and fill operations take it.
struct TQDPolyReference {
  enum : int16_t { kPolygon = 1, kKVPolygon = 2, kRegionLike = 3, kPolylineObject = 4 };
  int16_t kind = 0;
  PolyHandle poly = nullptr;        // kinds 1 and 3
  const TKVPoly* kvPoly = nullptr;  // kind 2, and the second part of kind 3
  ObjectHandle object = nullptr;    // kind 4
};
TQDPolyReference MakePolylineReference(ObjectHandle polyline);

// The plain frame and fill of the polygon forms 1 to 3 (kind 3 frames only).
void FrameQDPolygon(const TQDPolyReference& poly);
void FillQDPolygon(const TQDPolyReference& poly, KVPolyFill* filler);
// A polyline object's path framed (holes too) or filled (the outline alone:
// pads without paths cannot cut its holes out) as a pad polygon.
void FramePolylineObject(ObjectHandle polyline);
void FillPolylineObject(ObjectHandle polyline);

// What a PostScript path render does around a written path.
class TPSPathRender {
 public:
  virtual ~TPSPathRender() = default;
  virtual void Begin();
  // Strokes the path (frame) or fills it.
  virtual void FillOrFrame(bool frame);
  virtual void End();
};

// The path of a polyline as PostScript (or EPS) text in the comment of the
// PostScript kinds 9, 10 and 12; other kinds write nothing.
void WritePolylinePath(ObjectHandle polyline, bool frame);
// The polyline and its holes as one path (holes of the same winding
// reversed), filled or framed by the render; kind 12 writes each part as a
// path of its own.
void BreakDownPSPolyline(ObjectHandle polyline, bool frame, TPSPathRender& render);
void BreakDownEPSPolyline(ObjectHandle polyline, bool frame, TPSPathRender& render);
// The polyline and its holes through the pad's path operations; the
// caller's BeginPath .. EndPath bracket fills or frames them.
void BreakDownPSPolyline(ObjectHandle polyline, bool frame);

// Reverses the vertex order of a polyline so that every visible edge stays
// visible.
void ReversePolylineVertices(ObjectHandle polyline);
// Winding: +1 counter-clockwise, -1 clockwise, 0 without area.
int PolyWinding(ObjectHandle object);
// Reverses a polygon or polyline whose winding is not `direction` (+1 or
// -1); false for objects of other types.
bool OrientPolyline(ObjectHandle object, int direction);

// Questions about the current output.
bool ContextCanFillPolylineWithHolesImp();
bool DrawPadCanHandleArcs();
bool DrawPadCanHandleRoundedRectangles();
bool NeedsArrowSmoothing();
void GetEmbeddedEPSProcessingInfo(bool* postScriptKind, bool* postScriptWriter, bool* postScriptPad,
                                  bool* notEPS);
// A polyline that has a hole or a hidden edge before its last corner.
bool DrawRotatedPolylineWithDuplicate(ObjectHandle polyline);
// A fillable object with a resource fill, or any object on PostScript
// output.
bool DrawingRotatedObjWithVectorFill(ObjectHandle object);
// An arc that is not a whole circle, an object drawn with a vector fill, or
// a polyline that needs a duplicate.
bool DrawingRotatedObjWithDuplicate(ObjectHandle object);
// Whether a fill can be drawn simply (recorded in a draw list): none, solid
// and pattern fills; a hatch unless `checkHatch` asks for one that follows
// the vector-fill transform and neither the layer scale nor the wall.
bool IsSimpleFill(int32_t fill, bool checkHatch, ObjectHandle object);
