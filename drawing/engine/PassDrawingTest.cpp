#include "drawing/engine/PassDrawing.h"

#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace objtest;

namespace {

std::vector<ObjectHandle> gDrawn;

TEST(PassDrawingTest, CacheDrawsVisibleChildrenUpToTheEndNode) {
  gPassObjectDrawer = [](ObjectHandle h, TRedrawContext*) { gDrawn.push_back(h); };
  ObjectHandle group = MakeGroup();
  ObjectHandle a = MakeLine(), hidden = MakeLine(), b = MakeLine();
  NodeOf(hidden)->fState &= uint16_t(~kNodeVisible);
  InsertObject(a, kInsertLastChild, group);
  InsertObject(NewPlaceholderNode(), kInsertLastChild, group);
  InsertObject(hidden, kInsertLastChild, group);
  InsertObject(b, kInsertLastChild, group);
  gDrawn.clear();
  DrawLayerLinkCache(group, nullptr);
  EXPECT_EQ(gDrawn, (std::vector<ObjectHandle>{a, b}));
  gDrawn.clear();
  DrawLayerLinkCache(a, nullptr);  // no child list
  DrawLayerLinkCache(nullptr, nullptr);
  DrawObjectInPass(nullptr, nullptr);
  EXPECT_TRUE(gDrawn.empty());
  gPassObjectDrawer = nullptr;
  DisposeObjectTree(group);
}

}  // namespace
