// The draw pad: the device abstraction that every drawing operation goes
// through on its way to the screen, a printer or a file. Coordinates are
// device pixels (16-bit).
//
// This holds the operations the object model's polygon framing and filling
// use; back ends (screen, PDF, printing) implement it, and the recording pad
// stands in for them in tests.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/geometry/WorldGeometry.h"

#include <cstdint>
#include <vector>

// A pad path: points with a move flag, for pads that draw paths natively.
struct TPadPath {
  struct Element {
    Point16 point;
    bool move = false;  // starts a new figure
  };
  std::vector<Element> elements;
};

class TDrawPad {
 public:
  virtual ~TDrawPad() = default;

  // Pen position and lines. While a polygon is open (OpenPoly), MoveTo and
  // LineTo add vertices to it instead of drawing.
  virtual void MoveTo(Point16 p) = 0;
  virtual void LineTo(Point16 p) = 0;
  virtual void PenSize(int16_t width, int16_t height) = 0;
  // Line pattern, cap and join attributes of later frames.
  virtual void SetFrameAttributes(uint32_t attributes) = 0;

  // Recording a 16-bit polygon: kind, flag and the most points it may take.
  // ClosePoly answers the polygon (null when nothing could be recorded);
  // the caller releases it with KillPoly.
  virtual void OpenPoly(int16_t kind, int16_t flag, int capacity) = 0;
  virtual PolyHandle ClosePoly() = 0;
  virtual void KillPoly(PolyHandle poly) = 0;

  // Polygons.
  virtual void FramePoly(PolyHandle poly) = 0;
  // Frames the vertices first..last of a polygon that may be larger than the
  // device takes in one call.
  virtual void FrameLargePoly(PolyHandle poly, int first, int last) = 0;
  virtual void PaintPoly(PolyHandle poly) = 0;
  // Dashed frames: `lengths` are `count` alternating dash and gap lengths in
  // device units.
  virtual void FrameDashedPoly(PolyHandle poly, const int32_t* lengths, int count, uint32_t option) = 0;
  // One dashed segment. `phase` is the distance into the pattern at which the
  // segment starts; on return it holds the distance at which the next
  // segment continues.
  // The same for the TKVPoly form.
  virtual void FramePoly(const TKVPoly& poly) = 0;
  virtual void FrameLargePoly(const TKVPoly& poly, int first, int last) = 0;
  virtual void PaintPoly(const TKVPoly& poly) = 0;
  virtual void FrameDashedPoly(const TKVPoly& poly, const int32_t* lengths, int count, uint32_t option) = 0;
  virtual void DrawDashedLine(Point16 from, Point16 to, const int32_t* lengths, int count, int32_t* phase,
                              uint32_t option) = 0;

  // Rectangles.
  virtual void FrameRect(const Rect16& r) = 0;
  // Fills the rectangle's inside (its right and bottom edges excluded).
  virtual void FillRect(const Rect16& r) = 0;
  virtual void FrameDashedRect(const Rect16& r, const int32_t* lengths, int count, uint32_t option) = 0;

  // Output grouping (one logical figure, for pads that keep structure).
  virtual void BeginGroup() = 0;
  virtual void EndGroup() = 0;

  // Paths, for pads that draw them natively.
  virtual bool TakesPaths() const = 0;
  virtual void FramePath(const TPadPath& path) = 0;

  // World coordinates, for pads that keep them (drawing lists, vector
  // output): whether the pad takes them, and the pen moves in them. Pads that
  // work in pixels only keep the defaults and are never handed world points.
  virtual bool TakesWorldCoordinates() const { return false; }
  virtual void WorldMoveTo(const WorldPt& /*p*/) {}
  virtual void WorldLineTo(const WorldPt& /*p*/, int16_t /*option*/) {}

  // Draw-list recording. While a pad records a draw list, drawing in device
  // pixels does not reach the device (SkipDeviceDrawing answers true) and
  // lines come through RecordMoveTo and RecordLineTo in world coordinates
  // instead. Pads that never record keep the defaults.
  virtual bool SkipDeviceDrawing() const { return false; }
  virtual void RecordMoveTo(double /*x*/, double /*y*/) {}
  virtual void RecordLineTo(double /*x*/, double /*y*/, int16_t /*flag*/) {}

  // The pad's transfer mode: 0 copies, 2 inverts (what is drawn twice goes
  // away again). Pads without transfer modes copy.
  virtual int16_t GetTransferMode() const { return 0; }
};
