#include "drawing/drawpad/PadTypes.h"

#include "drawing/objects/RedrawContext.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/read/AllGet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(PolyRecord, BuiltPolygonsKnowTheirBoundsAndPoints) {
  const Point16 pts[] = {{5, 1}, {-2, 7}, {9, 3}};
  PolyHandle poly = NewPolyFromPoints(pts, 3);
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(PolyPointCount(poly), 3);
  Rect16 r;
  ASSERT_TRUE(PolyBounds(poly, &r));
  EXPECT_EQ(r, (Rect16{-2, 1, 9, 7}));
  Point16 p;
  ASSERT_TRUE(PolyPoint(poly, 1, &p));
  EXPECT_EQ(p, (Point16{-2, 7}));
  EXPECT_FALSE(PolyPoint(poly, 3, &p));
  EXPECT_FALSE(PolyPoint(poly, -1, &p));
  DisposeHandle(poly);

  std::vector<Point16> many(kPolyMaxPoints + 1);
  EXPECT_EQ(NewPolyFromPoints(many.data(), int(many.size())), nullptr);
}

TEST(PolyRecord, DamagedRecordsHaveNoPoints) {
  struct Case {
    const char* name;
    long block;
    int16_t storedSize;
  };
  const Case cases[] = {
      {"size beyond the block", 18, 30},
      {"negative size", 18, -4},
      {"size below the header", 18, 6},
      {"block shorter than the header", 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle h = NewHandleClear(c.block);
    std::memcpy(*h, &c.storedSize, sizeof c.storedSize);
    EXPECT_EQ(PolyPointCount(h), 0);
    Point16 p;
    EXPECT_FALSE(PolyPoint(h, 0, &p));
    DisposeHandle(h);
  }
  EXPECT_EQ(PolyPointCount(nullptr), 0);
}

// A dash table with the given records and a stored count that may differ.
Handle MakeDashTable(const std::vector<TDashRecord>& records, int16_t storedCount) {
  Handle h = NewDashTable(records.data(), int16_t(records.size()));
  std::memcpy(*h + 40, &storedCount, sizeof storedCount);
  return h;
}

TEST(DashTable, RecordsAreLookedUpByNegativeStyleWithinTheTable) {
  TDashRecord a;
  a.count = 2;
  a.positions = {0, 10, 15};
  TDashRecord b;
  b.count = 1;
  b.followsWeight = true;
  b.positions = {0, 4};
  gCurrentDashStyles = MakeDashTable({a, b}, 3);  // claims a third record it does not hold
  struct Case {
    int style;
    bool found;
    int count;
  };
  const Case cases[] = {{-1, true, 2}, {-2, true, 1}, {-3, false, 0}, {-4, false, 0}, {0, false, 0}, {2, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    TDashRecord r;
    EXPECT_EQ(GetDocumentDashRecord(c.style, &r), c.found);
    if (c.found) {
      EXPECT_EQ(r.count, c.count);
    }
  }
  TDashRecord r;
  ASSERT_TRUE(GetDocumentDashRecord(-1, &r));
  EXPECT_EQ(r.Length(0), 10);
  EXPECT_EQ(r.Length(1), 5);
  DisposeHandle(gCurrentDashStyles);
  gCurrentDashStyles = nullptr;
  EXPECT_FALSE(GetDocumentDashRecord(-1, &r));
}

TEST(DashTable, RecordWithTooManyEntriesIsRefused) {
  uint8_t bytes[kDashRecordSize] = {};
  bytes[1] = uint8_t(kDashRecordMaxEntries);
  TDashRecord r;
  EXPECT_TRUE(DecodeDashRecord(bytes, kDashRecordSize, &r));
  bytes[1] = uint8_t(kDashRecordMaxEntries + 1);
  EXPECT_FALSE(DecodeDashRecord(bytes, kDashRecordSize, &r));
  EXPECT_FALSE(DecodeDashRecord(bytes, kDashRecordSize - 1, &r));
}

}  // namespace
