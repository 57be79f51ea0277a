#include "model/support/GeneralPreferences.h"

#include <cstring>

TGeneralPreferences::TGeneralPreferences() { Init(); }

TGeneralPreferences::TGeneralPreferences(const TGeneralPreferences& other) { *this = other; }

TGeneralPreferences& TGeneralPreferences::operator=(const TGeneralPreferences& other) {
  if (this == &other) return *this;
  fVersion = other.fVersion;
  fOptions1 = other.fOptions1;
  fOptions2 = other.fOptions2;
  fOptions3 = other.fOptions3;
  fOptions4 = other.fOptions4;
  f3DResponsiveness = other.f3DResponsiveness;
  fLastThicknessUnit = other.fLastThicknessUnit;
  std::memcpy(fThicknesses, other.fThicknesses, sizeof fThicknesses);
  for (int i = 0; i < kPreferenceArrowCount; ++i) fArrowMarkers[i] = other.fArrowMarkers[i];
  fDimensionStandard = other.fDimensionStandard;
  fDefaultCompression = other.fDefaultCompression;
  fInteractiveSymbolScaling = other.fInteractiveSymbolScaling;
  fSnapRadius = other.fSnapRadius;
  fRoundBoxDiameterX = other.fRoundBoxDiameterX;
  fRoundBoxDiameterY = other.fRoundBoxDiameterY;
  fAutoSave = other.fAutoSave;
  fAutoSaveInterval = other.fAutoSaveInterval;
  if (other.fAutosaveFolder)
    fAutosaveFolder = std::make_unique<TFolderIdentifier>(*other.fAutosaveFolder);
  else
    fAutosaveFolder.reset();
  fDefaultWorkspace = other.fDefaultWorkspace;
  fErrorReportingMode = other.fErrorReportingMode;
  fAutoUpdateFrequency = other.fAutoUpdateFrequency;
  fRetainedModelThreshold = other.fRetainedModelThreshold;
  fMaxNumberOfUndos = other.fMaxNumberOfUndos;
  fShowUndoWarnings = other.fShowUndoWarnings;
  fViewChangeHandlingForUndo = other.fViewChangeHandlingForUndo;
  fSoundVolume = other.fSoundVolume;
  fKeepBackupsByNumber = other.fKeepBackupsByNumber;
  fReserved = other.fReserved;
  fDefaultFontSize = other.fDefaultFontSize;
  fDefaultFontStyle = other.fDefaultFontStyle;
  fConversionRes2D = other.fConversionRes2D;
  fConversionRes3D = other.fConversionRes3D;
  fCustomMoveDistance = other.fCustomMoveDistance;
  fDoubleLineOptions = other.fDoubleLineOptions;
  f3DLociDisplay = other.f3DLociDisplay;
  std::memcpy(fArrowKeyBehaviours, other.fArrowKeyBehaviours, sizeof fArrowKeyBehaviours);
  fDefaultFontName = other.fDefaultFontName;
  return *this;
}

void TGeneralPreferences::Init() {
  for (TMarkerRecord& m : fArrowMarkers) m = TMarkerRecord{};
  fAutosaveFolder = std::make_unique<TFolderIdentifier>();
  fDefaultWorkspace = "";
  fDefaultWorkspace.Reserve(30);
  fReserved = -1;
}

namespace {

bool SameMarker(const TMarkerRecord& a, const TMarkerRecord& b) {
  return a.style == b.style && a.markerSize == b.markerSize && a.markerAngle == b.markerAngle &&
         a.field1 == b.field1 && a.field2 == b.field2 && a.shown == b.shown && a.secondSize == b.secondSize;
}

std::string FolderPath(const std::unique_ptr<TFolderIdentifier>& f) {
  if (!f) return {};
  TXString path;
  f->GetFullPath(path);
  return std::string(path.fText, path.GetLength());
}

}  // namespace

bool TGeneralPreferences::SamePersistedFields(const TGeneralPreferences& o) const {
  for (int i = 0; i < kPreferenceArrowCount; ++i)
    if (!SameMarker(fArrowMarkers[i], o.fArrowMarkers[i])) return false;
  return fVersion == o.fVersion && fOptions1 == o.fOptions1 && fOptions2 == o.fOptions2 &&
         fOptions3 == o.fOptions3 && fOptions4 == o.fOptions4 && f3DResponsiveness == o.f3DResponsiveness &&
         fLastThicknessUnit == o.fLastThicknessUnit &&
         std::memcmp(fThicknesses, o.fThicknesses, sizeof fThicknesses) == 0 &&
         fDimensionStandard == o.fDimensionStandard && fDefaultCompression == o.fDefaultCompression &&
         fInteractiveSymbolScaling == o.fInteractiveSymbolScaling && fSnapRadius == o.fSnapRadius &&
         fRoundBoxDiameterX == o.fRoundBoxDiameterX && fRoundBoxDiameterY == o.fRoundBoxDiameterY &&
         fAutoSave == o.fAutoSave && fAutoSaveInterval == o.fAutoSaveInterval &&
         FolderPath(fAutosaveFolder) == FolderPath(o.fAutosaveFolder) &&
         fDefaultWorkspace.CompareCString(o.fDefaultWorkspace.fText) == 0 &&
         fErrorReportingMode == o.fErrorReportingMode && fAutoUpdateFrequency == o.fAutoUpdateFrequency &&
         fRetainedModelThreshold == o.fRetainedModelThreshold && fMaxNumberOfUndos == o.fMaxNumberOfUndos &&
         fShowUndoWarnings == o.fShowUndoWarnings && fViewChangeHandlingForUndo == o.fViewChangeHandlingForUndo &&
         fSoundVolume == o.fSoundVolume && fKeepBackupsByNumber == o.fKeepBackupsByNumber &&
         fDefaultFontSize == o.fDefaultFontSize && fDefaultFontStyle == o.fDefaultFontStyle &&
         fConversionRes2D == o.fConversionRes2D && fConversionRes3D == o.fConversionRes3D &&
         fCustomMoveDistance == o.fCustomMoveDistance && fDoubleLineOptions == o.fDoubleLineOptions &&
         f3DLociDisplay == o.f3DLociDisplay &&
         std::memcmp(fArrowKeyBehaviours, o.fArrowKeyBehaviours, sizeof fArrowKeyBehaviours) == 0 &&
         fDefaultFontName.CompareCString(o.fDefaultFontName.fText) == 0;
}

TGeneralPreferences& GeneralPreferences() {
  static TGeneralPreferences prefs;
  return prefs;
}

bool gGeneralPreferencesLoaded = false;
double gDefaultLayerScale = 1.0;
TParallelSwitches gParallelSwitches;
bool gUsedDefaultPreferences = false;
