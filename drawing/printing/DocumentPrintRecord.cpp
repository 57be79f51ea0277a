#include "drawing/printing/DocumentPrintRecord.h"

#include "drawing/printing/PrintRecordNode.h"
#include "host/toolbox/MemoryManager.h"
#include "model/objects/ObjectLists.h"

#include <cstring>

namespace {
// The record's fixed part begins after the node header.
constexpr long kRecordOffset = kPrintRecordDataOffset - static_cast<long>(sizeof(TPrintRecordFields));
}  // namespace

ObjectHandle FindDocumentPrintNode(ObjectHandle header) {
  if (!header) return nullptr;
  for (ObjectHandle h = GetNodeAuxList(header); h; h = GetNodeNext(h)) {
    if (GetNodeType(h) == kPrintRecordNodeType) return h;
  }
  return nullptr;
}

bool LoadDocumentPrintRecord(ObjectHandle header, TPrintRecord& record) {
  ObjectHandle node = FindDocumentPrintNode(header);
  if (!node || !*node) return false;
  const long size = GetHandleSize(node);
  if (size < kPrintRecordDataOffset) return false;
  return ReadPrintRecordBytes(reinterpret_cast<const uint8_t*>(*node) + kRecordOffset,
                              static_cast<size_t>(size - kRecordOffset), record);
}

bool StoreDocumentPrintRecord(ObjectHandle header, TPrintRecord& record) {
  if (!header) return false;
  const std::vector<uint8_t> bytes = PrintRecordBytes(record);
  const long dataLength = static_cast<long>(bytes.size() - sizeof(TPrintRecordFields));
  ObjectHandle node = NewPrintRecordNode(dataLength);
  if (!node) return false;
  std::memcpy(*node + kRecordOffset, bytes.data(), bytes.size());
  ObjectHandle old = FindDocumentPrintNode(header);
  if (old) {
    UnlinkObject(old);
    DisposeObjectNode(old);
  }
  return InsertObject(node, kInsertLastAttached, header);
}
