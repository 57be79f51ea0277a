#include "model/geometry/PageConversions.h"

#include "drawing/printing/PageInfoHandlers.h"
#include "foundation/values/WorldToScreen.h"
#include "model/filing/DrawingRecord.h"

#include <cmath>

PageInfoAccess::PageInfoAccess(ObjectHandle object) : fHandler(object ? CreatePageInfoHandler(object) : nullptr) {}

PageInfoAccess::~PageInfoAccess() { delete fHandler; }

namespace {

double LayerScale() { return gCurrentDrawing ? gCurrentDrawing->fLayerScale : 1.0; }

double InchesToWorldFactor() { return gCurrentUnits.fUnitFactor * kMillimetresPerInch * LayerScale(); }

TPageOrigin CurrentPageOrigin() {
  PageInfoAccess access(gCurrentDrawing ? gCurrentDrawing->fDocumentHeader : nullptr);
  return access.GetPageOrigin();
}

// Screen pixels per page inch at the current zoom; 0 when it is not a
// positive number, so that a view without a zoom maps every pixel to the
// view centre instead of to infinity.
double PixelsPerPageInch() {
  if (!gCurrentDrawing) return 0.0;
  const double scale = double(gCurrentDrawing->fScreenPixelsPerInch) * gCurrentDrawing->fZoom;
  return scale > 0.0 && std::isfinite(scale) ? scale : 0.0;
}

double PixelToPage(int16_t pixel, int16_t low, int16_t high, double centre) {
  const int mid = (int(low) + int(high)) / 2;
  const double scale = PixelsPerPageInch();
  if (scale == 0.0) return centre;
  return double(int(pixel) - mid) / scale + centre;
}

// 25.4 / u of a document header; 0 when the node is not a document header
// or its units value is not a positive number.
double DocumentUnitLength(ObjectHandle header) {
  if (GetNodeType(header) != kDocumentHeaderNode) return 0.0;
  double u = 0.0;
  if (!ReadNodeField(header, kHeaderUnitsValueOffset, &u) || !(u > 0.0) || !std::isfinite(u)) return 0.0;
  return kMillimetresPerInch / u;
}

double CurrentDocumentUnitLength() {
  return gCurrentDrawing ? DocumentUnitLength(gCurrentDrawing->fDocumentHeader) : 0.0;
}

}  // namespace

double PageToWorldLength(double length) { return InchesToWorldFactor() * length; }

double WorldToPageLength(double length) {
  // A units record or layer scale of 0 would make every page length infinite.
  const double factor = InchesToWorldFactor();
  return factor != 0.0 ? length / factor : 0.0;
}

double PageUnitsToWorld(double length) {
  if (!gCurrentDrawing) return length * kMillimetresPerInch;
  return length * ((gCurrentDrawing->fLayerScale * gCurrentUnits.fUnitFactor) * kMillimetresPerInch);
}

void GetHalfPageSizeInches(double* halfWidth, double* halfHeight) {
  PageInfoAccess access(gCurrentDrawing ? gCurrentDrawing->fDocumentHeader : nullptr);
  const double width = access.GetPageSize1(), height = access.GetPageSize2();
  const bool known = width != 0.0 && height != 0.0 && std::isfinite(width) && std::isfinite(height);
  *halfWidth = known ? width / 2 : 4.25;
  *halfHeight = known ? height / 2 : 5.5;
}

WorldRect GetPageBoundsInWorld() {
  double hw = 0.0, hh = 0.0;
  GetHalfPageSizeInches(&hw, &hh);
  const double k = gCurrentDrawing ? InchesToWorldFactor() : kMillimetresPerInch;
  const TPageOrigin origin = CurrentPageOrigin();
  return WorldRect(hh * k - origin.v * k, -hw * k + origin.h * k, -hh * k - origin.v * k, hw * k + origin.h * k);
}

double PageXToWorldX(double x) { return PageUnitsToWorld(x + CurrentPageOrigin().h); }

double PageYToWorldY(double y) { return -PageUnitsToWorld(y + CurrentPageOrigin().v); }

void PagePtToWorldPt(double h, double v, WorldPt& out) {
  out.x = PageXToWorldX(h);
  out.y = PageYToWorldY(v);
}

double ViewHToPageX(int16_t h) {
  if (!gCurrentDrawing) return 0.0;
  const int16_t* r = gCurrentDrawing->fScreenRect;  // top, left, bottom, right
  return PixelToPage(h, r[1], r[3], gCurrentDrawing->fViewCenterH);
}

double ViewVToPageY(int16_t v) {
  if (!gCurrentDrawing) return 0.0;
  const int16_t* r = gCurrentDrawing->fScreenRect;
  return PixelToPage(v, r[0], r[2], gCurrentDrawing->fViewCenterV);
}

void ViewPtToWorldPt(int32_t packedViewPoint, WorldPt& out) {
  const auto v = int16_t(uint32_t(packedViewPoint) & 0xFFFF);
  const auto h = int16_t(uint32_t(packedViewPoint) >> 16);
  out.x = PageXToWorldX(ViewHToPageX(h));
  out.y = PageYToWorldY(ViewVToPageY(v));
}

void ConvertWorldPtToViewPt(const WorldPt& point, Point16& out) { WorldToScreenPoint(point, out); }

double WorldLengthInDocumentUnits(double length) {
  const double unit = CurrentDocumentUnitLength();
  return unit > 0.0 ? length / unit : 0.0;
}

double DocumentUnitsToWorld(double length, ObjectHandle header) {
  const double unit = header ? DocumentUnitLength(header) : CurrentDocumentUnitLength();
  return unit * length;
}

void ConvertDocumentLengthInPlace(double& value) { value = CurrentDocumentUnitLength() * value; }

void ConvertDocumentAreaInPlace(double& value) {
  const double r = CurrentDocumentUnitLength();
  value = r * (r * value);
}
