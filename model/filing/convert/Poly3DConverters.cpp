#include "model/filing/convert/Poly3DConverters.h"

#include "host/toolbox/MemoryManager.h"
#include "model/filing/NodeSwapping.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/GroupConverter.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/SwapLayouts.h"

#include <cstring>

namespace {

constexpr int kPoly3D = 25, kMesh = 40, kIndexList = 41;

// A count of entries of `stride` bytes from `first` that the record holds:
// -50 for a negative count or one that runs past the record.
int16_t CheckedCount(ObjectHandle r, long countAt, long first, long stride, long* count) {
  const long n = LoadAt<int16_t>(RecordBytes(r), countAt);
  if (n < 0 || (RecordSize(r) - first) / stride < n) return kConvertDamaged;
  *count = n;
  return 0;
}

// Step 101 of a record whose array follows the prefix: the prefix grows by
// two bytes at 130.
int16_t PrefixFrom101(ObjectHandle r) {
  if (RecordSize(r) < 130) return kConvertDamaged;
  if (!InsertRecordBytes(r, 130, 2)) return kConvertNoMemory;
  return ConvertGroupRecord(101, 0, r);
}

// Step 140: the prefix grows by twelve bytes at 132.
int16_t PrefixFrom140(ObjectHandle r) {
  if (RecordSize(r) < 132) return kConvertDamaged;
  if (!InsertRecordBytes(r, 132, 12)) return kConvertNoMemory;
  return ConvertGroupStep140(0, r);
}

// The 3D polygon of layout 88 in layout 101: the value widened, the vertices
// as doubles, scaled.
int16_t Poly3DFrom88(ObjectHandle r) {
  long n = 0;
  if (const int16_t err = CheckedCount(r, 44, 76, 12, &n)) return err;
  const TRecordCopy copy(r, 76 + 12 * n);
  if (!copy.Valid()) return kConvertNoMemory;
  if (!ResizeRecordZeroed(r, 134 + 24 * n)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  StoreAt<int32_t>(b, 130, LoadAt<int16_t>(copy.Bytes(), 74));
  for (long i = 0; i < 3 * n; ++i) StoreAt<double>(b, 134 + 8 * i, LoadAt<int32_t>(copy.Bytes(), 76 + 4 * i) * gOldCoordScale);
  return ConvertGroupRecord(88, 0, r);
}

// Mesh vertices of one layout rebuilt in the next: the three coordinates
// (old integers scaled, or doubles copied), the 16-bit value, and two zero
// bytes where the new stride has them.
struct TMeshLayout {
  long valueAt, countAt, first, stride;
  bool integers;
};
const TMeshLayout kMesh88{74, 76, 78, 14, true};
const TMeshLayout kMesh101{130, 134, 136, 26, false};
const TMeshLayout kMesh111{132, 136, 140, 28, false};
const TMeshLayout kMeshCurrent{144, 148, 152, 28, false};

int16_t RebuildMesh(ObjectHandle r, const TMeshLayout& from, const TMeshLayout& to) {
  long n = 0;
  if (const int16_t err = CheckedCount(r, from.countAt, from.first, from.stride, &n)) return err;
  const TRecordCopy copy(r, from.first + from.stride * n);
  if (!copy.Valid()) return kConvertNoMemory;
  if (!ResizeRecordZeroed(r, to.first + to.stride * n)) return kConvertNoMemory;
  const unsigned char* old = copy.Bytes();
  unsigned char* b = RecordBytes(r);
  std::memset(b + to.valueAt, 0, size_t(to.first - to.valueAt));
  StoreAt<int32_t>(b, to.valueAt, from.integers ? LoadAt<int16_t>(old, from.valueAt) : LoadAt<int32_t>(old, from.valueAt));
  StoreAt<int16_t>(b, to.countAt, int16_t(n));
  for (long i = 0; i < n; ++i) {
    const unsigned char* v = old + from.first + from.stride * i;
    unsigned char* w = b + to.first + to.stride * i;
    std::memset(w, 0, size_t(to.stride));
    for (int k = 0; k < 3; ++k)
      StoreAt<double>(w, 8 * k, from.integers ? LoadAt<int32_t>(v, 4 * k) * gOldCoordScale : LoadAt<double>(v, 8 * k));
    std::memcpy(w + 24, v + (from.integers ? 12 : 24), 2);
  }
  return 0;
}

// The meshes of the layouts before 88 hold no 16-bit value before their
// count and vertices of 12 bytes: the value is inserted and each vertex
// gets its 16-bit value, 0.
int16_t MeshFrom61(ObjectHandle r) {
  long n = 0;
  if (const int16_t err = CheckedCount(r, 74, 76, 12, &n)) return err;
  const TRecordCopy copy(r, 76 + 12 * n);
  if (!copy.Valid()) return kConvertNoMemory;
  if (!ResizeRecordZeroed(r, 78 + 14 * n)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  StoreAt<int16_t>(b, 74, 0);
  StoreAt<int16_t>(b, 76, int16_t(n));
  for (long i = 0; i < n; ++i) {
    std::memcpy(b + 78 + 14 * i, copy.Bytes() + 76 + 12 * i, 12);
    StoreAt<int16_t>(b, 78 + 14 * i + 12, 0);
  }
  return 0;
}

// The index list's swap of layout 140: the header, the count and the cube,
// and the values when the record holds exactly that many.
void SwapIndexList140(ObjectHandle r) {
  unsigned char* b = RecordBytes(r);
  SwapNodeRecordLayout(b, RecordSize(r), kIndexList, 140, kSwapIntoMemoryOrder);
  long n = LoadAt<int16_t>(b, 78);
  if (n < 0) n = 0;
  if (RecordSize(r) == 132 + 2 * n) SwapFieldRun(b + 132, 2, int(n));
}

}  // namespace

int16_t Convert3DPolygonNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 40: case 46: case 61:
        if (RecordSize(r) < 74) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kPoly3D, 61)) return err;
        if (const int16_t err = InsertPoly3DWord(r)) return err;
        format = 88;
        break;
      case 88:
        if (RecordSize(r) < 76) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kPoly3D, 88)) return err;
        if (const int16_t err = Poly3DFrom88(r)) return err;
        format = 101;
        break;
      case 101:
        if (const int16_t err = PrefixFrom101(r)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        if (RecordSize(r) < 136) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kPoly3D, 140)) return err;
        if (const int16_t err = PrefixFrom140(r)) return err;
        format = 146;
        break;
      default:
        if (RecordSize(r) < 148) return kConvertDamaged;
        return ConvertCurrentLayoutRecord(swap, record);
    }
  }
}

int16_t ConvertMeshNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 40: case 46: case 61:
        if (RecordSize(r) < 76) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kMesh, 61)) return err;
        if (const int16_t err = MeshFrom61(r)) return err;
        format = 88;
        break;
      case 88:
        if (RecordSize(r) < kMesh88.first) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kMesh, 88)) return err;
        if (const int16_t err = RebuildMesh(r, kMesh88, kMesh101)) return err;
        if (const int16_t err = ConvertGroupRecord(88, 0, r)) return err;
        format = 101;
        break;
      case 101:
        if (RecordSize(r) < kMesh101.first) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kMesh, 101)) return err;
        if (const int16_t err = RebuildMesh(r, kMesh101, kMesh111)) return err;
        if (const int16_t err = ConvertGroupRecord(101, 0, r)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        if (RecordSize(r) < kMesh111.first) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kMesh, 140)) return err;
        if (const int16_t err = RebuildMesh(r, kMesh111, kMeshCurrent)) return err;
        if (const int16_t err = ConvertGroupStep140(0, r)) return err;
        format = 146;
        break;
      default:
        if (RecordSize(r) < kMeshCurrent.first) return kConvertDamaged;
        return ConvertCurrentLayoutRecord(swap, record);
    }
  }
}

int16_t ConvertIndexList41Node(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    switch (format) {
      case 61: case 88: {
        if (RecordSize(r) < 74) return kConvertDamaged;
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, kIndexList, 88)) return err;
        long n = LoadAt<int16_t>(RecordBytes(r), 44);
        if (n < 0) n = 0;
        if ((RecordSize(r) - 74) / 2 < n) return kConvertDamaged;
        const TRecordCopy copy(r, 74 + 2 * n);
        if (!copy.Valid()) return kConvertNoMemory;
        if (!ResizeRecordZeroed(r, 130 + 2 * n)) return kConvertNoMemory;
        std::memcpy(RecordBytes(r) + 130, copy.Bytes() + 74, size_t(2 * n));
        if (const int16_t err = ConvertGroupRecord(88, 0, r)) return err;
        format = 101;
        break;
      }
      case 101:
        if (const int16_t err = PrefixFrom101(r)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        if (RecordSize(r) < 132) return kConvertDamaged;
        if (swap) SwapIndexList140(r);
        swap = 0;
        if (const int16_t err = PrefixFrom140(r)) return err;
        format = 146;
        break;
      default: {
        // A list without values, or one of the other byte order whose
        // length does not match its count, is dropped.
        if (RecordSize(r) < 146) {
          if (discard) *discard = 1;
          return 0;
        }
        if (!swap) return 0;
        if (const int16_t err = ConvertCurrentLayoutRecord(swap, record)) return err;
        long n = LoadAt<int16_t>(RecordBytes(*record), 90);
        if (n < 0) n = 0;
        if (RecordSize(*record) != 144 + 2 * n && discard) *discard = 1;
        return 0;
      }
    }
  }
}
