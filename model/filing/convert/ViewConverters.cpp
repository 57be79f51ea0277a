#include "model/filing/convert/ViewConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/geometry/WorldGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// ---------------------------------------------------------------------------
// Viewports.

// Layouts up to 140 in layout 146: 12 bytes open at 76 for the grown header,
// whose fields move from 40 to 52 with the bounds kept.
int16_t ViewportFrom140(ObjectHandle r) {
  if (!InsertRecordBytes(r, 76, 12)) return kConvertNoMemory;
  return ConvertBoundedNodeHeader(140, 0, r, false);
}

// Layouts 146 and 147 in layout 153: the bytes from 240 on move up by 128;
// the 128 bytes opened keep what stood there.
int16_t ViewportFrom147(ObjectHandle r) {
  const long size = RecordSize(r);
  if (!ResizeRecordZeroed(r, size + 128)) return kConvertNoMemory;
  unsigned char* b = RecordBytes(r);
  std::memmove(b + 240 + 128, b + 240, size_t(size - 240));
  return 0;
}

// Layout 153 in the current layout: a double of 1.0 at 236 and four zero
// bytes behind it.
int16_t ViewportFrom153(ObjectHandle r) {
  if (!InsertRecordBytes(r, 236, 12)) return kConvertNoMemory;
  StoreAt<double>(RecordBytes(r), 236, 1.0);
  return 0;
}

// The layout a viewport of a format value has (all files before 146 share
// that of 140); values without a step have the current layout.
int ViewportLayout(int format) {
  switch (format) {
    case 46: case 61: case 88: case 101: case 111: case 122: case 140: return 140;
    case 146: case 147: return 146;
    case 153: return 153;
    default: return 162;
  }
}

long ViewportFixedSize(int layout) {
  switch (layout) {
    case 140: return kViewportSize140;
    case 146: return kViewportSize146;
    case 153: return kViewportSize153;
    default: return kViewportSizeCurrent;
  }
}

// ---------------------------------------------------------------------------
// Saved views.

uint16_t Load16(const unsigned char* p, long at, bool reversed) {
  uint16_t v = LoadAt<uint16_t>(p, at);
  if (reversed) ReverseBytes(&v, 2);
  return v;
}

uint32_t Load32(const unsigned char* p, long at, bool reversed) {
  uint32_t v = LoadAt<uint32_t>(p, at);
  if (reversed) ReverseBytes(&v, 4);
  return v;
}

long PadOf(long count) { return count & 1; }

struct TViewLists {
  long n = 0;  // entries in list 1
  long b = 0;  // entries in list 2
};

// The lists of layouts 46 to 88: the end of list 1 at 180 (3-byte entries
// from 182), a pad byte when n is odd, then b 2-byte entries, b the byte at
// 179. A record of layout 46 may stop before these fields; they count as 0.
// False when the lists run past the record.
bool OldViewLists(ObjectHandle r, bool reversed, TViewLists& lists) {
  const long size = RecordSize(r);
  const unsigned char* p = RecordBytes(r);
  const long end = size >= kSavedViewLists88 ? Load16(p, 180, reversed) : 0;
  if (end != 0 && end < kSavedViewLists88) return false;
  lists.n = end == 0 ? 0 : (end - kSavedViewLists88) / 3;
  lists.b = size > 179 ? p[179] : 0;
  const long need = kSavedViewLists88 + 3 * lists.n + PadOf(lists.n) + 2 * lists.b;
  return need <= std::max(size, kSavedViewLists88);
}

// The lists of layouts 101 and later, starting at `listsAt` behind the count
// b and the offset of list 2 (the end of list 1 and its pad).
bool ViewLists(ObjectHandle r, long listsAt, bool reversed, TViewLists& lists) {
  const long size = RecordSize(r);
  if (size < listsAt) return false;
  const unsigned char* p = RecordBytes(r);
  const int32_t count = int32_t(Load32(p, listsAt - 8, reversed));
  const uint32_t end = Load32(p, listsAt - 4, reversed);
  lists.n = end == 0 ? 0 : long(uint16_t(end - uint32_t(listsAt))) / 5;
  lists.b = count;
  return count >= 0 && listsAt + 5 * lists.n + PadOf(lists.n) + 5 * lists.b <= size;
}

long ListBytes(const TViewLists& lists) {
  return 5 * lists.n + PadOf(lists.n) + 5 * lists.b + PadOf(lists.b);
}

// The count b and the offset of list 2 of a layout whose lists start at
// `listsAt`.
void StoreListPlaces(unsigned char* p, long listsAt, const TViewLists& lists) {
  StoreAt<int32_t>(p, listsAt - 8, int32_t(lists.b));
  StoreAt<int32_t>(p, listsAt - 4, int32_t(listsAt + 5 * lists.n + PadOf(lists.n)));
}

// An old real of the page setup truncated to an integer; values beyond the
// 32-bit range are held at its ends and an undefined value gives 0.
int32_t TruncatedReal(double v) {
  if (std::isnan(v)) return 0;
  if (v <= -2147483648.0) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return int32_t(v);
}

// Layout 88 (in memory order) in layout 101: the page setup record from the
// old reals (two pairs exchange places), the transform of doubles, the
// lengths and view rectangle scaled, and the list entries widened.
int16_t SavedViewFrom88(ObjectHandle r, const TViewLists& lists) {
  TRecordCopy copy(r, RecordSize(r));
  if (!copy.Valid()) return kConvertNoMemory;
  const unsigned char* o = copy.Bytes();
  const long size = kSavedViewLists101 + ListBytes(lists);
  if (!ResizeRecordZeroed(r, size)) return kConvertNoMemory;
  unsigned char* p = RecordBytes(r);
  std::memset(p + 32, 0, size_t(size - 32));
  StoreAt<uint16_t>(p, 32, uint16_t(LoadAt<uint16_t>(o, 18) & ~kSavedViewFlags88Clear));
  StoreAt<int32_t>(p, 34, LoadAt<int16_t>(o, 20));
  std::memcpy(p + 38, o + 22, 8);
  std::memcpy(p + 46, o + 42, 8);
  std::memcpy(p + 54, o + 32, 8);
  StoreAt<int32_t>(p, 62, TruncatedReal(LoadAt<double>(o, 62)));
  std::memcpy(p + 70, o + 72, 8);
  std::memcpy(p + 78, o + 90, 8);
  std::memcpy(p + 86, o + 80, 8);
  OldTransform t;
  for (int i = 0; i < 12; ++i) t.entry[i] = LoadAt<int32_t>(o, 100 + 4 * i);
  double m[12];
  OldTransformToMatrix(t, m);
  std::memcpy(p + 94, m, sizeof m);
  StoreAt<int16_t>(p, 190, LoadAt<int16_t>(o, 148));
  StoreAt<double>(p, 192, LoadAt<int32_t>(o, 150) * gOldCoordScale);
  StoreAt<double>(p, 200, LoadAt<int32_t>(o, 154) * gOldCoordScale);
  int32_t oldRect[4];
  for (int i = 0; i < 4; ++i) oldRect[i] = LoadAt<int32_t>(o, 158 + 4 * i);
  WorldRect rect;
  OldRectToWorldRect(oldRect, rect);
  rect.Scale(gOldCoordScale);
  const double corners[4] = {rect.top, rect.left, rect.bottom, rect.right};
  std::memcpy(p + 208, corners, sizeof corners);
  const int16_t mode = LoadAt<int16_t>(o, 174);
  StoreAt<int16_t>(p, 240, mode == 1 || mode == 10 ? int16_t(0) : mode);
  StoreAt<int32_t>(p, 242, LoadAt<int16_t>(o, 176));
  StoreAt<int32_t>(p, 246, o[178]);
  StoreListPlaces(p, kSavedViewLists101, lists);
  // List 1: (16-bit reference, byte) becomes (32-bit reference, byte).
  for (long i = 0; i < lists.n; ++i) {
    const long from = kSavedViewLists88 + 3 * i, to = kSavedViewLists101 + 5 * i;
    StoreAt<int32_t>(p, to, LoadAt<int16_t>(o, from));
    p[to + 4] = o[from + 2];
  }
  // List 2: (byte p, byte q) becomes (32-bit q, byte p).
  const long from2 = kSavedViewLists88 + 3 * lists.n + PadOf(lists.n);
  const long to2 = kSavedViewLists101 + 5 * lists.n + PadOf(lists.n);
  for (long j = 0; j < lists.b; ++j) {
    StoreAt<int32_t>(p, to2 + 5 * j, o[from2 + 2 * j + 1]);
    p[to2 + 5 * j + 4] = o[from2 + 2 * j];
  }
  return ConvertBaseHeader(88, 0, r);
}

// Rebuilds a saved view (in memory order) whose lists start at `from` into
// the layout whose lists start at `to`: the record sized for its lists, the
// fixed part written by `place` from the old record, the lists moved as they
// stand and their places stored.
template <class Place>
int16_t MoveSavedViewLists(ObjectHandle r, long from, long to, Place place) {
  TViewLists lists;
  if (!ViewLists(r, from, false, lists)) return kConvertDamaged;
  TRecordCopy copy(r, RecordSize(r));
  if (!copy.Valid()) return kConvertNoMemory;
  const long listBytes = ListBytes(lists);
  if (!ResizeRecordZeroed(r, to + listBytes)) return kConvertNoMemory;
  unsigned char* p = RecordBytes(r);
  std::memset(p + 32, 0, size_t(to + listBytes - 32));
  place(p, copy.Bytes());
  std::memcpy(p + to, copy.Bytes() + from, size_t(std::min(listBytes, copy.Size() - from)));
  StoreListPlaces(p, to, lists);
  return 0;
}

// Layout 101 in layout 111: the flag word moves behind the fixed fields with
// bit 0x10 set, two zero doubles open before the transform.
void PlaceFrom101(unsigned char* p, const unsigned char* o) {
  StoreAt<uint16_t>(p, 264, uint16_t(LoadAt<uint16_t>(o, 32) | kSavedViewFlag101Set));
  std::memcpy(p + 32, o + 34, 4);
  std::memcpy(p + 36, o + 38, 56);
  std::memcpy(p + 108, o + 94, 96);
  std::memcpy(p + 204, o + 190, 2);
  std::memcpy(p + 206, o + 240, 2);
  std::memcpy(p + 208, o + 192, 16);
  std::memcpy(p + 224, o + 208, 32);
  std::memcpy(p + 256, o + 242, 8);
}

// Layout 140 in the current layout: the fields move up by 8 behind the grown
// header; bit 0x20 of the flag word takes the value of bit 0x200.
void PlaceFrom140(unsigned char* p, const unsigned char* o) {
  std::memcpy(p + 40, o + 32, 232);
  uint16_t flags = uint16_t(LoadAt<uint16_t>(o, 264) & ~kSavedViewFlag140To);
  if (LoadAt<uint16_t>(o, 264) & kSavedViewFlag140From) flags |= kSavedViewFlag140To;
  StoreAt<uint16_t>(p, 272, flags);
}

// The format values with a step of their own (46 is read as 61); others
// have the current layout.
int SavedViewFormat(int format) {
  switch (format) {
    case 46: case 61: case 88: case 101: case 111: case 122: case 140: case 146: case 147: case 153: return format;
    default: return 162;
  }
}

// Checks that a saved view of `format` holds what its layout names, reading
// its counts in file order while it waits for its swap.
bool SavedViewHoldsLayout(ObjectHandle r, int format, bool reversed) {
  TViewLists lists;
  if (format <= 88) {
    const long least = format <= 46 ? kSavedViewSize46 : kSavedViewLists88;
    return RecordSize(r) >= least && OldViewLists(r, reversed, lists);
  }
  const long listsAt = format == 101 ? kSavedViewLists101 : format <= 140 ? kSavedViewLists140 : kSavedViewListsCurrent;
  return ViewLists(r, listsAt, reversed, lists);
}

}  // namespace

int16_t ConvertViewportNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    const int layout = ViewportLayout(format);
    if (RecordSize(r) < ViewportFixedSize(layout)) return kConvertDamaged;
    if (const int16_t err = SwapRecordLayoutOnce(swap, r, kViewportNode, layout, layout > 140)) return err;
    int16_t err = 0;
    switch (layout) {
      case 140: err = ViewportFrom140(r); break;
      case 146: err = ViewportFrom147(r); break;
      case 153: err = ViewportFrom153(r); break;
      default: return 0;
    }
    if (err) return err;
    format = layout == 140 ? 146 : layout == 146 ? 153 : 162;
  }
}

int16_t ConvertSavedViewNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  for (int format = fileVersion;;) {
    format = SavedViewFormat(format);
    if (!SavedViewHoldsLayout(r, format, swap != 0)) return kConvertDamaged;
    switch (format) {
      case 46: case 61: case 88: {
        if (RecordSize(r) < kSavedViewLists88 && !ResizeRecordZeroed(r, kSavedViewLists88)) return kConvertNoMemory;
        // The seven reals are extended reals before 88; they become doubles
        // in the first 8 bytes of their slots, still in the file's order.
        if (format < 88) ConvertSavedViewReals(RecordBytes(r), true, !swap);
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, 43, 88)) return err;
        unsigned char* p = RecordBytes(r);
        if (format < 88)
          StoreAt<uint16_t>(p, 18, uint16_t((LoadAt<uint16_t>(p, 18) | kSavedViewFlag61Set) & ~kSavedViewFlag61Clear));
        TViewLists lists;
        OldViewLists(r, false, lists);
        if (const int16_t err = SavedViewFrom88(r, lists)) return err;
        format = 101;
        break;
      }
      case 101:
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, 43, 101)) return err;
        if (const int16_t err = MoveSavedViewLists(r, kSavedViewLists101, kSavedViewLists140, PlaceFrom101)) return err;
        format = 140;
        break;
      case 111: case 122: case 140:
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, 43, 140)) return err;
        if (const int16_t err = MoveSavedViewLists(r, kSavedViewLists140, kSavedViewListsCurrent, PlaceFrom140)) return err;
        if (const int16_t err = ConvertBaseHeader(140, 0, r)) return err;
        format = 146;
        break;
      case 146: case 147:
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, 43, 153, true)) return err;
        if (const int16_t err = ConvertBaseHeader(147, 0, r)) return err;
        format = 153;
        break;
      case 153:
        if (const int16_t err = SwapRecordLayoutOnce(swap, r, 43, 153, true)) return err;
        RemapViewRenderMode(RecordBytes(r) + 116);
        format = 162;
        break;
      default:
        return SwapRecordLayoutOnce(swap, r, 43, 162, true);
    }
  }
}
