// The draw pad: the one drawing surface that everything draws on (the
// drawing view's image, off-screen images, printers, PDF files).
//
// The pad keeps the drawing state the program reasons about (pen, colours,
// font, transfer mode, draw rectangle, the polygon being built, the draw
// list being recorded) and offers two layers:
//   - the public entries (FillRect, SetPen, DPLineTo ...) keep the state,
//     apply the program's rules (sentinel values, refused styles, draw-list
//     recording, polygon building) and then call the device;
//   - the device operations, virtual, that concrete pads implement. The
//     device halves of drawing entries carry the prefix d_.
// Coordinates are device pixels. The raster and PDF pads live in host/ and
// reach the factory through a registration (DrawPadFactory.h).
#pragma once

#include "drawing/drawpad/DeviceTransform.h"
#include "drawing/drawpad/DrawList.h"
#include "drawing/drawpad/PadTypes.h"
#include "drawing/drawpad/Region.h"
#include "foundation/platform/ImageCache.h"
#include "model/geometry/Transform.h"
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

// Sentinels of the pen entries: keep the current value.
constexpr int16_t kKeepPenWidth = -1001;
constexpr int16_t kKeepPenPattern = -1002;
// The pad's own pattern, set by SetPenPat.
constexpr int16_t kPadOwnPattern = 72;
// The most points of an extended (double) polygon.
constexpr int32_t kXPolyMaxPoints = 134217725;
constexpr long kXPolyHeaderSize = 36;

// Feature numbers of SupportsFeature.
enum : int32_t {
  kPadFeatureTransferModes = 1,
  kPadFeatureOpacity = 2,
  kPadFeatureAntiAliasing = 3,
  kPadFeatureRotatedImages = 6,
  kPadFeatureRotatesText = 8,
  kPadFeatureImageOpacity = 9,
  kPadFeaturePaths = 17,  // BeginPath .. EndPath draw filled and framed paths
  kPadFeatureLargePolygons = 19,
  kPadFeatureClipStack = 20,
  kPadFeatureCachedLayers = 21,
};

// The paint modes of BeginPath.
enum : int16_t { kPathFrame = 0, kPathFill = 1, kPathClip = 2 };

// The PDF target that BeginDocument takes: the output file (an invalid
// identifier keeps the document in memory) and two option bytes.
struct TPDFTarget;

// How a PDF page is placed: `opaque` paints the page's background, `asGroup`
// places the page as one transparency group (pads that know groups).
struct TPDFPageOptions {
  uint8_t opaque = 0;
  uint8_t asGroup = 0;
};

struct TPDFLayerGroup;
class TXString;

class TDrawPad {
 public:
  virtual ~TDrawPad();
  TDrawPad(const TDrawPad&) = delete;
  TDrawPad& operator=(const TDrawPad&) = delete;

  // ---- life, device queries, focus ----
  virtual bool IsPostScriptDevice() const { return false; }
  // PostScript output through a pad that is not a PostScript device (a
  // picture that carries PostScript comments): on while the output runs,
  // suspended for the parts drawn as plain picture output.
  void SetPostScriptOutput(bool on) { postScriptOutput_ = on; }
  bool IsPostScriptOutputOn() const { return postScriptOutput_; }
  void SetPostScriptSuspended(bool on) { postScriptSuspended_ = on; }
  bool IsPostScriptSuspended() const { return postScriptSuspended_; }
  virtual int32_t GetDeviceBitDepth() const = 0;
  virtual void GetDeviceResolution(int16_t* dpi) const = 0;
  virtual bool IsValid() const = 0;
  virtual void ReapplyPen() {}
  virtual bool Focus() = 0;
  virtual bool Unfocus() = 0;
  virtual bool IsFocused() const { return focused_; }

  // ---- invalidation and clipping ----
  virtual void InvalidateArea(const Rect16& r, bool erase) = 0;
  virtual void InvalidateArea(const TRegion& rgn, bool erase) = 0;
  virtual void ValidateArea(const Rect16& r) = 0;
  virtual void ValidateArea(const TRegion& rgn) = 0;
  // A null region or rectangle removes the clip.
  virtual bool SetClipRgn(const TRegion* rgn) = 0;
  virtual bool SetClipRect(const Rect16* r) = 0;
  virtual bool PushClip() { return false; }
  virtual bool PopClip() { return false; }
  virtual bool IntersectClipRect(const Rect16& /*r*/, bool /*combine*/) { return false; }
  virtual bool IntersectClipOval(const Rect16& /*r*/, bool /*combine*/) { return false; }
  virtual bool IntersectClipRoundRect(const Rect16& /*r*/, int16_t /*ow*/, int16_t /*oh*/, bool /*combine*/) {
    return false;
  }
  // The pie between the rays through two points, as FillPie takes them.
  virtual bool IntersectClipPie(const Rect16& /*r*/, Point16 /*start*/, Point16 /*end*/, bool /*combine*/) {
    return false;
  }
  // The pie from a start angle over a sweep (radians, counter-clockwise).
  virtual bool IntersectClipPieAngles(const Rect16& /*r*/, double /*start*/, double /*sweep*/, bool /*combine*/) {
    return false;
  }
  virtual bool IntersectClipPoly(const TKVPoly& /*poly*/, bool /*combine*/) { return false; }
  virtual bool IntersectClipPoly(PolyHandle /*poly*/, bool /*combine*/) { return false; }
  virtual bool IntersectClipRgn(const TRegion& /*rgn*/) { return false; }
  virtual bool GetClipRgn(TRegion* out) const = 0;
  virtual bool GetClipBounds(Rect32* out) const = 0;

  // ---- draw rectangle, scrolling, offscreen bits ----
  // Refuses (false) an empty rectangle; else stores it and answers the
  // device's d_SetDrawRect.
  virtual bool SetDrawRect(const Rect32& r);
  virtual void GetDrawRect(Rect32* out) const;
  virtual void GetDrawRect(Rect16* out) const;
  // Moves the pixels inside the rectangle by (dh, dv) and paints what the
  // move uncovers in the canvas colour; `uncovered` (may be null) receives
  // that area.
  virtual void ScrollRect(const Rect16& /*r*/, int16_t /*dh*/, int16_t /*dv*/, TRegion* /*uncovered*/) {}
  virtual bool GetOffscreenBits(void** /*bits*/, int32_t* /*depth*/, int32_t* /*width*/, int32_t* /*height*/,
                                int32_t* /*rowBytes*/) {
    return false;
  }

  // ---- palettes (pads of 8 bits or fewer; the pads here have none) ----
  virtual bool GetPaletteColor(int16_t /*index*/, PadColor* /*out*/) const { return false; }
  virtual bool SetPaletteColor(int16_t /*index*/, const PadColor& /*colour*/) { return false; }
  virtual bool RealizePalette() { return false; }

  // ---- cached layers: drawing kept to be drawn again by id ----
  // `layerPad` receives a pad to draw into instead, or null.
  virtual bool BeginCachedLayer(const Rect16* /*r*/, TDrawPad** layerPad) {
    if (layerPad) *layerPad = nullptr;
    return false;
  }
  virtual bool EndCachedLayer(TDrawPad* /*layerPad*/, int32_t* /*layerId*/) { return false; }
  virtual bool HasCachedLayer(int32_t /*layerId*/) const { return false; }
  virtual bool DrawCachedLayer(int32_t /*layerId*/, Point16 /*offset*/) { return false; }
  virtual bool DeleteCachedLayer(int32_t /*layerId*/) { return false; }

  // ---- graphics state, features, opacity, joins, world transform ----
  virtual bool PushGraphicsState() { return false; }
  virtual bool PopGraphicsState() { return false; }
  virtual bool BeginOpacityLayer(const Rect16* /*r*/) { return false; }
  virtual bool EndOpacityLayer() { return false; }
  virtual bool SupportsFeature(int32_t feature) const = 0;
  virtual double GetOpacity() const { return 100.0; }
  virtual void SetOpacity(double /*percent*/) {}
  virtual void SetGlobalOpacity(double /*percent*/) {}
  virtual bool GetAntiAliasing() const { return false; }
  virtual void SetAntiAliasing(bool /*on*/) {}
  virtual int32_t GetLineJoin() const { return 1; }
  virtual void SetLineJoin(int32_t /*join*/) {}
  virtual int32_t GetLineCap() const { return 1; }
  virtual void SetLineCap(int32_t /*cap*/) {}
  virtual bool ConcatWorldTransform(const TDeviceTransform& /*t*/) { return false; }
  virtual bool GetWorldTransform(TDeviceTransform* /*out*/) const { return false; }
  virtual bool SetWorldTransform(const TDeviceTransform& /*t*/) { return false; }

  // ---- paths, documents and pages, output scale ----
  virtual bool BeginPath(int16_t /*mode*/) { return false; }
  virtual bool PathMoveTo(double /*x*/, double /*y*/) { return false; }
  virtual bool PathLineTo(double /*x*/, double /*y*/) { return false; }
  // Rounds the corner at (x1, y1) between the current point and (x2, y2).
  virtual bool PathArcTo(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/, double /*radius*/) {
    return false;
  }
  // A circular arc from the start to the end angle (radians), counter-
  // clockwise when `counterClockwise` is set.
  virtual bool PathArc(double /*cx*/, double /*cy*/, double /*radius*/, double /*start*/, double /*end*/,
                       bool /*counterClockwise*/) {
    return false;
  }
  virtual bool PathCurveTo(double, double, double, double, double, double) { return false; }
  virtual bool PathQuadCurveTo(double /*qx*/, double /*qy*/, double /*x*/, double /*y*/) { return false; }
  virtual bool EndPath() { return false; }
  virtual bool BeginDocument(const TPDFTarget& /*target*/) { return false; }
  virtual bool BeginPage(const Rect32& /*page*/, const Rect32* /*second*/) { return false; }
  virtual bool EndPage() { return false; }
  // The finished document's bytes when it was kept in memory (the caller
  // disposes of the handle), else null.
  virtual Handle EndDocument() { return nullptr; }
  virtual bool SetOutputScale(double /*scale*/) { return false; }
  virtual double GetOutputScale() const { return 1.0; }

  // ---- pen location, pen hiding, patterns, device scale, clearing ----
  virtual void GetPenLoc(Point16* out) const = 0;
  void HidePen();
  void ShowPen();
  int32_t PenHideLevel() const { return penHideLevel_; }
  virtual bool GetPattern(int16_t index, Pattern8* out) const = 0;
  virtual bool SetPattern(int16_t index, const Pattern8& pattern) = 0;
  bool GetDeviceScale(double* x, double* y) const;
  virtual bool SetDeviceScale(double /*x*/, double /*y*/) { return false; }
  virtual bool ClearToTransparent() { return false; }

  // ---- draw-list recording ----
  void BeginDrawList();
  // The list when the outermost recording ends (the caller owns it), else
  // null.
  TDrawList* EndDrawList();
  void SetDrawListIncomplete() { drawListIncomplete_ = true; }
  bool IsDrawListIncomplete() const { return drawListIncomplete_; }
  bool IsRecordingDrawList() const { return recording_; }
  // While recording, appends the list to the one being recorded; otherwise
  // plays it on this pad.
  void DrawDrawList(const TDrawList& list);
  // While a draw list is recorded, drawing entries do not reach the device.
  virtual bool SkipDeviceDrawing() const { return recording_; }
  virtual void RecordLineTo(double x, double y, int16_t flag);
  virtual void RecordMoveTo(double x, double y);
  void RecordFillPoly(Handle xpoly);
  void RecordFramePoly(Handle xpoly);
  void RecordFillRect(const WorldRect& r);
  void RecordFrameRect(const WorldRect& r);
  void RecordFillOval(const WorldRect& r);
  void RecordFrameOval(const WorldRect& r);
  void RecordFillRoundRect(const WorldRect& r, double ovalWidth, double ovalHeight);
  void RecordFrameRoundRect(const WorldRect& r, double ovalWidth, double ovalHeight);
  void SetRecordTransform(const TransformMatrix& m) { recordTransform_ = m; }
  void GetRecordTransform(TransformMatrix* out) const {
    if (out) *out = recordTransform_;
  }
  void EnableRecordTransform(bool on) { recordTransformActive_ = on; }

  // ---- public drawing entries (nothing while SkipDeviceDrawing) ----
  void EraseRect(const Rect16& r);
  void EraseRgn(const TRegion& rgn);
  void FillOval(const Rect16& r);
  void FillPie(const Rect16& r, Point16 start, Point16 end);
  void FillPoly(PolyHandle poly);
  void FillPoly(const TKVPoly& poly);
  void FillRect(const Rect16& r);
  void FillRoundRect(const Rect16& r, int16_t ovalWidth, int16_t ovalHeight);
  void FrameOval(const Rect16& r);
  void FramePie(const Rect16& r, Point16 start, Point16 end);
  void FramePoly(PolyHandle poly);
  void FramePoly(const TKVPoly& poly);
  void FrameRect(const Rect16& r);
  void FrameRoundRect(const Rect16& r, int16_t ovalWidth, int16_t ovalHeight);
  // The same under the object model's older names.
  void PaintPoly(PolyHandle poly) { FillPoly(poly); }
  void PaintPoly(const TKVPoly& poly) { FillPoly(poly); }

  // ---- lines and polygons ----
  // Lines go to the polygon being built when one is open, else to the
  // device (dashed with the large-polygon dashes once a polygon is full).
  void DPMoveTo(int16_t h, int16_t v);
  void DPLineTo(int16_t h, int16_t v, int16_t flag = 0);
  void DPMoveToPoint(Point16 p) { DPMoveTo(p.h, p.v); }
  void DPLineToPoint(Point16 p, int16_t flag = 0) { DPLineTo(p.h, p.v, flag); }
  void MoveTo(Point16 p) { DPMoveToPoint(p); }
  void LineTo(Point16 p) { DPLineToPoint(p); }

  // Starts a 16-bit polygon (line style, line weight, expected point count)
  // and answers its handle; null when a polygon is already open. ClosePoly
  // finishes it and hands it to the caller, who kills it with KillPoly.
  virtual PolyHandle OpenPoly(int16_t lineStyle, int16_t lineWeight, int32_t expected);
  virtual PolyHandle ClosePoly();
  virtual void KillPoly(PolyHandle poly);
  // Points offered after the open polygon was full.
  int32_t PolyOverflowCount() const { return polyOverflow_; }
  bool OpenTKVPoly(TKVPoly* poly);
  void CloseTKVPoly();
  Handle OpenXPoly(int32_t capacity);
  Handle CloseXPoly();
  static void KillXPoly(Handle xpoly);
  static void DuplicateXPoly(Handle* xpoly);
  int32_t XPolyCount() const { return xpolyCount_; }

  // Frames the points first..last as a polyline, through DPMoveTo/DPLineTo.
  virtual void FrameLargePoly(PolyHandle poly, int first, int last);
  virtual void FrameLargePoly(const TKVPoly& poly, int first, int last);
  // One dashed line. `dashes` are `count` alternating drawn and skipped
  // lengths; the dash index and the consumed length of the current dash
  // carry the pattern from line to line.
  void FrameDashedLine(Point16 from, Point16 to, const int32_t* dashes, int count, int32_t* index,
                       double* consumed, bool adjust);
  // The same with the pattern position as one distance into the pattern;
  // on return it holds the distance at which the next line continues.
  virtual void DrawDashedLine(Point16 from, Point16 to, const int32_t* dashes, int count, int32_t* phase,
                              uint32_t option);
  // Dashed edges from point to point (the outline is not closed).
  virtual void FrameDashedPoly(PolyHandle poly, const int32_t* dashes, int count, uint32_t option);
  virtual void FrameDashedPoly(const TKVPoly& poly, const int32_t* dashes, int count, uint32_t option);
  // Four dashed sides sharing the pattern, adjusted.
  virtual void FrameDashedRect(const Rect16& r, const int32_t* dashes, int count, uint32_t option);

  // ---- device operations without an entry of their own ----
  // Erasing paints the canvas colour, inverting turns every pixel into its
  // opposite, regions fill and frame with the pen. Pads that cannot do them
  // (PDF) do nothing.
  virtual void d_EraseOval(const Rect16& /*r*/) {}
  virtual void d_EraseRoundRect(const Rect16& /*r*/, int16_t /*ow*/, int16_t /*oh*/) {}
  virtual void d_ErasePoly(const TKVPoly& /*poly*/) {}
  virtual void d_ErasePoly(PolyHandle /*poly*/) {}
  virtual void d_InvertRect(const Rect16& /*r*/) {}
  virtual void d_InvertPoly(const TKVPoly& /*poly*/) {}
  virtual void d_FillRgn(const TRegion& /*rgn*/) {}
  virtual void d_FrameRgn(const TRegion& /*rgn*/) {}
  virtual void d_EraseRgn(const TRegion& /*rgn*/) {}
  virtual void d_InvertRgn(const TRegion& /*rgn*/) {}
  // Hands what is drawn so far to the device (the raster pad ends its
  // painting, so the image is complete).
  virtual void FlushDeviceState() {}
  // A picture comment of the given kind with `size` bytes of data.
  virtual void PictureComment(int16_t /*kind*/, int16_t /*size*/, const void* /*data*/) {}

  // ---- bitmaps ----
  // Draws an image: `bits` rows of `rowBytes` bytes, `depth` bits a pixel
  // (1 to 8 indexed through `table`, 16 x-r5-g5-b5, 24 blue-green-red, 32
  // blue-green-red and a fourth byte), the `source` part of it stretched
  // into `destination`. Image transfer modes: 0 and 1 copy, 2 to 7 the
  // raster operations, 8 copy with white transparent, 9 and 10 alpha (10
  // premultiplied). Answers the device's answer, or true when skipped.
  bool BlitBits(const void* bits, int32_t depth, int32_t width, int32_t height, int32_t rowBytes,
                const TColorTableEntry* table, int16_t tableCount, const Rect32& source, const Rect32& destination,
                int32_t reserved, int16_t mode, bool postScript);
  // Copies the pad's pixels from the source point (v, h) into a buffer of
  // the depth, size and row bytes given; the two values between are not read.
  bool CopyBitsOut(void* bits, int32_t depth, int32_t width, int32_t height, int32_t rowBytes, int32_t unused1,
                   int32_t unused2, int32_t sourceV, int32_t sourceH) {
    return d_CopyBitsOut(bits, depth, width, height, rowBytes, unused1, unused2, sourceV, sourceH);
  }
  // Copies the source rectangle of this pad into the destination rectangle
  // of another pad with an image transfer mode.
  bool CopyBitsOut(TDrawPad* destination, const Rect32& source, const Rect32& target, int16_t mode) {
    return destination != nullptr && d_CopyBitsOut(destination, source, target, mode);
  }
  virtual bool d_BlitBits(const void* /*bits*/, int32_t /*depth*/, int32_t /*width*/, int32_t /*height*/,
                          int32_t /*rowBytes*/, const TColorTableEntry* /*table*/, int16_t /*tableCount*/,
                          const Rect32& /*source*/, const Rect32& /*destination*/, int32_t /*reserved*/,
                          int16_t /*mode*/, bool /*postScript*/) {
    return false;
  }
  virtual bool d_CopyBitsOut(void* /*bits*/, int32_t /*depth*/, int32_t /*width*/, int32_t /*height*/,
                             int32_t /*rowBytes*/, int32_t /*unused1*/, int32_t /*unused2*/, int32_t /*sourceV*/,
                             int32_t /*sourceH*/) {
    return false;
  }
  virtual bool d_CopyBitsOut(TDrawPad* /*destination*/, const Rect32& /*source*/, const Rect32& /*target*/,
                             int16_t /*mode*/) {
    return false;
  }

  // Draws an icon in the rectangle. Vertical placement by the flags' low
  // bits (3 bottom, 2 top, 1 centred, else `value` is the top), horizontal
  // by the next two (12 right, 8 left, 4 centred, else `value` is the left);
  // greyed out when disabled. Nothing for an empty rectangle or no icon.
  void DPDrawIcon(TIconHandle icon, const Rect16& r, int16_t flags, int16_t value, bool disabled) {
    if (icon && !r.IsEmpty() && !SkipDeviceDrawing()) d_DrawIcon(icon, r, flags, value, disabled);
  }
  virtual void d_DrawIcon(TIconHandle /*icon*/, const Rect16& /*r*/, int16_t /*flags*/, int16_t /*value*/,
                          bool /*disabled*/) {}

  // Draws page `page` (from 1) of the PDF document in `data` into the
  // destination rectangle, through the transform and inside the clip when
  // given. True at once for an empty destination or clip; false when the
  // page cannot be read or the pad draws no PDF pages.
  virtual bool DrawPDFPage(const void* /*data*/, int32_t /*length*/, int32_t /*page*/, const Rect32& /*destination*/,
                           const TDeviceTransform* /*transform*/, const Rect32* /*clip*/,
                           const TPDFPageOptions* /*options*/) {
    return false;
  }

  // ---- optional content (PDF layers; drawing/drawpad/PDFOptionalContent.h) ----
  // Pads that write no optional content answer false and do nothing.
  virtual bool WriteOptionalContent(const TPDFLayerGroup& /*root*/) { return false; }
  virtual void ClearOptionalContent() {}
  virtual bool PushPDFLayerPath(const TXString& /*name*/) { return false; }
  virtual void PopPDFLayerPath() {}
  virtual bool BeginOptionalContent(const TXString& /*name*/, uint8_t /*kind*/) { return false; }
  virtual void EndOptionalContent() {}

  // ---- text blocks ----
  virtual bool BeginTextBlock(int32_t /*reserved*/) { return true; }
  virtual bool EndTextBlock() { return true; }

  // ---- pen, colours, transfer mode ----
  void SetPen(int16_t width, const PadColor& fg, const PadColor& bg, int16_t pattern, int16_t height);
  void SetPenRecord(const TPenRecord& pen) {
    SetPen(pen.width, pen.foreground, pen.background, pen.pattern, pen.height);
  }
  void SetPenSize(int16_t width, int16_t height);
  void PenSize(int16_t width, int16_t height) { SetPenSize(width, height); }
  void SetPenFgColor(const PadColor& c);
  void SetPenBgColor(const PadColor& c);
  void SetPenStyle(int16_t pattern);
  void SetPenPat(const Pattern8& pattern);
  void GetPen(TPenRecord* out) const {
    if (out) *out = pen_;
  }
  int16_t GetPenSize() const { return pen_.width; }
  int16_t GetPenStyle() const { return pen_.pattern; }
  PadColor GetPenFgColor() const { return pen_.foreground; }
  PadColor GetPenBgColor() const { return pen_.background; }
  void SetPenFillOpacity(uint8_t pen, uint8_t fill);
  void GetPenFillOpacity(uint8_t* pen, uint8_t* fill) const;
  void SetTransferMode(int16_t mode);
  virtual int16_t GetTransferMode() const { return transferMode_; }
  void SetCanvasColor(const PadColor& c) { d_SetCanvasColor(c); }
  PadColor GetCanvasColor() const { return d_GetCanvasColor(); }
  void SetDeviceOrigin(int32_t h, int32_t v) { d_SetDeviceOrigin(h, v); }
  void GetDeviceOrigin(int32_t* h, int32_t* v) const { d_GetDeviceOrigin(h, v); }
  void InvertPoly(PolyHandle poly) { d_InvertPoly(poly); }

  // ---- fonts (kept for the text entries) ----
  bool SetFont(const TFontRecord& font);
  bool SetFontFace(const char* name, int32_t family);
  // 0 clears, 1 sets, 2 leaves each flag; condense and extend are passed on.
  bool SetFontStyle(int16_t bold, int16_t italic, int16_t underline, int16_t outline, int16_t shadow,
                    int16_t condense, int16_t extend);
  bool SetFontStyleBits(uint32_t bits);
  bool SetFontSize(int32_t size);
  void GetFont(TFontRecord* out) const;
  int32_t GetFontSize() const { return font_.size; }
  // Copies at most 63 characters and a zero into a 64-byte buffer.
  void GetFontFace(char* out) const;
  // The angle (degrees) and mirroring of later text; the device stores them.
  bool SetTextAngle(double angle, bool mirror) { return d_SetTextAngle(angle, mirror); }
  double GetTextAngle() const { return textAngle_; }
  bool GetTextMirror() const { return textMirror_; }
  // Moves the text position, unless the pen is hidden.
  void TextMoveTo(int16_t h, int16_t v);
  // count + 1 cumulative positions of the UTF-16 text's characters.
  void MeasureStringWidth(int32_t count, const char16_t* text, float* positions) {
    d_MeasureStringWidth(count, text, positions);
  }
  // The width of a UTF-16 text in device units, without trailing returns.
  double GetAccurateTextWidth(const char16_t* text, int32_t count);

  // ---- the object model's grouping, frame attributes and world lines ----
  virtual void SetFrameAttributes(uint32_t /*attributes*/) {}
  virtual void BeginGroup() {}
  virtual void EndGroup() {}
  virtual bool TakesPaths() const { return false; }
  virtual void FramePath(const TPadPath& /*path*/) {}
  virtual bool TakesWorldCoordinates() const { return false; }
  virtual void WorldMoveTo(const WorldPt& /*p*/) {}
  virtual void WorldLineTo(const WorldPt& /*p*/, int16_t /*option*/) {}

  // ---- the device record ----
  const TDrawPadDevice* Device() const { return device_; }
  uint32_t Kind() const { return device_ ? device_->kind : 0; }

  // Hands out the next cached-layer id: 1, 2, ... and 1 again after -1.
  static int32_t NewCachedLayerId();

 protected:
  // One constructor for every kind: the device record is copied. An
  // offscreen pad ("memr") takes its rectangle as the draw rectangle.
  explicit TDrawPad(const TDrawPadDevice& device, const Rect32* offscreenRect = nullptr);

  // ---- device halves ----
  virtual void d_LineTo(int16_t h, int16_t v, int16_t flag) = 0;
  virtual void d_MoveTo(int16_t h, int16_t v) = 0;
  virtual void d_FillOval(const Rect16& r) = 0;
  virtual void d_FrameOval(const Rect16& r) = 0;
  virtual void d_FillRect(const Rect16& r) = 0;
  virtual void d_FrameRect(const Rect16& r) = 0;
  virtual void d_EraseRect(const Rect32& r) = 0;
  virtual void d_FillRoundRect(const Rect16& r, int16_t ow, int16_t oh) = 0;
  virtual void d_FrameRoundRect(const Rect16& r, int16_t ow, int16_t oh) = 0;
  virtual void d_FillPie(const Rect16& r, Point16 start, Point16 end) = 0;
  virtual void d_FramePie(const Rect16& r, Point16 start, Point16 end) = 0;
  virtual void d_FillPoly(const TKVPoly& poly) = 0;
  virtual void d_FillPoly(PolyHandle poly) = 0;
  virtual void d_FramePoly(const TKVPoly& poly) = 0;
  virtual void d_FramePoly(PolyHandle poly) = 0;
  virtual void d_InvertPoly(PolyHandle poly) = 0;
  virtual void d_SetCanvasColor(const PadColor& c) = 0;
  virtual PadColor d_GetCanvasColor() const = 0;
  virtual void d_SetPen(int16_t width, const PadColor& fg, const PadColor& bg, int16_t pattern, int16_t height) = 0;
  virtual void d_SetPenSize(int16_t width, int16_t height) = 0;
  virtual void d_SetPenFgColor(const PadColor& c) = 0;
  virtual void d_SetPenBgColor(const PadColor& c) = 0;
  virtual void d_SetPenStyle(int16_t pattern) = 0;
  virtual void d_HidePen() {}
  virtual void d_ShowPen() {}
  virtual void d_SetDeviceOrigin(int32_t h, int32_t v) = 0;
  virtual void d_GetDeviceOrigin(int32_t* h, int32_t* v) const = 0;
  virtual void d_SetTransferMode(int16_t mode) = 0;
  virtual void d_GetPenFillOpacity(uint8_t* pen, uint8_t* fill) const {
    if (pen) *pen = 100;
    if (fill) *fill = 100;
  }
  virtual void d_SetPenFillOpacity(uint8_t /*pen*/, uint8_t /*fill*/) {}
  virtual bool d_SetDrawRect(const Rect32& r) = 0;
  virtual bool d_SetFont(const TFontRecord& /*font*/) { return true; }
  // Stores the angle and mirroring; devices that make rotated fonts add to it.
  virtual bool d_SetTextAngle(double angle, bool mirror) {
    textAngle_ = angle;
    textMirror_ = mirror;
    return true;
  }
  // Text moves are pen moves unless the device places text itself.
  virtual void d_TextMoveTo(int16_t h, int16_t v) { DPMoveTo(h, v); }
  // Devices without fonts measure every character as 0 wide.
  virtual void d_MeasureStringWidth(int32_t count, const char16_t* /*text*/, float* positions) {
    for (int32_t i = 0; positions && i <= count; ++i) positions[i] = 0;
  }

  // ---- state the concrete pads read ----
  TDrawPadDevice* device_ = nullptr;
  bool focused_ = false;
  double deviceScaleX_ = 1.0;
  double deviceScaleY_ = 1.0;
  TPenRecord pen_;
  TFontRecord font_;
  double textAngle_ = 0;
  bool textMirror_ = false;
  int16_t transferMode_ = 0;
  Rect32 drawRect_{0, 0, 1, 1};
  Point16 penLoc_;

 private:
  bool PolygonOpen() const { return poly_ != nullptr || kvBuilder_ != nullptr; }
  bool ManagePolyMemory();
  bool ManageXPolyMemory();
  void PrepareLargePolyDashes(int16_t lineStyle, int16_t lineWeight, int32_t expected);
  void FreeLargePolyDashes();
  bool PenRecordAllowed(int16_t* pattern) const;
  void RecordPen();
  void AddRecorded(TDrawListItem item);
  WorldRect RecordedRect(const WorldRect& r) const;

  // The 16-bit polygon being built.
  PolyHandle poly_ = nullptr;
  int32_t polyOverflow_ = 0;
  int32_t polyCount_ = 0;
  int32_t polyCapacity_ = 0;
  // Dashes of a polygon too large for the 16-bit form (owned).
  int32_t* largeDashes_ = nullptr;
  int16_t largeDashCount_ = 0;
  int32_t largeDashIndex_ = 0;
  double largeDashConsumed_ = 0;
  TKVPoly* kvBuilder_ = nullptr;
  // The extended polygon being built.
  Handle xpoly_ = nullptr;
  int32_t xpolyCount_ = 0;
  int32_t xpolyCapacity_ = 0;

  int32_t penHideLevel_ = 0;
  uint8_t penOpacity_ = 100;
  uint8_t fillOpacity_ = 100;

  bool recording_ = false;
  bool postScriptOutput_ = false;
  bool postScriptSuspended_ = false;
  bool drawListIncomplete_ = false;
  WorldPt recordLocation_;
  TDrawList* drawList_ = nullptr;  // owned while recording
  int32_t recordingDepth_ = 0;
  bool recordTransformActive_ = false;
  TransformMatrix recordTransform_;
};

// The pad that object drawing goes to: the regeneration manager keeps the
// window pad there between passes and its cache pad during a redraw; code
// that draws elsewhere saves it, sets its own pad and puts it back.
extern TDrawPad* gDrawPad;

// Outlines the four-cornered shape p1, p2, p3, p4 on gDrawPad (nothing
// without a pad).
void DrawClosedQuad(Point16 p1, Point16 p2, Point16 p3, Point16 p4);

// Device-kind tests.
bool IsPostScriptPad(const TDrawPad* pad);
bool IsPrinterPad(const TDrawPad* pad);
bool IsNonPSPrinterDevice(const TDrawPadDevice* device);
