#include "settings/interactive/InteractiveSettings.h"

#include "model/support/GeneralPreferences.h"
#include "settings/xml/XMLSettingsFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

double gPixelsPerInchV = 72;
double gPixelsPerInchH = 72;

constexpr double kDoubleTolerance = 2.220446049250313e-16;  // 2^-52

bool NearlySame(double a, double b) { return std::fabs(a - b) <= kDoubleTolerance; }

// Colours are the same when their print components agree.
bool SameColor(const TColorValue& a, const TColorValue& b) { return a.IsEqual(b, kColorCMYK, 1e-6); }

struct StyleDefault {
  const char* prefix;
  uint32_t mask;
  double fore[4];  // c, m, y, k; fore[0] < 0: none
  bool backSameAsFore;
  int opacity;  // < 0: keep
  double size, sizeMin, sizeMax;
  uint8_t flagA, flagB;
};


const StyleDefault kStyleDefaults[kInteractiveStyleCount] = {
    {"SmartCursorSelectionBox", 26, {0, 0, 0, 1}, false, 11, 0.0118, 0.01, 0.2, 1, 1},
    {"SmartCursorSnapBox", 26, {0, 0, 0, 1}, false, 8, 0.01, 0.01, 0.2, 1, 1},
    {"SmartCursorDatumIndicator", 26, {0, 0, 0, 1}, false, 100, 0.08, 0.01, 0.16, 1, 1},
    {"SmartCursorPoints", 26, {0, 1, 1, 0}, false, 100, 0.04, 0.01, 0.06, 1, 1},
    {"SmartCursorEdges", 26, {0, 1, 1, 0}, false, 33, 0.015, 0.01, 0.04, 1, 1},
    {"SmartCursorVectorLocks", 26, {0, 1, 1, 0}, false, 66, 0.02, 0.01, 0.04, 1, 1},
    {"SmartCursorAcquisitionHints", 26, {0, 1, 1, 0}, false, 25, 0.03, 0.01, 0.05, 1, 0},
    {"SnapPointsAvailable", 26, {0, 0, 0, 1}, false, 80, 0.008, 0, 0.05, 1, 1},
    {"SnapPointsCurrent", 26, {0, 0, 0, 1}, false, 100, 0.155, 0.01, 0.3, 1, 1},
    {"SnapPointsObtained", 26, {0, 1, 1, 0}, false, 100, 0.025, 0.01, 0.05, 1, 1},
    {"SnapPointsCongestionIndicator", 26, {0, 0, 0, 1}, false, 50, 0.015, 0.01, 0.08, 1, 0},
    {"ObjectHighlightingPreSelectionActiveLayer", 26, {0, 0.47059, 0.97647, 0}, false, 51, 0.0345, 0.01, 0.06, 1, 0},
    {"ObjectHighlightingActiveLayer", 31, {0, 0.47059, 0.97647, 0}, true, 40, 0.03, 0.01, 0.06, 1, 0},
    {"ObjectHighlightingInactiveLayer", 31, {0, 0.68627, 0.98824, 0}, true, 40, 0.03, 0.01, 0.06, 1, 0},
    {"ObjectHighlightingLocked", 31, {0, 0, 0, 0.76471}, true, 40, 0.03, 0.01, 0.06, 1, 0},
    {"ObjectHighlightingSnapObject", 26, {0, 0, 0, 0.5}, false, 40, 0.0195, 0.01, 0.06, 1, 1},
    {"ObjectHighlightingToolHighlighting", 26, {0, 1, 1, 0}, false, 40, 0.04, 0.01, 0.06, 1, 0},
    {"ObjectHighlightingAction", 26, {1, 1, 0, 0}, false, 40, 0.04, 0.01, 0.06, 1, 0},
    {"GeneralExitEditContextFrame", 26, {0, 0.21569, 0.60784, 0}, false, 40, 0.2476, 0.01, 1.0, 1, 0},
    {"GeneralExitEditContextShowOthers", 8, {-1, 0, 0, 0}, false, 40, 0, 0, 0, 0, 0},
    {"GeneralPageBoundary", 10, {0, 0, 0, 0.53333}, false, 40, 0, 0, 0, 1, 0},
    {"GeneralGrid", 10, {0.49804, 0.21569, 0, 0}, false, 60, 0, 0, 0, 1, 0},
    {"GeneralWorkingPlane", 250, {0, 0.41961, 0.13725, 0.07843}, false, 31, 8.95, 4, 15, 1, 0},
    {"GeneralGroundPlane", 2, {0.49804, 0.21569, 0, 0}, false, -1, 0, 0, 0, 1, 0},
    {"GeneralHintText", 18, {0, 0, 0, 1}, false, -1, 0.15, 0.01, 0.5, 1, 0},
    {"GeneralHintBackground", 10, {0, 0.03529, 0.16863, 0}, false, 30, 0, 0, 0, 1, 0},
    {"GeneralReshapeHandlesActiveLayer", 2, {0.61, 0.33, 0, 0}, false, -1, 0, 0, 0, 1, 0},
    {"GeneralReshapeHandlesInactiveLayer", 2, {0, 0, 0, 0}, false, -1, 0, 0, 0, 1, 0},
    {"ObjectHighlightingPreSelectionInactiveLayer", 26, {0, 0.68627, 0.98824, 0}, false, 51, 0.0345, 0.01, 0.06, 1, 0},
    {"ObjectHighlightingPreSelectionLocked", 26, {0, 0, 0, 0.76471}, false, 51, 0.0345, 0.01, 0.06, 1, 0},
    {"SnapPointsObjectOriented", 26, {0, 0, 0, 1}, false, 80, 0.03, 0, 0.05, 1, 1},
    {"SmartCursorPlanes", 10, {0, 0.06, 0.44, 0.56}, false, 8, 0, 0, 0, 1, 1},
    {"SmartCursorSmartPtLines", 26, {0, 0.06, 0.44, 0.56}, false, 33, 0.02, 0.01, 0.04, 1, 1},
    {"ObjectHighlightingTileHighlighting", 8, {-1, 0, 0, 0}, false, 40, 0, 0, 0, 1, 0},
    {"SmartCursorAngleLines", 26, {0, 0.06, 0.44, 0.56}, false, 40, 0.01, 0.01, 0.04, 1, 1},
};

// The order in which the styles are written and read.
constexpr int kStyleOrder[kInteractiveStyleCount] = {0,  1,  2,  3,  4,  5,  6,  31, 32, 34, 7,  30,
                                                     8,  9,  10, 11, 28, 29, 12, 13, 14, 15, 16, 33,
                                                     17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};

using S = TInteractiveSettings;

struct BoolKey {
  const char* key;
  uint8_t S::*field;
};

// Keys 1 to 4 and 9 to 12 of the display part.
constexpr BoolKey kDisplayBoolsA[] = {{"FullScreenCursor", &S::fFullScreenCursor},
                                      {"ShowSelectionBox", &S::fShowSelectionBox},
                                      {"ShowSnapBox", &S::fShowSnapBox},
                                      {"ShowAcquisitionHints", &S::fShowAcquisitionHints}};
constexpr BoolKey kDisplayBoolsB[] = {{"CursorPreselectionHighlighting", &S::fCursorPreselectionHighlighting},
                                      {"MarqueePreselectionHighlighting", &S::fMarqueePreselectionHighlighting},
                                      {"SnappedObjectHighlighting", &S::fSnappedObjectHighlighting},
                                      {"ToolHighlighting", &S::fToolHighlighting}};

// Keys 14 to 32 with their defaults.
struct BoolDefault {
  BoolKey key;
  uint8_t value;
};
constexpr BoolDefault kSnapBoolsA[] = {
    {{"ShowSmartCursorCues", &S::fShowSmartCursorCues}, 1},
    {{"ShowSnapPoints", &S::fShowSnapPoints}, 1},
    {{"SnapToLoci", &S::fSnapToLoci}, 0},
    {{"ZoomLineThicknessInSnapLoupe", &S::fZoomLineThicknessInSnapLoupe}, 0},
    {{"SnapToCombinedPageArea", &S::fSnapToCombinedPageArea}, 1},
    {{"SnapToIndividualPages", &S::fSnapToIndividualPages}, 0},
    {{"OffsetFromSource", &S::fOffsetFromSource}, 0},
    {{"NotDoShowGrid", &S::fNotDoShowGrid}, 0},
    {{"DoPrintGrid", &S::fDoPrintGrid}, 0},
    {{"GridShow3DZAxis", &S::fGridShow3DZAxis}, 1},
    {{"GridShow3DAxisLabels", &S::fGridShow3DAxisLabels}, 0},
    {{"SnapEnd", &S::fSnapEnd}, 1},
    {{"SnapMid", &S::fSnapMid}, 1},
    {{"SnapCenter", &S::fSnapCenter}, 1},
    {{"SnapQuad", &S::fSnapQuad}, 1},
    {{"SnapInsertion", &S::fSnapInsertion}, 1},
    {{"SnapVertex", &S::fSnapVertex}, 1},
    {{"SnapEdge", &S::fSnapEdge}, 0},
    {{"SnapToUserAngles", &S::fSnapToUserAngles}, 1},
};

// Keys 35 to 58 in the order written (angular before horizontal-vertical
// extensions), with their defaults.
struct SnapKey {
  const char* key;
  uint8_t S::*flag;
  double S::*number;
  double value;
};
constexpr SnapKey kSnapKeysB[] = {
    {"SnapToRelativeAngles", &S::fSnapToRelativeAngles, nullptr, 0},
    {"PlanRotation", &S::fPlanRotation, nullptr, 1},
    {"SnapToAlternateCoordinateSystem", &S::fSnapToAlternateCoordinateSystem, nullptr, 0},
    {"AlternateCoordinateSystemAngle", nullptr, &S::fAlternateCoordinateSystemAngle, 0},
    {"UseAngularExtensions", &S::fUseAngularExtensions, nullptr, 1},
    {"DoHorVertExtensions", &S::fDoHorVertExtensions, nullptr, 1},
    {"SnapToLineBetweenSmartPts", &S::fSnapToLineBetweenSmartPts, nullptr, 1},
    {"AllowExtensionsFromNearbySmartPts", &S::fAllowExtensionsFromNearbySmartPts, nullptr, 0},
    {"UseFloatingSmartPtTimeSeconds", &S::fUseFloatingSmartPtTimeSeconds, nullptr, 1},
    {"FloatingSmartPtTimeSeconds", nullptr, &S::fFloatingSmartPtTimeSeconds, 0.5},
    {"useDatum", &S::fUseDatum, nullptr, 0},
    {"FloatingDatumTimeSeconds", nullptr, &S::fFloatingDatumTimeSeconds, 2.0},
    {"DoFloatingEdges", &S::fDoFloatingEdges, nullptr, 0},
    {"FloatingEdgeTimeSeconds", nullptr, &S::fFloatingEdgeTimeSeconds, 0.5},
    {"UseAngleBisector", &S::fUseAngleBisector, nullptr, 0},
    {"kDoCurveExtensions", &S::fDoCurveExtensions, nullptr, 1},
    {"SnapToObject", &S::fSnapToObject, nullptr, 1},
    {"SnapToGrid", &S::fSnapToGrid, nullptr, 0},
    {"ConstrainAngle", &S::fConstrainAngle, nullptr, 1},
    {"SnapToIntersection", &S::fSnapToIntersection, nullptr, 1},
    {"SmartPoints", &S::fSmartPoints, nullptr, 1},
    {"SnapToDistance", &S::fSnapToDistance, nullptr, 0},
    {"SmartEdge", &S::fSmartEdge, nullptr, 0},
    {"ConstrainTangent", &S::fConstrainTangent, nullptr, 0},
};

TXString Key(const char* prefix, const char* name) {
  TXString k(prefix);
  k += name;
  return k;
}

// --- writing ---

void WriteBool(TXMLSettingsFile& w, IXMLFileNode* s, const char* key, uint8_t v) {
  w.SetNodeValue(s, key, TXMLSettingsFile::BoolToText(v));
}
void WriteReal(TXMLSettingsFile& w, IXMLFileNode* s, const TXString& key, double v) {
  w.SetNodeValue(s, key, TXMLSettingsFile::RealToText(v));
}

TXString ColorText(const TColorValue& color) {
  const auto v = color.GetCMYK();
  char text[80];
  std::snprintf(text, sizeof text, "%0.5f,%0.5f,%0.5f,%0.5f", double(v[0]), double(v[1]), double(v[2]), double(v[3]));
  return TXString(text);
}

void WriteStyle(TXMLSettingsFile& w, IXMLFileNode* s, const char* prefix, const TInteractiveDisplayStyle& st) {
  if (st.fMask & kStylePattern) w.SetNodeValue(s, Key(prefix, "Pattern"), TXMLSettingsFile::ShortToText(st.fPattern));
  if (st.fMask & kStyleForeColor) w.SetNodeValue(s, Key(prefix, "ForeColor"), ColorText(st.fForeColor));
  if (st.fMask & kStyleBackColor) w.SetNodeValue(s, Key(prefix, "BackColor"), ColorText(st.fBackColor));
  if (st.fMask & kStyleOpacity) w.SetNodeValue(s, Key(prefix, "Opacity"), TXMLSettingsFile::LongToText(st.fOpacity));
  if (st.fMask & kStyleSize) WriteReal(w, s, Key(prefix, "Size"), st.fSize);
  if (st.fMask & kStyleOpacity1)
    w.SetNodeValue(s, Key(prefix, "Opacity1"), TXMLSettingsFile::LongToText(st.fOpacity1));
  if (st.fMask & kStyleSize1) WriteReal(w, s, Key(prefix, "Size1"), st.fSize1);
  if (st.fMask & kStyleOpacity2)
    w.SetNodeValue(s, Key(prefix, "Opacity2"), TXMLSettingsFile::LongToText(st.fOpacity2));
}

// --- reading ---

void ReadBool(TXMLSettingsFile& r, IXMLFileNode* s, const char* key, uint8_t& out) {
  TXString text;
  if (r.GetNodeValue(s, key, text)) TXMLSettingsFile::TextToBool(text, out);
}
template <class T>
void ReadNumber(TXMLSettingsFile& r, IXMLFileNode* s, const TXString& key, T& out) {
  TXString text;
  if (!r.GetNodeValue(s, key, text)) return;
  if constexpr (std::is_same_v<T, double>)
    out = TXMLSettingsFile::TextToReal(text);
  else if constexpr (std::is_same_v<T, int16_t>)
    out = TXMLSettingsFile::TextToShort(text);
  else if constexpr (std::is_same_v<T, int32_t>)
    out = TXMLSettingsFile::TextToLong(text);
  else
    out = static_cast<T>(TXMLSettingsFile::TextToLong(text));  // opacities keep their low byte
}

// A colour text needs all four numbers; anything less keeps the colour.
void ReadColor(TXMLSettingsFile& r, IXMLFileNode* s, const TXString& key, TColorValue& out) {
  TXString text;
  if (!r.GetNodeValue(s, key, text)) return;
  double c, m, y, k;
  if (std::sscanf(text.fText, "%lf,%lf,%lf,%lf", &c, &m, &y, &k) == 4)
    out.SetCMYK(float(c), float(m), float(y), float(k));
}

void ReadStyle(TXMLSettingsFile& r, IXMLFileNode* s, const char* prefix, TInteractiveDisplayStyle& st) {
  // The mask in memory decides which attributes are read, not the file.
  if (st.fMask & kStylePattern) ReadNumber(r, s, Key(prefix, "Pattern"), st.fPattern);
  if (st.fMask & kStyleForeColor) ReadColor(r, s, Key(prefix, "ForeColor"), st.fForeColor);
  if (st.fMask & kStyleBackColor) ReadColor(r, s, Key(prefix, "BackColor"), st.fBackColor);
  if (st.fMask & kStyleOpacity) ReadNumber(r, s, Key(prefix, "Opacity"), st.fOpacity);
  if (st.fMask & kStyleSize) ReadNumber(r, s, Key(prefix, "Size"), st.fSize);
  if (st.fMask & kStyleOpacity1) ReadNumber(r, s, Key(prefix, "Opacity1"), st.fOpacity1);
  if (st.fMask & kStyleSize1) ReadNumber(r, s, Key(prefix, "Size1"), st.fSize1);
  if (st.fMask & kStyleOpacity2) ReadNumber(r, s, Key(prefix, "Opacity2"), st.fOpacity2);
}

}  // namespace

// ---------------------------------------------------------------------------

void TInteractiveDisplayStyle::SetDefaults() { *this = TInteractiveDisplayStyle{}; }

void TInteractiveDisplayStyle::CopyFrom(const TInteractiveDisplayStyle& o) {
  const uint8_t flagB = fFlagB;
  *this = o;
  fFlagB = flagB;
}

bool TInteractiveDisplayStyle::Equals(const TInteractiveDisplayStyle& o) const {
  return fMask == o.fMask && fFlagA == o.fFlagA && fPattern == o.fPattern && SameColor(fForeColor, o.fForeColor) &&
         SameColor(fBackColor, o.fBackColor) && fOpacity == o.fOpacity && NearlySame(fSize, o.fSize) &&
         NearlySame(fSizeMin, o.fSizeMin) && NearlySame(fSizeMax, o.fSizeMax) && fOpacity1 == o.fOpacity1 &&
         NearlySame(fSize1, o.fSize1) && NearlySame(fSize1Min, o.fSize1Min) && NearlySame(fSize1Max, o.fSize1Max) &&
         fOpacity2 == o.fOpacity2;
}

TInteractiveSettings::TInteractiveSettings(const TInteractiveSettings& other) {
  for (auto& st : fStyles) st.SetDefaults();
  CopyFrom(other);
}

void TInteractiveSettings::SetDisplayDefaults() {
  fFullScreenCursor = 0;
  fShowSelectionBox = 1;
  fShowSnapBox = 1;
  fShowAcquisitionHints = 0;
  fSelectionRadius = 0.06;
  fSnapRadius = 0.1425;
  fSelectionHighlightingMode = 2;
  fAnimationMode = 1;
  fCursorPreselectionHighlighting = 1;
  fMarqueePreselectionHighlighting = 1;
  fSnappedObjectHighlighting = 1;
  fToolHighlighting = 1;
  fHighlightingTimer = 0;
  for (int i = 0; i < kInteractiveStyleCount; ++i) {
    TInteractiveDisplayStyle& st = fStyles[i];
    const StyleDefault& d = kStyleDefaults[i];
    st.SetDefaults();
    st.fMask = d.mask;
    st.fFlagA = d.flagA;
    st.fFlagB = d.flagB;
    st.fForeColor.Set(kColorRGB8, 0, 0, 0, 0);
    st.fBackColor.Set(kColorRGB8, 0, 0, 0, 0);
    if (d.fore[0] >= 0) {
      st.fForeColor.SetCMYK(float(d.fore[0]), float(d.fore[1]), float(d.fore[2]), float(d.fore[3]));
      if (d.backSameAsFore) st.fBackColor = st.fForeColor;
    }
    if (d.opacity >= 0) st.fOpacity = uint8_t(d.opacity);
    st.fSize = d.size;
    st.fSizeMin = d.sizeMin;
    st.fSizeMax = d.sizeMax;
  }
  // The working plane's second and third opacity and its second size.
  fStyles[22].fOpacity1 = 66;
  fStyles[22].fOpacity2 = 14;
  fStyles[22].fSize1 = 5.0;
  fStyles[22].fSize1Min = 1;
  fStyles[22].fSize1Max = 10;
  fGripRadius = 0.04;
  RecomputeGripRect();
}

void TInteractiveSettings::SetSnappingDefaults() {
  for (const BoolDefault& b : kSnapBoolsA) this->*(b.key.field) = b.value;
  fSnapAngleCount = 2;
  for (double& a : fSnapAnglesDegrees) a = 0;
  fSnapAnglesDegrees[0] = 45;
  fSnapAnglesDegrees[1] = 30;
  for (const SnapKey& k : kSnapKeysB) {
    if (k.flag) this->*(k.flag) = uint8_t(k.value);
    if (k.number) this->*(k.number) = k.value;
  }
}

void TInteractiveSettings::SetDefaults() {
  SetDisplayDefaults();
  SetSnappingDefaults();
}

void TInteractiveSettings::CopyDisplayPart(const TInteractiveSettings& f) {
  fFullScreenCursor = f.fFullScreenCursor;
  fShowSelectionBox = f.fShowSelectionBox;
  fShowSnapBox = f.fShowSnapBox;
  fShowAcquisitionHints = f.fShowAcquisitionHints;
  fSelectionRadius = f.fSelectionRadius;
  fSnapRadius = f.fSnapRadius;
  fSelectionHighlightingMode = f.fSelectionHighlightingMode;
  fAnimationMode = f.fAnimationMode;
  fCursorPreselectionHighlighting = f.fCursorPreselectionHighlighting;
  fMarqueePreselectionHighlighting = f.fMarqueePreselectionHighlighting;
  fSnappedObjectHighlighting = f.fSnappedObjectHighlighting;
  fToolHighlighting = f.fToolHighlighting;
  fHighlightingTimer = f.fHighlightingTimer;
  for (int i = 0; i < kInteractiveStyleCount; ++i) {
    fStyles[i].CopyFrom(f.fStyles[i]);
    fStyles[i].fFlagB = f.fStyles[i].fFlagB;
  }
  fGripRadius = f.fGripRadius;
  RecomputeGripRect();
}

void TInteractiveSettings::CopySnappingPart(const TInteractiveSettings& f) {
  for (const BoolDefault& b : kSnapBoolsA) this->*(b.key.field) = f.*(b.key.field);
  fSnapAngleCount = std::clamp(f.fSnapAngleCount, 0, kMaxSnapAngles);
  for (int i = 0; i < fSnapAngleCount; ++i) fSnapAnglesDegrees[i] = f.fSnapAnglesDegrees[i];
  for (const SnapKey& k : kSnapKeysB) {
    if (k.flag) this->*(k.flag) = f.*(k.flag);
    if (k.number) this->*(k.number) = f.*(k.number);
  }
}

void TInteractiveSettings::CopyFrom(const TInteractiveSettings& from) {
  if (this == &from) return;
  CopyDisplayPart(from);
  CopySnappingPart(from);
}

bool TInteractiveSettings::Equals(const TInteractiveSettings& o) const {
  for (const BoolKey& b : kDisplayBoolsA)
    if (this->*(b.field) != o.*(b.field)) return false;
  for (const BoolKey& b : kDisplayBoolsB)
    if (this->*(b.field) != o.*(b.field)) return false;
  for (const BoolDefault& b : kSnapBoolsA)
    if (this->*(b.key.field) != o.*(b.key.field)) return false;
  for (const SnapKey& k : kSnapKeysB) {
    if (k.flag && this->*(k.flag) != o.*(k.flag)) return false;
    if (k.number && this->*(k.number) != o.*(k.number)) return false;
  }
  if (fSelectionRadius != o.fSelectionRadius || fSnapRadius != o.fSnapRadius ||
      fSelectionHighlightingMode != o.fSelectionHighlightingMode || fAnimationMode != o.fAnimationMode ||
      fHighlightingTimer != o.fHighlightingTimer || fGripRadius != o.fGripRadius ||
      fSnapAngleCount != o.fSnapAngleCount)
    return false;
  for (int i = 0; i < std::clamp(fSnapAngleCount, 0, kMaxSnapAngles); ++i)
    if (fSnapAnglesDegrees[i] != o.fSnapAnglesDegrees[i]) return false;
  for (int i = 0; i < kInteractiveStyleCount; ++i)
    if (!fStyles[i].Equals(o.fStyles[i])) return false;
  return true;
}

void TInteractiveSettings::AddSnapAngle(double degrees) {
  if (fSnapAngleCount < 0) fSnapAngleCount = 0;
  if (fSnapAngleCount >= kMaxSnapAngles) return;
  fSnapAnglesDegrees[fSnapAngleCount++] = degrees;
}

void TInteractiveSettings::SetGripRadius(double inches) {
  fGripRadius = inches;
  RecomputeGripRect();
}

void TInteractiveSettings::RecomputeGripRect() {
  int16_t v = 0, h = 0;
  InchesToScreenPixels(fGripRadius, v, h);
  fGripRect[0] = int16_t(-v);
  fGripRect[1] = int16_t(-h);
  fGripRect[2] = v;
  fGripRect[3] = h;
}

int16_t TInteractiveSettings::GetExitEditContextFramePixels() const {
  const double size = std::clamp(fStyles[kStyleExitEditContextFrame].fSize, 0.15151515152, 0.25);
  int16_t v = 0, h = 0;
  InchesToScreenPixels(size, v, h);
  return v;
}

TInteractiveSettings& GetInteractiveSettings() {
  static TInteractiveSettings current;
  return current;
}

const TInteractiveSettings& GetDefaultInteractiveSettings() {
  static const TInteractiveSettings defaults;
  return defaults;
}

void SetInteractiveScreenResolution(double vertical, double horizontal) {
  if (vertical > 0 && std::isfinite(vertical)) gPixelsPerInchV = vertical;
  if (horizontal > 0 && std::isfinite(horizontal)) gPixelsPerInchH = horizontal;
}

void InchesToScreenPixels(double inches, int16_t& vertical, int16_t& horizontal) {
  auto toPixels = [](double v) -> int16_t {
    if (!std::isfinite(v)) return 0;
    return int16_t(std::lround(std::clamp(v, -32767.0, 32767.0)));
  };
  const double v = inches * gPixelsPerInchV;
  const double h = inches * gPixelsPerInchH;
  vertical = toPixels(v);
  horizontal = std::fabs(v - h) < 0.5 ? vertical : toPixels(h);
}

namespace {

bool IsBlack(const std::array<float, 4>& v) { return v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 1; }
bool IsWhite(const std::array<float, 4>& v) { return v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0; }

bool BlackBackground() { return (GeneralPreferences().fOptions2 & kPrefBlackBackground) != 0; }

}  // namespace

void AdjustColorForBackground(TColorValue& color) {
  if (!BlackBackground()) return;
  const auto v = color.GetCMYK();
  if (IsBlack(v))
    color.SetCMYK(0, 0, 0, 0);
  else if (IsWhite(v))
    color.SetCMYK(0, 0, 0, 1);
}

void AdjustRGB16ForBackground(uint16_t& r, uint16_t& g, uint16_t& b) {
  if (!BlackBackground()) return;
  if (r == 0 && g == 0 && b == 0)
    r = g = b = 0xFFFF;
  else if (r == 0xFFFF && g == 0xFFFF && b == 0xFFFF)
    r = g = b = 0;
}

// ---------------------------------------------------------------------------

void WriteInteractiveSection(TXMLSettingsFile& w, IXMLFileNode* s) {
  const TInteractiveSettings& is = GetInteractiveSettings();
  for (const BoolKey& b : kDisplayBoolsA) WriteBool(w, s, b.key, is.*(b.field));
  WriteReal(w, s, "SelectionRadius", is.fSelectionRadius);
  WriteReal(w, s, "SnapRadius", is.fSnapRadius);
  w.SetNodeValue(s, "SelectionHighlightingMode", TXMLSettingsFile::LongToText(is.fSelectionHighlightingMode));
  w.SetNodeValue(s, "AnimationMode", TXMLSettingsFile::ShortToText(is.fAnimationMode));
  for (const BoolKey& b : kDisplayBoolsB) WriteBool(w, s, b.key, is.*(b.field));
  WriteReal(w, s, "HighlightingTimer", is.fHighlightingTimer);
  for (int i : kStyleOrder) WriteStyle(w, s, kStyleDefaults[i].prefix, is.fStyles[i]);
  WriteReal(w, s, "GripRadius", is.fGripRadius);
  // The snapping part.
  for (const BoolDefault& b : kSnapBoolsA) WriteBool(w, s, b.key.key, is.*(b.key.field));
  const int count = std::clamp(is.fSnapAngleCount, 0, kMaxSnapAngles);
  w.SetNodeValue(s, "SnapAngleCount", TXMLSettingsFile::LongToText(count));
  for (int i = 0; i < count; ++i) {
    TXString key("SnapAnglesDegrees");
    key.AppendInteger(i);
    WriteReal(w, s, key, is.fSnapAnglesDegrees[i]);
  }
  for (const SnapKey& k : kSnapKeysB) {
    if (k.flag) WriteBool(w, s, k.key, is.*(k.flag));
    if (k.number) WriteReal(w, s, k.key, is.*(k.number));
  }
}

bool ReadInteractiveSection(TXMLSettingsFile& r, IXMLFileNode* s, bool resetting) {
  TInteractiveSettings& is = GetInteractiveSettings();
  is.SetDisplayDefaults();
  for (const BoolKey& b : kDisplayBoolsA) ReadBool(r, s, b.key, is.*(b.field));
  ReadNumber(r, s, "SelectionRadius", is.fSelectionRadius);
  is.fSelectionRadius = std::clamp(is.fSelectionRadius, 0.016, 0.25);
  ReadNumber(r, s, "SnapRadius", is.fSnapRadius);
  if (is.fSelectionRadius > is.fSnapRadius)
    is.fSnapRadius = is.fSelectionRadius;
  else
    is.fSnapRadius = std::min(is.fSnapRadius, 0.25);
  ReadNumber(r, s, "SelectionHighlightingMode", is.fSelectionHighlightingMode);
  ReadNumber(r, s, "AnimationMode", is.fAnimationMode);
  for (const BoolKey& b : kDisplayBoolsB) ReadBool(r, s, b.key, is.*(b.field));
  ReadNumber(r, s, "HighlightingTimer", is.fHighlightingTimer);
  for (int i : kStyleOrder) ReadStyle(r, s, kStyleDefaults[i].prefix, is.fStyles[i]);
  TXString text;
  if (r.GetNodeValue(s, "GripRadius", text)) is.SetGripRadius(TXMLSettingsFile::TextToReal(text));
  if (resetting) return true;
  is.SetSnappingDefaults();
  for (const BoolDefault& b : kSnapBoolsA) ReadBool(r, s, b.key.key, is.*(b.key.field));
  int32_t count = is.fSnapAngleCount;
  ReadNumber(r, s, "SnapAngleCount", count);
  // The record holds eight angles: a larger count from a file is cut to
  // them, a negative one means none.
  is.fSnapAngleCount = std::clamp(count, 0, kMaxSnapAngles);
  for (int i = 0; i < is.fSnapAngleCount; ++i) {
    TXString key("SnapAnglesDegrees");
    key.AppendInteger(i);
    ReadNumber(r, s, key, is.fSnapAnglesDegrees[i]);
  }
  for (const SnapKey& k : kSnapKeysB) {
    if (k.flag) ReadBool(r, s, k.key, is.*(k.flag));
    if (k.number) ReadNumber(r, s, k.key, is.*(k.number));
  }
  return true;
}
