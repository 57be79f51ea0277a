#include "model/filing/convert/HeaderConversion.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/filing/NodeSwapping.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

double gOldCoordScale = 1.0;

namespace {

// Grows the record to `size` (new bytes 0); false when memory runs out.
bool GrowTo(ObjectHandle record, long size) {
  const long old = GetHandleSize(record);
  if (old >= size) return true;
  if (!ResizeRecord(record, size)) return false;
  std::memset(RecordBytes(record) + old, 0, size_t(size - old));
  return true;
}

}  // namespace

void SwapCurrentGraphicRecord(ObjectHandle record) {
  const int type = uint8_t(RecordBytes(record)[13]);
  SwapCurrentRecord(record, 0);
  // A composite surface keeps its section block right behind the header,
  // where other handler types keep their graphic attributes and bounds.
  if (type == kCompositeSurfaceNode) return;
  unsigned char* r = RecordBytes(record);
  const long size = GetHandleSize(record);
  if (!NodeTypeHasFlag(type, kTypeHasAttributes) && size >= 56) {
    SwapFieldRun(r + 42, 2, 4);
    SwapFieldRun(r + 52, 4, 1);
  }
  if (!NodeTypeHasFlag(type, kTypeHas2DBounds) && size >= 88) SwapFieldRun(r + 56, 8, 4);
}

namespace {

// The swap of the old header of layouts up to 88: 14:2, 24:2, the integer
// rectangle (node type 51: four 16-bit values instead), and the vertex count
// of node types 25 and 41.
void SwapOldHeader(unsigned char* r, int type) {
  ReverseBytes(r + 14, 2);
  ReverseBytes(r + 24, 2);
  if (type == 51)
    SwapFieldRun(r + 30, 2, 4);
  else
    SwapFieldRun(r + 26, 4, 4);
  if (type == 25 || type == 41) ReverseBytes(r + 44, 2);
}

int StepOf(int format) {
  switch (format) {
    case 46: case 61: return 1;
    case 88: return 2;
    case 101: return 3;
    case 111: case 122: return 4;
    case 140: return 5;
    default: return 6;
  }
}

}  // namespace

void WriteEmptyBounds(void* at, bool reversed) {
  const double v[4] = {-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
  std::memcpy(at, v, sizeof v);
  if (reversed) SwapFieldRun(at, 8, 4);
}

void OldRectToWorldRect(const int32_t r[4], WorldRect& out) {
  out.top = double(std::max(r[0], r[2]));
  out.left = double(std::min(r[1], r[3]));
  out.bottom = double(std::min(r[0], r[2]));
  out.right = double(std::max(r[1], r[3]));
}

int16_t ConvertCommonNodeHeader(int16_t fileVersion, uint8_t swap, ObjectHandle record) {
  if (!record || !*record) return kConvertNoMemory;
  int format = fileVersion;
  for (;;) {
    const int type = uint8_t(RecordBytes(record)[13]);
    const long size = GetHandleSize(record);
    switch (StepOf(format)) {
      case 1: {  // layouts 46 and 61
        if (size < ((type == 25 || type == 41) ? 46 : 42)) return kConvertDamaged;
        if (swap) {
          SwapOldHeader(RecordBytes(record), type);
          swap = 0;
        }
        if (RecordBytes(record)[12] == 0 && (type == 78 || type == 54 || type == 92 || type == 57)) {
          format = 88;
          continue;
        }
        return 0;
      }
      case 2: {  // from 88
        if (size < 50) return kConvertDamaged;
        if (swap) {
          SwapOldHeader(RecordBytes(record), type);
          swap = 0;
        }
        bool grew = false;
        if (size < 82) {
          if (!GrowTo(record, 82)) return kConvertNoMemory;
          grew = true;
        }
        unsigned char* r = RecordBytes(record);
        std::memmove(r + 78, r + 46, 4);
        std::memmove(r + 74, r + 42, 4);
        if (const int16_t err = ConvertBoundedNodeHeader(88, 0, record, true)) return err;
        if (!grew) return 0;
        format = 101;
        continue;
      }
      case 3: {  // from 101
        if (size < 82) return kConvertDamaged;
        bool grew = false;
        if (size < 84) {
          if (!GrowTo(record, 84)) return kConvertNoMemory;
          grew = true;
        }
        unsigned char* r = RecordBytes(record);
        std::memmove(r + 76, r + 74, 8);
        if (const int16_t err = ConvertBoundedNodeHeader(101, 0, record, true)) return err;
        // A record still waiting for its swap gets its empty bounds in the
        // other byte order, so that they read empty after the swap.
        if (swap) WriteEmptyBounds(RecordBytes(record) + 44, true);
        if (!grew) return 0;
        format = 111;
        continue;
      }
      case 4: {  // from 111 and 122
        if (size < 96) {
          format = 140;
          continue;
        }
        return 0;
      }
      case 5: {  // from 140
        if (size < 84) return kConvertDamaged;
        if (!GrowTo(record, 96)) return kConvertNoMemory;
        unsigned char* r = RecordBytes(record);
        std::memmove(r + 88, r + 76, 8);
        if (const int16_t err = ConvertBoundedNodeHeader(140, 0, record, true)) return err;
        r = RecordBytes(record);
        if (swap) {
          // Put into the other byte order what the final swap brings back.
          SwapFieldRun(r + 42, 2, 4);
          WriteEmptyBounds(r + 56, true);
        }
        format = 146;
        continue;
      }
      default: {  // the current layout
        if (swap) {
          SwapCurrentGraphicRecord(record);
          if ((type == 25 || type == 41) && size >= 92) ReverseBytes(RecordBytes(record) + 90, 2);
        }
        if (type == 92 && size >= 88) {
          WorldRect empty;
          SetObjectBounds(record, empty, true);
        }
        return 0;
      }
    }
  }
}

int16_t ConvertBaseHeader(int16_t formatValue, uint8_t swap, ObjectHandle record) {
  if (!record || !*record) return 0;
  const long size = GetHandleSize(record);
  unsigned char* r = RecordBytes(record);
  switch (formatValue) {
    case 88: {
      if (size < 32) return kConvertDamaged;
      int16_t ref = LoadAt<int16_t>(r, 14);
      if (swap) ReverseBytes(&ref, 2);
      const uint8_t classIndex = r[16];
      const uint8_t state = r[17];
      const int8_t byClass = int8_t(r[12]);
      r[12] = 0;
      StoreAt<int32_t>(r, 14, ref);
      StoreAt<uint16_t>(r, 18, uint16_t(uint16_t(state & ~0x20) << 8));
      StoreAt<int32_t>(r, 20, classIndex);
      StoreAt<int16_t>(r, 24, byClass);
      std::memset(r + 26, 0, 6);
      if (swap) SwapNodeHeaderBase(r);
      return 0;
    }
    case 140:
      if (size < 40) return kConvertDamaged;
      std::memset(r + 32, 0, 8);
      return 0;
    case 146: case 147:
      if (size < 38) return kConvertDamaged;
      std::memset(r + 34, 0, 4);
      return 0;
    case 153: {
      if (size < 20) return kConvertDamaged;
      uint16_t mask = 0x0001 | 0x0002 | 0x0004 | 0x0020 | 0x0080 | 0x1000;
      if (swap) ReverseBytes(&mask, 2);
      StoreAt<uint16_t>(r, 18, uint16_t(LoadAt<uint16_t>(r, 18) & ~mask));
      return 0;
    }
    default:
      return 0;
  }
}

void SwapGraphicHeaderColours(void* record) {
  SwapNodeHeaderFull(record);
  SwapFieldRun(static_cast<unsigned char*>(record) + 42, 2, 4);
}

int16_t ConvertGraphicHeader(int16_t formatValue, uint8_t swap, ObjectHandle record) {
  if (!record || !*record) return 0;
  const long size = GetHandleSize(record);
  unsigned char* r = RecordBytes(record);
  switch (formatValue) {
    case 88:
      if (size < 38) return kConvertDamaged;
      std::memmove(r + 32, r + 18, 6);
      return ConvertBaseHeader(88, swap, record);
    case 101:
      if (size < 40) return kConvertDamaged;
      r[38] = r[39] = 0;
      return 0;
    case 140: {
      if (size < 52) return kConvertDamaged;
      unsigned char old[40];
      std::memcpy(old, r, sizeof old);
      r[40] = old[32];
      r[41] = old[33];
      for (int i = 0; i < 4; ++i) StoreAt<uint16_t>(r, 42 + 2 * i, old[34 + i]);
      r[50] = r[51] = 100;
      if (const int16_t err = ConvertBaseHeader(140, swap, record)) return err;
      if (swap) SwapGraphicHeaderColours(RecordBytes(record));
      return 0;
    }
    case 146: case 147:
      return ConvertBaseHeader(147, swap, record);
    default:
      return 0;
  }
}

int16_t ConvertBoundedNodeHeader(int16_t formatValue, uint8_t swap, ObjectHandle record, bool resetBounds) {
  if (!record || !*record) return 0;
  const long size = GetHandleSize(record);
  unsigned char* r = RecordBytes(record);
  switch (formatValue) {
    case 88: {
      if (size < 74) return kConvertDamaged;
      WorldRect bounds;
      if (!resetBounds) {
        int32_t old[4];
        for (int i = 0; i < 4; ++i) old[i] = LoadAt<int32_t>(r, 26 + 4 * i);
        OldRectToWorldRect(old, bounds);
        bounds.top *= gOldCoordScale;
        bounds.left *= gOldCoordScale;
        bounds.bottom *= gOldCoordScale;
        bounds.right *= gOldCoordScale;
      }
      const double v[4] = {bounds.top, bounds.left, bounds.bottom, bounds.right};
      std::memcpy(r + 42, v, sizeof v);
      StoreAt<int32_t>(r, 38, LoadAt<int16_t>(r, 24));
      break;
    }
    case 101:
      if (size < 76) return kConvertDamaged;
      std::memmove(r + 40, r + 38, 36);
      if (resetBounds) WriteEmptyBounds(r + 44, false);
      break;
    case 140:
      if (size < 88) return kConvertDamaged;
      std::memmove(r + 52, r + 40, 36);
      if (resetBounds) WriteEmptyBounds(r + 56, false);
      break;
    default:
      return 0;
  }
  return ConvertGraphicHeader(formatValue, swap, record);
}

// ---------------------------------------------------------------------------
// Growth steps.

int16_t GrowExtrudeRecordTo88(ObjectHandle record) {
  if (!record) return 0;
  if (!*record) return kConvertDamaged;
  if (!GrowTo(record, 134)) return kConvertNoMemory;
  StoreAt<int16_t>(RecordBytes(record), 132, 0);
  return 0;
}

int16_t InsertWallFlagBytes(ObjectHandle record) {
  if (!record) return 0;
  const long size = *record ? GetHandleSize(record) : 0;
  if (size < 88) return kConvertDamaged;
  if (!ResizeRecord(record, size + 8)) return kConvertNoMemory;
  unsigned char* r = RecordBytes(record);
  std::memmove(r + 94, r + 86, size_t(size - 86));
  r[86] = 1;
  StoreAt<int16_t>(r, 88, 0);
  StoreAt<int16_t>(r, 90, 0);
  StoreAt<int16_t>(r, 92, 0);
  return 0;
}

int16_t GrowSlabRecord(ObjectHandle record) {
  if (!record) return 0;
  const long size = *record ? GetHandleSize(record) : 0;
  if (size < 93) return kConvertDamaged;
  if (!GrowTo(record, 104)) return kConvertNoMemory;
  unsigned char* r = RecordBytes(record);
  r[93] = r[92];
  r[92] = 1;
  StoreAt<int16_t>(r, 102, 0);
  return 0;
}

int16_t InsertPoly3DWord(ObjectHandle record) {
  if (!record) return 0;
  const long size = *record ? GetHandleSize(record) : 0;
  if (size < 74) return kConvertDamaged;
  if (!ResizeRecord(record, size + 2)) return kConvertNoMemory;
  unsigned char* r = RecordBytes(record);
  std::memmove(r + 76, r + 74, size_t(size - 74));
  StoreAt<int16_t>(r, 74, 0);
  return 0;
}

int16_t GrowSweepRecord(ObjectHandle record) {
  if (!record) return 0;
  if (!*record) return kConvertDamaged;
  if (!GrowTo(record, 168)) return kConvertNoMemory;
  StoreAt<int16_t>(RecordBytes(record), 166, 0);
  return 0;
}

int16_t WidenType39Items(ObjectHandle record) {
  if (!record) return 0;
  const long size = *record ? GetHandleSize(record) : 0;
  if (size < 28) return kConvertDamaged;
  const int16_t count = LoadAt<int16_t>(RecordBytes(record), 26);
  // Room for 21 items; a count beyond it, or items the record does not hold,
  // are damage.
  if (count < 0 || count > 21 || size < 28 + 86L * count) return kConvertDamaged;
  if (!GrowTo(record, 2086)) return kConvertNoMemory;
  unsigned char* r = RecordBytes(record);
  for (int i = count - 1; i >= 0; --i) {
    unsigned char* item = r + 28 + 98 * i;
    std::memmove(item, r + 28 + 86 * i, 86);
    StoreAt<int16_t>(item, 86, 1);
    std::memset(item + 88, 0, 10);
  }
  return 0;
}

int16_t ConvertOldBitmap(ObjectHandle record) {
  if (!record) return 0;
  const long size = *record ? GetHandleSize(record) : 0;
  if (size < 64) return kConvertDamaged;
  unsigned char* r = RecordBytes(record);
  const int32_t v26 = LoadAt<int32_t>(r, 26), v30 = LoadAt<int32_t>(r, 30), v34 = LoadAt<int32_t>(r, 34),
                v38 = LoadAt<int32_t>(r, 38);
  const int16_t oldRowBytes = LoadAt<int16_t>(r, 54);
  const int16_t top = LoadAt<int16_t>(r, 56), left = LoadAt<int16_t>(r, 58), bottom = LoadAt<int16_t>(r, 60),
                right = LoadAt<int16_t>(r, 62);
  const long width = long(right) - left, height = long(bottom) - top;
  if (width < 0 || height < 0 || oldRowBytes < 0) return kConvertDamaged;
  const long rowBytes = (width + 31) / 32 * 4;
  const long B = oldRowBytes;
  if (size - 64 < B * height) return kConvertDamaged;
  if (rowBytes * height > 0x7FFFFFF) return kConvertDamaged;
  std::vector<unsigned char> rows(size_t(B * height));
  if (!rows.empty()) std::memcpy(rows.data(), r + 64, rows.size());
  const long newSize = rowBytes * height + 1654;
  if (!ResizeRecord(record, newSize)) return kConvertNoMemory;
  r = RecordBytes(record);
  std::memset(r + 42, 0, size_t(newSize - 42));
  // Each old row goes into its padded new row, cut to the new row's width.
  for (long i = height - 1; i >= 0; --i) {
    unsigned char* row = r + 118 + i * rowBytes;
    if (rowBytes >= 2) std::memset(row + rowBytes - 2, 0, 2);
    std::memcpy(row, rows.data() + i * B, size_t(std::min(B, rowBytes)));
  }
  for (int i = 0; i < 12; ++i) StoreAt<int32_t>(r, 42 + 4 * i, (i == 0 || i == 4 || i == 8) ? 0x40000000 : 0);
  StoreAt<int32_t>(r, 78, v30);
  StoreAt<int32_t>(r, 82, v26);
  StoreAt<int32_t>(r, 90, int32_t(width));
  StoreAt<int32_t>(r, 94, int32_t(height));
  StoreAt<int16_t>(r, 98, 1);
  StoreAt<int32_t>(r, 100, int32_t(rowBytes));
  StoreAt<int32_t>(r, 106, v38 - v30);
  StoreAt<int32_t>(r, 110, v26 - v34);
  StoreAt<int32_t>(r, 114, int32_t(rowBytes * height));
  unsigned char* colours = r + 118 + rowBytes * height;
  for (int i = 0; i < 3; ++i) StoreAt<uint16_t>(colours, 2 * i, 255);
  if (LoadAt<int16_t>(r, 24) == 0) StoreAt<int16_t>(r, 24, 1);
  r[21] = 0;
  return 0;
}

void WidenWallEntries(void* destination, int16_t count, const void* source) {
  auto* d = static_cast<unsigned char*>(destination);
  auto* s = static_cast<const unsigned char*>(source);
  for (int i = 0; i < count; ++i, d += 32, s += 28) {
    unsigned char entry[32] = {};
    std::memcpy(entry, s, 12);  // the double, the 16-bit value, the kind and byte 11
    switch (s[10]) {
      case 1:
        std::memcpy(entry + 16, s + 12, 8);
        std::memcpy(entry + 24, s + 20, 4);
        break;
      case 4:
        std::memcpy(entry + 16, s + 12, 16);
        break;
      default:
        std::memcpy(entry + 16, s + 12, 8);
        break;
    }
    std::memcpy(d, entry, 32);
  }
}

void RemapRenderMode(int16_t* code) {
  switch (*code) {
    case 13: case 20: *code = 12; break;
    case 21: *code = 14; break;
    case 22: *code = 15; break;
    default: break;
  }
}

void RemapViewRenderMode(void* viewSettings) {
  int16_t code = LoadAt<int16_t>(viewSettings, 98);
  RemapRenderMode(&code);
  StoreAt<int16_t>(viewSettings, 98, code);
}

bool ReadLengthPrefixedBlock(const unsigned char*& cursor, const unsigned char* end, uint8_t swap, Handle* result) {
  *result = nullptr;
  if (end - cursor < 4) return false;
  uint32_t length = LoadAt<uint32_t>(cursor, 0);
  if (swap) ReverseBytes(&length, 4);
  cursor += 4;
  if (uint64_t(length) > uint64_t(end - cursor)) return false;
  if (length == 0) return true;
  Handle h = NewHandle(long(length));
  if (!h) return false;
  std::memcpy(*h, cursor, length);
  cursor += length;
  *result = h;
  return true;
}

// ---------------------------------------------------------------------------
// Reals of the oldest layouts.

void ConvertOldViewReals(void* view, bool wantDouble, bool machineOrder) {
  auto* p = static_cast<unsigned char*>(view);
  for (long at : {0L, 20L, 10L, 40L, 30L, 68L, 58L}) ConvertRealField(wantDouble, p + at, machineOrder);
}

void ConvertSavedViewReals(void* record, bool wantDouble, bool machineOrder) {
  ConvertOldViewReals(static_cast<unsigned char*>(record) + 22, wantDouble, machineOrder);
}

void ConvertDocHeaderReals61(void* record, bool wantDouble, bool machineOrder) {
  auto* p = static_cast<unsigned char*>(record);
  ConvertRealField(wantDouble, p + 286, machineOrder);
  ConvertRealField(wantDouble, p + 2042, machineOrder);
  ConvertOldViewReals(p + 62, wantDouble, machineOrder);
}

void ConvertDocHeaderReals88(void* record, bool wantDouble, bool machineOrder) {
  auto* p = static_cast<unsigned char*>(record);
  ConvertRealField(wantDouble, p + 302, machineOrder);
  ConvertOldViewReals(p + 70, wantDouble, machineOrder);
}

namespace {

int16_t ConvertHatchReals(unsigned char* p, long size, long countAt, long entriesAt, long first, bool wantDouble,
                          bool machineOrder) {
  if (size < countAt + 2) return kConvertDamaged;
  int16_t n = LoadAt<int16_t>(p, countAt);
  if (!machineOrder) ReverseBytes(&n, 2);
  if (n <= 0) return n;
  if ((size - entriesAt) / 74 < n) return kConvertDamaged;
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 7; ++k) ConvertRealField(wantDouble, p + entriesAt + 74L * i + first + 10 * k, machineOrder);
  return 0;
}

}  // namespace

int16_t ConvertHatchReals46(void* record, long size, bool wantDouble, bool machineOrder) {
  return ConvertHatchReals(static_cast<unsigned char*>(record), size, 18, 20, 2, wantDouble, machineOrder);
}

int16_t ConvertHatchReals61(void* record, long size, bool wantDouble, bool machineOrder) {
  return ConvertHatchReals(static_cast<unsigned char*>(record), size, 22, 24, 0, wantDouble, machineOrder);
}

// ---------------------------------------------------------------------------
// Old units.

namespace {

void UnitsOf(const void* units, double& n, double& e) {
  n = double(LoadAt<int32_t>(units, 0));
  e = ExtendedRealAsDouble(static_cast<const unsigned char*>(units) + 6);
}

}  // namespace

bool UnitsValueOverflows(double result[2], double value, const void* units) {
  double n, e;
  UnitsOf(units, n, e);
  const double limit = 9007199254740992.0 * 10000.0 * 0.5 / 254000.0 * e * n;
  if (std::fabs(value) > limit) {
    result[0] = result[1] = 0.0;
    return true;
  }
  return false;
}

bool ScalePointByUnits(double result[2], const double point[2], const void* units) {
  if (UnitsValueOverflows(result, point[1], units) || UnitsValueOverflows(result, point[0], units)) return false;
  double n, e;
  UnitsOf(units, n, e);
  result[1] = point[1] / n * (254000.0 / e);
  result[0] = point[0] / n * (254000.0 / e);
  return true;
}

bool PointToOldIntegers(const double point[2], int32_t out[2], const void* units) {
  double n, e;
  UnitsOf(units, n, e);
  auto toInt = [](double v) -> int32_t {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(v);
  };
  out[1] = toInt(e * (point[1] / 254000.0) * n);
  out[0] = toInt(e * (point[0] / 254000.0) * n);
  return true;
}

Handle* ClassMapSlot(Handle map[256], int32_t index) {
  if (index < 0) return &map[0];
  if (index > 255) return &map[255];
  return &map[index];
}

void InitType51WorkRecord(void* work) {
  auto* p = static_cast<unsigned char*>(work);
  for (long at : {2L, 4L, 6L, 8L}) StoreAt<int16_t>(p, at, 0);
  StoreAt<uint16_t>(p, 0, uint16_t(LoadAt<uint16_t>(p, 0) & ~0x00F8));
  StoreAt<int32_t>(p, 10, 0);
}

namespace {

void ConvertSlots(void* record, std::initializer_list<long> slots, bool wantDouble, bool machineOrder) {
  auto* p = static_cast<unsigned char*>(record);
  for (long at : slots) ConvertRealField(wantDouble, p + at, machineOrder);
}

}  // namespace

void ConvertLayerRealFields(void* record, bool wantDouble, int16_t formatValue, bool machineOrder) {
  ConvertSlots(record, {128, 138, 148, 170, 180}, wantDouble, machineOrder);
  if (formatValue > 46) ConvertSlots(record, {306}, wantDouble, machineOrder);
}

void ConvertSweepRealFields(void* record, bool wantDouble, int16_t, bool machineOrder) {
  ConvertSlots(record, {136, 146, 156}, wantDouble, machineOrder);
}

void ConvertLightRealFields(void* record, bool wantDouble, int16_t, bool machineOrder) {
  ConvertSlots(record, {68}, wantDouble, machineOrder);
  int16_t kind = LoadAt<int16_t>(record, 78);
  if (!machineOrder) ReverseBytes(&kind, 2);
  if (kind == 2) ConvertSlots(record, {106, 116}, wantDouble, machineOrder);
}

void ConvertRealFieldsA(void* record, bool wantDouble, int16_t formatValue, bool machineOrder) {
  if (formatValue > 46) ConvertSlots(record, {98}, wantDouble, machineOrder);
}

void ConvertRealFieldsB(void* record, bool wantDouble, int16_t, bool machineOrder) {
  ConvertSlots(record, {104, 114, 124, 146, 156}, wantDouble, machineOrder);
}
