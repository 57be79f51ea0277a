// Storage access: the program's file-system interface for code that must
// report precise failures (document filing, plug-in file objects, script file
// routines). An access object is made for one folder or one file identifier
// and answers small storage result codes (0 success).
//
// The class tree: TXBaseStorageAccess, with TXFolderStorageAccess and
// TXFileStorageAccess below it. The POSIX classes carry the operations out on
// this system; the memory file holds its bytes in a vector (tests, fuzzing,
// data that never touches a disk).
//
// Exclusion between programs uses open-file-description locks: a file is "in
// use" (kStorageInUse) when another open file description holds a lock on it.
#pragma once

#include "foundation/files/FileIdentifier.h"

#include <cstdint>
#include <vector>

// Storage result codes.
enum : int16_t {
  kStorageNoError = 0,
  kStorageInvalidParameter = 1,  // also: nothing to do
  kStorageAborted = 2,
  kStorageDiskFull = 4,
  kStorageInvalidDrive = 5,
  kStorageDeviceError = 6,
  kStorageBadPathName = 7,
  kStorageNotOpen = 8,
  kStorageEndOfFile = 9,
  kStorageNegativeSeek = 10,
  kStorageOutOfMemory = 11,
  kStorageTooManyFiles = 12,
  kStorageItemMissing = 13,  // IsLocked on an item that does not exist
  kStorageFileNotFound = 14,
  kStorageWriteProtected = 15,
  kStorageFileReadOnly = 17,
  kStorageDriveLocked = 18,
  kStorageAlreadyExists = 20,
  kStorageInvalidHandle = 22,
  kStorageSeekOnDevice = 23,
  kStorageMediaNotAvailable = 24,
  kStorageLockViolation = 25,
  kStorageForeignDisk = 28,
  kStorageUnrecognisedVolume = 29,
  kStoragePathNotFound = 33,
  kStorageAccessDenied = 38,  // also a sharing violation
  kStorageNotLocked = 41,
  kStorageRemoveFailed = 42,  // removing the existing item before Create failed
  kStorageCancelled = 43,
  kStorageInUse = 44,
  kStorageNoBuffer = 45,
  kStorageNotSupported = 46,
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

// Date kinds of GetDate.
enum : int16_t {
  kStorageDateCreated = 0,
  kStorageDateAccessed = 1,
  kStorageDateModified = 2,
};

// A date as GetDate fills it, in UTC; all zero on failure.
struct TStorageDate {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

// The holder of an open file's descriptor: a heap cell, or nothing while no
// file is open.
class TXStorageAccessPath {
 public:
  TXStorageAccessPath() = default;
  ~TXStorageAccessPath() { Release(); }
  TXStorageAccessPath(const TXStorageAccessPath&) = delete;
  TXStorageAccessPath& operator=(const TXStorageAccessPath&) = delete;

  bool HasHandle() const { return fCell != nullptr; }
  // Only while it holds none; false when the cell cannot be allocated.
  bool TakeHandle(int descriptor);
  // Frees the cell; true when there was one.
  bool Release();
  // A new cell with the same descriptor (the caller deletes it), or null.
  int* CopyOut() const;
  int Descriptor() const { return fCell ? *fCell : -1; }

 private:
  int* fCell = nullptr;
};

class TXBaseStorageAccess {
 public:
  TXBaseStorageAccess() = default;
  virtual ~TXBaseStorageAccess() = default;
  TXBaseStorageAccess(const TXBaseStorageAccess&) = delete;
  TXBaseStorageAccess& operator=(const TXBaseStorageAccess&) = delete;

  virtual int16_t Create(bool replace) = 0;
  virtual int16_t Delete() = 0;
  virtual int16_t Exists(bool& out) = 0;
  virtual int16_t GetSize(uint64_t& out) = 0;
  virtual int16_t MoveTo(const TFolderIdentifier& destination) = 0;
  virtual int16_t Rename(const char* newName) = 0;
  virtual int16_t IsLocked(bool& out) = 0;
  virtual int16_t GetFreeSpace(uint64_t& out) = 0;
  virtual int16_t GetAttributes(uint32_t& out) = 0;
  virtual int16_t GetDate(int16_t kind, TStorageDate& out) = 0;
  // kStorageNotOpen while no file is open, else 0.
  virtual int16_t GetOpenState() { return fHandle.HasHandle() ? kStorageNoError : kStorageNotOpen; }
  virtual bool IsValid() const { return fValid != 0; }
  // The storage result code of a system error number.
  virtual int16_t MapSystemError(int error) = 0;
  // A query the file system answers with 0 on every item here.
  virtual int16_t QueryReserved(int32_t argument) = 0;
  // A new copy of the identifier (the caller deletes it), null when not valid.
  virtual TBaseStorageSpecIdentifier* NewIdentifier() const = 0;

  // The open file's descriptor, -1 while none is open.
  int GetDescriptor() const { return fHandle.Descriptor(); }

 protected:
  TXStorageAccessPath fHandle;
  uint8_t fValid = 0;
};

class TXFolderStorageAccess : public TXBaseStorageAccess {
 public:
  explicit TXFolderStorageAccess(const TFolderIdentifier& folder);

  TBaseStorageSpecIdentifier* NewIdentifier() const override;
  // Creates the folder's missing parent folders; 0 or kStorageOtherError.
  virtual int16_t CreateParents();
  virtual bool GetIdentifier(TFolderIdentifier& out) const;

 protected:
  TFolderIdentifier fFolder;
};

class TXFileStorageAccess : public TXBaseStorageAccess {
 public:
  TXFileStorageAccess() = default;
  explicit TXFileStorageAccess(const TFileIdentifier& file);

  TBaseStorageSpecIdentifier* NewIdentifier() const override;

  virtual int16_t Open(int16_t mode) = 0;
  virtual int16_t Close() = 0;
  // Moves the whole count (reading stops early only at the end of the file,
  // which is no error); done receives the bytes moved. With allowed false the
  // transfer is refused (kStorageNotSupported).
  virtual int16_t Read(uint64_t count, uint64_t& done, void* buffer, bool allowed) = 0;
  virtual int16_t Write(uint64_t count, uint64_t& done, const void* buffer, bool allowed) = 0;
  virtual int16_t GetPosition(uint64_t& out) = 0;
  virtual int16_t SetPosition(int64_t offset, int16_t origin, uint64_t& newPosition) = 0;
  virtual int16_t GetLength(uint64_t& out) = 0;
  // Sets the end of the file; the position is kept.
  virtual int16_t SetLength(uint64_t length) = 0;
  // An exclusive lock of the whole file, or its release.
  virtual int16_t Lock() = 0;
  virtual int16_t Unlock() = 0;
  virtual bool GetIdentifier(TFileIdentifier& out) const;
  // A copy of the descriptor cell (the caller deletes it); false without one.
  virtual bool GetHandleCell(int*& out) const;
  // Two slots that no file system here gives a meaning: they answer
  // kStorageOtherError and 0.
  virtual int16_t OperationReserved(int32_t argument) = 0;
  virtual bool QueryFileReserved() = 0;
  // Sets the times of last access and last change to now.
  virtual int16_t Touch() = 0;
  // Writes the file's data through to its storage.
  virtual int16_t Flush() { return kStorageNoError; }

  // Transfers that are always allowed.
  int16_t Read(uint64_t count, uint64_t& done, void* buffer) { return Read(count, done, buffer, true); }
  int16_t Write(uint64_t count, uint64_t& done, const void* buffer) { return Write(count, done, buffer, true); }
  bool IsOpen() { return GetOpenState() == kStorageNoError; }
  int16_t LockWholeFile() { return Lock(); }
  int16_t UnlockWholeFile() { return Unlock(); }
  const TFileIdentifier& GetFileIdentifier() const { return fFile; }

 protected:
  TFileIdentifier fFile;
};

// A folder on this system's disks.
class TPosixFolderStorageAccess : public TXFolderStorageAccess {
 public:
  explicit TPosixFolderStorageAccess(const TFolderIdentifier& folder) : TXFolderStorageAccess(folder) {}

  bool IsValid() const override;
  int16_t Create(bool replace) override;
  int16_t Delete() override;
  int16_t Exists(bool& out) override;
  int16_t GetSize(uint64_t& out) override;
  int16_t MoveTo(const TFolderIdentifier& destination) override;
  int16_t Rename(const char* newName) override;
  int16_t IsLocked(bool& out) override;
  int16_t GetFreeSpace(uint64_t& out) override;
  int16_t GetAttributes(uint32_t& out) override;
  // Only the creation date (kind 0); another kind gives kStorageNotSupported.
  int16_t GetDate(int16_t kind, TStorageDate& out) override;
  int16_t MapSystemError(int error) override;
  int16_t QueryReserved(int32_t) override { return 0; }
};

// A file on this system's disks.
class TPosixFileStorageAccess : public TXFileStorageAccess {
 public:
  explicit TPosixFileStorageAccess(const TFileIdentifier& file) : TXFileStorageAccess(file) {}
  ~TPosixFileStorageAccess() override;

  bool IsValid() const override;
  int16_t Create(bool replace) override;
  // Refused with kStorageInUse while this object or another open file
  // description holds the file locked.
  int16_t Delete() override;
  int16_t Exists(bool& out) override;
  int16_t GetSize(uint64_t& out) override;
  int16_t MoveTo(const TFolderIdentifier& destination) override;
  int16_t Rename(const char* newName) override;
  int16_t IsLocked(bool& out) override;
  int16_t GetFreeSpace(uint64_t& out) override;
  int16_t GetAttributes(uint32_t& out) override;
  int16_t GetDate(int16_t kind, TStorageDate& out) override;
  int16_t MapSystemError(int error) override;
  int16_t QueryReserved(int32_t) override { return 0; }

  int16_t Open(int16_t mode) override;
  int16_t Close() override;
  int16_t Read(uint64_t count, uint64_t& done, void* buffer, bool allowed) override;
  int16_t Write(uint64_t count, uint64_t& done, const void* buffer, bool allowed) override;
  using TXFileStorageAccess::Read;
  using TXFileStorageAccess::Write;
  int16_t GetPosition(uint64_t& out) override;
  int16_t SetPosition(int64_t offset, int16_t origin, uint64_t& newPosition) override;
  int16_t GetLength(uint64_t& out) override;
  int16_t SetLength(uint64_t length) override;
  int16_t Lock() override;
  int16_t Unlock() override;
  int16_t OperationReserved(int32_t) override { return kStorageOtherError; }
  bool QueryFileReserved() override { return false; }
  int16_t Touch() override;
  int16_t Flush() override;
};

// Bytes in memory behind the file operations; opened, it reads and writes.
class TXMemoryStorageAccess : public TXFileStorageAccess {
 public:
  TXMemoryStorageAccess() { fValid = 1; }
  explicit TXMemoryStorageAccess(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)) { fValid = 1; }

  int16_t Create(bool) override;
  int16_t Delete() override;
  int16_t Exists(bool& out) override;
  int16_t GetSize(uint64_t& out) override;
  int16_t MoveTo(const TFolderIdentifier&) override { return kStorageNotSupported; }
  int16_t Rename(const char*) override { return kStorageNotSupported; }
  int16_t IsLocked(bool& out) override;
  int16_t GetFreeSpace(uint64_t& out) override;
  int16_t GetAttributes(uint32_t& out) override;
  int16_t GetDate(int16_t, TStorageDate& out) override;
  int16_t GetOpenState() override { return fOpen ? kStorageNoError : kStorageNotOpen; }
  int16_t MapSystemError(int error) override;
  int16_t QueryReserved(int32_t) override { return 0; }

  int16_t Open(int16_t mode) override;
  int16_t Close() override;
  int16_t Read(uint64_t count, uint64_t& done, void* buffer, bool allowed) override;
  int16_t Write(uint64_t count, uint64_t& done, const void* buffer, bool allowed) override;
  using TXFileStorageAccess::Read;
  using TXFileStorageAccess::Write;
  int16_t GetPosition(uint64_t& out) override;
  int16_t SetPosition(int64_t offset, int16_t origin, uint64_t& newPosition) override;
  int16_t GetLength(uint64_t& out) override;
  int16_t SetLength(uint64_t length) override;
  int16_t Lock() override { return fOpen ? kStorageNoError : kStorageNotOpen; }
  int16_t Unlock() override { return fOpen ? kStorageNoError : kStorageNotOpen; }
  int16_t OperationReserved(int32_t) override { return kStorageOtherError; }
  bool QueryFileReserved() override { return false; }
  int16_t Touch() override { return kStorageNoError; }

  const std::vector<uint8_t>& Bytes() const { return fBytes; }
  // Makes every read from `offset` on fail, for tests of read errors.
  void FailReadsFrom(uint64_t offset) { fFailFrom = offset; }

 private:
  std::vector<uint8_t> fBytes;
  uint64_t fPosition = 0;
  uint64_t fFailFrom = UINT64_MAX;
  bool fOpen = false;
};

// A storage access for an identifier: a folder access for a folder
// identifier, a file access for a file identifier; null when the identifier
// is not valid. The caller deletes it.
TXBaseStorageAccess* CreateStorageAccess(const TBaseStorageSpecIdentifier& identifier);
TPosixFileStorageAccess* CreateStorageAccess(const TFileIdentifier& file);
TPosixFolderStorageAccess* CreateStorageAccess(const TFolderIdentifier& folder);

// The storage result code of a system error number (errno).
int16_t StorageResultFromErrno(int error);
