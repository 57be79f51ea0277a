#include "model/filing/read/DocumentReadBuffer.h"

#include "model/filing/commands/FilingHooks.h"
#include "model/filing/testing/MemoryRead.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<uint8_t> Counting(size_t n) {
  std::vector<uint8_t> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 31 + i / 251);
  return b;
}

using Input = filingtesting::MemoryRead;

}  // namespace

TEST(DocumentReadBuffer, ChunksAndPositions) {
  // A file of exactly one chunk is loaded whole and is the last chunk.
  Input one(Counting(kDocumentReadChunk));
  TDocumentReadBuffer reader(&one.state);
  reader.Seek(0);
  EXPECT_TRUE(reader.IsLastChunk());
  EXPECT_EQ(reader.FileSize(), kDocumentReadChunk);

  // A record that straddles two chunks arrives whole; reading past the end
  // copies what is there, counts it and fails.
  const std::vector<uint8_t> bytes = Counting(kDocumentReadChunk + 5000);
  Input two(bytes);
  TDocumentReadBuffer straddle(&two.state);
  straddle.Seek(10);
  EXPECT_FALSE(straddle.IsLastChunk());
  std::vector<uint8_t> part(kDocumentReadChunk - 100);
  ASSERT_TRUE(straddle.Read(part.size(), part.data()));
  std::vector<uint8_t> across(3000);
  ASSERT_TRUE(straddle.Read(across.size(), across.data()));
  EXPECT_TRUE(std::equal(across.begin(), across.end(), bytes.begin() + 10 + long(part.size())));
  EXPECT_EQ(straddle.Position(), 10 + part.size() + across.size());
  std::vector<uint8_t> rest(5000, 0xEE);
  const uint64_t left = straddle.BytesLeft();
  EXPECT_FALSE(straddle.Read(rest.size(), rest.data()));
  EXPECT_EQ(straddle.Position(), bytes.size());
  EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + long(left), bytes.end() - long(left)));
  EXPECT_EQ(rest[left], 0xEE);
  EXPECT_FALSE(two.state.fDamaged);  // the end of a file is no damage

  // Seeking beyond the end leaves nothing to read.
  straddle.Seek(bytes.size() + 100);
  uint8_t byte = 0;
  EXPECT_FALSE(straddle.Read(1, &byte));
  straddle.Seek(5);
  ASSERT_TRUE(straddle.Read(1, &byte));
  EXPECT_EQ(byte, bytes[5]);
}

TEST(DocumentReadBuffer, AFailedReadAlertsOnce) {
  std::vector<int> alerts;
  ResetFilingCommandHooks();
  FilingCommandHooks().alert = [&](int number, bool) { alerts.push_back(number); };
  const std::vector<uint8_t> bytes = Counting(kDocumentReadChunk + 100);
  Input input(bytes);
  input.access.FailReadsFrom(kDocumentReadChunk + 40);
  TDocumentReadBuffer reader(&input.state);
  reader.fReportFailure = true;
  reader.Seek(0);
  std::vector<uint8_t> all(bytes.size());
  EXPECT_FALSE(reader.Read(all.size(), all.data()));
  EXPECT_TRUE(input.state.fDamaged);
  EXPECT_TRUE(input.state.fStop);
  EXPECT_EQ(reader.Position(), kDocumentReadChunk + 40);
  // A second pass over the file (as the salvage makes) shows nothing more.
  input.state.fStop = false;
  reader.Seek(kDocumentReadChunk + 10);
  EXPECT_FALSE(reader.Read(90, all.data()));
  EXPECT_EQ(alerts, std::vector<int>{kReadFailureAlert});
  // A reader without a file reads nothing.
  TDocumentReadBuffer none(nullptr);
  none.Seek(0);
  EXPECT_FALSE(none.Read(1, all.data()));
  none.MarkReadFailure();
  ResetFilingCommandHooks();
}
