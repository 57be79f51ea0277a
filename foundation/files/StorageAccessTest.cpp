#include "foundation/files/StorageAccess.h"

#include "foundation/files/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(StorageAccess, FileReadWriteAndPositions) {
  TempFolder folder;
  const TFileIdentifier id((folder / "plan.pnx").c_str());
  std::unique_ptr<TXFileStorageAccess> file(CreateStorageAccess(id));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Open(kStorageRead), kStorageFileNotFound);
  EXPECT_EQ(file->Create(false), kStorageNoError);
  EXPECT_EQ(file->Create(false), kStorageAlreadyExists);
  ASSERT_EQ(file->Open(kStorageReadWrite), kStorageNoError);
  const char text[] = "0123456789";
  uint64_t done = 0, at = 0, length = 0;
  EXPECT_EQ(file->Write(10, done, text), kStorageNoError);
  EXPECT_EQ(done, 10u);
  EXPECT_EQ(file->SetPosition(-4, kStorageFromEnd, at), kStorageNoError);
  EXPECT_EQ(at, 6u);
  char out[16] = {};
  EXPECT_EQ(file->Read(16, done, out), kStorageNoError);  // the end of the file is no error
  EXPECT_EQ(done, 4u);
  EXPECT_STREQ(out, "6789");
  EXPECT_EQ(file->SetLength(3), kStorageNoError);
  EXPECT_EQ(file->GetLength(length), kStorageNoError);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(file->LockWholeFile(), kStorageNoError);
  // A second open file description of the same file cannot take the lock.
  TXFileStorageAccess other(id);
  ASSERT_EQ(other.Open(kStorageReadWrite), kStorageNoError);
  EXPECT_EQ(other.LockWholeFile(), kStorageLockViolation);
  EXPECT_EQ(file->UnlockWholeFile(), kStorageNoError);
  EXPECT_EQ(other.LockWholeFile(), kStorageNoError);
  EXPECT_EQ(file->Close(), kStorageNoError);
  EXPECT_EQ(file->Close(), 8);
  EXPECT_EQ(file->Read(1, done, out), kStorageOtherError);
  other.Close();
  EXPECT_EQ(file->Delete(), kStorageNoError);
  EXPECT_FALSE(id.Exists());
  // A folder is no file to open.
  TXFileStorageAccess dir(TFileIdentifier(folder.Path().c_str()));
  EXPECT_NE(dir.Open(kStorageRead), kStorageNoError);
  EXPECT_EQ(CreateStorageAccess(TFileIdentifier()), nullptr);
}

TEST(StorageAccess, MemoryReadsAndFailures) {
  TXMemoryStorageAccess memory(std::vector<uint8_t>{1, 2, 3, 4, 5, 6});
  uint64_t done = 0, at = 0;
  uint8_t out[8] = {};
  EXPECT_EQ(memory.Read(1, done, out), kStorageOtherError);  // not open
  memory.Open(kStorageRead);
  EXPECT_EQ(memory.SetPosition(-1, kStorageFromStart, at), kStorageNegativeSeek);
  EXPECT_EQ(memory.SetPosition(2, kStorageFromStart, at), kStorageNoError);
  memory.FailReadsFrom(4);
  EXPECT_EQ(memory.Read(4, done, out), kStorageOtherError);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(out[0], 3);
  // Past the end: nothing read, no error.
  TXMemoryStorageAccess sound(std::vector<uint8_t>{1, 2});
  sound.Open(kStorageRead);
  EXPECT_EQ(sound.SetPosition(100, kStorageFromStart, at), kStorageNoError);
  EXPECT_EQ(sound.Read(4, done, out), kStorageNoError);
  EXPECT_EQ(done, 0u);
}
