#include "model/filing/write/NativeWriter.h"

#include "app/windows/DocumentWindowRecord.h"
#include "drawing/engine/LayerViewServices.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/UserLog.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/commands/FilingModes.h"
#include "model/filing/commands/SaveModes.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/write/DocumentWriteBuffer.h"
#include "model/filing/write/NodeWriter.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/Walkers.h"
#include "model/undo/NameTable.h"

#include <cstring>
#include <string>

uint32_t gBytesWrittenCounter = 0;
uint8_t gSwapOnWrite = 0;
TXFileStorageAccess* gFileBeingSaved = nullptr;

namespace {

TNativeWriterHooks Defaults() {
  TNativeWriterHooks h;
  h.isUnifiedViewOn = [] { return IsUnifiedViewOn(); };
  h.setUnifiedView = [](bool on) { SetUnifiedView(on, false, true); };
  return h;
}

constexpr short kProgressTextList = 6100;
constexpr short kProgressSaving = 2;
constexpr short kProgressAutoCopy = 7;
constexpr long kHeaderWindowRectFileOffset = 468;  // in the document header node

uint32_t HandleBlockSize(uint32_t id) {
  Handle h = id ? HandleFromId(id) : nullptr;
  return h ? uint32_t(GetHandleSize(h)) : 0;
}

template <class T>
T Field(ObjectHandle node, long offset) {
  T value{};
  ReadNodeField(node, offset, &value);
  return value;
}

// The extra length of a workgroup reference list (node type 88): the blocks
// its entries point to, 4 bytes per block slot and 4 per entry.
uint32_t ReferenceListExtra(ObjectHandle node, int formatValue) {
  // firstEntry is the first slot of the first entry, slotsInEntry where the
  // slots stand in an entry.
  long countOffset = 40, firstEntry = 122, entrySize = 112, slotsInEntry = 70;
  bool oldLayout = false;
  if (formatValue == kFormatValue61 || formatValue == kFormatValue88) {
    countOffset = 18, firstEntry = 24, entrySize = 28, slotsInEntry = 4, oldLayout = true;
  } else if (formatValue == kFormatValue101 || formatValue == kFormatValue111 || formatValue == kFormatValue122) {
    countOffset = 32, firstEntry = 38, entrySize = 28, slotsInEntry = 4;
  } else if (formatValue == kFormatValue140) {
    countOffset = 32, firstEntry = 104, entrySize = 94;
  }
  const int16_t count = Field<int16_t>(node, countOffset);
  uint64_t extra = 0;
  for (int i = 0; i < count; ++i) {
    const long entry = firstEntry + long(i) * entrySize;
    if (entry - slotsInEntry + entrySize > GetNodeSize(node)) break;  // a count beyond the block counts no further
    for (int slot = 0; slot < 4; ++slot) {
      const uint32_t id = Field<uint32_t>(node, entry + slot * 4);
      if (oldLayout && slot == 3) {
        Handle list = id ? HandleFromId(id) : nullptr;
        int16_t elements = 0;
        if (list && GetHandleSize(list) >= 2) std::memcpy(&elements, *list, 2);
        extra += elements < 1 ? 24 : 24 + uint64_t(elements - 1) * 22;
      } else {
        extra += HandleBlockSize(id);
      }
      extra += 4;
    }
    extra += 4;
  }
  return uint32_t(std::min<uint64_t>(extra, UINT32_MAX / 2));
}

// Makes the document header node stand alone in its list.
void CheckDocumentHeaderLinks(ObjectHandle header) {
  if (ObjectHandle after = GetNodeNext(header)) {
    UnlinkToEndOfList(after, nullptr);
    DisposeObjectListEx(after, true, 0);
    LogMessage(7, "FILING: removed a list linked after the document header\n");
  }
  if (GetNodePrev(header)) {
    SetNodePrev(header, nullptr);
    LogMessage(7, "FILING: cleared the link before the document header\n");
  }
}

void OrderHeaderAttachedList(ObjectHandle header) {
  ObjectHandle refTable = nullptr, nameTable = nullptr;
  if (FindObjectOfTypeInList(GetNodeAuxList(header), &refTable, kRefTableNode)) {
    UnlinkObject(refTable);
    InsertObject(refTable, kInsertFirstAttached, header);
    if (FindObjectOfTypeInList(GetNodeAuxList(header), &nameTable, kNameTableNode)) {
      UnlinkObject(nameTable);
      InsertObject(nameTable, kInsertAfter, refTable);
    }
  }
}

}  // namespace

TNativeWriterHooks& NativeWriterHooks() {
  static TNativeWriterHooks hooks = Defaults();
  return hooks;
}

void ResetNativeWriterHooks() { NativeWriterHooks() = Defaults(); }

uint32_t GetNodeRecordLength(ObjectHandle node, int formatValue) {
  const long size = GetNodeSize(node);
  if (size <= 0) return 0;
  const uint32_t block = uint32_t(size);
  const int type = formatValue <= kFormatValue61 ? int(int8_t(Field<uint8_t>(node, 12))) : GetNodeType(node);
  auto& find = NativeWriterHooks().findReferenceEntry;
  switch (type) {
    case kTextNode: {
      const int16_t count = Field<int16_t>(node, 194);
      if (Field<uint32_t>(node, 196) != 0 && count > 0) return block + 2u * uint32_t(count);
      return block;
    }
    case kBitmapNode: {
      const int16_t id = Field<int16_t>(node, 236);
      const uint8_t* entry = (id != 0 && find) ? find(id) : nullptr;
      return (entry && entry[kReferenceEntrySaveCacheOffset] == 0) ? 400 : block;
    }
    case kPictNode:
      return block + HandleBlockSize(Field<uint32_t>(node, 184));
    case 88:
      return block + ReferenceListExtra(node, formatValue);
    case 112: {
      // A print record stores its settings data after its 122 bytes. Data
      // held in embedded blocks has no length this code can vouch for, and
      // is stored at the block's own size.
      if (Field<uint16_t>(node, 114) != 0) return block;
      // The settings data lies in the block after the 122 bytes; a count the
      // block does not hold is not believed.
      const uint32_t extra = Field<uint32_t>(node, 118);
      return (block >= 122 && extra <= block - 122) ? 122 + extra : block;
    }
    case kImageFillNode: {
      const int16_t id = Field<int16_t>(node, 40);
      const uint8_t* entry = (id != 0 && find) ? find(id) : nullptr;
      return (entry && entry[kReferenceEntrySecondOffset] == 1 && entry[kReferenceEntrySaveCacheOffset] == 0) ? 108
                                                                                                                : block;
    }
    default:
      return block;
  }
}

void WriteNativeFile(uint32_t estimate, bool autoCopy, bool outOfSightCopy, bool& failed) {
  WriteNativeFileInto(GetCurrentDocumentWindowRecord().fOpenFile.get(), estimate, autoCopy, outOfSightCopy, failed);
}

void WriteNativeFileInto(TXFileStorageAccess* file, uint32_t estimate, bool autoCopy, bool outOfSightCopy,
                         bool& failed) {
  auto& hooks = NativeWriterHooks();
  TDocumentWindowRecord& window = GetCurrentDocumentWindowRecord();
  const ObjectHandle header = window.fDrawing.fDocumentHeader;

  // Unified view is off while the document is written.
  const bool unifiedWasOn = hooks.isUnifiedViewOn && hooks.isUnifiedViewOn();
  if (unifiedWasOn) {
    if (hooks.setUnifiedView) hooks.setUnifiedView(false);
    uint16_t flags = Field<uint16_t>(header, kHeaderFlagWordOffset);
    WriteNodeField(header, kHeaderFlagWordOffset, uint16_t(flags | 1));
  }
  // The window's place goes with the document.
  failed = false;
  if (!gHiddenDocumentMode && header) {
    for (int i = 0; i < 4; ++i)
      WriteNodeField(header, kHeaderWindowRectFileOffset + 2 * i, window.fWindowRect[i]);
  }
  // Progress and the log line of every save.
  if (hooks.beginProgress) {
    Str255 text = {0};
    GetIndexedPString(text, kProgressTextList, autoCopy ? kProgressAutoCopy : kProgressSaving);
    hooks.beginProgress(std::string(reinterpret_cast<const char*>(text + 1), text[0]).c_str(), 100);
  }
  LogMessage(5, "FILING: Saving file in NATIVE %s byte order.\n", "Intel");
  gSwapOnWrite = 0;
  // The document header node in the shape the file expects.
  if (header) {
    const bool batch = hooks.batchConversionRunning && hooks.batchConversionRunning();
    if (!outOfSightCopy && !autoCopy && !batch && hooks.rebuildPreview) hooks.rebuildPreview(header);
    OrderHeaderAttachedList(header);
    if (hooks.rebuildSheetLayerList) hooks.rebuildSheetLayerList(header);
    if (hooks.rebuildNamedViewList) hooks.rebuildNamedViewList(header);
    CheckDocumentHeaderLinks(header);
    if (outOfSightCopy) WriteNodeField(header, kHeaderOutOfSightCopyOffset, uint8_t(1));
  }

  // The header, the record stream and the patched header words.
  gBytesWrittenCounter = 0;
  ResetPreviewPosition();
  std::unique_ptr<TDocumentWriteBuffer> buffer;
  if (!header || !file || file != gFileBeingSaved) {
    failed = true;
  } else {
    uint64_t at = 0;
    const int16_t moved = file->SetPosition(0, kStorageFromStart, at);
    if (moved != kStorageNoError) {
      if (auto& caution = FilingCommandHooks().cautionError) caution(moved, kCautionContextMove, true);
      failed = true;
    } else if (!(buffer = TDocumentWriteBuffer::Create(file))) {
      failed = true;
    } else {
      TFileHeader fileHeader;
      fileHeader.Build(0, 0, gSwapOnWrite != 0, 3, 0, "");
      fileHeader.SetCreatorText(window.fCreatorText.fText);
      fileHeader.SetSecondaryText(window.fSecondaryText.fText);
      if (!fileHeader.Write(*buffer, gBytesWrittenCounter)) {
        failed = true;
      } else {
        int32_t records = -1;
        if (WriteNodeList(header, records, *buffer, estimate, 0, outOfSightCopy)) {
          if (hooks.setProgress) hooks.setProgress(100);
        } else {
          failed = true;
        }
      }
      // The patches run also after a failed stream, so that the file says
      // how much of it was written.
      if (!WriteFileTotalLength(*buffer, gBytesWrittenCounter)) failed = true;
      if (!WritePreviewPosition(*buffer)) failed = true;
    }
  }
  // The out-of-sight mark is taken away again on every path.
  if (outOfSightCopy && header) WriteNodeField(header, kHeaderOutOfSightCopyOffset, uint8_t(0));
  // The last bytes, then the view switches patched after them.
  if (buffer) {
    if (!buffer->Flush() || buffer->Failed()) failed = true;
    buffer.reset();
    if (!WriteWindowViewSwitches(*file, window.fViewSwitches)) failed = true;
  }
  // Unified view comes back as it was.
  if (hooks.endProgress) hooks.endProgress();
  if (unifiedWasOn && hooks.setUnifiedView) hooks.setUnifiedView(true);
}
