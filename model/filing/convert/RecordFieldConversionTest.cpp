#include "model/filing/convert/RecordFieldConversion.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/SubRecordSwaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A test format: field i has the type of kTypes[i - 1] and its value at
// 46 + 10 × (i - 1).
const int16_t kTypes[] = {1, 10, 3, 4, 2};

bool FieldOf(ObjectHandle, int16_t index, int16_t* type, long* at) {
  if (index < 1 || index > 5) return false;
  *type = kTypes[index - 1];
  *at = 46 + 10 * (index - 1);
  return true;
}

long TypeSize(int16_t) { return 10; }

struct RecordFieldTest : ::testing::Test {
  void SetUp() override {
    RecordFieldHooks().fieldOfFormat = FieldOf;
    RecordFieldHooks().fieldTypeSize = TypeSize;
    format = NewHandleClear(60);
    (*format)[13] = 47;
    StoreAt<int16_t>(*format, 40, 5);
  }
  void TearDown() override {
    RecordFieldHooks() = TRecordFieldHooks();
    DisposeHandle(format);
  }
  Handle format = nullptr;
};

TEST_F(RecordFieldTest, FieldsSwapByTheirTypeAndTheFormatReferenceLast) {
  Handle record = NewHandleClear(46 + 50);
  for (long i = 0; i < 96; ++i) (*record)[i] = char(i);
  std::vector<uint8_t> before(*record, *record + 96);
  SwapRecordFields(record, kSwapOutOfMemoryOrder, format);
  EXPECT_EQ(uint8_t((*record)[46]), before[49]);       // type 1: 32-bit
  EXPECT_EQ(uint8_t((*record)[56]), before[63]);       // type 10: a double
  EXPECT_EQ(uint8_t((*record)[76]), before[77]);       // type 4: two 16-bit values
  EXPECT_EQ(uint8_t((*record)[86]), before[86]);       // type 2: unchanged
  EXPECT_EQ(uint8_t((*record)[40]), before[43]);       // the format reference
  SwapRecordFields(record, kSwapIntoMemoryOrder, format);
  EXPECT_EQ(uint8_t((*record)[40]), before[43]);       // not on reading
  // A format of another node type walks nothing.
  (*format)[13] = 48;
  std::vector<uint8_t> now(*record, *record + 96);
  SwapRecordFields(record, kSwapIntoMemoryOrder, format);
  EXPECT_EQ(std::vector<uint8_t>(*record, *record + 96), now);
  DisposeHandle(record);
}

TEST_F(RecordFieldTest, RealFieldsOfOldRecordsBecomeScaledDoubles) {
  Handle record = NewHandleClear(46 + 50 + 46);
  const long double tenThousand = 10000.0L, inches = 25400.0L, plain = 1.5L;
  std::memcpy(*record + 56, &tenThousand, 10);
  std::memcpy(*record + 66, &plain, 10);
  ConvertRecordFieldReals(record, format, true, true);
  EXPECT_EQ(LoadAt<double>(*record, 56), 0.9999999999999999);
  EXPECT_EQ(LoadAt<double>(*record, 66), 1.5);
  std::memcpy(*record + 56, &inches, 10);
  ConvertRecordFieldReals(record, format, true, true);
  EXPECT_EQ(LoadAt<double>(*record, 56), 2.5399999999999996);
  // A record that does not hold its last field is left alone.
  Handle shortRecord = NewHandleClear(60);
  std::memcpy(*shortRecord + 46, &plain, 10);
  ConvertRecordFieldReals(shortRecord, format, true, true);
  long double still = 0;
  std::memcpy(&still, *shortRecord + 46, 10);
  EXPECT_EQ(still, 1.5L);
  DisposeHandle(record);
  DisposeHandle(shortRecord);
}

}  // namespace
