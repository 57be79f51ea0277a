#include "drawing/engine/Loci.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/objects/RedrawContext.h"
#include "foundation/values/ScreenRects.h"
#include "foundation/values/WorldToScreen.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/filing/DrawingRecord.h"
#include "model/geometry/LengthConversions.h"
#include "model/geometry/ViewProjection.h"
#include "model/objects/TypedCreators.h"

#include <cstring>

namespace {

bool ContextDrawsLoci() {
  const auto f = LociHooks().contextDrawsLoci;
  return f ? f() : true;
}

bool InMode(int mode) { return gRedrawContext && gRedrawContext->IsInMode(mode); }

void SetLocusPen(ObjectHandle locus) {
  if (!gDrawPad) return;
  const int8_t style = GetEffectiveLineStyle(locus);
  gDrawPad->SetPen(1, ColorOfIndex(GetEffectivePenForeColor(locus)), ColorOfIndex(GetEffectivePenBackColor(locus)),
                   style > 0 ? int16_t(style) : int16_t(2), 1);
}

bool ReadLocusPoint(ObjectHandle locus, WorldPt* out) {
  const NodeRecord* n = NodeWithSize(locus, kLocusPointOffset + long(sizeof(WorldPt)));
  if (!n || n->fType != kLocusNode) return false;
  std::memcpy(static_cast<void*>(out), reinterpret_cast<const uint8_t*>(n) + kLocusPointOffset, sizeof(WorldPt));
  return std::isfinite(out->x) && std::isfinite(out->y);
}

// The cross at P when P and the 10-pixel square around it are on screen,
// then the extension lines while snapping to loci in drawing mode 8.
bool DrawLocusAt(ObjectHandle locus, const WorldPt& p, bool pointOnly) {
  bool drew = false;
  Point16 s;
  const double half = PixelsToWorldLength(10) / 2;
  const WorldRect around(p.y + half, p.x - half, p.y - half, p.x + half);
  if (WorldToScreenPointChecked(p, s) && (gViewWorldRect.IsEmpty() || around.Intersects(gViewWorldRect))) {
    SetLocusPen(locus);
    DrawCrossMark(PackScreenPoint(s));
    drew = true;
  }
  if (pointOnly || !InMode(8) || !LociHooks().snapToLoci || !LociHooks().snapToLoci() || !gDrawPad) return drew;
  if (gViewWorldRect.IsEmpty()) return drew;
  gDrawPad->SetPenFgColor(ColorOfIndex(13));
  Point16 a, b;
  if (WorldSegmentToScreenChecked(WorldPt(gViewWorldRect.left, p.y), WorldPt(gViewWorldRect.right, p.y), a, b)) {
    gDrawPad->DPMoveTo(a.h, a.v);
    gDrawPad->DPLineTo(b.h, b.v);
    drew = true;
  }
  if (WorldSegmentToScreenChecked(WorldPt(p.x, gViewWorldRect.top), WorldPt(p.x, gViewWorldRect.bottom), a, b)) {
    gDrawPad->DPMoveTo(a.h, a.v);
    gDrawPad->DPLineTo(b.h, b.v);
    drew = true;
  }
  return drew;
}

}  // namespace

TLociHooks& LociHooks() {
  static TLociHooks hooks;
  return hooks;
}

uint32_t PackScreenPoint(Point16 p) { return uint32_t(uint16_t(p.v)) | (uint32_t(uint16_t(p.h)) << 16); }

void DrawCrossMark(uint32_t packed) {
  if (!gDrawPad) return;
  const int v = int16_t(packed & 0xffff), h = int16_t(packed >> 16);
  gDrawPad->DPMoveTo(int16_t(h + 3), int16_t(v - 3));
  gDrawPad->DPLineTo(int16_t(h - 3), int16_t(v + 3));
  gDrawPad->DPMoveTo(int16_t(h - 3), int16_t(v - 3));
  gDrawPad->DPLineTo(int16_t(h + 3), int16_t(v + 3));
}

bool AreLociShownByPreference() {
  const TLociHooks& hooks = LociHooks();
  if (!hooks.hideLoci) return true;  // no preferences record
  if (!gCurrentDrawing) return false;
  if (hooks.hideLoci()) return false;
  const bool toolWorks = hooks.currentToolKind && hooks.currentToolKind() != 0;
  if (toolWorks && hooks.hideLociWhileToolWorks && hooks.hideLociWhileToolWorks()) return false;
  return true;
}

bool DrawLocus(ObjectHandle locus) {
  if (!ContextDrawsLoci()) return false;
  WorldPt p;
  if (!ReadLocusPoint(locus, &p)) return false;
  return DrawLocusAt(locus, p, false);
}

bool DrawLocusTransformed(const TransformMatrix& t, ObjectHandle locus, bool pointOnly) {
  if (!ContextDrawsLoci()) return false;
  WorldPt p;
  if (!ReadLocusPoint(locus, &p)) return false;
  const double* m = t.m;
  const WorldPt q(p.x * m[0] + p.y * m[3] + m[9], p.x * m[1] + p.y * m[4] + m[10]);
  return DrawLocusAt(locus, q, pointOnly);
}

bool DrawLocus3D(ObjectHandle locus) {
  if (!AreLociShownByPreference() || !ContextDrawsLoci()) return false;
  const NodeRecord* n = NodeWithSize(locus, kLocus3DPointOffset + long(sizeof(WorldPt3)));
  if (!n || n->fType != kLocus3DNode) return false;
  WorldPt3 p;
  std::memcpy(static_cast<void*>(&p), reinterpret_cast<const uint8_t*>(n) + kLocus3DPointOffset, sizeof p);
  WorldPt a, b;
  if (!ProjectSegmentToCurrentView(p, p, a, b)) return false;
  Point16 s;
  if (!WorldToScreenPointChecked(a, s)) return false;
  SetLocusPen(locus);
  DrawCrossMark(PackScreenPoint(s));
  return true;
}

void DrawHighlightPointMark(const WorldPt& p) {
  if (!gDrawPad || !InMode(14)) return;
  if (!LociHooks().selectionHighlightingMode || LociHooks().selectionHighlightingMode() != 2) return;
  Point16 s;
  WorldToScreenPoint(p, s);
  gDrawPad->FillRect(Rect16{int16_t(s.v - 3), int16_t(s.h - 3), int16_t(s.v + 3), int16_t(s.h + 3)});
}
