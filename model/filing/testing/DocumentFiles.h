// Support of the tests and benchmarks that save documents and read them
// back: new nodes, a document of a header and one design layer, a write of
// the current window's document as the save sequence does it, and a read of
// a record stream that leaves the window's document where it was.
#pragma once

#include "foundation/files/StorageAccess.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/read/DocumentReadBuffer.h"
#include "model/filing/read/RecordStream.h"
#include "model/filing/testing/MemoryRead.h"
#include "model/filing/write/NativeWriter.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"

#include <cstdint>
#include <vector>

namespace filingtesting {

// A new node of the type and size.
inline ObjectHandle Node(int type, long size) {
  ObjectHandle h = nullptr;
  NewObjectNode(size, type, false, &h);
  return h;
}

// A document header node of the current format holding one empty design
// layer, which `layer` receives when it is given.
inline ObjectHandle NewDocumentWithLayer(ObjectHandle* layer = nullptr) {
  ObjectHandle header = Node(kDocumentHeaderNode, DocumentHeaderNodeLength(kCurrentFormatValue));
  EnsureContainerEndNode(header);
  ObjectHandle newLayer = Node(kLayerNode, kLayerNodeSize);
  EnsureContainerEndNode(newLayer);
  InsertObject(newLayer, kInsertLastChild, header);
  if (layer) *layer = newLayer;
  return header;
}

// Writes the current window's document into `file`, which is the file being
// saved for the write only, as the save sequence has it. True when the write
// succeeded.
inline bool WriteCurrentDocument(TXFileStorageAccess& file, bool outOfSightCopy = false) {
  bool failed = false;
  gFileBeingSaved = &file;
  WriteNativeFileInto(&file, 0, false, outOfSightCopy, failed);
  gFileBeingSaved = nullptr;
  return !failed;
}

// Reads the record stream at the reader's position. The reader hands the
// document header node it accepts to the current window's slot; it is taken
// from there and the slot keeps what it held before. The document header
// read (or the first record read), for DisposeRecordList; `result` is the
// reader's result.
inline ObjectHandle ReadDocumentRecords(TDocumentReadBuffer& reader, int16_t& result) {
  ObjectHandle* slot = DocumentHeaderSlot();
  const ObjectHandle saved = *slot;
  *slot = nullptr;
  ObjectHandle first = nullptr, last = nullptr;
  result = ReadRecordList(&first, &last, reader);
  const ObjectHandle header = *slot ? *slot : first;
  *slot = saved;
  return header;
}

// Saves `header` as the current window's document into memory, as a save
// does, and answers the file's bytes; `ok` tells whether the write succeeded.
// The window's slot keeps what it held before.
inline std::vector<uint8_t> SaveDocumentBytes(ObjectHandle header, bool* ok = nullptr) {
  TXMemoryStorageAccess file;
  file.Open(kStorageReadWrite);
  ObjectHandle* slot = DocumentHeaderSlot();
  const ObjectHandle saved = *slot;
  *slot = header;
  const bool written = WriteCurrentDocument(file);
  *slot = saved;
  if (ok) *ok = written;
  return file.Bytes();
}

// Reads a saved document back from its bytes: the record stream after the
// file header, as ReadDocumentRecords does.
inline ObjectHandle ReadSavedDocument(const std::vector<uint8_t>& bytes, int16_t& result) {
  TFileHeader fileHeader;
  fileHeader.CopyFromBytes(bytes.data(), bytes.size());
  MemoryRead memory(bytes);
  TDocumentReadBuffer reader(&memory.state);
  reader.Seek(fileHeader.fHeaderLength);
  return ReadDocumentRecords(reader, result);
}

}  // namespace filingtesting
