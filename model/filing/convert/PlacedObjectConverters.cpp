#include "model/filing/convert/PlacedObjectConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SharedOldSteps.h"
#include "model/filing/convert/SubRecordSwaps.h"

#include <algorithm>
#include <cstring>

namespace {

// The fields symbols and layer links share from layout 88 to 101: the old
// integer transform at 50 becomes doubles at 84, the kept word moves from 46
// to 80, the 16-bit reference at 44 widens to 76 and the two bytes at 42 go
// to 74.
void PlaceFrom88(unsigned char* b, const unsigned char* old) {
  OldTransform t;
  for (int i = 0; i < 12; ++i) t.entry[i] = LoadAt<int32_t>(old, 50 + 4 * i);
  double m[12];
  OldTransformToMatrix(t, m);
  std::memcpy(b + 84, m, sizeof m);
  std::memcpy(b + 80, old + 46, 4);
  StoreAt<int32_t>(b, 76, LoadAt<int16_t>(old, 44));
  std::memcpy(b + 74, old + 42, 2);
}

// Layout 88 to 101: the scale, the transform of doubles, the never-swapped
// word, the definition reference widened and the two bytes behind the new
// bounds.
int16_t SymbolFrom88(ObjectHandle r) {
  unsigned char old[kSymbolSize88];
  std::memcpy(old, RecordBytes(r), sizeof old);
  if (!ResizeRecordZeroed(r, std::max(kSymbolSize101, RecordSize(r)))) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memcpy(b + 180, old + 98, 8);
  PlaceFrom88(b, old);
  return ConvertBoundedNodeHeader(88, 0, r, true);
}

// Moves the fields behind the header `by` bytes up to `from + by`, growing
// the record to `size`, then runs the bounds header step of `format`.
int16_t MoveSymbolFields(ObjectHandle r, long size, long from, long by, int16_t format) {
  if (!ResizeRecordZeroed(r, std::max(size, RecordSize(r)))) return kConvertNoMemory;
  std::memmove(RecordBytes(r) + from + by, RecordBytes(r) + from, 114);
  return ConvertBoundedNodeHeader(format, 0, r, true);
}

// Layer links of layouts 46 to 88 in layout 101.
int16_t LayerLinkFrom88(ObjectHandle r) {
  unsigned char old[kLayerLinkSize88];
  std::memcpy(old, RecordBytes(r), sizeof old);
  if (!ResizeRecordZeroed(r, std::max(kLayerLinkSize101, RecordSize(r)))) return kConvertNoMemory;
  PlaceFrom88(RecordBytes(r), old);
  return ConvertBoundedNodeHeader(88, 0, r, true);
}

// Layout 101 to 111: the transform first, then the layer reference, the kept
// word and the two bytes.
int16_t LayerLinkFrom101(ObjectHandle r) {
  unsigned char old[kLayerLinkSize101 - 74];
  std::memcpy(old, RecordBytes(r) + 74, sizeof old);
  if (!ResizeRecordZeroed(r, std::max(kLayerLinkSize111, RecordSize(r)))) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memcpy(b + 76, old + 10, 96);
  std::memcpy(b + 172, old + 2, 8);
  std::memcpy(b + 180, old, 2);
  return ConvertBoundedNodeHeader(101, 0, r, true);
}

// A picture of layouts 40 to 61 in layout 88: 56 bytes open before its
// data, the identity transform moved to the old bounds' top left corner,
// the width and the negative height.
int16_t PictureFrom61(ObjectHandle r) {
  if (!InsertRecordBytes(r, 46, 56)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  StoreAt<int16_t>(b, 24, 0);
  b[21] = 0;
  b[20] = 255;
  const int32_t top = LoadAt<int32_t>(b, 26), left = LoadAt<int32_t>(b, 30);
  const int32_t bottom = LoadAt<int32_t>(b, 34), right = LoadAt<int32_t>(b, 38);
  OldTransform t;
  SetOldTransformIdentity(t);
  t.entry[9] = left;
  t.entry[10] = top;
  t.entry[11] = 0;
  std::memcpy(b + 42, t.entry, sizeof t.entry);
  StoreAt<int32_t>(b, 90, 0);
  StoreAt<int32_t>(b, 94, int32_t(int64_t(right) - left));
  StoreAt<int32_t>(b, 98, int32_t(int64_t(top) - bottom));
  return 0;
}

// Layout 88 to 101: 88 bytes open before the data for the transform of
// doubles and the width and negative height scaled.
int16_t PictureFrom88(ObjectHandle r) {
  unsigned char old[102];
  std::memcpy(old, RecordBytes(r), sizeof old);
  if (!InsertRecordBytes(r, 102, 88)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  OldTransform t;
  std::memcpy(t.entry, old + 42, sizeof t.entry);
  double m[12];
  OldTransformToMatrix(t, m);
  std::memcpy(b + 74, m, sizeof m);
  StoreAt<int32_t>(b, 170, 0);
  StoreAt<double>(b, 174, LoadAt<int32_t>(old, 94) * gOldCoordScale);
  StoreAt<double>(b, 182, LoadAt<int32_t>(old, 98) * gOldCoordScale);
  return ConvertBoundedNodeHeader(88, 0, r, true);
}

// The picture data moves into a block of its own. Its first five 16-bit
// values (size and frame) are kept in the byte order of files of the other
// order: a file of this machine's order has them reversed.
int16_t FinishPicture(ObjectHandle* record, bool reverseDataHeader) {
  StoreAt<int32_t>(RecordBytes(*record), 204, 0);
  if (const int16_t err = SplitPictureData(record, 162)) return err;
  uint32_t id = 0;
  Handle data = ReadNodeField(*record, kPictureDataOffset, &id) && id ? HandleFromId(id) : nullptr;
  if (reverseDataHeader && data && GetHandleSize(data) >= 10)
    for (int i = 0; i < 5; ++i) ReverseBytes(reinterpret_cast<unsigned char*>(*data) + 2 * i, 2);
  return 0;
}

}  // namespace

int16_t ConvertSymbolNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 61:
        // The scale is an extended real; later layouts keep a double in the
        // first 8 bytes of its slot.
        if (RecordSize(r) < kSymbolSize88) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kSymbolNode, 61)) return err;
        ConvertRealField(true, RecordBytes(r) + 98, true);
        if (const int16_t err = SymbolFrom88(r)) return err;
        format = 101;
        break;
      case 88:
        if (RecordSize(r) < kSymbolSize88) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kSymbolNode, 88)) return err;
        if (const int16_t err = SymbolFrom88(r)) return err;
        format = 101;
        break;
      case 101:
        if (RecordSize(r) < kSymbolSize101) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kSymbolNode, 101)) return err;
        if (const int16_t err = MoveSymbolFields(r, kSymbolSize111, 74, 2, 101)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        if (RecordSize(r) < kSymbolSize111) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kSymbolNode, 140)) return err;
        if (const int16_t err = MoveSymbolFields(r, kSymbolSize146, 76, 12, 140)) return err;
        format = 153;
        break;
      case 146: case 147: case 153: {
        if (RecordSize(r) < kSymbolSize146) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kSymbolNode, 153, true)) return err;
        if (!ResizeRecordZeroed(r, std::max(kSymbolSizeCurrent, RecordSize(r)))) return kConvertNoMemory;
        // The display flag and the three factors the current layout added.
        unsigned char* b = RecordBytes(r);
        b[202] = 1;
        for (long at : {204L, 212L, 220L}) StoreAt<double>(b, at, 1.0);
        format = 162;
        break;
      }
      default:
        if (RecordSize(r) < kSymbolSizeCurrent) return kConvertDamaged;
        return ConvertCurrentLayoutRecord(swap, record);
    }
  }
}

int16_t ConvertLayerLinkNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 46: case 61: case 88:
        if (RecordSize(r) < kLayerLinkSize88) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kLayerLinkNode, 88)) return err;
        if (const int16_t err = LayerLinkFrom88(r)) return err;
        format = 101;
        break;
      case 101:
        if (RecordSize(r) < kLayerLinkSize101) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kLayerLinkNode, 101)) return err;
        if (const int16_t err = LayerLinkFrom101(r)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        if (RecordSize(r) < kLayerLinkSize111) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kLayerLinkNode, 140)) return err;
        if (!ResizeRecordZeroed(r, std::max(kLayerLinkSizeCurrent, RecordSize(r)))) return kConvertNoMemory;
        std::memmove(RecordBytes(r) + 88, RecordBytes(r) + 76, 106);
        if (const int16_t err = ConvertBoundedNodeHeader(140, 0, r, true)) return err;
        format = 162;
        break;
      default:
        if (RecordSize(r) < kLayerLinkSizeCurrent) return kConvertDamaged;
        return ConvertCurrentLayoutRecord(swap, record);
    }
  }
}

int16_t ConvertPictureNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  if (fileVersion > 140) return ConvertCurrentLayoutRecord(swap, record);
  const bool reverseDataHeader = !swap;
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 40: case 46: case 61:
        if (RecordSize(r) < 46) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kPictNode, 61)) return err;
        if (const int16_t err = PictureFrom61(r)) return err;
        format = 88;
        break;
      case 88:
        if (RecordSize(r) < 102) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kPictNode, 88)) return err;
        if (const int16_t err = PictureFrom88(r)) return err;
        format = 101;
        break;
      case 101:
        if (RecordSize(r) < 190) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kPictNode, 101)) return err;
        if (!InsertRecordBytes(r, 74, 2)) return kConvertNoMemory;
        if (const int16_t err = ConvertBoundedNodeHeader(101, 0, r, true)) return err;
        format = 111;
        break;
      case 111: case 122:
        if (RecordSize(r) < 192) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kPictNode, 122)) return err;
        if (!InsertRecordBytes(r, 192, 4)) return kConvertNoMemory;
        format = 140;
        break;
      case 140:
        if (RecordSize(r) < 196) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kPictNode, 140)) return err;
        if (!InsertRecordBytes(r, 76, 12)) return kConvertNoMemory;
        if (const int16_t err = ConvertBoundedNodeHeader(140, 0, r, true)) return err;
        return FinishPicture(record, reverseDataHeader);
      default:
        return kConvertDamaged;
    }
  }
}
