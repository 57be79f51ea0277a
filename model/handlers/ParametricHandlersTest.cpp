#include "model/handlers/ParametricHandlers.h"

#include "model/handlers/HandlerTestSupport.h"

#include <memory>
#include <typeinfo>

using namespace handlertest;

namespace {

constexpr long kPluginNodeSize = kPluginKindOffset + 2;

class ParametricFactoryTest : public HandlerTest {};

TEST_F(ParametricFactoryTest, TheFactoryChoosesTheClassByPlugInKind) {
  struct Case {
    int16_t kind;
    bool viewport;  // the plug-in code calls it a design-layer viewport
    const std::type_info* expected;
  };
  const Case cases[] = {
      {kPluginKindPoint, false, &typeid(TParametricPointLikeHandler)},
      {kPluginKindPoint2, false, &typeid(TParametricPointLikeHandler)},
      {kPluginKindPoint, true, &typeid(TDLViewportObjectHandler)},
      {kPluginKindPoint2, true, &typeid(TDLViewportObjectHandler)},
      {kPluginKindLine, true, &typeid(TParametricLineLikeHandler)},  // only point-like kinds are viewports
      {kPluginKindBox, false, &typeid(TParametricBoxLikeHandler)},
      {kPluginKindPath, false, &typeid(TPluginPathHandler)},
      {kPluginKind2DPath, false, &typeid(TPluginPathHandler)},
      {5, false, nullptr},
      {-1, false, nullptr},
  };
  for (const Case& c : cases) {
    HandlerServices().isDesignLayerViewportPlugin = c.viewport ? +[](ObjectHandle) { return true; } : nullptr;
    TNode plugin(kPluginObjectNode, kPluginNodeSize);
    WriteNodeField(plugin.get(), kPluginKindOffset, c.kind);
    std::unique_ptr<TGraphicObjectHandler> h(CreateGraphicObjectHandler(plugin));
    if (!c.expected) {
      EXPECT_EQ(h, nullptr) << "kind " << c.kind;
      continue;
    }
    ASSERT_NE(h, nullptr) << "kind " << c.kind;
    EXPECT_EQ(typeid(*h), *c.expected) << "kind " << c.kind;
    EXPECT_EQ(h->GetObject(), plugin.get());
    // Every kind is a plug-in handler with the plug-in state of a new one.
    auto* parametric = dynamic_cast<TParametricHandler*>(h.get());
    ASSERT_NE(parametric, nullptr);
    EXPECT_EQ(parametric->fHidePathProfileGroups, 1);
  }
}

TEST_F(ParametricFactoryTest, NodesWithoutAKindWordHaveNoHandler) {
  TNode shortPlugin(kPluginObjectNode, kPluginKindOffset + 1);
  EXPECT_EQ(NewParametricHandler(shortPlugin), nullptr);
  TNode group(kGroupNode, kPluginNodeSize);
  EXPECT_EQ(NewParametricHandler(group), nullptr);
  EXPECT_EQ(NewParametricHandler(nullptr), nullptr);
}

// The box-like handlers keep their size in two plug-in parameters, reached
// through the plug-in code; a fake keeps them here.
struct FakeBox {
  static inline bool present = true;
  static inline double length = 0, width = 0;
  static inline int pdfDraws = 0;
};

class BoxLikeHandlerTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    fSaved = ParametricBoxServices();
    FakeBox::present = true;
    FakeBox::length = 4;
    FakeBox::width = 3;
    FakeBox::pdfDraws = 0;
    TParametricBoxServices& s = ParametricBoxServices();
    s.getBoxSize = [](ObjectHandle, double* l, double* w) {
      if (!FakeBox::present) return false;
      *l = FakeBox::length;
      *w = FakeBox::width;
      return true;
    };
    s.setBoxSize = [](ObjectHandle, double l, double w) {
      if (!FakeBox::present) return false;
      FakeBox::length = l;
      FakeBox::width = w;
      return true;
    };
    s.drawPDFPage = [](ObjectHandle) { ++FakeBox::pdfDraws; };
  }
  void TearDown() override {
    ParametricBoxServices() = fSaved;
    HandlerTest::TearDown();
  }
  TParametricBoxServices fSaved;
};

class TScaling : public THandlerFunctions {
 public:
  explicit TScaling(double f) : fFactor(f) {}
  void Point3(WorldPt3&) override {}
  double ScaleFactor() const override { return fFactor; }

 private:
  double fFactor;
};

TEST_F(BoxLikeHandlerTest, OnlyAScalingPassScalesTheBoxParameters) {
  struct Case {
    int32_t kind;
    double factor;
    bool present;
    double length, width;
  } cases[] = {
      {kFunctionsLengths, 2.5, true, 10, 7.5},
      {kFunctionsPoints, 2.5, true, 4, 3},
      {kFunctionsByteOrder, 2.5, true, 4, 3},
      {kFunctionsLengths, 2.5, false, 4, 3},  // the plug-in is missing
  };
  for (const Case& c : cases) {
    FakeBox::length = 4;
    FakeBox::width = 3;
    FakeBox::present = c.present;
    TNode plugin(kPluginObjectNode, kPluginNodeSize);
    TParametricBoxLikeHandler h(plugin);
    TScaling scaling(c.factor);
    h.ApplyFunctions(c.kind, scaling);
    EXPECT_EQ(FakeBox::length, c.length) << "kind " << c.kind;
    EXPECT_EQ(FakeBox::width, c.width) << "kind " << c.kind;
  }
  // A pass that does not scale leaves the size as it is.
  FakeBox::present = true;
  TNode plugin(kPluginObjectNode, kPluginNodeSize);
  TParametricBoxLikeHandler h(plugin);
  TScaling none(1.0);
  THandlerFunctions& plain = none;
  h.ApplyFunctions(kFunctionsLengths, plain);
  EXPECT_EQ(FakeBox::length, 4);
}

TEST_F(BoxLikeHandlerTest, TheRotatedBoxIsTheTransformAndTheParameters) {
  TNode plugin(kPluginObjectNode, kPluginNodeSize);
  TParametricBoxLikeHandler h(plugin);
  TRotBoxDataAccessor& box = h;
  RotBoxData placed;
  placed.transform.m[9] = 50;
  placed.transform.m[10] = 60;
  placed.width = 12;
  placed.height = 8;
  ASSERT_TRUE(box.SetRotBoxData(placed));
  EXPECT_EQ(FakeBox::length, 12);
  EXPECT_EQ(FakeBox::width, 8);
  TransformMatrix stored;
  ReadNodeField(plugin.get(), kPluginTransformOffset, &stored);
  EXPECT_EQ(stored.m[10], 60);

  RotBoxData read;
  ASSERT_TRUE(box.GetRotBoxData(read));
  EXPECT_EQ(read.transform.m[9], 50);
  EXPECT_EQ(read.width, 12);
  EXPECT_EQ(read.height, 8);
  const WorldRect local = box.GetLocalBounds(read);
  EXPECT_EQ(local.top, 4);
  EXPECT_EQ(local.left, 0);
  EXPECT_EQ(local.bottom, -4);
  EXPECT_EQ(local.right, 12);

  FakeBox::present = false;
  EXPECT_FALSE(box.GetRotBoxData(read));
  TNode tooSmall(kPluginObjectNode, kPluginTransformOffset + 10);
  TParametricBoxLikeHandler small(tooSmall);
  FakeBox::present = true;
  EXPECT_FALSE(small.SetRotBoxData(placed));
  EXPECT_FALSE(small.GetRotBoxData(read));
}

TEST_F(BoxLikeHandlerTest, PDFPageObjectsGetTheirOwnHandlerThatDrawsThePage) {
  ParametricBoxServices().isPDFPageObject = [](ObjectHandle object) {
    return NodeOf(object)->fClass == 7;
  };
  TNode page(kPluginObjectNode, kPluginNodeSize);
  TNode box(kPluginObjectNode, kPluginNodeSize);
  NodeOf(page.get())->fClass = 7;
  for (ObjectHandle h : {page.get(), box.get()}) WriteNodeField(h, kPluginKindOffset, kPluginKindBox);
  std::unique_ptr<TGraphicObjectHandler> pageHandler(CreateGraphicObjectHandler(page));
  std::unique_ptr<TGraphicObjectHandler> boxHandler(CreateGraphicObjectHandler(box));
  ASSERT_NE(pageHandler, nullptr);
  ASSERT_NE(boxHandler, nullptr);
  EXPECT_EQ(typeid(*pageHandler), typeid(TPDFPageHandler));
  EXPECT_EQ(typeid(*boxHandler), typeid(TParametricBoxLikeHandler));
  pageHandler->Draw();
  boxHandler->Draw();
  EXPECT_EQ(FakeBox::pdfDraws, 1);
  // The PDF page handler is a rotated box too.
  EXPECT_NE(dynamic_cast<TRotBoxDataAccessor*>(pageHandler.get()), nullptr);
}

}  // namespace
