#include "model/filing/convert/ViewConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr double kScale = filingtesting::OldRecordConversionTest::kScale;

struct ViewConvertersTest : filingtesting::OldRecordConversionTest {
  // A damaged record is refused and left as it was.
  void ExpectRefused(int format, int type, bool bigEndian, const std::vector<uint8_t>& bytes) {
    Handle h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(format, type, bigEndian, &h), -50);
    EXPECT_EQ(BytesOfHandle(h), bytes);
    DisposeHandle(h);
  }
};

// ---------------------------------------------------------------------------
// Viewports.

// The layout a viewport file of a format value wrote.
int ViewportLayoutOf(int format) {
  if (format <= 140) return 140;
  if (format <= 147) return 146;
  return format == 153 ? 153 : 162;
}

long ViewportFixed(int layout) {
  return layout == 140 ? kViewportSize140 : layout == 146 ? kViewportSize146 : layout == 153 ? kViewportSize153
                                                                                            : kViewportSizeCurrent;
}

// Where a field of the current layout stands in an older layout; -1 for the
// fields the current layout added.
long ViewportPlace(int layout, long at) {
  if (layout == 162) return at;
  if (at >= 236 && at < 248) return -1;
  long d = at < 236 ? at : at - 12;  // layout 153
  if (layout == 153) return d;
  if (d >= 240) d -= 128;  // layout 146; the fields behind 240 stood 128 bytes lower
  return layout == 146 ? d : d - 12;
}

// A viewport with a value in every field its layouts swap (each field holds
// its current offset), two doubles in list 1 and one in list 2.
std::vector<uint8_t> ViewportRecord(int format, bool bigEndian) {
  const int layout = ViewportLayoutOf(format);
  const long lists = ViewportFixed(layout);
  TLaidOutRecord r(lists + 24, bigEndian);
  filingtesting::Header(r, format <= 140 ? 140 : format, kViewportNode, true);
  struct Run {
    long at;
    int width, count;
  };
  const Run runs[] = {{88, 8, 12},  {188, 8, 6},  {248, 4, 1}, {380, 8, 12}, {476, 2, 1},
                      {478, 2, 1},  {480, 8, 2},  {496, 8, 4}, {528, 8, 1},  {604, 8, 4}};
  for (const Run& run : runs)
    for (int i = 0; i < run.count; ++i) {
      const long at = run.at + run.width * i, place = ViewportPlace(layout, at);
      if (run.width == 8) r.F64(place, at + 0.25);
      if (run.width == 4) r.I32(place, int32_t(at));
      if (run.width == 2) r.I16(place, int16_t(at));
    }
  if (layout == 162) r.F64(236, 1.0);
  r.I16(lists - 4, 2);
  r.I16(lists - 2, 1);
  for (int i = 0; i < 3; ++i) r.F64(lists + 8 * i, -1.5 * (i + 1));
  return r.Bytes();
}

// The current viewport a file of `format` gives: bounds kept from layouts up
// to 140, and the 128 bytes behind the value at 248 repeating what stood at
// 240 in layout 146 (zero in the test's layouts 153 and 162).
std::vector<uint8_t> ViewportTwin(int format) {
  TLaidOutRecord r(1, false);
  r.Bytes() = ViewportRecord(162, false);
  filingtesting::TwinHeader(r, ViewportLayoutOf(format), kViewportNode, true);
  if (format <= 140)
    for (int i = 0; i < 4; ++i) r.F64(56 + 8 * i, 10.0 * (i + 1));
  if (format <= 147) {
    const std::vector<uint8_t> m146 = ViewportRecord(146, false);
    std::copy(m146.begin() + 240, m146.begin() + 368, r.Bytes().begin() + 252);
  }
  return r.Bytes();
}

TEST_F(ViewConvertersTest, ViewportsOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : {46, 61, 88, 101, 111, 122, 140, 146, 147, 153, 162})
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kViewportNode, bigEndian, ViewportRecord(format, bigEndian), ViewportTwin(format));
  // A viewport of layout 140 grows by 12 + 128 + 12 bytes; the double the
  // current layout added is 1.0 with four zero bytes behind it.
  const std::vector<uint8_t> twin = ViewportTwin(140);
  EXPECT_EQ(long(twin.size() - ViewportRecord(140, false).size()), 152);
  EXPECT_EQ(LoadAt<double>(twin.data(), 236), 1.0);
  EXPECT_EQ(LoadAt<int32_t>(twin.data(), 244), 0);
  EXPECT_EQ(LoadAt<double>(twin.data(), 380), 380.25);
}

TEST_F(ViewConvertersTest, ShortViewportsAndMemoryShortageAreReported) {
  for (int format : {122, 146, 153, 162})
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << format << (bigEndian ? " other order" : ""));
      std::vector<uint8_t> bytes = ViewportRecord(format, bigEndian);
      bytes.resize(size_t(ViewportFixed(ViewportLayoutOf(format)) - 1));
      ExpectRefused(format, kViewportNode, bigEndian, bytes);
    }
  // Lists that claim more doubles than the record holds are refused in a
  // file of the other byte order, which must walk them.
  std::vector<uint8_t> bytes = ViewportRecord(140, true);
  bytes.resize(bytes.size() - 8);
  ExpectRefused(140, kViewportNode, true, bytes);
  for (int format : {140, 147, 153})
    EXPECT_EQ(ConvertWithoutMemory(format, kViewportNode, ViewportRecord(format, false)), -108);
}

// ---------------------------------------------------------------------------
// Saved views.

constexpr int kSavedView = 43;

// Where the fields of a saved view stand in layouts 101, 140 and the current
// one (a negative offset: the layout has no such field).
struct TViewPlaces {
  long flag, value, page, twoDoubles, transform, projection, mode, lengths, rect, value1, value2, count, lists;
};
constexpr TViewPlaces kPlaces101 = {32, 34, 38, -1, 94, 190, 240, 192, 208, 242, 246, 250, 258};
constexpr TViewPlaces kPlaces140 = {264, 32, 36, 92, 108, 204, 206, 208, 224, 256, 260, 266, 274};
constexpr TViewPlaces kPlacesCurrent = {272, 40, 44, 100, 116, 212, 214, 216, 232, 264, 268, 274, 282};

// A saved view with the flags 0x1, 0x4, 0x8 and 0x200 in its oldest form
// (each step changes its own bits), a page setup, a transform moving by (10,
// 20, 30) old units, render mode 10 in the oldest layouts and 21 in later
// ones, and three entries in list 1 and two in list 2 when `lists`.
std::vector<uint8_t> SavedViewRecord(int format, bool bigEndian, bool lists = true) {
  const long n = lists ? 3 : 0, b = lists ? 2 : 0;
  const int32_t refs[3] = {-1, 300, 7};
  if (format <= 88) {
    TLaidOutRecord r(kSavedViewLists88 + 3 * n + (n & 1) + 2 * b, bigEndian);
    filingtesting::NodeHeader(r, format, kSavedView);
    r.U16(18, 0x020D);
    r.I16(20, -5);
    // The real at 52 has no place in later layouts.
    const long slots[7] = {22, 42, 32, 62, 52, 90, 80};
    const double reals[7] = {1.5, 2.5, 3.5, 7.9, 6.5, 4.5, 5.5};
    for (int i = 0; i < 7; ++i) {
      if (format < 88)
        r.Ext80(slots[i], reals[i]);
      else
        r.F64(slots[i], reals[i]);
    }
    for (int i = 0; i < 4; ++i) r.I16(72 + 2 * i, int16_t(11 + i));
    const int32_t t[12] = {kFractOne, 0, 0, 0, kFractOne, 0, 0, 0, kFractOne, 10, 20, 30};
    for (int i = 0; i < 12; ++i) r.I32(100 + 4 * i, t[i]);
    r.I16(148, 3);
    r.I32(150, 100);
    r.I32(154, 200);
    const int32_t rect[4] = {2000, 3000, 4000, 1000};  // ordered by the conversion
    for (int i = 0; i < 4; ++i) r.I32(158 + 4 * i, rect[i]);
    r.I16(174, 10);
    r.I16(176, -7);
    r.U8(178, 200);
    r.U8(179, uint8_t(b));
    r.I16(180, int16_t(lists ? kSavedViewLists88 + 3 * n : 0));
    for (long i = 0; i < n; ++i) {
      r.I16(182 + 3 * i, int16_t(refs[i]));
      r.U8(182 + 3 * i + 2, uint8_t(i + 1));
    }
    const long list2 = kSavedViewLists88 + 3 * n + (n & 1);
    for (long j = 0; j < b; ++j) {
      r.U8(list2 + 2 * j, uint8_t(3 + j));
      r.U8(list2 + 2 * j + 1, uint8_t(7 + 2 * j));
    }
    return r.Bytes();
  }
  const TViewPlaces& at = format == 101 ? kPlaces101 : format <= 140 ? kPlaces140 : kPlacesCurrent;
  TLaidOutRecord r(at.lists + 5 * n + (n & 1) + 5 * b + (b & 1), bigEndian);
  filingtesting::NodeHeader(r, format, kSavedView);
  r.U16(at.flag, format == 101 ? 0x0201 : format <= 140 ? 0x0211 : 0x0231);
  r.I32(at.value, -5);
  const double page[5] = {1.5, 2.5, 3.5, 4.5, 5.5};
  for (int i = 0; i < 3; ++i) r.F64(at.page + 8 * i, page[i]);
  r.I32(at.page + 24, 7);
  for (int i = 0; i < 4; ++i) r.I16(at.page + 32 + 2 * i, int16_t(11 + i));
  r.F64(at.page + 40, page[3]);
  r.F64(at.page + 48, page[4]);
  if (at.twoDoubles > 0 && format >= 111) {
    r.F64(at.twoDoubles, 8.5);
    r.F64(at.twoDoubles + 8, 9.5);
  }
  const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10 * kScale, 20 * kScale, 30 * kScale};
  for (int i = 0; i < 12; ++i) r.F64(at.transform + 8 * i, m[i]);
  r.I16(at.projection, 3);
  r.I16(at.mode, format >= 162 ? 14 : 21);
  r.F64(at.lengths, 100 * kScale);
  r.F64(at.lengths + 8, 200 * kScale);
  const double rect[4] = {4000 * kScale, 1000 * kScale, 2000 * kScale, 3000 * kScale};
  for (int i = 0; i < 4; ++i) r.F64(at.rect + 8 * i, rect[i]);
  r.I32(at.value1, -7);
  r.I32(at.value2, 200);
  r.I32(at.count, int32_t(b));
  r.I32(at.count + 4, int32_t(at.lists + 5 * n + (n & 1)));
  for (long i = 0; i < n; ++i) {
    r.I32(at.lists + 5 * i, refs[i]);
    r.U8(at.lists + 5 * i + 4, uint8_t(i + 1));
  }
  const long list2 = at.lists + 5 * n + (n & 1);
  for (long j = 0; j < b; ++j) {
    r.I32(list2 + 5 * j, 7 + 2 * int32_t(j));
    r.U8(list2 + 5 * j + 4, uint8_t(3 + j));
  }
  return r.Bytes();
}

// The current saved view a file of `format` gives: the flags each step
// changes, the two doubles that layouts before 111 lack, and the render mode
// (10 becomes 0, 21 becomes 14).
std::vector<uint8_t> SavedViewTwin(int format, bool lists = true) {
  TLaidOutRecord r(1, false);
  r.Bytes() = SavedViewRecord(162, false, lists);
  filingtesting::TwinNodeHeader(r, format, kSavedView);
  r.U16(kPlacesCurrent.flag, format <= 61 ? 0x0232 : 0x0231);
  if (format <= 101) {
    r.F64(kPlacesCurrent.twoDoubles, 0);
    r.F64(kPlacesCurrent.twoDoubles + 8, 0);
  }
  if (format <= 88) r.I16(kPlacesCurrent.mode, 0);
  return r.Bytes();
}

TEST_F(ViewConvertersTest, SavedViewsOfEveryFormatValueBecomeTheirCurrentTwins) {
  // The flag word is swapped with the rest in files of the other byte order,
  // so every step sets and clears the bits it names.
  for (int format : {46, 61, 88, 101, 111, 122, 140, 146, 147, 153, 162})
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kSavedView, bigEndian, SavedViewRecord(format, bigEndian), SavedViewTwin(format));
  // Three entries in list 1 and two in list 2: list 2 starts at 282 + 16.
  const std::vector<uint8_t> twin = SavedViewTwin(88);
  EXPECT_EQ(LoadAt<int32_t>(twin.data(), 278), 298);
  EXPECT_EQ(LoadAt<int32_t>(twin.data(), 298), 7);  // the old entry (3, 7)
  EXPECT_EQ(twin[302], 3);
  EXPECT_EQ(LoadAt<int32_t>(twin.data(), 282), -1);
  EXPECT_EQ(LoadAt<int32_t>(twin.data(), 44 + 24), 7);  // the old real 7.9 truncated
}

TEST_F(ViewConvertersTest, AShortSavedViewOfLayout46GetsEmptyLists) {
  for (bool bigEndian : {false, true}) {
    std::vector<uint8_t> bytes = SavedViewRecord(61, bigEndian, false);
    bytes.resize(size_t(kSavedViewSize46));
    // The record stops before the byte at 178 too.
    std::vector<uint8_t> twin = SavedViewTwin(61, false);
    ASSERT_EQ(twin.size(), 282u);
    StoreAt<int32_t>(twin.data(), kPlacesCurrent.value2, 0);
    ExpectTwin(46, kSavedView, bigEndian, bytes, twin);
    EXPECT_EQ(LoadAt<int32_t>(twin.data(), 278), 282);
    EXPECT_EQ(LoadAt<int32_t>(twin.data(), 274), 0);
  }
}

TEST_F(ViewConvertersTest, DamagedSavedViewsAndMemoryShortageAreReported) {
  struct Case {
    int format;
    long at;       // where a list place is spoilt, or 0 to cut the record
    int32_t value;
    int width;
  } cases[] = {{46, 0, 0, 0},     {88, 0, 0, 0},    {101, 0, 0, 0},   {140, 0, 0, 0},  {162, 0, 0, 0},
               {88, 180, 100, 2}, {88, 180, 400, 2}, {101, 250, -1, 4}, {140, 266, 9, 4}, {153, 278, 600, 4}};
  for (const Case& c : cases)
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.format << " at " << c.at << (bigEndian ? " other order" : ""));
      TLaidOutRecord r(1, bigEndian);
      r.Bytes() = SavedViewRecord(c.format, bigEndian);
      if (c.at == 0)
        r.Bytes().resize(size_t(c.format == 46 ? kSavedViewSize46 - 1 : r.Bytes().size() - 6));
      else if (c.width == 2)
        r.I16(c.at, int16_t(c.value));
      else
        r.I32(c.at, c.value);
      ExpectRefused(c.format, kSavedView, bigEndian, r.Bytes());
    }
  for (int format : {61, 101, 140})
    EXPECT_EQ(ConvertWithoutMemory(format, kSavedView, SavedViewRecord(format, false)), -108);
}

TEST_F(ViewConvertersTest, RenderModesOfOlderViewsAreRemapped) {
  struct Case {
    int format;
    int16_t mode, want;
  } cases[] = {{153, 13, 12}, {153, 20, 12}, {153, 21, 14}, {153, 22, 15}, {153, 5, 5},
               {140, 21, 14}, {88, 1, 0},    {88, 10, 0},   {88, 4, 4},    {162, 21, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " mode " << c.mode);
    TLaidOutRecord r(1, false);
    r.Bytes() = SavedViewRecord(c.format, false);
    r.I16(c.format <= 88 ? 174 : c.format <= 140 ? kPlaces140.mode : kPlacesCurrent.mode, c.mode);
    Handle h = HandleOfBytes(r.Bytes());
    ASSERT_EQ(Convert(c.format, kSavedView, false, &h), 0);
    EXPECT_EQ(LoadAt<int16_t>(*h, kPlacesCurrent.mode), c.want);
    DisposeHandle(h);
  }
}

}  // namespace
