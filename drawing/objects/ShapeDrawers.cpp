#include "drawing/objects/ShapeDrawers.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/objects/DrawingModeSaver.h"
#include "drawing/objects/PostScriptComments.h"
#include "drawing/shapes/FillStyle.h"
#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/CycleTimers.h"
#include "model/attributes/ByClassAttributes.h"

#include <climits>

namespace {

// The profiling category of the redraw context and the drawers.
constexpr uint16_t kDrawerProfileCategory = 2;

bool InMode(int mode) { return gRedrawContext && gRedrawContext->IsInDrawingMode(mode); }

int32_t ContextKind() { return gRedrawContext ? gRedrawContext->GetContextKind() : kOutputScreen; }

bool WritesPostScript() { return gRedrawContext && gRedrawContext->IsPostScriptOutput(); }

bool PadRecordsDrawList() {
  const TDrawPad* pad = DrawerPad();
  return pad && pad->IsRecordingDrawList();
}

// Sends a comment handle (when set) and draws as the context kind asks: in
// kinds 9 and 12 the comment alone stands for the drawing; in kind 10 the
// drawing follows with the kind lowered to 8 meanwhile.
template <typename DrawIt>
void DrawWithComment(Handle comment, DrawIt draw) {
  const int32_t kind = ContextKind();
  if (WritesPostScript() && comment) SendCommentData(comment);
  if (kind == kOutputPostScriptPrinting || kind == kOutputEPSComments) return;
  const bool lowered = gRedrawContext && gRedrawContext->LowerContextKindForBackground();
  draw();
  if (lowered) gRedrawContext->RestoreContextKindAfterBackground();
}

// Runs the drawing into the PostScript output file and hands its text to
// `out`; true when it holds at least one byte.
template <typename DrawIt>
bool CaptureComment(Handle* out, DrawIt draw) {
  if (!out || !OpenPSOutputFile()) return false;
  draw();
  *out = ClosePSOutputFile(false);
  return *out && GetHandleSize(*out) > 0;
}

}  // namespace

bool IsPostScriptOutputPad(const TDrawPad* pad) {
  return pad && (pad->IsPostScriptDevice() || (pad->IsPostScriptOutputOn() && !pad->IsPostScriptSuspended()));
}

TDrawPad* DrawerPad() { return gRedrawContext && gRedrawContext->Pad() ? gRedrawContext->Pad() : gDrawPad; }

// ---------------------------------------------------------------------------
// TDrawBlankType

TDrawBlankType::TDrawBlankType(ObjectHandle object) : fObject(object) {
  if (!HasObject()) return;
  TLineAttributes line;
  GetEffectiveLineAttributes(fObject, &line);
  fLineStyle = line.style;
  fLineWeight = line.weight;
  if (InMode(kRedrawModeOwnDashes) && InMode(kRedrawModeOwnDashes2)) {
    fUseVectorFrame = true;
  } else {
    fUseVectorFrame = fLineStyle < 0 && gRedrawContext && gRedrawContext->IsLargeScaleOrLineStyle() &&
                      !InMode(kModeFeedback);
  }
}

bool TDrawBlankType::HasObject() const { return fObject && *fObject; }

void TDrawBlankType::SetupFramePen() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawBlankType::SetupFramePen");
  if (!gRedrawContext || !HasObject()) return;
  TEffectiveColors colours;
  GetEffectiveColors(fObject, &colours);
  const uint8_t opacity = GetEffectiveOpacity(fObject);
  const int8_t style = fLineStyle;
  // A vector frame on PostScript output draws its dashes itself, with a
  // solid pen.
  if (fUseVectorFrame && !PadRecordsDrawList() && IsPostScriptOutputPad(DrawerPad()) && CanDrawVectorFrame())
    fLineStyle = 2;
  gRedrawContext->SetFrameAttributes(LineAttributes(), colours, TOpacityPair{opacity, opacity});
  fLineStyle = style;
}

void TDrawBlankType::_DrawFrame() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawBlankType::_DrawFrame");
  if (!HasObject()) return;
  const bool overrides = InMode(kModeOverridesOn);
  const bool hasStyle = overrides && InMode(kModePenPatternOverride) && gRedrawContext->GetPenPatternOverride() != 0
                            ? true
                            : fLineStyle != 0;
  const bool hasWeight = overrides && InMode(kModePenSizeOverride) && gRedrawContext->GetPenSizeOverride() != 0
                             ? true
                             : fLineWeight != 0;
  if (!hasStyle || !hasWeight) return;
  if (!fUseVectorFrame || PadRecordsDrawList()) {
    DrawBitmapFrame();
  } else if (!IsPostScriptOutputPad(DrawerPad()) || CanDrawVectorFrame()) {
    DrawVectorFrame();
  } else {
    DrawBitmapFrame();
  }
}

bool TDrawBlankType::BuildStrokeComment(uint16_t /*lineAttributes*/, Handle* out) {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawBlankType::BuildStrokeComment");
  if (!HasObject() || fLineStyle == 0 || fLineWeight == 0) return false;
  return CaptureComment(out, [this] { _DrawFrame(); });
}

void TDrawBlankType::DrawFrameWithComment(Handle strokeComment) {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawBlankType::DrawFrameWithComment");
  DrawWithComment(strokeComment, [this] { _DrawFrame(); });
}

// ---------------------------------------------------------------------------
// TDraw3DWireframeType

TDraw3DWireframeType::TDraw3DWireframeType(ObjectHandle object) : TDrawBlankType(object) { fUseVectorFrame = false; }

bool TDraw3DWireframeType::Draw() {
  TCycleTimer timer(kDrawerProfileCategory, "TDraw3DWireframeType::Draw");
  if (!HasObject()) return false;
  _Draw();
  return true;
}

void TDraw3DWireframeType::_Draw() {
  TCycleTimer timer(kDrawerProfileCategory, "TDraw3DWireframeType::_Draw");
  // The render mode that draws wire frames without the stroke test.
  constexpr int16_t kRenderModeWithoutStrokeTest = 18;
  if (gCurrentViewSettings.fRenderMode == kRenderModeWithoutStrokeTest) {
    DrawBitmapFrame();
    return;
  }
  _DrawFrame();
}

// ---------------------------------------------------------------------------
// TDraw2DAreaType

TDraw2DAreaType::~TDraw2DAreaType() {
  fImageFillCache.reset();
  fViewportal.reset();
  fLayerLinkPortal.reset();
  fImageFillSource.reset();
  fDLViewportal.reset();
}

bool TDraw2DAreaType::GetEffectiveFill(const TRedrawContext* context, ObjectHandle object, int32_t* fill,
                                       bool* wantsComment) {
  if (!object || !*object) return false;
  int32_t value;
  if (context && context->GetCropFillOverride()) {
    value = INT32_MIN;
  } else if (context && context->IsInDrawingMode(kModeOverridesOn) &&
             context->IsInDrawingMode(kModeFillPatternOverride)) {
    value = context->GetFillPatternOverride();
  } else {
    value = GetEffectiveFillPattern(object);
  }
  if (fill) *fill = value;
  if (!(context && context->IsPostScriptOutput())) return false;
  if (wantsComment) {
    auto mirror = RedrawContextHooks().documentObjectColors;
    const bool shown = mirror ? mirror() : context->IsInDrawingMode(kModeObjectColors);
    *wantsComment = shown && value != 0;
  }
  return true;
}

void TDraw2DAreaType::DrawFillWithComment(Handle fillComment) {
  TCycleTimer timer(kDrawerProfileCategory, "TDraw2DAreaType::DrawFillWithComment");
  DrawWithComment(fillComment, [this] { _DrawFill(); });
}

void TDraw2DAreaType::_Draw() {
  TCycleTimer timer(kDrawerProfileCategory, "TDraw2DAreaType::_Draw");
  if (!HasObject() || !gRedrawContext) return;
  TRedrawContext& ctx = *gRedrawContext;
  int32_t fill = 0;
  bool wantsFillComment = false;
  GetEffectiveFill(&ctx, fObject, &fill, &wantsFillComment);
  const int kind = GetFillStyleKind(fill);

  bool noFill = !ctx.IsObjectDrawnFlat(fObject);
  std::unique_ptr<TDrawingModeSaver> overridesSaver;
  if (!noFill) {
    const uint8_t planarOpacity = ctx.fDrawOptions[2];
    if (ObjectNeedsPlanarProjection(fObject) && gCurrentViewProjection != 6 && !ctx.IsInDrawingMode(36) &&
        !ctx.IsInDrawingMode(kModeOverridesOn) && !ctx.IsInDrawingMode(kModeDrawnFlat) && planarOpacity < 100) {
      // Planar objects seen in 3D are filled see-through.
      overridesSaver = std::make_unique<TDrawingModeSaver>(kModeOverridesOn, true, &ctx);
      ctx.SetFillOpacityOverride(planarOpacity, planarOpacity);
    } else if (ctx.IsInDrawingMode(kModeOverridesOn) && ctx.IsInDrawingMode(kModeFillPatternOverride) &&
               ctx.GetFillPatternOverride() == 0 && !ctx.IsInDrawingMode(kModeDrawnFlat)) {
      noFill = true;
    }
  }

  bool fillDone = false;
  if (((kind == kFillKindTile || kind == kFillKindImage) && !noFill) || IsCropFill(fill)) {
    _DrawFill();
    fillDone = true;
  }
  const bool postScript = ctx.IsPostScriptOutput();
  Handle strokeComment = nullptr, fillComment = nullptr;
  if (postScript && fLineStyle != 0 && fLineWeight != 0) BuildStrokeComment(LineAttributes(), &strokeComment);
  if (!fillDone && !noFill && wantsFillComment) BuildFillComment(fill, &fillComment);
  SendPostScriptBracket(true);
  if (!fillDone && !noFill) DrawFillWithComment(fillComment);
  DrawFrameWithComment(strokeComment);
  SendPostScriptBracket(false);
  DisposeCommentData(&strokeComment);
  DisposeCommentData(&fillComment);
}
