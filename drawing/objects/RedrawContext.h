// The redraw context that object drawing runs in, the polygon fillers that
// area fills are handed to, and the document's dash table.
//
// The context carries the draw pad, the drawing modes that are on, and what
// the context keeps for the current figure: its own dash record, the dash
// phase of a continuing outline and a vertex budget.
#pragma once

#include "drawing/drawpad/DrawPad.h"

#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

// Modes of the redraw context that polygon framing tests.
enum : int {
  kRedrawModeOwnDashes = 18,   // with kRedrawModeOwnDashes2: the context supplies its dashes
  kRedrawModeOwnDashes2 = 23,
  kRedrawModeWholePaths = 29,  // paths are framed whole, runs ignored
};

// A dash record: a flag byte (lengths follow the line weight), the number of
// entries n, then n + 1 cumulative positions p0..pn as doubles. Stored as
// 324 bytes, so n is at most 39.
constexpr long kDashRecordSize = 324;
constexpr int kDashRecordMaxEntries = int((kDashRecordSize - 2) / 8) - 1;

struct TDashRecord {
  bool followsWeight = false;
  int count = 0;
  std::array<double, kDashRecordMaxEntries + 1> positions{};
  // Length i (0-based): p1 for the first, p(i+1) - p(i) for the others.
  double Length(int i) const { return positions[size_t(i) + 1] - (i ? positions[size_t(i)] : 0.0); }
};

// Decodes a stored 324-byte record; false when the entry count does not fit.
bool DecodeDashRecord(const uint8_t* bytes, long size, TDashRecord* out);
// Encodes a record into 324 bytes (for tests and for the dash editor).
void EncodeDashRecord(const TDashRecord& rec, uint8_t* bytes);

// The document's dash table is the current document's dash-style list
// (gCurrentDashStyles): a 16-bit style count at offset 40 followed by one
// 324-byte record per style from offset 42. False while there is none.
bool HasDocumentDashTable();
// A new dash-style list holding these records (styles -1 to -count); null
// when memory is short. The caller owns it.
Handle NewDashTable(const TDashRecord* records, int16_t count);
// The record of a negative line style s (record -s - 1). False for a style
// that is not negative, at or beyond the stored count, a record that lies
// beyond the block, or a record whose entry count does not fit.
bool GetDocumentDashRecord(int lineStyle, TDashRecord* out);

// The output kind of a redraw: what the drawing is for.
enum : int32_t {
  kOutputScreen = 2,           // drawing on screen (the default)
  kOutputScreenOther = 3,      // on-screen display of another kind
  kOutputImageExport = 4,      // image export
  kOutputOffscreen = 5,        // drawing into an offscreen image
  kOutputPictureComments = 6,  // picture with comments
  kOutputPicturePad = 7,       // picture pad for previews and picture output
  kOutputPrinting = 8,
  kOutputPostScriptPrinting = 9,
  kOutputPostScriptComments = 10,
  kOutputPageTiles = 11,       // raster printing by page tiles
  kOutputEPSComments = 12,     // EPS output through picture comments
  kOutputPostScriptFile = 13,  // PostScript and EPS file output (13 cannot render)
  kOutputPostScriptFile2 = 14,
  kOutputPostScriptFile3 = 15,
  kOutputDevice16 = 16,
  kOutputDevice17 = 17,
  kOutputDeviceSettings = 18,  // carries the print settings record
  kOutputRegeneration = 19,    // the regeneration manager's screen pass
};

// The output kind and the set tests that the pass and the stop test ask.
class TContext {
 public:
  explicit TContext(int32_t kind = kOutputScreen) : fKind(kind) {}
  virtual ~TContext() = default;
  TContext(const TContext&) = default;
  TContext& operator=(const TContext&) = default;

  int32_t Kind() const { return fKind; }
  void SetKind(int32_t kind) { fKind = kind; }

  bool IsRasterDevice() const { return In({3, 4, 5, 11, 13, 14}); }
  bool IsExportOrTiles() const { return In({4, 11, 14}); }
  bool IsImageExport() const { return fKind == kOutputImageExport; }
  bool IsPictureDevice() const { return In({6, 7, 12, 15, 16, 17, 18}); }
  bool IsNotPicturePad() const { return fKind != kOutputPicturePad; }
  bool IsPrinting() const { return In({8, 9, 10}); }

 private:
  bool In(std::initializer_list<int32_t> kinds) const {
    for (int32_t k : kinds)
      if (k == fKind) return true;
    return false;
  }
  int32_t fKind;
};

// Drawing modes with a name of their own (the others are used by number).
enum : int {
  kModeHiddenLineCollect = 0,
  kModeNestedContents = 1,
  kModeParametricContents = 3,
  kModeInContainer = 4,
  kModeUseDrawLists = 5,
  kModeMakeDrawLists = 6,
  kModeActiveLayer = 7,
  kModeObjectColors = 8,
  kModeLayerRendered = 9,
  kModeLayer3DView = 10,
  kModeLayerVisible = 11,
  kModeFastInteractive = 12,
  kModeColorDevice = 13,
  kModeFeedback = 14,
  kModePlanRotationOff = 15,
  kModeSnapHighlight = 17,
  kModeOverridesOn = 18,
  kModePenPatternOverride = 19,
  kModePenSizeOverride = 20,
  kModePenColorOverride = 21,
  kModeFrameOpacityOverride = 22,
  kModeLineStyleOverride = 23,
  kModeDashRunsOn = 24,
  kModeFillPatternOverride = 25,
  kModeFillColorOverride = 26,
  kModeFillOpacityOverride = 27,
  kModeDrawnFlat = 37,
  kLastDrawingMode = 38,
};

// A pair of opacities in percent (pen and fill, or the two of a fill).
struct TOpacityPair {
  uint8_t first = 100;
  uint8_t second = 100;
  friend bool operator==(const TOpacityPair&, const TOpacityPair&) = default;
};

// What SaveLayerRedrawSettings keeps of the layer being drawn.
struct TLayerRedrawSettings {
  uint32_t fillColors = 0;
  uint32_t penColors = 0;
  bool objectColors = true;  // mode 8
  bool layer3DView = false;  // mode 10
  bool layerRendered = false;  // mode 9
};

// What the redraw context asks of the subsystems around it. Each entry may be
// left null: the stated default answers then.
struct TRedrawContextHooks {
  // Whether the print settings ask for PostScript. Null: false.
  bool (*printsPostScript)() = nullptr;
  // The document's default layer colours (fill pair, pen pair). Null: 0, 0.
  void (*defaultLayerColors)(uint32_t* fill, uint32_t* pen) = nullptr;
  // Tells the regeneration manager whether the background is black. Null:
  // nothing.
  void (*setBlackBackground)(bool black) = nullptr;
  // Escape or the command-period key pressed, and whether stop tests are
  // suppressed for now. Null: false.
  bool (*userAbortKey)() = nullptr;
  // The EPS writer sets up the translation of its page. Null: nothing.
  void (*setupEPSTranslation)() = nullptr;
  bool (*stopTestsSuppressed)() = nullptr;
  // Whether the document edits the group of a viewport or of a design-layer
  // viewport. Null: false.
  bool (*editingViewportGroup)() = nullptr;
  // The document's mirror of mode 8. Null: not kept.
  bool (*documentObjectColors)() = nullptr;
  void (*setDocumentObjectColors)(bool on) = nullptr;
  // Flat drawing: whether the current view is the top view, whether an object
  // needs no planar projection, the planar-drawing preference bit, and the
  // current renderer's answer (-1 when no renderer decides). Null: false,
  // the object's own planar projection test, false, -1.
  bool (*viewIsTop)() = nullptr;
  bool (*needsNoPlanarProjection)(ObjectHandle object) = nullptr;
  bool (*planarDrawingPreference)() = nullptr;
  int (*rendererDrawsFlat)(ObjectHandle object) = nullptr;
  // The document's own print record. Null: none.
  void* (*documentPrintRecord)() = nullptr;
};
TRedrawContextHooks& RedrawContextHooks();

struct TEffectiveColors;
struct TQDPolyReference;
class KVPolyFill;

// What a PDF export asks of the drawing: design layers (byte 0) and classes
// (byte 1) become layers of the PDF.
struct TPDFExportOptions {
  uint8_t layersAsPDFLayers = 0;
  uint8_t classesAsPDFLayers = 0;
};

class TRedrawContext {
 public:
  explicit TRedrawContext(TDrawPad* pad = nullptr);
  TRedrawContext(const TRedrawContext& other);
  TRedrawContext& operator=(const TRedrawContext&) = delete;
  virtual ~TRedrawContext();

  TDrawPad* Pad() const { return pad_; }
  void SetPad(TDrawPad* pad) { pad_ = pad; }

  // Drawing modes 0 .. 38; a higher number is ignored when set and answered
  // false. Setting mode 18 on clears the seven attribute-override flags.
  void SetDrawingMode(int mode, bool value);
  bool IsInDrawingMode(int mode) const { return mode >= 0 && mode <= kLastDrawingMode && modes_.test(size_t(mode)); }
  // Short names of the two above.
  bool IsInMode(int mode) const { return IsInDrawingMode(mode); }
  void SetMode(int mode, bool on) { SetDrawingMode(mode, on); }
  bool OwnDashesOn() const { return IsInMode(kModeOverridesOn) && IsInMode(kModeLineStyleOverride); }
  // Modes 0, 1, 3 or 4.
  bool IsInAnyOutputMode() const;

  // Output kind. SetContext pushes the current kind first when told to and
  // answers true; RestoreSavedContext goes back to the last pushed kind.
  bool SetContext(int32_t kind, bool push);
  void RestoreSavedContext();
  int32_t GetContextKind() const { return fContext.Kind(); }
  const TContext& Context() const { return fContext; }
  size_t SavedContextCount() const { return fContextStack.size(); }

  bool IsForDisplayOnScreen() const { return KindIn({2, 3, 19}); }
  bool NeedToDrawLoci() const { return KindIn({2, 19}); }
  bool NeedToDrawConstraints() const { return KindIn({2, 19}); }
  bool NeedToDrawLights() const { return KindIn({2, 19}); }
  bool IsRasterOutput() const { return KindIn({2, 3, 4, 5, 11, 14}); }
  bool IsRasterOrDeviceOutput() const { return KindIn({2, 3, 4, 5, 11, 14, 16, 17, 18, 19}); }
  bool IsPostScriptOutput() const { return KindIn({9, 10, 12}); }
  // PostScript kinds 9, 10 and 12 send their drawing as comments (true);
  // kinds 9 and 12 draw nothing on the device besides.
  bool GetPostScriptDrawFlags(bool* drawOnDevice, bool* sendComments) const {
    const bool comments = IsPostScriptOutput();
    if (drawOnDevice) *drawOnDevice = !KindIn({9, 12});
    if (sendComments) *sendComments = comments;
    return comments;
  }
  // For EPS output through picture comments (kind 12): the EPS writer sets
  // up its page translation.
  void SetupEPSPageTranslation() const;
  bool IsNotPrintOrPicture() const { return !KindIn({6, 8, 9, 10}); }
  bool CanDoRendering() const { return fContext.Kind() != kOutputPostScriptFile; }
  bool IsOutputSettingsSwitchOn() const;
  // The plain screen pass: kind 2, no viewport group edited, modes 0 and 4
  // off. Draw lists are made and used only then.
  bool IsPlainScreenPass() const;
  bool IsLargeScaleOrLineStyle() const;
  bool IsObjectDrawnFlat(ObjectHandle object) const;
  // On screen (kind 2) and unless stop tests are suppressed: the user-abort
  // key test into flag; else flag stays.
  void GetScreenAbortState(bool& flag) const;

  // Attribute overrides (they apply while mode 18 is on).
  void SetPenColorOverride(const PadColor& fore, const PadColor& back);
  void SetPenPatternOverride(int16_t pattern);  // 0 also zeroes the pen size
  void SetPenSizeOverride(uint16_t size);
  void SetFrameOpacityOverride(uint8_t a, uint8_t b);
  void SetFillPatternOverride(int16_t pattern);
  void SetFillColorOverride(const PadColor& fore, const PadColor& back);
  void SetFillOpacityOverride(uint8_t a, uint8_t b);
  // The block is a stored dash record (kDashRecordSize bytes).
  void SetLineStyleOverride(const uint8_t* block, uint8_t selector);
  // The block and its selector while mode 23 is on; null and 0 otherwise.
  const uint8_t* GetLineStyleOverride(uint8_t* selector) const;
  int16_t GetPenPatternOverride() const { return fOverridePenPattern; }
  uint16_t GetPenSizeOverride() const { return fOverridePenSize; }
  int16_t GetFillPatternOverride() const { return fOverrideFillPattern; }
  PadColor OverridePenFore() const { return fOverridePenFore; }
  PadColor OverridePenBack() const { return fOverridePenBack; }
  PadColor OverrideFillFore() const { return fOverrideFillFore; }
  PadColor OverrideFillBack() const { return fOverrideFillBack; }
  TOpacityPair OverrideFrameOpacity() const { return fOverrideFrameOpacity; }
  TOpacityPair OverrideFillOpacity() const { return fOverrideFillOpacity; }
  void SetCropFillOverride(void* p) { fCropFillOverride = p; }
  void* GetCropFillOverride() const { return fCropFillOverride; }

  // Layer state.
  void GetLayerColors(uint32_t* fill, uint32_t* pen) const;
  void SetLayerColors(uint32_t fill, uint32_t pen) {
    fLayerFillColors = fill;
    fLayerPenColors = pen;
  }
  void SaveLayerRedrawSettings(TLayerRedrawSettings& out) const;
  void RestoreLayerRedrawSettings(const TLayerRedrawSettings& in);
  void SetInteractiveDrawGlobals();

  // Wall direction of the object being drawn (16 bytes).
  void SetWallDirection(const uint8_t* direction);
  void InvalWallDirection() { fWallDirection.reset(); }
  const uint8_t* WallDirection() const { return fWallDirection ? fWallDirection->data() : nullptr; }

  // Drawing transforms.
  void PushTransform(const TransformMatrix& matrix, bool concatenate);
  void PopTransform();
  bool GetTransformAt(size_t i, TransformMatrix* out) const;
  size_t TransformCount() const { return fTransformStack.size(); }

  // The integer stack of the object walk.
  void PushInt(int32_t v) { fIntStack.push_back(v); }
  void PopInt() {
    if (!fIntStack.empty()) fIntStack.pop_back();
  }
  size_t IntCount() const { return fIntStack.size(); }

  // The PDF export's options while the pass writes a PDF; null otherwise.
  void SetPDFExportOptions(const TPDFExportOptions* options) { fPDFExportOptions = options; }
  const TPDFExportOptions* GetPDFExportOptions() const { return fPDFExportOptions; }
  void SetPrintJob(void* p) { fPrintJob = p; }
  void* GetPrintRecord() const;
  void SetPrintSettings(const uint8_t* p) { fPrintSettings = p; }
  const uint8_t* GetPrintSettings() const { return fPrintSettings; }
  WorldPt GetRefPlanOffset() const { return fRefPlanOffset; }
  void SetRefPlanOffset(const WorldPt& p) { fRefPlanOffset = p; }
  int32_t& GetDashIndex() { return fDashIndex; }
  double& GetDashOffset() { return fDashOffset; }
  int32_t GetDashIndex() const { return fDashIndex; }
  double GetDashOffset() const { return fDashOffset; }
  const std::array<uint8_t, 26>& StateBlock() const { return fState; }
  std::array<uint8_t, 26>& StateBlock() { return fState; }

  // The image of an interrupted pass, shown scaled while the next one runs:
  // an offscreen pad, the world area it shows and its pixel rectangle.
  struct TInterruptedImage {
    std::unique_ptr<TDrawPad> image;
    WorldRect world;
    Rect16 pixels;
  };
  std::unique_ptr<TInterruptedImage> fInterruptedImage;

  WorldPt fReferencePoint{1e100, 1e100};
  bool fPrintingLowered = false;
  double fPrintScale = 1.0;
  float fGrayLevel = 0.62f;
  bool fStopRequested = false;
  bool fStoppedForViewChange = false;
  bool fStopCheckEnabled = true;
  bool fViewChangeStopEnabled = true;
  // The document's drawing options, read at the start of each pass: drawn
  // flat, a text-layout flag and the planar-object opacity in percent.
  std::array<uint8_t, 3> fDrawOptions{0, 0, 40};

  // Whether images are aligned to device pixels, and whether the drawer of
  // a turned object draws a vector fill or a duplicate of its own (its line
  // markers are then not drawn again). The plain context answers false.
  virtual bool NeedToAdjustImageAlignment() const { return false; }
  virtual bool DrawingRotatedObjWithVectorFill(ObjectHandle) const { return false; }
  virtual bool DrawingRotatedObjWithDuplicate(ObjectHandle) const { return false; }

  // Whether a polygon is drawn in pieces: a polygon handle when printing
  // (kinds 8, 9, 10, 12) with at least gPolySplitLimit points; a TKVPoly in
  // the PostScript kinds with at least gPolySplitLimit points, or in any
  // kind with kPolyMaxPoints points or more on a pad that cannot take
  // larger polygons.
  virtual bool NeedToSplitPoly(PolyHandle poly) const;
  virtual bool NeedToSplitPoly(const TKVPoly& poly) const;
  // Whether dashes are drawn exactly (the pad then dashes the part of a
  // polygon too long to keep).
  bool useExactDashes = true;
  // Whether a crop fill overrides the clip (pads with their own clip stack
  // then push and pop it around saved clips).
  bool cropFillOverride = false;

  // Output grouping.
  bool CanGroupOutput() const { return canGroup; }
  void BeginGroup() {
    if (pad_) pad_->BeginGroup();
  }
  void EndGroup() {
    if (pad_) pad_->EndGroup();
  }
  bool canGroup = true;

  // The pad's frame option (the dash handling of polygon frames).
  void SetFrameAttributes(uint32_t attributes) {
    if (pad_) pad_->SetFrameAttributes(attributes);
  }

  // Pens and fills of objects (PenFillColors.cpp). The pen info holds the
  // pen pattern (line style) in its low byte and the weight in its high
  // byte; the colour record the fill pair then the pen pair; the opacity
  // pair's second value is the object's opacity in percent.
  void SetFrameAttributes(uint16_t penInfo, const TEffectiveColors& colours, const TOpacityPair& opacity);
  void SetFillAttributes(ObjectHandle object);
  // The pen of a pattern (0 .. 71, else solid), the record's pen pair and a
  // tint (kNoTint for none); size kept when kKeepPenWidth.
  void SetObjPenPat(int16_t pattern, const TEffectiveColors& colours, int16_t size, float tint);
  // The fill pen of a pattern (0 .. 71, else the background colour), the
  // record's fill pair and a tint.
  void SetObjFillPat(int16_t pattern, const TEffectiveColors& colours, float tint);
  // The pen size of a line weight (mils) as the output draws it.
  void MyPenSize(int16_t weight);
  // The pen size of a weight at the device's own resolution, unzoomed.
  void UnzoomedPenSize(int16_t weight);
  // The PostScript line width of a weight (kinds 9 and 10).
  void AdjustLineWeight(int16_t weight);
  // The weight the output draws: rescaled by the document's line-weight
  // factor for the kinds that rescale, clamped to 1 .. 255.
  int RescaledLineWeight(int weight) const;
  // Draws the object grey: its pen colour tinted, object colours off.
  void SetRedrawToGray(ObjectHandle object);
  // The pen of grey drawing: the colour index on white (a black-and-white
  // document's default pairs), in the pattern when `usePattern` is set, else
  // solid; the pen size is kept.
  void SetForGray(uint16_t colorIndex, int16_t pattern, bool usePattern);
  // The same from a colour record: the palette colour nearest to its colour
  // (index 0 in a black-and-white document).
  struct TGrayColorRecord {
    uint16_t red = 0, green = 0, blue = 0;  // 16-bit components
    int16_t pattern = 2;
    bool usePattern = false;
  };
  void SetForGray(const TGrayColorRecord& record);
  // The last fill pattern and colours set by SetObjFillPat.
  int16_t LastFillPattern() const { return fLastFillPattern; }
  PadColor LastFillFore() const { return fLastFillFore; }
  PadColor LastFillBack() const { return fLastFillBack; }
  // The kind lowered from 10 to 8 while the plain drawing of PostScript
  // comment output runs: true when this call lowered it (the flag was
  // clear), and only then is it to be restored.
  bool LowerContextKindForBackground();
  void RestoreContextKindAfterBackground();

  // Polygon frames and fills as the output kind asks (PolyOutput.cpp). The
  // vector frame draws a dash style (or the context's own dashes) as dashes,
  // with the frame option; the bitmap frame and fill go through the pad's
  // pen, or through PostScript paths for the PostScript kinds.
  void DrawQDPolyVectorFrame(const TQDPolyReference& poly, int lineStyle, uint32_t option);
  void DrawQDPolyBitMapFrame(const TQDPolyReference& poly);
  // With the plain filler of the pad when `filler` is null.
  void DrawQDPolyBitMapFill(const TQDPolyReference& poly, KVPolyFill* filler);

  // The dash record of the dash-style override, decoded, used while modes 18
  // and 23 are on; with ownDashesClearOption the frame option's low byte is
  // cleared then.
  TDashRecord ownDashRecord;
  bool ownDashesClearOption = false;

  // The dash phase carried from one dashed segment to the next.
  bool keepsDashPhase = false;
  int32_t dashPhase = 0;

  // Vertex budget: when kept and set (not negative), spending takes from it.
  bool keepsVertexBudget = false;
  long vertexBudget = -1;

  // Objects of greyed classes are drawn grey while this is set (the list
  // walks set it for one object at a time); a context that refuses greying
  // never has it set.
  bool redrawToGray = false;
  bool refusesGray = false;

  // Whether objects of grayed classes count for point walks (snapping and
  // bounds take their points too).
  bool IsGrayedObjectsIncluded() const { return grayedObjectsIncluded; }
  bool grayedObjectsIncluded = false;

 private:
  bool KindIn(std::initializer_list<int32_t> kinds) const {
    for (int32_t k : kinds)
      if (k == fContext.Kind()) return true;
    return false;
  }

  TDrawPad* pad_;
  std::bitset<kLastDrawingMode + 1> modes_;
  PadColor fOverridePenFore = kPadBlack, fOverridePenBack = kPadWhite;
  int16_t fOverridePenPattern = 2;
  uint16_t fOverridePenSize = 1;
  TOpacityPair fOverrideFrameOpacity;
  PadColor fOverrideFillFore = kPadBlack, fOverrideFillBack = kPadWhite;
  int16_t fOverrideFillPattern = 1;
  TOpacityPair fOverrideFillOpacity;
  std::array<uint8_t, kDashRecordSize> fOverrideLineStyle{};
  uint8_t fOverrideLineStyleSelector = 0;
  TContext fContext;
  std::unique_ptr<std::array<uint8_t, 16>> fWallDirection;
  uint32_t fLayerFillColors = 0, fLayerPenColors = 0;
  std::vector<int32_t> fContextStack;
  std::array<uint8_t, 26> fState{26};
  void* fPrintJob = nullptr;
  const TPDFExportOptions* fPDFExportOptions = nullptr;
  std::vector<int32_t> fIntStack;
  const uint8_t* fPrintSettings = nullptr;
  std::deque<TransformMatrix> fTransformStack;
  WorldPt fRefPlanOffset{0, 0};
  int32_t fDashIndex = 0;
  double fDashOffset = 0.0;
  void* fCropFillOverride = nullptr;
  int16_t fLastFillPattern = 0;
  PadColor fLastFillFore = kPadBlack, fLastFillBack = kPadWhite;
};

// The redraw context of the drawing in progress; null outside drawing.
extern TRedrawContext* gRedrawContext;

// A polygon filler: fills one polygon, and says whether a polygon must be
// split into smaller pieces first. The plain filler paints on the pad; the
// hatch, gradient, image and tile fillers derive from it.
class KVPolyFill {
 public:
  explicit KVPolyFill(TDrawPad* pad) : pad_(pad) {}
  virtual ~KVPolyFill() = default;
  virtual void FillPoly(PolyHandle poly);
  virtual bool NeedToSplitPoly(PolyHandle poly);
  virtual void FillPoly(const TKVPoly& poly);
  virtual bool NeedToSplitPoly(const TKVPoly& poly);

 protected:
  TDrawPad* pad_;
};

// The point count from which polygons are split for printing and
// PostScript output: the 16-bit value of resource 'Splt' 128 when it lies
// in 100..1500, else 750.
constexpr int16_t kDefaultPolySplitLimit = 750;
extern int16_t gPolySplitLimit;
// The limit a 'Splt' resource gives (null: none); LoadPolySplitLimit reads
// the program's resource into gPolySplitLimit at start-up.
int16_t PolySplitLimitOfResource(Handle resource);
void LoadPolySplitLimit();

// The filler that polygon pieces are handed to; null when none is installed.
extern KVPolyFill* gCurrentPolyFiller;
