// A draw pad that records what reaches it, so that drawing code can be
// checked without a device.
//
// Two records are kept. `device` holds every device operation the pad's
// entries reach, in order. `calls` holds what the drawing code asked for:
// the polygon, dash and grouping entries as they were called, and the
// device operations reached directly (a FrameRect that reached the device
// is recorded as FrameRect; the lines that FrameLargePoly draws are not).
#pragma once

#include "drawing/drawpad/DrawPad.h"

#include <string>
#include <vector>

class TRecordingDrawPad : public TDrawPad {
 public:
  enum class Op {
    MoveTo, LineTo, PenSize, SetFrameAttributes, OpenPoly, ClosePoly, KillPoly, FramePoly, FrameLargePoly,
    PaintPoly, FrameDashedPoly, DrawDashedLine, FrameRect, FillRect, FrameDashedRect, BeginGroup, EndGroup, FramePath,
    // Native paths (with feature 17): the mode; points; centre, then radius,
    // start, end and direction as reals; the end.
    BeginPath, PathMoveTo, PathLineTo, PathArc, EndPath,
    WorldMoveTo, WorldLineTo, RecordMoveTo, RecordLineTo,
    // Device operations only.
    FillOval, FrameOval, EraseRect, FillRoundRect, FrameRoundRect, FillPie, FramePie, InvertPoly, SetPen,
    SetPenStyle, SetPenFgColor, SetPenBgColor, SetTransferMode, SetDrawRect, SetFont, HidePen, ShowPen,
    SetCanvasColor, PushGraphicsState, PopGraphicsState, SetClip, BeginOpacityLayer, EndOpacityLayer, SetPattern,
    SetWorldTransform, TextMoveTo,
    // Picture comments: the kind, the byte count, then the bytes one a value.
    PictureComment,
  };
  struct Call {
    Op op;
    std::vector<Point16> points;    // polygon vertices, line ends, path points
    std::vector<int32_t> values;    // arguments: sizes, indices, lengths, phase, option
    Rect16 rect;
    bool kvPoly = false;  // the polygon came in the TKVPoly form
    std::vector<WorldPt> world = {};  // world points of the world-coordinate calls
    std::vector<double> reals = {};   // further real arguments
  };

  // A window pad of no window.
  TRecordingDrawPad();
  explicit TRecordingDrawPad(uint32_t kind);
  ~TRecordingDrawPad() override;

  // Device queries.
  int32_t GetDeviceBitDepth() const override { return 32; }
  void GetDeviceResolution(int16_t* dpi) const override {
    if (dpi) *dpi = 72;
  }
  bool IsValid() const override { return true; }
  bool Focus() override { return focused_ = true; }
  bool Unfocus() override {
    focused_ = false;
    return true;
  }
  void InvalidateArea(const Rect16&, bool) override {}
  void InvalidateArea(const TRegion&, bool) override {}
  void ValidateArea(const Rect16&) override {}
  void ValidateArea(const TRegion&) override {}
  bool SetClipRgn(const TRegion* rgn) override;
  bool SetClipRect(const Rect16* r) override;
  bool IntersectClipRect(const Rect16& r, bool combine) override;
  bool GetClipRgn(TRegion* out) const override;
  // Clips to the polygon's bounds.
  bool IntersectClipPoly(PolyHandle poly, bool combine) override;
  bool GetClipBounds(Rect32* out) const override;
  bool SupportsFeature(int32_t feature) const override {
    return feature >= 0 && feature < 32 && (features >> feature & 1);
  }
  bool PushGraphicsState() override;
  bool PopGraphicsState() override;
  double GetOpacity() const override { return opacity; }
  bool BeginOpacityLayer(const Rect16* r) override;
  bool EndOpacityLayer() override;
  bool GetWorldTransform(TDeviceTransform* out) const override {
    if (out) *out = transform;
    return true;
  }
  bool SetWorldTransform(const TDeviceTransform& t) override;
  void GetPenLoc(Point16* out) const override {
    if (out) *out = pen;
  }
  bool GetPattern(int16_t index, Pattern8* out) const override;
  bool SetPattern(int16_t index, const Pattern8& pattern) override;

  // The watched entries: recorded, then run as the pad runs them.
  PolyHandle OpenPoly(int16_t lineStyle, int16_t lineWeight, int32_t expected) override;
  PolyHandle ClosePoly() override;
  void KillPoly(PolyHandle poly) override;
  void FrameLargePoly(PolyHandle poly, int first, int last) override;
  void FrameLargePoly(const TKVPoly& poly, int first, int last) override;
  void FrameDashedPoly(PolyHandle poly, const int32_t* lengths, int count, uint32_t option) override;
  void FrameDashedPoly(const TKVPoly& poly, const int32_t* lengths, int count, uint32_t option) override;
  // Recorded only: the pattern moves on by the line's length along its
  // longer axis.
  void DrawDashedLine(Point16 from, Point16 to, const int32_t* lengths, int count, int32_t* phase,
                      uint32_t option) override;
  void FrameDashedRect(const Rect16& r, const int32_t* lengths, int count, uint32_t option) override;
  void SetFrameAttributes(uint32_t attributes) override;
  void BeginGroup() override;
  void EndGroup() override;
  void PictureComment(int16_t kind, int16_t size, const void* data) override;
  bool IsPostScriptDevice() const override { return postScriptDevice; }
  bool TakesPaths() const override { return takesPaths; }
  // Recorded while the pad announces feature 17; else refused.
  bool BeginPath(int16_t mode) override;
  bool PathMoveTo(double x, double y) override;
  bool PathLineTo(double x, double y) override;
  bool PathArc(double cx, double cy, double radius, double start, double end, bool counterClockwise) override;
  bool EndPath() override;
  void FramePath(const TPadPath& path) override;
  bool TakesWorldCoordinates() const override { return takesWorld; }
  void WorldMoveTo(const WorldPt& p) override;
  void WorldLineTo(const WorldPt& p, int16_t option) override;
  bool SkipDeviceDrawing() const override { return recordsDrawList || TDrawPad::SkipDeviceDrawing(); }
  // Recorded with their world point; RecordLineTo's flag is the value.
  void RecordMoveTo(double x, double y) override;
  void RecordLineTo(double x, double y, int16_t flag) override;

  // The calls of one kind, in order.
  std::vector<Call> CallsOf(Op op) const;
  // The kinds of all calls, in order.
  std::vector<Op> Ops() const;
  // The device operations of one kind, in order.
  std::vector<Call> DeviceCallsOf(Op op) const;

  std::vector<Call> calls;
  std::vector<Call> device;
  bool takesPaths = false;
  bool takesWorld = false;
  // Answers the PostScript-device query.
  bool postScriptDevice = false;
  // Stands for a pad that is recording a draw list.
  bool recordsDrawList = false;
  // Polygons made by ClosePoly and not yet killed.
  int livePolys = 0;
  Point16 pen;
  // What d_SetDrawRect answers.
  bool acceptsDrawRect = true;
  // The features the pad answers true for (bit n for feature n).
  uint32_t features = 1u << kPadFeatureTransferModes;
  // Whether the pad saves its own graphics state.
  bool pushesState = false;
  double opacity = 100;
  uint8_t penOpacity = 100, fillOpacity = 100;
  TDeviceTransform transform;

 protected:
  void d_LineTo(int16_t h, int16_t v, int16_t flag) override;
  void d_MoveTo(int16_t h, int16_t v) override;
  void d_FillOval(const Rect16& r) override { Device({Op::FillOval, {}, {}, r}); }
  void d_FrameOval(const Rect16& r) override { Device({Op::FrameOval, {}, {}, r}); }
  void d_FillRect(const Rect16& r) override { Device({Op::FillRect, {}, {}, r}); }
  void d_FrameRect(const Rect16& r) override { Device({Op::FrameRect, {}, {}, r}); }
  void d_EraseRect(const Rect32& r) override {
    Device({Op::EraseRect, {}, {}, Rect16{int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)}});
  }
  void d_FillRoundRect(const Rect16& r, int16_t ow, int16_t oh) override {
    Device({Op::FillRoundRect, {}, {ow, oh}, r});
  }
  void d_FrameRoundRect(const Rect16& r, int16_t ow, int16_t oh) override {
    Device({Op::FrameRoundRect, {}, {ow, oh}, r});
  }
  void d_FillPie(const Rect16& r, Point16 s, Point16 e) override { Device({Op::FillPie, {s, e}, {}, r}); }
  void d_FramePie(const Rect16& r, Point16 s, Point16 e) override { Device({Op::FramePie, {s, e}, {}, r}); }
  void d_FillPoly(const TKVPoly& poly) override;
  void d_FillPoly(PolyHandle poly) override;
  void d_FramePoly(const TKVPoly& poly) override;
  void d_FramePoly(PolyHandle poly) override;
  void d_InvertPoly(PolyHandle poly) override;
  void d_SetCanvasColor(const PadColor& c) override;
  PadColor d_GetCanvasColor() const override { return canvas_; }
  void d_SetPen(int16_t width, const PadColor& fg, const PadColor& bg, int16_t pattern, int16_t height) override;
  void d_SetPenSize(int16_t width, int16_t height) override { Device({Op::PenSize, {}, {width, height}, {}}); }
  void d_SetPenFgColor(const PadColor& c) override;
  void d_SetPenBgColor(const PadColor& c) override;
  void d_SetPenStyle(int16_t pattern) override { Device({Op::SetPenStyle, {}, {pattern}, {}}); }
  void d_HidePen() override { Device({Op::HidePen, {}, {}, {}}); }
  void d_ShowPen() override { Device({Op::ShowPen, {}, {}, {}}); }
  void d_SetDeviceOrigin(int32_t h, int32_t v) override {
    originH_ = h;
    originV_ = v;
  }
  void d_GetDeviceOrigin(int32_t* h, int32_t* v) const override {
    if (h) *h = originH_;
    if (v) *v = originV_;
  }
  void d_SetTransferMode(int16_t mode) override { Device({Op::SetTransferMode, {}, {mode}, {}}); }
  bool d_SetDrawRect(const Rect32& r) override;
  bool d_SetFont(const TFontRecord& font) override;
  void d_TextMoveTo(int16_t h, int16_t v) override { Device({Op::TextMoveTo, {Point16{v, h}}, {}, {}}); }
  // Every character is 10 units wide.
  void d_MeasureStringWidth(int32_t count, const char16_t*, float* positions) override {
    for (int32_t i = 0; positions && i <= count; ++i) positions[i] = 10.f * float(i);
  }
  void d_SetPenFillOpacity(uint8_t pen, uint8_t fill) override {
    penOpacity = pen;
    fillOpacity = fill;
  }
  void d_GetPenFillOpacity(uint8_t* pen, uint8_t* fill) const override {
    if (pen) *pen = penOpacity;
    if (fill) *fill = fillOpacity;
  }

 private:
  void Device(Call c);
  void Watched(Call c) {
    if (depth_ == 0) calls.push_back(std::move(c));
  }

  int depth_ = 0;  // inside a watched entry
  std::vector<PolyHandle> made_;
  PadColor canvas_ = kPadWhite;
  int32_t originH_ = 0, originV_ = 0;
  Pattern8 patterns_[73] = {};
  TRegion clip_;
  bool clipped_ = false;
};
