// LLDrwObject's decisions (class visibility, culling, types that draw
// nothing, the layer loop's pre-pass, the stroke seed) and the layer loop,
// on a recording pad that maps h = x, v = -y.
#include "drawing/engine/ObjectDrawing.h"

#include "drawing/engine/ObjectWalkFixture.h"
#include "drawing/engine/LayerDrawing.h"
#include "drawing/engine/RenderState.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/engine/TransformedDrawing.h"
#include "foundation/platform/CycleTimers.h"
#include "foundation/records/RenderRecords.h"
#include "sdk/callbacks/ShapeTransformCallbacks.h"
#include "drawing/objects/ProgramRandom.h"
#include "host/toolbox/MemoryManager.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/LayerVisibility.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"
#include "model/support/ObjectNames.h"
#include "model/undo/NameTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Op = TRecordingDrawPad::Op;

class ObjectDrawingTest : public ObjectWalkFixture {};

TEST_F(ObjectDrawingTest, AShownRectangleIsFilledAndFramed) {
  ObjectHandle r = Rect(WorldRect(20, -10, -10, 30));
  const Rect16 clip{-50, -50, 50, 50};
  EXPECT_TRUE(LLDrwObject(r, &clip));
  EXPECT_EQ(screen.pad.CallsOf(Op::FillRect).size(), 1u);
  EXPECT_EQ(screen.pad.CallsOf(Op::FrameRect).size(), 1u);
  EXPECT_EQ(gInObjectDraw, 0);
  EXPECT_EQ(gCullWithMargin, 0);
}

TEST_F(ObjectDrawingTest, DecisionsThatDrawNothing) {
  struct Case {
    const char* what;
    int type;               // 0: a rectangle
    bool shown;             // state bit 14
    bool prePass;           // drawing mode 34
    Rect16 clip;
    bool expected;
  } cases[] = {
      {"shown rectangle", 0, true, false, {-50, -50, 50, 50}, true},
      {"hidden, no class: invisible", 0, false, false, {-50, -50, 50, 50}, false},
      {"culled: outside the clip", 0, true, false, {60, 60, 90, 90}, false},
      {"pre-pass skips rectangles", 0, true, true, {-50, -50, 50, 50}, false},
      {"layer draws nothing itself", kLayerNode, true, false, {-50, -50, 50, 50}, false},
      {"type 7 draws nothing", 7, true, false, {-50, -50, 50, 50}, false},
      {"type 96 draws nothing", 96, true, false, {-50, -50, 50, 50}, false},
  };
  for (const Case& c : cases) {
    ObjectHandle h = nullptr;
    if (c.type == 0) {
      h = Rect(WorldRect(20, -10, -10, 30));
    } else {
      NewObjectNode(200, c.type, false, &h);
    }
    if (c.shown) {
      NodeOf(h)->fState |= kNodeVisible;
    } else {
      NodeOf(h)->fState &= uint16_t(~kNodeVisible);
    }
    screen.context.SetMode(34, c.prePass);
    screen.pad.calls.clear();
    EXPECT_EQ(LLDrwObject(h, &c.clip), c.expected) << c.what;
    if (!c.expected) {
      EXPECT_EQ(Drawn(), 0u) << c.what;
      // The clip was left as it was found.
      EXPECT_TRUE(screen.pad.CallsOf(Op::SetClip).empty()) << c.what;
    }
    if (c.type != 0) DisposeObjectTree(h);
  }
  screen.context.SetMode(34, false);
}

TEST_F(ObjectDrawingTest, TheStrokeGeneratorIsSeededWithTheObject) {
  ObjectHandle r = Rect(WorldRect(20, -10, -10, 30));
  LLDrwObject(r, nullptr);
  const int first = ProgramRand();
  LLDrwObject(r, nullptr);
  EXPECT_EQ(ProgramRand(), first);
  ProgramSRand(HandleToId(r));
  EXPECT_EQ(ProgramRand(), first);
  // The program's own 15-bit sequence.
  ProgramSRand(1);
  EXPECT_EQ(ProgramRand(), 16838);
  EXPECT_EQ(ProgramRand(), 5758);
}

TEST_F(ObjectDrawingTest, TheLayerLoopDrawsShownObjectsOfThePass) {
  Rect(WorldRect(20, -10, -10, 30));
  ObjectHandle hidden = Rect(WorldRect(40, 40, 30, 50));
  NodeOf(hidden)->fState &= uint16_t(~kNodeVisible);
  // A polygon of three corners.
  Polygon({WorldPt(0, 0), WorldPt(20, 0), WorldPt(0, 20)});

  DrawVisibleLayers(Rect16{-50, -50, 50, 50});
  // The rectangle's frame and the polygon's frame; the hidden one not.
  EXPECT_EQ(screen.pad.CallsOf(Op::FrameRect).size(), 1u);
  const auto frames = screen.pad.CallsOf(Op::FramePoly);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].points.size(), 4u);  // closed
  EXPECT_EQ(frames[0].points[1], (Point16{0, 20}));

  // Without the objects of the pass nothing is drawn.
  screen.pad.calls.clear();
  screen.context.SetMode(11, false);
  DrawVisibleLayers(Rect16{-50, -50, 50, 50});
  EXPECT_EQ(Drawn(), 0u);
}

TEST_F(ObjectDrawingTest, WallsAndGroupsDrawTheirShownParts) {
  for (int type : {kWallNode, kGroupNode}) {
    ObjectHandle container = nullptr;
    NewObjectNode(kGroupNodeSize, type, false, &container);
    EnsureContainerEndNode(container);
    NodeOf(container)->fState |= kNodeVisible;
    ObjectHandle part = Rect(WorldRect(20, -10, -10, 30));
    UnlinkObject(part);
    InsertObject(part, kInsertLastChild, container);
    screen.pad.calls.clear();
    EXPECT_TRUE(LLDrwObject(container, nullptr)) << type;
    EXPECT_EQ(screen.pad.CallsOf(Op::FrameRect).size(), 1u) << type;
    // In plan only: a wall seen in 3D draws no parts here.
    gCurrentViewProjection = 1;
    screen.pad.calls.clear();
    LLDrwObject(container, nullptr);
    EXPECT_EQ(screen.pad.CallsOf(Op::FrameRect).size(), type == kWallNode ? 0u : 1u) << type;
    gCurrentViewProjection = 6;
    DisposeObjectTree(container);
  }
}

TEST_F(ObjectDrawingTest, TheDrawingGoesIntoAPluginsPort) {
  Rect(WorldRect(20, -10, -10, 30));
  TRecordingDrawPad port;
  TRedrawContext* context = gRedrawContext;
  EXPECT_FALSE(DrawDrawingIntoPort(nullptr, Rect16{-50, -50, 50, 50}, false));
  EXPECT_FALSE(DrawDrawingIntoPort(&port, Rect16{}, false));
  ASSERT_TRUE(DrawDrawingIntoPort(&port, Rect16{-50, -50, 50, 50}, true));
  EXPECT_EQ(port.CallsOf(Op::FrameRect).size(), 1u);
  EXPECT_EQ(port.CallsOf(Op::EraseRect).size(), 1u);
  EXPECT_EQ(port.GetCanvasColor(), kPadBlack);
  // Nothing reached the window's pad; the globals are back.
  EXPECT_TRUE(screen.pad.CallsOf(Op::FrameRect).empty());
  EXPECT_EQ(gDrawPad, &screen.pad);
  EXPECT_EQ(gRedrawContext, context);
  int32_t h = 1, v = 1;
  port.GetDeviceOrigin(&h, &v);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(v, 0);
}

ObjectHandle gGreyClass = nullptr;

TEST_F(ObjectDrawingTest, ObjectsOfAGreyedClassAreDrawnGrey) {
  NewObjectNode(120, kClassNode, false, &gGreyClass);
  NodeOf(gGreyClass)->fRefNumber = 9;
  WriteNodeField(gGreyClass, kClassVisibilityOffset, int8_t(kGrayed));
  ObjectModelHooks().refNumberToHandle = [](int32_t ref) { return ref == 9 ? gGreyClass : ObjectHandle(nullptr); };
  ObjectHandle r = Rect(WorldRect(20, -10, -10, 30));
  NodeOf(r)->fClass = 9;
  NodeOf(r)->fPenFore = 255;  // black
  DrawVisibleLayers(Rect16{-50, -50, 50, 50});
  const auto pens = screen.pad.CallsOf(Op::SetPen);
  ASSERT_FALSE(pens.empty());
  EXPECT_TRUE(AnyGreyPen()) << "the black pen came out grey";
  EXPECT_FALSE(screen.context.redrawToGray);
  // A context that refuses greying draws it black.
  screen.pad.calls.clear();
  screen.context.refusesGray = true;
  DrawVisibleLayers(Rect16{-50, -50, 50, 50});
  EXPECT_FALSE(AnyGreyPen());
  ObjectModelHooks() = TObjectModelHooks{};
  DisposeObjectTree(gGreyClass);
}

TEST_F(ObjectDrawingTest, APolygonCountBeyondItsNodeDrawsNothing) {
  ObjectHandle poly = nullptr;
  CreatePolygonObject(&poly, 2, false, false, false, 0);
  WriteNodeField(poly, 90, int16_t(3000));
  NodeOf(poly)->fState |= kNodeVisible;
  EXPECT_FALSE(LLDrwObject(poly, nullptr));
  DisposeObjectTree(poly);
}

// Records the optional-content sections a PDF pad would write.
class TSectionPad : public TRecordingDrawPad {
 public:
  bool BeginOptionalContent(const TXString& name, uint8_t kind) override {
    std::string text(name.GetLength() + 1, '\0');
    name.CopyToCString(text.data());
    text.resize(name.GetLength());
    sections.push_back((kind == kPDFLayerContent ? "layer " : "class ") + text);
    return true;
  }
  void EndOptionalContent() override { sections.push_back("end"); }
  std::vector<std::string> sections;
};

TEST_F(ObjectDrawingTest, ExportedLayersAndClassesGoIntoTheirPDFLayers) {
  ASSERT_TRUE(EnsureDocumentNameTables(&fRecord));
  ObjectHandle doorClass = nullptr;
  NewObjectNode(120, kClassNode, false, &doorClass);
  const int32_t classRef = AssignObjectRefNumber(doorClass);
  const int32_t layerRef = AssignObjectRefNumber(fLayer);
  ASSERT_TRUE(AddNameTableEntry(PStr63("Doors"), classRef));
  ASSERT_TRUE(AddNameTableEntry(PStr63("Ground"), layerRef));
  NodeOf(Rect(WorldRect(20, -10, -10, 30)))->fClass = classRef;
  Rect(WorldRect(40, 0, 30, 10));  // of no class
  TSectionPad pdf;
  TDrawPad* savedPad = gDrawPad;
  gDrawPad = &pdf;
  const Rect16 area{-50, -50, 50, 50};
  // Not a PDF export: no sections.
  DrawVisibleLayers(area);
  EXPECT_TRUE(pdf.sections.empty());
  struct Case {
    TPDFExportOptions options;
    std::vector<std::string> sections;
  };
  for (const Case& c : {Case{{1, 1}, {"layer Ground", "class Doors", "end", "end"}},
                        Case{{0, 1}, {"class Doors", "end"}}, Case{{1, 0}, {"layer Ground", "end"}}}) {
    pdf.sections.clear();
    screen.context.SetPDFExportOptions(&c.options);
    DrawVisibleLayers(area);
    EXPECT_EQ(pdf.sections, c.sections);
  }
  screen.context.SetPDFExportOptions(nullptr);
  gDrawPad = savedPad;
  DisposeObjectTree(doorClass);
}

// A pad that keeps its own clip stack.
class TClipStackPad : public TRecordingDrawPad {
 public:
  bool PushClip() override {
    stack.emplace_back();
    GetClipRgn(&stack.back());
    ++pushes;
    return true;
  }
  bool PopClip() override {
    if (stack.empty()) return false;
    SetClipRgn(&stack.back());
    stack.pop_back();
    return true;
  }
  std::vector<TRegion> stack;
  int pushes = 0;
};

struct TSeenWhileDrawn {
  Rect32 padClip;
  Rect16 clip;
  bool clipGiven = false;
};
TSeenWhileDrawn gSeen;

bool RecordClipWhileDrawn(ObjectHandle, int, const Rect16* clip) {
  gDrawPad->GetClipBounds(&gSeen.padClip);
  gSeen.clipGiven = clip != nullptr;
  if (clip) gSeen.clip = *clip;
  return true;
}

TEST_F(ObjectDrawingTest, PlanarObjectsInPerspectiveStayInsideTheViewsCrop) {
  TViewSettingsSaver savedView;
  const int16_t savedProjection = gCurrentViewProjection;
  gCurrentViewSettings.fProjection = kProjectionPerspective;
  gCurrentViewSettings.SetViewRect(WorldRect(10, -10, -10, 10));  // screen -10 .. 10 both ways
  gCurrentViewProjection = kProjectionPerspective;
  ObjectDrawingHooks().drawObjectOfType = RecordClipWhileDrawn;
  ObjectHandle inside = Rect(WorldRect(5, -5, -5, 20));
  ObjectHandle outside = Rect(WorldRect(40, 40, 30, 50));
  for (ObjectHandle h : {inside, outside}) NodeOf(h)->fPlanarRef = -1;  // the screen plane
  const Rect16 area{-50, -50, 50, 50};

  TClipStackPad ownStack;
  for (TRecordingDrawPad* pad : {&screen.pad, static_cast<TRecordingDrawPad*>(&ownStack)}) {
    gDrawPad = pad;
    pad->SetClipRect(&area);
    gSeen = TSeenWhileDrawn{};
    EXPECT_TRUE(LLDrwObject(inside, &area));
    EXPECT_EQ(gSeen.padClip, (Rect32{-10, -10, 10, 10}));
    ASSERT_TRUE(gSeen.clipGiven);
    EXPECT_EQ(gSeen.clip, (Rect16{-10, -10, 10, 10}));
    // Culled by the cut clip: nothing drawn, the pad's clip as it was.
    EXPECT_FALSE(LLDrwObject(outside, &area));
    Rect32 after;
    pad->GetClipBounds(&after);
    EXPECT_EQ(after, (Rect32{-50, -50, 50, 50}));
  }
  EXPECT_EQ(ownStack.pushes, 2);
  EXPECT_TRUE(ownStack.stack.empty());

  // Seen flat (top/plan), or not planar: no crop.
  gCurrentViewProjection = kProjectionTopPlan;
  EXPECT_TRUE(LLDrwObject(inside, &area));
  EXPECT_EQ(gSeen.clip, area);
  gCurrentViewProjection = kProjectionPerspective;
  NodeOf(inside)->fPlanarRef = 0;
  EXPECT_TRUE(LLDrwObject(inside, &area));
  EXPECT_EQ(gSeen.clip, area);

  gDrawPad = &screen.pad;
  gCurrentViewProjection = savedProjection;
  ObjectDrawingHooks() = TObjectDrawingHooks{};
}

struct TRenderSeen {
  Handle dlViewport = nullptr, dlViewportRendered = nullptr;
  uint8_t setting = 0;
  int scopes = 0;
};
TRenderSeen gRenderSeen;
int gOpenScopes = 0;

bool RecordRenderGlobals(ObjectHandle, int, const Rect16*) {
  gRenderSeen.dlViewport = gCurrentDLViewport;
  gRenderSeen.dlViewportRendered = gDLViewportBeingRendered;
  gRenderSeen.setting = gDrawStateSetting;
  gRenderSeen.scopes = gOpenScopes;
  return true;
}

TEST_F(ObjectDrawingTest, APolygonsRenderRecordNamesItsViewportsWhileItIsDrawn) {
  ASSERT_TRUE(EnsureDocumentNameTables(&fRecord));
  ObjectHandle sheetViewport = nullptr, outer = nullptr, rendered = nullptr;
  for (ObjectHandle* h : {&sheetViewport, &outer, &rendered}) NewObjectNode(700, kViewportNode, false, h);
  const int32_t outerRef = AssignObjectRefNumber(outer), renderedRef = AssignObjectRefNumber(rendered);
  TObjectDrawingHooks& hooks = ObjectDrawingHooks();
  hooks.drawObjectOfType = RecordRenderGlobals;
  hooks.openDLViewportScope = [](ObjectHandle) -> void* { return reinterpret_cast<void*>(intptr_t(++gOpenScopes)); };
  hooks.closeDLViewportScope = [](void*) { --gOpenScopes; };
  ObjectHandle poly = Polygon({WorldPt(0, 0), WorldPt(20, 0), WorldPt(0, 20)});
  ASSERT_TRUE(SetRDDTRecord(poly, outerRef, renderedRef, 0, 3));
  const Rect16 area{-50, -50, 50, 50};

  // Without a viewport being rendered the record is not read.
  gRenderSeen = TRenderSeen{};
  EXPECT_TRUE(LLDrwObject(poly, &area));
  EXPECT_EQ(gRenderSeen.dlViewport, nullptr);

  gViewportBeingRendered = sheetViewport;
  gDrawStateSetting = 0;
  EXPECT_TRUE(LLDrwObject(poly, &area));
  EXPECT_EQ(gRenderSeen.dlViewport, outer);
  EXPECT_EQ(gRenderSeen.dlViewportRendered, rendered);
  EXPECT_EQ(gRenderSeen.setting, 3);
  EXPECT_EQ(gRenderSeen.scopes, 1);
  // Everything is put back after the drawing.
  EXPECT_EQ(gCurrentDLViewport, nullptr);
  EXPECT_EQ(gDLViewportBeingRendered, nullptr);
  EXPECT_EQ(gDrawStateSetting, 0);
  EXPECT_EQ(gOpenScopes, 0);
  // A setting already made stays; a freehand shape never reads the record.
  gDrawStateSetting = 8;
  EXPECT_TRUE(LLDrwObject(poly, &area));
  EXPECT_EQ(gRenderSeen.setting, 8);
  gDrawStateSetting = 0;
  NodeOf(poly)->fType = kFreehandNode;
  gRenderSeen = TRenderSeen{};
  EXPECT_TRUE(LLDrwObject(poly, &area));
  EXPECT_EQ(gRenderSeen.dlViewport, nullptr);
  NodeOf(poly)->fType = kPolyNode;

  gViewportBeingRendered = nullptr;
  hooks = TObjectDrawingHooks{};
  for (ObjectHandle h : {sheetViewport, outer, rendered}) DisposeObjectTree(h);
}

TEST_F(ObjectDrawingTest, TheWalkIsTracedInNestedScopes) {
  ObjectHandle r = Rect(WorldRect(20, -10, -10, 30));
  TCycleProfiler& profiler = CycleProfiler();
  profiler.Reset();
  profiler.SetEnabledForTesting(true, 2);
  const Rect16 clip{-50, -50, 50, 50};
  EXPECT_TRUE(LLDrwObject(r, &clip));
  profiler.SetEnabledForTesting(false, 0);
  std::vector<std::pair<std::string, int32_t>> walk;
  for (int32_t i = 0; i < profiler.Count(); ++i)
    if (std::string(profiler.Entry(i).name).rfind("LLDrwObject", 0) == 0)
      walk.emplace_back(profiler.Entry(i).name, profiler.Entry(i).depth);
  // Closed innermost first; the depths nest.
  ASSERT_EQ(walk.size(), 3u);
  EXPECT_EQ(walk[0].first, "LLDrwObject-2:Check");
  EXPECT_EQ(walk[1].first, "LLDrwObject-1");
  EXPECT_EQ(walk[2].first, "LLDrwObject");
  EXPECT_GT(walk[0].second, walk[1].second);
  EXPECT_GT(walk[1].second, walk[2].second);
  profiler.Reset();
}

std::vector<bool> gConstraintCalls;  // one entry a call: whether a transform came

TEST_F(ObjectDrawingTest, ConstraintsFollowObjectsWithAttachedRecords) {
  ObjectDrawingHooks().drawConstraints = [](ObjectHandle, const TransformMatrix* t) {
    gConstraintCalls.push_back(t != nullptr);
  };
  ObjectHandle plain = Rect(WorldRect(20, -10, -10, 30));
  ObjectHandle constrained = Rect(WorldRect(20, -10, -10, 30));
  ASSERT_TRUE(NewAuxRecord(constrained, FourCharCode("CNST"), 60));
  const Rect16 clip{-50, -50, 50, 50};
  gConstraintCalls.clear();
  LLDrwObject(plain, &clip);
  LLDrwObject(constrained, &clip);
  EXPECT_EQ(gConstraintCalls, (std::vector<bool>{false}));
  // Not in a preview, nor for a layer drawn grey, nor in the pre-pass.
  for (int mode : {14, 34}) {
    screen.context.SetMode(mode, true);
    LLDrwObject(constrained, &clip);
    screen.context.SetMode(mode, false);
  }
  screen.context.redrawToGray = true;
  LLDrwObject(constrained, &clip);
  screen.context.redrawToGray = false;
  EXPECT_EQ(gConstraintCalls.size(), 1u);
  // Through a transform, also when the object is culled.
  TransformMatrix away;
  away.m[9] = 500;
  EXPECT_FALSE(LLDrwTransformedObject(constrained, away, TTransformedPass{}, &clip));
  EXPECT_EQ(gConstraintCalls, (std::vector<bool>{false, true}));
  ObjectDrawingHooks() = TObjectDrawingHooks{};
}

}  // namespace
