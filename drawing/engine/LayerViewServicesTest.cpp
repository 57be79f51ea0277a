#include "drawing/engine/LayerViewServices.h"

#include "drawing/engine/RenderState.h"
#include "foundation/memory/HandleMemory.h"
#include "host/toolbox/MemoryManager.h"
#include "model/objects/LayerVisibility.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/UndoCommands.h"
#include "drawing/engine/ViewSupport.h"
#include "drawing/engine/InvalidationSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

using namespace objtest;

namespace {

TEST(LayerViewServicesTest, WindowStateNeedsACurrentWindow) {
  TestDocument doc(1);
  ASSERT_NE(GetUnifiedViewState(), nullptr);
  GetUnifiedViewState()->fOn = true;
  EXPECT_TRUE(IsUnifiedViewOn());
  EXPECT_TRUE(IsLayerInUnifiedView(nullptr));  // the active layer, a design layer
  SetPlanRotationActive(true);
  EXPECT_TRUE(IsPlanRotationActive());

  // Window 2 has its own state; an index past the open windows is no window.
  gOpenDocWindowCount = 2;
  gCurrentDocWindowIndex = 2;
  EXPECT_FALSE(IsUnifiedViewOn());
  EXPECT_FALSE(IsPlanRotationActive());
  gCurrentDocWindowIndex = 3;
  EXPECT_EQ(GetUnifiedViewState(), nullptr);
  SetPlanRotationActive(true);  // ignored
  EXPECT_FALSE(IsPlanRotationActive());

  gCurrentDocWindowIndex = 1;
  WriteNodeField(doc.layers[0], kLayerKindOffset, int16_t(2));
  EXPECT_FALSE(IsLayerInUnifiedView(nullptr));  // a sheet layer
  *GetUnifiedViewState() = TUnifiedViewState{};
  SetPlanRotationActive(false);
}

TEST(LayerViewServicesTest, SheetLayersTakeOnlyThePlanView) {
  TestDocument doc(1);
  ClearInvalidDrawingArea();
  alignas(8) ViewSettingsRecord current;
  alignas(8) ViewSettingsRecord perspective;
  perspective.fProjection = kProjectionPerspective;
  EXPECT_TRUE(ApplyViewSettings(perspective, &current, false));
  EXPECT_EQ(current.fProjection, kProjectionPerspective);
  EXPECT_EQ(gInvalidDrawingAreaCalls, 0);

  WriteNodeField(doc.layers[0], kLayerKindOffset, int16_t(2));
  current.fProjection = kProjectionTopPlan;
  EXPECT_FALSE(ApplyViewSettings(perspective, &current, true));
  EXPECT_EQ(current.fProjection, kProjectionTopPlan);
  EXPECT_EQ(gInvalidDrawingAreaCalls, 0);
  EXPECT_FALSE(ApplyViewSettings(perspective, nullptr, true));
}

TEST(LayerViewServicesTest, ScreenRectangleNeedsAUsableMapping) {
  const LayerViewRecord saved = gCurrentLayerViewRecord;
  const WorldRect before(1, 2, 3, 4);
  gViewWorldRect = before;
  struct Case {
    double zoom, originH, originV;
  } cases[] = {{0, 0, 0}, {-1, 0, 0}, {NAN, 0, 0}, {1, INFINITY, 0}, {1, 0, NAN}};
  for (const Case& c : cases) {
    gCurrentLayerViewRecord.fValues[0] = c.zoom;
    gCurrentLayerViewRecord.fValues[1] = c.originH;
    gCurrentLayerViewRecord.fValues[2] = c.originV;
    EXPECT_FALSE(SetViewRectsFromScreenRect(Rect16{0, 0, 10, 10})) << c.zoom;
    EXPECT_EQ(gViewWorldRect.top, before.top);
  }
  gCurrentLayerViewRecord = saved;
}


// A view record that a layer can store: the identity turned by `turn` about
// z (a cosine/sine pair), with a projection and a translation.
ViewSettingsRecord MakeView(int16_t projection, double cosine, double sine, double tz) {
  ViewSettingsRecord v;
  v.fViewMatrix = TransformMatrix();
  double* m = v.fViewMatrix.m;
  m[0] = cosine, m[1] = sine, m[3] = -sine, m[4] = cosine;
  m[11] = tz;
  v.fProjection = projection;
  return v;
}

ViewSettingsRecord StoredView(ObjectHandle layer) {
  ViewSettingsRecord v;
  ReadNodeField(layer, kLayerViewSettingsOffset, &v);
  return v;
}

void SetScale(ObjectHandle layer, double scale) {
  LayerViewRecord r;
  r.fScale = scale;
  WriteNodeField(layer, kLayerViewRecordOffset, r);
}

class UnifiedViewTest : public ::testing::Test {
 protected:
  void TearDown() override {
    RegisterUnifiedViewRequests(false);
    if (GetUnifiedViewState()) *GetUnifiedViewState() = TUnifiedViewState{};
    gCurrentViewSettings = savedView_;
    gCurrentLayerViewRecord = savedRecord_;
  }
  TestDocument doc_{3};

 private:
  ViewSettingsRecord savedView_ = gCurrentViewSettings;
  LayerViewRecord savedRecord_ = gCurrentLayerViewRecord;
};

TEST_F(UnifiedViewTest, LayerScaleAndViewKind) {
  ObjectHandle a = doc_.layers[0], b = doc_.layers[1];
  struct Case {
    double stored;
    double expected;
  } scales[] = {{2.5, 2.5}, {1, 1}, {0, 1}, {-3, 1}, {NAN, 1}, {INFINITY, 1}};
  for (const Case& c : scales) {
    SetScale(b, c.stored);
    EXPECT_EQ(GetLayerScale(b), c.expected) << c.stored;
    gCurrentLayerViewRecord.fScale = c.stored;
    EXPECT_EQ(GetCurrentLayerScale(), c.expected) << c.stored;
  }
  EXPECT_EQ(GetLayerScale(nullptr), 1);
  EXPECT_EQ(GetLayerScale(doc_.header), 1);

  // A view record never set reads as the current view's projection.
  gCurrentViewSettings.fProjection = kProjectionTopPlan;
  EXPECT_EQ(GetLayerViewKind(b), kProjectionTopPlan);
  EXPECT_EQ(GetLayerViewKind(nullptr), kProjectionTopPlan);
  WriteNodeField(b, kLayerViewSettingsOffset, MakeView(kProjectionPerspective, 1, 0, 0));
  EXPECT_EQ(GetLayerViewKind(b), kProjectionPerspective);

  // In unified view a design layer is seen through the source layer, unless
  // option 3 lets every layer keep its own scale.
  SetScale(a, 4);
  SetScale(b, 2);
  WriteNodeField(a, kLayerViewSettingsOffset, MakeView(kProjectionObliqueFull45, 1, 0, 0));
  ASSERT_TRUE(EnterUnifiedView(false, false));
  uint8_t options[kUnifiedOptionCount] = {0, 0, 0, 0, 0, 0};
  SetUnifiedViewOptions(options);
  EXPECT_EQ(GetLayerScale(b), 4);
  EXPECT_EQ(GetLayerViewKind(b), kProjectionObliqueFull45);
  options[kUnifiedOptionSameScaleOnly] = 1;
  SetUnifiedViewOptions(options);
  EXPECT_EQ(GetLayerScale(b), 2);
  EXPECT_FALSE(IsUnifiedViewMemberLayer(b));  // another scale
  SetScale(b, 4 * (1 + 1e-15));
  EXPECT_TRUE(IsUnifiedViewMemberLayer(b));
  WriteNodeField(b, kLayerKindOffset, int16_t(2));
  EXPECT_FALSE(IsUnifiedViewMemberLayer(b));  // a sheet layer
  EXPECT_EQ(GetLayerScale(b), 4 * (1 + 1e-15));
}

TEST_F(UnifiedViewTest, ObjectModelEntriesDefaultToTheEngine) {
  TObjectModelHooks hooks;
  ObjectHandle other = doc_.layers[1];
  SetScale(other, 3);
  gCurrentLayerViewRecord.fScale = 3;
  EXPECT_EQ(hooks.getLayerScale(other), 3);
  EXPECT_EQ(hooks.getCurrentLayerScale(), 3);
  EXPECT_FALSE(hooks.isUnifiedViewOn());
  gCurrentViewSettings.fProjection = kProjectionTopPlan;
  EXPECT_EQ(hooks.getLayerViewKind(other), kProjectionTopPlan);

  // Walks enter a layer of the current scale seen in plan, leave out one of
  // another scale, and enter every layer in unified view.
  ObjectModelHooks() = TObjectModelHooks{};
  EXPECT_TRUE(IsLayerShownForWalk(other));
  SetScale(other, 5);
  EXPECT_FALSE(IsLayerShownForWalk(other));
  ASSERT_TRUE(EnterUnifiedView(false, false));
  EXPECT_TRUE(IsLayerShownForWalk(other));
}

TEST_F(UnifiedViewTest, LayerViewsCarryTheElevationOutsideUnifiedView) {
  ObjectHandle active = doc_.layers[0], other = doc_.layers[1];
  const double e = 10;
  WriteNodeField(other, 504, e);
  WriteNodeField(active, 504, e);
  // Looking along x: view z is model x, so a lift in model z moves view y.
  const ViewSettingsRecord turned = MakeView(kProjectionOrthogonal, 1, 0, 0);
  ViewSettingsRecord side = turned;
  double* m = side.fViewMatrix.m;
  const double rows[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};  // x to view z, y to view x, z to view y
  std::copy(rows, rows + 9, m);
  struct Case {
    const char* what;
    ViewSettingsRecord view;
    double tx, ty, tz;  // the stored translation
  } cases[] = {
      {"plan", turned, 0, 0, e},
      {"side", side, 0, e, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SetLayerViewSettings(other, c.view)) << c.what;
    const ViewSettingsRecord stored = StoredView(other);
    EXPECT_EQ(stored.fViewMatrix.m[9], c.tx) << c.what;
    EXPECT_EQ(stored.fViewMatrix.m[10], c.ty) << c.what;
    EXPECT_EQ(stored.fViewMatrix.m[11], c.tz) << c.what;
    ViewSettingsRecord seen;
    ASSERT_NE(GetLayerViewSettingsInWindow(&seen, other), nullptr);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(seen.fViewMatrix.m[i], c.view.fViewMatrix.m[i]) << c.what << i;
  }

  // Where the elevation does not apply the view is left as it is.
  ObjectHandle symbol = Make(16, 144);
  EnsureContainerEndNode(symbol);
  InsertObject(symbol, kInsertLastChild, active);
  struct Skip {
    const char* what;
    ObjectHandle layer;
    int16_t kind;
    bool elevationInView;
    bool editingSymbol;
    bool exception;
    bool applied;
  } skips[] = {
      {"design layer", other, 1, true, false, true, true},
      {"sheet layer", other, 2, true, false, true, false},
      {"elevation switched off", other, 1, false, false, true, false},
      {"active layer while a symbol is edited", active, 1, true, true, true, false},
      {"active layer without the exception", active, 1, true, true, false, true},
      {"other layer while a symbol is edited", other, 1, true, true, true, true},
  };
  for (const Skip& c : skips) {
    WriteNodeField(c.layer, kLayerKindOffset, c.kind);
    GetUnifiedViewState()->fElevationInView = c.elevationInView;
    GetUnifiedViewState()->fActiveException = c.exception;
    doc_.record.fContainerEditing = c.editingSymbol;
    doc_.record.fEditedContainer = c.editingSymbol ? symbol : nullptr;
    ViewSettingsRecord v = turned;
    EXPECT_EQ(ApplyLayerElevationToView(c.layer, &v, false), c.applied) << c.what;
    EXPECT_EQ(v.fViewMatrix.m[11], c.applied ? e : 0) << c.what;
    WriteNodeField(c.layer, kLayerKindOffset, int16_t(1));
  }
  doc_.record.fContainerEditing = 0;
  doc_.record.fEditedContainer = nullptr;
  *GetUnifiedViewState() = TUnifiedViewState{};

  // Unified view on: the shared view has no elevation.
  ASSERT_TRUE(EnterUnifiedView(false, false));
  ViewSettingsRecord v = turned;
  EXPECT_FALSE(ApplyLayerElevationToView(other, &v, false));
  EXPECT_FALSE(SetLayerViewSettings(doc_.header, turned));  // no layer target
}

bool gCallbackOn = false;
int gCallbacks = 0;

TEST_F(UnifiedViewTest, EnteringAndLeavingCarryTheSharedView) {
  ObjectHandle a = doc_.layers[0], b = doc_.layers[1], hidden = doc_.layers[2];
  const ViewSettingsRecord viewA = MakeView(kProjectionTopPlan, 1, 0, 1);
  const ViewSettingsRecord viewB = MakeView(kProjectionTopPlan, 0, 1, 2);
  const ViewSettingsRecord viewHidden = MakeView(kProjectionTopPlan, 1, 0, 3);
  const ViewSettingsRecord shared = MakeView(kProjectionPerspective, 0, -1, 4);
  auto reset = [&] {
    *GetUnifiedViewState() = TUnifiedViewState{};
    GetUnifiedViewState()->fCallback = [](bool on) { gCallbackOn = on, ++gCallbacks; };
    gCallbacks = 0;
    doc_.record.fActiveLayer = a;
    WriteNodeField(a, kLayerViewSettingsOffset, viewA);
    WriteNodeField(b, kLayerViewSettingsOffset, viewB);
    WriteNodeField(hidden, kLayerViewSettingsOffset, viewHidden);
    WriteNodeField(hidden, kLayerVisibilityOffset, int16_t(-1));
  };
  auto tz = [](ObjectHandle layer) { return StoredView(layer).fViewMatrix.m[11]; };

  for (int keepOwn = 0; keepOwn < 2; ++keepOwn) {
    reset();
    uint8_t options[kUnifiedOptionCount] = {0, 0, 0, uint8_t(keepOwn), 0, 0};
    SetUnifiedViewOptions(options);
    ASSERT_TRUE(SetUnifiedView(true, false, false));
    EXPECT_TRUE(IsUnifiedViewOn());
    EXPECT_EQ(GetUnifiedViewState()->fSourceLayer, a);
    EXPECT_EQ(GetUnifiedViewState()->fSavedView.fViewMatrix.m[11], 1);
    EXPECT_EQ(gCallbacks, 1);
    EXPECT_TRUE(gCallbackOn);
    EXPECT_EQ(gCurrentViewSettings.fViewMatrix.m[11], 1);  // the active layer's view was loaded

    // The user changes the shared view; it lands in the source layer.
    ASSERT_TRUE(SetLayerViewSettings(b, shared));
    EXPECT_EQ(tz(a), 4);
    EXPECT_EQ(tz(b), 2);

    // Another active design layer: the view stays, each layer keeps its own.
    doc_.record.fActiveLayer = b;
    ASSERT_TRUE(EnterUnifiedView(false, false));
    EXPECT_EQ(GetUnifiedViewState()->fSourceLayer, b);
    EXPECT_EQ(tz(a), 1);   // its own view back
    EXPECT_EQ(tz(b), 4);   // shows the shared view
    EXPECT_EQ(GetUnifiedViewState()->fSavedView.fViewMatrix.m[11], 2);
    EXPECT_EQ(gCurrentViewSettings.fViewMatrix.m[11], 4);
    EXPECT_EQ(gCallbacks, 1);  // no switch

    LeaveUnifiedView(false);
    EXPECT_FALSE(IsUnifiedViewOn());
    EXPECT_EQ(GetUnifiedViewState()->fSourceLayer, nullptr);
    EXPECT_EQ(gCallbacks, 2);
    EXPECT_FALSE(gCallbackOn);
    if (keepOwn) {
      EXPECT_EQ(tz(a), 1);
      EXPECT_EQ(tz(b), 2);  // the lender's own view back
    } else {
      EXPECT_EQ(tz(a), 4);  // every visible member takes the shared view
      EXPECT_EQ(tz(b), 4);
    }
    EXPECT_EQ(tz(hidden), 3);  // an invisible layer is left alone
    EXPECT_EQ(gCurrentViewSettings.fViewMatrix.m[11], tz(b));
  }

  // Leaving while off, or entering from a sheet layer, changes nothing.
  reset();
  LeaveUnifiedView(true);
  EXPECT_EQ(gCallbacks, 0);
  WriteNodeField(a, kLayerKindOffset, int16_t(2));
  EXPECT_FALSE(EnterUnifiedView(true, false));
  EXPECT_FALSE(IsUnifiedViewOn());
  WriteNodeField(a, kLayerKindOffset, int16_t(1));

  // keepSettings keeps the view the state already holds.
  reset();
  GetUnifiedViewState()->fSavedView = viewHidden;
  ASSERT_TRUE(EnterUnifiedView(false, true));
  EXPECT_EQ(GetUnifiedViewState()->fSavedView.fViewMatrix.m[11], 3);
}

TEST_F(UnifiedViewTest, OptionsAndRedraws) {
  EXPECT_EQ(std::vector<uint8_t>(GetUnifiedViewState()->fOptions, GetUnifiedViewState()->fOptions + 6),
            (std::vector<uint8_t>{0, 0, 1, 0, 0, 0}));  // a new window
  uint8_t options[kUnifiedOptionCount];
  GetUnifiedViewOptions(options);
  EXPECT_EQ(std::vector<uint8_t>(options, options + 6), (std::vector<uint8_t>{1, 1, 1, 0, 0, 0}));  // no record

  ClearInvalidDrawingArea();
  ASSERT_TRUE(EnterUnifiedView(true, false));
  EXPECT_EQ(gInvalidDrawingAreaCalls, 1);
  struct Case {
    int option;
    bool redraws;
  } cases[] = {{kUnifiedOption2DOnlyDrawn, true},         {kUnifiedOptionActiveLayer2DOnly, true},
               {kUnifiedOptionSameScaleOnly, true},       {kUnifiedOptionSix, true},
               {kUnifiedOptionLayersKeepOwnView, false},  {kUnifiedOptionKeepElevationPoint, false}};
  for (const Case& c : cases) {
    std::copy(GetUnifiedViewState()->fOptions, GetUnifiedViewState()->fOptions + 6, options);
    options[c.option] ^= 1;
    ASSERT_TRUE(SetUnifiedViewOptions(options));
    uint8_t read[kUnifiedOptionCount];
    GetUnifiedViewOptions(read);  // the document keeps them
    EXPECT_EQ(std::vector<uint8_t>(read, read + 6), std::vector<uint8_t>(options, options + 6)) << c.option;
    ClearInvalidDrawingArea();
    ASSERT_TRUE(EnterUnifiedView(false, false));  // entered again, as the options dialog does
    EXPECT_EQ(gInvalidDrawingAreaCalls, c.redraws ? 1 : 0) << c.option;
  }
  // One record, with the stored form.
  int records = 0;
  ObjectHandle record = nullptr;
  for (ObjectHandle h = GetNodeAuxList(doc_.header); h; h = GetNodeNext(h)) {
    uint32_t tag = 0;
    if (ReadNodeField(h, 40, &tag) && tag == kUnifiedViewOptionsTag) ++records, record = h;
  }
  ASSERT_EQ(records, 1);
  int16_t version = 0;
  uint16_t flags = 0;
  ReadNodeField(record, 44, &version);
  ReadNodeField(record, 46, &flags);
  EXPECT_EQ(version, 2);
  EXPECT_EQ(flags, 0x0100 | 0x1000 | 0x0400 | 0x0800 | 0x2000);  // option 3 toggled off

  // A record too short to hold the options reads as absent and is replaced.
  const int8_t state = HGetState(record);
  HUnlock(record);
  ASSERT_TRUE(ResizeHandle(record, 46));
  HSetState(record, state);
  GetUnifiedViewOptions(options);
  EXPECT_EQ(std::vector<uint8_t>(options, options + 6), (std::vector<uint8_t>{1, 1, 1, 0, 0, 0}));
  const uint8_t none[kUnifiedOptionCount] = {};
  ASSERT_TRUE(SetUnifiedViewOptions(none));
  GetUnifiedViewOptions(options);
  EXPECT_EQ(std::vector<uint8_t>(options, options + 6), (std::vector<uint8_t>(6, 0)));

  // Without a window nothing is entered, but the document still keeps them.
  gCurrentDocWindowIndex = 0;
  uint8_t all[kUnifiedOptionCount] = {1, 1, 1, 1, 1, 1};
  EXPECT_TRUE(SetUnifiedViewOptions(all));
  GetUnifiedViewOptions(options);
  EXPECT_EQ(options[5], 1);
  EXPECT_FALSE(EnterUnifiedView(true, false));
  gCurrentDocWindowIndex = 1;
}

TEST_F(UnifiedViewTest, LightSettingsTravelWithTheSharedView) {
  ObjectHandle a = doc_.layers[0], b = doc_.layers[1];
  auto light = [](ObjectHandle layer) {
    TLayerLightRecord r;
    ReadNodeField(layer, kLayerLightRecordOffset, &r);
    int32_t value = 0;
    ReadNodeField(layer, kLayerViewValueOffset, &value);
    const double ambient = r.fAmbient;
    return std::pair<double, int32_t>(ambient, value);
  };
  auto setLight = [](ObjectHandle layer, double ambient, int32_t value) {
    TLayerLightRecord r;
    r.fAmbient = ambient;
    WriteNodeField(layer, kLayerLightRecordOffset, r);
    WriteNodeField(layer, kLayerViewValueOffset, value);
  };
  setLight(a, 0.1, 11);
  setLight(b, 0.2, 22);
  ASSERT_TRUE(EnterUnifiedView(false, false));
  const double savedAmbient = GetUnifiedViewState()->fSavedLight.fAmbient;
  EXPECT_EQ(savedAmbient, 0.1);
  setLight(a, 0.9, 99);  // the shared light changes in the source layer
  const double ownAmbient = GetLayerLightRecord(b).fAmbient;
  EXPECT_EQ(ownAmbient, 0.2);  // option 3: each layer its own
  doc_.record.fActiveLayer = b;
  ASSERT_TRUE(EnterUnifiedView(false, false));
  EXPECT_EQ(light(a), (std::pair<double, int32_t>(0.1, 11)));  // its own back
  EXPECT_EQ(light(b), (std::pair<double, int32_t>(0.9, 99)));  // the shared light
  EXPECT_EQ(GetUnifiedViewState()->fSavedViewValue, 22);
  // Without option 4 every visible member takes the shared settings.
  uint8_t options[kUnifiedOptionCount] = {0, 0, 0, 0, 0, 0};
  SetUnifiedViewOptions(options);
  LeaveUnifiedView(false);
  EXPECT_EQ(light(a), (std::pair<double, int32_t>(0.9, 99)));
  // A fresh record where a layer has none; setting needs a layer.
  const double freshAmbient = GetLayerLightRecord(nullptr).fAmbient;
  EXPECT_EQ(freshAmbient, 0.35);
  EXPECT_FALSE(SetLayerLightRecord(nullptr, TLayerLightRecord{}));
}

TEST_F(UnifiedViewTest, ViewPartsOfALayerAndTheirSaver) {
  ObjectHandle a = doc_.layers[0];
  WriteNodeField(a, kLayerViewSettingsOffset, MakeView(kProjectionTopPlan, 1, 0, 0));
  SetLayerRenderMode(a, 5);
  SetLayerProjection(a, kProjectionOrthogonal);
  EXPECT_EQ(StoredView(a).fRenderMode, 5);
  EXPECT_EQ(GetLayerProjection(a), kProjectionOrthogonal);
  {
    TLayerRenderModeSaver saver(a);
    SetLayerRenderMode(a, 9);
    EXPECT_EQ(GetLayerRenderMode(a), 9);
  }
  EXPECT_EQ(GetLayerRenderMode(a), 5);
  TransformMatrix m = MakeView(kProjectionTopPlan, 0, 1, 0).fViewMatrix;
  SetLayerViewMatrix(a, m);
  EXPECT_EQ(GetLayerViewMatrix(a).m[1], 1);
  // Without a layer the current view answers and nothing is written.
  gCurrentViewSettings.fRenderMode = 3;
  EXPECT_EQ(GetLayerRenderMode(nullptr), 3);
  SetLayerRenderMode(nullptr, 7);
  EXPECT_EQ(gCurrentViewSettings.fRenderMode, 3);
}

TEST_F(UnifiedViewTest, WhichObjectsAreDrawnInUnifiedView) {
  ObjectHandle line = MakeLine(), other = MakeLine(), extrude = Make(kExtrudeNode, 200);
  InsertObject(line, kInsertLastChild, doc_.layers[0]);
  InsertObject(other, kInsertLastChild, doc_.layers[1]);
  ObjectHandle group = MakeGroup(), group3D = MakeGroup();
  InsertObject(group, kInsertLastChild, doc_.layers[0]);
  InsertObject(group3D, kInsertLastChild, doc_.layers[0]);
  EnsureContainerEndNode(extrude);
  InsertObject(extrude, kInsertLastChild, group3D);
  struct Case {
    const char* what;
    bool on;
    int16_t projection;
    uint8_t option1, option2;
    ObjectHandle object;
    bool drawn;
  } cases[] = {
      {"off", false, kProjectionOrthogonal, 0, 0, line, true},
      {"in the plan", true, kProjectionTopPlan, 0, 0, line, true},
      {"2D only outside the plan", true, kProjectionOrthogonal, 0, 0, line, false},
      {"a 2D group", true, kProjectionOrthogonal, 0, 0, group, false},
      {"a group with a 3D part", true, kProjectionOrthogonal, 0, 0, group3D, true},
      {"a 3D object", true, kProjectionOrthogonal, 0, 0, extrude, true},
      {"a layer", true, kProjectionOrthogonal, 0, 0, doc_.layers[1], true},
      {"option 1", true, kProjectionOrthogonal, 1, 0, other, true},
      {"option 2: the active layer's", true, kProjectionOrthogonal, 1, 1, line, true},
      {"option 2: another layer's", true, kProjectionOrthogonal, 1, 1, other, false},
  };
  for (const Case& c : cases) {
    TUnifiedViewState* state = GetUnifiedViewState();
    state->fOn = c.on;
    state->fOptions[kUnifiedOption2DOnlyDrawn] = c.option1;
    state->fOptions[kUnifiedOptionActiveLayer2DOnly] = c.option2;
    gCurrentViewSettings.fProjection = c.projection;
    EXPECT_EQ(ShouldDrawObjectInUnifiedView(c.object), c.drawn) << c.what;
  }
  // Tools: option 1 or the plan allow every tool; otherwise the tool decides.
  GetUnifiedViewState()->fOptions[kUnifiedOption2DOnlyDrawn] = 0;
  EXPECT_FALSE(IsToolAllowedInUnifiedView(false));
  EXPECT_TRUE(IsToolAllowedInUnifiedView(true));
  gCurrentViewSettings.fProjection = kProjectionTopPlan;
  EXPECT_TRUE(IsToolAllowedInUnifiedView(false));
  gCurrentDocWindowIndex = 0;
  EXPECT_FALSE(ShouldDrawObjectInUnifiedView(line));  // no state
  gCurrentDocWindowIndex = 1;
}

TEST_F(UnifiedViewTest, RequestsSwitchItOffAndSaversPutItBack) {
  ASSERT_TRUE(EnterUnifiedView(false, false));
  {
    TUnifiedViewSuspender suspend;
    EXPECT_FALSE(IsUnifiedViewOn());
    TUnifiedViewElevationSaver elevation(false);
    TUnifiedViewExceptionSaver exception(false);
    EXPECT_FALSE(GetUnifiedViewState()->fElevationInView);
    EXPECT_FALSE(GetUnifiedViewState()->fActiveException);
  }
  EXPECT_TRUE(IsUnifiedViewOn());
  EXPECT_TRUE(GetUnifiedViewState()->fElevationInView);
  EXPECT_TRUE(HasUnifiedViewChanged());
  ClearUnifiedViewChanged();
  EXPECT_FALSE(HasUnifiedViewChanged());

  // The active layer becomes a sheet layer: the layer request switches it off.
  WriteNodeField(doc_.layers[0], kLayerKindOffset, int16_t(2));
  gRequestDispatcher().SendRequest(MakeRequestCode("LAYR"), 0);
  EXPECT_FALSE(IsUnifiedViewOn());
  WriteNodeField(doc_.layers[0], kLayerKindOffset, int16_t(1));
  // Closing the document switches it off without a redraw.
  ASSERT_TRUE(EnterUnifiedView(false, false));
  ClearInvalidDrawingArea();
  gRequestDispatcher().SendRequest(MakeRequestCode("DCLS"), 0);
  EXPECT_FALSE(IsUnifiedViewOn());
  EXPECT_EQ(gInvalidDrawingAreaCalls, 0);
  // While off the requests are not listened to.
  const size_t handlers = gRequestDispatcher().HandlerCount();
  ASSERT_TRUE(EnterUnifiedView(false, false));
  EXPECT_EQ(gRequestDispatcher().HandlerCount(), handlers + 5);
  LeaveUnifiedView(false);
  EXPECT_EQ(gRequestDispatcher().HandlerCount(), handlers);
}

TEST_F(UnifiedViewTest, DeletingTheSourceLayerHandsTheViewOnAndTogglingIsUndoable) {
  ObjectHandle b = doc_.layers[1], c = doc_.layers[2];
  doc_.record.fActiveLayer = b;
  ASSERT_TRUE(EnterUnifiedView(false, false));
  RetargetUnifiedViewSource(doc_.layers[0]);  // not the source
  EXPECT_EQ(GetUnifiedViewState()->fSourceLayer, b);
  doc_.record.fActiveLayer = c;  // the layer being deleted is no longer active
  RetargetUnifiedViewSource(b);
  EXPECT_EQ(GetUnifiedViewState()->fSourceLayer, c);
  EXPECT_TRUE(IsUnifiedViewOn());
  LeaveUnifiedView(false);

  InstallDrawingEngineHooks();
  ToggleUnifiedViewWithUndo();
  EXPECT_TRUE(IsUnifiedViewOn());
  UndoCommand();
  EXPECT_FALSE(IsUnifiedViewOn());
  RedoCommand();
  EXPECT_TRUE(IsUnifiedViewOn());
}


// The light subsystem's part of a layer, kept here for the tests.
struct TFakeLayerLight {
  int32_t values[3] = {kDefaultLayerLightValues[0], kDefaultLayerLightValues[1], kDefaultLayerLightValues[2]};
  TBackgroundRenderSetting background;
  TRenderSettingsRecords settings;
};
std::map<ObjectHandle, TFakeLayerLight> gFakeLights;

class UnifiedViewCarryTest : public UnifiedViewTest {
 protected:
  void SetUp() override {
    gFakeLights.clear();
    TUnifiedViewHooks& h = UnifiedViewHooks();
    h.getLightValues = [](ObjectHandle l, int32_t out[3]) { std::copy_n(gFakeLights[l].values, 3, out); };
    h.setLightValues = [](ObjectHandle l, const int32_t v[3]) { std::copy_n(v, 3, gFakeLights[l].values); };
    h.getBackground = [](ObjectHandle l, TBackgroundRenderSetting* out) { *out = gFakeLights[l].background; };
    h.setBackground = [](ObjectHandle l, const TBackgroundRenderSetting& b) { gFakeLights[l].background = b; };
    h.getRenderSettings = [](ObjectHandle l, TRenderSettingsRecords* out) { *out = gFakeLights[l].settings; };
    h.setRenderSettings = [](ObjectHandle l, const TRenderSettingsRecords& r) { gFakeLights[l].settings = r; };
  }
  void TearDown() override {
    UnifiedViewHooks() = TUnifiedViewHooks{};
    UnifiedViewTest::TearDown();
  }
  static std::vector<int32_t> Values(ObjectHandle l) {
    return {gFakeLights[l].values[0], gFakeLights[l].values[1], gFakeLights[l].values[2]};
  }
};

TEST_F(UnifiedViewCarryTest, LightValuesBackgroundAndRenderSettingsTravelWithTheView) {
  ObjectHandle a = doc_.layers[0], b = doc_.layers[1];
  gFakeLights[a] = {{1, 2, 3}, {1, {7, 0}}, {{{1}, {2}}}};
  gFakeLights[b] = {{4, 5, 6}, {2, {0, 0}}, {{{9}, {}}}};
  ASSERT_TRUE(EnterUnifiedView(false, false));
  EXPECT_EQ(GetUnifiedViewState()->fSavedLightValues[1], 2);
  EXPECT_EQ(GetUnifiedViewState()->fSavedBackground.fKind, 1);
  // The active layer changes: a gets its own back, b shows the shared ones.
  gFakeLights[a].values[0] = 100;  // the shared light changed meanwhile
  doc_.record.fActiveLayer = b;
  ASSERT_TRUE(EnterUnifiedView(false, false));
  EXPECT_EQ(Values(a), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Values(b), (std::vector<int32_t>{100, 2, 3}));
  EXPECT_EQ(gFakeLights[b].background.fReferences[0], 7);
  EXPECT_EQ(gFakeLights[b].settings.fRecords[0], std::vector<uint8_t>{1});
  EXPECT_EQ(GetUnifiedViewState()->fSavedRenderSettings.fRecords[0], std::vector<uint8_t>{9});
  // Read and set through the view source layer: b while unified view is on
  // without option 3.
  uint8_t options[kUnifiedOptionCount] = {0, 0, 0, 0, 0, 0};
  SetUnifiedViewOptions(options);
  EXPECT_EQ(GetLayerLightValue1(a), 100);
  SetLayerLightValue3(a, 42);
  EXPECT_EQ(gFakeLights[b].values[2], 42);
  // Leaving hands the members the shared light and background, but each
  // keeps its own render settings.
  LeaveUnifiedView(false);
  EXPECT_EQ(Values(a), (std::vector<int32_t>{100, 2, 42}));
  EXPECT_EQ(gFakeLights[a].background.fKind, 1);
  EXPECT_EQ(gFakeLights[a].settings.fRecords[0], std::vector<uint8_t>{1});
  // Without a light subsystem the defaults answer and nothing is stored.
  UnifiedViewHooks() = TUnifiedViewHooks{};
  EXPECT_EQ(GetLayerLightValue1(a), 3400);
  SetLayerLightValue1(a, 5);
  EXPECT_EQ(GetLayerLightValue3(a), 100);
}

TEST_F(UnifiedViewCarryTest, TheDocumentFlagTheToolAndTheRenderModeFollowTheSwitch) {
  static int reselected = 0, recordsRefreshed = 0;
  static std::vector<int16_t> appliedTo;
  reselected = recordsRefreshed = 0;
  appliedTo.clear();
  TUnifiedViewHooks& h = UnifiedViewHooks();
  h.currentToolAllowsOtherViews = [] { return false; };
  h.reselectCurrentTool = [] { ++reselected; };
  h.applyWindowRenderMode = [](int16_t window) { appliedTo.push_back(window); };
  h.refreshLayerRenderRecords = [] { ++recordsRefreshed; };
  // A tool of Top/Plan only is selected again once a 3D view is shared.
  gCurrentViewSettings.fProjection = kProjectionOrthogonal;
  ASSERT_TRUE(EnterUnifiedView(false, false));
  EXPECT_EQ(doc_.record.fViewFlags & kViewFlagUnifiedView, kViewFlagUnifiedView);
  EXPECT_EQ(reselected, 1);
  EXPECT_EQ(appliedTo, std::vector<int16_t>{1});
  ASSERT_TRUE(EnterUnifiedView(false, false));  // already on: nothing again
  EXPECT_EQ(reselected, 1);
  LeaveUnifiedView(false);
  EXPECT_EQ(doc_.record.fViewFlags & kViewFlagUnifiedView, 0);
  EXPECT_EQ(recordsRefreshed, 1);
  EXPECT_EQ(appliedTo.size(), 2u);
  // A sheet layer made active switches it off and puts back the flag the
  // document had before.
  for (uint16_t before : {uint16_t(0), kViewFlagUnifiedView}) {
    doc_.record.fViewFlags = uint16_t(0x10 | before);
    ASSERT_TRUE(EnterUnifiedView(false, false));
    WriteNodeField(doc_.layers[0], kLayerKindOffset, int16_t(2));
    gRequestDispatcher().SendRequest(MakeRequestCode("LAYR"), 0);
    EXPECT_FALSE(IsUnifiedViewOn());
    EXPECT_EQ(doc_.record.fViewFlags, uint16_t(0x10 | before)) << before;
    WriteNodeField(doc_.layers[0], kLayerKindOffset, int16_t(1));
  }
}

}  // namespace
