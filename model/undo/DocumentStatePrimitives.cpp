#include "model/undo/DocumentStatePrimitives.h"

#include "drawing/engine/InvalidationSink.h"
#include "foundation/platform/Tolerance.h"
#include "model/filing/DrawingRecord.h"
#include "model/filing/LayerValues.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/NameTable.h"
#include "model/undo/UndoHooks.h"

#include <algorithm>
#include <cctype>
#include <cstring>

TDocumentStateUndoHooks& DocumentStateUndoHooks() {
  static TDocumentStateUndoHooks hooks;
  return hooks;
}

namespace {

const TDocumentStateUndoHooks& H() { return DocumentStateUndoHooks(); }

ObjectHandle Header() { return gCurrentDrawing ? gCurrentDrawing->fDocumentHeader : nullptr; }

void Post(const char (&code)[5]) { gRequestDispatcher().PostRequest(MakeRequestCode(code), 0); }

// Exchanges `length` bytes at `offset` of the node with the buffer; false
// when the node is too short. True in `changed` when they differed.
bool ExchangeBytes(ObjectHandle node, long offset, long length, uint8_t* kept, bool& changed) {
  if (!node || !*node || offset < 0 || offset + length > GetNodeSize(node)) return false;
  uint8_t* live = reinterpret_cast<uint8_t*>(*node) + offset;
  if (std::memcmp(live, kept, size_t(length)) != 0) changed = true;
  std::swap_ranges(live, live + length, kept);
  return true;
}

bool CopyBytes(ObjectHandle node, long offset, long length, uint8_t* out) {
  if (!node || !*node || offset < 0 || offset + length > GetNodeSize(node)) return false;
  std::memcpy(out, reinterpret_cast<const uint8_t*>(*node) + offset, size_t(length));
  return true;
}

bool NearlyEqual(double a, double b) {
  const double tol = 1e-13;
  const double size = std::max(std::abs(a), std::abs(b));
  if (std::abs(a) > tol && std::abs(b) > tol) return std::abs(a - b) <= tol * size;
  return std::abs(a - b) <= tol;
}

}  // namespace

// ---------------------------------------------------------------------------
// Header fields.

TUndoHeaderFieldsPrimitive::TUndoHeaderFieldsPrimitive(std::vector<THeaderSpan> spans) : fSpans(std::move(spans)) {
  if (!IsRecording()) return;
  long total = 0;
  for (const THeaderSpan& s : fSpans) total += s.length;
  fBytes.assign(size_t(total), 0);
  long at = 0;
  for (const THeaderSpan& s : fSpans) {
    CopyBytes(Header(), s.offset, s.length, fBytes.data() + at);
    at += s.length;
  }
}

bool TUndoHeaderFieldsPrimitive::ExchangeHeader() {
  bool changed = false;
  long at = 0;
  for (const THeaderSpan& s : fSpans) {
    if (at + s.length <= long(fBytes.size())) ExchangeBytes(Header(), s.offset, s.length, fBytes.data() + at, changed);
    at += s.length;
  }
  return changed;
}

void TUndoHeaderFieldsPrimitive::Swap() { AfterSwap(ExchangeHeader()); }

TUndoDocumentAttributesPrimitive::TUndoDocumentAttributesPrimitive()
    : TUndoHeaderFieldsPrimitive({{448, 4},  {1870, 2}, {98, 2},   {480, 4},  {484, 4},  {104, 10}, {114, 10},
                                  {1922, 4}, {1950, 8}, {1958, 1}, {1960, 2}, {1962, 1}, {1964, 4}, {1984, 16},
                                  {2000, 8}, {2008, 1}, {2010, 1}, {2011, 1}, {2072, 4}, {1532, 4}, {2055, 1}}) {}

void TUndoDocumentAttributesPrimitive::AfterSwap(bool) {
  // The byte at 2055 is mirrored at 2054.
  uint8_t b = 0;
  if (ReadNodeField(Header(), 2055, &b)) WriteNodeField(Header(), 2054, b);
  Post("Edit");
}

TUndoUnitsPrimitive::TUndoUnitsPrimitive()
    : TUndoHeaderFieldsPrimitive({{212, 220},
                                  {1542, 220},
                                  {124, 8},
                                  {132, 24},
                                  {156, 8},
                                  {164, 16},
                                  {1764, 8},
                                  {1772, 8},
                                  {1788, 8},
                                  {1796, 8}}) {
  if (IsRecording() && H().getDisplayPrecision) fPrecision = H().getDisplayPrecision();
}

void TUndoUnitsPrimitive::Swap() {
  if (H().getDisplayPrecision && H().setDisplayPrecision) {
    const int16_t live = H().getDisplayPrecision();
    H().setDisplayPrecision(fPrecision);
    fPrecision = live;
  }
  TUndoHeaderFieldsPrimitive::Swap();
}

void TUndoUnitsPrimitive::AfterSwap(bool) {
  RefreshRulersOfCurrentWindow();
  Post("SELC");
  Post("DIMS");
  if (H().recomputeView) H().recomputeView();
}

TUndoDrawingSizePrimitive::TUndoDrawingSizePrimitive()
    : TUndoHeaderFieldsPrimitive({{188, 8}, {196, 8}, {182, 2}, {184, 2}, {436, 1}, {1880, 16}, {1904, 8}}) {}

void TUndoDrawingSizePrimitive::AfterSwap(bool changed) {
  if (UndoHooks().flushRenderCache) UndoHooks().flushRenderCache();
  if (H().recalcDrawingSize) H().recalcDrawingSize();
  if (changed) RefreshRulersOfCurrentWindow();
}

TUndoGridPrimitive::TUndoGridPrimitive()
    : TUndoHeaderFieldsPrimitive({{1764, 8}, {1772, 8}, {1788, 8}, {1796, 8}, {2012, 8}, {2020, 8}, {2044, 8},
                                  {2028, 8}, {2036, 8}, {1804, 1}, {1805, 1}, {1816, 1}, {1818, 1}, {1819, 1},
                                  {1830, 1}, {1806, 8}, {1820, 8}}) {
  if (IsRecording() && H().captureGridSettings) fSettings = H().captureGridSettings();
}

void TUndoGridPrimitive::Swap() {
  if (H().captureGridSettings && H().restoreGridSettings) {
    std::vector<uint8_t> live = H().captureGridSettings();
    H().restoreGridSettings(fSettings);
    fSettings = std::move(live);
  }
  TUndoHeaderFieldsPrimitive::Swap();
}

void TUndoGridPrimitive::AfterSwap(bool) {
  Post("Orgn");
  if (UndoHooks().refreshWholeWindow) UndoHooks().refreshWholeWindow();
  if (UndoHooks().pendingActionsMark) UndoHooks().pendingActionsMark(5);
}

TUndoDocPrefsPrimitive::TUndoDocPrefsPrimitive()
    : TUndoHeaderFieldsPrimitive({{440, 1},  {441, 1},  {442, 1},  {186, 1},  {1804, 1}, {1818, 1}, {1819, 1},
                                  {1830, 1}, {1876, 1}, {1877, 1}, {1920, 1}, {2052, 1}, {2053, 1}, {2064, 1},
                                  {2070, 1}, {452, 2},  {96, 2},   {180, 2},  {500, 2},  {502, 2},  {504, 2},
                                  {506, 2},  {1878, 2}, {492, 8},  {1896, 8}, {1764, 8}, {1772, 8}, {1788, 8},
                                  {1796, 8}, {1780, 8}, {2012, 8}, {2020, 8}, {2028, 8}, {2036, 8}, {2044, 8},
                                  {1806, 8}, {1820, 8}}) {}

void TUndoDocPrefsPrimitive::AfterSwap(bool) { RefreshRulersOfCurrentWindow(); }

// ---------------------------------------------------------------------------
// User origin, unified view, working plane, font information.

namespace {
constexpr long kOriginOffsets[4] = {1834, 1842, 1850, 1858};
}

TUndoUserOriginPrimitive::TUndoUserOriginPrimitive() {
  if (!IsRecording()) return;
  for (int i = 0; i < 4; ++i) ReadNodeField(Header(), kOriginOffsets[i], &fValues[i]);
}

void TUndoUserOriginPrimitive::Swap() {
  double live[4] = {0, 0, 1e100, 1e100};
  bool readable = true;
  for (int i = 0; i < 4; ++i) readable = ReadNodeField(Header(), kOriginOffsets[i], &live[i]) && readable;
  if (!readable) return;
  bool same = true;
  for (int i = 0; i < 4; ++i) same = same && NearlyEqual(live[i], fValues[i]);
  if (same) return;
  for (int i = 0; i < 4; ++i) {
    WriteNodeField(Header(), kOriginOffsets[i], fValues[i]);
    fValues[i] = live[i];
  }
  if (H().recomputeView) H().recomputeView();
  RefreshRulersOfCurrentWindow();
  Post("Orgn");
}

TUndoUnifiedViewPrimitive::TUndoUnifiedViewPrimitive() {
  if (IsRecording()) fUnifiedView = IsUnifiedViewOn() ? 1 : 0;
}

void TUndoUnifiedViewPrimitive::Swap() {
  const uint8_t live = IsUnifiedViewOn() ? 1 : 0;
  if (live == fUnifiedView || !H().setUnifiedView) return;
  H().setUnifiedView(fUnifiedView != 0);
  fUnifiedView = live;
}

TUndoWorkingPlanePrimitive::TUndoWorkingPlanePrimitive() {
  if (IsRecording() && H().getWorkingPlane) H().getWorkingPlane(fPlane, &fMode);
}

void TUndoWorkingPlanePrimitive::Swap() {
  if (!H().getWorkingPlane || !H().setWorkingPlane) return;
  double live[12];
  uint8_t mode = 0;
  if (!H().getWorkingPlane(live, &mode)) return;
  H().setWorkingPlane(fPlane, fMode);
  gRequestDispatcher().SendRequest(MakeRequestCode("wpxx"), 0);
  gRequestDispatcher().SendRequest(MakeRequestCode("wpch"), 0);
  std::memcpy(fPlane, live, sizeof fPlane);
  fMode = mode;
  if (UndoHooks().refreshWholeWindow) UndoHooks().refreshWholeWindow();
}

TUndoDocumentFontInfoPrimitive::TUndoDocumentFontInfoPrimitive() {
  if (IsRecording() && H().captureFontInfo) fState = H().captureFontInfo();
}

void TUndoDocumentFontInfoPrimitive::Swap() {
  if (H().captureFontInfo && H().restoreFontInfo) {
    std::vector<uint8_t> live = H().captureFontInfo();
    H().restoreFontInfo(fState);
    fState = std::move(live);
  }
  Post("TEXT");
  Post("Edit");
}

// ---------------------------------------------------------------------------
// Layers.

namespace {

constexpr long kLayerScaleOffset = 244;
constexpr long kLayerRefOffset = 14;
constexpr int16_t kSheetLayerKind = 2;

// The layer's fields kept by the primitive, beside its elevation, scale,
// name and reference number.
const THeaderSpan kLayerSpans[] = {{512, 8},  {212, 2},  {226, 2}, {42, 4},  {46, 4},   {554, 4}, {560, 4},
                                   {564, 2},  {566, 2},  {568, 8}, {576, 8}, {584, 1},  {588, 32}, {252, 100},
                                   {352, 2},  {520, 1},  {522, 8}, {530, 24}, {628, 64}, {620, 8}, {558, 2},
                                   {354, 2},  {585, 1}};

long LayerSpanBytes() {
  long n = 8;  // the scale comes first
  for (const THeaderSpan& s : kLayerSpans) n += s.length;
  return n;
}

PStr63 LayerName(ObjectHandle layer) {
  unsigned char buffer[64] = {};
  if (!CopyBytes(layer, kLayerNameOffset, 64, buffer)) return PStr63();
  buffer[0] = std::min<unsigned char>(buffer[0], 63);
  return PStr63(buffer);
}

void SetLayerNameBytes(ObjectHandle layer, const PStr63& name) {
  unsigned char buffer[64] = {};
  std::memcpy(buffer, name.Data(), name.Length() + 1u);
  if (kLayerNameOffset + 64 <= GetNodeSize(layer)) std::memcpy(static_cast<char*>(*layer) + kLayerNameOffset, buffer, 64);
}

bool NamesEqualIgnoringCase(const PStr63& a, const PStr63& b) {
  if (a.Length() != b.Length()) return false;
  for (unsigned i = 1; i <= a.Length(); ++i)
    if (std::tolower(a.Data()[i]) != std::tolower(b.Data()[i])) return false;
  return true;
}

}  // namespace

TUndoLayerPrimitive::TUndoLayerPrimitive(ObjectHandle layer, ConstStr255Param currentName) {
  if (!IsRecording() || GetNodeType(layer) != kLayerNode) {
    fRecording = 0;
    return;
  }
  fCurrentName = PStr63(currentName);
  fOldName = LayerName(layer);
  fElevation = GetLayerElevation(layer);
  fFields.assign(size_t(LayerSpanBytes()), 0);
  CopyBytes(layer, kLayerScaleOffset, 8, fFields.data());
  long at = 8;
  for (const THeaderSpan& s : kLayerSpans) {
    CopyBytes(layer, s.offset, s.length, fFields.data() + at);
    at += s.length;
  }
  ReadNodeField(layer, kLayerRefOffset, &fRefNumber);
}

void TUndoLayerPrimitive::Swap() {
  ObjectHandle layer = FindLayerByName(fCurrentName.Data());
  if (!layer) return;
  const double elevationBefore = fElevation;
  const PStr63 oldNameBefore = fOldName;
  const std::vector<uint8_t> fieldsBefore = fFields;

  const double liveElevation = GetLayerElevation(layer);
  SetLayerElevation(layer, fElevation);
  fElevation = liveElevation;

  // The scale: a sheet layer takes the value and lays its page out again;
  // a design layer is rescaled with its objects.
  double storedScale = 0, liveScale = 0;
  std::memcpy(&storedScale, fFields.data(), 8);
  if (ReadNodeField(layer, kLayerScaleOffset, &liveScale) && DoublesDiffer(storedScale, liveScale)) {
    int16_t kind = 0;
    ReadNodeField(layer, kLayerKindOffset, &kind);
    if (kind == kSheetLayerKind || !H().rescaleLayer) {
      WriteNodeField(layer, kLayerScaleOffset, storedScale);
      if (kind == kSheetLayerKind && UndoHooks().recalcDrawingPageLayout) UndoHooks().recalcDrawingPageLayout();
    } else {
      H().rescaleLayer(layer, storedScale, fScaleOption);
    }
    std::memcpy(fFields.data(), &liveScale, 8);
  }
  bool changed = false;
  long at = 8;
  for (const THeaderSpan& s : kLayerSpans) {
    ExchangeBytes(layer, s.offset, s.length, fFields.data() + at, changed);
    at += s.length;
  }

  const PStr63 liveName = LayerName(layer);
  SetLayerNameBytes(layer, fOldName);
  fCurrentName = fOldName;
  fOldName = liveName;

  int32_t liveRef = 0;
  ReadNodeField(layer, kLayerRefOffset, &liveRef);
  if (fRefNumber > 0) SetRefTableSlot(fRefNumber, layer);
  if (liveRef > 0 && liveRef != fRefNumber) ClearRefTableSlot(liveRef);
  fRefNumber = liveRef;

  const bool differs = !NearlyEqual(elevationBefore, fElevation) || !NamesEqualIgnoringCase(oldNameBefore, fOldName) ||
                       fieldsBefore != fFields;
  if (differs) RefreshRulersOfCurrentWindow();
  Post("LAYR");
  gRequestDispatcher().SendRequest(MakeRequestCode("PVIS"), 0);
}
