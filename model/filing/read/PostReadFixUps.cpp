#include "model/filing/read/PostReadFixUps.h"

#include "drawing/printing/PrintRecordNode.h"
#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/ResourceFiles.h"
#include "model/filing/convert/ClassConverters.h"
#include "model/filing/convert/DocumentHeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/RecordFieldConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/read/AllGet.h"
#include "model/filing/read/RecordStream.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/Walkers.h"
#include "model/support/ObjectNames.h"
#include "model/support/PStr.h"
#include "model/undo/NameTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

TPostReadFixUpHooks Defaults() {
  TPostReadFixUpHooks h;
  h.fixUpViewport = [](ObjectHandle, int) {};
  h.fixUpRoundWall = [](ObjectHandle, int) {};
  h.fixUpDimension = [](ObjectHandle, int) {};
  h.fitPageToPaper = [](ObjectHandle) {};
  h.addWorkflowOptions = [](ObjectHandle) {};
  return h;
}

// The reference of an old class index through the class map.
int32_t MappedClass(int32_t stored) {
  const int index = std::clamp<int>(int16_t(stored & 0xFFFF), 0, 255);
  return gClassIndexTable[index];
}

bool IsClassReference(int32_t ref) {
  ObjectHandle h = ref > 0 ? RefNumberToHandle(ref) : nullptr;
  return h && GetNodeType(h) == kClassNode;
}

}  // namespace

TPostReadFixUpHooks& PostReadFixUpHooks() {
  static TPostReadFixUpHooks hooks = Defaults();
  return hooks;
}

void ResetPostReadFixUpHooks() { PostReadFixUpHooks() = Defaults(); }

int16_t FixUpSavedViewAfterRead(ObjectHandle view, int formatValue) {
  if (formatValue == kFormatValue46 || formatValue == kFormatValue61 || formatValue == kFormatValue88) {
    int32_t stored = 0;
    if (ReadNodeField(view, kSavedViewClassOffset, &stored))
      WriteNodeField<int32_t>(view, kSavedViewClassOffset, MappedClass(stored));
    int32_t count = 0, at = 0;
    ReadNodeField(view, kSavedViewList2CountOffset, &count);
    ReadNodeField(view, kSavedViewList2Offset, &at);
    const long size = GetNodeSize(view);
    // Only the entries the record holds: a list that runs past it is left
    // alone.
    if (count > 0 && at >= kSavedViewList2Offset + 4 && at + long(count) * kSavedViewEntrySize <= size) {
      auto* bytes = reinterpret_cast<uint8_t*>(NodeOf(view));
      for (int32_t i = 0; i < count;) {
        uint8_t* entry = bytes + at + long(i) * kSavedViewEntrySize;
        int32_t value = 0;
        std::memcpy(&value, entry, sizeof value);
        const int32_t ref = MappedClass(value);
        if (IsClassReference(ref)) {
          std::memcpy(entry, &ref, sizeof ref);
          ++i;
          continue;
        }
        // An entry whose class cannot be found goes; the record keeps its size.
        std::memmove(entry, entry + kSavedViewEntrySize, size_t(count - i - 1) * kSavedViewEntrySize);
        --count;
      }
      WriteNodeField<int32_t>(view, kSavedViewList2CountOffset, count);
    }
  }
  int16_t mode = 0;
  if (ReadNodeField(view, kSavedViewRenderModeOffset, &mode))
    WriteNodeField<int16_t>(view, kSavedViewRenderModeOffset, AvailableRenderMode(mode));
  return 0;
}

int16_t FixUpNode49AfterRead(ObjectHandle node, int formatValue) {
  if (formatValue != kFormatValue40 && formatValue != kFormatValue46 && formatValue != kFormatValue61) return 0;
  const long size = GetNodeSize(node);
  int16_t n = 0;
  if (!ReadNodeField(node, kNamedViewLengthOffset, &n)) return 0;
  // The length comes from the file: what moves is bounded by what the
  // record holds, and the length kept says so.
  const long held = size - kNamedViewLengthOffset - 6;
  if (held < 0) return 0;
  const long length = std::clamp<long>(n, 0, held);
  auto* bytes = reinterpret_cast<uint8_t*>(NodeOf(node));
  PStr<31> name;
  const uint8_t stored = std::min<uint8_t>(bytes[kNamedViewNameOffset], kNamedViewNameField - 1);
  if (stored == 0) {
    TXString text;
    GetIndexedString(text, kObjectNamesList, kUnnamedViewItem);
    name.AppendCString(text.fText);
  } else {
    for (uint8_t i = 0; i < stored; ++i) name.AppendChar(char(bytes[kNamedViewNameOffset + 1 + i]));
  }
  SetObjectName(name.Data(), node);
  bytes = reinterpret_cast<uint8_t*>(NodeOf(node));
  std::memmove(bytes + kNamedViewNameOffset, bytes + kNamedViewLengthOffset, size_t(length + 6));
  WriteNodeField<int16_t>(node, kNamedViewNameOffset, int16_t(length));
  ResizeLockedHandle(node, kNamedViewNameOffset + length + 6);
  return 0;
}

int16_t FixUpRecordAfterRead(ObjectHandle record, int formatValue) {
  int32_t ref = 0;
  if (!ReadNodeField(record, kRecordFormatRefOffset, &ref)) return 0;
  ObjectHandle format = ref > 0 ? RefNumberToHandle(ref) : nullptr;
  if (!format || GetNodeType(format) != kRecordFormatNode) {
    WriteNodeField<int32_t>(record, kRecordFormatRefOffset, 0);
    return 0;
  }
  if (formatValue < kFormatValue101) ConvertRecordFieldReals(record, format, true, gSwapOnRead == 0);
  if (gSwapOnRead) {
    SwapRecordFields(record, kSwapIntoMemoryOrder, format);
    if (GetParentObject(record) == format && NodeOf(format)->fRefNumber != ref)
      WriteNodeField<int32_t>(record, kRecordFormatRefOffset, 0);
  }
  return 0;
}

ObjectHandle DocumentPrintNode(ObjectHandle header) {
  ObjectHandle node = nullptr;
  if (!FindObjectOfTypeInList(GetNodeAuxList(header), &node, kPrintRecordNodeType)) return nullptr;
  return node;
}

void AdoptDocumentPrintNode(ObjectHandle header, ObjectHandle node) {
  if (!header || !node) return;
  if (ObjectHandle old = DocumentPrintNode(header)) {
    UnlinkObject(old);
    DisposeRecordList(old);
  }
  InsertObject(node, kInsertLastAttached, header);
}

int16_t FixUpDocumentHeaderAfterRead(ObjectHandle header, int formatValue) {
  TPostReadFixUpHooks& hooks = PostReadFixUpHooks();
  if (formatValue < kFormatValue101 && gConvertedPrintNode) {
    AdoptDocumentPrintNode(header, gConvertedPrintNode);
    gConvertedPrintNode = nullptr;
  }
  if (formatValue < kFormatValue140) hooks.fitPageToPaper(header);
  // The header's print scale factor follows the print record's percentage.
  int16_t percent = 0;
  double factor = 0.0;
  if (ObjectHandle print = DocumentPrintNode(header))
    if (ReadNodeField(print, kPrintScaleOffset, &percent) && percent > 0 &&
        ReadNodeField(header, kHeaderPrintScaleFactorOffset, &factor) && std::isfinite(factor) && factor > 0.0) {
      const double truncated = std::trunc(100.0 / factor);
      if (double(percent) != truncated)
        WriteNodeField<double>(header, kHeaderPrintScaleFactorOffset, 100.0 / double(percent));
    }
  if (formatValue < kFormatValue162) hooks.addWorkflowOptions(header);
  return 0;
}

int16_t FixUpNodeAfterRead(ObjectHandle node, int formatValue) {
  TPostReadFixUpHooks& hooks = PostReadFixUpHooks();
  switch (GetNodeType(node)) {
    case kViewportNode: hooks.fixUpViewport(node, formatValue); return 0;
    case kSavedViewNode: return FixUpSavedViewAfterRead(node, formatValue);
    case kNamedViewNode: return FixUpNode49AfterRead(node, formatValue);
    case kRecordNode: return FixUpRecordAfterRead(node, formatValue);
    case kRoundWallNode: hooks.fixUpRoundWall(node, formatValue); return 0;
    case kDimensionNode: hooks.fixUpDimension(node, formatValue); return 0;
    case kDocumentHeaderNode: return FixUpDocumentHeaderAfterRead(node, formatValue);
    default: return 0;
  }
}

void FixUpDocumentAfterRead(ObjectHandle header, int formatValue) {
  std::vector<ObjectHandle> nodes;
  CollectObjectTree(header, nodes);
  for (ObjectHandle node : nodes) FixUpNodeAfterRead(node, formatValue);
}
