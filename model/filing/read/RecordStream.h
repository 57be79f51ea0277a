// Reading the record stream of a native file back into linked node records.
//
// ReadRecordList reads one list, record by record: it checks each record
// head against the file, allocates the record at its stored length, converts
// it into the current layout and memory order, resets every field that only
// has meaning in memory, links it and reads its sub-lists (attached list,
// then child list) by recursion. The file is untrusted: lengths are checked
// against the bytes left, nesting is bounded, the document header node must
// come first, and every handle field read from the file is replaced before
// it is used.
#pragma once

#include "model/filing/read/DocumentReadBuffer.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// The program version (major, minor, maintenance) of the file being read,
// set when its document header node is read.
extern int16_t gFileProgramVersion[3];

// Error codes of the reader.
enum : int16_t {
  kReadEndOfFile = -39,     // the file ended inside a record, or the document header was refused
  kReadOutOfMemory = -108,
  kReadMalformed = -50,     // data that does not fit its record, or nesting beyond the bound
  kReadCorruptHead = -307,
};

// The deepest nesting of lists that is read; a file nested deeper is damaged.
constexpr int kMaxReadListDepth = 256;

// Calls into the program around the reader. Each entry may be left null:
// the reader then goes on without it.
struct TRecordStreamHooks {
  void (*spinCursor)() = nullptr;
  // The progress display: begun with an item of a string list and a maximum,
  // moved, ended.
  void (*beginProgress)(int16_t stringList, int16_t item, int32_t maximum) = nullptr;
  void (*setProgress)(int32_t value) = nullptr;
  void (*endProgress)() = nullptr;
};
TRecordStreamHooks& RecordStreamHooks();

// Where the reader hands the document header node it accepts: the current
// document window's drawing. A node already there is disposed of first.
ObjectHandle* DocumentHeaderSlot();

// Reads a list from the reader's position; `first` and `last` receive its
// first and last record (both null on entry). 0 or an error code; records
// read before an error stay linked.
int16_t ReadRecordList(ObjectHandle* first, ObjectHandle* last, TDocumentReadBuffer& reader);
// Reads the attached list and the child list that follow the record.
int16_t ReadSubLists(ObjectHandle record, TDocumentReadBuffer& reader);
// Makes sure the container's child list ends with its end-of-list node, and
// that node points back to the container. 0.
int16_t FixContainerEndNode(ObjectHandle container);
// Frees the blocks a record read from a file holds of its own (the characters
// of a text, the data of a picture).
void ReleaseReadNodeData(ObjectHandle record);
// Frees every record of the list with its attached and child lists.
void DisposeRecordList(ObjectHandle first);
// After a corrupt record: searches on for the next record head and rehangs
// the lists found there in the document of the reader's header node.
void SalvageRecords(TDocumentReadBuffer& reader);

// The fix-ups of one record read from a file of the format value: records
// stored shorter than their current size grow (containers to 96 bytes,
// layers to 692, the document header node to 2164, end nodes to 44), and
// fields that hold run-time values (handles and caches) are cleared. 0, or -108 when a record
// could not be grown (the record is then freed and the variable cleared).
int16_t FixUpReadRecord(ObjectHandle* record, int formatValue);

struct TFileHeader;
// The file header of the read in progress (its version goes to the log when
// the document header node is read); null for files without one.
void SetRecordStreamFileHeader(const TFileHeader* header);
