#include "model/filing/convert/FillResourceConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kImage = 119, kGradient = 120, kFillSpace = 121;
using FillResourceConvertersTest = filingtesting::OldRecordConversionTest;

long BodyAt(int format) { return format <= 140 ? 32 : 40; }

// A gradient with one stop in each of its two lists: 0.25, 0.5 and the
// colour (1, 2, 3), then 0.75, 1 and (4, 5, 6).
std::vector<uint8_t> Gradient(int format, bool bigEndian) {
  const long at = BodyAt(format);
  TLaidOutRecord r(at + 6 + 44, bigEndian);
  NodeHeader(r, format, kGradient);
  r.I16(at, 7);
  r.I16(at + 2, 1);
  r.I16(at + 4, 1);
  for (int k = 0; k < 2; ++k) {
    const long stop = at + 6 + 22 * k;
    r.F64(stop, 0.25 + 0.5 * k);
    r.F64(stop + 8, 0.5 + 0.5 * k);
    for (int c = 0; c < 3; ++c) r.I16(stop + 16 + 2 * c, int16_t(1 + c + 3 * k));
  }
  return r.Bytes();
}

// A fill space: six doubles and a 16-bit value.
std::vector<uint8_t> FillSpace(int format, bool bigEndian) {
  const long at = BodyAt(format);
  TLaidOutRecord r(at + 56, bigEndian);
  NodeHeader(r, format, kFillSpace);
  for (int i = 0; i < 6; ++i) r.F64(at + 8 * i, 1.5 * i);
  r.I16(at + 54, -4);
  return r.Bytes();
}

// An image resource of uncompressed pixels without rows, whose word at 44
// (36 before layout 146) names a cached image of the session that wrote it.
std::vector<uint8_t> Image(int format, bool bigEndian) {
  const long at = BodyAt(format);
  TLaidOutRecord r(at + 64, bigEndian);
  NodeHeader(r, format, kImage);
  r.I16(at, 3);
  r.I16(at + 2, 0);
  r.U32(at + 4, 0x12345678, false);
  r.I32(at + 40, 2);
  r.I16(at + 48, 8);
  r.I32(at + 52, 4);
  return r.Bytes();
}

TEST_F(FillResourceConvertersTest, FillResourcesOfEveryFormatValueBecomeTheirCurrentTwins) {
  struct Kind {
    int type;
    std::vector<uint8_t> (*make)(int, bool);
  } kinds[] = {{kGradient, Gradient}, {kFillSpace, FillSpace}, {kImage, Image}};
  for (const Kind& k : kinds) {
    TLaidOutRecord twin(1, false);
    twin.Bytes() = k.make(162, false);
    if (k.type == kImage) twin.U32(44, 0);
    for (int format : {101, 111, 122, 140, 146, 147, 153, 162})
      for (bool bigEndian : {false, true}) {
        TwinNodeHeader(twin, format, k.type);
        ExpectTwin(format, k.type, bigEndian, k.make(format, bigEndian), twin.Bytes());
      }
  }
}

TEST_F(FillResourceConvertersTest, ImagesPassTheCompressionOfTheImageSubsystem) {
  static ObjectHandle compressed = nullptr;
  static OSType codec = 0;
  FillResourceHooks().applyImageCompression = [](ObjectHandle image, OSType c, int32_t, int32_t tile, int32_t options,
                                                 int32_t) {
    compressed = image;
    codec = c;
    EXPECT_EQ(tile, 512);
    EXPECT_EQ(options, 4);
  };
  Handle h = HandleOfBytes(Image(162, false));
  ASSERT_EQ(Convert(162, kImage, false, &h), 0);
  EXPECT_EQ(compressed, h);
  EXPECT_EQ(codec, FourCharCode("png "));
  EXPECT_EQ(LoadAt<uint32_t>(*h, 44), 0u);
  DisposeHandle(h);
  FillResourceHooks().applyImageCompression = nullptr;
}

TEST_F(FillResourceConvertersTest, ShortFillResourcesAndMemoryShortageAreReported) {
  for (int format : {122, 162})
    for (auto make : {Gradient, FillSpace, Image}) {
      std::vector<uint8_t> bytes = make(format, true);
      const int type = bytes[13];
      const long body = type == kGradient ? 5 : type == kFillSpace ? 55 : 63;
      bytes.resize(size_t(BodyAt(format) + body));
      Handle h = HandleOfBytes(bytes);
      EXPECT_EQ(Convert(format, type, true, &h), -50) << type << " @" << format;
      EXPECT_EQ(BytesOfHandle(h), bytes);
      DisposeHandle(h);
    }
  EXPECT_EQ(ConvertWithoutMemory(140, kGradient, Gradient(140, false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(122, kFillSpace, FillSpace(122, false)), -108);
}

// Bitmaps of texture bitmaps in older documents: the image subsystem is
// played by hooks that record what they were given.
struct BitmapOfImageRecordTest : ::testing::Test {
  static inline ObjectHandle gOwner = nullptr, gBitmap = nullptr, gImage = nullptr, gCompressed = nullptr;
  static inline bool gMakeImage = true;
  void SetUp() override {
    gOwner = gBitmap = gImage = gCompressed = nullptr;
    gMakeImage = true;
    FillResourceHooks().attachImageFromBitmap = [](ObjectHandle owner, ObjectHandle bitmap) -> ObjectHandle {
      gOwner = owner;
      gBitmap = bitmap;
      if (!gMakeImage) return nullptr;
      gImage = objtest::Make(kImage, 108);
      InsertObject(gImage, kInsertFirstAttached, owner);
      return gImage;
    };
    FillResourceHooks().applyImageCompression = [](ObjectHandle image, OSType codec, int32_t quality, int32_t tile,
                                                   int32_t options, int32_t more) {
      gCompressed = image;
      EXPECT_EQ(codec, FourCharCode("png "));
      EXPECT_EQ(quality, 0);
      EXPECT_EQ(tile, 1024);
      EXPECT_EQ(options, 0);
      EXPECT_EQ(more, 0);
    };
  }
  void TearDown() override { FillResourceHooks() = {}; }
};

// Answers the owner of `ownerType` with one attached bitmap.
ObjectHandle OwnerWithBitmap(int ownerType, ObjectHandle* bitmap) {
  ObjectHandle owner = objtest::Make(ownerType, 98);
  *bitmap = objtest::Make(kBitmapNode, 208);
  InsertObject(*bitmap, kInsertFirstAttached, owner);
  return owner;
}

TEST_F(BitmapOfImageRecordTest, TheBitmapOfATextureBitmapBecomesItsCompressedImage) {
  ObjectHandle bitmap = nullptr;
  ObjectHandle owner = OwnerWithBitmap(93, &bitmap);
  ConvertBitmapOfImageRecord(bitmap);
  EXPECT_EQ(gOwner, owner);
  ASSERT_NE(gImage, nullptr);
  EXPECT_EQ(gCompressed, gImage);
  // The image is the owner's only attached object: the bitmap is gone.
  EXPECT_EQ(GetNodeAuxList(owner), gImage);
  EXPECT_EQ(GetNodeNext(gImage), nullptr);
  DisposeObjectTree(owner);
}

TEST_F(BitmapOfImageRecordTest, OtherObjectsAndBitmapsWithoutAnImageStay) {
  ObjectHandle bitmap = nullptr;
  ObjectHandle other = OwnerWithBitmap(kGroupNode, &bitmap);
  ConvertBitmapOfImageRecord(bitmap);
  EXPECT_EQ(gOwner, nullptr);
  EXPECT_EQ(GetNodeAuxList(other), bitmap);
  DisposeObjectTree(other);

  ObjectHandle free = objtest::Make(kBitmapNode, 208);
  ConvertBitmapOfImageRecord(free);
  EXPECT_EQ(gOwner, nullptr);
  DisposeObjectTree(free);

  ObjectHandle owner = OwnerWithBitmap(93, &bitmap);
  ConvertBitmapOfImageRecord(owner);
  EXPECT_EQ(gOwner, nullptr);
  gMakeImage = false;
  ConvertBitmapOfImageRecord(bitmap);
  EXPECT_EQ(gBitmap, bitmap);
  EXPECT_EQ(gCompressed, nullptr);
  EXPECT_EQ(GetNodeAuxList(owner), bitmap);
  DisposeObjectTree(owner);
}

}  // namespace
