#include "ui/dialogs/RawOsFile.h"

#include "host/system/FileSystem.h"

TRawOsFile::~TRawOsFile() {
  if (IsOpen()) Close();
}

bool TRawOsFile::Open(const char* path, bool read, bool write, bool randomAccess, bool create) {
  if (IsOpen()) Close();
  if (!path || !*path) return false;
  uint32_t flags = hostfs::kOpenCreate;  // a missing file is always made
  if (read) flags |= hostfs::kOpenRead;
  if (write) flags |= hostfs::kOpenWrite;
  if (create) flags |= hostfs::kOpenTruncate;
  flags |= randomAccess ? hostfs::kOpenRandomAccess : hostfs::kOpenSequential;
  // Reading only admits other readers and writers; writing admits no one.
  flags |= write ? hostfs::kOpenExclusive : hostfs::kOpenShared;
  fHandle = hostfs::OpenFileDescriptor(path, flags);
  return fHandle >= 0;
}

bool TRawOsFile::Close() {
  if (!IsOpen()) return false;
  const int err = hostfs::CloseFileDescriptor(fHandle);
  fHandle = -1;
  return err == 0;
}

bool TRawOsFile::GetSize(uint32_t& out) const {
  uint64_t size = 0;
  if (!IsOpen() || !hostfs::GetFileDescriptorSize(fHandle, size)) return false;
  out = size >= 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(size);
  return true;
}

bool TRawOsFile::ReadAt(uint32_t position, uint32_t count, void* buffer, uint32_t* done) {
  if (!IsOpen()) return false;
  const long n = hostfs::ReadFileAt(fHandle, position, buffer, count);
  if (n < 0) return false;
  if (done) *done = uint32_t(n);
  return true;
}

bool TRawOsFile::WriteAt(uint32_t position, uint32_t count, const void* buffer) {
  if (!IsOpen()) return false;
  return hostfs::WriteFileAt(fHandle, position, buffer, count);
}
