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

}  // namespace
