#include "model/objects/ColorTables.h"

#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace objtest;
using RGB = std::array<uint16_t, 3>;

// A 'clut' block: seed, flags, size field, then value and red, green, blue
// per entry, big-endian.
Handle MakeClut(int16_t sizeField, int entries, uint16_t base) {
  std::vector<uint8_t> bytes = {0, 0, 0, 0, 0, 0, uint8_t(uint16_t(sizeField) >> 8), uint8_t(sizeField)};
  for (int i = 0; i < entries; ++i)
    for (uint16_t v : {uint16_t(i), uint16_t(base + i), uint16_t(base + 2 * i), uint16_t(base + 3 * i)}) {
      bytes.push_back(uint8_t(v >> 8));
      bytes.push_back(uint8_t(v));
    }
  Handle h = NewHandle(long(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

RGB NodeColor(ObjectHandle node, int i) {
  RGB rgb{};
  ReadNodeField(node, kPaletteNodeColorsOffset + 6L * i, &rgb);
  return rgb;
}

ObjectHandle MakePaletteNode(uint16_t fill) {
  ObjectHandle h = Make(kColorTableNode, 1576);
  for (int i = 0; i < kPaletteNodeColors; ++i) WriteNodeField(h, kPaletteNodeColorsOffset + 6L * i, RGB{fill, fill, fill});
  return h;
}

class ColorTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/clut-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    fDir = dir;
    FSSpec spec;
    FSMakeFSSpecFromPath((fDir + "/colors.ziv").c_str(), &spec);
    FSpCreateResFile(&spec, FourCharCode("PLAN"), FourCharCode("rsrc"), smSystemScript);
    fRef = FSpOpenResFile(&spec, fsRdWrPerm);
    ASSERT_GT(fRef, 0);
  }
  void TearDown() override {
    if (fRef > 0) CloseResFile(fRef);
    std::filesystem::remove_all(fDir);
  }
  std::string fDir;
  int16_t fRef = -1;
};

TEST_F(ColorTablesTest, TablesFillTheColoursTheirSizeFieldNames) {
  AddResource(MakeClut(255, 256, 100), FourCharCode("clut"), 1008, nullptr);
  AddResource(MakeClut(15, 16, 100), FourCharCode("clut"), 1009, nullptr);
  AddResource(MakeClut(299, 3, 100), FourCharCode("clut"), 1010, nullptr);  // more than the block holds
  struct Case {
    int16_t id;
    int filled;
  } cases[] = {{1008, 256}, {1009, 16}, {1010, 3}};
  for (const Case& c : cases) {
    TClut clut(c.id);
    ASSERT_NE(clut.Table(), nullptr);
    EXPECT_EQ(GetColorTableEntryCount(clut.Table()), c.filled);
    ObjectHandle node = MakePaletteNode(7);
    CopyColorTableToNode(node, clut.Table());
    for (int i = 0; i < kPaletteNodeColors; ++i) {
      const RGB expected = i < c.filled ? RGB{uint16_t(100 + i), uint16_t(100 + 2 * i), uint16_t(100 + 3 * i)}
                                        : RGB{7, 7, 7};
      ASSERT_EQ(NodeColor(node, i), expected) << "clut " << c.id << " colour " << i;
    }
    DisposeObjectNode(node);
  }
}

TEST_F(ColorTablesTest, AMissingTableIsNullAndHarmless) {
  {
    TClut clut(4242);
    EXPECT_EQ(clut.Table(), nullptr);
    EXPECT_EQ(GetColorTableEntryCount(clut.Table()), 0);
    ObjectHandle node = MakePaletteNode(7);
    CopyColorTableToNode(node, clut.Table());
    EXPECT_EQ(NodeColor(node, 0), (RGB{7, 7, 7}));
    DisposeObjectNode(node);
  }
  // A block too short for its header names no entries.
  Handle stub = NewHandle(4);
  EXPECT_EQ(GetColorTableEntryCount(stub), 0);
  DisposeHandle(stub);
}

TEST_F(ColorTablesTest, TheNodeCopiesBackIntoTheTable) {
  Handle table = MakeClut(1, 2, 0);
  ObjectHandle node = MakePaletteNode(0);
  WriteNodeField(node, kPaletteNodeColorsOffset, RGB{0x1234, 0xABCD, 1});
  WriteNodeField(node, kPaletteNodeColorsOffset + 6, RGB{5, 6, 7});
  CopyNodeToColorTable(node, table);
  const unsigned char* e = reinterpret_cast<const unsigned char*>(*table) + 8;
  EXPECT_EQ(std::vector<unsigned char>(e, e + 16),
            (std::vector<unsigned char>{0, 0, 0x12, 0x34, 0xAB, 0xCD, 0, 1, 0, 1, 0, 5, 0, 6, 0, 7}));
  EXPECT_EQ(GetHandleSize(table), 8 + 16) << "nothing written past the block";
  DisposeHandle(table);
  DisposeObjectNode(node);
}

TEST_F(ColorTablesTest, PalettesTakeTheNodesColours) {
  ObjectHandle node = MakePaletteNode(0);
  for (int i = 0; i < kPaletteNodeColors; ++i)
    WriteNodeField(node, kPaletteNodeColorsOffset + 6L * i, RGB{uint16_t(i), uint16_t(2 * i), uint16_t(3 * i)});
  for (size_t count : {size_t(256), size_t(10)}) {
    TPalette colors, entries;
    colors.entries.resize(count, TPaletteEntry{9, 9, 9, 3, 4});
    entries.entries = colors.entries;
    SetPaletteColorsFromNode(node, colors);
    SetPaletteEntriesFromNode(node, entries);
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(colors.entries[i].blue, 3 * i);
      EXPECT_EQ(colors.entries[i].usage, 10);
      EXPECT_EQ(colors.entries[i].tolerance, 0);
      EXPECT_EQ(entries.entries[i].green, 2 * i);
      EXPECT_EQ(entries.entries[i].usage, 3);  // only the colour
    }
  }
  DisposeObjectNode(node);
}

TEST(CacheItemTest, UseCountStartsAtZero) {
  CacheItem item;
  EXPECT_FALSE(IsInUse(item));
  IncrementUseCount(item);
  IncrementUseCount(item);
  DecrementUseCount(item);
  EXPECT_TRUE(IsInUse(item));
  DecrementUseCount(item);
  EXPECT_FALSE(IsInUse(item));
}

}  // namespace
