// The buffered document reader: one reader per open, reading the file front
// to back in chunks of 1 MiB, so that record heads and bodies are copied out
// of memory however small they are.
#pragma once

#include "foundation/files/StorageAccess.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <memory>

// What the reader needs of the open file: the file itself, its format value
// and the stop and damaged flags that the reader and the record stream set.
// The record of an open document holds one of these.
struct TReadFileState {
  TXFileStorageAccess* fFile = nullptr;
  int16_t fFormatValue = 0;
  bool fStop = false;      // loading ends after the current record
  bool fDamaged = false;   // the file could not be read as a whole
  uint64_t fSeekPosition = 0;  // the file position reached by the last seek
};

constexpr uint32_t kDocumentReadChunk = 1048576;

// The alert shown once per open when the file cannot be read (through the
// alert of the filing hooks).
constexpr int16_t kReadFailureAlert = 38;

class TDocumentReadBuffer {
 public:
  explicit TDocumentReadBuffer(TReadFileState* file);
  TDocumentReadBuffer(const TDocumentReadBuffer&) = delete;
  TDocumentReadBuffer& operator=(const TDocumentReadBuffer&) = delete;

  // Continues reading at the file position; a position beyond the end of the
  // file leaves nothing to read.
  void Seek(uint64_t position);
  // Copies the next `count` bytes to `destination`; true when all were
  // copied. When the file ends first, the bytes that were there are copied
  // and counted and the answer is false.
  bool Read(uint64_t count, void* destination);
  // Records a failed read: the first one shows the read-failure alert (when
  // the reader reports failures) and sets the stop and damaged flags.
  void MarkReadFailure();
  // Loads the next chunk.
  void Refill();

  uint64_t Position() const { return fPosition; }
  uint64_t FileSize() const { return fFileSize; }
  // Bytes of the file after the reader's position.
  uint64_t BytesLeft() const { return fPosition < fFileSize ? fFileSize - fPosition : 0; }
  bool IsLastChunk() const { return fLastChunk; }
  TReadFileState* File() const { return fFile; }

  bool fReportFailure = false;  // show the read-failure alert on the first failure
  int16_t fLastProgress = 0;    // last progress percentage shown

  // Kept by the record stream reader.
  uint64_t fResumePosition = 0;     // where to go back to when a record fails
  uint32_t fRecordsRead = 0;
  ObjectHandle fDocumentHeader = nullptr;  // the first document header node read
  int fDepth = 0;                   // nesting depth of the list being read

 private:
  TReadFileState* fFile;
  std::unique_ptr<uint8_t[]> fBuffer;
  uint8_t* fCursor;
  uint8_t* fEnd;
  bool fLastChunk = false;
  uint64_t fFileSize = 0;
  uint64_t fRemaining = 0;
  uint64_t fPosition = 0;
};
