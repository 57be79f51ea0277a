#include "model/undo/DocumentStatePrimitives.h"

#include "model/filing/LayerValues.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/NameTable.h"
#include "model/undo/UndoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace undotest;

void DrainRequests() {
  while (gRequestDispatcher().PendingCount() > 0) gRequestDispatcher().UpdatePendingRequests();
}

// A document whose header is as long as a real one.
class DocumentStateTest : public UndoFixture {
 protected:
  void SetUp() override {
    UndoFixture::SetUp();
    NewObjectNode(2164, kDocumentHeaderNode, false, &header);
    savedHeader = doc.record.fDocumentHeader;
    doc.record.fDocumentHeader = header;
    DrainRequests();
  }
  void TearDown() override {
    DiscardUndoHistory();
    DrainRequests();
    doc.record.fDocumentHeader = savedHeader;
    DisposeObjectNode(header);
    DocumentStateUndoHooks() = TDocumentStateUndoHooks{};
    UndoFixture::TearDown();
  }
  template <typename T>
  T Field(long offset) {
    T v{};
    ReadNodeField(header, offset, &v);
    return v;
  }
  ObjectHandle header = nullptr;
  ObjectHandle savedHeader = nullptr;
};

// Each primitive keeps its fields of the header: undo gives back the value
// seen at recording, redo the value after the change; a field it does not
// keep stays as it is.
TEST_F(DocumentStateTest, HeaderFieldPrimitivesExchangeTheirFields) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TUndoPrimitive>()> make;
    long offset;
  } cases[] = {
      {"attributes", [] { return std::make_unique<TUndoDocumentAttributesPrimitive>(); }, 1964},
      {"units", [] { return std::make_unique<TUndoUnitsPrimitive>(); }, 1542 + 8},
      {"drawing size", [] { return std::make_unique<TUndoDrawingSizePrimitive>(); }, 1880},
      {"grid", [] { return std::make_unique<TUndoGridPrimitive>(); }, 2028},
      {"document preferences", [] { return std::make_unique<TUndoDocPrefsPrimitive>(); }, 1896},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteNodeField(header, c.offset, int32_t(11));
    WriteNodeField(header, 1000, int32_t(5));  // kept by none of them
    BeginUndoEvent(1);
    ASSERT_TRUE(AddUndoPrimitive(c.make()));
    WriteNodeField(header, c.offset, int32_t(22));
    WriteNodeField(header, 1000, int32_t(6));
    EndUndoEvent();
    for (int round = 0; round < 2; ++round) {
      UndoLastEvent();
      EXPECT_EQ(Field<int32_t>(c.offset), 11);
      EXPECT_EQ(Field<int32_t>(1000), 6);
      RedoNextEvent();
      EXPECT_EQ(Field<int32_t>(c.offset), 22);
    }
    DiscardUndoHistory();
  }
  // The attributes' byte at 2055 is mirrored at 2054.
  WriteNodeField(header, 2055, uint8_t(7));
  TUndoDocumentAttributesPrimitive attributes;
  WriteNodeField(header, 2055, uint8_t(9));
  attributes.Swap();
  EXPECT_EQ(Field<uint8_t>(2054), 7);
}

TEST_F(DocumentStateTest, AUserOriginThatDidNotChangePostsNothing) {
  WriteNodeField(header, 1834, 2.0);
  TUndoUserOriginPrimitive same;
  same.Swap();
  EXPECT_FALSE(gRequestDispatcher().IsRequestPending(MakeRequestCode("Orgn")));
  TUndoUserOriginPrimitive origin;
  WriteNodeField(header, 1834, 5.0);
  WriteNodeField(header, 1858, 7.0);
  origin.Swap();
  EXPECT_EQ(Field<double>(1834), 2.0);
  EXPECT_EQ(Field<double>(1858), 0.0);
  EXPECT_TRUE(gRequestDispatcher().IsRequestPending(MakeRequestCode("Orgn")));
  origin.Swap();
  EXPECT_EQ(Field<double>(1834), 5.0);
  EXPECT_EQ(Field<double>(1858), 7.0);
}

TEST_F(DocumentStateTest, UnifiedViewIsSwitchedOnlyWhenItDiffers) {
  static int switches = 0;
  switches = 0;
  DocumentStateUndoHooks().setUnifiedView = [](bool) { ++switches; };
  TUndoUnifiedViewPrimitive p;
  p.Swap();  // the live state is the stored one
  EXPECT_EQ(switches, 0);
  p.fUnifiedView = IsUnifiedViewOn() ? 0 : 1;
  p.Swap();
  EXPECT_EQ(switches, 1);
}

// Undo of a layer rename finds the layer under its new name and gives it the
// old one; redo finds it under the old name.
TEST_F(DocumentStateTest, ALayerPrimitiveFindsItsLayerAfterARename) {
  doc.record.fDocumentHeader = savedHeader;  // the header that holds the layers
  ObjectHandle layer = nullptr;
  NewObjectNode(700, kLayerNode, false, &layer);
  InsertObject(layer, kInsertLastChild, doc.header);
  auto name = [&](const char* text) {
    PStr63 n(text);
    unsigned char buffer[64] = {};
    std::memcpy(buffer, n.Data(), n.Length() + 1u);
    std::memcpy(static_cast<char*>(*layer) + kLayerNameOffset, buffer, 64);
  };
  auto nameOf = [&] {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(*layer) + kLayerNameOffset;
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
  };
  name("Ground");
  SetLayerElevation(layer, 0);
  WriteNodeField(layer, 244, 1.0);  // scale
  WriteNodeField(layer, 212, int16_t(0));
  BeginUndoEvent(1);
  ASSERT_TRUE(AddUndoPrimitive(std::make_unique<TUndoLayerPrimitive>(layer, PStr63("First Floor").Data())));
  name("First Floor");
  SetLayerElevation(layer, 3000);
  WriteNodeField(layer, 244, 50.0);
  WriteNodeField(layer, 212, int16_t(2));
  EndUndoEvent();
  for (int round = 0; round < 2; ++round) {
    UndoLastEvent();
    EXPECT_EQ(nameOf(), "Ground");
    EXPECT_EQ(GetLayerElevation(layer), 0);
    double scale = 0;
    ReadNodeField(layer, 244, &scale);
    EXPECT_EQ(scale, 1.0);
    int16_t visibility = -1;
    ReadNodeField(layer, 212, &visibility);
    EXPECT_EQ(visibility, 0);
    RedoNextEvent();
    EXPECT_EQ(nameOf(), "First Floor");
    EXPECT_EQ(GetLayerElevation(layer), 3000);
  }
  // A layer that is gone meanwhile: nothing happens.
  TUndoLayerPrimitive gone(layer, PStr63("Nowhere").Data());
  gone.Swap();
  EXPECT_EQ(nameOf(), "First Floor");
  DiscardUndoHistory();
  UnlinkObject(layer);
  DisposeObjectNode(layer);
  doc.record.fDocumentHeader = header;
}

}  // namespace
