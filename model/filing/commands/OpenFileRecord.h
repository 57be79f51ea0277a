// The record of one open of a document file, on the opener's stack for the
// duration of the open: the file, what its recognition found, the reader's
// state and the file header.
#pragma once

#include "app/windows/DocumentWindowRecord.h"
#include "foundation/files/FileIdentifier.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/read/DocumentReadBuffer.h"

#include <cstdint>

// Recognition results.
enum : int32_t {
  kNotNativeDocument = 0,
  kNativeDocument = 1,
  kUnreadableNativeDocument = 2,  // a native document of a format value this program does not read
};

struct TOpenFileRecord {
  TFileIdentifier fFile;           // the file being opened
  int32_t fFormatValue = 0;        // set by the recognition
  int32_t fRecognition = kNotNativeDocument;
  uint8_t fReserved = 0;
  uint8_t fTextEncoding = 0;       // header byte 79 of the file
  uint8_t fOpened = 0;             // the document has been read and the window is ready
  // The reader's view of the open: the open file, the format value and the
  // damaged and stop flags and the seek position that the reader sets.
  TReadFileState fRead;
  TFileHeader fHeader{};           // read from the file for format values 101 and above
  // The ten window view switches that the recognition reports (format
  // values 147 and above).
  uint8_t fViewSwitches[kWindowViewSwitchCount] = {};
};

// An empty record: empty file identifier, the header built as for saving the
// current format, so that a new document takes its creator text from it.
void InitOpenFileRecord(TOpenFileRecord& record);

// Recognises the record's file as a native document: the recognition result,
// format value, text-encoding flag and view switches go into the record.
// Answers 0, or the storage error that kept the file from being read (a
// missing file, a folder, no permission).
int16_t SniffDocumentFile(TOpenFileRecord& record);
