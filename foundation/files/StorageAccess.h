// Storage access: reading and writing one file through a small set of
// operations that answer storage result codes (0 success). The file version
// works on a POSIX file descriptor; the memory version holds its bytes in a
// vector (tests, and data that never touches a disk).
#pragma once

#include "foundation/files/FileIdentifier.h"

#include <cstdint>
#include <vector>

// Storage result codes.
enum : int16_t {
  kStorageNoError = 0,
  kStorageInvalidParameter = 1,
  kStorageDiskFull = 4,
  kStorageEndOfFile = 9,
  kStorageNegativeSeek = 10,
  kStorageOutOfMemory = 11,
  kStorageTooManyFiles = 12,
  kStorageFileNotFound = 14,
  kStorageWriteProtected = 15,
  kStorageFileReadOnly = 17,
  kStorageAlreadyExists = 20,
  kStorageInvalidHandle = 22,
  kStorageLockViolation = 25,
  kStoragePathNotFound = 33,
  kStorageAccessDenied = 38,
  kStorageNotLocked = 41,
  kStorageOtherError = 47,
};

// Open modes.
enum : int16_t {
  kStorageRead = 1,
  kStorageWrite = 2,
  kStorageReadWrite = 3,
};

// Position origins.
enum : int16_t {
  kStorageFromStart = 0,
  kStorageFromEnd = 1,
  kStorageFromCurrent = 2,
};

class TXBaseStorageAccess {
 public:
  virtual ~TXBaseStorageAccess() = default;

  virtual int16_t Open(int16_t mode) = 0;
  virtual int16_t Close() = 0;
  // Reads up to `count` bytes at the position; `done` receives the count
  // read. Reading fewer bytes than asked because the file ends is no error.
  virtual int16_t Read(uint64_t count, uint64_t& done, void* buffer) = 0;
  virtual int16_t Write(uint64_t count, uint64_t& done, const void* buffer) = 0;
  virtual int16_t GetPosition(uint64_t& position) = 0;
  // Moves to `offset` from the origin; `position` receives the new position.
  virtual int16_t SetPosition(int64_t offset, int16_t origin, uint64_t& position) = 0;
  virtual int16_t GetLength(uint64_t& length) = 0;
  // Sets the end of the file; the position is kept.
  virtual int16_t SetLength(uint64_t length) = 0;
  virtual bool IsOpen() const = 0;
};

// A file on disk. Opened for reading it may be shared; opened for writing
// the descriptor is the program's own.
class TXFileStorageAccess : public TXBaseStorageAccess {
 public:
  explicit TXFileStorageAccess(const TFileIdentifier& file);
  ~TXFileStorageAccess() override;
  TXFileStorageAccess(const TXFileStorageAccess&) = delete;
  TXFileStorageAccess& operator=(const TXFileStorageAccess&) = delete;

  // Creates the file (replacing an existing one when `replace` is set) and
  // closes it again.
  int16_t Create(bool replace);
  int16_t Delete();
  int16_t Open(int16_t mode) override;
  int16_t Close() override;
  int16_t Read(uint64_t count, uint64_t& done, void* buffer) override;
  int16_t Write(uint64_t count, uint64_t& done, const void* buffer) override;
  int16_t GetPosition(uint64_t& position) override;
  int16_t SetPosition(int64_t offset, int16_t origin, uint64_t& position) override;
  int16_t GetLength(uint64_t& length) override;
  int16_t SetLength(uint64_t length) override;
  bool IsOpen() const override { return fDescriptor >= 0; }
  // An advisory lock of the whole file (open file description lock).
  int16_t LockWholeFile();
  int16_t UnlockWholeFile();
  // Writes the file's data to its storage.
  int16_t Flush();
  const TFileIdentifier& GetFileIdentifier() const { return fFile; }
  int GetDescriptor() const { return fDescriptor; }

 private:
  TFileIdentifier fFile;
  int fDescriptor = -1;
};

// Bytes in memory behind the same operations; always open for reading and
// writing once opened.
class TXMemoryStorageAccess : public TXBaseStorageAccess {
 public:
  TXMemoryStorageAccess() = default;
  explicit TXMemoryStorageAccess(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)) {}

  int16_t Open(int16_t) override {
    fOpen = true;
    fPosition = 0;
    return kStorageNoError;
  }
  int16_t Close() override;
  int16_t Read(uint64_t count, uint64_t& done, void* buffer) override;
  int16_t Write(uint64_t count, uint64_t& done, const void* buffer) override;
  int16_t GetPosition(uint64_t& position) override;
  int16_t SetPosition(int64_t offset, int16_t origin, uint64_t& position) override;
  int16_t GetLength(uint64_t& length) override;
  int16_t SetLength(uint64_t length) override;
  bool IsOpen() const override { return fOpen; }

  const std::vector<uint8_t>& Bytes() const { return fBytes; }
  // Makes every read from `offset` on fail, for tests of read errors.
  void FailReadsFrom(uint64_t offset) { fFailFrom = offset; }

 private:
  std::vector<uint8_t> fBytes;
  uint64_t fPosition = 0;
  uint64_t fFailFrom = UINT64_MAX;
  bool fOpen = false;
};

// A file storage access for the identifier, or null when it is not valid.
// The caller deletes it.
TXFileStorageAccess* CreateStorageAccess(const TFileIdentifier& file);

// The storage result code of a system error number.
int16_t StorageResultFromErrno(int error);
