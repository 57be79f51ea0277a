// The file header of native documents: 148 bytes at the start of every file
// of format value 101 and above, always stored big-endian, held in memory in
// machine order. It names the format value, the byte order of the records,
// the program that saved the file and the document's creator texts, and
// carries words patched in after the records are written: the total length
// of the file and the place of the preview image.
#pragma once

#include "foundation/files/FileIdentifier.h"
#include "foundation/files/StorageAccess.h"
#include "model/objects/NodeRecord.h"
#include "model/filing/format/NativeFormat.h"

#include <cstddef>
#include <cstdint>

class TBufferedWriter;
class TDocumentReadBuffer;

#pragma pack(push, 2)
struct TFileHeader {
  uint32_t fNodeLength;        // 0   length of the document header node record
  uint32_t fReserved4;         // 4
  uint32_t fHeaderLength;      // 8   the record stream begins at this offset
  uint16_t fAlways32;          // 12
  char fCreatorText[18];       // 14  zero-terminated
  uint8_t fReserved32[14];     // 32
  uint16_t fKind;              // 46  1, 2 or 3: 70, 78 or 148 bytes in the file
  uint8_t fReserved48[6];      // 48
  int16_t fFormatValue;        // 54
  uint8_t fRecordByteOrder;    // 56  1 least significant byte first, 0 big-endian
  uint8_t fReserved57;         // 57
  char fProductName[12];       // 58  "Planora"
  uint8_t fMajor;              // 70
  uint8_t fMinor;              // 71
  uint8_t fMaintenance;        // 72
  uint8_t fPrerelease;         // 73  written as 32
  uint8_t fStage;              // 74  0 development, 1 alpha, 2 beta, 3 final
  uint8_t fProductCode;        // 75
  uint8_t fPlatformCode;       // 76
  uint8_t fProcessorCode;      // 77
  uint8_t fByte78;             // 78
  uint8_t fTextEncoding;       // 79  non-zero: texts stored as Unicode
  uint32_t fBuild;             // 80  kind 3 only
  uint32_t fTotalLength;       // 84  patched after the records
  uint32_t fPreviewOffset;     // 88  patched, always big-endian
  uint32_t fPreviewLength;     // 92  patched, always big-endian
  uint8_t fViewSwitchFlag;     // 96  patched after saving
  uint8_t fReserved97;         // 97
  char fBuildText[16];         // 98  "BUILD: %d"
  char fSecondaryText[34];     // 114 zero-terminated

  // Fills the header for saving. `targetFormat` 0 means the current format;
  // `targetFormatText` is its decimal text (used for older format values).
  void Build(uint8_t byte78, uint8_t textEncoding, bool otherByteOrder, int kind, int targetFormat,
             const char* targetFormatText);
  // Writes the creator text "PN<a.b.c> PN<d.e.f>" (the given version, then the
  // running one) and the build text. Any number of -1 stands for the running
  // program's version.
  void SetVersionTexts(int major, int minor, int maintenance);
  // Takes the document's creator text: one that holds a space is cut after
  // its first space and followed by the saving version from bytes 70 to 72;
  // the result is kept only when it is shorter than 18 characters.
  void SetCreatorText(const char* documentCreatorText);
  void SetSecondaryText(const char* secondaryText);
  // Rewrites the creator text of a header whose text begins with the product
  // name so that the file's own version comes first.
  void NormalizeCreatorText();
  // Converts between file order and machine order; `inMachineOrder` says in
  // which order the fields are now.
  void SwapFields(bool inMachineOrder);
  // Appends the header in file order to the buffer and adds its 148 bytes to
  // the counter; false when the buffer refused them.
  bool Write(TBufferedWriter& buffer, uint32_t& bytesWritten) const;
  // Reads the header at the reader's position: 70 bytes, then what the
  // length field asks beyond them up to 148 in all. 0, or -19 when the reader
  // cannot supply the bytes.
  int16_t Read(TDocumentReadBuffer& reader);
  // Builds the header from file bytes in memory; `count` bytes are there.
  void CopyFromBytes(const void* bytes, size_t count);

  bool NeedsByteSwapping() const { return fRecordByteOrder == 0; }
  // The header offset of the total-length word: 84 above format value 140.
  long TotalLengthPosition() const { return fFormatValue > kFormatValue140 ? 84 : 0; }

  // The texts of the codes, copied into the caller's buffer (`size` bytes);
  // a null buffer gives null.
  char* GetProductName(char* buffer, size_t size) const;
  char* GetPlatformName(char* buffer, size_t size) const;
  char* GetProcessorName(char* buffer, size_t size) const;
  // "a.b.c" of bytes 70 to 72, with stage and build when asked; or a copy of
  // the creator text.
  char* GetVersionText(char* buffer, size_t size, bool withStageAndBuild, bool creatorText) const;
};
#pragma pack(pop)

static_assert(sizeof(TFileHeader) == kFileHeaderSize);
static_assert(offsetof(TFileHeader, fHeaderLength) == 8);
static_assert(offsetof(TFileHeader, fAlways32) == 12);
static_assert(offsetof(TFileHeader, fCreatorText) == 14);
static_assert(offsetof(TFileHeader, fKind) == 46);
static_assert(offsetof(TFileHeader, fFormatValue) == 54);
static_assert(offsetof(TFileHeader, fRecordByteOrder) == 56);
static_assert(offsetof(TFileHeader, fProductName) == 58);
static_assert(offsetof(TFileHeader, fMajor) == 70);
static_assert(offsetof(TFileHeader, fStage) == 74);
static_assert(offsetof(TFileHeader, fProcessorCode) == 77);
static_assert(offsetof(TFileHeader, fTextEncoding) == 79);
static_assert(offsetof(TFileHeader, fBuild) == 80);
static_assert(offsetof(TFileHeader, fTotalLength) == 84);
static_assert(offsetof(TFileHeader, fPreviewOffset) == 88);
static_assert(offsetof(TFileHeader, fPreviewLength) == 92);
static_assert(offsetof(TFileHeader, fViewSwitchFlag) == 96);
static_assert(offsetof(TFileHeader, fBuildText) == 98);
static_assert(offsetof(TFileHeader, fSecondaryText) == 114);

// Header byte offsets of the patched words.
constexpr long kHeaderTotalLengthOffset = 84;
constexpr long kHeaderPreviewOffsetOffset = 88;
constexpr long kHeaderPreviewLengthOffset = 92;
constexpr long kHeaderViewSwitchFlagOffset = 96;

// The result of TFileHeader::Read when the reader cannot supply the bytes.
constexpr int16_t kFileHeaderReadError = -19;

// What the patches after the records need of the write buffer: writing bytes
// at a file offset, after which the buffer goes on at the end of the file.
class TFilePatchWriter {
 public:
  virtual ~TFilePatchWriter() = default;
  virtual bool WriteAtOffset(uint32_t offset, const void* data, long count) = 0;
};

// Writes the bytes-written counter (header and every record) big-endian at
// header offset 84.
bool WriteFileTotalLength(TFilePatchWriter& writer, uint32_t bytesWritten);
// Writes the remembered preview offset and length big-endian at 88 and 92.
bool WritePreviewPosition(TFilePatchWriter& writer);

// The preview position noted while the records are written; cleared by
// ResetPreviewPosition before a save.
struct TPreviewPosition {
  uint32_t fOffset = 0;
  uint32_t fLength = 0;
};
TPreviewPosition GetPreviewPosition();
void ResetPreviewPosition();
// True for the tagged-data record of the document preview (tag 'dprv').
bool IsPreviewRecord(ObjectHandle record);
// Called with every tagged-data record being written and the file position
// at which the record starts: a preview record's entry 0 payload offset and
// length are remembered.
void NotePreviewPosition(ObjectHandle record, uint32_t filePosition);

// Packs the ten view switches (switch k in bit k) into the word written
// unswapped at file offset 2214, and the flag for header byte 96 (any of the
// first five set). The open file is written at both places, its position
// restored afterwards; false when a write failed.
uint32_t PackWindowViewSwitches(const uint8_t switches[10], uint8_t* flag);
bool WriteWindowViewSwitches(TXFileStorageAccess& file, const uint8_t switches[10]);

// FILING log lines, written at level 5 when the configured level is 5 or
// more.
void LogFileHeaderVersion(const TFileHeader& header);
void LogFileStampVersion(int formatValue, uint32_t stamp, bool swaps);

// The program version of a file-stamp word (major, minor, maintenance).
void FileStampProgramVersion(uint32_t stamp, int16_t version[3]);

// A new block (NewHandle) of `count` bytes read at `offset` of a closed file,
// or null.
Handle ReadFileBytesAt(const TFileIdentifier& file, uint64_t offset, uint32_t count);

// The window rectangle (top, left, bottom, right) stored in a closed file of
// the format value, and its flag byte. True when the rectangle was read.
bool ReadSavedWindowRect(const TFileIdentifier& file, int formatValue, int16_t rect[4], bool* flag);
