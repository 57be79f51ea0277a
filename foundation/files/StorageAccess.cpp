#include "foundation/files/StorageAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int16_t StorageResultFromErrno(int error) {
  switch (error) {
    case 0: return kStorageNoError;
    case ENOENT: return kStorageFileNotFound;
    case ENOTDIR: return kStoragePathNotFound;
    case EMFILE: case ENFILE: return kStorageTooManyFiles;
    case EACCES: case EPERM: case EBUSY: return kStorageAccessDenied;
    case EBADF: return kStorageInvalidHandle;
    case ENOMEM: return kStorageOutOfMemory;
    case EROFS: return kStorageWriteProtected;
    case ENOSPC: case EDQUOT: return kStorageDiskFull;
    case EEXIST: return kStorageAlreadyExists;
    case EINVAL: return kStorageInvalidParameter;
    case EAGAIN: return kStorageLockViolation;
    default: return kStorageOtherError;
  }
}

TXFileStorageAccess* CreateStorageAccess(const TFileIdentifier& file) {
  if (!file.IsValid()) return nullptr;
  return new TXFileStorageAccess(file);
}

TXFileStorageAccess::TXFileStorageAccess(const TFileIdentifier& file) : fFile(file) {}

TXFileStorageAccess::~TXFileStorageAccess() { Close(); }

int16_t TXFileStorageAccess::Create(bool replace) {
  const char* path = fFile.GetFullPathCStr();
  if (!path || !*path) return kStorageOtherError;
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (replace ? O_TRUNC : O_EXCL);
  const int fd = ::open(path, flags, 0666);
  if (fd < 0) return StorageResultFromErrno(errno);
  ::close(fd);
  return kStorageNoError;
}

int16_t TXFileStorageAccess::Delete() {
  const char* path = fFile.GetFullPathCStr();
  if (!path || !*path) return kStorageOtherError;
  // A file that cannot be opened for reading and writing is not deleted.
  const int fd = ::open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0) return StorageResultFromErrno(errno);
  ::close(fd);
  if (::unlink(path) != 0) return StorageResultFromErrno(errno);
  return kStorageNoError;
}

int16_t TXFileStorageAccess::Open(int16_t mode) {
  if (fDescriptor >= 0) Close();
  const char* path = fFile.GetFullPathCStr();
  if (!path || !*path) return kStorageOtherError;
  int flags = O_CLOEXEC;
  switch (mode) {
    case kStorageRead: flags |= O_RDONLY; break;
    case kStorageWrite: flags |= O_WRONLY; break;
    case kStorageReadWrite: flags |= O_RDWR; break;
    default: return kStorageInvalidParameter;
  }
  const int fd = ::open(path, flags);
  if (fd < 0) return StorageResultFromErrno(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kStorageAccessDenied;
  }
  fDescriptor = fd;
  return kStorageNoError;
}

int16_t TXFileStorageAccess::Close() {
  if (fDescriptor < 0) return 8;
  const int result = ::close(fDescriptor);
  fDescriptor = -1;
  return result == 0 ? kStorageNoError : StorageResultFromErrno(errno);
}

int16_t TXFileStorageAccess::Read(uint64_t count, uint64_t& done, void* buffer) {
  done = 0;
  if (fDescriptor < 0) return kStorageOtherError;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < count) {
    const ssize_t n = ::read(fDescriptor, out + done, size_t(std::min<uint64_t>(count - done, 1u << 30)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return StorageResultFromErrno(errno);
    }
    if (n == 0) break;
    done += uint64_t(n);
  }
  return kStorageNoError;
}

int16_t TXFileStorageAccess::Write(uint64_t count, uint64_t& done, const void* buffer) {
  done = 0;
  if (fDescriptor < 0) return kStorageOtherError;
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    const ssize_t n = ::write(fDescriptor, in + done, size_t(std::min<uint64_t>(count - done, 1u << 30)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return StorageResultFromErrno(errno);
    }
    done += uint64_t(n);
  }
  return kStorageNoError;
}

int16_t TXFileStorageAccess::GetPosition(uint64_t& position) {
  if (fDescriptor < 0) return kStorageOtherError;
  const off_t at = ::lseek(fDescriptor, 0, SEEK_CUR);
  if (at < 0) return StorageResultFromErrno(errno);
  position = uint64_t(at);
  return kStorageNoError;
}

int16_t TXFileStorageAccess::SetPosition(int64_t offset, int16_t origin, uint64_t& position) {
  if (fDescriptor < 0) return kStorageOtherError;
  const int whence = origin == kStorageFromEnd ? SEEK_END : origin == kStorageFromCurrent ? SEEK_CUR : SEEK_SET;
  const off_t at = ::lseek(fDescriptor, off_t(offset), whence);
  if (at < 0) return errno == EINVAL ? kStorageNegativeSeek : StorageResultFromErrno(errno);
  position = uint64_t(at);
  return kStorageNoError;
}

int16_t TXFileStorageAccess::GetLength(uint64_t& length) {
  if (fDescriptor < 0) return kStorageOtherError;
  struct stat st {};
  if (::fstat(fDescriptor, &st) != 0) return StorageResultFromErrno(errno);
  length = uint64_t(st.st_size);
  return kStorageNoError;
}

int16_t TXFileStorageAccess::SetLength(uint64_t length) {
  if (fDescriptor < 0) return kStorageOtherError;
  if (::ftruncate(fDescriptor, off_t(length)) != 0) return StorageResultFromErrno(errno);
  return kStorageNoError;
}

int16_t TXFileStorageAccess::LockWholeFile() {
  if (fDescriptor < 0) return kStorageOtherError;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  if (::fcntl(fDescriptor, F_OFD_SETLK, &lock) != 0) {
    // A descriptor opened only for reading can take a shared lock only.
    lock.l_type = F_RDLCK;
    if (::fcntl(fDescriptor, F_OFD_SETLK, &lock) != 0) return kStorageLockViolation;
  }
  return kStorageNoError;
}

int16_t TXFileStorageAccess::UnlockWholeFile() {
  if (fDescriptor < 0) return kStorageOtherError;
  struct flock lock {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fDescriptor, F_OFD_SETLK, &lock) != 0) return kStorageNotLocked;
  return kStorageNoError;
}

int16_t TXFileStorageAccess::Flush() {
  if (fDescriptor < 0) return kStorageOtherError;
  if (::fsync(fDescriptor) != 0) return StorageResultFromErrno(errno);
  return kStorageNoError;
}

// ---------------------------------------------------------------------------

int16_t TXMemoryStorageAccess::Close() {
  if (!fOpen) return 8;
  fOpen = false;
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::Read(uint64_t count, uint64_t& done, void* buffer) {
  done = 0;
  if (!fOpen) return kStorageOtherError;
  const uint64_t size = fBytes.size();
  const uint64_t start = std::min(fPosition, size);
  uint64_t n = std::min(count, size - start);
  int16_t result = kStorageNoError;
  if (start + n > fFailFrom) {
    n = fFailFrom > start ? fFailFrom - start : 0;
    result = kStorageOtherError;
  }
  if (n) std::memcpy(buffer, fBytes.data() + start, size_t(n));
  fPosition = start + n;
  done = n;
  return result;
}

int16_t TXMemoryStorageAccess::Write(uint64_t count, uint64_t& done, const void* buffer) {
  done = 0;
  if (!fOpen) return kStorageOtherError;
  if (fPosition + count > fBytes.size()) fBytes.resize(size_t(fPosition + count));
  if (count) std::memcpy(fBytes.data() + fPosition, buffer, size_t(count));
  fPosition += count;
  done = count;
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::GetPosition(uint64_t& position) {
  if (!fOpen) return kStorageOtherError;
  position = fPosition;
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::SetPosition(int64_t offset, int16_t origin, uint64_t& position) {
  if (!fOpen) return kStorageOtherError;
  int64_t base = 0;
  if (origin == kStorageFromEnd) base = int64_t(fBytes.size());
  else if (origin == kStorageFromCurrent) base = int64_t(fPosition);
  if (offset < -base) return kStorageNegativeSeek;
  fPosition = uint64_t(base + offset);
  position = fPosition;
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::GetLength(uint64_t& length) {
  if (!fOpen) return kStorageOtherError;
  length = fBytes.size();
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::SetLength(uint64_t length) {
  if (!fOpen) return kStorageOtherError;
  fBytes.resize(size_t(length));
  return kStorageNoError;
}
