// The PDF draw pad: drawing written as the pages of a PDF document
// through PoDoFo.
//
// A pad opens a document (BeginDocument), one page at a time (BeginPage,
// EndPage), and closes the document (EndDocument), which writes the file
// (a temporary file beside it, flushed and renamed over it) or hands the
// bytes back in memory. Pad coordinates are device units with y growing
// downwards; a page's content starts with the matrix that puts pad point
// (x, y) at (x - pageLeft, pageBottom - y), one point per unit.
//
// Pens paint their foreground colour for every pattern above 2 until
// tiling patterns are written; transfer modes become opacity.
//
// Optional content: the layer tree of a sheet becomes optional content
// groups "ocg0", "ocg1"... (numbered through the document) listed in the
// catalogue with their order and initial visibility; each page registers
// the groups of its sheet, and the drawing of a layer or class lies in a
// marked-content section of its group.
#pragma once

#include "drawing/drawpad/DrawPad.h"
#include "drawing/drawpad/DrawPadFactory.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace PoDoFo {
class PdfArray;
class PdfObject;
class PdfMemDocument;
class PdfPainter;
class PdfPage;
class PdfExtGState;
}  // namespace PoDoFo

class TDrawPadPDF : public TDrawPad {
 public:
  explicit TDrawPadPDF(const TDrawPadDevice& device);
  ~TDrawPadPDF() override;

  bool BeginDocument(const TPDFTarget& target) override;
  bool BeginPage(const Rect32& page, const Rect32* second) override;
  bool EndPage() override;
  // The document's bytes when it was kept in memory, else null. For a file
  // target, DocumentSaved tells whether the file was written.
  Handle EndDocument() override;
  bool DocumentSaved() const { return saved_; }
  bool SetOutputScale(double scale) override;
  double GetOutputScale() const override { return outputScale_; }

  int32_t GetDeviceBitDepth() const override { return 0; }
  void GetDeviceResolution(int16_t*) const override {}
  bool IsValid() const override { return true; }
  bool Focus() override { return true; }
  bool Unfocus() override { return true; }
  void InvalidateArea(const Rect16&, bool) override {}
  void InvalidateArea(const TRegion&, bool) override {}
  void ValidateArea(const Rect16&) override {}
  void ValidateArea(const TRegion&) override {}
  void GetDrawRect(Rect16* out) const override;
  using TDrawPad::GetDrawRect;
  bool SupportsFeature(int32_t feature) const override;
  bool SetDeviceScale(double x, double y) override;

  bool SetClipRgn(const TRegion* rgn) override;
  bool SetClipRect(const Rect16* r) override;
  bool IntersectClipRect(const Rect16& r, bool combine) override;
  bool IntersectClipOval(const Rect16& r, bool combine) override;
  bool IntersectClipRoundRect(const Rect16& r, int16_t ow, int16_t oh, bool combine) override;
  bool IntersectClipPie(const Rect16& r, Point16 start, Point16 end, bool combine) override;
  bool IntersectClipPieAngles(const Rect16& r, double start, double sweep, bool combine) override;
  bool IntersectClipPoly(const TKVPoly& poly, bool combine) override;
  bool IntersectClipPoly(PolyHandle poly, bool combine) override;
  bool IntersectClipRgn(const TRegion& rgn) override;
  bool GetClipRgn(TRegion* out) const override;
  bool GetClipBounds(Rect32* out) const override;
  bool PushGraphicsState() override;
  bool PopGraphicsState() override;
  bool ConcatWorldTransform(const TDeviceTransform& t) override;
  bool GetWorldTransform(TDeviceTransform* out) const override;

  double GetOpacity() const override { return padOpacity_; }
  void SetOpacity(double percent) override;
  void SetGlobalOpacity(double percent) override;
  int32_t GetLineJoin() const override { return lineJoin_; }
  void SetLineJoin(int32_t join) override { lineJoin_ = join; }
  int32_t GetLineCap() const override { return lineCap_; }
  void SetLineCap(int32_t cap) override { lineCap_ = cap; }

  bool BeginPath(int16_t mode) override;
  bool PathMoveTo(double x, double y) override;
  bool PathLineTo(double x, double y) override;
  bool PathArcTo(double x1, double y1, double x2, double y2, double radius) override;
  bool PathArc(double cx, double cy, double radius, double start, double end, bool counterClockwise) override;
  bool PathCurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override;
  bool PathQuadCurveTo(double qx, double qy, double x, double y) override;
  bool EndPath() override;

  void GetPenLoc(Point16* out) const override;
  bool GetPattern(int16_t index, Pattern8* out) const override;
  bool SetPattern(int16_t index, const Pattern8& pattern) override;

  // Kind 182 with two 16-bit numbers n and d scales later line widths by
  // n / d; other comments are not read.
  void PictureComment(int16_t kind, int16_t size, const void* data) override;

  bool WriteOptionalContent(const TPDFLayerGroup& root) override;
  void ClearOptionalContent() override;
  bool PushPDFLayerPath(const TXString& name) override;
  void PopPDFLayerPath() override;
  bool BeginOptionalContent(const TXString& name, uint8_t kind) override;
  void EndOptionalContent() override;

  void SetTransferModesInsteadOfOpacity(bool on) { transferModesInsteadOfOpacity_ = on; }
  // Patterns 3 to 8 paint a blend of the two pen colours instead.
  void SetBlendShadedPatterns(bool on) { blendShadedPatterns_ = on; }

 protected:
  void d_LineTo(int16_t h, int16_t v, int16_t flag) override;
  void d_MoveTo(int16_t h, int16_t v) override;
  void d_FillOval(const Rect16& r) override;
  void d_FrameOval(const Rect16& r) override;
  void d_FillRect(const Rect16& r) override;
  void d_FrameRect(const Rect16& r) override;
  void d_EraseRect(const Rect32&) override {}
  void d_FillRoundRect(const Rect16& r, int16_t ow, int16_t oh) override;
  void d_FrameRoundRect(const Rect16& r, int16_t ow, int16_t oh) override;
  void d_FillPie(const Rect16& r, Point16 start, Point16 end) override;
  void d_FramePie(const Rect16& r, Point16 start, Point16 end) override;
  void d_FillPoly(const TKVPoly& poly) override;
  void d_FillPoly(PolyHandle poly) override;
  void d_FramePoly(const TKVPoly& poly) override;
  void d_FramePoly(PolyHandle poly) override;
  void d_InvertPoly(PolyHandle) override {}
  void d_SetCanvasColor(const PadColor&) override {}
  PadColor d_GetCanvasColor() const override { return kPadWhite; }
  void d_SetPen(int16_t width, const PadColor& fg, const PadColor& bg, int16_t pattern, int16_t height) override;
  void d_SetPenSize(int16_t width, int16_t height) override;
  void d_SetPenFgColor(const PadColor&) override {}
  void d_SetPenBgColor(const PadColor&) override {}
  void d_SetPenStyle(int16_t pattern) override;
  void d_SetDeviceOrigin(int32_t h, int32_t v) override;
  void d_GetDeviceOrigin(int32_t* h, int32_t* v) const override;
  void d_SetTransferMode(int16_t mode) override;
  void d_GetPenFillOpacity(uint8_t* pen, uint8_t* fill) const override;
  void d_SetPenFillOpacity(uint8_t pen, uint8_t fill) override;
  bool d_SetDrawRect(const Rect32&) override { return true; }

 private:
  struct ClipRect {
    double x = -32768, y = -32768, w = 65535, h = 65535;
    bool IsNoClip() const { return x == -32768 && y == -32768 && w == 65535 && h == 65535; }
  };
  enum PaintMode { kFrame = 0, kFill = 1, kClip = 2 };

  void ResetDocument();
  void ResetPage();
  void ReleaseDocument();
  bool Drawing() const { return painter_ != nullptr; }
  // Paints the path built on the painter, with the pen applied.
  void Paint(PaintMode mode, double bx, double by, double bw, double bh, bool evenOdd = false);
  bool ApplyPen(PaintMode mode);
  void ApplyOpacity(double percent, const PadColor& colour);
  void AddArc(double cx, double cy, double rx, double ry, double start, double sweep, bool centreLines,
              bool connect);
  void AddPolygon(const std::vector<Point16>& pts, PaintMode mode);
  void AddRoundRect(const Rect16& r, int16_t ow, int16_t oh);
  // Widens the open path's bounding box by a point.
  void Extend(double x, double y);
  // The clip box of a shape in page units.
  void ClipBox(const Rect16& r, double box[4]) const;
  void PieAngles(const Rect16& r, Point16 start, Point16 end, double* a, double* sweep) const;
  bool WriteFile(const std::vector<char>& bytes);
  // The groups of one tree level into `target` (the order array or a
  // group's array); children of the root follow with its name as prefix.
  void EmitLayerGroup(const TPDFLayerGroup& group, const std::string& prefix, PoDoFo::PdfArray& target,
                      PoDoFo::PdfObject* ocgs, PoDoFo::PdfObject* config, bool withChildren);
  void AddOptionalContentResources();
  void AppendContent(const char* text);

  // A group's key: the layer path, the kind and the item name (texts in
  // the program's character set).
  struct OptionalContentKey {
    std::string path;
    uint8_t kind = 0;
    std::string name;
    bool operator<(const OptionalContentKey& o) const {
      return std::tie(path, kind, name) < std::tie(o.path, o.kind, o.name);
    }
  };
  int ocgCounter_ = 0;
  std::vector<std::pair<std::string, PoDoFo::PdfObject*>> ocgResources_;
  std::map<OptionalContentKey, std::string> ocgKeys_;
  std::vector<std::string> layerPath_;

  std::unique_ptr<PoDoFo::PdfMemDocument> doc_;
  std::unique_ptr<PoDoFo::PdfPainter> painter_;  // while a page is open
  PoDoFo::PdfPage* page_ = nullptr;
  std::map<int, std::unique_ptr<PoDoFo::PdfExtGState>> opacityStates_;

  TFileIdentifier outputFile_;
  bool toFile_ = false;
  bool saved_ = false;
  uint8_t saveOption_ = 0;
  uint8_t maskedPatternOption_ = 0;
  Rect32 pageRect_{};
  bool baseScope_ = false;
  int32_t pushDepth_ = 0;
  ClipRect clip_;
  std::vector<ClipRect> clipStack_;
  TDeviceTransform world_;  // pad transform within the page
  std::vector<TDeviceTransform> worldStack_;
  double curX_ = 0, curY_ = 0;
  bool pathOpen_ = false;
  PaintMode pathMode_ = kFrame;
  double pathBox_[4] = {0, 0, 0, 0};  // min x, min y, max x, max y
  bool pathHasPoints_ = false;
  double outputScale_ = 1.0;
  double padOpacity_ = 100, globalOpacity_ = 50;
  uint8_t fgOpacity_ = 100, bgOpacity_ = 100;
  int32_t lineJoin_ = 1, lineCap_ = 1;
  // The last written state, and whether it must be written again.
  double lastWidth_ = -1;
  double lineWidthScale_ = 1.0;
  double lastOpacity_ = -1;
  int32_t lastJoin_ = -1, lastCap_ = -1;
  int32_t originH_ = 0, originV_ = 0;
  bool transferModesInsteadOfOpacity_ = false;
  bool blendShadedPatterns_ = false;
  Pattern8 patterns_[73];
};

// Registers the PDF pad (kind 5) with the draw pad factory.
void RegisterPDFDrawPad();
