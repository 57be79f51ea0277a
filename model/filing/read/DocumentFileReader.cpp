#include "model/filing/read/DocumentFileReader.h"
#include "model/filing/read/PostReadPasses.h"

#include "app/windows/DocumentWindowRecord.h"
#include "foundation/platform/UserLog.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/commands/DocumentFileAccess.h"
#include "model/filing/commands/DocumentNames.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/commands/FilingModes.h"
#include "model/filing/commands/OpenFileRecord.h"
#include "model/filing/convert/DocumentHeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/read/AllGet.h"
#include "model/filing/read/DocumentReadBuffer.h"
#include "model/filing/read/RecordStream.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/support/UniqueNames.h"
#include "model/undo/NameTable.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

TXString gFileVersionText;
ObjectHandle gCurrentHeaderNode = nullptr;

namespace {

constexpr long kLayerNameBytes = 64;
constexpr uint16_t kLayerSelected = 0x0100;

void ShowAlert(int number) {
  auto& hooks = FilingCommandHooks();
  if (hooks.alert) hooks.alert(number, true);
}

// Every node of the document: the header, its attached records and its
// layers with everything they hold, owners first.
std::vector<ObjectHandle> DocumentNodes(ObjectHandle header) {
  std::vector<ObjectHandle> nodes;
  CollectObjectTree(header, nodes);
  return nodes;
}

ObjectHandle FindAttachedOfType(ObjectHandle owner, int type) {
  for (ObjectHandle h = GetNodeAuxList(owner); h; h = GetNodeNext(h))
    if (GetNodeType(h) == type) return h;
  return nullptr;
}

}  // namespace

void MakeRecoveryName(const TXString& name, TXString& out) {
  std::vector<char> buffer(name.GetLength() + 1, 0);
  name.CopyToCString(buffer.data());
  std::string text(buffer.data());
  if (text.size() > 63) text.resize(63);
  std::string extension;
  const size_t n = text.size();
  if (n >= 4 && text[n - 4] == '.' && text.find('.', n - 3) == std::string::npos) {
    extension = text.substr(n - 3);
    text.resize(n - 4);
  }
  if (text.size() > 51) text.resize(51);
  text += ".recover";
  if (!extension.empty()) text += "." + extension;
  out = TXString(text.c_str());
}

void RenumberDocumentRefNumbers(ObjectHandle header) {
  ObjectHandle table = FindAttachedOfType(header, kRefTableNode);
  int32_t count = 0;
  if (!ReadNodeField(table, kRefTableCountOffset, &count) || count < 0) count = 0;
  // Only the slots the block holds count.
  const long size = GetNodeSize(table);
  const long held = size > kRefTableSlotsOffset ? (size - kRefTableSlotsOffset) / kRefTableSlotSize - 1 : 0;
  if (count > held) count = int32_t(std::max(0L, held));
  auto slotOffset = [](int32_t r) { return kRefTableSlotsOffset + kRefTableSlotSize * long(r); };
  for (int32_t r = 0; r <= count && table; ++r) WriteNodeField(table, slotOffset(r), uint32_t(0));
  for (ObjectHandle node : DocumentNodes(header)) {
    NodeRecord* n = NodeOf(node);
    const int type = n->fType;
    if (type == 35 || type == 75) continue;
    const int32_t r = n->fRefNumber;
    if (r <= 0) continue;
    if (r > count) {
      n->fRefNumber = 0;
      continue;
    }
    if (type == kEndNode) {
      n->fRefNumber = 0;
      uint32_t id = 0;
      ReadNodeField(table, slotOffset(r), &id);
      ObjectHandle held = HandleFromId(id);
      if (held == node) WriteNodeField(table, slotOffset(r), uint32_t(0));
      continue;
    }
    WriteNodeField(table, slotOffset(r), HandleToId(node));
  }
}

void MakeLayerNamesUnique(ObjectHandle header) {
  TNameSet names;
  for (ObjectHandle layer = GetNodeFirstChild(header); layer; layer = GetNodeNext(layer)) {
    if (GetNodeType(layer) != kLayerNode) continue;
    NodeRecord* n = NodeWithSize(layer, kLayerNameOffset + kLayerNameBytes);
    if (!n) continue;
    PStr63 name(reinterpret_cast<ConstStr255Param>(reinterpret_cast<char*>(n) + kLayerNameOffset));
    if (names.count(name)) {
      PStr63 unique;
      MakeUniqueNameInSet(unique, names, name);
      name = unique;
      std::memset(reinterpret_cast<char*>(n) + kLayerNameOffset, 0, size_t(kLayerNameBytes));
      std::memcpy(reinterpret_cast<char*>(n) + kLayerNameOffset, name.Data(), name.Length() + 1);
    }
    try {
      names.insert(name);
    } catch (...) {
      return;
    }
  }
}

void SetInitialActiveLayer(ObjectHandle header) {
  const ObjectHandle saved = gCurrentHeaderNode;
  gCurrentHeaderNode = header;
  WriteNodeField(header, kHeaderActiveLayerOffset, uint32_t(0));
  ObjectHandle active = nullptr;
  ObjectHandle firstLayer = nullptr;
  for (ObjectHandle h = GetNodeFirstChild(header); h; h = GetNodeNext(h)) {
    if (GetNodeType(h) != kLayerNode) continue;
    if (!firstLayer) firstLayer = h;
    if (NodeStateHas(h, kLayerSelected)) {
      active = h;
      break;
    }
  }
  if (!active) active = firstLayer;
  if (!active) {
    NewObjectNode(kLayerNodeSize, kLayerNode, false, &active);
    if (active && EnsureContainerEndNode(active)) {
      ObjectHandle end = GetNodeLastChild(header);
      if (end && IsEndNode(end))
        InsertObject(active, kInsertBefore, end);
      else
        InsertObject(active, kInsertLastChild, header);
    } else if (active) {
      DisposeObjectNode(active);
      active = nullptr;
    }
  }
  if (active) {
    WriteNodeField(header, kHeaderActiveLayerOffset, HandleToId(active));
    TDrawingRecord& drawing = GetCurrentDocumentWindowRecord().fDrawing;
    if (drawing.fDocumentHeader == header) drawing.fActiveLayer = active;
  }
  gCurrentHeaderNode = saved;
}

bool ReadEntireFile(TOpenFileRecord& record, uint8_t* damaged) {
  TDocumentWindowRecord& window = GetCurrentDocumentWindowRecord();
  TReadFileState& file = record.fRead;
  if (!file.fFile) file.fFile = window.fOpenFile.get();
  if (file.fFormatValue == 0) file.fFormatValue = int16_t(record.fFormatValue);
  const int format = file.fFormatValue;
  if (damaged) *damaged = 0;
  // 1, 2. The reader, at the start of the file; no current tables.
  TDocumentReadBuffer reader(&file);
  reader.fReportFailure = true;
  file.fStop = false;
  file.fDamaged = false;
  reader.fLastProgress = 0;
  reader.Seek(0);
  SelectDocumentListContext();

  if (FormatHasFileHeader(format)) {
    // 3. The file header and the byte order of the records.
    record.fHeader.Read(reader);
    gSwapOnRead = record.fHeader.NeedsByteSwapping() ? 1 : 0;
    if (format == kFormatValue122 || format == kFormatValue140) record.fHeader.NormalizeCreatorText();
    char creator[sizeof record.fHeader.fCreatorText + 1] = {};
    std::memcpy(creator, record.fHeader.fCreatorText, sizeof record.fHeader.fCreatorText);
    window.fCreatorText = TXString(creator);
    char version[32];
    std::snprintf(version, sizeof version, "%d.%d.%d", int8_t(record.fHeader.fMajor), int8_t(record.fHeader.fMinor),
                  int8_t(record.fHeader.fMaintenance));
    gFileVersionText = TXString(version);
    reader.Seek(record.fHeader.fHeaderLength);
  } else {
    // 4. Files without a header: the records start at once, in the byte
    // order the caller chose.
    window.fCreatorText = TXString(kNoHeaderVersionText);
    gFileVersionText = TXString(kNoHeaderVersionText);
  }
  window.fSecondaryText = TXString("");

  // 5. The record stream.
  SetRecordStreamFileHeader(&record.fHeader);
  ObjectHandle first = nullptr, last = nullptr;
  const int16_t result = ReadRecordList(&first, &last, reader);
  SetRecordStreamFileHeader(nullptr);
  if (result == kReadEndOfFile && damaged) *damaged = 1;
  if (auto set = RecordStreamHooks().setProgress) set(100);
  if (auto end = RecordStreamHooks().endProgress) end();

  // 6. Out of memory. A print record converted from an older header goes
  // with a read that fails.
  if (result == kReadOutOfMemory) {
    DisposeConvertedPrintNode();
    auto& hooks = FilingCommandHooks();
    if (hooks.reportFileError) hooks.reportFileError(kReadOutOfMemory, true);
    return false;
  }

  // 7. The first record must be the document header node.
  if (first && GetNodeType(first) == kDocumentHeaderNode) {
    FixContainerEndNode(first);
    // Nothing stands beside the document header node.
    if (ObjectHandle rest = GetNodeNext(first)) {
      SetNodeNext(first, nullptr);
      SetNodePrev(rest, nullptr);
      DisposeRecordList(rest);
    }
  } else {
    first = nullptr;
  }

  // 8. The document header node of the window.
  ObjectHandle header = window.fDrawing.fDocumentHeader;
  if (!NodeOf(header)) {
    DisposeConvertedPrintNode();
    return false;
  }
  gCurrentHeaderNode = header;

  // 9, 10. The reference table (an empty one when the document has none) and
  // the current tables.
  if (!FindAttachedOfType(header, kRefTableNode)) {
    ObjectHandle table = nullptr;
    NewObjectNode(kRefTableSlotsOffset + kRefTableSlotSize, kRefTableNode, false, &table);
    if (table) {
      NodeOf(table)->fRefNumber = 0;
      InsertObject(table, kInsertFirstAttached, header);
    }
  }
  if (!FindAttachedOfType(header, kRefTableNode) || !FindAttachedOfType(header, kNameTableNode)) {
    DisposeConvertedPrintNode();
    if (gBatchRunActive) return false;
    ShowAlert(kAlertMissingTables);
    return false;
  }
  RenumberDocumentRefNumbers(header);
  RepairNameTable(FindAttachedOfType(header, kNameTableNode), FindAttachedOfType(header, kRefTableNode));
  SelectDocumentListContext();

  // 11. Fix-ups of the drawing.
  ReleaseFreeRefNumbers(header);
  MakeLayerNamesUnique(header);
  SetInitialActiveLayer(header);
  MarkLayerLinkTargets(header);
  if (format < kFormatValue153) ConvertHatchFills(header);

  // 12. Salvage after a corrupt record.
  if (result != 0 && result != kReadEndOfFile && result != kReadOutOfMemory) {
    const ObjectHandle saved = gCurrentHeaderNode;
    gCurrentHeaderNode = header;
    if (!reader.fDocumentHeader) reader.fDocumentHeader = header;
    SalvageRecords(reader);
    gCurrentHeaderNode = saved;
  }

  // 13. The document's dash styles and workgroup reference list.
  if (first) EnsureDashStyleList(header);
  EnsureReferenceList(header);

  // 14. A sound current file stays the window's file.
  if (result == 0 && format >= kCurrentFormatValue) return true;

  // 15. An older or damaged file: the document goes on under a name with
  // which saving cannot overwrite the file it came from.
  CloseDocumentFile(window.fOpenFile);
  file.fFile = nullptr;
  window.fHasFile = 0;
  int16_t naming = 0;
  if (format < kCurrentFormatValue) naming = NameDocumentOfOlderFile(window.fFile, format);
  if (result != 0 || naming != 0) {
    if (first) {
      TXString name, recovered;
      window.fFile.GetNameWithExtension(name);
      MakeRecoveryName(name, recovered);
      window.fFile.SetName(recovered.fText);
    } else {
      MakeUntitledName(window.fFile);
    }
  }
  TXString title;
  window.fFile.GetNameWithExtension(title);
  SetDocumentTitle(title, true);
  return true;
}

int16_t NameDocumentOfOlderFile(TFileIdentifier& file, int formatValue) {
  // The converted document takes the versioned name of the current format;
  // the older file stays as it is.
  if (gConvertedDocumentGetsNewName) {
    MakeVersionedFileName(file, kCurrentFormatValue);
    return 0;
  }
  if (file.IsReadOnly()) return 0;
  if (gBatchConvertingFile) return 0;
  // The older file moves aside under its own versioned name; the document
  // keeps the file's name.
  TFileIdentifier aside(file);
  MakeVersionedFileName(aside, formatValue);
  int alert = 0;
  if (aside.Exists()) {
    alert = kAlertVersionedNameTaken;
  } else if (!file.Exists()) {
    alert = kAlertOlderFileGone;
  } else {
    TFileIdentifier moved(file);
    TXString newName;
    aside.GetNameWithExtension(newName);
    if (!moved.Rename(newName.fText)) alert = kAlertRenameFailed;
  }
  if (!alert) return 0;
  ShowAlert(alert);
  return kOlderFileNotMoved;
}
