// How the program interacts with the pointer: selection and snap radii,
// smart-cursor and snapping switches, the user snap angles, and 35 display
// styles that colour and size every kind of on-screen feedback. The current
// record is read all over snapping, highlighting and drawing; a second,
// static record holds the defaults. Both are kept in the "Interactive"
// section of the preferences file.
#pragma once

#include "drawing/drawpad/ColorValue.h"

#include <cstdint>

class TXMLSettingsFile;
class IXMLFileNode;

// Attributes a display style has and stores.
enum : uint32_t {
  kStylePattern = 1,
  kStyleForeColor = 2,
  kStyleBackColor = 4,
  kStyleOpacity = 8,
  kStyleSize = 16,
  kStyleOpacity1 = 32,
  kStyleSize1 = 64,
  kStyleOpacity2 = 128,
};

struct TInteractiveDisplayStyle {
  void SetDefaults();
  // Every field but fFlagB.
  void CopyFrom(const TInteractiveDisplayStyle& other);
  bool Equals(const TInteractiveDisplayStyle& other) const;

  uint32_t fMask = 0;
  uint8_t fFlagA = 1;
  uint8_t fFlagB = 0;
  int16_t fPattern = 2;
  TColorValue fForeColor;
  TColorValue fBackColor;
  uint8_t fOpacity = 100;
  double fSize = 0, fSizeMin = 0, fSizeMax = 0;
  uint8_t fOpacity1 = 100;
  double fSize1 = 0, fSize1Min = 0, fSize1Max = 0;
  uint8_t fOpacity2 = 100;
};

constexpr int kInteractiveStyleCount = 35;
constexpr int kMaxSnapAngles = 8;

// Indexes of styles named elsewhere.
enum : int { kStyleExitEditContextFrame = 18, kStyleGeneralPageBoundary = 20, kStyleGeneralGrid = 21 };

struct TInteractiveSettings {
  TInteractiveSettings() { SetDefaults(); }
  TInteractiveSettings(const TInteractiveSettings& other);
  TInteractiveSettings& operator=(const TInteractiveSettings& other) {
    CopyFrom(other);
    return *this;
  }

  void SetDefaults();
  void SetDisplayDefaults();
  void SetSnappingDefaults();
  // Fields 1 to 13, the styles, the grip radius and rectangle.
  void CopyDisplayPart(const TInteractiveSettings& from);
  // Fields 14 to 58, the angles in use.
  void CopySnappingPart(const TInteractiveSettings& from);
  void CopyFrom(const TInteractiveSettings& from);
  bool Equals(const TInteractiveSettings& other) const;

  void ClearSnapAngles() { fSnapAngleCount = 0; }
  // Appends while fewer than eight are in use.
  void AddSnapAngle(double degrees);

  double GetGripRadius() const { return fGripRadius; }
  void SetGripRadius(double inches);
  // Top, left, bottom, right in pixels.
  const int16_t* GetGripRect() const { return fGripRect; }
  void RecomputeGripRect();
  // The edit-context frame's size (style 18), clamped and in pixels.
  int16_t GetExitEditContextFramePixels() const;

  // --- display part ---
  uint8_t fFullScreenCursor, fShowSelectionBox, fShowSnapBox, fShowAcquisitionHints;
  double fSelectionRadius, fSnapRadius;
  int32_t fSelectionHighlightingMode;
  int16_t fAnimationMode;
  uint8_t fCursorPreselectionHighlighting, fMarqueePreselectionHighlighting, fSnappedObjectHighlighting,
      fToolHighlighting;
  double fHighlightingTimer;
  // --- snapping part ---
  uint8_t fShowSmartCursorCues, fShowSnapPoints, fSnapToLoci, fZoomLineThicknessInSnapLoupe,
      fSnapToCombinedPageArea, fSnapToIndividualPages, fOffsetFromSource, fNotDoShowGrid, fDoPrintGrid,
      fGridShow3DZAxis, fGridShow3DAxisLabels, fSnapEnd, fSnapMid, fSnapCenter, fSnapQuad, fSnapInsertion,
      fSnapVertex, fSnapEdge, fSnapToUserAngles;
  int32_t fSnapAngleCount;
  double fSnapAnglesDegrees[kMaxSnapAngles];
  uint8_t fSnapToRelativeAngles, fPlanRotation, fSnapToAlternateCoordinateSystem;
  double fAlternateCoordinateSystemAngle;
  uint8_t fDoHorVertExtensions, fUseAngularExtensions, fSnapToLineBetweenSmartPts,
      fAllowExtensionsFromNearbySmartPts, fUseFloatingSmartPtTimeSeconds;
  double fFloatingSmartPtTimeSeconds;
  uint8_t fUseDatum;
  double fFloatingDatumTimeSeconds;
  uint8_t fDoFloatingEdges;
  double fFloatingEdgeTimeSeconds;
  uint8_t fUseAngleBisector, fDoCurveExtensions, fSnapToObject, fSnapToGrid, fConstrainAngle, fSnapToIntersection,
      fSmartPoints, fSnapToDistance, fSmartEdge, fConstrainTangent;
  // --- display part, continued ---
  TInteractiveDisplayStyle fStyles[kInteractiveStyleCount];
  double fGripRadius;
  int16_t fGripRect[4];
};

TInteractiveSettings& GetInteractiveSettings();
const TInteractiveSettings& GetDefaultInteractiveSettings();

// Turns black into white and white into black while the black-background
// preference is on; other colours stay.
void AdjustColorForBackground(TColorValue& color);
void AdjustRGB16ForBackground(uint16_t& r, uint16_t& g, uint16_t& b);

// The screen's pixels per inch used for the grip rectangle and frame sizes
// (vertical, horizontal); 72 until the drawing view tells its own.
void SetInteractiveScreenResolution(double vertical, double horizontal);
// A length in inches as vertical and horizontal pixel counts, each rounded;
// the horizontal count is the vertical one when they differ by less than half
// a pixel.
void InchesToScreenPixels(double inches, int16_t& vertical, int16_t& horizontal);

// The "Interactive" section: the display part, then the snapping part.
void WriteInteractiveSection(TXMLSettingsFile& writer, IXMLFileNode* section);
// Sets the display part to its defaults and reads it; unless resetting, then
// the snapping part likewise. Missing keys keep their defaults; never fails.
bool ReadInteractiveSection(TXMLSettingsFile& reader, IXMLFileNode* section, bool resetting);
