#include "foundation/files/StorageAccess.h"

#include "foundation/files/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

TEST(StorageAccess, FileReadWriteAndPositions) {
  TempFolder folder;
  const TFileIdentifier id((folder / "plan.pnx").c_str());
  std::unique_ptr<TPosixFileStorageAccess> file(CreateStorageAccess(id));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->GetOpenState(), kStorageNotOpen);
  EXPECT_EQ(file->Open(kStorageRead), kStorageFileNotFound);
  EXPECT_EQ(file->Create(false), kStorageNoError);
  EXPECT_EQ(file->Create(false), kStorageAlreadyExists);
  ASSERT_EQ(file->Open(kStorageReadWrite), kStorageNoError);
  EXPECT_EQ(file->Open(kStorageRead), kStorageInUse);
  EXPECT_EQ(file->Create(true), kStorageOtherError);  // not while open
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
  EXPECT_EQ(file->GetPosition(at), kStorageNoError);
  EXPECT_EQ(at, 10u);  // the position is kept

  int* cell = nullptr;
  ASSERT_TRUE(file->GetHandleCell(cell));
  EXPECT_EQ(*cell, file->GetDescriptor());
  delete cell;
  EXPECT_EQ(file->Close(), kStorageNoError);
  EXPECT_EQ(file->Close(), kStorageNotOpen);
  EXPECT_FALSE(file->GetHandleCell(cell));
  EXPECT_EQ(file->Delete(), kStorageNoError);
  EXPECT_FALSE(id.Exists());
  // A folder is no file to open.
  TPosixFileStorageAccess dir(TFileIdentifier(folder.Path().c_str()));
  EXPECT_NE(dir.Open(kStorageRead), kStorageNoError);
  EXPECT_EQ(CreateStorageAccess(TFileIdentifier()), nullptr);
}

// The transfer rules, for the file on disk and the file in memory alike.
void CheckTransferRules(TXFileStorageAccess& file) {
  uint64_t done = 7, at = 0;
  char byte = 'x';
  EXPECT_EQ(file.Read(1, done, &byte), kStorageNotOpen);
  EXPECT_EQ(done, 0u);
  ASSERT_EQ(file.Open(kStorageReadWrite), kStorageNoError);
  EXPECT_EQ(file.Write(1, done, nullptr), kStorageNoBuffer);
  EXPECT_EQ(file.Write(0, done, &byte), kStorageInvalidParameter);
  EXPECT_EQ(file.Write(1, done, &byte, false), kStorageNotSupported);
  EXPECT_EQ(file.Read(1, done, &byte, false), kStorageNotSupported);
  EXPECT_EQ(file.SetPosition(-1, kStorageFromStart, at), kStorageNegativeSeek);
  EXPECT_EQ(file.SetPosition(0, 3, at), kStorageInvalidParameter);
  EXPECT_EQ(file.SetPosition(-1, kStorageFromCurrent, at), kStorageNegativeSeek);
  EXPECT_EQ(file.Lock(), kStorageNoError);
  EXPECT_EQ(file.Unlock(), kStorageNoError);
  EXPECT_EQ(file.Close(), kStorageNoError);
}

TEST(StorageAccess, TransferRulesOfDiskAndMemoryFiles) {
  TempFolder folder;
  TPosixFileStorageAccess disk(TFileIdentifier((folder / "t.bin").c_str()));
  ASSERT_EQ(disk.Create(true), kStorageNoError);
  CheckTransferRules(disk);
  TXMemoryStorageAccess memory;
  CheckTransferRules(memory);
}

TEST(StorageAccess, AnotherOpenFileDescriptionsLockMeansInUse) {
  TempFolder folder;
  const TFileIdentifier id((folder / "locked.pnx").c_str());
  TPosixFileStorageAccess holder(id);
  ASSERT_EQ(holder.Create(true), kStorageNoError);
  ASSERT_EQ(holder.Open(kStorageReadWrite), kStorageNoError);
  ASSERT_EQ(holder.Lock(), kStorageNoError);

  TPosixFileStorageAccess other(id);
  ASSERT_EQ(other.Open(kStorageReadWrite), kStorageNoError);
  EXPECT_EQ(other.Lock(), kStorageLockViolation);
  other.Close();
  EXPECT_EQ(other.Delete(), kStorageInUse);
  EXPECT_TRUE(id.Exists());
  EXPECT_EQ(holder.Delete(), kStorageInUse);  // open here
  EXPECT_EQ(holder.Unlock(), kStorageNoError);
  EXPECT_EQ(holder.Close(), kStorageNoError);
  EXPECT_EQ(other.Delete(), kStorageNoError);
  EXPECT_EQ(other.Delete(), kStorageFileNotFound);
}

TEST(StorageAccess, FoldersCreateMoveRenameAndAnswerTheirState) {
  TempFolder folder;
  folder.MakeFolder("dest");
  TFolderIdentifier id((folder / "a/b").c_str());
  std::unique_ptr<TXBaseStorageAccess> base(CreateStorageAccess(static_cast<const TBaseStorageSpecIdentifier&>(id)));
  auto* access = dynamic_cast<TXFolderStorageAccess*>(base.get());
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->GetOpenState(), kStorageNotOpen);
  EXPECT_NE(access->Create(false), kStorageNoError);  // the parent is missing
  EXPECT_EQ(access->CreateParents(), kStorageNoError);
  EXPECT_EQ(access->Create(false), kStorageNoError);
  EXPECT_EQ(access->Create(false), kStorageAlreadyExists);
  EXPECT_EQ(access->Create(true), kStorageNoError);  // removed and made again
  bool exists = false, locked = true;
  EXPECT_EQ(access->Exists(exists), kStorageNoError);
  EXPECT_TRUE(exists);
  EXPECT_EQ(access->IsLocked(locked), kStorageNoError);
  EXPECT_FALSE(locked);
  uint32_t attributes = 0;
  EXPECT_EQ(access->GetAttributes(attributes), kStorageNoError);
  EXPECT_EQ(attributes, 3u);
  uint64_t space = 0;
  EXPECT_EQ(access->GetFreeSpace(space), kStorageNoError);
  EXPECT_GT(space, 0u);
  TStorageDate date;
  EXPECT_EQ(access->GetDate(kStorageDateAccessed, date), kStorageNotSupported);
  EXPECT_EQ(access->GetDate(kStorageDateCreated, date), kStorageNoError);
  EXPECT_GE(date.year, 2020);

  EXPECT_EQ(access->Rename(""), kStorageInvalidParameter);
  EXPECT_EQ(access->Rename("c"), kStorageNoError);
  TFolderIdentifier now;
  ASSERT_TRUE(access->GetIdentifier(now));
  TXString path;
  now.GetFullPath(path);
  EXPECT_EQ(std::string(path.fText), folder / "a/c/");
  EXPECT_EQ(access->MoveTo(TFolderIdentifier()), kStorageInvalidParameter);
  EXPECT_EQ(access->MoveTo(TFolderIdentifier((folder / "dest").c_str())), kStorageNoError);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "dest/c"));
  // Across file systems nothing moves (when /dev/shm is another one).
  struct stat tmp {}, shm {};
  if (::stat(folder.Path().c_str(), &tmp) == 0 && ::stat("/dev/shm", &shm) == 0 && tmp.st_dev != shm.st_dev) {
    EXPECT_EQ(access->MoveTo(TFolderIdentifier("/dev/shm")), kStorageNotSupported);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dest/c"));
  }
  EXPECT_EQ(access->Delete(), kStorageNoError);
  EXPECT_EQ(access->IsLocked(locked), kStorageItemMissing);
  std::unique_ptr<TBaseStorageSpecIdentifier> copy(access->NewIdentifier());
  ASSERT_NE(dynamic_cast<TFolderIdentifier*>(copy.get()), nullptr);
}

TEST(StorageAccess, FileDatesMovesAndTouch) {
  TempFolder folder;
  folder.MakeFolder("sub");
  folder.MakeFile("f.txt", "abc");
  TPosixFileStorageAccess file(TFileIdentifier((folder / "f.txt").c_str()));
  uint64_t size = 0;
  EXPECT_EQ(file.GetSize(size), kStorageNoError);
  EXPECT_EQ(size, 3u);
  TStorageDate date;
  for (int16_t kind : {kStorageDateCreated, kStorageDateAccessed, kStorageDateModified}) {
    EXPECT_EQ(file.GetDate(kind, date), kStorageNoError) << kind;
    EXPECT_GE(date.year, 2020);
  }
  EXPECT_EQ(file.GetDate(3, date), kStorageNotSupported);
  EXPECT_EQ(date.year, 0);
  ::utimensat(AT_FDCWD, (folder / "f.txt").c_str(), nullptr, 0);
  EXPECT_EQ(file.Touch(), kStorageNoError);
  folder.MakeFile("sub/f.txt", "other");
  EXPECT_EQ(file.MoveTo(TFolderIdentifier((folder / "sub").c_str())), kStorageAlreadyExists);  // never replaced
  EXPECT_EQ(file.Rename("g.txt"), kStorageNoError);
  EXPECT_EQ(file.GetFileIdentifier().GetFullPathCStr(), folder / "g.txt");
  EXPECT_EQ(file.MoveTo(TFolderIdentifier((folder / "sub").c_str())), kStorageNoError);
  EXPECT_EQ(file.GetFileIdentifier().GetFullPathCStr(), folder / "sub/g.txt");
  bool locked = true;
  EXPECT_EQ(file.IsLocked(locked), kStorageNoError);
  EXPECT_FALSE(locked);
}

TEST(StorageAccess, SystemErrorsMapOntoStorageCodes) {
  struct Case {
    int error;
    int16_t code;
  } cases[] = {{0, 0},       {ENOENT, 14}, {ENOTDIR, 33}, {EACCES, 38}, {EBUSY, 38},  {EPERM, 38},
               {ENOSPC, 4},  {EEXIST, 20}, {EBADF, 22},   {ESPIPE, 23}, {EAGAIN, 25}, {EMFILE, 12},
               {ENOMEM, 11}, {EROFS, 15},  {EXDEV, 46},   {EINVAL, 1},  {EIO, 6},     {ENAMETOOLONG, 7},
               {ENOTEMPTY, 47}, {EPIPE, 47}};
  TPosixFileStorageAccess file(TFileIdentifier("/x"));
  for (const Case& c : cases) EXPECT_EQ(file.MapSystemError(c.error), c.code) << c.error;
}

TEST(StorageAccess, AnInvalidIdentifierAnswersNotValidToEverything) {
  TPosixFileStorageAccess file{TFileIdentifier()};
  EXPECT_FALSE(file.IsValid());
  uint64_t n = 0;
  bool b = false;
  EXPECT_EQ(file.Open(kStorageRead), kStorageOtherError);
  EXPECT_EQ(file.Create(true), kStorageOtherError);
  EXPECT_EQ(file.Exists(b), kStorageOtherError);
  EXPECT_EQ(file.GetSize(n), kStorageOtherError);
  EXPECT_EQ(file.NewIdentifier(), nullptr);
  TFileIdentifier out((std::string("/keep")).c_str());
  EXPECT_FALSE(file.GetIdentifier(out));
  EXPECT_FALSE(out.IsValid());
}

TEST(StorageAccess, MemoryReadsAndFailures) {
  TXMemoryStorageAccess memory(std::vector<uint8_t>{1, 2, 3, 4, 5, 6});
  uint64_t done = 0, at = 0;
  uint8_t out[8] = {};
  EXPECT_EQ(memory.Read(1, done, out), kStorageNotOpen);
  memory.Open(kStorageRead);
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

}  // namespace
