// The area fills of the TDraw2DAreaType drawers: the fill reference
// classified into its kind and handed to the drawer operation of that kind,
// with the substitutes that stand for fills that cannot be drawn as they are
// (drawing mode 12, pads that record draw lists, dense or undrawable
// hatches).
//
// Drawing never changes the document: a fill whose resource or fill space is
// missing or of the wrong type is left undrawn, and the log names the object
// once. Temporary fill attributes are put back before each operation ends.
#include "drawing/objects/AreaFills.h"

#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/objects/DrawingModeSaver.h"
#include "drawing/objects/HatchDefinition.h"
#include "drawing/objects/PostScriptComments.h"
#include "drawing/objects/ShapeDrawers.h"
#include "drawing/shapes/FillResources.h"
#include "drawing/shapes/FillStyle.h"
#include "foundation/platform/CycleTimers.h"
#include "foundation/platform/UserLog.h"
#include "model/attributes/AttributeServices.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/objects/ObjectLists.h"
#include "tools/creation/ContainerEditState.h"

#include <cmath>
#include <cstdlib>
#include <set>

namespace {

constexpr uint16_t kDrawerProfileCategory = 2;
constexpr PadColor kSubstituteGrey{0x77, 0x77, 0x77};
constexpr uint16_t kLogLevel = 1;
// Objects named in the log for an undrawable fill; enough to keep a
// damaged document from flooding the log.
constexpr size_t kMaxLoggedObjects = 1000;

bool InMode(int mode) { return gRedrawContext && gRedrawContext->IsInDrawingMode(mode); }

bool PadRecords() {
  const TDrawPad* pad = DrawerPad();
  return pad && pad->IsRecordingDrawList();
}

// The node a negative fill reference names; null for any other reference.
ObjectHandle FillResource(int32_t fill) {
  if (fill >= 0 || fill == INT32_MIN) return nullptr;
  return ResolveRefNumber(-fill);
}

// The object's fill attributes as they were, put back at the end of the
// scope: fill colours, fill reference and the two fill by-class bits.
class TObjectFillSaver {
 public:
  explicit TObjectFillSaver(ObjectHandle object) : fObject(object) {
    if (const NodeRecord* n = NodeOf(object)) {
      fFillFore = n->fFillFore;
      fFillBack = n->fFillBack;
      fFill = n->fFill;
      fByClass = n->fByClass;
      fSaved = true;
    }
  }
  ~TObjectFillSaver() {
    NodeRecord* n = NodeOf(fObject);
    if (!fSaved || !n) return;
    n->fFillFore = fFillFore;
    n->fFillBack = fFillBack;
    n->fFill = fFill;
    n->fByClass = uint16_t((n->fByClass & ~(kFillColorByClass | kFPatByClass)) |
                           (fByClass & (kFillColorByClass | kFPatByClass)));
  }
  TObjectFillSaver(const TObjectFillSaver&) = delete;
  TObjectFillSaver& operator=(const TObjectFillSaver&) = delete;

  // Sets the fill for the scope; colours only when given.
  void Set(int32_t fill, const uint16_t* fore, const uint16_t* back) {
    NodeRecord* n = NodeOf(fObject);
    if (!n) return;
    n->fFill = fill;
    n->fByClass = uint16_t(n->fByClass & ~kFPatByClass);
    if (fore || back) n->fByClass = uint16_t(n->fByClass & ~kFillColorByClass);
    if (fore) n->fFillFore = *fore;
    if (back) n->fFillBack = *back;
  }

 private:
  ObjectHandle fObject;
  bool fSaved = false;
  uint16_t fFillFore = 0, fFillBack = 0, fByClass = 0;
  int32_t fFill = 0;
};

// The context's fill overrides as they were, put back at the end of the
// scope, with overrides switched on (drawing mode 18) meanwhile.
class TFillOverrideScope {
 public:
  explicit TFillOverrideScope(TRedrawContext& context)
      : fContext(context),
        fOverrides(kModeOverridesOn, true, &context),
        fPatternMode(kModeFillPatternOverride, &context),
        fColorMode(kModeFillColorOverride, &context),
        fPattern(context.GetFillPatternOverride()),
        fFore(context.OverrideFillFore()),
        fBack(context.OverrideFillBack()) {}
  ~TFillOverrideScope() {
    fContext.SetFillPatternOverride(fPattern);
    fContext.SetFillColorOverride(fFore, fBack);
  }
  TFillOverrideScope(const TFillOverrideScope&) = delete;
  TFillOverrideScope& operator=(const TFillOverrideScope&) = delete;

 private:
  TRedrawContext& fContext;
  TDrawingModeSaver fOverrides, fPatternMode, fColorMode;
  int16_t fPattern;
  PadColor fFore, fBack;
};

}  // namespace

void LogUndrawableFill(ObjectHandle object, int32_t fill) {
  static std::set<ObjectHandle> logged;
  if (logged.size() >= kMaxLoggedObjects || !logged.insert(object).second) return;
  LogMessage(kLogLevel, "Fill %d of object (type %d) cannot be drawn: its resource or fill space is missing; "
                        "the object is drawn without it",
             int(fill), GetNodeType(object));
}

void DrawSolidSubstitute(TDraw2DAreaType& drawer, const PadColor& colour) {
  if (!gRedrawContext) return;
  TFillOverrideScope scope(*gRedrawContext);
  gRedrawContext->SetFillPatternOverride(2);
  gRedrawContext->SetFillColorOverride(colour, colour);
  drawer.DrawBitmapFill();
}

void DrawAverageColorSubstitute(TDraw2DAreaType& drawer, ObjectHandle gradient) {
  PadColor average = kSubstituteGrey;
  // A gradient without colours shows the grey substitute.
  if (!AverageGradientColor(gradient, &average)) average = kSubstituteGrey;
  DrawSolidSubstitute(drawer, average);
}

bool EstimateHatchDensity(ObjectHandle hatch, double* density, uint16_t* colorA, uint16_t* colorB) {
  *density = 0;
  *colorA = *colorB = 0;
  THatchDefinition definition;
  if (!ReadHatchDefinition(hatch, &definition)) return false;
  double unit = 25.4;
  if (definition.flags & kHatchScaledByLayer) unit *= gCurrentLayerViewRecord.fScale;
  const double scale = unit * gCurrentLayerViewRecord.fValues[0];
  const THatchDensity d = EstimateHatchCoverage(definition, scale, 256, 1.0);
  *density = d.density;
  *colorA = d.colorA;
  *colorB = d.colorB;
  return true;
}

// ---------------------------------------------------------------------------
// TDraw2DAreaType's fills.

void TDraw2DAreaType::_DrawFill() {
  TCycleTimer timer(kDrawerProfileCategory, "TDraw2DAreaType::_DrawFill");
  if (!gRedrawContext || !HasObject()) return;
  int32_t fill = 0;
  GetEffectiveFill(gRedrawContext, fObject, &fill, nullptr);
  auto mirror = RedrawContextHooks().documentObjectColors;
  const bool objectColors = mirror ? mirror() : InMode(kModeObjectColors);
  if (!((objectColors && fill != 0) || (IsEditingContainer() && IsCropFill(fill)))) return;
  const bool quick = InMode(kModeFastInteractive);
  switch (GetFillStyleKind(fill)) {
    case kFillKindSolid:
    case kFillKindPattern: DrawBitmapFill(); return;
    case kFillKindHatch: {
      ObjectHandle hatch = FillResource(fill);
      if (quick) {
        THatchDefinition definition;
        ReadHatchDefinition(hatch, &definition);
        DrawDensityFill(0.5, definition.FirstLevelColor(), definition.background);
      } else {
        _DrawVectorFill(hatch);
      }
      return;
    }
    case kFillKindTile:
      if (quick) {
        DrawSolidSubstitute(*this, kSubstituteGrey);
      } else {
        DrawTileFill();
      }
      return;
    case kFillKindGradient:
      if (PadRecords() || quick) {
        DrawAverageColorSubstitute(*this, FillResource(fill));
      } else {
        DrawGradientFill();
      }
      return;
    case kFillKindImage:
      if (PadRecords() || quick) {
        DrawSolidSubstitute(*this, kSubstituteGrey);
      } else {
        DrawImageFill();
      }
      return;
    case kFillKindInvalid:
      if (IsCropFill(fill)) DrawCropFill();
      return;
    default: return;
  }
}

// The PostScript of the fill, by its kind: solid and pattern fills, a
// hatch (its background, its lines or the density fill that stands for
// them; a missing hatch as a plain fill) and a gradient. Other kinds give
// no comment.
bool TDraw2DAreaType::BuildFillComment(int32_t fill, Handle* out) {
  TCycleTimer timer(kDrawerProfileCategory, "TDraw2DAreaType::BuildFillComment");
  if (!out || !OpenPSOutputFile()) return false;
  switch (GetFillStyleKind(fill)) {
    case kFillKindSolid:
    case kFillKindPattern: DrawBitmapFill(); break;
    case kFillKindHatch: {
      ObjectHandle hatch = FillResource(fill);
      THatchDefinition definition;
      if (!hatch || !ReadHatchDefinition(hatch, &definition)) {
        DrawBitmapFill();
        break;
      }
      if (definition.HasBackground()) {
        TObjectFillSaver saver(fObject);
        saver.Set(1, &definition.background, &definition.background);
        DrawBitmapFill();
      }
      if (!DrawHatch(hatch)) {
        double density = 0;
        uint16_t colorA = 0, colorB = 0;
        EstimateHatchDensity(hatch, &density, &colorA, &colorB);
        DrawDensityFill(density, colorA, colorB);
      }
      break;
    }
    case kFillKindGradient: DrawGradientFill(); break;
    default: break;
  }
  *out = ClosePSOutputFile(false);
  return *out && GetHandleSize(*out) > 0;
}

void TDraw2DAreaType::DrawVectorFill() {
  TCycleTimer timer(kDrawerProfileCategory, "TDraw2DAreaType::DrawVectorFill");
  if (!HasObject()) return;
  const int32_t fill = GetEffectiveFillPattern(fObject);
  ObjectHandle hatch = FillResource(-std::abs(fill));
  if (GetNodeType(hatch) == kHatchResourceType) {
    _DrawVectorFill(hatch);
  } else {
    LogUndrawableFill(fObject, fill);
  }
}

void TDraw2DAreaType::_DrawVectorFill(ObjectHandle hatch) {
  TCycleTimer timer(kDrawerProfileCategory, "TDraw2DAreaType::_DrawVectorFill");
  double density = 0;
  uint16_t colorA = 0, colorB = 0;
  if (!PadRecords() && gRedrawContext && gRedrawContext->IsForDisplayOnScreen() &&
      EstimateHatchDensity(hatch, &density, &colorA, &colorB) && density >= 0.8) {
    DrawDensityFill(density, colorA, colorB);
    return;
  }
  THatchDefinition definition;
  if (ReadHatchDefinition(hatch, &definition) && definition.HasBackground()) {
    TObjectFillSaver saver(fObject);
    saver.Set(1, nullptr, &definition.background);
    DrawBitmapFill();
  }
  if (DrawHatch(hatch)) return;
  EstimateHatchDensity(hatch, &density, &colorA, &colorB);
  DrawDensityFill(density, colorA, colorB);
}

void TDraw2DAreaType::DrawDensityFill(double density, uint16_t colorA, uint16_t colorB) {
  TCycleTimer timer(kDrawerProfileCategory, "TDraw2DAreaType::DrawDensityFill");
  TObjectFillSaver saver(fObject);
  saver.Set(density < 0.75 ? 4 : 3, &colorA, &colorB);
  DrawBitmapFill();
}

// The resource fills: the fill space and the resource of the right type
// are handed to the shape's own fill; without them nothing is drawn.
template <typename ShapeFill>
static void DrawResourceFill(TDraw2DAreaType& drawer, ObjectHandle object, int expectedType, ShapeFill shapeFill) {
  const int32_t fill = GetEffectiveFillPattern(object);
  auto getOrCreate = AttributeHooks().getOrCreateFillSpace;
  ObjectHandle fillSpace = getOrCreate ? getOrCreate(object) : nullptr;
  ObjectHandle resource = FillResource(-std::abs(fill));
  if (GetNodeType(fillSpace) != kFillSpaceNode || GetNodeType(resource) != expectedType) {
    LogUndrawableFill(object, fill);
    return;
  }
  if (gRedrawContext) gRedrawContext->SetFillAttributes(object);
  shapeFill(drawer, fillSpace, resource);
}

void TDraw2DAreaType::DrawGradientFill() {
  TCycleTimer timer(kDrawerProfileCategory, "TDraw2DAreaType::DrawGradientFill");
  if (!HasObject()) return;
  DrawResourceFill(*this, fObject, kGradientResourceType,
                   [](TDraw2DAreaType& d, ObjectHandle space, ObjectHandle r) { d._DrawGradientFill(space, r); });
}

void TDraw2DAreaType::DrawImageFill() {
  TCycleTimer timer(kDrawerProfileCategory, "TDraw2DAreaType::DrawImageFill");
  if (!HasObject()) return;
  DrawResourceFill(*this, fObject, kImageResourceType,
                   [](TDraw2DAreaType& d, ObjectHandle space, ObjectHandle r) { d._DrawImageFill(space, r); });
}

void TDraw2DAreaType::DrawTileFill() {
  TCycleTimer timer(kDrawerProfileCategory, "TDraw2DAreaType::DrawTileFill");
  if (!HasObject()) return;
  const bool rotation = IsPlanRotationActive() || InMode(kModePlanRotationOff);
  TPlanRotationSwitchSaver planRotation(rotation);
  TDrawingModeSaver noRotationMode(kModePlanRotationOff, false);
  DrawResourceFill(*this, fObject, kTileResourceType,
                   [](TDraw2DAreaType& d, ObjectHandle space, ObjectHandle r) { d._DrawTileFill(space, r); });
}

void TDraw2DAreaType::DrawCropFill() {
  TCycleTimer timer(kDrawerProfileCategory, "TDraw2DAreaType::DrawCropFill");
  if (!HasObject()) return;
  const bool rotation = IsPlanRotationActive() || InMode(kModePlanRotationOff);
  TPlanRotationSwitchSaver planRotation(rotation);
  TDrawingModeSaver noRotationMode(kModePlanRotationOff, false);
  TDrawingModeSaver useDrawLists(kModeUseDrawLists, InMode(kModeUseDrawLists) || InMode(28));
  TDrawingModeSaver mode28(28, false);
  if (gRedrawContext && gRedrawContext->GetCropFillOverride()) {
    _DrawCropFill(nullptr);
    return;
  }
  const int32_t fill = GetEffectiveFillPattern(fObject);
  ObjectHandle source = FillResource(-std::abs(fill));
  if (source && IsCropFill(fill)) {
    _DrawCropFill(source);
  } else {
    LogUndrawableFill(fObject, fill);
  }
}
