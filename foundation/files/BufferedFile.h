// TFile: the program's sequential file object for whole files (document
// filing, copies, exports, text files). It reads and writes through a window
// buffer over an operating-system file, keeps a current position, tells an
// optional progress callback about every transfer, and reads and writes
// bytes, C strings and text lines with any of the usual line ends.
//
// Positions and sizes are 32-bit: files of 4 GiB or more are not supported
// here (the size then reads as 0xFFFFFFFF). Copies of whole files and folders
// (TFileIdentifier::CopyTo, TFolderIdentifier::CopyFolderContents) work in
// 64-bit and have no such limit.
#pragma once

#include "foundation/files/FileIdentifier.h"
#include "foundation/strings/TXString.h"
#include "ui/dialogs/RawOsFile.h"

#include <cstdint>
#include <functional>
#include <string>

class TFile;

// The progress callback: the new current position, the bytes moved, the
// caller's data.
using TFileProgressProc = void (*)(uint32_t position, uint32_t count, uintptr_t userData);

// Open modes.
enum : uint32_t {
  kFileClosed = 0,
  kFileRead = 1,
  kFileWrite = 2,      // created anew
  kFileReadWrite = 3,
};

// Line ends of WriteLineEnd.
enum : short {
  kLineEndCR = 0,
  kLineEndCRLF = 1,
  kLineEndLF = 2,
  kLineEndCRLFToo = 3,
};

constexpr uint32_t kFileInlineBufferSize = 48;
// The buffer that copies use.
constexpr uint32_t kFileCopyBufferSize = 65536;

// The window over the file.
struct TFileBuffer {
  TFile* fOwner = nullptr;
  uint32_t fCapacity = kFileInlineBufferSize;
  uint8_t* fData = nullptr;  // fInline, or a heap block when the capacity is larger
  uint8_t fInline[kFileInlineBufferSize] = {};
  uint32_t fStart = 0;       // file position of the window's first byte
  uint32_t fValid = 0;       // meaningful bytes in the window
  uint8_t fLoaded = 0;       // the window's bytes have been read
  uint8_t fDirty = 0;        // the window holds bytes not yet written
  uint32_t fOffset = 0;      // current position relative to fStart
};

class TFile : public TRawOsFile {
 public:
  // A capacity up to 48 uses the inline area; a larger one a heap block (the
  // inline area when that cannot be had, with the memory-error flag raised).
  explicit TFile(uint32_t capacity = kFileCopyBufferSize);
  ~TFile() override;
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  // Opens in mode 1 (read), 2 (write) or 3 (read and write). Reading needs an
  // existing file (none is made); with create the file is made anew. A file
  // already open is closed first. False leaves the object closed.
  bool Open(const TFileIdentifier& file, uint32_t mode, bool randomAccess, bool create);
  bool OpenForReading(const TFileIdentifier& file, bool randomAccess);
  // Creates the file anew (existing contents are discarded).
  bool OpenForWriting(const TFileIdentifier& file);
  bool OpenReadWrite(const TFileIdentifier& file, bool randomAccess, bool create);
  // Flushes and closes; true when closed already. A failed flush leaves the
  // file open and answers false.
  bool Close();

  void SetProgressCallback(TFileProgressProc callback, uintptr_t userData);

  // The logical end: the larger of the size on disk and the window's end.
  bool GetLength(uint32_t& out) const;
  bool IsAtEnd(bool& out) const;
  bool BytesRemaining(uint32_t& out) const;
  bool IsUsable() const;
  uint32_t GetPosition() const { return fBuffer.fStart + fBuffer.fOffset; }

  bool Seek(uint32_t position);
  bool Skip(uint32_t count);
  bool SkipBack(uint32_t count);

  bool Read(uint32_t count, void* buffer);
  bool Write(uint32_t count, const void* buffer);
  bool ReadByte(uint8_t& out);
  bool WriteByte(uint8_t byte);
  bool WriteCString(const char* text, bool terminate);
  // Reads up to the next line end (CR, LF, CR LF or LF CR); with
  // consumeLineEnd the line end is consumed, otherwise it is the next byte.
  // True with an empty line when nothing is left.
  bool ReadLine(TXString& out, bool consumeLineEnd);
  bool SkipLine(bool& sawLineEnd);
  bool WriteLineEnd(short kind);

  const TFileIdentifier& GetIdentifier() const { return fIdentifier; }
  uint32_t GetMode() const { return fMode; }
  const TFileBuffer& GetBuffer() const { return fBuffer; }

 private:
  bool LoadWindow(uint32_t position);
  bool EnsureLoaded();
  bool Flush();
  bool OsSize(uint32_t& out) const;
  uint32_t LogicalEnd(uint32_t osSize) const;
  void Progress(uint32_t count);
  void ResetWindow();

  // Records that the file reaches at least `end` on disk after a write.
  void NoteWrittenTo(uint32_t end);

  TFileIdentifier fIdentifier;
  uint32_t fMode = kFileClosed;
  // The size on disk as last read (at each window move) or grown by our own
  // writes since, so that end-of-file tests need no system call.
  uint32_t fOsSize = 0;
  TFileProgressProc fProgress = nullptr;
  uintptr_t fProgressData = 0;
  TFileBuffer fBuffer;
};

// The progress dialog that folder copies show with a title; the application
// shell installs it. Default: nothing is shown.
struct TCopyProgressHooks {
  std::function<void(const std::string& title, int32_t maximum)> open;
  std::function<void(int32_t delta)> advance;
  std::function<void(int line, const std::string& text)> setText;
  std::function<void()> close;
};
TCopyProgressHooks& CopyProgressHooks();
