// The image cache over the image layer: PNG resources, the image bundle and
// loose PNG files, decoded into QImages.
#include "host/gdi/Images.h"

#include "foundation/files/testing/TempFolder.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> PNGBytes(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void Write(const std::string& path, const std::vector<uint8_t>& data) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
}

// A bundle entry: id, full size, the file without signature and end chunk.
void AddEntry(std::vector<uint8_t>& bundle, int16_t id, const std::vector<uint8_t>& png) {
  bundle.push_back(uint8_t(id >> 8));
  bundle.push_back(uint8_t(id));
  bundle.push_back(uint8_t(png.size() >> 8));
  bundle.push_back(uint8_t(png.size()));
  bundle.insert(bundle.end(), png.begin() + 8, png.end() - 8);
}

class ImageCacheFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterImageCodecs();
    std::filesystem::create_directory(fFolder.Path() + "/images");
    SetImagesFolder(fFolder.Path() + "/images");
  }
  void TearDown() override {
    ClearImageCache();
    SetImagesFolder("");
  }
  QRgb Colour(int16_t id) {
    TIconHolder* cached = CachedImage(id);
    if (!cached || !IconImage(cached->icon)) return 0;
    return IconImage(cached->icon)->pixel(0, 0) & 0xFFFFFF;
  }
  TempFolder fFolder;
};

TEST_F(ImageCacheFiles, BundleEntriesThenLooseFilesFillTheCache) {
  std::vector<uint8_t> bundle = {0, 0, 0, 1, 0, 4};
  AddEntry(bundle, 1234, PNGBytes(4, 3, 0xFF0000));
  AddEntry(bundle, 200, PNGBytes(2, 2, 0x00FF00));
  // An entry too big for the rebuild buffer is passed over, the next one read.
  std::vector<uint8_t> big = PNGBytes(4, 4, 0x0000FF);
  big.resize(20000, 0);
  AddEntry(bundle, 300, big);
  AddEntry(bundle, 301, PNGBytes(1, 1, 0x0000FF));
  Write(fFolder.Path() + "/bundle", bundle);
  Write(fFolder.Path() + "/images/1234_Tool.PNG", PNGBytes(5, 5, 0x123456));
  Write(fFolder.Path() + "/images/Tool_77.png", PNGBytes(1, 1, 0x654321));
  Write(fFolder.Path() + "/images/55_Note.txt", {1, 2, 3});
  Write(fFolder.Path() + "/images/56_Broken.png", {1, 2, 3});

  EXPECT_TRUE(LoadImageBundle((fFolder.Path() + "/bundle").c_str()));
  EXPECT_EQ(Colour(1234), 0x123456u);  // the loose file replaces the bundle's
  EXPECT_EQ(CachedImage(1234)->width, 5);
  EXPECT_EQ(Colour(200), 0x00FF00u);
  EXPECT_EQ(CachedImage(300), nullptr);
  EXPECT_EQ(Colour(301), 0x0000FFu);
  EXPECT_EQ(Colour(0), 0x654321u);  // "Tool_77" reads as id 0
  EXPECT_EQ(CachedImage(55), nullptr);
  EXPECT_EQ(CachedImage(56), nullptr);
}

TEST_F(ImageCacheFiles, TheProgramsBundleHoldsItsImages) {
  // Icons.dat, made at build time from the image texts of the resources.
  EXPECT_TRUE(LoadImageBundle((std::string(PLANORA_BINARY_DIR) + "/app/" + kImageBundleName).c_str()));
  const TIconHolder* exitGroup = CachedImage(10999);
  ASSERT_NE(exitGroup, nullptr);
  EXPECT_EQ(exitGroup->width, 16);
  EXPECT_EQ(exitGroup->height, 14);
  EXPECT_EQ(qAlpha(IconImage(exitGroup->icon)->pixel(0, 0)), 0);  // transparent corner
}

TEST_F(ImageCacheFiles, TruncatedAndDamagedBundlesLoadWhatIsSound) {
  std::vector<uint8_t> bundle = {0, 0, 0, 1, 0, 3};
  AddEntry(bundle, 10, PNGBytes(2, 2, 0xFF0000));
  std::vector<uint8_t> bad = PNGBytes(2, 2, 0x00FF00);
  bad[20] ^= 0xFF;  // a damaged header: not decodable
  AddEntry(bundle, 11, bad);
  AddEntry(bundle, 12, PNGBytes(2, 2, 0x0000FF));
  bundle.resize(bundle.size() - 10);  // the last entry is cut short
  Write(fFolder.Path() + "/bundle", bundle);
  EXPECT_TRUE(LoadImageBundle((fFolder.Path() + "/bundle").c_str()));
  EXPECT_EQ(Colour(10), 0xFF0000u);
  EXPECT_EQ(CachedImage(11), nullptr);
  EXPECT_EQ(CachedImage(12), nullptr);

  // A count far above the entries, and an entry below the least size.
  std::vector<uint8_t> small = {0, 0, 0, 1, 0xFF, 0xFF, 0, 20, 0, 4, 1, 2};
  Write(fFolder.Path() + "/small", small);
  EXPECT_TRUE(LoadImageBundle((fFolder.Path() + "/small").c_str()));
  EXPECT_EQ(CachedImage(20), nullptr);
}

TEST_F(ImageCacheFiles, ResourcesComeFirstThenTheCacheThenFiles) {
  FSSpec spec;
  FSMakeFSSpecFromPath((fFolder.Path() + "/images.ziv").c_str(), &spec);
  FSpCreateResFile(&spec, FourCharCode("PLAN"), FourCharCode("rsrc"), smSystemScript);
  const int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
  ASSERT_GT(ref, 0);
  const std::vector<uint8_t> png = PNGBytes(3, 3, 0xAA0000);
  Handle h = nullptr;
  ASSERT_EQ(PtrToHand(png.data(), &h, long(png.size())), noErr);
  AddResource(h, FourCharCode("PNG "), 500, nullptr);
  Handle damaged = nullptr;
  ASSERT_EQ(PtrToHand(png.data(), &damaged, 20), noErr);  // cut short
  AddResource(damaged, FourCharCode("PNG "), 501, nullptr);

  TIconHolder* holder = nullptr;
  ASSERT_TRUE(LoadImageResource(&holder, 500, 16, 16, true));
  EXPECT_EQ(IconImage(holder->icon)->pixel(0, 0) & 0xFFFFFF, 0xAA0000u);
  EXPECT_EQ(CachedImage(500), nullptr);  // resources are not cached

  // The damaged resource falls through to the file, which is then cached.
  Write(fFolder.Path() + "/images/501_Tool.png", PNGBytes(2, 2, 0x00BB00));
  ASSERT_TRUE(LoadImageResource(&holder, 501, 16, 16, true));
  EXPECT_EQ(Colour(501), 0x00BB00u);
  EXPECT_EQ(holder, CachedImage(501));
  EXPECT_EQ(holder->refCount, 2);
  // From the cache now, even with the file gone.
  std::filesystem::remove(fFolder.Path() + "/images/501_Tool.png");
  TIconHolder* again = nullptr;
  ASSERT_TRUE(LoadImageResource(&again, 501, 16, 16, true));
  EXPECT_EQ(again, holder);
  EXPECT_FALSE(LoadImageResource(&again, 502, 16, 16, true));
  ReleaseSharedIconRef(&again);
  ReleaseSharedIconRef(&holder);
  CloseResFile(ref);
}

}  // namespace
