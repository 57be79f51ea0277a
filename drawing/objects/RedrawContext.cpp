#include "drawing/objects/RedrawContext.h"

#include "drawing/engine/BackgroundColors.h"
#include "drawing/engine/ContainerWalkers.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/objects/PenFillColors.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/DrawingRecord.h"
#include "model/filing/read/AllGet.h"

#include <cstring>

TRedrawContext* gRedrawContext = nullptr;
KVPolyFill* gCurrentPolyFiller = nullptr;

bool DecodeDashRecord(const uint8_t* bytes, long size, TDashRecord* out) {
  if (!bytes || !out || size < kDashRecordSize) return false;
  int count = bytes[1];
  if (count > kDashRecordMaxEntries) return false;
  TDashRecord rec;
  rec.followsWeight = bytes[0] != 0;
  rec.count = count;
  std::memcpy(rec.positions.data(), bytes + 2, sizeof(double) * size_t(count + 1));
  *out = rec;
  return true;
}

void EncodeDashRecord(const TDashRecord& rec, uint8_t* bytes) {
  std::memset(bytes, 0, kDashRecordSize);
  bytes[0] = rec.followsWeight ? 1 : 0;
  int count = rec.count < 0 ? 0 : (rec.count > kDashRecordMaxEntries ? kDashRecordMaxEntries : rec.count);
  bytes[1] = uint8_t(count);
  std::memcpy(bytes + 2, rec.positions.data(), sizeof(double) * size_t(count + 1));
}

namespace {
constexpr long kDashListCountOffset = 40;
constexpr long kDashListEntriesOffset = 42;
}  // namespace

bool HasDocumentDashTable() {
  Handle table = gCurrentDashStyles;
  return table && IsLiveHandle(table) && *table && GetHandleSize(table) >= kDashListEntriesOffset;
}

Handle NewDashTable(const TDashRecord* records, int16_t count) {
  if (count < 0) count = 0;
  Handle table = NewHandleClear(kDashListEntriesOffset + long(count) * kDashRecordSize);
  if (!table) return nullptr;
  std::memcpy(*table + kDashListCountOffset, &count, sizeof count);
  for (int16_t i = 0; i < count; ++i)
    EncodeDashRecord(records[i],
                     reinterpret_cast<uint8_t*>(*table + kDashListEntriesOffset + long(i) * kDashRecordSize));
  return table;
}

bool GetDocumentDashRecord(int lineStyle, TDashRecord* out) {
  if (lineStyle >= 0 || !HasDocumentDashTable()) return false;
  Handle table = gCurrentDashStyles;
  const long block = GetHandleSize(table);
  int16_t stored = 0;
  std::memcpy(&stored, *table + kDashListCountOffset, sizeof stored);
  const long index = -long(lineStyle) - 1;
  if (index >= stored) return false;
  const long offset = kDashListEntriesOffset + index * kDashRecordSize;
  if (offset + kDashRecordSize > block) return false;
  return DecodeDashRecord(reinterpret_cast<const uint8_t*>(*table + offset), kDashRecordSize, out);
}

TRedrawContextHooks& RedrawContextHooks() {
  static TRedrawContextHooks hooks;
  return hooks;
}

namespace {
// Modes that are on in a new context.
constexpr int kModesOnByDefault[] = {5, 6, 7, 8, 11, 31, 32};
// The seven attribute-override flags that mode 18 clears when it is set.
constexpr int kOverrideModes[] = {19, 20, 21, 22, 25, 26, 27};
}  // namespace

TRedrawContext::TRedrawContext(TDrawPad* pad) : pad_(pad) {
  for (int mode : kModesOnByDefault) modes_.set(size_t(mode));
}

TRedrawContext::TRedrawContext(const TRedrawContext& other)
    : fDrawOptions(),  // read again at the start of each pass
      useExactDashes(other.useExactDashes),
      cropFillOverride(other.cropFillOverride),
      canGroup(other.canGroup),
      ownDashRecord(other.ownDashRecord),
      ownDashesClearOption(other.ownDashesClearOption),
      keepsDashPhase(other.keepsDashPhase),
      dashPhase(other.dashPhase),
      keepsVertexBudget(other.keepsVertexBudget),
      vertexBudget(other.vertexBudget),
      grayedObjectsIncluded(other.grayedObjectsIncluded),
      pad_(other.pad_),
      modes_(other.modes_),
      fOverridePenFore(other.fOverridePenFore),
      fOverridePenBack(other.fOverridePenBack),
      fOverridePenPattern(other.fOverridePenPattern),
      fOverridePenSize(other.fOverridePenSize),
      fOverrideFrameOpacity(other.fOverrideFrameOpacity),
      fOverrideFillFore(other.fOverrideFillFore),
      fOverrideFillBack(other.fOverrideFillBack),
      fOverrideFillPattern(other.fOverrideFillPattern),
      fOverrideFillOpacity(other.fOverrideFillOpacity),
      fOverrideLineStyle(other.fOverrideLineStyle),
      fOverrideLineStyleSelector(other.fOverrideLineStyleSelector),
      fContext(other.fContext),
      fLayerFillColors(other.fLayerFillColors),
      fLayerPenColors(other.fLayerPenColors),
      fContextStack(other.fContextStack),
      fState(other.fState),
      fPrintJob(other.fPrintJob),
      fPrintSettings(other.fPrintSettings),
      fRefPlanOffset(other.fRefPlanOffset),
      fDashIndex(other.fDashIndex),
      fDashOffset(other.fDashOffset),
      fCropFillOverride(other.fCropFillOverride) {
  if (other.fWallDirection) fWallDirection = std::make_unique<std::array<uint8_t, 16>>(*other.fWallDirection);
  fPrintingLowered = other.fPrintingLowered;
  fPrintScale = other.fPrintScale;
  fGrayLevel = other.fGrayLevel;
  fStopRequested = other.fStopRequested;
  fStoppedForViewChange = other.fStoppedForViewChange;
  fStopCheckEnabled = other.fStopCheckEnabled;
  fViewChangeStopEnabled = other.fViewChangeStopEnabled;
  fDrawOptions = {0, 0, 40};
}

TRedrawContext::~TRedrawContext() = default;

void TRedrawContext::SetDrawingMode(int mode, bool value) {
  if (mode < 0 || mode > kLastDrawingMode) return;
  modes_.set(size_t(mode), value);
  if (mode == kModeOverridesOn && value)
    for (int m : kOverrideModes) modes_.reset(size_t(m));
}

bool TRedrawContext::IsInAnyOutputMode() const {
  return IsInDrawingMode(0) || IsInDrawingMode(1) || IsInDrawingMode(3) || IsInDrawingMode(4);
}

bool TRedrawContext::SetContext(int32_t kind, bool push) {
  if (push) fContextStack.push_back(fContext.Kind());
  const TRedrawContextHooks& hooks = RedrawContextHooks();
  if (kind == kOutputPrinting && hooks.printsPostScript && hooks.printsPostScript()) kind = kOutputPostScriptPrinting;
  fContext.SetKind(kind);

  TDrawPad* pad = pad_ ? pad_ : gDrawPad;
  modes_.set(kModeColorDevice, pad && pad->GetDeviceBitDepth() != 1);
  fLayerFillColors = fLayerPenColors = 0;
  if (hooks.defaultLayerColors) hooks.defaultLayerColors(&fLayerFillColors, &fLayerPenColors);
  modes_.set(kModeObjectColors);
  const bool black = DrawingInBlackBackground(this);
  if (black) {
    if (pad) {
      TPenRecord pen;
      pad->GetPen(&pen);
      pad->SetPen(pen.width, kPadWhite, kPadBlack, pen.pattern, pen.height);
    }
  } else {
    UpdateBackgroundDependentColors();
  }
  if (hooks.setBlackBackground) hooks.setBlackBackground(black);
  return true;
}

void TRedrawContext::RestoreSavedContext() {
  if (fContextStack.empty()) return;
  const int32_t kind = fContextStack.back();
  fContextStack.pop_back();
  SetContext(kind, false);
}

bool TRedrawContext::IsOutputSettingsSwitchOn() const {
  return fContext.Kind() == kOutputDeviceSettings && fPrintSettings && fPrintSettings[2] && fPrintSettings[3];
}

bool TRedrawContext::IsPlainScreenPass() const {
  const TRedrawContextHooks& hooks = RedrawContextHooks();
  return fContext.Kind() == kOutputScreen && !(hooks.editingViewportGroup && hooks.editingViewportGroup()) &&
         !IsInDrawingMode(0) && !IsInDrawingMode(4);
}

bool TRedrawContext::IsLargeScaleOrLineStyle() const {
  return IsInDrawingMode(kModeLineStyleOverride) || (gCurrentDrawing && gCurrentDrawing->fFontScale > 0.5);
}

bool TRedrawContext::IsObjectDrawnFlat(ObjectHandle object) const {
  const TRedrawContextHooks& hooks = RedrawContextHooks();
  const bool needsNoProjection =
      hooks.needsNoPlanarProjection ? hooks.needsNoPlanarProjection(object) : !ObjectNeedsPlanarProjection(object);
  if (IsInDrawingMode(kModeDrawnFlat) || (hooks.viewIsTop && hooks.viewIsTop()) || needsNoProjection) return true;
  if (!(hooks.planarDrawingPreference && hooks.planarDrawingPreference())) return false;
  const int renderer = hooks.rendererDrawsFlat ? hooks.rendererDrawsFlat(object) : -1;
  if (renderer >= 0) return renderer != 0;
  return fDrawOptions[0] != 0;
}

void TRedrawContext::GetScreenAbortState(bool& flag) const {
  const TRedrawContextHooks& hooks = RedrawContextHooks();
  if (fContext.Kind() != kOutputScreen || (hooks.stopTestsSuppressed && hooks.stopTestsSuppressed())) return;
  flag = hooks.userAbortKey && hooks.userAbortKey();
}

void TRedrawContext::SetPenColorOverride(const PadColor& fore, const PadColor& back) {
  fOverridePenFore = fore;
  fOverridePenBack = back;
  modes_.set(kModePenColorOverride);
}

void TRedrawContext::SetPenPatternOverride(int16_t pattern) {
  fOverridePenPattern = pattern;
  if (pattern == 0) fOverridePenSize = 0;
  modes_.set(kModePenPatternOverride);
}

void TRedrawContext::SetPenSizeOverride(uint16_t size) {
  fOverridePenSize = size;
  modes_.set(kModePenSizeOverride);
}

void TRedrawContext::SetFrameOpacityOverride(uint8_t a, uint8_t b) {
  fOverrideFrameOpacity = {a, b};
  modes_.set(kModeFrameOpacityOverride);
}

void TRedrawContext::SetFillPatternOverride(int16_t pattern) {
  fOverrideFillPattern = pattern;
  modes_.set(kModeFillPatternOverride);
}

void TRedrawContext::SetFillColorOverride(const PadColor& fore, const PadColor& back) {
  fOverrideFillFore = fore;
  fOverrideFillBack = back;
  modes_.set(kModeFillColorOverride);
}

void TRedrawContext::SetFillOpacityOverride(uint8_t a, uint8_t b) {
  fOverrideFillOpacity = {a, b};
  modes_.set(kModeFillOpacityOverride);
}

void TRedrawContext::SetLineStyleOverride(const uint8_t* block, uint8_t selector) {
  if (block) {
    std::memcpy(fOverrideLineStyle.data(), block, kDashRecordSize);
  } else {
    fOverrideLineStyle.fill(0);
  }
  fOverrideLineStyleSelector = selector;
  // A block whose entry count does not fit draws solid.
  if (!DecodeDashRecord(fOverrideLineStyle.data(), kDashRecordSize, &ownDashRecord)) ownDashRecord = TDashRecord{};
  modes_.set(kModeLineStyleOverride);
}

const uint8_t* TRedrawContext::GetLineStyleOverride(uint8_t* selector) const {
  const bool on = IsInDrawingMode(kModeLineStyleOverride);
  if (selector) *selector = on ? fOverrideLineStyleSelector : 0;
  return on ? fOverrideLineStyle.data() : nullptr;
}

void TRedrawContext::GetLayerColors(uint32_t* fill, uint32_t* pen) const {
  if (fill) *fill = fLayerFillColors;
  if (pen) *pen = fLayerPenColors;
}

void TRedrawContext::SaveLayerRedrawSettings(TLayerRedrawSettings& out) const {
  out.fillColors = fLayerFillColors;
  out.penColors = fLayerPenColors;
  out.objectColors = IsInDrawingMode(kModeObjectColors);
  out.layer3DView = IsInDrawingMode(kModeLayer3DView);
  out.layerRendered = IsInDrawingMode(kModeLayerRendered);
}

void TRedrawContext::RestoreLayerRedrawSettings(const TLayerRedrawSettings& in) {
  fLayerFillColors = in.fillColors;
  fLayerPenColors = in.penColors;
  SetDrawingMode(kModeObjectColors, in.objectColors);
  SetDrawingMode(kModeLayer3DView, in.layer3DView);
  SetDrawingMode(kModeLayerRendered, in.layerRendered);
  if (RedrawContextHooks().setDocumentObjectColors) RedrawContextHooks().setDocumentObjectColors(in.objectColors);
}

void TRedrawContext::SetInteractiveDrawGlobals() {
  SetDrawingMode(kModeLayerVisible, true);
  SetDrawingMode(kModeLayerRendered, false);
}

void TRedrawContext::SetWallDirection(const uint8_t* direction) {
  if (fWallDirection || !direction) return;
  fWallDirection = std::make_unique<std::array<uint8_t, 16>>();
  std::memcpy(fWallDirection->data(), direction, 16);
}

void TRedrawContext::PushTransform(const TransformMatrix& matrix, bool concatenate) {
  TransformMatrix current;
  GetCurrentTransform(&current);
  fTransformStack.push_back(current);
  if (concatenate) {
    TransformMatrix combined;
    MultiplyTransforms(combined, matrix, current);
    SetCurrentTransform(combined);
  } else {
    SetCurrentTransform(matrix);
  }
}

void TRedrawContext::PopTransform() {
  if (fTransformStack.empty()) return;
  SetCurrentTransform(fTransformStack.back());
  fTransformStack.pop_back();
}

bool TRedrawContext::GetTransformAt(size_t i, TransformMatrix* out) const {
  if (i >= fTransformStack.size() || !out) return false;
  *out = fTransformStack[i];
  return true;
}

void* TRedrawContext::GetPrintRecord() const {
  if (fPrintJob) return fPrintJob;
  return RedrawContextHooks().documentPrintRecord ? RedrawContextHooks().documentPrintRecord() : nullptr;
}

void TRedrawContext::SetupEPSPageTranslation() const {
  if (GetContextKind() != kOutputEPSComments) return;
  if (auto setup = RedrawContextHooks().setupEPSTranslation) setup();
}

int16_t gPolySplitLimit = kDefaultPolySplitLimit;

int16_t PolySplitLimitOfResource(Handle resource) {
  if (!resource || !*resource || GetHandleSize(resource) < 2) return kDefaultPolySplitLimit;
  const auto* bytes = reinterpret_cast<const uint8_t*>(*resource);
  const int value = int16_t((bytes[0] << 8) | bytes[1]);  // resources are big-endian
  return value >= 100 && value <= 1500 ? int16_t(value) : kDefaultPolySplitLimit;
}

void LoadPolySplitLimit() { gPolySplitLimit = PolySplitLimitOfResource(GetResourceHandle(FourCharCode("Splt"), 128)); }

bool TRedrawContext::NeedToSplitPoly(PolyHandle poly) const {
  return KindIn({kOutputPrinting, 9, 10, 12}) && PolyPointCount(poly) >= gPolySplitLimit;
}

bool TRedrawContext::NeedToSplitPoly(const TKVPoly& poly) const {
  if (IsPostScriptOutput() && poly.Count() >= gPolySplitLimit) return true;
  const TDrawPad* pad = pad_ ? pad_ : gDrawPad;
  return !(pad && pad->SupportsFeature(kPadFeatureLargePolygons)) && poly.Count() >= kPolyMaxPoints;
}

void KVPolyFill::FillPoly(PolyHandle poly) {
  if (pad_) pad_->PaintPoly(poly);
}

bool KVPolyFill::NeedToSplitPoly(PolyHandle poly) { return gRedrawContext && gRedrawContext->NeedToSplitPoly(poly); }

void KVPolyFill::FillPoly(const TKVPoly& poly) {
  if (pad_) pad_->PaintPoly(poly);
}

bool KVPolyFill::NeedToSplitPoly(const TKVPoly& poly) {
  return gRedrawContext && gRedrawContext->NeedToSplitPoly(poly);
}
