// Test support for the converters of older node layouts: records as handles
// and back, and a fixture that converts through the dispatch with the scale
// and byte order of an older file.
#pragma once

#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace filingtesting {

inline Handle HandleOfBytes(const std::vector<uint8_t>& bytes) {
  Handle h = NewHandle(long(bytes.size()));
  if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

inline std::vector<uint8_t> BytesOfHandle(Handle h) {
  return std::vector<uint8_t>(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + GetHandleSize(h));
}

// Converts through ConvertNodeRecord with gOldCoordScale at `Scale()`.
struct OldRecordConversionTest : ::testing::Test {
  static constexpr double kScale = 0.5;
  void SetUp() override { gOldCoordScale = kScale; }
  void TearDown() override {
    gOldCoordScale = 1.0;
    gSwapOnRead = 0;
  }
  int16_t Convert(int format, int type, bool bigEndian, Handle* h) {
    gSwapOnRead = bigEndian ? 1 : 0;
    bool discard = true;
    const int16_t result = ConvertNodeRecord(format, type, h, &discard);
    EXPECT_FALSE(discard);
    gSwapOnRead = 0;
    return result;
  }
  // Converts `bytes` and compares the result with `twin` byte for byte.
  void ExpectTwin(int format, int type, bool bigEndian, const std::vector<uint8_t>& bytes,
                  const std::vector<uint8_t>& twin);
  // A conversion with no memory to spare answers -108.
  int16_t ConvertWithoutMemory(int format, int type, const std::vector<uint8_t>& bytes) {
    Handle h = HandleOfBytes(bytes);
    const long saved = GetMemoryBudget();
    SetMemoryBudget(GetBytesInUse());
    const int16_t result = Convert(format, type, false, &h);
    SetMemoryBudget(saved);
    DisposeHandle(h);
    return result;
  }
};

}  // namespace filingtesting

#include "model/filing/testing/OldGraphicRecords.h"

inline void filingtesting::OldRecordConversionTest::ExpectTwin(int format, int type, bool bigEndian,
                                                               const std::vector<uint8_t>& bytes,
                                                               const std::vector<uint8_t>& twin) {
  SCOPED_TRACE(::testing::Message() << "type " << type << " format " << format << (bigEndian ? " other order" : ""));
  Handle h = HandleOfBytes(bytes);
  ASSERT_EQ(Convert(format, type, bigEndian, &h), 0);
  EXPECT_EQ(FirstDifference(BytesOfHandle(h), twin), "");
  DisposeHandle(h);
}
