#include "settings/preferences/GeneralPreferencesSection.h"

#include "foundation/files/FileIdentifier.h"
#include "foundation/platform/Alerts.h"
#include "foundation/platform/UserLog.h"
#include "sdk/callbacks/ProgramVariables.h"
#include "settings/preferences/PreferencesFolders.h"
#include "settings/xml/XMLSettingsFile.h"

#include <memory>

namespace {

using X = TXMLSettingsFile;

constexpr short kSettingsStrings = 1001;
constexpr short kAutosaveSubfolderText = 23;
constexpr short kDefaultsUsedText = 44;

struct BitKey {
  const char* key;
  uint16_t TGeneralPreferences::*word;
  uint16_t bit;
};

using P = TGeneralPreferences;

// Keys 2 to 52 of the section in their written order.
constexpr BitKey kOptionKeys[] = {
    {"useSounds", &P::fOptions1, kPrefUseSounds},
    {"zoomLineThickness", &P::fOptions1, kPrefZoomLineThickness},
    {"showPageBreaks", &P::fOptions1, kPrefShowPageBreaks},
    {"showWatermarks", &P::fOptions1, kPrefShowWatermarks},
    {"rBoxSym", &P::fOptions1, kPrefRBoxSym},
    {"rByDiam", &P::fOptions1, kPrefRByDiam},
    {"clickClickMode", &P::fOptions1, kPrefClickClickMode},
    {"offsetDups", &P::fOptions1, kPrefOffsetDups},
    {"dblLineSeg", &P::fOptions1, kPrefDblLineSeg},
    {"dblLinePoly", &P::fOptions1, kPrefDblLinePoly},
    {"horizontalTextEditDef", &P::fOptions1, kPrefHorizontalTextEditDef},
    {"noFillText", &P::fOptions2, kPrefNoFillText},
    {"hideScrollBars", &P::fOptions2, kPrefHideScrollBars},
    {"stopOnPSWarnings", &P::fOptions2, kPrefStopOnPSWarnings},
    {"hideRulers", &P::fOptions2, kPrefHideRulers},
    {"doTimeLog", &P::fOptions2, kPrefDoTimeLog},
    {"showOtherObjsInGroups", &P::fOptions2, kPrefShowOtherObjsInGroups},
    {"showOtherObjsInGroupsGray", &P::fOptions2, kPrefShowOtherObjsInGroupsGray},
    {"showAxisLabels", &P::fOptions2, kPrefShowAxisLabels},
    {"blackBackground", &P::fOptions2, kPrefBlackBackground},
    {"eightPkHandles", &P::fOptions2, kPrefEightPkHandles},
    {"doWallAutoJoin", &P::fOptions2, kPrefDoWallAutoJoin},
    {"useLeftPaletteMargin", &P::fOptions3, kPrefUseLeftPaletteMargin},
    {"useRightPaletteMargin", &P::fOptions3, kPrefUseRightPaletteMargin},
    {"useOpaqueSmartCursor", &P::fOptions3, kPrefUseOpaqueSmartCursor},
    {"useVectorCaching", &P::fOptions3, kPrefUseVectorCaching},
    {"showConstraints", &P::fOptions3, kPrefShowConstraints},
    {"displayMinorAlertsOnModeBar", &P::fOptions3, kPrefDisplayMinorAlertsOnModeBar},
    {"extendedAutoscrollArea", &P::fOptions3, kPrefExtendedAutoscrollArea},
    {"spellCheckCapitalizedWords", &P::fOptions3, kPrefSpellCheckCapitalizedWords},
    {"spellCheckWordsInAllCaps", &P::fOptions3, kPrefSpellCheckWordsInAllCaps},
    {"spellCheckMixedCaseWords", &P::fOptions3, kPrefSpellCheckMixedCaseWords},
    {"spellCheckWordsWithNumbers", &P::fOptions3, kPrefSpellCheckWordsWithNumbers},
    {"autosaveUseTime", &P::fOptions3, kPrefAutosaveUseTime},
    {"autosaveConfirm", &P::fOptions3, kPrefAutosaveConfirm},
    {"autosaveToBackup", &P::fOptions3, kPrefAutosaveToBackup},
    {"paletteDocking", &P::fOptions3, kPrefPaletteDocking},
    {"hidePageBoundary", &P::fOptions4, kPrefHidePageBoundary},
    {"sheetInidividualZoomPan", &P::fOptions4, kPrefSheetIndividualZoomPan},
    {"displayDefaultContent", &P::fOptions4, kPrefDisplayDefaultContent},
    {"newDocOnStartup", &P::fOptions1, kPrefNewDocOnStartup},
    {"changeLayerForCreateSimilar", &P::fOptions4, kPrefChangeLayerForCreateSimilar},
    {"useAdvancedImaging", &P::fOptions4, kPrefUseAdvancedImaging},
    {"useATSUIWithQuartz", &P::fOptions4, kPrefUseATSUIWithQuartz},
    {"useAntiAliasing", &P::fOptions4, kPrefUseAntiAliasing},
    {"autoFileExtensionsOnMac", &P::fOptions4, kPrefAutoFileExtensionsOnMac},
    {"mouseWheelZooms", &P::fOptions4, kPrefMouseWheelZooms},
    {"useCustomMoveDistance", &P::fOptions4, kPrefUseCustomMoveDistance},
    {"autosaveToCustomLocation", &P::fOptions4, kPrefAutosaveToCustomLocation},
    {"centerView", &P::fOptions4, kPrefCenterView},
    {"allowcopyonoptionclick", &P::fOptions4, kPrefAllowCopyOnOptionClick},
};

// Booleans read through the program-variable setter (the inverse variables
// get the opposite value).
struct BoolVariable {
  const char* key;
  int16_t selector;
  bool inverted;
};
constexpr BoolVariable kBoolVariables[] = {
    {"useSounds", 18, false},          {"zoomLineThickness", 9, false},
    {"showPageBreaks", 34, false},     {"showWatermarks", 142, false},
    {"clickClickMode", 0, true},       {"offsetDups", 1, true},
    {"noFillText", 8, false},          {"hideScrollBars", 7, true},
    {"stopOnPSWarnings", 21, false},   {"hideRulers", 6, true},
    {"doTimeLog", 12, false},          {"showOtherObjsInGroups", 14, false},
    {"showAxisLabels", 15, false},     {"eightPkHandles", 17, false},
    {"doWallAutoJoin", 33, false},     {"useLeftPaletteMargin", 22, false},
    {"useRightPaletteMargin", 23, false}, {"useOpaqueSmartCursor", 20, false},
    {"useVectorCaching", 46, false},   {"showConstraints", 25, false},
    {"displayMinorAlertsOnModeBar", 27, false}, {"extendedAutoscrollArea", 42, false},
    {"spellCheckCapitalizedWords", 29, false}, {"spellCheckWordsInAllCaps", 30, false},
    {"spellCheckMixedCaseWords", 31, false}, {"spellCheckWordsWithNumbers", 32, false},
    {"autosaveUseTime", 39, false},    {"autosaveConfirm", 40, false},
    {"autosaveToBackup", 41, false},   {"paletteDocking", 43, false},
    {"hidePageBoundary", 49, true},    {"sheetInidividualZoomPan", 90, false},
    {"displayDefaultContent", 130, false}, {"newDocOnStartup", 138, false},
    {"changeLayerForCreateSimilar", 139, false}, {"useAdvancedImaging", 132, false},
    {"useAntiAliasing", 133, false},   {"autoFileExtensionsOnMac", 131, false},
    {"mouseWheelZooms", 135, false},   {"useCustomMoveDistance", 136, false},
    {"autosaveToCustomLocation", 552, false}, {"centerView", 558, false},
    {"allowcopyonoptionclick", 559, false}, {"horizontalTextEditDef", 1085, false},
    {"autoSave", 24, false},           {"showUndoWarnings", 19, false},
    {"showOtherObjsInGroupsGray", 1055, false},
};

struct NumberVariable {
  const char* key;
  int16_t selector;
};
constexpr NumberVariable kByteVariables[] = {
    {"d3Responsiveness", 52}, {"defaultCompression", 86}, {"allowInteractiveSymScaling", 545},
    {"viewChangeHandlingForUndo", 26}};
constexpr NumberVariable kShortVariables[] = {
    {"displayLightObjs", 61}, {"display3DLoci", 91},    {"lastThickUnit", 50},    {"snapRadius", 54},
    {"autoSaveInterval", 60}, {"retainedModelThreshold", 62}, {"maxNumberOfUndos", 59}, {"moveObjArrow", 74},
    {"nudgeObjArrow", 75},    {"panArrow", 76},         {"switchActLCArrow", 77}, {"cnvrtRes2D", 55},
    {"cnvrtRes3D", 56},       {"autoUpdateFrequency", 1054}};

// Program variable 61: bit 11 set for mode 0, bit 10 for mode 1, neither for 2.
int16_t LightDisplayMode(const TGeneralPreferences& p) {
  if (p.fOptions2 & kPrefLightDisplayMode0) return 0;
  if (p.fOptions2 & kPrefLightDisplayMode1) return 1;
  return 2;
}

// The shipped copy's "General" section, opened on first need.
class TDefaultGeneralSection {
 public:
  IXMLFileNode* Section() {
    if (!fTried) {
      fTried = true;
      TFileIdentifier file;
      if (FindShippedPreferencesFile(PreferencesFileName(), file)) {
        fFile = std::make_unique<TXMLSettingsFile>();
        if (fFile->ReadFile(file, kPreferencesRoot)) fFile->GetNode("General", kXMLFindOnly, fSection.Reset());
      }
    }
    return fSection.Get();
  }
  TXMLSettingsFile* File() { return fFile.get(); }

 private:
  bool fTried = false;
  std::unique_ptr<TXMLSettingsFile> fFile;
  TInterfaceRef<IXMLFileNode> fSection;
};

class TGeneralReader {
 public:
  TGeneralReader(TXMLSettingsFile& reader, IXMLFileNode* section) : fReader(reader), fSection(section) {}

  // The text of a key: the user's, else the shipped file's.
  bool Text(const char* key, TXString& out) {
    if (fReader.GetNodeValue(fSection, key, out)) return true;
    return DefaultText(key, out);
  }
  bool DefaultText(const char* key, TXString& out) {
    gUsedDefaultPreferences = true;
    IXMLFileNode* section = fDefaults.Section();
    return section && fDefaults.File()->GetNodeValue(section, key, out);
  }
  bool Bool(const char* key, uint8_t& out) {
    TXString text;
    if (fReader.GetNodeValue(fSection, key, text) && X::TextToBool(text, out)) return true;
    return DefaultText(key, text) && X::TextToBool(text, out);
  }
  TDefaultGeneralSection& Defaults() { return fDefaults; }
  TXMLSettingsFile& Reader() { return fReader; }
  IXMLFileNode* Section() { return fSection; }

 private:
  TXMLSettingsFile& fReader;
  IXMLFileNode* fSection;
  TDefaultGeneralSection fDefaults;
};

bool ReadThicknesses(TXMLSettingsFile& r, IXMLFileNode* section, uint8_t (&out)[kPreferenceThicknessCount]) {
  TInterfaceRef<IXMLFileNode> array;
  if (!section || !r.GetNodeFrom(section, "thicknessArray", kXMLFindOnly, array.Reset()) || !array) return false;
  uint8_t values[kPreferenceThicknessCount];
  for (int i = 0; i < kPreferenceThicknessCount; ++i) {
    TXString text;
    if (!r.GetIndexedNodeValue(array.Get(), "thickness", i, text)) return false;
    values[i] = uint8_t(X::TextToShort(text));
  }
  std::copy(values, values + kPreferenceThicknessCount, out);
  return true;
}

bool ReadArrows(TXMLSettingsFile& r, IXMLFileNode* section, TMarkerRecord (&out)[kPreferenceArrowCount]) {
  TInterfaceRef<IXMLFileNode> array;
  if (!section || !r.GetNodeFrom(section, "arrowArray", kXMLFindOnly, array.Reset()) || !array) return false;
  TMarkerRecord values[kPreferenceArrowCount];
  for (int i = 0; i < kPreferenceArrowCount; ++i) {
    TInterfaceRef<IXMLFileNode> arrow;
    if (array->GetChildNode("arrow", i, arrow.Reset()) != kXMLStatusOK || !arrow) return false;
    values[i] = out[i];
    if (!ReadMarkerRecord(r, arrow.Get(), values[i])) return false;
  }
  std::copy(values, values + kPreferenceArrowCount, out);
  return true;
}

}  // namespace

const char* PreferencesFileName() {
  static TXString name;
  if (name.IsEmpty() && !name.SetFromStringList(kSettingsStrings, 31)) name = "Planora Preferences.xml";
  return name.fText;
}

void WriteMarkerRecord(TXMLSettingsFile& w, IXMLFileNode* e, const TMarkerRecord& m) {
  w.SetNodeValue(e, "markerStyle", X::UShortToText(uint16_t(m.style)));
  w.SetNodeValue(e, "markerSize", X::ShortToText(m.markerSize));
  w.SetNodeValue(e, "markerAngle", X::CharToText(int8_t(m.markerAngle)));
  w.SetNodeValue(e, "markerThicknessBasis", X::CharToText(int8_t(m.field1)));
  w.SetNodeValue(e, "markerThickness", X::ShortToText(m.field2));
  w.SetNodeValue(e, "markerVisibility", X::CharToText(int8_t(m.shown)));
  w.SetNodeValue(e, "markerWidth", X::ShortToText(m.secondSize));
}

bool ReadMarkerRecord(TXMLSettingsFile& r, IXMLFileNode* e, TMarkerRecord& m) {
  TXString t;
  // The first four only while the one before was found.
  if (r.GetNodeValue(e, "markerStyle", t)) {
    m.style = int16_t(X::TextToUShort(t));
    if (r.GetNodeValue(e, "markerSize", t)) {
      m.markerSize = X::TextToShort(t);
      if (r.GetNodeValue(e, "markerAngle", t)) {
        m.markerAngle = uint8_t(X::TextToChar(t));
        if (r.GetNodeValue(e, "markerThicknessBasis", t)) m.field1 = uint8_t(X::TextToChar(t));
      }
    }
  }
  if (!r.GetNodeValue(e, "markerThickness", t)) return false;
  m.field2 = uint8_t(X::TextToShort(t));
  if (!r.GetNodeValue(e, "markerVisibility", t)) return false;
  m.shown = uint8_t(X::TextToChar(t));
  if (!r.GetNodeValue(e, "markerWidth", t)) return false;
  m.secondSize = X::TextToShort(t);
  return true;
}

void WriteGeneralPreferences(TGeneralPreferences& p, TXMLSettingsFile& w, IXMLFileNode* s) {
  w.SetNodeValue(s, "prefVersion", X::ShortToText(p.fVersion));
  for (const BitKey& k : kOptionKeys) w.SetNodeValue(s, k.key, X::BoolToText((p.*(k.word) & k.bit) ? 1 : 0));
  w.SetNodeValue(s, "d3Responsiveness", X::CharToText(int8_t(p.f3DResponsiveness)));
  // The values of program variables are those the record keeps for them.
  w.SetNodeValue(s, "doubleLineOptions", X::ShortToText(p.fDoubleLineOptions));
  w.SetNodeValue(s, "displayLightObjs", X::ShortToText(LightDisplayMode(p)));
  w.SetNodeValue(s, "display3DLoci", X::ShortToText(p.f3DLociDisplay));
  w.SetNodeValue(s, "lastThickUnit", X::ShortToText(int16_t(p.fLastThicknessUnit - 2)));
  {
    TInterfaceRef<IXMLFileNode> array;
    if (w.GetNodeFrom(s, "thicknessArray", kXMLCreateMissing, array.Reset()))
      for (uint8_t t : p.fThicknesses) w.AddNodeValue(array.Get(), "thickness", X::UShortToText(t));
  }
  {
    TInterfaceRef<IXMLFileNode> array;
    if (w.GetNodeFrom(s, "arrowArray", kXMLCreateMissing, array.Reset()))
      for (const TMarkerRecord& m : p.fArrowMarkers) {
        TInterfaceRef<IXMLFileNode> arrow;
        if (w.GetNodeFrom(array.Get(), "arrow", kXMLAppendLast, arrow.Reset())) WriteMarkerRecord(w, arrow.Get(), m);
      }
  }
  w.SetNodeValue(s, "dimStandard", X::ShortToText(p.fDimensionStandard));
  w.SetNodeValue(s, "defaultCompression", X::CharToText(int8_t(p.fDefaultCompression)));
  w.SetNodeValue(s, "allowInteractiveSymScaling", X::CharToText(int8_t(p.fInteractiveSymbolScaling)));
  w.SetNodeValue(s, "snapRadius", X::ShortToText(p.fSnapRadius));
  w.SetNodeValue(s, "rBoxDiamX", X::RealToText(p.fRoundBoxDiameterX));
  w.SetNodeValue(s, "rBoxDiamY", X::RealToText(p.fRoundBoxDiameterY));
  w.SetNodeValue(s, "autoSave", X::BoolToText(p.fAutoSave != 0));
  w.SetNodeValue(s, "autoSaveInterval", X::ShortToText(p.fAutoSaveInterval));
  w.SetNodeValue(s, "retainedModelThreshold", X::ShortToText(p.fRetainedModelThreshold));
  w.SetNodeValue(s, "maxNumberOfUndos", X::ShortToText(p.fMaxNumberOfUndos));
  w.SetNodeValue(s, "showUndoWarnings", X::BoolToText(p.fShowUndoWarnings != 0));
  w.SetNodeValue(s, "viewChangeHandlingForUndo", X::ShortToText(int8_t(p.fViewChangeHandlingForUndo)));
  w.SetNodeValue(s, "soundVolume", X::ShortToText(p.fSoundVolume));
  w.SetNodeValue(s, "moveObjArrow", X::ShortToText(p.fArrowKeyBehaviours[0]));
  w.SetNodeValue(s, "nudgeObjArrow", X::ShortToText(p.fArrowKeyBehaviours[1]));
  w.SetNodeValue(s, "panArrow", X::ShortToText(p.fArrowKeyBehaviours[2]));
  w.SetNodeValue(s, "switchActLCArrow", X::ShortToText(p.fArrowKeyBehaviours[3]));
  w.SetNodeValue(s, "defaultFontName", p.fDefaultFontName);
  w.SetNodeValue(s, "defaultFontSize", X::RealToText(p.fDefaultFontSize));
  w.SetNodeValue(s, "defaultFontStyle", X::UShortToText(p.fDefaultFontStyle));
  w.SetNodeValue(s, "cnvrtRes2D", X::ShortToText(p.fConversionRes2D));
  w.SetNodeValue(s, "cnvrtRes3D", X::ShortToText(p.fConversionRes3D));
  w.SetNodeValue(s, "customMoveDistance", X::RealToText(p.fCustomMoveDistance));
  if (p.fAutosaveFolder && p.fAutosaveFolder->GetPathCStr()[0] != 0) {
    TXString path;
    p.fAutosaveFolder->GetFullPath(path);
    w.SetNodeValue(s, "autosaveCustomLocation", path);
  }
  w.SetNodeValue(s, "keepBackupsByNumberValue", X::ShortToText(p.fKeepBackupsByNumber));
  w.SetNodeValue(s, "defaultWorkspace", p.fDefaultWorkspace);
  w.SetNodeValue(s, "autoUpdateFrequency", X::ShortToText(p.fAutoUpdateFrequency));
  w.SetNodeValue(s, "errorReportingMode", X::ShortToText(p.fErrorReportingMode));
  w.SetNodeValue(s, "defaultLayerScale", X::RealToText(gDefaultLayerScale));
  {
    TInterfaceRef<IXMLFileNode> omp;
    if (w.GetNodeFrom(s, "ompMultiThreading", kXMLCreateMissing, omp.Reset())) {
      const TParallelSwitches& sw = gParallelSwitches;
      w.SetNodeValue(omp.Get(), "parallelTexture", X::BoolToText(sw.texture));
      w.SetNodeValue(omp.Get(), "parallelImage", X::BoolToText(sw.image));
      w.SetNodeValue(omp.Get(), "parallelRender", X::BoolToText(sw.render));
      w.SetNodeValue(omp.Get(), "parallelGeometry", X::BoolToText(sw.geometry));
      w.SetNodeValue(omp.Get(), "parallelDTM", X::BoolToText(sw.terrain));
      w.SetNodeValue(omp.Get(), "parallelMisc", X::BoolToText(sw.misc));
    }
  }
  // The wide-character print scale is kept only on double-byte systems,
  // which this program does not run on.
}

bool ReadGeneralPreferences(TGeneralPreferences& p, TXMLSettingsFile& reader, IXMLFileNode* section,
                            const char** failedKey) {
  TGeneralReader r(reader, section);
  auto fail = [&](const char* key) {
    if (failedKey) *failedKey = key;
    LogMessage(2, "Preferences: the General value \"%s\" could not be read or was refused.", key);
    return false;
  };
  TXString text;
  // 1. The version (already tested by the file layer).
  if (reader.GetNodeValue(section, "prefVersion", text)) p.fVersion = X::TextToShort(text);
  // 2. Bits stored directly.
  const BitKey direct[] = {{"rBoxSym", &P::fOptions1, kPrefRBoxSym},
                           {"rByDiam", &P::fOptions1, kPrefRByDiam},
                           {"useATSUIWithQuartz", &P::fOptions4, kPrefUseATSUIWithQuartz},
                           {"blackBackground", &P::fOptions2, kPrefBlackBackground}};
  for (const BitKey& k : direct) {
    uint8_t on = 0;
    if (!r.Bool(k.key, on)) return fail(k.key);
    if (on)
      p.*(k.word) |= k.bit;
    else
      p.*(k.word) &= uint16_t(~k.bit);
  }
  // 3. Fields read straight.
  if (!r.Text("keepBackupsByNumberValue", text)) return fail("keepBackupsByNumberValue");
  p.fKeepBackupsByNumber = X::TextToShort(text);
  if (!r.Text("defaultWorkspace", text)) return fail("defaultWorkspace");
  p.fDefaultWorkspace = text;
  struct RealKey {
    const char* key;
    double P::*field;
  } reals[] = {{"customMoveDistance", &P::fCustomMoveDistance},
               {"rBoxDiamX", &P::fRoundBoxDiameterX},
               {"rBoxDiamY", &P::fRoundBoxDiameterY},
               {"defaultFontSize", &P::fDefaultFontSize}};
  for (const RealKey& k : reals) {
    if (!r.Text(k.key, text)) return fail(k.key);
    p.*(k.field) = X::TextToReal(text);
  }
  // The rest goes through the program-variable setter, which changes the
  // global record: work on it, then copy the result out.
  const bool onGlobal = &p == &GeneralPreferences();
  TGeneralPreferences saved;
  if (!onGlobal) {
    saved = GeneralPreferences();
    GeneralPreferences() = p;
  }
  auto finish = [&](bool ok) {
    if (!onGlobal) {
      p = GeneralPreferences();
      GeneralPreferences() = std::move(saved);
    }
    return ok;
  };
  // 4. Booleans.
  for (const BoolVariable& v : kBoolVariables) {
    uint8_t on = 0;
    if (!r.Bool(v.key, on)) return finish(fail(v.key));
    if (v.inverted) on = !on;
    if (!CB_SetProgramVariable(v.selector, &on)) return finish(fail(v.key));
  }
  // 5. 8-bit numbers.
  for (const NumberVariable& v : kByteVariables) {
    if (!r.Text(v.key, text)) return finish(fail(v.key));
    const uint8_t b = uint8_t(X::TextToChar(text));
    if (!CB_SetProgramVariable(v.selector, &b)) return finish(fail(v.key));
  }
  // 6. 16-bit numbers.
  for (const NumberVariable& v : kShortVariables) {
    if (!r.Text(v.key, text)) return finish(fail(v.key));
    const int16_t s = X::TextToShort(text);
    if (!CB_SetProgramVariable(v.selector, &s)) return finish(fail(v.key));
  }
  // 7. Two bytes read as 16-bit numbers.
  const NumberVariable lowBytes[] = {{"soundVolume", 88}, {"defaultFontStyle", 58}};
  for (const NumberVariable& v : lowBytes) {
    if (!r.Text(v.key, text)) return finish(fail(v.key));
    const uint8_t b = uint8_t(X::TextToShort(text));
    if (!CB_SetProgramVariable(v.selector, &b)) return finish(fail(v.key));
  }
  // 8. The default font name, at most 255 characters.
  if (!r.Text("defaultFontName", text)) return finish(fail("defaultFontName"));
  {
    unsigned char name[256];
    text.CopyToStr255(name);
    if (!CB_SetProgramVariable(kProgramVariableDefaultFontName, name)) return finish(fail("defaultFontName"));
  }
  // 9. Double-line options, 0 to 2.
  if (!r.Text("doubleLineOptions", text)) return finish(fail("doubleLineOptions"));
  {
    const uint16_t options = uint16_t(X::TextToShort(text));
    if (options > 2 || !SetDoubleLineOptions(int16_t(options))) return finish(fail("doubleLineOptions"));
  }
  // 10. The dimension standard, stored directly.
  if (!r.Text("dimStandard", text)) return finish(fail("dimStandard"));
  GeneralPreferences().fDimensionStandard = uint8_t(X::TextToShort(text));
  // 11, 12. The two palettes, whole from the shipped file when the user's is incomplete.
  TGeneralPreferences& g = GeneralPreferences();
  if (!ReadThicknesses(reader, section, g.fThicknesses)) {
    gUsedDefaultPreferences = true;
    IXMLFileNode* d = r.Defaults().Section();
    if (!d || !ReadThicknesses(*r.Defaults().File(), d, g.fThicknesses)) return finish(fail("thicknessArray"));
  }
  if (!ReadArrows(reader, section, g.fArrowMarkers)) {
    gUsedDefaultPreferences = true;
    IXMLFileNode* d = r.Defaults().Section();
    if (!d || !ReadArrows(*r.Defaults().File(), d, g.fArrowMarkers)) return finish(fail("arrowArray"));
  }
  // 13. The autosave folder: the user's documents folder when the text is
  // missing, empty or no folder path.
  if (!g.fAutosaveFolder) g.fAutosaveFolder = std::make_unique<TFolderIdentifier>();
  bool folderSet = false;
  if (reader.GetNodeValue(section, "autosaveCustomLocation", text) && !text.IsEmpty() && text.fText[0] == '/')
    folderSet = g.fAutosaveFolder->SetPath(text.fText);
  if (!folderSet) {
    std::string folder = DocumentsFolderPath();
    TXString sub;
    if (!sub.SetFromStringList(kSettingsStrings, kAutosaveSubfolderText)) sub = "Planora Backups";
    if (!folder.empty()) folder += sub.fText;
    if (folder.empty() || !g.fAutosaveFolder->SetPath(folder.c_str())) *g.fAutosaveFolder = TFolderIdentifier();
  }
  // 14. One alert however many values came from the shipped file.
  if (gUsedDefaultPreferences) AlertDefaultPreferencesUsed();
  // 15 to 17.
  ReadDefaultLayerScale(reader, section);
  g.fErrorReportingMode = reader.GetNodeValue(section, "errorReportingMode", text) ? X::TextToShort(text) : 0;
  {
    TInterfaceRef<IXMLFileNode> omp;
    if (reader.GetNodeFrom(section, "ompMultiThreading", kXMLFindOnly, omp.Reset()) && omp) {
      TParallelSwitches& sw = gParallelSwitches;
      struct {
        const char* key;
        uint8_t& value;
      } keys[] = {{"parallelTexture", sw.texture},   {"parallelImage", sw.image}, {"parallelRender", sw.render},
                  {"parallelGeometry", sw.geometry}, {"parallelDTM", sw.terrain}, {"parallelMisc", sw.misc}};
      for (auto& k : keys)
        if (reader.GetNodeValue(omp.Get(), k.key, text)) X::TextToBool(text, k.value);
    }
  }
  return finish(true);
}

void AlertDefaultPreferencesUsed() {
  TXString text;
  if (!text.SetFromStringList(kSettingsStrings, kDefaultsUsedText))
    text = "Some preferences were missing and have been set to their default values.";
  AlertInform(text, "");
  gUsedDefaultPreferences = false;
}

void ReadDefaultLayerScale(TXMLSettingsFile& reader, IXMLFileNode* section) {
  TXString text;
  if (reader.GetNodeValue(section, "defaultLayerScale", text)) {
    gDefaultLayerScale = X::TextToReal(text);
    return;
  }
  TDefaultGeneralSection defaults;
  IXMLFileNode* d = defaults.Section();
  if (d && defaults.File()->GetNodeValue(d, "defaultLayerScale", text)) gDefaultLayerScale = X::TextToReal(text);
}
