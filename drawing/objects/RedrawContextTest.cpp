#include "drawing/objects/RedrawContext.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "drawing/engine/BackgroundColors.h"
#include "drawing/objects/DrawingModeSaver.h"
#include "model/filing/DrawingRecord.h"
#include "model/support/GeneralPreferences.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Installs hooks for a test and puts the defaults back afterwards.
class RedrawContextHooksScope {
 public:
  RedrawContextHooksScope() : fSaved(RedrawContextHooks()) {}
  ~RedrawContextHooksScope() { RedrawContextHooks() = fSaved; }

 private:
  TRedrawContextHooks fSaved;
};

TEST(RedrawContext, ModesStartAtTheirDefaults) {
  TRedrawContext context;
  for (int mode = 0; mode <= kLastDrawingMode; ++mode) {
    const bool on = mode == 5 || mode == 6 || mode == 7 || mode == 8 || mode == 11 || mode == 31 || mode == 32;
    EXPECT_EQ(context.IsInDrawingMode(mode), on) << "mode " << mode;
  }
  EXPECT_EQ(context.GetContextKind(), kOutputScreen);
  EXPECT_EQ(context.GetPenPatternOverride(), 2);
  EXPECT_EQ(context.GetPenSizeOverride(), 1);
  EXPECT_EQ(context.GetFillPatternOverride(), 1);
  EXPECT_EQ(context.StateBlock()[0], 26);
  EXPECT_FLOAT_EQ(context.fGrayLevel, 0.62f);
  EXPECT_TRUE(context.fStopCheckEnabled);
  EXPECT_TRUE(context.fViewChangeStopEnabled);
}

TEST(RedrawContext, ModesBeyond38AreIgnored) {
  TRedrawContext context;
  for (int mode : {39, 40, 63, 64, -1}) {
    context.SetDrawingMode(mode, true);
    EXPECT_FALSE(context.IsInDrawingMode(mode)) << mode;
  }
  context.SetDrawingMode(38, true);
  EXPECT_TRUE(context.IsInDrawingMode(38));
}

TEST(RedrawContext, TurningTheOverridesOnClearsTheOverrideFlags) {
  TRedrawContext context;
  const int overrides[] = {19, 20, 21, 22, 25, 26, 27};
  for (int m : overrides) context.SetDrawingMode(m, true);
  context.SetDrawingMode(23, true);
  context.SetDrawingMode(24, true);

  context.SetDrawingMode(18, false);  // off leaves them
  for (int m : overrides) EXPECT_TRUE(context.IsInDrawingMode(m)) << m;

  context.SetDrawingMode(18, true);
  EXPECT_TRUE(context.IsInDrawingMode(18));
  for (int m : overrides) EXPECT_FALSE(context.IsInDrawingMode(m)) << m;
  // The dash-style override and the running dashes are not among the seven.
  EXPECT_TRUE(context.IsInDrawingMode(23));
  EXPECT_TRUE(context.IsInDrawingMode(24));
}

TEST(RedrawContext, OverrideSettersSetTheirFlags) {
  TRedrawContext context;
  context.SetPenColorOverride({10, 20, 30}, {1, 2, 3});
  context.SetPenSizeOverride(4);
  context.SetFrameOpacityOverride(50, 60);
  context.SetFillPatternOverride(71);
  context.SetFillColorOverride({5, 6, 7}, {8, 9, 10});
  context.SetFillOpacityOverride(30, 40);
  for (int m : {20, 21, 22, 25, 26, 27}) EXPECT_TRUE(context.IsInDrawingMode(m)) << m;
  EXPECT_EQ(context.OverridePenFore(), (PadColor{10, 20, 30}));
  EXPECT_EQ(context.GetPenSizeOverride(), 4);
  EXPECT_EQ(context.OverrideFrameOpacity(), (TOpacityPair{50, 60}));
  EXPECT_EQ(context.GetFillPatternOverride(), 71);
  EXPECT_EQ(context.OverrideFillBack(), (PadColor{8, 9, 10}));

  // A pen pattern of 0 also zeroes the pen size: a frame would not be drawn.
  context.SetPenPatternOverride(0);
  EXPECT_TRUE(context.IsInDrawingMode(19));
  EXPECT_EQ(context.GetPenSizeOverride(), 0);
}

TEST(RedrawContext, LineStyleOverrideIsHandedOutOnlyWhileItsModeIsOn) {
  TRedrawContext context;
  uint8_t selector = 9;
  EXPECT_EQ(context.GetLineStyleOverride(&selector), nullptr);
  EXPECT_EQ(selector, 0);

  TDashRecord rec;
  rec.count = 2;
  rec.positions = {0, 3, 5};
  uint8_t block[kDashRecordSize];
  EncodeDashRecord(rec, block);
  context.SetDrawingMode(18, true);
  context.SetLineStyleOverride(block, 7);
  const uint8_t* out = context.GetLineStyleOverride(&selector);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(std::memcmp(out, block, kDashRecordSize), 0);
  EXPECT_EQ(selector, 7);
  EXPECT_TRUE(context.OwnDashesOn());
  EXPECT_EQ(context.ownDashRecord.count, 2);

  // A damaged block (entry count too large) draws solid.
  block[1] = 200;
  context.SetLineStyleOverride(block, 1);
  EXPECT_EQ(context.ownDashRecord.count, 0);

  context.SetDrawingMode(23, false);
  EXPECT_EQ(context.GetLineStyleOverride(&selector), nullptr);
  EXPECT_EQ(selector, 0);
}

TEST(RedrawContext, KindQuestions) {
  struct Case {
    int32_t kind;
    bool screen, raster, rasterOrDevice, postScript, notPrintOrPicture, render;
  } cases[] = {
      {2, true, true, true, false, true, true},      {3, true, true, true, false, true, true},
      {4, false, true, true, false, true, true},     {6, false, false, false, false, false, true},
      {8, false, false, false, false, false, true},  {9, false, false, false, true, false, true},
      {10, false, false, false, true, false, true},  {12, false, false, false, true, true, true},
      {13, false, false, false, false, true, false}, {14, false, true, true, false, true, true},
      {18, false, false, true, false, true, true},   {19, true, false, true, false, true, true},
  };
  for (const Case& c : cases) {
    TRedrawContext context;
    context.SetContext(c.kind, false);
    EXPECT_EQ(context.IsForDisplayOnScreen(), c.screen) << c.kind;
    EXPECT_EQ(context.IsRasterOutput(), c.raster) << c.kind;
    EXPECT_EQ(context.IsRasterOrDeviceOutput(), c.rasterOrDevice) << c.kind;
    EXPECT_EQ(context.IsPostScriptOutput(), c.postScript) << c.kind;
    EXPECT_EQ(context.IsNotPrintOrPicture(), c.notPrintOrPicture) << c.kind;
    EXPECT_EQ(context.CanDoRendering(), c.render) << c.kind;
    EXPECT_EQ(context.NeedToDrawLoci(), c.kind == 2 || c.kind == 19) << c.kind;
  }
  TContext kinds(11);
  EXPECT_TRUE(kinds.IsRasterDevice());
  EXPECT_TRUE(kinds.IsExportOrTiles());
  EXPECT_FALSE(kinds.IsPrinting());
  EXPECT_TRUE(TContext(10).IsPrinting());
  EXPECT_TRUE(TContext(15).IsPictureDevice());
  EXPECT_FALSE(TContext(7).IsNotPicturePad());
}

TEST(RedrawContext, PrintingStoresPostScriptWhenTheSettingsAskForIt) {
  RedrawContextHooksScope scope;
  static bool postScript = false;
  RedrawContextHooks().printsPostScript = [] { return postScript; };
  TRedrawContext context;
  context.SetContext(8, false);
  EXPECT_EQ(context.GetContextKind(), 8);
  postScript = true;
  context.SetContext(8, false);
  EXPECT_EQ(context.GetContextKind(), 9);
  context.SetContext(10, false);  // stored as it is
  EXPECT_EQ(context.GetContextKind(), 10);
}

TEST(RedrawContext, SavedKindsComeBackInOrder) {
  TRedrawContext context;
  context.RestoreSavedContext();  // empty stack: nothing changes
  EXPECT_EQ(context.GetContextKind(), 2);
  context.SetContext(19, true);
  context.SetContext(8, true);
  EXPECT_EQ(context.SavedContextCount(), 2u);
  context.RestoreSavedContext();
  EXPECT_EQ(context.GetContextKind(), 19);
  context.RestoreSavedContext();
  EXPECT_EQ(context.GetContextKind(), 2);
  context.RestoreSavedContext();
  EXPECT_EQ(context.GetContextKind(), 2);
}

TEST(RedrawContext, SetContextTakesLayerColoursAndTheBackground) {
  RedrawContextHooksScope scope;
  const uint16_t savedOptions = GeneralPreferences().fOptions2;
  GeneralPreferences().fOptions2 &= uint16_t(~kPrefBlackBackground);
  static int toldBlack = -1;
  RedrawContextHooks().defaultLayerColors = [](uint32_t* fill, uint32_t* pen) {
    *fill = 0x00010002;
    *pen = 0x00030004;
  };
  RedrawContextHooks().setBlackBackground = [](bool b) { toldBlack = b; };
  TRecordingDrawPad pad;
  TRedrawContext context(&pad);
  context.SetDrawingMode(8, false);
  context.SetDrawingMode(13, false);
  EXPECT_TRUE(context.SetContext(19, false));
  uint32_t fill = 0, pen = 0;
  context.GetLayerColors(&fill, &pen);
  EXPECT_EQ(fill, 0x00010002u);
  EXPECT_EQ(pen, 0x00030004u);
  EXPECT_TRUE(context.IsInDrawingMode(8));
  EXPECT_TRUE(context.IsInDrawingMode(13));  // a 32-bit device
  EXPECT_EQ(toldBlack, 0);

  GeneralPreferences().fOptions2 |= kPrefBlackBackground;
  pad.SetPen(3, kPadBlack, kPadWhite, 2, 3);
  context.SetContext(19, false);
  TPenRecord record;
  pad.GetPen(&record);
  EXPECT_EQ(record.foreground, kPadWhite);
  EXPECT_EQ(record.background, kPadBlack);
  EXPECT_EQ(record.width, 3);
  EXPECT_EQ(toldBlack, 1);
  // Printing is never drawn on black.
  context.SetContext(8, false);
  EXPECT_EQ(toldBlack, 0);
  GeneralPreferences().fOptions2 = savedOptions;
  ResetColorPalette();
}

TEST(RedrawContext, ACopyStartsWithEmptyStacks) {
  TRedrawContext source;
  source.SetDrawingMode(17, true);
  source.SetContext(19, true);
  source.PushInt(3);
  source.PushInt(4);
  TransformMatrix m;
  source.PushTransform(m, false);
  source.fReferencePoint = {1, 2};
  const uint8_t direction[16] = {1, 2, 3};
  source.SetWallDirection(direction);
  source.fDrawOptions = {1, 1, 70};
  source.StateBlock()[5] = 42;

  TRedrawContext copy(source);
  EXPECT_TRUE(copy.IsInDrawingMode(17));
  EXPECT_EQ(copy.GetContextKind(), 19);
  EXPECT_EQ(copy.SavedContextCount(), 1u);
  EXPECT_EQ(copy.IntCount(), 0u);
  EXPECT_EQ(copy.TransformCount(), 0u);
  EXPECT_EQ(copy.fInterruptedImage, nullptr);
  EXPECT_EQ(copy.fReferencePoint.x, 1e100);
  ASSERT_NE(copy.WallDirection(), nullptr);
  EXPECT_NE(copy.WallDirection(), source.WallDirection());
  EXPECT_EQ(copy.WallDirection()[2], 3);
  EXPECT_EQ(copy.StateBlock()[5], 42);
  EXPECT_EQ(copy.fDrawOptions[2], 40);  // read again by the pass
  copy.RestoreSavedContext();
  EXPECT_EQ(copy.GetContextKind(), 2);
  EXPECT_EQ(source.GetContextKind(), 19);
}

TEST(RedrawContext, StacksAndWallDirection) {
  TRedrawContext context;
  context.PopInt();  // empty: nothing
  context.PushInt(1);
  context.PopInt();
  EXPECT_EQ(context.IntCount(), 0u);
  context.PopTransform();  // empty: a caller error that leaves the stack empty
  EXPECT_EQ(context.TransformCount(), 0u);
  TransformMatrix out;
  EXPECT_FALSE(context.GetTransformAt(0, &out));

  const uint8_t first[16] = {1};
  const uint8_t second[16] = {2};
  context.SetWallDirection(first);
  context.SetWallDirection(second);  // an existing direction stays
  EXPECT_EQ(context.WallDirection()[0], 1);
  context.InvalWallDirection();
  EXPECT_EQ(context.WallDirection(), nullptr);
}

TEST(RedrawContext, PlainScreenPassAndOutputModes) {
  RedrawContextHooksScope scope;
  TRedrawContext context;
  EXPECT_TRUE(context.IsPlainScreenPass());
  EXPECT_FALSE(context.IsInAnyOutputMode());
  for (int mode : {0, 4}) {
    TDrawingModeSaver saver(mode, true, &context);
    EXPECT_FALSE(context.IsPlainScreenPass()) << mode;
    EXPECT_TRUE(context.IsInAnyOutputMode());
  }
  context.SetContext(19, false);
  EXPECT_FALSE(context.IsPlainScreenPass());
  context.SetContext(2, false);
  RedrawContextHooks().editingViewportGroup = [] { return true; };
  EXPECT_FALSE(context.IsPlainScreenPass());

  uint8_t settings[4] = {0, 0, 1, 1};
  context.SetPrintSettings(settings);
  EXPECT_FALSE(context.IsOutputSettingsSwitchOn());
  context.SetContext(18, false);
  EXPECT_TRUE(context.IsOutputSettingsSwitchOn());
  settings[3] = 0;
  EXPECT_FALSE(context.IsOutputSettingsSwitchOn());
}

TEST(RedrawContext, PostScriptDrawFlags) {
  TRedrawContext context;
  const struct {
    int32_t kind;
    bool onDevice, comments;
  } cases[] = {{kOutputScreen, true, false},
               {kOutputPrinting, true, false},
               {kOutputPostScriptPrinting, false, true},
               {kOutputPostScriptComments, true, true},
               {kOutputEPSComments, false, true}};
  for (const auto& c : cases) {
    context.SetContext(c.kind, false);
    bool onDevice = !c.onDevice, comments = !c.comments;
    EXPECT_EQ(context.GetPostScriptDrawFlags(&onDevice, &comments), c.comments) << c.kind;
    EXPECT_EQ(onDevice, c.onDevice) << c.kind;
    EXPECT_EQ(comments, c.comments) << c.kind;
  }
}

TEST(RedrawContext, OnlyEPSOutputSetsUpTheEPSPageTranslation) {
  RedrawContextHooksScope scope;
  static int calls = 0;
  calls = 0;
  RedrawContextHooks().setupEPSTranslation = [] { ++calls; };
  TRedrawContext context;
  for (int32_t kind : {kOutputScreen, kOutputPrinting, kOutputPostScriptPrinting, kOutputPostScriptComments,
                       kOutputEPSComments}) {
    context.SetContext(kind, false);
    context.SetupEPSPageTranslation();
  }
  EXPECT_EQ(calls, 1);
  RedrawContextHooks().setupEPSTranslation = nullptr;
  context.SetupEPSPageTranslation();  // no writer: nothing
}

// Dash styles are drawn as vectors while mode 23 is on or the document's
// font scale (its zoom on screen) is above one half.
TEST(RedrawContext, LargeScaleOrLineStyleFollowsTheDocumentsFontScale) {
  TRedrawContext context;
  TDrawingRecord document;
  TDrawingRecord* saved = gCurrentDrawing;
  const struct {
    bool hasDocument;
    double fontScale;
    bool mode23;
    bool large;
  } cases[] = {
      {false, 0, false, false}, {false, 0, true, true}, {true, 1.0, false, true},
      {true, 0.5, false, false}, {true, 0.25, true, true}, {true, 0.51, false, true},
  };
  for (const auto& c : cases) {
    document.fFontScale = c.fontScale;
    gCurrentDrawing = c.hasDocument ? &document : nullptr;
    context.SetDrawingMode(kModeLineStyleOverride, c.mode23);
    EXPECT_EQ(context.IsLargeScaleOrLineStyle(), c.large) << c.hasDocument << " " << c.fontScale << " " << c.mode23;
  }
  gCurrentDrawing = saved;
}

TEST(RedrawContext, ScreenAbortStateAsksTheKeyOnlyOnScreen) {
  RedrawContextHooksScope scope;
  static bool suppressed = false;
  RedrawContextHooks().userAbortKey = [] { return true; };
  RedrawContextHooks().stopTestsSuppressed = [] { return suppressed; };
  TRedrawContext context;
  bool flag = false;
  context.GetScreenAbortState(flag);
  EXPECT_TRUE(flag);
  flag = false;
  suppressed = true;
  context.GetScreenAbortState(flag);
  EXPECT_FALSE(flag);
  suppressed = false;
  context.SetContext(8, false);
  context.GetScreenAbortState(flag);
  EXPECT_FALSE(flag);
}

TEST(RedrawContext, ObjectDrawnFlat) {
  RedrawContextHooksScope scope;
  static bool preference = false;
  static int renderer = -1;
  RedrawContextHooks().planarDrawingPreference = [] { return preference; };
  RedrawContextHooks().rendererDrawsFlat = [](ObjectHandle) { return renderer; };
  TRedrawContext context;
  // Without the hook an object outside a projected plane is drawn flat.
  EXPECT_TRUE(context.IsObjectDrawnFlat(nullptr));
  RedrawContextHooks().needsNoPlanarProjection = [](ObjectHandle) { return false; };
  context.fDrawOptions[0] = 1;
  EXPECT_FALSE(context.IsObjectDrawnFlat(nullptr));  // preference off
  preference = true;
  EXPECT_TRUE(context.IsObjectDrawnFlat(nullptr));  // the drawing option
  renderer = 0;
  EXPECT_FALSE(context.IsObjectDrawnFlat(nullptr));  // the renderer decides
  context.SetDrawingMode(37, true);
  EXPECT_TRUE(context.IsObjectDrawnFlat(nullptr));
}

TEST(RedrawContextSavers, PutTheirStateBack) {
  TRedrawContext context;
  {
    TDrawingModeSaver remember(12, &context);
    context.SetDrawingMode(12, true);
  }
  EXPECT_FALSE(context.IsInDrawingMode(12));
  {
    TStopCheckSaver stop(false, &context);
    TViewChangeStopSaver view(false, false, &context);  // told not to set
    EXPECT_FALSE(context.fStopCheckEnabled);
    EXPECT_TRUE(context.fViewChangeStopEnabled);
    TRefPlanOffsetSaver offset({5, 6}, &context);
    EXPECT_EQ(context.GetRefPlanOffset().x, 5);
  }
  EXPECT_TRUE(context.fStopCheckEnabled);
  EXPECT_EQ(context.GetRefPlanOffset().x, 0);

  TRecordingDrawPad pad;
  TRedrawContext padded(&pad);
  pad.SetTransferMode(3);
  padded.SetLayerColors(1, 2);
  {
    TLayerDrawStateSaver layer(&padded);
    padded.SetLayerColors(7, 8);
    for (int m : {7, 8, 11}) padded.SetDrawingMode(m, false);
    padded.SetDrawingMode(9, true);
    padded.fDrawOptions = {1, 1, 1};
    pad.SetTransferMode(0);
  }
  uint32_t fill = 0, pen = 0;
  padded.GetLayerColors(&fill, &pen);
  EXPECT_EQ(fill, 1u);
  EXPECT_EQ(pen, 2u);
  for (int m : {7, 8, 11}) EXPECT_TRUE(padded.IsInDrawingMode(m)) << m;
  EXPECT_FALSE(padded.IsInDrawingMode(9));
  EXPECT_EQ(padded.fDrawOptions[2], 40);
  EXPECT_EQ(pad.GetTransferMode(), 3);
}

TEST(RedrawContextSavers, SnapshotWritesBackTheOverridesThatWereOn) {
  TRedrawContext source;
  source.SetDrawingMode(18, true);
  source.SetPenPatternOverride(0);
  source.SetFillColorOverride({1, 2, 3}, {4, 5, 6});
  source.SetDrawingMode(24, true);
  source.GetDashIndex() = 3;
  source.GetDashOffset() = 1.5;
  int crop = 0;
  source.SetCropFillOverride(&crop);
  const TRedrawContextSnapshot snapshot(source);

  TRedrawContext target;
  target.SetPenSizeOverride(9);
  target.SetFillOpacityOverride(10, 10);
  snapshot.Apply(target);
  EXPECT_TRUE(target.IsInDrawingMode(19));
  EXPECT_EQ(target.GetPenSizeOverride(), 0);  // the zero rule
  EXPECT_FALSE(target.IsInDrawingMode(20));
  EXPECT_TRUE(target.IsInDrawingMode(26));
  EXPECT_EQ(target.OverrideFillBack(), (PadColor{4, 5, 6}));
  EXPECT_FALSE(target.IsInDrawingMode(27));
  EXPECT_EQ(target.GetDashIndex(), 3);
  EXPECT_EQ(target.GetDashOffset(), 1.5);
  EXPECT_EQ(target.GetCropFillOverride(), &crop);
}

}  // namespace
