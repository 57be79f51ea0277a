#include "foundation/files/StorageAccess.h"

#include "foundation/memory/HandleMemory.h"
#include "host/system/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

int16_t StorageResultFromErrno(int error) {
  switch (error) {
    case 0: return kStorageNoError;
    case EINVAL: return kStorageInvalidParameter;
    case ECANCELED: return kStorageAborted;
    case ENOSPC: case EDQUOT: case EFBIG: return kStorageDiskFull;
    case ENODEV: return kStorageInvalidDrive;
    case EIO: return kStorageDeviceError;
    case ENAMETOOLONG: case EILSEQ: return kStorageBadPathName;
    case EOVERFLOW: return kStorageEndOfFile;
    case ENOMEM: return kStorageOutOfMemory;
    case EMFILE: case ENFILE: return kStorageTooManyFiles;
    case ENOENT: return kStorageFileNotFound;
    case EROFS: return kStorageWriteProtected;
    case ETXTBSY: return kStorageFileReadOnly;
    case EEXIST: return kStorageAlreadyExists;
    case EBADF: return kStorageInvalidHandle;
    case ESPIPE: return kStorageSeekOnDevice;
    case ENXIO: case ENOMEDIUM: return kStorageMediaNotAvailable;
    case EAGAIN: return kStorageLockViolation;
    case EMEDIUMTYPE: return kStorageUnrecognisedVolume;
    case ENOTDIR: case ELOOP: return kStoragePathNotFound;
    case EACCES: case EPERM: case EBUSY: case EISDIR: return kStorageAccessDenied;
    case ENOLCK: return kStorageNotLocked;
    case EINTR: return kStorageCancelled;
    case EXDEV: case ENOTSUP: return kStorageNotSupported;
    default: return kStorageOtherError;
  }
}

// --- descriptor cell ---

bool TXStorageAccessPath::TakeHandle(int descriptor) {
  if (fCell) return false;
  fCell = new (std::nothrow) int(descriptor);
  if (!fCell) SetMemErrorFlag();
  return fCell != nullptr;
}

bool TXStorageAccessPath::Release() {
  if (!fCell) return false;
  delete fCell;
  fCell = nullptr;
  return true;
}

int* TXStorageAccessPath::CopyOut() const {
  if (!fCell) return nullptr;
  int* copy = new (std::nothrow) int(*fCell);
  if (!copy) SetMemErrorFlag();
  return copy;
}

// --- the abstract classes ---

TXFolderStorageAccess::TXFolderStorageAccess(const TFolderIdentifier& folder) : fFolder(folder) {
  fValid = folder.IsValid() ? 1 : 0;
}

TBaseStorageSpecIdentifier* TXFolderStorageAccess::NewIdentifier() const {
  if (!IsValid()) return nullptr;
  auto* copy = new (std::nothrow) TFolderIdentifier(fFolder);
  if (!copy) SetMemErrorFlag();
  return copy;
}

int16_t TXFolderStorageAccess::CreateParents() {
  if (!IsValid()) return kStorageOtherError;
  return fFolder.CreateMissingParents() ? kStorageNoError : kStorageOtherError;
}

bool TXFolderStorageAccess::GetIdentifier(TFolderIdentifier& out) const {
  if (!IsValid()) {
    out.Clear();
    return false;
  }
  out.Assign(fFolder);
  return true;
}

TXFileStorageAccess::TXFileStorageAccess(const TFileIdentifier& file) : fFile(file) {
  fValid = file.IsValid() ? 1 : 0;
}

TBaseStorageSpecIdentifier* TXFileStorageAccess::NewIdentifier() const {
  if (!IsValid()) return nullptr;
  auto* copy = new (std::nothrow) TFileIdentifier(fFile);
  if (!copy) SetMemErrorFlag();
  return copy;
}

bool TXFileStorageAccess::GetIdentifier(TFileIdentifier& out) const {
  if (!IsValid()) {
    out.Clear();
    return false;
  }
  out.Assign(fFile);
  return true;
}

bool TXFileStorageAccess::GetHandleCell(int*& out) const {
  out = fHandle.CopyOut();
  return out != nullptr;
}

// --- shared POSIX helpers ---

namespace {

std::string SystemPath(const TFolderIdentifier& folder) {
  TXString path;
  folder.GetFullPath(path);
  std::string p = path.fText;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return hostfs::ToSystemPath(p);
}

std::string SystemPath(const TFileIdentifier& file) { return hostfs::ToSystemPath(file.GetFullPathCStr()); }

std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LastComponent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void FillDate(int64_t seconds, TStorageDate& out) {
  const std::time_t t = std::time_t(seconds);
  std::tm utc{};
  if (!gmtime_r(&t, &utc)) return;
  out.year = utc.tm_year + 1900;
  out.month = utc.tm_mon + 1;
  out.day = utc.tm_mday;
  out.hour = utc.tm_hour;
  out.minute = utc.tm_min;
  out.second = utc.tm_sec;
}

// The date of a path: creation from statx where the file system keeps it
// (the last status change otherwise), last access, last change.
int16_t DateOf(const std::string& path, int16_t kind, TStorageDate& out) {
  out = TStorageDate();
  struct statx info {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
    return StorageResultFromErrno(errno);
  switch (kind) {
    case kStorageDateCreated:
      FillDate((info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : info.stx_ctime.tv_sec, out);
      break;
    case kStorageDateAccessed:
      FillDate(info.stx_atime.tv_sec, out);
      break;
    case kStorageDateModified:
      FillDate(info.stx_mtime.tv_sec, out);
      break;
    default:
      return kStorageNotSupported;
  }
  return out.year ? kStorageNoError : kStorageOtherError;
}

int16_t FreeSpaceOf(const std::string& path, uint64_t& out) {
  out = 0;
  struct statvfs info {};
  if (::statvfs(path.c_str(), &info) != 0) return StorageResultFromErrno(errno);
  out = uint64_t(info.f_bavail) * uint64_t(info.f_frsize);
  return kStorageNoError;
}

// Read-only gives bit 0, writable bits 0 and 1.
int16_t ReducedAttributes(const std::string& path, uint32_t& out) {
  out = 0;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return StorageResultFromErrno(errno);
  out = ::access(path.c_str(), W_OK) == 0 ? 3u : 1u;
  return kStorageNoError;
}

int16_t LockedOf(const std::string& path, bool& out) {
  out = false;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? int16_t(kStorageItemMissing) : StorageResultFromErrno(errno);
  out = ::access(path.c_str(), W_OK) != 0;
  return kStorageNoError;
}

// Moves path into the destination folder under its own name; a destination
// on another file system is refused before anything moves.
int16_t MoveInto(const std::string& path, const TFolderIdentifier& destination, std::string& newPath) {
  const std::string target = SystemPath(destination);
  struct stat from {}, to {};
  if (::stat(path.c_str(), &from) != 0) return StorageResultFromErrno(errno);
  if (::stat(target.c_str(), &to) != 0) return StorageResultFromErrno(errno);
  if (from.st_dev != to.st_dev) return kStorageNotSupported;
  newPath = (target == "/" ? std::string() : target) + "/" + LastComponent(path);
  // Never replaces an item of the same name in the destination.
  if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) != 0)
    return StorageResultFromErrno(errno);
  return kStorageNoError;
}

int16_t RenameTo(const std::string& path, const char* name, std::string& newPath) {
  if (!name || !*name) return kStorageInvalidParameter;
  if (std::strchr(name, '/')) return kStorageBadPathName;
  newPath = ParentOf(path);
  if (newPath != "/") newPath += "/";
  newPath += hostfs::ToSystemPath(name);
  if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) != 0)
    return StorageResultFromErrno(errno);
  return kStorageNoError;
}

// One stat() of a folder's or a file's path, for Exists and GetSize; a
// failure goes through the access's own error mapping.
template <class Identifier>
int16_t StatOf(TXBaseStorageAccess& access, const Identifier& item, struct stat& info) {
  if (!access.IsValid()) return kStorageOtherError;
  if (::stat(SystemPath(item).c_str(), &info) != 0) return access.MapSystemError(errno);
  return kStorageNoError;
}

bool TryWholeFileLock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

// --- POSIX folder ---

bool TPosixFolderStorageAccess::IsValid() const { return fValid && fFolder.IsValid(); }

int16_t TPosixFolderStorageAccess::Create(bool replace) {
  if (!IsValid()) return kStorageOtherError;
  const std::string path = SystemPath(fFolder);
  struct stat info {};
  if (replace && ::stat(path.c_str(), &info) == 0) {
    if (::rmdir(path.c_str()) != 0) return kStorageRemoveFailed;
  }
  if (::mkdir(path.c_str(), 0777) != 0) return MapSystemError(errno);
  return kStorageNoError;
}

int16_t TPosixFolderStorageAccess::Delete() {
  if (!IsValid()) return kStorageOtherError;
  if (::rmdir(SystemPath(fFolder).c_str()) != 0) return MapSystemError(errno);
  return kStorageNoError;
}

int16_t TPosixFolderStorageAccess::Exists(bool& out) {
  struct stat info {};
  const int16_t result = StatOf(*this, fFolder, info);
  out = result == kStorageNoError;
  return result;
}

int16_t TPosixFolderStorageAccess::GetSize(uint64_t& out) {
  struct stat info {};
  const int16_t result = StatOf(*this, fFolder, info);
  out = result == kStorageNoError ? uint64_t(info.st_size) : 0;
  return result;
}

int16_t TPosixFolderStorageAccess::MoveTo(const TFolderIdentifier& destination) {
  if (!IsValid()) return kStorageOtherError;
  if (!destination.IsValid()) return kStorageInvalidParameter;
  std::string newPath;
  const int16_t result = MoveInto(SystemPath(fFolder), destination, newPath);
  if (result == kStorageNoError) fFolder.SetPath(hostfs::FromSystemPath(newPath).c_str());
  return result;
}

int16_t TPosixFolderStorageAccess::Rename(const char* newName) {
  if (!IsValid()) return kStorageOtherError;
  std::string newPath;
  const int16_t result = RenameTo(SystemPath(fFolder), newName, newPath);
  if (result == kStorageNoError) fFolder.SetPath(hostfs::FromSystemPath(newPath).c_str());
  return result;
}

int16_t TPosixFolderStorageAccess::IsLocked(bool& out) {
  out = false;
  if (!IsValid()) return kStorageOtherError;
  return LockedOf(SystemPath(fFolder), out);
}

int16_t TPosixFolderStorageAccess::GetFreeSpace(uint64_t& out) {
  out = 0;
  if (!IsValid()) return kStorageOtherError;
  return FreeSpaceOf(SystemPath(fFolder), out);
}

int16_t TPosixFolderStorageAccess::GetAttributes(uint32_t& out) {
  out = 0;
  if (!IsValid()) return kStorageOtherError;
  return ReducedAttributes(SystemPath(fFolder), out);
}

int16_t TPosixFolderStorageAccess::GetDate(int16_t kind, TStorageDate& out) {
  out = TStorageDate();
  if (!IsValid()) return kStorageOtherError;
  if (kind != kStorageDateCreated) return kStorageNotSupported;
  return DateOf(SystemPath(fFolder), kind, out);
}

int16_t TPosixFolderStorageAccess::MapSystemError(int error) { return StorageResultFromErrno(error); }

// --- POSIX file ---

TPosixFileStorageAccess::~TPosixFileStorageAccess() {
  if (fHandle.HasHandle()) Close();
}

bool TPosixFileStorageAccess::IsValid() const { return fValid && fFile.IsValid(); }

int16_t TPosixFileStorageAccess::MapSystemError(int error) { return StorageResultFromErrno(error); }

int16_t TPosixFileStorageAccess::Create(bool replace) {
  if (!IsValid() || fHandle.HasHandle()) return kStorageOtherError;
  const std::string path = SystemPath(fFile);
  if (path.empty()) return kStorageOtherError;
  const int flags = O_RDWR | O_CREAT | O_CLOEXEC | (replace ? O_TRUNC : O_EXCL);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return MapSystemError(errno);
  ::close(fd);
  fFile.SetFullPath(fFile.GetFullPathCStr(), false);
  return kStorageNoError;
}

int16_t TPosixFileStorageAccess::Delete() {
  if (!IsValid()) return kStorageOtherError;
  if (fHandle.HasHandle()) return kStorageInUse;
  const std::string path = SystemPath(fFile);
  // The file is taken exclusively first: a file that another program holds
  // locked is not deleted under it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? MapSystemError(errno) : int16_t(kStorageInUse);
  const bool exclusive = TryWholeFileLock(fd, F_WRLCK) || (errno == EBADF && TryWholeFileLock(fd, F_RDLCK));
  ::close(fd);
  if (!exclusive) return kStorageInUse;
  if (::unlink(path.c_str()) != 0) return MapSystemError(errno);
  return kStorageNoError;
}

int16_t TPosixFileStorageAccess::Exists(bool& out) {
  struct stat info {};
  const int16_t result = StatOf(*this, fFile, info);
  out = result == kStorageNoError;
  return result;
}

int16_t TPosixFileStorageAccess::GetSize(uint64_t& out) {
  struct stat info {};
  const int16_t result = StatOf(*this, fFile, info);
  out = result == kStorageNoError ? uint64_t(info.st_size) : 0;
  return result;
}

int16_t TPosixFileStorageAccess::MoveTo(const TFolderIdentifier& destination) {
  if (!IsValid() || !destination.IsValid()) return kStorageOtherError;
  std::string newPath;
  const int16_t result = MoveInto(SystemPath(fFile), destination, newPath);
  if (result == kStorageNoError) fFile.SetFullPath(hostfs::FromSystemPath(newPath).c_str(), false);
  return result;
}

int16_t TPosixFileStorageAccess::Rename(const char* newName) {
  if (!IsValid()) return kStorageOtherError;
  std::string newPath;
  const int16_t result = RenameTo(SystemPath(fFile), newName, newPath);
  if (result == kStorageNoError) fFile.SetFullPath(hostfs::FromSystemPath(newPath).c_str(), false);
  return result;
}

int16_t TPosixFileStorageAccess::IsLocked(bool& out) {
  out = false;
  if (!IsValid()) return kStorageOtherError;
  return LockedOf(SystemPath(fFile), out);
}

int16_t TPosixFileStorageAccess::GetFreeSpace(uint64_t& out) {
  out = 0;
  if (!IsValid()) return kStorageOtherError;
  return FreeSpaceOf(ParentOf(SystemPath(fFile)), out);
}

int16_t TPosixFileStorageAccess::GetAttributes(uint32_t& out) {
  out = 0;
  if (!IsValid()) return kStorageOtherError;
  return ReducedAttributes(SystemPath(fFile), out);
}

int16_t TPosixFileStorageAccess::GetDate(int16_t kind, TStorageDate& out) {
  out = TStorageDate();
  if (!IsValid()) return kStorageOtherError;
  return DateOf(SystemPath(fFile), kind, out);
}

int16_t TPosixFileStorageAccess::Open(int16_t mode) {
  if (!IsValid()) return kStorageOtherError;
  if (fHandle.HasHandle()) return kStorageInUse;
  int flags = O_CLOEXEC;
  switch (mode) {
    case kStorageRead: flags |= O_RDONLY; break;
    case kStorageWrite: flags |= O_WRONLY; break;
    case kStorageReadWrite: flags |= O_RDWR; break;
    default: return kStorageInvalidParameter;
  }
  const int fd = ::open(SystemPath(fFile).c_str(), flags);
  if (fd < 0) return MapSystemError(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return kStorageAccessDenied;
  }
  if (!fHandle.TakeHandle(fd)) {
    ::close(fd);
    return kStorageOutOfMemory;
  }
  return kStorageNoError;
}

int16_t TPosixFileStorageAccess::Close() {
  if (!IsValid()) return kStorageOtherError;
  if (!fHandle.HasHandle()) return kStorageNotOpen;
  const int fd = fHandle.Descriptor();
  // Closing the last descriptor of the open file description drops its locks.
  const int result = hostfs::CloseFileDescriptor(fd);
  fHandle.Release();
  return result == 0 ? int16_t(kStorageNoError) : MapSystemError(result);
}

int16_t TPosixFileStorageAccess::Read(uint64_t count, uint64_t& done, void* buffer, bool allowed) {
  done = 0;
  if (!IsValid()) return kStorageOtherError;
  if (!fHandle.HasHandle()) return kStorageNotOpen;
  if (!buffer) return kStorageNoBuffer;
  if (count == 0) return kStorageInvalidParameter;
  if (!allowed) return kStorageNotSupported;
  const int fd = fHandle.Descriptor();
  auto* out = static_cast<uint8_t*>(buffer);
  // The whole 64-bit count is moved, in pieces the system takes at once.
  while (done < count) {
    const ssize_t n = ::read(fd, out + done, size_t(std::min<uint64_t>(count - done, 1u << 30)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return MapSystemError(errno);
    }
    if (n == 0) break;
    done += uint64_t(n);
  }
  return kStorageNoError;
}

int16_t TPosixFileStorageAccess::Write(uint64_t count, uint64_t& done, const void* buffer, bool allowed) {
  done = 0;
  if (!IsValid()) return kStorageOtherError;
  if (!fHandle.HasHandle()) return kStorageNotOpen;
  if (!buffer) return kStorageNoBuffer;
  if (count == 0) return kStorageInvalidParameter;
  if (!allowed) return kStorageNotSupported;
  const int fd = fHandle.Descriptor();
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    const ssize_t n = ::write(fd, in + done, size_t(std::min<uint64_t>(count - done, 1u << 30)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return MapSystemError(errno);
    }
    if (n == 0) return kStorageDiskFull;
    done += uint64_t(n);
  }
  return kStorageNoError;
}

int16_t TPosixFileStorageAccess::GetPosition(uint64_t& out) {
  out = 0;
  if (!IsValid()) return kStorageOtherError;
  if (!fHandle.HasHandle()) return kStorageNotOpen;
  const off_t at = ::lseek(fHandle.Descriptor(), 0, SEEK_CUR);
  if (at < 0) return MapSystemError(errno);
  out = uint64_t(at);
  return kStorageNoError;
}

int16_t TPosixFileStorageAccess::SetPosition(int64_t offset, int16_t origin, uint64_t& newPosition) {
  if (!IsValid()) return kStorageOtherError;
  if (!fHandle.HasHandle()) return kStorageNotOpen;
  int whence;
  switch (origin) {
    case kStorageFromStart:
      if (offset < 0) return kStorageNegativeSeek;
      whence = SEEK_SET;
      break;
    case kStorageFromEnd: whence = SEEK_END; break;
    case kStorageFromCurrent: whence = SEEK_CUR; break;
    default: return kStorageInvalidParameter;
  }
  const off_t at = ::lseek(fHandle.Descriptor(), off_t(offset), whence);
  if (at < 0) return errno == EINVAL ? int16_t(kStorageNegativeSeek) : MapSystemError(errno);
  newPosition = uint64_t(at);
  return kStorageNoError;
}

int16_t TPosixFileStorageAccess::GetLength(uint64_t& out) {
  out = 0;
  if (!IsValid()) return kStorageOtherError;
  if (!fHandle.HasHandle()) return kStorageNotOpen;
  struct stat info {};
  if (::fstat(fHandle.Descriptor(), &info) != 0) return MapSystemError(errno);
  out = uint64_t(info.st_size);
  return kStorageNoError;
}

int16_t TPosixFileStorageAccess::SetLength(uint64_t length) {
  if (!IsValid()) return kStorageOtherError;
  if (!fHandle.HasHandle()) return kStorageNotOpen;
  if (length > uint64_t(INT64_MAX)) return kStorageInvalidParameter;
  if (::ftruncate(fHandle.Descriptor(), off_t(length)) != 0) return MapSystemError(errno);
  return kStorageNoError;
}

int16_t TPosixFileStorageAccess::Lock() {
  if (!IsValid()) return kStorageOtherError;
  if (!fHandle.HasHandle()) return kStorageNotOpen;
  const int fd = fHandle.Descriptor();
  if (TryWholeFileLock(fd, F_WRLCK)) return kStorageNoError;
  // A descriptor opened only for reading can take a shared lock only, which
  // still keeps every writer out.
  if (errno == EBADF && TryWholeFileLock(fd, F_RDLCK)) return kStorageNoError;
  return kStorageLockViolation;
}

int16_t TPosixFileStorageAccess::Unlock() {
  if (!IsValid()) return kStorageOtherError;
  if (!fHandle.HasHandle()) return kStorageNotOpen;
  if (!TryWholeFileLock(fHandle.Descriptor(), F_UNLCK)) return kStorageNotLocked;
  return kStorageNoError;
}

int16_t TPosixFileStorageAccess::Touch() {
  if (!IsValid()) return kStorageOtherError;
  if (::utimensat(AT_FDCWD, SystemPath(fFile).c_str(), nullptr, 0) != 0) return MapSystemError(errno);
  return kStorageNoError;
}

int16_t TPosixFileStorageAccess::Flush() {
  if (!IsValid()) return kStorageOtherError;
  if (!fHandle.HasHandle()) return kStorageNotOpen;
  if (::fsync(fHandle.Descriptor()) != 0) return MapSystemError(errno);
  return kStorageNoError;
}

// --- factory ---

TPosixFileStorageAccess* CreateStorageAccess(const TFileIdentifier& file) {
  if (!file.IsValid()) return nullptr;
  auto* access = new (std::nothrow) TPosixFileStorageAccess(file);
  if (!access) SetMemErrorFlag();
  return access;
}

TPosixFolderStorageAccess* CreateStorageAccess(const TFolderIdentifier& folder) {
  if (!folder.IsValid()) return nullptr;
  auto* access = new (std::nothrow) TPosixFolderStorageAccess(folder);
  if (!access) SetMemErrorFlag();
  return access;
}

TXBaseStorageAccess* CreateStorageAccess(const TBaseStorageSpecIdentifier& identifier) {
  if (const auto* folder = dynamic_cast<const TFolderIdentifier*>(&identifier)) return CreateStorageAccess(*folder);
  if (const auto* file = dynamic_cast<const TFileIdentifier*>(&identifier)) return CreateStorageAccess(*file);
  return nullptr;
}

// --- memory ---

int16_t TXMemoryStorageAccess::Create(bool replace) {
  if (fOpen) return kStorageOtherError;
  if (replace) fBytes.clear();
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::Delete() {
  if (fOpen) return kStorageInUse;
  fBytes.clear();
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::Exists(bool& out) {
  out = true;
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::GetSize(uint64_t& out) {
  out = fBytes.size();
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::IsLocked(bool& out) {
  out = false;
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::GetFreeSpace(uint64_t& out) {
  out = 0;
  return kStorageNotSupported;
}

int16_t TXMemoryStorageAccess::GetAttributes(uint32_t& out) {
  out = 3;
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::GetDate(int16_t, TStorageDate& out) {
  out = TStorageDate();
  return kStorageNotSupported;
}

int16_t TXMemoryStorageAccess::MapSystemError(int error) { return StorageResultFromErrno(error); }

int16_t TXMemoryStorageAccess::Open(int16_t mode) {
  if (mode < kStorageRead || mode > kStorageReadWrite) return kStorageInvalidParameter;
  if (fOpen) return kStorageInUse;
  fOpen = true;
  fPosition = 0;
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::Close() {
  if (!fOpen) return kStorageNotOpen;
  fOpen = false;
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::Read(uint64_t count, uint64_t& done, void* buffer, bool allowed) {
  done = 0;
  if (!fOpen) return kStorageNotOpen;
  if (!buffer) return kStorageNoBuffer;
  if (count == 0) return kStorageInvalidParameter;
  if (!allowed) return kStorageNotSupported;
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

int16_t TXMemoryStorageAccess::Write(uint64_t count, uint64_t& done, const void* buffer, bool allowed) {
  done = 0;
  if (!fOpen) return kStorageNotOpen;
  if (!buffer) return kStorageNoBuffer;
  if (count == 0) return kStorageInvalidParameter;
  if (!allowed) return kStorageNotSupported;
  if (fPosition + count < fPosition || fPosition + count > fBytes.max_size()) return kStorageOutOfMemory;
  try {
    if (fPosition + count > fBytes.size()) fBytes.resize(size_t(fPosition + count));
  } catch (const std::bad_alloc&) {
    return kStorageOutOfMemory;
  }
  std::memcpy(fBytes.data() + fPosition, buffer, size_t(count));
  fPosition += count;
  done = count;
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::GetPosition(uint64_t& out) {
  if (!fOpen) return kStorageNotOpen;
  out = fPosition;
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::SetPosition(int64_t offset, int16_t origin, uint64_t& newPosition) {
  if (!fOpen) return kStorageNotOpen;
  int64_t base = 0;
  switch (origin) {
    case kStorageFromStart: break;
    case kStorageFromEnd: base = int64_t(fBytes.size()); break;
    case kStorageFromCurrent: base = int64_t(fPosition); break;
    default: return kStorageInvalidParameter;
  }
  if (offset < -base) return kStorageNegativeSeek;
  fPosition = uint64_t(base + offset);
  newPosition = fPosition;
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::GetLength(uint64_t& out) {
  if (!fOpen) return kStorageNotOpen;
  out = fBytes.size();
  return kStorageNoError;
}

int16_t TXMemoryStorageAccess::SetLength(uint64_t length) {
  if (!fOpen) return kStorageNotOpen;
  try {
    fBytes.resize(size_t(length));
  } catch (const std::exception&) {
    return kStorageOutOfMemory;
  }
  return kStorageNoError;
}
