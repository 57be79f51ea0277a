// Helpers for the attribute tests: reference numbers registered for the test's
// duration, class records, and the attribute hooks, palette, fill and render
// switches reset around every test.
#pragma once

#include "drawing/engine/RenderState.h"
#include "drawing/shapes/FillStyle.h"
#include "model/attributes/AttributeServices.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace attrtest {

inline std::map<int32_t, ObjectHandle>& Refs() {
  static std::map<int32_t, ObjectHandle> refs;
  return refs;
}

class AttributeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ObjectModelHooks().refNumberToHandle = [](int32_t ref) {
      auto it = Refs().find(ref);
      return it == Refs().end() ? ObjectHandle(nullptr) : it->second;
    };
  }
  void TearDown() override {
    ObjectModelHooks() = TObjectModelHooks{};
    AttributeHooks() = TAttributeHooks{};
    for (auto& [ref, h] : Refs()) DisposeObjectTree(h);
    Refs().clear();
    for (ObjectHandle h : owned_) DisposeObjectTree(h);
    gExtendedPaletteMode = false;
    gFillsOffMode = false;
    gViewportBeingRendered = gDLViewportBeingRendered = gViewportBeingDrawn = nullptr;
    gDraw3DSegsActive = gDrawingViewportal = false;
  }

  // A node owned by the test.
  ObjectHandle Node(int type, long size = 144) {
    ObjectHandle h = objtest::Make(type, size);
    owned_.push_back(h);
    return h;
  }
  // A node registered under a reference number.
  ObjectHandle Registered(int32_t ref, int type, long size = 144) {
    ObjectHandle h = objtest::Make(type, size);
    NodeOf(h)->fRefNumber = ref;
    Refs()[ref] = h;
    return h;
  }
  ObjectHandle MakeClass(int32_t ref, const TClassAttributes& a, int8_t visibility = 0) {
    ObjectHandle c = Registered(ref, kClassNode, 120);
    WriteNodeField(c, kClassOptionsOffset, a.options);
    WriteNodeField(c, kClassFillForeOffset, a.fillFore);
    WriteNodeField(c, kClassFillBackOffset, a.fillBack);
    WriteNodeField(c, kClassPenForeOffset, a.penFore);
    WriteNodeField(c, kClassPenBackOffset, a.penBack);
    WriteNodeField(c, kClassLineStyleOffset, a.lineStyle);
    WriteNodeField(c, kClassLineWeightOffset, a.lineWeight);
    WriteNodeField(c, kClassFillOffset, a.fill);
    WriteNodeField(c, kClassOpacityOffset, a.opacity);
    WriteNodeField(c, kClassVisibilityOffset, visibility);
    return c;
  }

 private:
  std::vector<ObjectHandle> owned_;
};

}  // namespace attrtest
