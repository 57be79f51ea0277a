// The raster draw pad: the pad of the screen, off-screen images and
// printed pages, drawing with QPainter on a QImage.
//
// One class serves the device kinds: a window ("wind": the image that the
// window's surface hands it), an off-screen image ("memr"), printers
// ("prtr", "prPS": a page image of the size in the printer record, until
// printing lands) and pictures ("xpct": not recorded yet, the pad is not
// valid). The ARGB kind of the factory is the off-screen pad on a
// premultiplied ARGB image with opacity, anti-aliasing and
// ClearToTransparent.
//
// Device coordinates are those of the draw rectangle; the device origin
// (minus the draw rectangle's top-left corner) maps them to image pixels.
// Rectangles follow the pad's rules: fills cover the inside without the
// right and bottom edges, frames run along the edges.
#pragma once

#include "drawing/drawpad/DrawPad.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <memory>
#include <vector>

class TPadWindowSurface;

class TDrawPadGDI : public TDrawPad {
 public:
  // A window, printer or picture pad for the device record.
  explicit TDrawPadGDI(const TDrawPadDevice& device);
  // An off-screen pad of the bounds; `argb` makes the ARGB pad.
  TDrawPadGDI(const Rect32& bounds, int16_t depth, bool topDown, bool argb);
  ~TDrawPadGDI() override;

  // Printer pads: coordinates and sizes are multiplied by percent / 100 on
  // the page (from the page set-up); 100 at first.
  void SetPrinterScale(int16_t percent);
  int16_t PrinterScale() const { return printerScale_; }

  // The image drawn into (null when the pad has none). Ends the painting in
  // progress, so the pixels are all there.
  const QImage* Image();

  bool IsPostScriptDevice() const override { return Kind() == kPadKindPSPrinter; }
  int32_t GetDeviceBitDepth() const override { return image_ ? image_->depth() : 0; }
  void GetDeviceResolution(int16_t* dpi) const override;
  bool IsValid() const override { return image_ != nullptr && !image_->isNull(); }
  bool Focus() override;
  bool Unfocus() override;

  void InvalidateArea(const Rect16& r, bool erase) override;
  void InvalidateArea(const TRegion& rgn, bool erase) override;
  void ValidateArea(const Rect16& r) override;
  void ValidateArea(const TRegion& rgn) override;
  bool SetClipRgn(const TRegion* rgn) override;
  bool SetClipRect(const Rect16* r) override;
  bool PushClip() override;
  bool PopClip() override;
  bool IntersectClipRect(const Rect16& r, bool combine) override;
  bool IntersectClipOval(const Rect16& r, bool combine) override;
  bool IntersectClipRoundRect(const Rect16& r, int16_t ow, int16_t oh, bool combine) override;
  // Pies do not clip on the raster pad (the clip stays as it is).
  bool IntersectClipPie(const Rect16&, Point16, Point16, bool) override { return false; }
  bool IntersectClipPieAngles(const Rect16&, double, double, bool) override { return false; }
  bool IntersectClipPoly(const TKVPoly& poly, bool combine) override;
  bool IntersectClipPoly(PolyHandle poly, bool combine) override;
  bool IntersectClipRgn(const TRegion& rgn) override;
  bool GetClipRgn(TRegion* out) const override;
  bool GetClipBounds(Rect32* out) const override;

  void GetDrawRect(Rect16* out) const override;
  using TDrawPad::GetDrawRect;
  void ScrollRect(const Rect16& r, int16_t dh, int16_t dv, TRegion* uncovered) override;
  bool GetOffscreenBits(void** bits, int32_t* depth, int32_t* width, int32_t* height, int32_t* rowBytes) override;

  bool SupportsFeature(int32_t feature) const override;
  double GetOpacity() const override { return opacity_; }
  void SetOpacity(double percent) override;
  bool GetAntiAliasing() const override { return antiAliasing_; }
  void SetAntiAliasing(bool on) override;
  int32_t GetLineJoin() const override { return lineJoin_; }
  void SetLineJoin(int32_t join) override;
  int32_t GetLineCap() const override { return lineCap_; }
  void SetLineCap(int32_t cap) override;
  bool ConcatWorldTransform(const TDeviceTransform& t) override;
  bool GetWorldTransform(TDeviceTransform* out) const override;
  bool SetWorldTransform(const TDeviceTransform& t) override;
  bool SetOutputScale(double scale) override;
  double GetOutputScale() const override { return outputScale_; }

  void GetPenLoc(Point16* out) const override;
  bool GetPattern(int16_t index, Pattern8* out) const override;
  bool SetPattern(int16_t index, const Pattern8& pattern) override;
  bool SetDeviceScale(double x, double y) override;
  bool ClearToTransparent() override;
  void FlushDeviceState() override { EndDrawing(); }
  void ReapplyPen() override { penChanged_ = true; }

  // Images and pixel copies (DrawPadGDIBitmaps.cpp). Image rows are top
  // down, as the pads' own offscreen images hold them.
  void d_DrawIcon(TIconHandle icon, const Rect16& r, int16_t flags, int16_t value, bool disabled) override;
  bool d_BlitBits(const void* bits, int32_t depth, int32_t width, int32_t height, int32_t rowBytes,
                  const TColorTableEntry* table, int16_t tableCount, const Rect32& source, const Rect32& destination,
                  int32_t reserved, int16_t mode, bool postScript) override;
  bool d_CopyBitsOut(void* bits, int32_t depth, int32_t width, int32_t height, int32_t rowBytes, int32_t unused1,
                     int32_t unused2, int32_t sourceV, int32_t sourceH) override;
  bool d_CopyBitsOut(TDrawPad* destination, const Rect32& source, const Rect32& target, int16_t mode) override;
  // PDF pages through poppler (DrawPadGDIPDFPage.cpp).
  bool DrawPDFPage(const void* data, int32_t length, int32_t page, const Rect32& destination,
                   const TDeviceTransform* transform, const Rect32* clip, const TPDFPageOptions* options) override;
  // Draws an image in an image transfer mode into the destination rectangle.
  bool DrawImageInMode(const QImage& image, const QRect& source, const Rect32& destination, int16_t mode);

  void d_EraseOval(const Rect16& r) override;
  void d_EraseRoundRect(const Rect16& r, int16_t ow, int16_t oh) override;
  void d_ErasePoly(const TKVPoly& poly) override;
  void d_ErasePoly(PolyHandle poly) override;
  void d_InvertRect(const Rect16& r) override;
  void d_InvertPoly(const TKVPoly& poly) override;
  void d_FillRgn(const TRegion& rgn) override;
  void d_FrameRgn(const TRegion& rgn) override;
  void d_EraseRgn(const TRegion& rgn) override;
  void d_InvertRgn(const TRegion& rgn) override;

 protected:
  void d_LineTo(int16_t h, int16_t v, int16_t flag) override;
  void d_MoveTo(int16_t h, int16_t v) override;
  void d_FillOval(const Rect16& r) override;
  void d_FrameOval(const Rect16& r) override;
  void d_FillRect(const Rect16& r) override;
  void d_FrameRect(const Rect16& r) override;
  void d_EraseRect(const Rect32& r) override;
  void d_FillRoundRect(const Rect16& r, int16_t ow, int16_t oh) override;
  void d_FrameRoundRect(const Rect16& r, int16_t ow, int16_t oh) override;
  void d_FillPie(const Rect16& r, Point16 start, Point16 end) override;
  void d_FramePie(const Rect16& r, Point16 start, Point16 end) override;
  void d_FillPoly(const TKVPoly& poly) override;
  void d_FillPoly(PolyHandle poly) override;
  void d_FramePoly(const TKVPoly& poly) override;
  void d_FramePoly(PolyHandle poly) override;
  void d_InvertPoly(PolyHandle poly) override;
  void d_SetCanvasColor(const PadColor& c) override { canvas_ = c; }
  PadColor d_GetCanvasColor() const override { return canvas_; }
  void d_SetPen(int16_t width, const PadColor& fg, const PadColor& bg, int16_t pattern, int16_t height) override;
  void d_SetPenSize(int16_t width, int16_t height) override;
  void d_SetPenFgColor(const PadColor& c) override;
  void d_SetPenBgColor(const PadColor& c) override;
  void d_SetPenStyle(int16_t pattern) override;
  void d_SetDeviceOrigin(int32_t h, int32_t v) override;
  void d_GetDeviceOrigin(int32_t* h, int32_t* v) const override;
  void d_SetTransferMode(int16_t mode) override;
  void d_GetPenFillOpacity(uint8_t* pen, uint8_t* fill) const override;
  void d_SetPenFillOpacity(uint8_t pen, uint8_t fill) override;
  bool d_SetDrawRect(const Rect32& r) override;

 private:
  void CommonSetUp();
  bool IsPrinter() const { return Kind() == kPadKindPrinter || Kind() == kPadKindPSPrinter; }
  // The printer scale as a factor (1 on other pads).
  double PrinterFactor() const { return IsPrinter() ? printerScale_ / 100.0 : 1.0; }
  // The painter of the current drawing, begun on first use and ended by
  // EndDrawing (and whenever the image must be complete).
  QPainter* BeginDrawing();
  void EndDrawing();
  void RebuildPenAndBrush();
  QBrush BrushFor(int16_t pattern, uint8_t opacity) const;
  QImage PatternImage(int16_t index, const QColor& fg, const QColor& bg) const;
  QColor ColorOf(const PadColor& c, uint8_t opacity) const;
  void StrokeShape(const QPainterPath& path);
  void StrokePolyline(const QPolygonF& points);
  void FillShape(const QPainterPath& path);
  // Paints the path in the canvas colour, or inverts it, whatever the mode.
  void EraseShape(const QPainterPath& path);
  void InvertShape(const QPainterPath& path);
  QRegion ClipInDevice() const;
  // Narrows the clip; an empty result leaves it as it was (false).
  bool NarrowClip(const QRegion& area);
  void ApplyClip(QPainter* p);
  static QPolygonF PolygonOf(PolyHandle poly);
  static QPolygonF PolygonOf(const TKVPoly& poly);

  std::unique_ptr<QImage> ownImage_;  // off-screen and printer pads
  QImage* image_ = nullptr;
  TPadWindowSurface* surface_ = nullptr;  // window pads
  std::unique_ptr<QPainter> painter_;
  bool argb_ = false;

  PadColor canvas_ = kPadWhite;
  QPen qpen_;
  QBrush qbrush_;
  bool penChanged_ = true;
  Pattern8 padPatterns_[37];  // the pad's own patterns 36..72
  QRegion clip_;
  bool clipped_ = false;
  std::vector<std::pair<QRegion, bool>> clipStack_;
  int32_t originH_ = 0, originV_ = 0;
  QPointF penPos_;
  double opacity_ = 100;
  uint8_t penOpacity_ = 100, fillOpacity_ = 100;
  bool antiAliasing_ = false;
  int32_t lineJoin_ = 1, lineCap_ = 1;
  TDeviceTransform world_;
  double outputScale_ = 1.0;
  int16_t printerScale_ = 100;
};

// Registers the raster pads with the draw pad factory (kinds 0, 2, 3 and
// 4, and the window, printer and picture pads).
void RegisterRasterDrawPads();
