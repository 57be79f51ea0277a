// The native document file: format values, the record head, record sizes,
// container types and the recognition of a file as a native document.
//
// A file is an optional file header (TFileHeader, FileHeader.h) followed by a
// stream of node records. Every record begins with an 8-byte head in the byte
// order of the records: the record length (head included) and a continuation
// marker that says whether another record of the same list follows. Lists are
// stored depth first: after a record come its attached list (when its
// attached-list word is non-zero) and then its child list (container types).
#pragma once

#include <cstddef>
#include <cstdint>

// Format values: the 16-bit number that names the layout of a file.
enum : int16_t {
  kFormatValue40 = 40,
  kFormatValue46 = 46,
  kFormatValue61 = 61,
  kFormatValue88 = 88,
  kFormatValue101 = 101,
  kFormatValue111 = 111,
  kFormatValue122 = 122,
  kFormatValue140 = 140,
  kFormatValue146 = 146,
  kFormatValue147 = 147,
  kFormatValue153 = 153,
  kFormatValue162 = 162,
  kCurrentFormatValue = kFormatValue162,  // the only value written
};

// The file extensions of native documents, documents of the former program
// and templates.
inline constexpr const char kNativeDocumentExtension[] = "pnx";
inline constexpr const char kFormerDocumentExtension[] = "dlt";
inline constexpr const char kTemplateExtension[] = "sta";

// The creator text of documents read from files without a file header.
inline constexpr const char kPreHeaderCreatorText[] = "PN<9.0.0";

// The product name stored in file headers and tested by the recognition.
inline constexpr const char kNativeProductName[] = "Planora";

// Record head.
constexpr long kRecordHeadSize = 8;
constexpr uint32_t kRecordContinues = 0x05792CA4;  // another record of the list follows
constexpr uint32_t kRecordEndsList = 0;           // the last record of its list

// The node type of the placeholder record that stands for a node left out of
// a list, and that record's size.
constexpr int8_t kPlaceholderRecordType = -128;
constexpr long kPlaceholderRecordSize = 40;

// File header sizes by header kind.
constexpr long kFileHeaderKind1Size = 70;
constexpr long kFileHeaderKind2Size = 78;
constexpr long kFileHeaderSize = 148;  // kind 3, every format value from 111 on

// The size of the document header node of the current layout.
constexpr long kDocumentHeaderNodeSize = 2164;

// Words of the document header node that hold handles of the open document:
// the active layer, the dash-style list and the reference list. A file holds
// 0 in them.
constexpr long kHeaderActiveLayerOffset = 444;
constexpr long kHeaderDashStylesOffset = 488;
constexpr long kHeaderReferenceListOffset = 1538;
inline constexpr long kHeaderRunTimeHandles[] = {kHeaderActiveLayerOffset, kHeaderDashStylesOffset,
                                                 kHeaderReferenceListOffset};

// Offsets in the first bytes of a file that the recognition reads.
constexpr long kRecognitionBytes = 148;
constexpr long kFileTextEncodingOffset = 79;        // header byte 79
constexpr long kFileViewSwitchWordOffset = 2214;    // inside the document header node

// True for the format values that the reader accepts: 61, 88, 101, 111, 122,
// 140, 146, 147, 153 and 162.
bool IsReadableFormatValue(int formatValue);
// True for every format value of the file format, 40 and 46 included.
bool IsKnownFormatValue(int formatValue);
// True when files of the format value begin with a file header (101 and up).
inline bool FormatHasFileHeader(int formatValue) { return formatValue >= kFormatValue101; }

// The smallest record a file of the format value may hold: 18 bytes below
// 101, 32 up to 145, 40 from 146 on.
long MinimumRecordLength(int formatValue);

// The length of the document header node record (node type 32) of a format
// value; 0 for a value that is not a format value.
long DocumentHeaderNodeLength(int formatValue);

// The recognition kind code of a format value (52, 5, 4, 3, 22, 25 or 1); 0
// for a value that is not a format value.
int RecognitionKindCode(int formatValue);

// True for the node types whose records are followed by a child list in the
// file: the container types 11, 16, 24, 31, 32, 34, 38, 40, 51, 54, 57, 63,
// 65, 68, 71, 78, 83, 84, 86, 89, 92, 100 to 106 and 118. Types outside 0 to
// 127 never are.
bool IsFileContainerType(int type);

// Result of checking a record head.
enum class TRecordHeadCheck {
  kSound,
  kTooShort,       // below the minimum record length of the format value
  kPastEndOfFile,  // the body is longer than the bytes left after the head
  kBadMarker,      // neither kRecordContinues nor kRecordEndsList
};

// A record head after its two words were brought into memory order.
struct TRecordHead {
  uint32_t fLength = 0;
  uint32_t fMarker = 0;
  bool Continues() const { return fMarker == kRecordContinues; }
};

// Decodes the 8 head bytes, reversing both words when the records are stored
// in the other byte order.
TRecordHead DecodeRecordHead(const uint8_t head[kRecordHeadSize], bool swap);
// Encodes a head into its 8 bytes, the words reversed when the records are
// stored in the other byte order; the inverse of DecodeRecordHead.
void EncodeRecordHead(const TRecordHead& head, bool swap, uint8_t out[kRecordHeadSize]);

// Checks a head by the rules in their order: minimum length, body within the
// bytes left after the head, marker.
TRecordHeadCheck CheckRecordHead(const TRecordHead& head, int formatValue, uint64_t bytesAfterHead);

// Recognition of a native document from the first bytes of a file.
struct TNativeRecognition {
  // 0 not a native document, 1 a native document of a format value in the
  // table, 2 a native document of a format value this program does not read.
  int fResult = 0;
  int16_t fFormatValue = 0;
  int fKindCode = 0;
  uint8_t fTextEncoding = 0;       // header byte 79, for format values 111 and up
  bool fHasViewSwitchWord = false; // format values 147 and up
  uint32_t fViewSwitchWord = 0;    // the word at file offset 2214, stored unswapped
};

// Recognises a native document. `bytes` holds the first `available` bytes of
// a file of `fileSize` bytes (the recognition needs 148; the view-switch word
// is read when the bytes reach offset 2218). `otherFormatClaims` says whether
// the caller's recognition of exchange formats claims the file; it decides
// only the report of unreadable format values.
TNativeRecognition RecognizeNativeDocument(const uint8_t* bytes, size_t available, uint64_t fileSize,
                                           bool otherFormatClaims = false);
