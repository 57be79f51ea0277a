#include "model/filing/convert/LayerConverter.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/GroupConverter.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/read/RecordStream.h"

#include <cmath>
#include <cstring>

namespace {

constexpr long kNameMax = 63;

enum Step { kFinal, k61, k88, k101, k111, k122, k140, k146, k153 };

Step StepOf(int format) {
  switch (format) {
    case 40: case 46: case 61: return k61;
    case 88: return k88;
    case 101: return k101;
    case 111: return k111;
    case 122: return k122;
    case 140: return k140;
    case 146: case 147: return k146;
    case 153: return k153;
    default: return kFinal;
  }
}

double Scaled(const unsigned char* p, long at) { return LoadAt<int32_t>(p, at) * gOldCoordScale; }

// A length-prefixed name of at most 63 characters, copied into a 64-byte
// field.
void CopyName(unsigned char* to, const unsigned char* from) {
  const long length = from[0] < kNameMax ? from[0] : kNameMax;
  std::memset(to, 0, size_t(kNameMax + 1));
  to[0] = uint8_t(length);
  std::memcpy(to + 1, from + 1, size_t(length));
}

void PutRect(unsigned char* r, long at, double top, double left, double bottom, double right) {
  double v[4] = {top, left, bottom, right};
  if (!(right < left || top < bottom))
    for (double& d : v) d *= gOldCoordScale;
  std::memcpy(r + at, v, sizeof v);
}

// The integer part of a double of the document header, held to 16 bits.
int16_t IntegerPart(double v) {
  if (!(v > -32768.0)) return v < 0 ? int16_t(-32768) : int16_t(0);
  if (v >= 32767.0) return 32767;
  return int16_t(std::trunc(v));
}

// Layout 101 to 111: the fields from 130 move up by 2 and the transform,
// rectangles and light block take new places.
int16_t LayerFrom101(ObjectHandle record) {
  TRecordCopy copy(record, 540);
  if (!copy.Valid()) return kConvertNoMemory;
  if (!ResizeRecordZeroed(record, 546)) return kConvertNoMemory;
  unsigned char* r = RecordBytes(record);
  const unsigned char* c = copy.Bytes();
  std::memcpy(r + 132, c + 130, 210);
  StoreAt<int16_t>(r, 342, LoadAt<int16_t>(c, 538));
  std::memcpy(r + 344, c + 340, 96);
  StoreAt<int16_t>(r, 440, LoadAt<int16_t>(c, 436));
  StoreAt<int16_t>(r, 442, LoadAt<int16_t>(c, 486));
  std::memcpy(r + 444, c + 438, 8);
  std::memcpy(r + 452, c + 446, 8);
  std::memcpy(r + 460, c + 454, 32);
  std::memcpy(r + 492, c + 488, 8);
  std::memcpy(r + 500, c + 496, 8);
  std::memcpy(r + 508, c + 504, 34);
  StoreAt<int32_t>(r, 542, 0);
  return ConvertGroupRecord(101, 0, record);
}

// Layout 111 to 122: the layer kind, a resolution and values of the
// document header of the current window.
int16_t LayerFrom111(ObjectHandle record) {
  if (!ResizeRecordZeroed(record, 596)) return kConvertNoMemory;
  unsigned char* r = RecordBytes(record);
  StoreAt<int16_t>(r, 546, 1);
  StoreAt<int32_t>(r, 548, 72);
  const ObjectHandle header = *DocumentHeaderSlot();
  if (header && *header && GetHandleSize(header) >= kLayerDefaultsHeaderEnd) {
    const unsigned char* h = RecordBytes(header);
    StoreAt<int16_t>(r, 552, LoadAt<int16_t>(h, 182));
    StoreAt<int16_t>(r, 554, LoadAt<int16_t>(h, 184));
    StoreAt<int16_t>(r, 556, IntegerPart(LoadAt<double>(h, 188)));
    StoreAt<int16_t>(r, 558, IntegerPart(LoadAt<double>(h, 196)));
    r[560] = h[436];
    std::memcpy(r + 580, h + 1880, 16);
  }
  const int16_t value = LoadAt<int16_t>(r, 442);
  if (value == 1 || value == 10) StoreAt<int16_t>(r, 442, 0);
  return 0;
}

// Layout 122 to 140: two 16-bit values become doubles (per 72), the fields
// behind them move up by 12, and a percentage is new.
int16_t LayerFrom122(ObjectHandle record) {
  if (!ResizeRecordZeroed(record, 616)) return kConvertNoMemory;
  unsigned char* r = RecordBytes(record);
  const int16_t a = LoadAt<int16_t>(r, 556), b = LoadAt<int16_t>(r, 558);
  std::memmove(r + 572, r + 560, 36);
  StoreAt<double>(r, 556, a / 72.0);
  StoreAt<double>(r, 564, b / 72.0);
  const int16_t kind = LoadAt<int16_t>(r, 214);
  StoreAt<double>(r, 608, kind == 0 || kind == 8 ? 100.0 : 50.0);
  return 0;
}

}  // namespace

int16_t ConvertLayerFrom88(uint8_t swap, ObjectHandle record) {
  if (!record || !*record || GetHandleSize(record) < 330) return kConvertDamaged;
  if (const int16_t err = SwapRecordLayoutOnce(swap, record, kLayerNode, 88)) return err;
  TRecordCopy copy(record, 330);
  if (!copy.Valid()) return kConvertNoMemory;
  if (!ResizeRecordZeroed(record, 540)) return kConvertNoMemory;
  unsigned char* r = RecordBytes(record);
  const unsigned char* c = copy.Bytes();
  std::memset(r + 74, 0, 540 - 74);
  StoreAt<int16_t>(r, 130, LoadAt<int16_t>(c, 74));
  StoreAt<int16_t>(r, 132, LoadAt<int16_t>(c, 76));
  CopyName(r + 134, c + 78);
  for (int i = 0; i < 3; ++i) StoreAt<int16_t>(r, 198 + 2 * i, LoadAt<int16_t>(c, 100 + 2 * i));
  StoreAt<double>(r, 204, Scaled(c, 106));
  std::memcpy(r + 212, c + 110, 18);
  StoreAt<double>(r, 230, LoadAt<double>(c, 128));
  PutRect(r, 306, LoadAt<int32_t>(c, 210), LoadAt<int32_t>(c, 206), LoadAt<int32_t>(c, 214), LoadAt<int32_t>(c, 202));
  OldTransform old;
  std::memcpy(old.entry, c + 220, sizeof old.entry);
  double matrix[12];
  OldTransformToMatrix(old, matrix);
  std::memcpy(r + 340, matrix, sizeof matrix);
  StoreAt<int16_t>(r, 436, LoadAt<int16_t>(c, 268));
  StoreAt<double>(r, 438, Scaled(c, 270));
  StoreAt<double>(r, 446, Scaled(c, 274));
  int32_t oldRect[4];
  std::memcpy(oldRect, c + 278, sizeof oldRect);
  WorldRect rect;
  OldRectToWorldRect(oldRect, rect);
  PutRect(r, 454, rect.top, rect.left, rect.bottom, rect.right);
  StoreAt<int16_t>(r, 486, LoadAt<int16_t>(c, 294));
  StoreAt<double>(r, 488, Scaled(c, 296));
  StoreAt<double>(r, 496, Scaled(c, 300));
  r[504] = c[304];
  StoreAt<double>(r, 506, LoadAt<double>(c, 306));
  for (int i = 0; i < 3; ++i) StoreAt<double>(r, 514 + 8 * i, FractToDouble(LoadAt<int32_t>(c, 316 + 4 * i)));
  StoreAt<int16_t>(r, 538, LoadAt<int16_t>(c, 328));
  return ConvertGroupRecord(88, 0, record);
}

int16_t ConvertLayer(int16_t fileVersion, uint8_t swap, ObjectHandle r) {
  if (!r || !*r) return kConvertDamaged;
  Step step = StepOf(fileVersion);
  for (;;) {
    const long size = GetHandleSize(r);
    int16_t err = 0;
    switch (step) {
      case k61:
        if (size < 74) return kConvertDamaged;
        if (size < 330 && !ResizeRecordZeroed(r, 330)) return kConvertNoMemory;
        ConvertLayerRealFields(*r, true, 61, swap == 0);
        step = k88;
        break;
      case k88:
        if ((err = ConvertLayerFrom88(swap, r))) return err;
        swap = 0;
        step = k101;
        break;
      case k101:
        if (size < 540) return kConvertDamaged;
        if ((err = SwapRecordLayoutOnce(swap, r, kLayerNode, 101))) return err;
        if ((err = LayerFrom101(r))) return err;
        step = k111;
        break;
      case k111:
        if (size < 546) return kConvertDamaged;
        if ((err = SwapRecordLayoutOnce(swap, r, kLayerNode, 111))) return err;
        if ((err = LayerFrom111(r))) return err;
        step = k122;
        break;
      case k122:
        if (size < 596) return kConvertDamaged;
        if ((err = SwapRecordLayoutOnce(swap, r, kLayerNode, 122))) return err;
        if ((err = LayerFrom122(r))) return err;
        step = k140;
        break;
      case k140:
        if (size < 616) return kConvertDamaged;
        if ((err = SwapRecordLayoutOnce(swap, r, kLayerNode, 140))) return err;
        if (!ResizeRecordZeroed(r, kLayerNodeSize)) return kConvertNoMemory;
        std::memmove(RecordBytes(r) + 144, RecordBytes(r) + 132, 484);
        if ((err = ConvertGroupRecord(140, 0, r))) return err;
        RecordBytes(r)[585] = 0;
        step = k146;
        break;
      case k146:
        if (size < 628) return kConvertDamaged;
        if ((err = SwapRecordLayoutOnce(swap, r, kLayerNode, 146, true))) return err;
        if (size < kLayerNodeSize && !ResizeRecordZeroed(r, kLayerNodeSize)) return kConvertNoMemory;
        if ((err = ConvertGroupRecord(147, 0, r))) return err;
        if (LoadAt<int16_t>(RecordBytes(r), kLayerKindOffset) == 2)
          CopyName(RecordBytes(r) + 628, RecordBytes(r) + 148);
        step = k153;
        break;
      case k153:
        if ((err = SwapRecordLayoutOnce(swap, r, kLayerNode, 153, true))) return err;
        step = kFinal;
        break;
      case kFinal: {
        if ((err = SwapRecordLayoutOnce(swap, r, kLayerNode, 162, true))) return err;
        if (size < 234) return kConvertDamaged;
        unsigned char* p = RecordBytes(r);
        StoreAt<uint16_t>(p, 214, uint16_t(LoadAt<uint16_t>(p, 214) & ~0x3F));
        StoreAt<int32_t>(p, 230, 0);
        return 0;
      }
    }
  }
}

int16_t ConvertLayerNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t*) {
  return ConvertLayer(fileVersion, swap, *record);
}
