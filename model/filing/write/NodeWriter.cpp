#include "model/filing/write/NodeWriter.h"

#include "foundation/platform/UserLog.h"
#include "foundation/records/TaggedData.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/read/RecordStream.h"
#include "model/filing/write/DocumentWriteBuffer.h"
#include "model/filing/write/NativeWriter.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/objects/ObjectLists.h"
#include "model/undo/NameTable.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr long kTagNodeTagOffset = 40;
constexpr long kLinkWordOffset = 30;
constexpr long kPluginStateWordOffset = 18;
constexpr uint16_t kPluginSaveClearedBit = 0x0200;
constexpr long kCompositeOwnerKindOffset = 321;
constexpr long kTextCountOffset = 194;
constexpr long kTextDataOffset = 196;
constexpr long kPictDataOffset = 184;
constexpr int kReferenceListNode = 88;
constexpr long kReferenceListCountOffset = 40;
constexpr long kReferenceListFirstEntry = 122;
constexpr long kReferenceListEntrySize = 112;
constexpr long kReferenceListSlotsInEntry = 70;
constexpr uint32_t kReferenceListSlots = 4;

// The deepest nesting of lists the writer follows: that of the reader, so
// that no file is written that could not be opened again.
constexpr int kMaxListDepth = kMaxReadListDepth;
int gListDepth = 0;

uint32_t NodeTag(ObjectHandle node) {
  uint32_t tag = 0;
  ReadNodeField(node, kTagNodeTagOffset, &tag);
  return tag;
}

uint32_t TaggedDataTag(ObjectHandle node) {
  uint32_t tag = 0;
  ReadNodeField(node, kTaggedRecordTagOffset, &tag);
  return tag;
}

// The tag under which an owner keeps its geometry cache; 0 for other types.
uint32_t GeometryCacheTag(int ownerType) {
  switch (ownerType) {
    case kExtrudeNode: return FourCharCode("EXCS");
    case kSweepNode: return FourCharCode("SWCS");
    case kNurbsSurfaceNode: return FourCharCode("NSCS");
    case kSolidNode: return FourCharCode("PRCS");
    default: return 0;
  }
}

bool KeepCaches() {
  auto& keep = NativeWriterHooks().keepCaches;
  return keep && keep();
}

int GroupKind(const std::function<int(ObjectHandle)>& hook, ObjectHandle group) { return hook ? hook(group) : 0; }

bool ShouldWriteByExportSet(ObjectHandle node) {
  auto& hooks = NativeWriterHooks();
  if (!hooks.exportSetActive || !hooks.exportSetActive()) return true;
  const int type = GetNodeType(node);
  if (type == kEndNode || type == kPlaceholderRecordType || type == kLayerNode) return true;
  auto excludes = [&](ObjectHandle h) { return hooks.exportSetExcludes && hooks.exportSetExcludes(h); };
  auto holds = [&](ObjectHandle h) { return hooks.exportSetHolds && hooks.exportSetHolds(h); };
  if (type == kSymbolDefNode) return !holds(node);
  return !excludes(node);
}

// Handle words of particular node types, which name blocks of this session
// only: the document header's run-time handles and the object words of the
// reference-number table. They are stored as 0.
void ClearTypeHandleWords(ObjectHandle node, int type, std::vector<uint8_t>& body, long blockEnd) {
  auto clear = [&](long offset) {
    if (offset >= kRecordHeadSize && offset + 4 <= blockEnd) std::memset(body.data() + (offset - kRecordHeadSize), 0, 4);
  };
  if (type == kDocumentHeaderNode) {
    for (long offset : kHeaderRunTimeHandles) clear(offset);
  } else if (type == kRefTableNode) {
    int32_t count = 0;
    ReadNodeField(node, kRefTableCountOffset, &count);
    for (long slot = 0; slot <= long(count); ++slot) {
      const long offset = kRefTableSlotsOffset + slot * kRefTableSlotSize;
      if (offset + 4 > blockEnd) break;
      clear(offset);
    }
  }
}

}  // namespace

bool GetReferenceSaveCacheFlag(int16_t referenceId) {
  auto& find = NativeWriterHooks().findReferenceEntry;
  const uint8_t* entry = find ? find(referenceId) : nullptr;
  return !entry || entry[kReferenceEntrySaveCacheOffset] != 0;
}

bool ShouldWriteNode(ObjectHandle node, bool copy, bool ignorePdf) {
  if (!node) return false;
  auto& hooks = NativeWriterHooks();
  const int type = GetNodeType(node);
  const ObjectHandle owner = GetNodeOwner(node);
  switch (type) {
    case kGroupNode: {
      const int vpKind = GroupKind(hooks.viewportGroupKind, node);
      if (vpKind == 3 || vpKind == 9 || vpKind == 6) {
        if (!(KeepCaches() && !copy)) return false;
      } else if (vpKind == 5 || vpKind == 7 || vpKind == 8) {
        return false;
      }
      if (GroupKind(hooks.layerLinkGroupKind, node) == 2) return false;
      if (GroupKind(hooks.designLayerViewportGroupKind, node) == 3) return false;
      break;
    }
    case kRenderDataPrepNode:
      if (hooks.prepareRenderData) hooks.prepareRenderData(node);
      break;
    case 64:
    case 67:
    case 72:
    case 90:
      return false;
    case kTagNode: {
      const uint32_t tag = NodeTag(node);
      if (tag == FourCharCode("DLST") || tag == FourCharCode("TFDT")) return false;
      if (tag == kTaggedDataAuxType) {
        if (TaggedDataTag(node) == FourCharCode("rwrs")) {
          if (!(GetNodeType(owner) == kViewportNode && KeepCaches() && !copy)) return false;
          break;
        }
        if (!ignorePdf && GetNodeType(owner) == kPluginObjectNode && hooks.carriesPdfRecord &&
            hooks.carriesPdfRecord(owner)) {
          const int16_t id = hooks.objectReferenceId ? hooks.objectReferenceId(owner) : 0;
          auto& find = hooks.findReferenceEntry;
          const uint8_t* entry = find ? find(id) : nullptr;
          if (!entry || entry[kReferenceEntrySaveCacheOffset] == 0) return false;
          break;
        }
      }
      if (owner) {
        const uint32_t cacheTag = GeometryCacheTag(GetNodeType(owner));
        if ((cacheTag && tag == cacheTag) || tag == FourCharCode("SSDT") || tag == FourCharCode("TCDT"))
          return false;
      }
      break;
    }
    default:
      break;
  }
  if (copy) {
    if (type == 42 || type == kBRepNode) return false;
    if (type == kCompositeSurfaceNode) {
      uint8_t kind = 0;
      if (!(GetNodeType(owner) == kSolidCSGNode && ReadNodeField(owner, kCompositeOwnerKindOffset, &kind) &&
            kind == 26))
        return false;
    }
  }
  return ShouldWriteByExportSet(node);
}

// ---------------------------------------------------------------------------

ReferencedObjectCacheRemover::ReferencedObjectCacheRemover(ObjectHandle node) : fNode(node) {
  fNodeType = GetNodeType(node);
  int16_t id = 0;
  if (fNodeType == kLayerNode) {
    ReadNodeField(node, kLayerReferenceIdOffset, &id);
  } else if (fNodeType == kSymbolDefNode) {
    if (GetNodeType(GetNodeOwner(node)) != kTagNode) return;
    ReadNodeField(node, kSymbolDefReferenceIdOffset, &id);
  } else {
    return;
  }
  const ObjectHandle first = GetNodeFirstChild(node);
  const ObjectHandle last = GetNodeLastChild(node);
  if (!first || !last || first == last || id == 0 || GetReferenceSaveCacheFlag(id)) return;
  const ObjectHandle beforeLast = GetNodePrev(last);
  if (!beforeLast) return;
  fFirst = first;
  fLast = beforeLast;
  UnlinkObjectRange(first, beforeLast);
  fTookOut = true;
}

ReferencedObjectCacheRemover::~ReferencedObjectCacheRemover() {
  if (!fTookOut || GetNodeType(fNode) != fNodeType) return;
  const ObjectHandle end = GetNodeLastChild(fNode);
  if (end)
    InsertObjectList(fFirst, kInsertBefore, end);
  else
    InsertObjectList(fFirst, kInsertLastChild, fNode);
}

// ---------------------------------------------------------------------------

bool WriteNodeBody(ObjectHandle node, uint32_t recordLength, TDocumentWriteBuffer& buffer) {
  const long size = GetNodeSize(node);
  if (size < kNodeHeaderSize || recordLength < uint32_t(kRecordHeadSize)) return false;
  const int type = GetNodeType(node);
  // One scratch block serves every record of the save.
  static std::vector<uint8_t> body;
  try {
    body.assign(recordLength - kRecordHeadSize, 0);
  } catch (const std::bad_alloc&) {
    std::vector<uint8_t>().swap(body);
    return false;
  }
  const long fromBlock = std::min<long>(size, long(recordLength)) - kRecordHeadSize;
  std::memcpy(body.data(), *node + kRecordHeadSize, size_t(fromBlock));
  const long blockEnd = std::min<long>(size, long(recordLength));
  ClearNodeHandleIdsInCopy(type, body.data(), kRecordHeadSize, blockEnd);
  ClearTypeHandleWords(node, type, body, blockEnd);
  // In the file the attached-list word only says whether a list follows.
  if (GetNodeAuxList(node)) {
    const uint32_t follows = 1;
    std::memcpy(body.data(), &follows, sizeof follows);
  }
  // Data that the record's type stores after its block; its handle word is
  // cleared, as every handle id is.
  long at = size - kRecordHeadSize;
  auto appendBlock = [&](long handleOffset, long count) {
    uint32_t id = 0;
    ReadNodeField(node, handleOffset, &id);
    if (handleOffset + 4 <= blockEnd) std::memset(body.data() + (handleOffset - kRecordHeadSize), 0, 4);
    Handle data = id ? HandleFromId(id) : nullptr;
    if (!data || count <= 0 || at >= long(body.size())) return;
    const long n = std::min<long>({count, long(GetHandleSize(data)), long(body.size()) - at});
    if (n > 0) std::memcpy(body.data() + at, *data, size_t(n));
    at += count;
  };
  if (type == kTextNode) {
    int16_t count = 0;
    ReadNodeField(node, kTextCountOffset, &count);
    appendBlock(kTextDataOffset, long(count) * 2);
  } else if (type == kPictNode) {
    uint32_t id = 0;
    ReadNodeField(node, kPictDataOffset, &id);
    Handle data = id ? HandleFromId(id) : nullptr;
    appendBlock(kPictDataOffset, data ? long(GetHandleSize(data)) : 0);
  } else if (type == kReferenceListNode) {
    // Every entry's data blocks follow the record: per entry a word with its
    // number of block slots, then per slot the block's size and its bytes.
    int16_t count = 0;
    ReadNodeField(node, kReferenceListCountOffset, &count);
    auto put = [&](const void* bytes, long n) {
      if (n <= 0 || at + n > long(body.size())) return;
      std::memcpy(body.data() + at, bytes, size_t(n));
      at += n;
    };
    for (int i = 0; i < count; ++i) {
      const long entry = kReferenceListFirstEntry + long(i) * kReferenceListEntrySize;
      // The entry, which starts before its slots, must lie in the block.
      if (entry - kReferenceListSlotsInEntry + kReferenceListEntrySize > size) break;
      const uint32_t slots = kReferenceListSlots;
      put(&slots, 4);
      for (uint32_t slot = 0; slot < slots; ++slot) {
        const long word = entry + long(slot) * 4;
        uint32_t id = 0;
        ReadNodeField(node, word, &id);
        if (word + 4 <= blockEnd) std::memset(body.data() + (word - kRecordHeadSize), 0, 4);
        Handle data = id ? HandleFromId(id) : nullptr;
        const uint32_t bytes = data ? uint32_t(GetHandleSize(data)) : 0;
        put(&bytes, 4);
        if (bytes) put(*data, long(bytes));
      }
    }
  }
  if (type == kTagNode && IsPreviewRecord(node))
    NotePreviewPosition(node, uint32_t(buffer.NextPosition() - kRecordHeadSize));
  if (body.empty()) return true;
  const bool appended = buffer.Append(body.data(), long(body.size()));
  if (body.capacity() > kDocumentWriteBufferSize) std::vector<uint8_t>().swap(body);  // keep no large block
  return appended;
}

namespace {

// Takes what the node type does not write out of the node and answers the
// steps that put it back, in the order to run them.
struct TTakenOut {
  std::function<void()> derived;
  std::unique_ptr<ReferencedObjectCacheRemover> remover;
  std::function<void()> sheetView;
  bool restoreLinkBit = false;
  ObjectHandle node = nullptr;

  ~TTakenOut() {
    if (sheetView) sheetView();
    remover.reset();
    if (restoreLinkBit) {
      uint16_t link = 0;
      if (ReadNodeField(node, kLinkWordOffset, &link)) WriteNodeField(node, kLinkWordOffset, uint16_t(link | 1));
    }
    if (derived) derived();
  }
};

}  // namespace

bool WriteNodeRecord(ObjectHandle node, int32_t& recordsWritten, TDocumentWriteBuffer& buffer, uint32_t estimate,
                     bool copy) {
  if (!node) return true;
  auto& hooks = NativeWriterHooks();
  const int type = GetNodeType(node);
  TTakenOut taken;
  taken.node = node;
  uint16_t link = 0;
  if (ReadNodeField(node, kLinkWordOffset, &link) && (link & 1)) {
    WriteNodeField(node, kLinkWordOffset, uint16_t(link & ~1u));
    taken.restoreLinkBit = true;
  }
  if (type == kViewportNode || type == kPluginObjectNode || type == kLayerLinkNode) {
    if (hooks.takeOutDerivedData) taken.derived = hooks.takeOutDerivedData(node, KeepCaches());
    if (type == kPluginObjectNode) {
      uint16_t state = 0;
      if (ReadNodeField(node, kPluginStateWordOffset, &state))
        WriteNodeField(node, kPluginStateWordOffset, uint16_t(state & ~kPluginSaveClearedBit));
    }
  } else if (type == kLayerNode) {
    taken.remover = std::make_unique<ReferencedObjectCacheRemover>(node);
    int16_t kind = 0;
    if (ReadNodeField(node, kLayerKindOffset, &kind) && kind == 2 && hooks.saveSheetLayerView)
      taken.sheetView = hooks.saveSheetLayerView(node);
  }

  if (hooks.spinWaitCursor) hooks.spinWaitCursor();
  if (estimate > 0) {
    const uint64_t percent = uint64_t(buffer.BytesWritten()) * 100 / estimate;
    if (percent >= uint64_t(buffer.fLastProgress) + 2) {
      buffer.fLastProgress = int16_t(std::min<uint64_t>(percent, 100));
      if (hooks.setProgress) hooks.setProgress(buffer.fLastProgress);
    }
  }

  ++recordsWritten;
  const uint32_t length = GetNodeRecordLength(node, kCurrentFormatValue);
  gBytesWrittenCounter += length;
  uint8_t head[kRecordHeadSize];
  EncodeRecordHead({length, GetNodeNext(node) ? kRecordContinues : kRecordEndsList}, gSwapOnWrite != 0, head);
  if (!buffer.Append(head, sizeof head)) return false;
  if (!WriteNodeBody(node, length, buffer)) return false;

  if (const ObjectHandle aux = GetNodeAuxList(node)) {
    if (!WriteNodeList(aux, recordsWritten, buffer, estimate, 0, copy)) return false;
  }
  if (NodeTypeHasFlag(type, kTypeIsContainer) && HasChildList(node)) {
    if (const ObjectHandle child = GetNodeFirstChild(node)) {
      if (!WriteNodeList(child, recordsWritten, buffer, estimate, 0, copy)) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------

bool WritePlaceholderRecord(int32_t& recordsWritten, TDocumentWriteBuffer& buffer) {
  uint8_t record[kPlaceholderRecordSize] = {};
  EncodeRecordHead({uint32_t(kPlaceholderRecordSize), kRecordEndsList}, gSwapOnWrite != 0, record);
  record[13] = uint8_t(kPlaceholderRecordType);
  ++recordsWritten;
  gBytesWrittenCounter += uint32_t(kPlaceholderRecordSize);
  return buffer.Append(record, long(kPlaceholderRecordSize));
}

bool WriteNodeList(ObjectHandle first, int32_t& recordsWritten, TDocumentWriteBuffer& buffer, uint32_t estimate,
                   int32_t position, bool outOfSightCopy) {
  (void)position;
  if (gListDepth >= kMaxListDepth) {
    LogMessage(5, "FILING: the document nests lists deeper than %d and is not saved.\n", kMaxListDepth);
    return false;
  }
  ++gListDepth;
  bool ok = true;
  for (ObjectHandle node = first; node && ok; node = GetNodeNext(node)) {
    if (ShouldWriteNode(node, outOfSightCopy, false)) {
      ok = WriteNodeRecord(node, recordsWritten, buffer, estimate, outOfSightCopy);
    } else if (!GetNodeNext(node)) {
      // The list still ends with a record whose marker is 0: a placeholder
      // of the node type kept for that, every other body byte zero.
      ok = WritePlaceholderRecord(recordsWritten, buffer);
    }
  }
  --gListDepth;
  return ok;
}
