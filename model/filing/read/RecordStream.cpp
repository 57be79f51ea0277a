#include "model/filing/read/RecordStream.h"

#include "app/windows/DocumentWindowRecord.h"
#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/format/NativeFormat.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"

#include <algorithm>
#include <cstring>
#include <vector>



void ReleaseReadNodeData(ObjectHandle record) {
  long offset = 0;
  switch (GetNodeType(record)) {
    case kTextNode: offset = kTextCharBlockOffset; break;
    case kPictNode: offset = kPictureDataOffset; break;
    default: return;
  }
  uint32_t id = 0;
  if (!ReadNodeField(record, offset, &id) || id == 0) return;
  if (Handle block = HandleFromId(id)) DisposeHandle(block);
  WriteNodeField(record, offset, uint32_t(0));
}

namespace {

constexpr uint16_t kPluginReadClearedBit = 0x0200;
constexpr long kPropertiesOffset = 32;
constexpr long kFileStampOffset = 50;
constexpr long kContainerNodeSize = 96;
constexpr long kNodeType59Size = 118;
constexpr int16_t kReadProgressStringList = 6100;
constexpr int kCautionContextReading = 3;

// The salvage layer of one salvage pass.
ObjectHandle gSalvageLayer = nullptr;

void ReportEndOfFile(TDocumentReadBuffer& reader) {
  auto& hooks = FilingCommandHooks();
  if (hooks.cautionError) hooks.cautionError(kReadEndOfFile, kCautionContextReading, reader.fReportFailure);
}

// Clears every link of a record and frees the blocks it holds of its own.
void DetachRecord(ObjectHandle record) {
  NodeRecord* n = NodeOf(record);
  if (!n) return;
  n->fNext = n->fPrev = n->fAuxList = n->fOwner = 0;
  n->fLink = uint16_t(n->fLink & ~kLinkOwnerMask);
  if (HasChildList(record)) n->fFirstChild = n->fLastChild = 0;
  if (n->fType == kEndNode && GetNodeSize(record) >= kEndNodeSize) reinterpret_cast<EndNodeRecord*>(n)->fEndOwner = 0;
  ReleaseReadNodeData(record);
}

// Frees one record that is in no list.
void FreeLoneRecord(ObjectHandle record) {
  if (!record) return;
  DetachRecord(record);
  DisposeObjectNode(record);
}

bool GrowRecord(ObjectHandle record, long size) {
  const long old = GetNodeSize(record);
  if (old >= size) return true;
  if (!ResizeRecord(record, size)) return false;
  std::memset(*record + old, 0, size_t(size - old));
  return true;
}

void ShowProgress(TDocumentReadBuffer& reader) {
  auto& hooks = RecordStreamHooks();
  if (hooks.spinCursor) hooks.spinCursor();
  const uint64_t size = reader.FileSize();
  if (!size) return;
  const uint64_t percent = std::min<uint64_t>(reader.Position() / (size / 100 + 1), 100);
  if (int64_t(percent) >= int64_t(reader.fLastProgress) + 2) {
    reader.fLastProgress = int16_t(percent);
    if (hooks.setProgress) hooks.setProgress(int32_t(percent));
  }
}

// Owner links, kind flags and record links of the records of a chain.
void SetOwners(ObjectHandle first, ObjectHandle owner, bool attached) {
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) {
    NodeRecord* n = NodeOf(h);
    n->fOwner = HandleToId(owner);
    if (attached)
      n->fLink = uint16_t((n->fLink & ~kLinkInContainer) | kLinkInAuxList);
    else
      n->fLink = uint16_t((n->fLink & ~kLinkInAuxList) | kLinkInContainer);
  }
}

// The record's document header handling: the first node of type 32.
int16_t AcceptDocumentHeader(ObjectHandle record, TDocumentReadBuffer& reader, const TFileHeader* header) {
  const int format = reader.File()->fFormatValue;
  uint32_t stamp = 0;
  if (format > kFormatValue88) {
    if (header) {
      LogFileHeaderVersion(*header);
      gFileProgramVersion[0] = header->fMajor;
      gFileProgramVersion[1] = header->fMinor;
      gFileProgramVersion[2] = header->fMaintenance;
    }
  } else {
    ReadNodeField(record, kFileStampOffset, &stamp);
    if (gSwapOnRead) ReverseBytes(&stamp, 4);
    FileStampProgramVersion(stamp, gFileProgramVersion);
  }
  if (ConvertDocumentHeader(format, gSwapOnRead, record) != 0) return kReadEndOfFile;
  // The stamp as read: the conversion has moved the fields of older layouts.
  if (format <= kFormatValue88) LogFileStampVersion(format, stamp, gSwapOnRead != 0);
  if (!IsReadableFormatValue(format)) return kReadEndOfFile;
  return 0;
}

const TFileHeader* gReadHeader = nullptr;

}  // namespace

TRecordStreamHooks& RecordStreamHooks() {
  static TRecordStreamHooks hooks;
  return hooks;
}

ObjectHandle* DocumentHeaderSlot() { return &GetCurrentDocumentWindowRecord().fDrawing.fDocumentHeader; }

// The file header of the read in progress, for the log line of the document
// header node; set by the file reader.
void SetRecordStreamFileHeader(const TFileHeader* header) { gReadHeader = header; }

int16_t FixUpReadRecord(ObjectHandle* record, int formatValue) {
  if (!record || !NodeOf(*record)) return 0;
  const int type = GetNodeType(*record);
  long wanted = 0;
  if (formatValue == kCurrentFormatValue) {
    if (type == kLayerNode) wanted = kLayerNodeSize;
    else if (type == kDocumentHeaderNode) wanted = kDocumentHeaderNodeSize;
    else if (type == 59) wanted = kNodeType59Size;
    else if (NodeTypeHasFlag(type, kTypeIsContainer)) wanted = kContainerNodeSize;
  }
  if (NodeTypeHasFlag(type, kTypeIsContainer)) wanted = std::max(wanted, kContainerNodeSize);
  // An end node always has room for the container it closes.
  if (type == kEndNode) wanted = kEndNodeSize;
  if (wanted && !GrowRecord(*record, wanted)) {
    FreeLoneRecord(*record);
    *record = nullptr;
    return kReadOutOfMemory;
  }
  if (type == kDocumentHeaderNode)
    for (long offset : kHeaderRunTimeHandles) WriteNodeField(*record, offset, uint32_t(0));
  // An end node's owner is set when its container's list is complete.
  if (type == kEndNode) WriteNodeField(*record, 40, uint32_t(0));
  return 0;
}

int16_t ReadRecordList(ObjectHandle* first, ObjectHandle* last, TDocumentReadBuffer& reader) {
  *first = nullptr;
  *last = nullptr;
  TReadFileState* file = reader.File();
  if (!file) return kReadEndOfFile;
  const int format = file->fFormatValue;
  if (reader.fDepth >= kMaxReadListDepth) {
    reader.MarkReadFailure();
    return kReadMalformed;
  }
  struct Depth {
    TDocumentReadBuffer& r;
    explicit Depth(TDocumentReadBuffer& reader) : r(reader) { ++r.fDepth; }
    ~Depth() { --r.fDepth; }
  } depth(reader);

  for (;;) {
    ShowProgress(reader);
    reader.fResumePosition = reader.Position() + 4;
    uint8_t headBytes[kRecordHeadSize];
    if (!reader.Read(kRecordHeadSize, headBytes)) {
      ReportEndOfFile(reader);
      return kReadEndOfFile;
    }
    const TRecordHead head = DecodeRecordHead(headBytes, gSwapOnRead != 0);
    if (CheckRecordHead(head, format, reader.BytesLeft()) != TRecordHeadCheck::kSound) {
      reader.Seek(reader.fResumePosition);
      reader.MarkReadFailure();
      return kReadCorruptHead;
    }
    ObjectHandle record = NewHandle(Size(head.fLength));
    if (!record) {
      file->fStop = true;
      file->fDamaged = true;
      return kReadOutOfMemory;
    }
    HLock(record);
    std::memset(*record, 0, kRecordHeadSize);
    reader.fResumePosition = reader.Position();
    if (!reader.Read(head.fLength - kRecordHeadSize, *record + kRecordHeadSize)) {
      reader.Seek(reader.fResumePosition);
      DisposeHandle(record);
      ReportEndOfFile(reader);
      return kReadEndOfFile;
    }
    ++reader.fRecordsRead;
    NodeRecord* n = reinterpret_cast<NodeRecord*>(*record);
    n->fNext = n->fPrev = 0;
    if (format == kFormatValue61) {
      uint8_t aside[18];
      std::memcpy(aside, *record, sizeof aside);
      if (gSwapOnRead) SwapOldRecordHead(aside, true);
      uint16_t word;
      std::memcpy(&word, aside + 12, 2);
      (*record)[13] = char(word & 0xFF);
      (*record)[12] = 0;
    }
    int type = n->fType;
    // Whether an attached list follows is all the word says in the file.
    const bool hasAttached = n->fAuxList != 0;
    n->fAuxList = 0;
    // Records of layouts before 101 may be shorter than the current header.
    if (GetNodeSize(record) >= 30) n->fOwner = 0;
    // Older layouts keep other fields where the current one has the child
    // links: those records get theirs cleared once they are converted.
    if (format >= kFormatValue146 && NodeTypeHasFlag(type, kTypeIsContainer) &&
        GetNodeSize(record) >= kNodeChildListEnd)
      n->fFirstChild = n->fLastChild = 0;
    // The words of the record's own blocks hold nothing in a file; they are
    // cleared before anything could take them for handles.
    // Older text layouts keep other fields there; their converter sees to
    // the word.
    if (type == kTextNode && format >= kFormatValue146) WriteNodeField(record, kTextCharBlockOffset, uint32_t(0));
    if (type == kPictNode) WriteNodeField(record, kPictureDataOffset, uint32_t(0));
    if (type == kEndNode) WriteNodeField(record, 40, uint32_t(0));

    if (!reader.fDocumentHeader) {
      // The stream opens with the document header node; anything else before
      // it is not a document this program wrote.
      if (type != kDocumentHeaderNode) {
        DisposeHandle(record);
        reader.MarkReadFailure();
        DisposeRecordList(*first);
        *first = *last = nullptr;
        return kReadEndOfFile;
      }
      if (AcceptDocumentHeader(record, reader, gReadHeader) != 0) {
        DisposeHandle(record);
        DisposeRecordList(*first);
        *first = *last = nullptr;
        return kReadEndOfFile;
      }
      reader.fDocumentHeader = record;
      ObjectHandle* slot = DocumentHeaderSlot();
      if (*slot && *slot != record) {
        // The drawing's references into the document it had go with it.
        TDrawingRecord& drawing = GetCurrentDocumentWindowRecord().fDrawing;
        if (slot == &drawing.fDocumentHeader) {
          drawing.fActiveLayer = nullptr;
          drawing.fEditedContainer = nullptr;
          drawing.fContainerEditing = 0;
          drawing.fOwnReferenceContext = nullptr;
          drawing.fNameTables.reset();
        }
        DisposeRecordList(*slot);
      }
      *slot = record;
      if (auto begin = RecordStreamHooks().beginProgress) begin(kReadProgressStringList, 1, 100);
    } else {
      bool discard = false;
      ObjectHandle converted = record;
      const int16_t err = ConvertNodeRecord(format, type, &converted, &discard);
      record = converted;
      if (err != 0) {
        FreeLoneRecord(record);
        if (err != kReadOutOfMemory) {
          reader.Seek(reader.fResumePosition);
          reader.MarkReadFailure();
        }
        return err;
      }
      if (discard) {
        FreeLoneRecord(record);
        record = nullptr;
        // The sub-lists of a dropped record follow it in the stream: they
        // are read and dropped with it, so that the next record of this
        // list is where the reader stands.
        if (hasAttached || IsFileContainerType(type)) {
          ObjectHandle f = nullptr, l = nullptr;
          int16_t subErr = 0;
          if (hasAttached) {
            subErr = ReadRecordList(&f, &l, reader);
            DisposeRecordList(f);
          }
          if (subErr == 0 && IsFileContainerType(type)) {
            subErr = ReadRecordList(&f, &l, reader);
            DisposeRecordList(f);
          }
          if (subErr != 0) return subErr;
        }
      }
    }

    if (record) {
      n = reinterpret_cast<NodeRecord*>(*record);
      type = n->fType;
      // Fields that only have meaning in memory.
      n->fReserved12 = 0;
      if (NodeTypeHasFlag(type, kTypeIsContainer) && GetNodeSize(record) >= kNodeChildListEnd)
        n->fFirstChild = n->fLastChild = 0;
      if (type == kPluginObjectNode) n->fState = uint16_t(n->fState & ~kPluginReadClearedBit);
      WriteNodeField(record, kPropertiesOffset, uint16_t(0));
      n->fLink = uint16_t((n->fLink & ~(kLinkUndoRecorded | kLinkUndoInserted | kLinkUndoHeld | kLinkOwnerMask)) |
                          kLinkUndoDeleted);
      ObjectHandle fixed = record;
      if (const int16_t err = FixUpReadRecord(&fixed, format)) {
        if (record == reader.fDocumentHeader) {
          reader.fDocumentHeader = nullptr;
          *DocumentHeaderSlot() = nullptr;
        }
        return err;
      }
      record = fixed;
      if (!*first) *first = record;
      if (*last) SetNodeNext(*last, record);
      SetNodePrev(record, *last);
      *last = record;
      if (hasAttached) NodeOf(record)->fAuxList = 1;  // read next, replaced by the list's head
      if (hasAttached || IsFileContainerType(type)) {
        if (const int16_t err = ReadSubLists(record, reader)) return err;
      }
    }
    if (!head.Continues()) return 0;
    if (file->fStop) return 0;
  }
}

int16_t ReadSubLists(ObjectHandle record, TDocumentReadBuffer& reader) {
  TReadFileState* file = reader.File();
  NodeRecord* n = NodeOf(record);
  if (!n || !file) return 0;
  const int type = n->fType;
  const bool container = IsFileContainerType(type) && HasChildList(record);
  if (n->fAuxList != 0) {
    n->fAuxList = 0;
    const bool stop = file->fStop;
    file->fStop = false;
    ObjectHandle f = nullptr, l = nullptr;
    const int16_t err = ReadRecordList(&f, &l, reader);
    file->fStop = file->fStop || stop;
    SetNodeAuxList(record, f);
    SetOwners(f, record, true);
    if (err != 0) {
      if (container) {
        SetNodeFirstChild(record, nullptr);
        SetNodeLastChild(record, nullptr);
        EnsureContainerEndNode(record);
      }
      return err;
    }
  }
  if (IsFileContainerType(type)) {
    const bool stop = file->fStop;
    file->fStop = false;
    ObjectHandle f = nullptr, l = nullptr;
    const int16_t err = ReadRecordList(&f, &l, reader);
    if (!container) {
      // A container type whose record is too small for the child links; its
      // children are read past and dropped.
      DisposeRecordList(f);
      file->fStop = file->fStop || stop;
      return err;
    }
    SetNodeFirstChild(record, f);
    SetNodeLastChild(record, l);
    if (err == kReadOutOfMemory) {
      SetOwners(f, record, false);
      FixContainerEndNode(record);
      return err;
    }
    file->fStop = file->fStop || stop;
    const int16_t fixed = FixContainerEndNode(record);
    SetOwners(GetNodeFirstChild(record), record, false);
    return err != 0 ? err : fixed;
  }
  return 0;
}

int16_t FixContainerEndNode(ObjectHandle container) {
  if (!HasChildList(container)) return 0;
  ObjectHandle lastChild = GetNodeLastChild(container);
  if (!lastChild || !GetNodeFirstChild(container)) {
    SetNodeFirstChild(container, nullptr);
    SetNodeLastChild(container, nullptr);
    EnsureContainerEndNode(container);
    return 0;
  }
  if (!IsEndNode(lastChild) || GetNodeSize(lastChild) < kEndNodeSize) {
    EnsureContainerEndNode(container);
  } else {
    SetEndNodeOwner(lastChild, container);
  }
  return 0;
}

void DisposeRecordList(ObjectHandle first) {
  // Every node of the lists, owners before what they hold, then freed in
  // reverse so that nothing freed is visited again.
  std::vector<ObjectHandle> nodes;
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) CollectObjectTree(h, nodes);
  for (ObjectHandle h : nodes) DetachRecord(h);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) DisposeObjectNode(*it);
}

namespace {

bool IsDrawingObjectType(int type) {
  switch (type) {
    case 2: case 3: case 4: case 5: case 6: case 8: case 10: case 11: case 13: case 14: case 15: case 17:
    case 21: case 22: case 24: case 25: case 34: case 38: case 40: case 56:
      return true;
    default:
      return false;
  }
}

bool IsDocumentLevelType(int type) {
  switch (type) {
    case 33: case 35: case 54: case 55: case 65:
      return true;
    default:
      return false;
  }
}

ObjectHandle NewSalvageLayer(ObjectHandle header) {
  ObjectHandle layer = nullptr;
  NewObjectNode(kLayerNodeSize, kLayerNode, false, &layer);
  if (!layer) return nullptr;
  if (!EnsureContainerEndNode(layer)) {
    DisposeObjectNode(layer);
    return nullptr;
  }
  ObjectHandle firstLayer = GetNodeFirstChild(header);
  ObjectHandle lastChild = GetNodeLastChild(header);
  // The new layer goes last among the layers, before the header's end node.
  if (lastChild && IsEndNode(lastChild))
    InsertObject(layer, kInsertBefore, lastChild);
  else if (firstLayer)
    InsertObject(layer, kInsertLastChild, header);
  else
    InsertObject(layer, kInsertLastChild, header);
  return layer;
}

// Takes the first record of a list out of it; the rest of the list is freed.
ObjectHandle TakeFirstRecord(ObjectHandle first) {
  ObjectHandle rest = GetNodeNext(first);
  if (rest) {
    SetNodeNext(first, nullptr);
    SetNodePrev(rest, nullptr);
    DisposeRecordList(rest);
  }
  return first;
}

}  // namespace

void SalvageRecords(TDocumentReadBuffer& reader) {
  ObjectHandle header = reader.fDocumentHeader;
  if (!header || !reader.File()) return;
  gSalvageLayer = nullptr;
  uint8_t marker[4] = {0x05, 0x79, 0x2C, 0xA4};
  if (!gSwapOnRead) std::reverse(marker, marker + 4);

  for (;;) {
    // Search for the next continuation marker from 4 bytes on.
    reader.Seek(reader.Position() + 4);
    int matched = 0;
    bool found = false;
    uint8_t byte = 0;
    while (reader.Read(1, &byte)) {
      if (byte == marker[matched]) {
        if (++matched == 4) {
          found = true;
          break;
        }
      } else {
        matched = byte == marker[0] ? 1 : 0;
      }
    }
    if (!found) return;
    if (reader.Position() < 8) continue;  // a marker without a length word before it
    reader.Seek(reader.Position() - 8);

    for (;;) {
      reader.File()->fStop = false;
      ObjectHandle first = nullptr, last = nullptr;
      const int16_t err = ReadRecordList(&first, &last, reader);
      if (first) {
        const int type = GetNodeType(first);
        ClearChainOwner(first);
        if (IsDrawingObjectType(type)) {
          if (!gSalvageLayer) gSalvageLayer = NewSalvageLayer(header);
          if (gSalvageLayer)
            InsertObjectList(first, kInsertLastChild, gSalvageLayer);
          else
            DisposeRecordList(first);
        } else if (type == kLayerNode) {
          ObjectHandle layer = TakeFirstRecord(first);
          ObjectHandle firstLayer = GetNodeFirstChild(header);
          if (firstLayer)
            InsertObject(layer, kInsertBefore, firstLayer);
          else
            InsertObject(layer, kInsertLastChild, header);
        } else if (IsDocumentLevelType(type)) {
          InsertObject(TakeFirstRecord(first), kInsertFirstAttached, header);
        } else {
          DisposeRecordList(first);
        }
      }
      if (err == 0) continue;
      if (err == kReadCorruptHead) break;
      return;
    }
  }
}
