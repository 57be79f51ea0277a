// A draw pad that records every call, with the polygons it was handed copied
// out, so that drawing code can be checked without a device.
#pragma once

#include "drawing/drawpad/DrawPad.h"

#include <string>
#include <vector>

class TRecordingDrawPad : public TDrawPad {
 public:
  enum class Op {
    MoveTo, LineTo, PenSize, SetFrameAttributes, OpenPoly, ClosePoly, KillPoly, FramePoly, FrameLargePoly,
    PaintPoly, FrameDashedPoly, DrawDashedLine, FrameRect, FillRect, FrameDashedRect, BeginGroup, EndGroup, FramePath,
    WorldMoveTo, WorldLineTo, RecordMoveTo, RecordLineTo,
  };
  struct Call {
    Op op;
    std::vector<Point16> points;    // polygon vertices, line ends, path points
    std::vector<int32_t> values;    // arguments: sizes, indices, lengths, phase, option
    Rect16 rect;
    bool kvPoly = false;  // the polygon came in the TKVPoly form
    std::vector<WorldPt> world = {};  // world points of the world-coordinate calls
  };

  ~TRecordingDrawPad() override;

  void MoveTo(Point16 p) override;
  void LineTo(Point16 p) override;
  void PenSize(int16_t width, int16_t height) override;
  void SetFrameAttributes(uint32_t attributes) override;
  void OpenPoly(int16_t kind, int16_t flag, int capacity) override;
  PolyHandle ClosePoly() override;
  void KillPoly(PolyHandle poly) override;
  void FramePoly(PolyHandle poly) override;
  void FrameLargePoly(PolyHandle poly, int first, int last) override;
  void PaintPoly(PolyHandle poly) override;
  void FrameDashedPoly(PolyHandle poly, const int32_t* lengths, int count, uint32_t option) override;
  void FramePoly(const TKVPoly& poly) override;
  void FrameLargePoly(const TKVPoly& poly, int first, int last) override;
  void PaintPoly(const TKVPoly& poly) override;
  void FrameDashedPoly(const TKVPoly& poly, const int32_t* lengths, int count, uint32_t option) override;
  void DrawDashedLine(Point16 from, Point16 to, const int32_t* lengths, int count, int32_t* phase,
                      uint32_t option) override;
  void FrameRect(const Rect16& r) override;
  void FillRect(const Rect16& r) override;
  void FrameDashedRect(const Rect16& r, const int32_t* lengths, int count, uint32_t option) override;
  void BeginGroup() override;
  void EndGroup() override;
  bool TakesPaths() const override { return takesPaths; }
  void FramePath(const TPadPath& path) override;
  bool TakesWorldCoordinates() const override { return takesWorld; }
  void WorldMoveTo(const WorldPt& p) override;
  void WorldLineTo(const WorldPt& p, int16_t option) override;
  bool SkipDeviceDrawing() const override { return recordsDrawList; }
  // Recorded with their world point; RecordLineTo's flag is the value.
  void RecordMoveTo(double x, double y) override;
  void RecordLineTo(double x, double y, int16_t flag) override;

  // The calls of one kind, in order.
  std::vector<Call> CallsOf(Op op) const;
  // The kinds of all calls, in order.
  std::vector<Op> Ops() const;

  std::vector<Call> calls;
  bool takesPaths = false;
  bool takesWorld = false;
  // Stands for a pad that is recording a draw list.
  bool recordsDrawList = false;
  // Polygons made by ClosePoly and not yet killed.
  int livePolys = 0;
  Point16 pen;

 private:
  bool recording_ = false;
  int capacity_ = 0;
  std::vector<Point16> recorded_;
  std::vector<PolyHandle> made_;
};
