#include "model/filing/convert/SwapLayouts.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/convert/DocumentHeaderConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(SwapLayouts, EveryTableRowIsInTheNotation) {
  EXPECT_TRUE(SwapLayoutTablesAreSound());
  std::vector<TSwapField> f;
  EXPECT_TRUE(ParseSwapFields("96:8x18, 244:8x6, 292:4", f));
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].offset, 96);
  EXPECT_EQ(f[0].count, 18);
  EXPECT_EQ(f[2].width, 4);
  std::vector<TSwapField> bad;
  EXPECT_FALSE(ParseSwapFields("96:3", bad));
  EXPECT_FALSE(ParseSwapFields("96", bad));
}

// A record of the layout with counts that walk one or two entries of each
// array; every other byte distinct.
std::vector<unsigned char> SampleRecord(int type, const TSwapLayout& layout, bool reversedCounts) {
  long size = SwapLayoutFixedEnd(layout, type);
  long at = -1;
  std::vector<long> counts;
  for (const TSwapArray& a : layout.arrays) {
    const long start = a.start >= 0 ? a.start : at;
    const long count = a.countAt.offset < 0 ? a.countAt.count - a.bias : 2 - a.bias;
    counts.push_back(count);
    at = start + (count + a.bias) * a.stride;
    size = std::max(size, at);
  }
  std::vector<unsigned char> r(static_cast<size_t>(size), 0);
  for (size_t i = 0; i < r.size(); ++i) r[i] = uint8_t(i * 29 + 3);
  r[13] = uint8_t(type);
  for (size_t i = 0; i < layout.arrays.size(); ++i) {
    const TSwapField& c = layout.arrays[i].countAt;
    if (c.offset < 0) continue;  // a fixed number of entries
    if (c.width == 2) StoreAt<int16_t>(r.data(), c.offset, int16_t(counts[i]));
    else StoreAt<int32_t>(r.data(), c.offset, int32_t(counts[i]));
    if (reversedCounts) ReverseBytes(r.data() + c.offset, size_t(c.width));
  }
  return r;
}

TEST(SwapLayouts, EveryLayoutSwapsOutOfAndIntoMemoryOrderToTheSameBytes) {
  for (const TSwapLayoutKey& key : AllSwapLayoutKeys()) {
    SCOPED_TRACE(testing::Message() << "type " << key.type << " format " << key.formatValue);
    const TSwapLayout* layout = FindSwapLayout(key.type, key.formatValue);
    ASSERT_NE(layout, nullptr);
    // Layouts only ever read swap their counts first in both directions.
    auto r = SampleRecord(key.type, *layout, layout->intoMemoryOnly);
    const auto original = r;
    if (layout->intoMemoryOnly) {
      // Swapped on reading only: the counts come out in memory order.
      ASSERT_EQ(SwapWithLayout(r.data(), long(r.size()), key.type, *layout, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
      for (const TSwapArray& a : layout->arrays) {
        if (a.countAt.offset < 0) continue;
        const long count = a.countAt.width == 2 ? LoadAt<int16_t>(r.data(), a.countAt.offset)
                                                : LoadAt<int32_t>(r.data(), a.countAt.offset);
        EXPECT_EQ(count + a.bias, 2);
      }
      continue;
    } else {
      ASSERT_EQ(SwapWithLayout(r.data(), long(r.size()), key.type, *layout, kSwapOutOfMemoryOrder), TSwapResult::kSwapped);
      EXPECT_NE(r, original);
      ASSERT_EQ(SwapWithLayout(r.data(), long(r.size()), key.type, *layout, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
    }
    EXPECT_EQ(r, original);
  }
}

void ExpectNoOverlap(const TSwapLayout& layout, const std::string& what) {
  std::vector<int> cover(4096, 0);
  auto mark = [&](std::vector<int>& c, long base, const TSwapField& f) {
    for (long i = base + f.offset; i < base + f.offset + long(f.width) * f.count; ++i) ++c[size_t(i)];
  };
  for (const TSwapField& f : layout.fields) mark(cover, 0, f);
  for (const TSwapArray& a : layout.arrays) {
    bool counted = a.countAt.offset < 0;
    for (const TSwapField& f : layout.fields) counted = counted || f.offset == a.countAt.offset;
    if (!counted) mark(cover, 0, a.countAt);
    // Each kind's fields with the entry's own, within one entry.
    std::vector<int> entry(1024, 0);
    for (const TSwapField& f : a.entry) mark(entry, 0, f);
    if (a.kindAt >= 0 && a.kindWidth == 2) {
      bool listed = false;
      for (const TSwapField& f : a.entry) listed = listed || f.offset == a.kindAt;
      if (!listed) mark(entry, 0, TSwapField{a.kindAt, 2, 1});
    }
    for (const TSwapKindTail& t : a.tails) {
      std::vector<int> withTail = entry;
      for (const TSwapField& f : t.fields) mark(withTail, 0, f);
      for (size_t i = 0; i < withTail.size(); ++i) EXPECT_LE(withTail[i], 1) << what << " entry byte " << i;
    }
    for (size_t i = 0; i < entry.size(); ++i) EXPECT_LE(entry[i], 1) << what << " entry byte " << i;
  }
  for (size_t i = 0; i < cover.size(); ++i) EXPECT_LE(cover[i], 1) << what << " byte " << i;
}

TEST(SwapLayouts, NoTwoFieldsOfALayoutOverlap) {
  // Two listed fields sharing a byte would undo each other's swap.
  for (const TSwapLayoutKey& key : AllSwapLayoutKeys())
    ExpectNoOverlap(*FindSwapLayout(key.type, key.formatValue),
                    "type " + std::to_string(key.type) + " format " + std::to_string(key.formatValue));
  for (const char* name : AllPartLayoutNames()) ExpectNoOverlap(*FindPartLayout(name), name);
}

TEST(SwapLayouts, EveryPartSwapsOutOfAndIntoMemoryOrderForEachKind) {
  for (const char* name : AllPartLayoutNames()) {
    const TSwapLayout* layout = FindPartLayout(name);
    ASSERT_NE(layout, nullptr) << name;
    long size = SwapLayoutFixedEnd(*layout, -1);
    std::vector<int> kinds = {-1};
    for (const TSwapArray& a : layout->arrays) {
      size = std::max(size, long(a.start + a.stride));
      for (const TSwapKindTail& t : a.tails) kinds.insert(kinds.end(), t.kinds.begin(), t.kinds.end());
    }
    for (int kind : kinds) {
      std::vector<unsigned char> part(static_cast<size_t>(size), 0);
      for (size_t i = 0; i < part.size(); ++i) part[i] = uint8_t(i * 41 + 7);
      for (const TSwapArray& a : layout->arrays) {
        if (a.kindAt < 0 || kind < 0) continue;
        if (a.kindWidth == 1) part[size_t(a.kindAt)] = uint8_t(kind);
        else StoreAt<int16_t>(part.data(), a.kindAt, int16_t(kind));
      }
      const auto original = part;
      const bool readOnly = layout->intoMemoryOnly;
      if (readOnly) continue;
      ASSERT_EQ(SwapPart(name, part.data(), long(part.size()), kSwapOutOfMemoryOrder), TSwapResult::kSwapped) << name;
      EXPECT_NE(part, original) << name << " kind " << kind;
      ASSERT_EQ(SwapPart(name, part.data(), long(part.size()), kSwapIntoMemoryOrder), TSwapResult::kSwapped) << name;
      EXPECT_EQ(part, original) << name << " kind " << kind;
    }
  }
  EXPECT_EQ(SwapPart("NoSuchPart", nullptr, 0, 0), TSwapResult::kNoLayout);
}

TEST(SwapLayouts, KindsChooseTheFieldsOfAnEntry) {
  // A polyline vertex of kind 1 has only its point reversed; kind 2 also its
  // second point.
  std::vector<unsigned char> vertex(36);
  for (size_t i = 0; i < vertex.size(); ++i) vertex[i] = uint8_t(i);
  vertex[17] = 1;
  auto v = vertex;
  ASSERT_EQ(SwapPart("PolylineVertex", v.data(), 36, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(std::memcmp(v.data() + 16, vertex.data() + 16, 20), 0);
  EXPECT_EQ(v[0], vertex[7]);
  vertex[17] = 2;
  v = vertex;
  ASSERT_EQ(SwapPart("PolylineVertex", v.data(), 36, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(v[20], vertex[27]);
  // A roof element part of kind 5 has only its fixed head reversed; its
  // kind is read after its reversal.
  std::vector<unsigned char> roof(58);
  for (size_t i = 0; i < roof.size(); ++i) roof[i] = uint8_t(i + 100);
  roof[28] = 0;
  roof[29] = 5;
  auto r = roof;
  ASSERT_EQ(SwapPart("RoofElementPart", r.data(), 58, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(std::memcmp(r.data() + 30, roof.data() + 30, 28), 0);
  EXPECT_EQ(LoadAt<int16_t>(r.data(), 28), 5);
  // Too short for its part.
  EXPECT_EQ(SwapPart("PolylineVertex", v.data(), 30, kSwapIntoMemoryOrder), TSwapResult::kDamaged);
}

TEST(SwapLayouts, CappedCountsWalkOnlyTheItemsThatFit) {
  // A node-type-30 record claiming more items than its block holds.
  std::vector<unsigned char> r(42 + 324 + 100, 0);
  StoreAt<int16_t>(r.data(), 40, 5);
  ReverseBytes(r.data() + 40, 2);
  for (size_t i = 42; i < r.size(); ++i) r[i] = uint8_t(i);
  r[43] = 0;  // the first item's count byte
  const auto before = r;
  ASSERT_EQ(SwapNodeRecordLayout(r.data(), long(r.size()), 30, 162, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(r[44], before[51]);  // the first item's double at 2
  EXPECT_EQ(std::memcmp(r.data() + 42 + 324, before.data() + 42 + 324, 100), 0);
}

TEST(SwapLayouts, TextOfLayout88WalksItsStyleRuns) {
  // Counts 0, 2 and 0: two 14-byte style runs from 96, nothing else.
  const TSwapLayout* layout = FindSwapLayout(10, 88);
  ASSERT_NE(layout, nullptr);
  std::vector<unsigned char> r(96 + 28 + 10);
  for (size_t i = 0; i < r.size(); ++i) r[i] = uint8_t(i);
  StoreAt<int16_t>(r.data(), 90, 0);
  StoreAt<int16_t>(r.data(), 92, 2);
  StoreAt<int16_t>(r.data(), 94, 0);
  for (long at : {90L, 92L, 94L}) ReverseBytes(r.data() + at, 2);
  const auto before = r;
  ASSERT_EQ(SwapNodeRecordLayout(r.data(), long(r.size()), 10, 88, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(LoadAt<int16_t>(r.data(), 92), 2);
  for (long run : {96L, 110L}) {
    EXPECT_EQ(r[size_t(run + 10)], before[size_t(run + 13)]);  // 10:4 reversed
    EXPECT_EQ(r[size_t(run + 6)], before[size_t(run + 6)]);    // bytes 6 and 7 untouched
  }
  for (size_t i = 124; i < r.size(); ++i) EXPECT_EQ(r[i], before[i]) << i;
}

TEST(SwapLayouts, CountsThatClaimMoreThanTheRecordLeaveItUntouched) {
  // A wall of layout 162 whose entry count runs past its end.
  const TSwapLayout* wall = FindSwapLayout(68, 162);
  ASSERT_NE(wall, nullptr);
  std::vector<unsigned char> r(190 + 36);
  for (size_t i = 0; i < r.size(); ++i) r[i] = uint8_t(i);
  StoreAt<int16_t>(r.data(), 188, 2);
  ReverseBytes(r.data() + 188, 2);
  const auto before = r;
  EXPECT_EQ(SwapWithLayout(r.data(), long(r.size()), 68, *wall, kSwapIntoMemoryOrder), TSwapResult::kDamaged);
  EXPECT_EQ(r, before);
  // A record shorter than its fixed part.
  EXPECT_EQ(SwapWithLayout(r.data(), 100, 68, *wall, kSwapIntoMemoryOrder), TSwapResult::kDamaged);
  EXPECT_EQ(r, before);
  // A negative count walks nothing.
  StoreAt<int16_t>(r.data(), 188, -5);
  ReverseBytes(r.data() + 188, 2);
  const auto negative = r;
  EXPECT_EQ(SwapWithLayout(r.data(), long(r.size()), 68, *wall, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(std::memcmp(r.data() + 190, negative.data() + 190, 36), 0);
}

TEST(SwapLayouts, MeshesOfNewerLayoutsMustHoldExactlyTheirVertices) {
  std::vector<unsigned char> r(152 + 28 * 2 + 2, 0);
  r[13] = 40;
  StoreAt<int16_t>(r.data(), 148, 2);
  ReverseBytes(r.data() + 148, 2);
  const auto before = r;
  EXPECT_EQ(SwapNodeRecordLayout(r.data(), long(r.size()), 40, 162, kSwapIntoMemoryOrder), TSwapResult::kDamaged);
  EXPECT_EQ(r, before);
  EXPECT_EQ(SwapNodeRecordLayout(r.data(), long(r.size()) - 2, 40, 162, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
}

TEST(SwapLayouts, Type51KeepsItsBoundsAreaButTheFourShorts) {
  TSwapLayout layout;
  layout.era = TSwapEra::kE162;
  std::vector<unsigned char> r(96);
  for (size_t i = 0; i < r.size(); ++i) r[i] = uint8_t(i);
  const auto before = r;
  ASSERT_EQ(SwapWithLayout(r.data(), long(r.size()), 51, layout, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  for (long i = 56; i < 88; ++i) {
    if (i >= 60 && i < 68) continue;
    EXPECT_EQ(r[size_t(i)], before[size_t(i)]) << i;
  }
  EXPECT_EQ(r[60], before[61]);
}

TEST(SwapLayouts, DocumentHeaderOfEveryLayoutRoundTrips) {
  for (int layout : {46, 61, 88, 101, 111, 122, 140, 153, 162}) {
    const long size = layout == 46 ? 2076 : layout == 61 ? 2082 : layout == 88 ? 2382 : 2164;
    std::vector<unsigned char> r(static_cast<size_t>(size), 0);
    for (size_t i = 0; i < r.size(); ++i) r[i] = uint8_t(i * 13 + 1);
    const auto before = r;
    ASSERT_TRUE(SwapDocumentHeader(r.data(), size, kSwapOutOfMemoryOrder, layout)) << layout;
    ASSERT_TRUE(SwapDocumentHeader(r.data(), size, kSwapIntoMemoryOrder, layout)) << layout;
    EXPECT_EQ(r, before) << layout;
    EXPECT_FALSE(SwapDocumentHeader(r.data(), 400, kSwapIntoMemoryOrder, layout)) << layout;
  }
  // Layout 61 written by a later version holds doubles in its real slots.
  std::vector<unsigned char> r(2082, 0);
  for (int i = 0; i < 10; ++i) r[size_t(62 + i)] = uint8_t(i + 1);
  ASSERT_TRUE(SwapDocumentHeader(r.data(), 2082, kSwapIntoMemoryOrder, 88, 61));
  EXPECT_EQ(r[62], 8);
  EXPECT_EQ(r[70], 9);
}

}  // namespace

namespace {

std::vector<unsigned char> Filled(long size) {
  std::vector<unsigned char> r(static_cast<size_t>(size), 0);
  for (size_t i = 0; i < r.size(); ++i) r[i] = uint8_t(i * 7 + 1);
  return r;
}

void PutReversed16(std::vector<unsigned char>& r, long at, int16_t v) {
  StoreAt<int16_t>(r.data(), at, v);
  ReverseBytes(r.data() + at, 2);
}
void PutReversed32(std::vector<unsigned char>& r, long at, int32_t v) {
  StoreAt<int32_t>(r.data(), at, v);
  ReverseBytes(r.data() + at, 4);
}

TEST(SwapLayoutWalks, BitmapsSwapSamplesByDepthAndTheirColourEntries) {
  // Layout 162, 8 bits per pixel: the pixels stay, the colour entries at
  // offset 16 from the pixels are swapped.
  auto r = Filled(256 + 16 + 1536 + 10);
  PutReversed16(r, 200, 0);
  PutReversed32(r, 242, 2);
  PutReversed16(r, 246, 8);
  PutReversed32(r, 248, 8);
  PutReversed32(r, 252, 16);
  const auto before = r;
  ASSERT_EQ(SwapNodeRecordLayout(r.data(), long(r.size()), 14, 162, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(std::memcmp(r.data() + 256, before.data() + 256, 16), 0);
  EXPECT_EQ(r[256 + 16], before[256 + 17]);
  EXPECT_EQ(r[256 + 16 + 1534], before[256 + 16 + 1535]);
  // 16 bits per pixel with rows the record does not hold: refused whole.
  auto bad = Filled(256 + 20);
  PutReversed16(bad, 200, 0);
  PutReversed32(bad, 242, 100);
  PutReversed16(bad, 246, 16);
  PutReversed32(bad, 248, 8);
  PutReversed32(bad, 252, 0);
  const auto badBefore = bad;
  EXPECT_EQ(SwapNodeRecordLayout(bad.data(), long(bad.size()), 14, 162, kSwapIntoMemoryOrder), TSwapResult::kDamaged);
  EXPECT_EQ(bad, badBefore);
}

TEST(SwapLayoutWalks, LightTablesSolidsPrintRecordsAndSavedViews) {
  // A light table with a = 2 and b = 3: eleven values.
  auto light = Filled(274 + 70 + 4 * 11);
  PutReversed32(light, 274 + 58, 2);
  PutReversed32(light, 274 + 62, 3);
  const auto lightBefore = light;
  ASSERT_EQ(SwapNodeRecordLayout(light.data(), long(light.size()), 81, 162, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(light[274 + 70 + 40], lightBefore[274 + 70 + 43]);
  auto shortLight = Filled(274 + 70 + 4 * 10);
  PutReversed32(shortLight, 274 + 58, 2);
  PutReversed32(shortLight, 274 + 62, 3);
  EXPECT_EQ(SwapNodeRecordLayout(shortLight.data(), long(shortLight.size()), 81, 162, kSwapIntoMemoryOrder),
            TSwapResult::kDamaged);

  // A solid of kind 1 has three parameters; a negative kind none.
  auto solid = Filled(228 + 24 + 8);
  PutReversed16(solid, 78, 1);
  const auto solidBefore = solid;
  ASSERT_EQ(SwapNodeRecordLayout(solid.data(), long(solid.size()), 95, 140, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(solid[228 + 16], solidBefore[228 + 23]);
  EXPECT_EQ(solid[228 + 24], solidBefore[228 + 24]);

  // A print-record node keeping an old print record swaps it too.
  auto print = Filled(242);
  print[40] = 1;
  PutReversed32(print, 118, 120);
  const auto printBefore = print;
  ASSERT_EQ(SwapNodeRecordLayout(print.data(), long(print.size()), 112, 162, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(print[122], printBefore[123]);
  EXPECT_EQ(print[122 + 30], printBefore[122 + 30]);  // a byte of the print record

  // A saved view of layout 140: two entries up to the end offset, one in the
  // second list.
  auto view = Filled(274 + 10 + 5);
  PutReversed32(view, 266, 1);
  PutReversed32(view, 270, 284);
  const auto viewBefore = view;
  ASSERT_EQ(SwapNodeRecordLayout(view.data(), long(view.size()), 43, 140, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(view[279], viewBefore[282]);
  EXPECT_EQ(view[284], viewBefore[287]);
  EXPECT_EQ(view[278], viewBefore[278]);  // the fifth byte of an entry
  PutReversed32(view, 266, 50);
  EXPECT_EQ(SwapNodeRecordLayout(view.data(), long(view.size()), 43, 140, kSwapIntoMemoryOrder), TSwapResult::kDamaged);
}

}  // namespace

namespace {

TEST(SwapLayoutWalks, GradientsAndImages) {
  // A gradient with A = 1 and B = 2: entries at 46, 68 and 90.
  auto g = Filled(112 + 6);
  PutReversed16(g, 42, 1);
  PutReversed16(g, 44, 2);
  const auto gBefore = g;
  ASSERT_EQ(SwapNodeRecordLayout(g.data(), long(g.size()), 120, 162, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  for (long at : {46L, 68L, 90L}) EXPECT_EQ(g[size_t(at)], gBefore[size_t(at + 7)]) << at;
  EXPECT_EQ(std::memcmp(g.data() + 112, gBefore.data() + 112, 6), 0);

  // A compressed image whose colour table id is not 0: only the description.
  auto img = Filled(104 + 86 + 40);
  PutReversed16(img, 42, 1);
  PutReversed32(img, 104, 200);
  PutReversed16(img, 104 + 84, 5);
  const auto imgBefore = img;
  ASSERT_EQ(SwapNodeRecordLayout(img.data(), long(img.size()), 119, 162, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(LoadAt<int32_t>(img.data(), 104), 200);
  EXPECT_EQ(std::memcmp(img.data() + 190, imgBefore.data() + 190, 40), 0);

  // An uncompressed 8-bit image with its colour table 16 bytes into the data.
  auto raw = Filled(104 + 16 + 1536);
  PutReversed16(raw, 42, 0);
  PutReversed32(raw, 84, 1);
  PutReversed16(raw, 88, 8);
  PutReversed32(raw, 92, 16);
  PutReversed32(raw, 100, 16);
  const auto rawBefore = raw;
  ASSERT_EQ(SwapNodeRecordLayout(raw.data(), long(raw.size()), 119, 162, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(std::memcmp(raw.data() + 104, rawBefore.data() + 104, 16), 0);
  EXPECT_EQ(raw[120], rawBefore[121]);
  // Its colour table offset past the record: refused whole.
  PutReversed32(raw, 100, 5000);
  EXPECT_EQ(SwapNodeRecordLayout(raw.data(), long(raw.size()), 119, 162, kSwapOutOfMemoryOrder), TSwapResult::kDamaged);
}

}  // namespace

namespace {

TEST(SwapLayoutWalks, WorksheetCellsByTheirPlaceInTheTable) {
  // A worksheet definition of layout 162 with one column and one row:
  // cells (0,1), (1,0) and (1,1); the row-0 cell has only its first two
  // 16-bit values swapped.
  const long table = 326, entries = 2 * 2 + 1, cells = 4 * entries;
  auto r = Filled(table + cells + 3 * 34);
  StoreAt<int16_t>(r.data(), 140, 1);
  StoreAt<int16_t>(r.data(), 142, 1);
  const long offsets[entries] = {0, cells, cells + 34, cells + 68, cells + 102};
  for (long e = 0; e < entries; ++e) StoreAt<int32_t>(r.data(), table + 4 * e, int32_t(offsets[e]));
  for (long c = 0; c < 3; ++c) r[size_t(table + cells + 34 * c + 5)] = 2;  // cells of kind 2
  const auto before = r;
  ASSERT_EQ(SwapNodeRecordLayout(r.data(), long(r.size()), 18, 162, kSwapOutOfMemoryOrder), TSwapResult::kSwapped);
  const long first = table + cells;
  EXPECT_EQ(r[size_t(first)], before[size_t(first + 1)]);
  EXPECT_EQ(r[size_t(first + 30)], before[size_t(first + 30)]);           // row 0: no body swap
  EXPECT_EQ(r[size_t(first + 68 + 30)], before[size_t(first + 68 + 33)]);  // a body cell
  ASSERT_EQ(SwapNodeRecordLayout(r.data(), long(r.size()), 18, 162, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(r, before);
  // Counts whose table does not fit.
  StoreAt<int16_t>(r.data(), 140, 3000);
  EXPECT_EQ(SwapNodeRecordLayout(r.data(), long(r.size()), 18, 162, kSwapOutOfMemoryOrder), TSwapResult::kDamaged);
  // A cell offset past the record.
  StoreAt<int16_t>(r.data(), 140, 1);
  StoreAt<int32_t>(r.data(), table + 4, 100000);
  EXPECT_EQ(SwapNodeRecordLayout(r.data(), long(r.size()), 18, 162, kSwapOutOfMemoryOrder), TSwapResult::kDamaged);
}

}  // namespace

namespace {

TEST(SwapLayoutWalks, ViewportListsFollowTheirCounts) {
  // The current layout with C1 = 0 and C2 = 2: the second list starts one
  // slot after the first.
  auto v = Filled(642 + 8 + 16 + 8);
  PutReversed16(v, 638, 0);
  PutReversed16(v, 640, 2);
  const auto before = v;
  ASSERT_EQ(SwapNodeRecordLayout(v.data(), long(v.size()), 122, 162, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(std::memcmp(v.data() + 642, before.data() + 642, 8), 0);
  EXPECT_EQ(v[650], before[657]);
  EXPECT_EQ(v[658], before[665]);
  EXPECT_EQ(std::memcmp(v.data() + 666, before.data() + 666, 8), 0);
  PutReversed16(v, 640, 20);
  EXPECT_EQ(SwapNodeRecordLayout(v.data(), long(v.size()), 122, 162, kSwapIntoMemoryOrder), TSwapResult::kDamaged);
}

}  // namespace

namespace {

TEST(SwapLayoutWalks, OldRoofElementsAndCsgSolids) {
  // A roof element entry of kind 0 has only its kind and the three values
  // at 60 reversed.
  auto roof = Filled(52 + 84);
  PutReversed16(roof, 50, 1);
  PutReversed16(roof, 52, 0);
  const auto before = roof;
  ASSERT_EQ(SwapNodeRecordLayout(roof.data(), long(roof.size()), 87, 88, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(LoadAt<int16_t>(roof.data(), 52), 0);
  EXPECT_EQ(std::memcmp(roof.data() + 54, before.data() + 54, 58), 0);
  EXPECT_EQ(roof[52 + 60], before[52 + 63]);
  // A CSG solid of layout 140 whose byte at 309 is 26 has no surface data.
  auto csg = Filled(320);
  csg[309] = 26;
  EXPECT_EQ(SwapNodeRecordLayout(csg.data(), long(csg.size()), 84, 140, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  csg[309] = 16;
  const auto withData = csg;
  EXPECT_EQ(SwapNodeRecordLayout(csg.data(), long(csg.size()), 84, 140, kSwapIntoMemoryOrder), TSwapResult::kDamaged);
  EXPECT_EQ(csg, withData);
}

}  // namespace

namespace {

TEST(SwapLayoutWalks, RecordsOfAnySizeAreNeverReadPast) {
  // Found by fuzzing: a walk read its counts before it knew the record held
  // them. Every layout, at every short size, on a block of exactly that size.
  for (const TSwapLayoutKey& key : AllSwapLayoutKeys()) {
    const long end = SwapLayoutFixedEnd(*FindSwapLayout(key.type, key.formatValue), key.type);
    for (long size : {0L, 1L, 14L, 41L, end - 1, end, end + 3}) {
      if (size < 0) continue;
      for (int32_t direction : {kSwapIntoMemoryOrder, kSwapOutOfMemoryOrder}) {
        std::unique_ptr<unsigned char[]> block(new unsigned char[size_t(size)]);
        std::memset(block.get(), 0x7F, size_t(size));
        SwapNodeRecordLayout(block.get(), size, key.type, key.formatValue, direction);
      }
    }
  }
}

}  // namespace

namespace {

TEST(SwapLayoutWalks, Type42WalksRowsTimesColumns) {
  // Counts 2 and 3: six points of three 32-bit values in the old layout,
  // six WorldPt3 now.
  auto old = Filled(32 + 6 * 12 + 4);
  PutReversed16(old, 28, 2);
  PutReversed16(old, 30, 3);
  const auto oldBefore = old;
  ASSERT_EQ(SwapNodeRecordLayout(old.data(), long(old.size()), 42, 88, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  EXPECT_EQ(old[100], oldBefore[103]);
  EXPECT_EQ(old[104], oldBefore[104]);
  auto shortOld = Filled(32 + 6 * 12 - 1);  // the last point short
  PutReversed16(shortOld, 28, 2);
  PutReversed16(shortOld, 30, 3);
  EXPECT_EQ(SwapNodeRecordLayout(shortOld.data(), long(shortOld.size()), 42, 88, kSwapIntoMemoryOrder),
            TSwapResult::kDamaged);
  auto now = Filled(64 + 6 * 24);
  PutReversed16(now, 60, 2);
  PutReversed16(now, 62, 3);
  ASSERT_EQ(SwapNodeRecordLayout(now.data(), long(now.size()), 42, 162, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  PutReversed16(now, 60, 3);
  EXPECT_EQ(SwapNodeRecordLayout(now.data(), long(now.size()), 42, 162, kSwapOutOfMemoryOrder), TSwapResult::kDamaged);
}

}  // namespace
