#include "model/filing/read/DocumentReadBuffer.h"

#include "model/filing/commands/FilingHooks.h"

#include <algorithm>
#include <cstring>

namespace {

void ShowReadAlert(int16_t alertIndex) {
  auto& hooks = FilingCommandHooks();
  if (hooks.alert) hooks.alert(alertIndex, true);
}

}  // namespace

TDocumentReadBuffer::TDocumentReadBuffer(TReadFileState* file)
    : fFile(file), fBuffer(new uint8_t[kDocumentReadChunk]) {
  fCursor = fBuffer.get();
  fEnd = fBuffer.get();
}

void TDocumentReadBuffer::Seek(uint64_t position) {
  fLastChunk = false;
  uint64_t size = 0, at = 0;
  TXFileStorageAccess* file = fFile ? fFile->fFile : nullptr;
  // A reader without a file, or a file that answers neither its size nor the
  // position, has nothing to read.
  if (!file || file->GetLength(size) != 0 || file->SetPosition(int64_t(std::min(position, size)), kStorageFromStart, at) != 0) {
    fFileSize = 0;
    fRemaining = 0;
    fPosition = position;
    fCursor = fEnd = fBuffer.get();
    fLastChunk = true;
    return;
  }
  fFile->fSeekPosition = at;
  fFileSize = size;
  fRemaining = position < size ? size - position : 0;
  fPosition = position;
  Refill();
}

void TDocumentReadBuffer::Refill() {
  uint64_t chunk = kDocumentReadChunk;
  if (fRemaining <= kDocumentReadChunk) {
    chunk = fRemaining;
    fLastChunk = true;
  }
  fCursor = fBuffer.get();
  fEnd = fCursor;
  TXFileStorageAccess* file = fFile ? fFile->fFile : nullptr;
  if (!file) {
    fLastChunk = true;
    return;
  }
  uint64_t done = 0;
  const int16_t error = chunk ? file->Read(chunk, done, fCursor) : 0;
  done = std::min(done, chunk);
  if (error == 0 && done == chunk) {
    fRemaining -= chunk;
    fEnd = fCursor + chunk;
    return;
  }
  MarkReadFailure();
  fEnd = fCursor + done;
  fRemaining = 0;
  fLastChunk = true;
}

bool TDocumentReadBuffer::Read(uint64_t count, void* destination) {
  auto* out = static_cast<uint8_t*>(destination);
  while (uint64_t(fEnd - fCursor) < count) {
    const uint64_t left = uint64_t(fEnd - fCursor);
    if (fLastChunk) {
      // The bytes that are there are copied and counted; the read fails.
      if (left) std::memcpy(out, fCursor, size_t(left));
      fCursor = fEnd;
      fPosition += left;
      return false;
    }
    if (left) std::memcpy(out, fCursor, size_t(left));
    fPosition += left;
    out += left;
    count -= left;
    fCursor = fEnd;
    Refill();
  }
  if (count) std::memcpy(out, fCursor, size_t(count));
  fCursor += count;
  fPosition += count;
  return true;
}

void TDocumentReadBuffer::MarkReadFailure() {
  if (!fFile || fFile->fStop || fFile->fDamaged) {
    if (fFile) fFile->fStop = fFile->fDamaged = true;
    return;
  }
  if (fReportFailure) ShowReadAlert(kReadFailureAlert);
  fFile->fStop = true;
  fFile->fDamaged = true;
}
