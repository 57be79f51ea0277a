#include "sdk/callbacks/ProgramVariables.h"

#include "model/filing/DrawingRecord.h"
#include "model/support/GeneralPreferences.h"
#include "settings/preferences/PreferencesUndo.h"
#include "tools/framework/ToolBehaviors.h"
#include "tools/framework/ToolHandlers.h"
#include "tools/framework/ToolSystem.h"
#include "tools/snapping/SmartCursor.h"

#include <cstring>

namespace {

template <class T>
bool Put(void* value, T v) {
  std::memcpy(value, &v, sizeof v);
  return true;
}

template <class T>
T Take(const void* value) {
  T v;
  std::memcpy(&v, value, sizeof v);
  return v;
}

using P = TGeneralPreferences;

enum class Kind { kOptionBit, kInverseOptionBit, kFlagShort, kByte, kShort };

struct PreferenceVariable {
  int16_t selector;
  Kind kind;
  uint16_t P::*word;  // option bits
  uint16_t bit;
  uint8_t P::*byteField;
  int16_t P::*shortField;
};

constexpr PreferenceVariable Bit(int16_t sel, uint16_t P::*word, uint16_t bit) {
  return {sel, Kind::kOptionBit, word, bit, nullptr, nullptr};
}
constexpr PreferenceVariable InverseBit(int16_t sel, uint16_t P::*word, uint16_t bit) {
  return {sel, Kind::kInverseOptionBit, word, bit, nullptr, nullptr};
}
constexpr PreferenceVariable FlagShort(int16_t sel, int16_t P::*field) {
  return {sel, Kind::kFlagShort, nullptr, 0, nullptr, field};
}
constexpr PreferenceVariable Byte(int16_t sel, uint8_t P::*field) {
  return {sel, Kind::kByte, nullptr, 0, field, nullptr};
}
constexpr PreferenceVariable Short(int16_t sel, int16_t P::*field) {
  return {sel, Kind::kShort, nullptr, 0, nullptr, field};
}

// The preferences reached by selector. Booleans are one byte, Kind::kByte
// one byte, Kind::kShort two.
constexpr PreferenceVariable kPreferenceVariables[] = {
    InverseBit(0, &P::fOptions1, kPrefClickClickMode),
    InverseBit(1, &P::fOptions1, kPrefOffsetDups),
    InverseBit(6, &P::fOptions2, kPrefHideRulers),
    InverseBit(7, &P::fOptions2, kPrefHideScrollBars),
    Bit(8, &P::fOptions2, kPrefNoFillText),
    Bit(9, &P::fOptions1, kPrefZoomLineThickness),
    Bit(12, &P::fOptions2, kPrefDoTimeLog),
    Bit(14, &P::fOptions2, kPrefShowOtherObjsInGroups),
    Bit(15, &P::fOptions2, kPrefShowAxisLabels),
    Bit(17, &P::fOptions2, kPrefEightPkHandles),
    Bit(18, &P::fOptions1, kPrefUseSounds),
    FlagShort(19, &P::fShowUndoWarnings),
    Bit(20, &P::fOptions3, kPrefUseOpaqueSmartCursor),
    Bit(21, &P::fOptions2, kPrefStopOnPSWarnings),
    Bit(22, &P::fOptions3, kPrefUseLeftPaletteMargin),
    Bit(23, &P::fOptions3, kPrefUseRightPaletteMargin),
    FlagShort(24, &P::fAutoSave),
    Bit(25, &P::fOptions3, kPrefShowConstraints),
    Byte(26, &P::fViewChangeHandlingForUndo),
    Bit(27, &P::fOptions3, kPrefDisplayMinorAlertsOnModeBar),
    Bit(29, &P::fOptions3, kPrefSpellCheckCapitalizedWords),
    Bit(30, &P::fOptions3, kPrefSpellCheckWordsInAllCaps),
    Bit(31, &P::fOptions3, kPrefSpellCheckMixedCaseWords),
    Bit(32, &P::fOptions3, kPrefSpellCheckWordsWithNumbers),
    Bit(33, &P::fOptions2, kPrefDoWallAutoJoin),
    Bit(34, &P::fOptions1, kPrefShowPageBreaks),
    Bit(39, &P::fOptions3, kPrefAutosaveUseTime),
    Bit(40, &P::fOptions3, kPrefAutosaveConfirm),
    Bit(41, &P::fOptions3, kPrefAutosaveToBackup),
    Bit(42, &P::fOptions3, kPrefExtendedAutoscrollArea),
    Bit(43, &P::fOptions3, kPrefPaletteDocking),
    Bit(46, &P::fOptions3, kPrefUseVectorCaching),
    InverseBit(49, &P::fOptions4, kPrefHidePageBoundary),
    Byte(52, &P::f3DResponsiveness),
    Short(54, &P::fSnapRadius),
    Short(55, &P::fConversionRes2D),
    Short(56, &P::fConversionRes3D),
    Short(59, &P::fMaxNumberOfUndos),
    Short(60, &P::fAutoSaveInterval),
    Short(62, &P::fRetainedModelThreshold),
    Short(74, nullptr),
    Short(75, nullptr),
    Short(76, nullptr),
    Short(77, nullptr),
    Byte(86, &P::fDefaultCompression),
    Bit(90, &P::fOptions4, kPrefSheetIndividualZoomPan),
    Bit(130, &P::fOptions4, kPrefDisplayDefaultContent),
    Bit(131, &P::fOptions4, kPrefAutoFileExtensionsOnMac),
    Bit(132, &P::fOptions4, kPrefUseAdvancedImaging),
    Bit(133, &P::fOptions4, kPrefUseAntiAliasing),
    Bit(135, &P::fOptions4, kPrefMouseWheelZooms),
    Bit(136, &P::fOptions4, kPrefUseCustomMoveDistance),
    Bit(138, &P::fOptions1, kPrefNewDocOnStartup),
    Bit(139, &P::fOptions4, kPrefChangeLayerForCreateSimilar),
    Bit(142, &P::fOptions1, kPrefShowWatermarks),
    Byte(545, &P::fInteractiveSymbolScaling),
    Bit(552, &P::fOptions4, kPrefAutosaveToCustomLocation),
    Bit(558, &P::fOptions4, kPrefCenterView),
    Bit(559, &P::fOptions4, kPrefAllowCopyOnOptionClick),
    Short(1054, &P::fAutoUpdateFrequency),
    Bit(1055, &P::fOptions2, kPrefShowOtherObjsInGroupsGray),
    Bit(1085, &P::fOptions1, kPrefHorizontalTextEditDef),
};

const PreferenceVariable* FindPreference(int16_t selector) {
  for (const PreferenceVariable& v : kPreferenceVariables)
    if (v.selector == selector) return &v;
  return nullptr;
}

int16_t* ShortSlot(P& p, const PreferenceVariable& v) {
  if (v.shortField) return &(p.*(v.shortField));
  return &p.fArrowKeyBehaviours[v.selector - 74];
}

// The light-object display mode: bit 11 set for mode 0, bit 10 for mode 1,
// neither for mode 2.
int16_t LightDisplayMode(const P& p) {
  if (p.fOptions2 & kPrefLightDisplayMode0) return 0;
  if (p.fOptions2 & kPrefLightDisplayMode1) return 1;
  return 2;
}

bool GetPreference(int16_t selector, void* value) {
  const P& p = GeneralPreferences();
  switch (selector) {
    case kProgramVariableLastThicknessUnit:
      return Put<int16_t>(value, int16_t(p.fLastThicknessUnit - 2));
    case kProgramVariableLightDisplayMode:
      return Put<int16_t>(value, LightDisplayMode(p));
    case 91:
      return Put<int16_t>(value, p.f3DLociDisplay);
    case kProgramVariableDimensionStandard:
      return Put<int16_t>(value, p.fDimensionStandard);
    case 88:
      return Put<uint8_t>(value, p.fSoundVolume);
    case 58:
      return Put<uint8_t>(value, p.fDefaultFontStyle);
    case kProgramVariableDefaultFontName: {
      unsigned char name[256];
      p.fDefaultFontName.CopyToStr255(name);
      std::memcpy(value, name, size_t(name[0]) + 1);
      return true;
    }
    default:
      break;
  }
  const PreferenceVariable* v = FindPreference(selector);
  if (!v) return false;
  switch (v->kind) {
    case Kind::kOptionBit:
      return Put<uint8_t>(value, (p.*(v->word) & v->bit) ? 1 : 0);
    case Kind::kInverseOptionBit:
      return Put<uint8_t>(value, (p.*(v->word) & v->bit) ? 0 : 1);
    case Kind::kFlagShort:
      return Put<uint8_t>(value, p.*(v->shortField) != 0 ? 1 : 0);
    case Kind::kByte:
      return Put<uint8_t>(value, p.*(v->byteField));
    case Kind::kShort:
      return Put<int16_t>(value, *ShortSlot(const_cast<P&>(p), *v));
  }
  return false;
}

// Applies a change to a copy first, so that the undo primitive is recorded
// only for a real change and before it.
template <class Change>
bool Apply(Change change) {
  P next(GeneralPreferences());
  if (!change(next)) return false;
  if (!next.SamePersistedFields(GeneralPreferences())) {
    RecordPreferencesUndo();
    GeneralPreferences() = std::move(next);
  }
  return true;
}

bool SetPreference(int16_t selector, const void* value) {
  switch (selector) {
    case kProgramVariableLastThicknessUnit:
      return Apply([&](P& p) {
        p.fLastThicknessUnit = int8_t(Take<int16_t>(value) + 2);
        return true;
      });
    case kProgramVariableLightDisplayMode: {
      const int16_t mode = Take<int16_t>(value);
      if (mode < 0 || mode > 2) return false;
      return Apply([&](P& p) {
        p.fOptions2 &= uint16_t(~(kPrefLightDisplayMode0 | kPrefLightDisplayMode1));
        if (mode == 0) p.fOptions2 |= kPrefLightDisplayMode0;
        if (mode == 1) p.fOptions2 |= kPrefLightDisplayMode1;
        return true;
      });
    }
    case 91:
      return Apply([&](P& p) {
        p.f3DLociDisplay = uint8_t(Take<int16_t>(value));
        return true;
      });
    case kProgramVariableDimensionStandard:
      return Apply([&](P& p) {
        p.fDimensionStandard = uint8_t(Take<int16_t>(value));
        return true;
      });
    case 88:
      return Apply([&](P& p) {
        p.fSoundVolume = Take<uint8_t>(value);
        return true;
      });
    case 58:
      return Apply([&](P& p) {
        p.fDefaultFontStyle = Take<uint8_t>(value);
        return true;
      });
    case kProgramVariableDefaultFontName:
      return Apply([&](P& p) {
        p.fDefaultFontName = TXString(static_cast<const unsigned char*>(value));
        return true;
      });
    default:
      break;
  }
  const PreferenceVariable* v = FindPreference(selector);
  if (!v) return false;
  switch (v->kind) {
    case Kind::kOptionBit:
    case Kind::kInverseOptionBit: {
      bool on = Take<uint8_t>(value) != 0;
      if (v->kind == Kind::kInverseOptionBit) on = !on;
      return Apply([&](P& p) {
        if (on)
          p.*(v->word) |= v->bit;
        else
          p.*(v->word) &= uint16_t(~v->bit);
        return true;
      });
    }
    case Kind::kFlagShort:
      return Apply([&](P& p) {
        p.*(v->shortField) = Take<uint8_t>(value) ? 1 : 0;
        return true;
      });
    case Kind::kByte: {
      const uint8_t b = Take<uint8_t>(value);
      if (selector == kProgramVariableDefaultCompression && b != 1 && b != 2) return false;
      return Apply([&](P& p) {
        p.*(v->byteField) = b;
        return true;
      });
    }
    case Kind::kShort: {
      const int16_t s = Take<int16_t>(value);
      if (selector == kProgramVariableSnapRadius && s < 1) return false;
      return Apply([&](P& p) {
        *ShortSlot(p, *v) = s;
        // An interval below 1 also switches autosave off.
        if (selector == kProgramVariableAutoSaveInterval && s < 1) p.fAutoSave = 0;
        return true;
      });
    }
  }
  return false;
}

}  // namespace

bool CB_GetProgramVariable(int16_t selector, void* value, bool) {
  if (!value) return false;
  const TDrawingRecord* doc = gCurrentDrawing;
  switch (selector) {
    case kProgramVariableOptionBit14:
      return doc && Put<uint8_t>(value, (doc->fDocumentOptions & 0x4000) ? 1 : 0);
    case kProgramVariableRenderOptionShort:
      return doc && Put<uint8_t>(value, uint8_t(doc->fRenderOptionShort & 0xFF));
    case kProgramVariableRenderOptionDouble: {
      if (!doc) return false;
      const double d = doc->fRenderOptionDouble;
      return Put<int16_t>(value, d == 0.0 ? 1 : d == 0.25 ? 2 : d == 0.5 ? 3 : 4);
    }
    case kProgramVariableRenderAngle:
      return doc && Put<double>(value, doc->fRenderAngle);
    case kProgramVariableTrackMouse: return Put<uint8_t>(value, GetCurrentTrackMouse() ? 1 : 0);
    case kProgramVariableBlitDraw3D: return Put<uint8_t>(value, IsBlitDraw3D() ? 1 : 0);
    case kProgramVariableTrackingMode: return Put<int16_t>(value, int16_t(gSmartCursorState.trackingMode));
    case kProgramVariableSnapState: return Put<int16_t>(value, int16_t(gSmartCursorState.snapState));
    case kProgramVariableTrackingFlags: return Put<int16_t>(value, int16_t(gSmartCursorState.trackingFlags));
    case kProgramVariableToolCurrent: return Put<uint8_t>(value, gToolSystem().toolVariable);
    case kProgramVariableToolActivationWord: return Put<uint8_t>(value, gToolSystem().activationVariable);
    default:
      return GetPreference(selector, value);
  }
}

bool CB_SetProgramVariable(int16_t selector, const void* value) {
  if (!value) return false;
  switch (selector) {
    case kProgramVariableTrackMouse:
      SetCurrentTrackMouse(Take<uint8_t>(value) != 0);
      return true;
    case kProgramVariableBlitDraw3D:
      UseBlitDraw3D(Take<uint8_t>(value) != 0);
      return true;
    case kProgramVariableTrackingMode:
      gSmartCursorState.trackingMode = Take<int16_t>(value);
      return true;
    case kProgramVariableSnapState:
      gSmartCursorState.snapState = Take<int16_t>(value);
      return true;
    case kProgramVariableTrackingFlags:
      gSmartCursorState.trackingFlags = Take<int16_t>(value);
      return true;
    case kProgramVariableToolActivationWord:
      gToolSystem().activationVariable = Take<uint8_t>(value);
      return true;
    default:
      return SetPreference(selector, value);
  }
}

int16_t GetDoubleLineOptions() { return GeneralPreferences().fDoubleLineOptions; }

bool SetDoubleLineOptions(int16_t options) {
  if (options < 0 || options > 2) return false;
  return Apply([&](P& p) {
    p.fDoubleLineOptions = uint8_t(options);
    return true;
  });
}
