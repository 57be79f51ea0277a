// The write buffer of one save: 1 MiB in memory between the native writer and
// the document's open file. Blocks are copied into the buffer and written out
// when it is full; a block larger than what is left after a full buffer goes
// to the file directly. The header patches after the records are written at
// a file offset, after which writing goes on at the end of the file.
#pragma once

#include "foundation/files/StorageAccess.h"
#include "model/filing/BufferedWriter.h"
#include "model/filing/format/FileHeader.h"

#include <cstdint>
#include <memory>

constexpr uint32_t kDocumentWriteBufferSize = 1048576;

// Contexts of the caution errors of saving.
constexpr int kCautionContextMove = 2;   // moving to the start, cutting the file
constexpr int kCautionContextWrite = 8;  // writing or closing

class TDocumentWriteBuffer : public TBufferedWriter, public TFilePatchWriter {
 public:
  // A buffer for the open file (not owned); null when memory is short.
  static std::unique_ptr<TDocumentWriteBuffer> Create(TXFileStorageAccess* file);
  explicit TDocumentWriteBuffer(TXFileStorageAccess* file);
  TDocumentWriteBuffer(const TDocumentWriteBuffer&) = delete;
  TDocumentWriteBuffer& operator=(const TDocumentWriteBuffer&) = delete;

  // Copies the bytes into the buffer, writing the full buffer out when they
  // do not fit. False for a count of 0 or less and when a write fails.
  bool Append(const void* bytes, long count);
  // Writes the bytes at the file's current position; true on success. A
  // write error is reported as a caution error of the writing context.
  bool WriteOut(const void* bytes, long count);
  // Writes the bytes at a file offset (the waiting bytes are flushed first)
  // and moves back to the position the file had before.
  bool WriteAt(const void* bytes, long count, uint64_t offset);
  // Writes the waiting bytes and empties the buffer; false when the write
  // failed.
  bool Flush();

  bool Write(const void* data, long count) override { return Append(data, count); }
  bool WriteAtOffset(uint32_t offset, const void* data, long count) override { return WriteAt(data, count, offset); }

  // Bytes written to the file so far through this buffer, and bytes waiting
  // in it: their sum is the file position of the next appended byte.
  uint32_t BytesWritten() const { return fBytesWritten; }
  uint32_t BytesWaiting() const { return fBytesWaiting; }
  uint64_t NextPosition() const { return uint64_t(fBytesWritten) + fBytesWaiting; }
  TXFileStorageAccess* File() const { return fFile; }
  // True once any write to the file failed.
  bool Failed() const { return fFailed; }

  int16_t fLastProgress = 0;  // last percentage shown by the node writer

 private:
  uint32_t fBytesWritten = 0;
  uint32_t fBytesWaiting = 0;
  std::unique_ptr<uint8_t[]> fData;
  TXFileStorageAccess* fFile = nullptr;
  bool fFailed = false;
};
