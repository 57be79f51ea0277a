#include "foundation/platform/ImageCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void Chunk(std::vector<uint8_t>& out, const char* type, size_t length) {
  out.push_back(uint8_t(length >> 24));
  out.push_back(uint8_t(length >> 16));
  out.push_back(uint8_t(length >> 8));
  out.push_back(uint8_t(length));
  out.insert(out.end(), type, type + 4);
  for (size_t i = 0; i < length; ++i) out.push_back(uint8_t(i + 1));
  out.insert(out.end(), 4, 0xCC);  // CRC
}

std::string ChunkTypes(const std::vector<uint8_t>& data, size_t size) {
  std::string types;
  for (size_t pos = 8; pos + 8 <= size;) {
    const size_t length = size_t(data[pos]) << 24 | size_t(data[pos + 1]) << 16 | size_t(data[pos + 2]) << 8 |
                          data[pos + 3];
    types += std::string(reinterpret_cast<const char*>(&data[pos + 4]), 4) + " ";
    pos += length + 12;
  }
  return types;
}

std::vector<uint8_t> Signature() { return {137, 80, 78, 71, 13, 10, 26, 10}; }

TEST(StripPNGAncillaryChunks, KeepsTheCriticalChunks) {
  std::vector<uint8_t> png = Signature();
  Chunk(png, "IHDR", 13);
  Chunk(png, "gAMA", 4);
  Chunk(png, "tEXt", 20);
  Chunk(png, "IDAT", 30);
  Chunk(png, "pHYs", 9);
  Chunk(png, "zTXt", 3);
  Chunk(png, "IEND", 0);
  size_t size = png.size();
  StripPNGAncillaryChunks(png.data(), &size);
  EXPECT_EQ(ChunkTypes(png, size), "IHDR IDAT IEND ");
  EXPECT_EQ(size, 8u + 25 + 42 + 12);
}

TEST(StripPNGAncillaryChunks, ALengthPastTheDataStopsTheWalk) {
  std::vector<uint8_t> png = Signature();
  Chunk(png, "IHDR", 13);
  Chunk(png, "tEXt", 5);
  const size_t tail = png.size();
  Chunk(png, "gAMA", 4);
  // The last chunk claims far more than there is.
  png[tail] = 0x7F;
  const std::vector<uint8_t> before(png.begin() + long(tail), png.end());
  size_t size = png.size();
  StripPNGAncillaryChunks(png.data(), &size);
  EXPECT_EQ(size, png.size() - 17);  // only the sound tEXt chunk went
  EXPECT_EQ(std::vector<uint8_t>(png.begin() + long(size - before.size()), png.begin() + long(size)), before);

  // Short data and a bare signature are left alone.
  std::vector<uint8_t> bare = Signature();
  size_t bareSize = bare.size();
  StripPNGAncillaryChunks(bare.data(), &bareSize);
  EXPECT_EQ(bareSize, 8u);
  size_t three = 3;
  StripPNGAncillaryChunks(bare.data(), &three);
  EXPECT_EQ(three, 3u);
}

// Icons made by the test: counts how many were destroyed.
int gDestroyed = 0;

class IconHolders : public ::testing::Test {
 protected:
  void SetUp() override {
    gDestroyed = 0;
    ImageCodecHooks().destroyIcon = [](TIconHandle) { ++gDestroyed; };
  }
  void TearDown() override {
    ClearImageCache();
    ImageCodecHooks() = TImageCodecHooks{};
  }
  TIconHandle FakeIcon() { return reinterpret_cast<TIconHandle>(&fIcon); }
  int fIcon = 0;
};

TEST_F(IconHolders, SharedReferencesCountAndTheLastOneDestroys) {
  TIconHolder* a = nullptr;
  NewIconHolder(&a, FakeIcon(), 16, 16);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->refCount, 1);
  TIconHolder* b = nullptr;
  SetSharedIconRef(&b, a);
  EXPECT_EQ(a->refCount, 2);

  // Giving a reference the holder it already holds keeps it alive.
  SetSharedIconRef(&a, a);
  EXPECT_EQ(b->refCount, 2);
  EXPECT_EQ(gDestroyed, 0);

  ReleaseSharedIconRef(&a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(gDestroyed, 0);
  ReleaseSharedIconRef(&b);
  EXPECT_EQ(gDestroyed, 1);
}

TEST_F(IconHolders, ReplacingContentsDestroysTheOldIcon) {
  TIconHolder* a = nullptr;
  NewIconHolder(&a, FakeIcon(), 16, 16);
  auto* other = new TIconHolder{0, 32, 24, FakeIcon()};
  ReplaceIconHolderContents(a, other);
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(a->width, 32);
  EXPECT_EQ(a->height, 24);
  ReleaseSharedIconRef(&a);
  EXPECT_EQ(gDestroyed, 2);
}

TEST_F(IconHolders, IdZeroAndUnknownIdsFindNothing) {
  TIconHolder* ref = nullptr;
  SetImagesFolder("/nonexistent-images-folder");
  EXPECT_FALSE(LoadImageResource(&ref, 0x10000, 16, 16, true));
  EXPECT_FALSE(LoadImageResource(&ref, 1234, 16, 16, true));
  EXPECT_EQ(ref, nullptr);
  EXPECT_TRUE(LoadImageBundle("/nonexistent-bundle"));
  EXPECT_EQ(CachedImageCount(), 0u);
  SetImagesFolder("");
}

}  // namespace
