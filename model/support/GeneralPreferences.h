// The application preferences: program-wide options set in the preferences
// dialog and through the program variables, kept in the "General" section of
// the preferences file. One record exists for the whole run; code all over
// the program reads its fields directly, and user changes go through the
// program-variable setter, which records an undo primitive first.
#pragma once

#include "foundation/files/FileIdentifier.h"
#include "foundation/strings/TXString.h"
#include "model/objects/PolylineVertices.h"

#include <cstdint>
#include <memory>

// Option bits (bit 0 the least significant), named after their keys.
enum : uint16_t {
  // fOptions1
  kPrefClickClickMode = 1 << 0,
  kPrefRByDiam = 1 << 1,
  kPrefRBoxSym = 1 << 2,
  kPrefShowWatermarks = 1 << 3,
  kPrefNewDocOnStartup = 1 << 4,
  kPrefShowPageBreaks = 1 << 5,
  kPrefUseSounds = 1 << 6,
  kPrefZoomLineThickness = 1 << 7,
  kPrefDblLinePoly = 1 << 8,
  kPrefDblLineSeg = 1 << 9,
  kPrefHorizontalTextEditDef = 1 << 14,
  kPrefOffsetDups = 1 << 15,  // also known as dupOnTop
  // fOptions2
  kPrefShowOtherObjsInGroups = 1 << 0,
  kPrefDoTimeLog = 1 << 1,
  kPrefShowOtherObjsInGroupsGray = 1 << 2,
  kPrefHideRulers = 1 << 3,
  kPrefStopOnPSWarnings = 1 << 4,
  kPrefHideScrollBars = 1 << 5,
  kPrefNoFillText = 1 << 7,
  kPrefDoWallAutoJoin = 1 << 9,
  kPrefLightDisplayMode1 = 1 << 10,  // light objects: display mode 1
  kPrefLightDisplayMode0 = 1 << 11,  // light objects: display mode 0
  kPrefEightPkHandles = 1 << 12,
  kPrefBlackBackground = 1 << 13,
  kPrefShowAxisLabels = 1 << 14,
  // fOptions3
  kPrefExtendedAutoscrollArea = 1 << 0,
  kPrefDisplayMinorAlertsOnModeBar = 1 << 1,
  kPrefShowConstraints = 1 << 2,
  kPrefUseVectorCaching = 1 << 3,
  kPrefUseOpaqueSmartCursor = 1 << 4,
  kPrefUseRightPaletteMargin = 1 << 6,
  kPrefUseLeftPaletteMargin = 1 << 7,
  kPrefPaletteDocking = 1 << 8,
  kPrefAutosaveToBackup = 1 << 9,
  kPrefAutosaveConfirm = 1 << 10,
  kPrefAutosaveUseTime = 1 << 11,
  kPrefSpellCheckWordsWithNumbers = 1 << 12,
  kPrefSpellCheckMixedCaseWords = 1 << 13,
  kPrefSpellCheckWordsInAllCaps = 1 << 14,
  kPrefSpellCheckCapitalizedWords = 1 << 15,
  // fOptions4
  kPrefUseATSUIWithQuartz = 1 << 0,
  kPrefMouseWheelZooms = 1 << 1,
  kPrefAutoFileExtensionsOnMac = 1 << 2,
  kPrefUseAntiAliasing = 1 << 3,
  kPrefUseAdvancedImaging = 1 << 4,
  kPrefDisplayDefaultContent = 1 << 5,
  kPrefSheetIndividualZoomPan = 1 << 6,
  kPrefHidePageBoundary = 1 << 7,
  kPrefAllowCopyOnOptionClick = 1 << 9,
  kPrefCenterView = 1 << 10,
  kPrefChangeLayerForCreateSimilar = 1 << 11,
  kPrefAutosaveToCustomLocation = 1 << 12,
  kPrefUseCustomMoveDistance = 1 << 15,
};

constexpr int kPreferenceThicknessCount = 11;
constexpr int kPreferenceArrowCount = 7;
// The only format of the "General" section this program reads.
constexpr int16_t kCurrentPreferencesVersion = 22;

struct TGeneralPreferences {
  TGeneralPreferences();
  TGeneralPreferences(const TGeneralPreferences& other);
  TGeneralPreferences& operator=(const TGeneralPreferences& other);
  TGeneralPreferences(TGeneralPreferences&&) noexcept = default;
  TGeneralPreferences& operator=(TGeneralPreferences&&) noexcept = default;

  // The values a fresh record gets before the file is read: zero, except
  // the arrowhead markers, a new empty autosave folder, an empty default
  // workspace, -1 in fReserved and an undo limit of 100 (the undo system
  // runs before any preferences are read).
  void Init();

  // True when every field the preferences file keeps is the same.
  bool SamePersistedFields(const TGeneralPreferences& other) const;

  int16_t fVersion = 0;
  uint16_t fOptions1 = 0;
  uint16_t fOptions2 = 0;
  uint16_t fOptions3 = 0;
  uint16_t fOptions4 = 0;
  uint8_t f3DResponsiveness = 0;
  int8_t fLastThicknessUnit = 0;  // the file's value + 2
  uint8_t fThicknesses[kPreferenceThicknessCount] = {};
  TMarkerRecord fArrowMarkers[kPreferenceArrowCount];
  uint8_t fDimensionStandard = 0;
  uint8_t fDefaultCompression = 0;  // 1 or 2
  uint8_t fInteractiveSymbolScaling = 0;
  int16_t fSnapRadius = 0;  // pixels, at least 1
  double fRoundBoxDiameterX = 0;
  double fRoundBoxDiameterY = 0;
  int16_t fAutoSave = 0;
  int16_t fAutoSaveInterval = 0;
  std::unique_ptr<TFolderIdentifier> fAutosaveFolder;
  TXString fDefaultWorkspace;
  int16_t fErrorReportingMode = 0;
  int16_t fAutoUpdateFrequency = 0;
  int16_t fRetainedModelThreshold = 0;
  int16_t fMaxNumberOfUndos = 100;
  int16_t fShowUndoWarnings = 0;
  // 1 view changes are not recorded, 2 consecutive view changes are merged,
  // 3 consecutive view changes of the same kind are merged.
  uint8_t fViewChangeHandlingForUndo = 0;
  uint8_t fSoundVolume = 0;
  int16_t fKeepBackupsByNumber = 0;
  int16_t fReserved = -1;  // not kept in the file
  double fDefaultFontSize = 0;
  uint8_t fDefaultFontStyle = 0;
  int16_t fConversionRes2D = 0;
  int16_t fConversionRes3D = 0;
  double fCustomMoveDistance = 0;

  // Kept with the record and written in the same section, though other
  // parts of the program own their meaning.
  uint8_t fDoubleLineOptions = 0;     // 0, 1 or 2
  uint8_t f3DLociDisplay = 0;         // program variable 91
  int16_t fArrowKeyBehaviours[4] = {};  // program variables 74 to 77
  TXString fDefaultFontName;          // program variable 100
};

// The program's one record.
TGeneralPreferences& GeneralPreferences();
// Set once a preferences file was opened (the record then holds its values).
extern bool gGeneralPreferencesLoaded;

// Values kept outside the record and stored in the General section.
extern double gDefaultLayerScale;  // 1.0 before any preferences are read
struct TParallelSwitches {
  uint8_t texture = 1, image = 1, render = 1, geometry = 1, terrain = 1, misc = 1;
};
extern TParallelSwitches gParallelSwitches;
// Set whenever a value had to be taken from the shipped preferences file.
extern bool gUsedDefaultPreferences;
