#include "model/filing/write/DocumentWriteBuffer.h"

#include "model/filing/commands/FilingHooks.h"

#include <cstring>
#include <new>

namespace {

void ReportCaution(int16_t code, int context) {
  if (auto& caution = FilingCommandHooks().cautionError) caution(code, context, true);
}

}  // namespace

std::unique_ptr<TDocumentWriteBuffer> TDocumentWriteBuffer::Create(TXFileStorageAccess* file) {
  std::unique_ptr<TDocumentWriteBuffer> buffer(new (std::nothrow) TDocumentWriteBuffer(file));
  if (!buffer || !buffer->fData) return nullptr;
  return buffer;
}

TDocumentWriteBuffer::TDocumentWriteBuffer(TXFileStorageAccess* file)
    : fData(new (std::nothrow) uint8_t[kDocumentWriteBufferSize]), fFile(file) {}

bool TDocumentWriteBuffer::Append(const void* bytes, long count) {
  if (count <= 0 || !bytes || !fData) return false;
  const auto* in = static_cast<const uint8_t*>(bytes);
  uint64_t n = uint64_t(count);
  if (fBytesWaiting + n <= kDocumentWriteBufferSize) {
    std::memcpy(fData.get() + fBytesWaiting, in, size_t(n));
    fBytesWaiting += uint32_t(n);
    return true;
  }
  // Fill the buffer with the first part of the block and write it out.
  const uint32_t first = kDocumentWriteBufferSize - fBytesWaiting;
  std::memcpy(fData.get() + fBytesWaiting, in, first);
  fBytesWaiting = kDocumentWriteBufferSize;
  if (!fFile) return false;
  const bool written = WriteOut(fData.get(), long(kDocumentWriteBufferSize));
  fBytesWaiting = 0;
  if (!written) return false;
  in += first;
  n -= first;
  if (n <= kDocumentWriteBufferSize) {
    if (n) std::memcpy(fData.get(), in, size_t(n));
    fBytesWaiting = uint32_t(n);
    return true;
  }
  return WriteOut(in, long(n));
}

bool TDocumentWriteBuffer::WriteOut(const void* bytes, long count) {
  if (count <= 0 || !bytes || !fFile) return false;
  // The whole file is locked for the write. The lock is not given up after
  // it: the document's own file holds the same whole-file lock for as long
  // as it is open, and dropping it here would let another instance in.
  if (auto* file = dynamic_cast<TPosixFileStorageAccess*>(fFile)) {
    const int16_t locked = file->LockWholeFile();
    if (locked != kStorageNoError) {
      fFailed = true;
      ReportCaution(locked, kCautionContextWrite);
      return false;
    }
  }
  uint64_t done = 0;
  const int16_t result = fFile->Write(uint64_t(count), done, bytes);
  fBytesWritten += uint32_t(done);
  if (result != kStorageNoError || done != uint64_t(count)) {
    fFailed = true;
    ReportCaution(result != kStorageNoError ? result : int16_t(kStorageDiskFull), kCautionContextWrite);
    return false;
  }
  return true;
}

bool TDocumentWriteBuffer::WriteAt(const void* bytes, long count, uint64_t offset) {
  if (count <= 0 || !bytes || !fFile) return false;
  if (!Flush()) return false;
  uint64_t remembered = 0, at = 0;
  int16_t result = fFile->GetPosition(remembered);
  if (result != kStorageNoError) {
    ReportCaution(result, kCautionContextWrite);
    return false;
  }
  bool written = false;
  if (fFile->SetPosition(int64_t(offset), kStorageFromStart, at) == kStorageNoError && at == offset) {
    // A patch does not count among the bytes of the stream.
    const uint32_t before = fBytesWritten;
    written = WriteOut(bytes, count);
    fBytesWritten = before;
  }
  result = fFile->SetPosition(int64_t(remembered), kStorageFromStart, at);
  if (result != kStorageNoError || at != remembered) {
    fFailed = true;
    ReportCaution(result != kStorageNoError ? result : int16_t(kStorageOtherError), kCautionContextWrite);
    return false;
  }
  return written;
}

bool TDocumentWriteBuffer::Flush() {
  if (!fFile) return false;
  if (fBytesWaiting == 0) return true;
  const uint32_t waiting = fBytesWaiting;
  fBytesWaiting = 0;
  return WriteOut(fData.get(), long(waiting));
}
