#include "model/filing/convert/DocumentHeaderConversion.h"

#include "drawing/printing/PageSetupRecord.h"
#include "drawing/printing/PrintRecordNode.h"
#include "foundation/memory/ByteAccess.h"
#include "foundation/platform/UserLog.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/NodeSwapping.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/WallConverter.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SharedOldSteps.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/SwapLayouts.h"
#include "model/filing/convert/UnitsConversion.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/format/NativeFormat.h"

#include <cmath>
#include <cstring>
#include <vector>

int16_t gMenuBarHeight = 0;
uint8_t gHeaderByteTable[256] = {};
ObjectHandle gConvertedPrintNode = nullptr;

namespace {

void SetBits16(unsigned char* r, long at, uint16_t bits, bool on) {
  const uint16_t v = LoadAt<uint16_t>(r, at);
  StoreAt<uint16_t>(r, at, on ? uint16_t(v | bits) : uint16_t(v & ~bits));
}

// The layout a format value's document header is swapped with.
int SwapLayoutOf(int formatValue) {
  if (formatValue <= 46) return 46;
  if (formatValue == 146 || formatValue == 147) return 153;
  return formatValue;
}

bool SwapFirst(uint8_t& pending, ObjectHandle record, int layout) {
  if (!pending) return true;
  if (!SwapDocumentHeader(*record, GetHandleSize(record), kSwapIntoMemoryOrder, layout)) return false;
  pending = 0;
  return true;
}

double ClampToInt32(double v) {
  if (!(v == v)) return 0;
  if (v > 2147483647.0) return 2147483647.0;
  if (v < -2147483648.0) return -2147483648.0;
  return v;
}

}  // namespace

void DisposeConvertedPrintNode() {
  if (gConvertedPrintNode) DisposeHandle(gConvertedPrintNode);
  gConvertedPrintNode = nullptr;
}

bool SwapDocumentHeader(void* record, long size, int32_t direction, int formatValue, int layoutValue) {
  if (layoutValue == 0) layoutValue = formatValue;
  if (layoutValue == 61 && formatValue > 61) {
    // Layout 61 of the files of format value 61 keeps extended reals in its
    // real slots; the same layout written by later versions keeps doubles.
    const TSwapLayout* base = FindSwapLayout(32, 61);
    if (!base) return false;
    TSwapLayout layout = *base;
    for (TSwapField& f : layout.fields)
      if (f.width == 10 && f.offset != 446 && f.offset != 1922) f.width = 8;
    std::vector<TSwapField> split;
    for (const TSwapField& f : layout.fields) {
      if (f.width == 8 && f.count > 1)
        for (int i = 0; i < f.count; ++i) split.push_back({f.offset + 10 * i, 8, 1});
      else
        split.push_back(f);
    }
    layout.fields = split;
    return SwapWithLayout(record, size, 32, layout, direction) == TSwapResult::kSwapped;
  }
  if (SwapNodeRecordLayout(record, size, 32, SwapLayoutOf(layoutValue), direction) != TSwapResult::kSwapped)
    return false;
  // The state and link words of layouts from 101 on, which the reader tests.
  if (layoutValue >= 101) {
    ReverseBytes(static_cast<unsigned char*>(record) + 18, 2);
    ReverseBytes(static_cast<unsigned char*>(record) + 30, 2);
  }
  return true;
}

bool SwapDimensionNode88(void* record, long size, int32_t direction) {
  return SwapNodeRecordLayout(record, size, 63, 88, direction) == TSwapResult::kSwapped;
}

void InitDocumentHeaderImage46(void* buffer) {
  auto* b = static_cast<unsigned char*>(buffer);
  for (long at : {62L, 120L, 596L}) std::memset(b + at, 0, 8);
  for (long at : {472L, 494L, 504L, 514L, 526L, 544L}) b[at] = 0;
  for (int k = 0; k < 32; ++k) b[700 + 34 * k] = 0;
}

void InitDocumentHeaderImage61(void* buffer) {
  auto* b = static_cast<unsigned char*>(buffer);
  for (long at : {112L, 592L}) std::memset(b + at, 0, 8);
  for (long at : {456L, 478L, 488L, 498L, 510L, 528L, 1932L, 1954L, 1964L, 1974L, 1986L, 2004L}) b[at] = 0;
}

void InitDocumentHeaderImage88(void* buffer) {
  auto* b = static_cast<unsigned char*>(buffer);
  for (long at : {112L, 584L}) std::memset(b + at, 0, 8);
  for (long at : {456L, 478L, 488L, 498L, 510L, 528L, 1924L, 1946L, 1956L, 1966L, 1978L, 1996L}) b[at] = 0;
  StoreAt<double>(b, 2074, 0.0);
  StoreAt<double>(b, 2084, 0.0);
}

int16_t RelayoutDocumentHeader61To88(ObjectHandle record) {
  if (!record) return 0;
  if (!*record || GetHandleSize(record) < 2082) return kConvertDamaged;
  std::vector<unsigned char> old(RecordBytes(record), RecordBytes(record) + 2082);
  if (!ResizeRecord(record, 2382)) return kConvertNoMemory;
  unsigned char* r = RecordBytes(record);
  std::memset(r, 0, 2382);
  struct Copy {
    long to, from, width;
  };
  static constexpr Copy kCopies[] = {
      {0, 0, 50},       {50, 50, 4},      {54, 54, 2},      {56, 56, 2},      {58, 58, 4},      {62, 62, 78},
      {140, 140, 2},    {142, 142, 120},  {262, 262, 4},    {266, 266, 4},    {270, 270, 4},    {274, 274, 4},
      {278, 278, 2},    {280, 280, 2},    {282, 282, 2},    {284, 284, 2},    {286, 286, 4},    {290, 290, 4},
      {294, 294, 2},    {296, 296, 144},  {556, 556, 12},   {568, 576, 4},    {572, 580, 2},    {574, 582, 2},
      {576, 584, 4},    {580, 588, 12},   {592, 600, 4},    {596, 604, 4},    {600, 608, 4},    {604, 612, 256},
      {860, 868, 4},    {864, 872, 4},    {868, 876, 8},    {876, 884, 256},  {1900, 1908, 2},  {1902, 1910, 2},
      {1904, 1912, 4},  {2024, 2032, 2},  {2026, 2034, 4},  {2030, 2038, 4},  {2034, 2042, 8},  {2044, 2052, 4},
      {2048, 2056, 4},  {2052, 2060, 2},  {2054, 2062, 4},  {2058, 2066, 6},  {2064, 2072, 4},  {2068, 2076, 5},
      {2380, 878, 2},
  };
  for (const Copy& c : kCopies) std::memcpy(r + c.to, old.data() + c.from, size_t(c.width));
  CopyOldUnitsRecord(r + 440, old.data() + 440);
  CopyOldUnitsRecord(r + 1908, old.data() + 1916);
  // The two reals of the old 32-bit values at 568 and 572, in 1/254000 inch.
  const double a = LoadAt<int32_t>(old.data(), 568), b = LoadAt<int32_t>(old.data(), 572);
  const double d = LoadAt<int32_t>(r, 440);
  const double u = ExtendedRealAsDouble(r + 446);
  const double limit = u * d * 4503599627370496.0 / 25.4;
  if (d == 0 || u == 0 || !std::isfinite(limit) || std::fabs(a) > std::fabs(limit) || std::fabs(b) > std::fabs(limit)) {
    StoreAt<double>(r, 2074, 0.0);
    StoreAt<double>(r, 2084, 0.0);
  } else {
    StoreAt<double>(r, 2084, b / d * 254000.0 / u);
    StoreAt<double>(r, 2074, a / d * 254000.0 / u);
  }
  r[2114] = 1;
  r[2115] = 0;
  r[2116] = 1;
  r[2117] = 0;
  std::memcpy(r + 2120, r + 604, 256);
  std::memcpy(r + 2376, r + 580, 2);
  r[2378] = 1;
  r[2379] = 2;
  return 0;
}

namespace {

// A units record of layout 101 (124 bytes at `to`) from one of layout 88
// (at `from`).
void ConvertUnitsRecord88(unsigned char* to, const unsigned char* from, bool primary) {
  std::memset(to, 0, 124);
  StoreAt<int16_t>(to, 4, LoadAt<int16_t>(from, 4));
  StoreAt<double>(to, 6, ExtendedRealAsDouble(from + 6));
  std::memcpy(to + 14, from + 16, 90);
  uint16_t flags = uint16_t(LoadAt<uint16_t>(from, 110) | 0x2);
  flags = IsMetricUnitMark(to + 14) ? uint16_t(flags | 0x1) : uint16_t(flags & ~0x1);
  StoreAt<uint16_t>(to, 108, flags);
  StoreAt<int32_t>(to, 104, primary ? LoadAt<int32_t>(from, 106) : 10);
  StoreAt<int32_t>(to, 110, LoadAt<int32_t>(from, 112));
  StoreAt<int32_t>(to, 114, LoadAt<int32_t>(from, 112));
  StoreAt<int32_t>(to, 118, LoadAt<int32_t>(from, 106));
  StoreAt<int16_t>(to, 122, 0);
  for (long at : {104L, 110L, 114L, 118L}) {
    int32_t v = LoadAt<int32_t>(to, at);
    UnitsDenominatorToExponent(&v);
    StoreAt<int32_t>(to, at, v);
  }
}

}  // namespace

int16_t ConvertDocumentHeaderFrom88(ObjectHandle record) {
  if (!record || !*record) return kConvertNoMemory;
  if (GetHandleSize(record) < 2382) return kConvertDamaged;
  std::vector<unsigned char> oldBytes(RecordBytes(record), RecordBytes(record) + 2382);
  const unsigned char* old = oldBytes.data();
  // The scale of the old integer coordinates: a file whose units give none
  // cannot be read.
  const double u = ExtendedRealAsDouble(old + 446);
  const double resolution = LoadAt<int32_t>(old, 440);
  const double unitsTimesResolution = u * resolution;
  const double scale = 25.4 / unitsTimesResolution;
  if (!std::isfinite(unitsTimesResolution) || unitsTimesResolution == 0 || !std::isfinite(scale) || scale == 0)
    return kConvertDamaged;
  ObjectHandle printNode = NewPrintRecordNode(kOldPrintRecordSize);
  if (!printNode) return kConvertNoMemory;
  if (!ResizeRecord(record, 1822)) {
    DisposeHandle(printNode);
    return kConvertNoMemory;
  }
  gOldCoordScale = scale;
  unsigned char* r = RecordBytes(record);
  std::memset(r, 0, 1822);
  std::memcpy(r, old, 50);

  struct Copy {
    long to, from, width;
  };
  static constexpr Copy kCopies[] = {
      {84, 56, 2},     {86, 58, 4},     {90, 62, 8},     {98, 82, 8},     {106, 72, 8},    {122, 112, 8},
      {130, 130, 8},   {138, 120, 8},   {146, 140, 2},   {148, 278, 8},   {156, 286, 8},   {164, 296, 144},
      {432, 556, 10},  {442, 567, 1},   {444, 568, 4},   {466, 582, 2},   {468, 584, 8},   {476, 592, 8},
      {484, 860, 4},   {496, 868, 8},   {504, 876, 256}, {1532, 1902, 2}, {1534, 1904, 4}, {1662, 2024, 2},
      {1680, 2034, 8}, {1704, 2052, 2}, {1714, 2058, 6}, {1728, 2068, 5},  {1733, 2073, 1}, {1778, 870, 2},
  };
  for (const Copy& c : kCopies) std::memcpy(r + c.to, old + c.from, size_t(c.width));
  StoreAt<int32_t>(r, 114, int32_t(ClampToInt32(std::trunc(LoadAt<double>(old, 102)))));
  StoreAt<int32_t>(r, 448, LoadAt<int16_t>(old, 572));
  StoreAt<uint16_t>(r, 452, uint16_t(LoadAt<uint16_t>(old, 574) & ~(0x800 | 0x2000)));
  StoreAt<int32_t>(r, 462, LoadAt<int16_t>(old, 580));
  StoreAt<double>(r, 488, double(LoadAt<int32_t>(old, 864)) / 1073741824.0);
  StoreAt<int32_t>(r, 1528, LoadAt<int16_t>(old, 1900));
  for (auto [to, from] : {std::pair{454L, 576L}, {1664L, 2026L}, {1672L, 2030L}, {1688L, 2044L}, {1696L, 2048L},
                          {1706L, 2054L}, {1720L, 2064L}})
    StoreAt<double>(r, to, double(LoadAt<int32_t>(old, from)) * scale);
  StoreAt<double>(r, 1750, LoadAt<double>(old, 2094) * scale);
  StoreAt<double>(r, 1758, LoadAt<double>(old, 2104) * scale);

  const int16_t oldKind = LoadAt<int16_t>(old, 444);
  if (oldKind == 1 || oldKind == 3) {
    LogMessage(6, "FILING: The document was saved with the now-obsolete units Old-Style Feet and Inches.\n");
    FindReplacementUnits(r + 308);
  } else {
    ConvertUnitsRecord88(r + 308, old + 440, true);
  }
  ConvertUnitsRecord88(r + 1538, old + 1908, false);

  std::memcpy(gHeaderByteTable, old + 604, 256);

  DisposeConvertedPrintNode();
  gConvertedPrintNode = printNode;
  SetPrintNodeFromOldPrintRecord(printNode, old + 142);
  ApplyPrintScaleMultiplier(printNode, record);

  const double y = LoadAt<double>(old, 2074) / 254000.0 * u * resolution * scale;
  const double x = LoadAt<double>(old, 2084) / 254000.0 * u * resolution * scale;
  StoreAt<double>(r, 1734, y);
  StoreAt<double>(r, 1742, x);

  r[1766] = 1;
  r[1767] = 0;
  StoreAt<int16_t>(r, 1770, 0);
  r[1776] = 1;
  r[1777] = 2;
  StoreAt<int16_t>(r, 1778, LoadAt<int16_t>(old, 870));
  StoreAt<double>(r, 1780, 0.0);
  StoreAt<double>(r, 1788, 0.0);
  StoreAt<double>(r, 1804, 1.0);
  r[1820] = 1;
  return ConvertCommonNodeHeader(88, 0, record);
}

int16_t ConvertDocumentHeader(int formatValue, uint8_t& swap, ObjectHandle record) {
  if (!record || !*record) return kConvertNoMemory;
  // Files before 61 are refused by the reader right after this call.
  if (formatValue < 61) return 0;
  const long layoutSize = DocumentHeaderNodeLength(formatValue);
  if (layoutSize == 0) return kConvertDamaged;
  if (GetHandleSize(record) < layoutSize) return kConvertDamaged;
  uint8_t pending = swap;

  if (formatValue == 61) {
    uint32_t stamp = LoadAt<uint32_t>(*record, 50);
    if (pending) ReverseBytes(&stamp, 4);
    int16_t version[3] = {0, 0, 0};
    FileStampProgramVersion(stamp, version);
    if (version[0] == 7 && version[1] == 0 && version[2] == 0) RecordBytes(record)[567] = 0;
  }
  if (formatValue <= 61) {
    if (!SwapFirst(pending, record, 61)) return kConvertDamaged;
    ConvertDocHeaderReals61(*record, true, true);
    if (const int16_t err = RelayoutDocumentHeader61To88(record)) return err;
    unsigned char* r = RecordBytes(record);
    StoreAt<int16_t>(r, 584, int16_t(LoadAt<int16_t>(r, 584) - gMenuBarHeight));
    StoreAt<int16_t>(r, 588, int16_t(LoadAt<int16_t>(r, 588) - gMenuBarHeight));
  }
  if (formatValue <= 88) {
    if (!SwapFirst(pending, record, 88)) return kConvertDamaged;
    // The rest of the file is read in the byte order this byte names.
    swap = RecordBytes(record)[566] == 0 ? 1 : 0;
    if (const int16_t err = ConvertDocumentHeaderFrom88(record)) return err;
  }
  if (formatValue <= 101) {
    if (!SwapFirst(pending, record, 101)) return kConvertDamaged;
    std::vector<unsigned char> old(RecordBytes(record), RecordBytes(record) + 1822);
    if (!ResizeRecordZeroed(record, 1916)) return kConvertNoMemory;
    unsigned char* r = RecordBytes(record);
    std::memmove(r + 84, old.data() + 82, 1740);
    std::memmove(r + 160, old.data() + 156, 1666);
    StoreAt<double>(r, 316, LoadAt<double>(old.data(), 314));
    StoreAt<int16_t>(r, 324, LoadAt<int16_t>(old.data(), 312));
    StoreAt<double>(r, 1546, LoadAt<double>(old.data(), 1544));
    StoreAt<int16_t>(r, 1554, LoadAt<int16_t>(old.data(), 1542));
    r[158] = r[159] = 0;
    std::memset(r + 1826, 0, 1916 - 1826);
    StoreAt<double>(r, 1846, 25.4);
    StoreAt<int16_t>(r, 1864, 1);
    r[1867] = 1;
    StoreAt<double>(r, 1888, 25.4);
    StoreAt<double>(r, 1896, 25.4);
    r[1912] = 1;
    if (const int16_t err = ConvertCommonNodeHeader(101, 0, record)) return err;
  }
  if (formatValue <= 111) {
    if (!SwapFirst(pending, record, 111)) return kConvertDamaged;
    if (!ResizeRecordZeroed(record, 1958)) return kConvertNoMemory;
    unsigned char* r = RecordBytes(record);
    const bool metric = (LoadAt<uint16_t>(r, 420) & 0x1) != 0;
    const double length = metric ? 25.4 / 2.54 * 2 : 25.4 * 0.125;
    for (long at : {1916L, 1924L, 1932L, 1940L}) StoreAt<double>(r, at, length);
    StoreAt<double>(r, 1948, 0.0);
    r[1956] = 1;
    r[1957] = 1;
    if (const int16_t err = ConvertCommonNodeHeader(111, 0, record)) return err;
  }
  if (formatValue <= 122) {
    if (!SwapFirst(pending, record, 122)) return kConvertDamaged;
    std::vector<unsigned char> oldBytes(RecordBytes(record), RecordBytes(record) + 1958);
    const unsigned char* old = oldBytes.data();
    if (!ResizeRecordZeroed(record, 2034)) return kConvertNoMemory;
    unsigned char* r = RecordBytes(record);
    StoreAt<int32_t>(r, 88, 0);
    const int16_t shifted = int16_t(int8_t(old[89]) >> 2);
    StoreAt<int16_t>(r, 92, shifted);
    std::memcpy(r + 94, old + 90, 2);
    r[96] = old[88];
    StoreAt<int16_t>(r, 100, shifted);
    std::memcpy(r + 102, old + 90, 2);
    r[104] = old[88];
    PageSetupRecord to, from;
    std::memcpy(&from, old + 92, sizeof from);
    PageSetupRecord::Assign(to, from);
    std::memcpy(r + 108, &to, sizeof to);
    std::memcpy(r + 164, old + 148, 2);
    std::memcpy(r + 166, old + 150, 2);
    std::memcpy(r + 168, old + 152, 2);
    StoreAt<double>(r, 172, LoadAt<int16_t>(old, 154) / 72.0);
    StoreAt<double>(r, 180, LoadAt<int16_t>(old, 156) / 72.0);
    std::memcpy(r + 188, old + 160, 8);
    r[196] = old[312];
    r[197] = old[313];
    std::memcpy(r + 198, old + 314, 2);
    std::memcpy(r + 200, old + 316, 8);
    std::memmove(r + 224, old + 324, 112);
    std::memmove(r + 416, old + 436, 1522);
    std::memmove(r + 1550, old + 1554, 112);
    std::memmove(r + 1742, old + 1666, 292);
    FillAreaVolumeUnits(r + 196);
    SetBits16(r, 436, 0x10, true);
    if (const int16_t err = ConvertCommonNodeHeader(122, 0, record)) return err;
  }
  if (formatValue <= 140) {
    if (!SwapFirst(pending, record, 140)) return kConvertDamaged;
    std::vector<unsigned char> oldBytes(RecordBytes(record), RecordBytes(record) + 2034);
    const unsigned char* old = oldBytes.data();
    if (!ResizeRecordZeroed(record, 2136)) return kConvertNoMemory;
    unsigned char* r = RecordBytes(record);
    std::memcpy(r + 96, old + 84, 2);
    std::memcpy(r + 98, old + 86, 2);
    StoreAt<int32_t>(r, 100, 0);
    MarkerFromOldStyle(r + 104, LoadAt<int32_t>(old, 92), LoadAt<int32_t>(old, 96));
    MarkerFromOldStyle(r + 114, LoadAt<int32_t>(old, 100), LoadAt<int32_t>(old, 104));
    std::memmove(r + 124, old + 108, 1926);
    for (int i = 0; i < 4; ++i) StoreAt<uint16_t>(r, 480 + 2 * i, old[464 + i]);
    std::memmove(r + 488, old + 468, 1566);
    r[2054] = r[2055] = 100;
    SetBits16(r, 1870, 0x200, false);
    SetBits16(r, 452, 0x8 | 0x1, false);
    r[2062] = r[2063] = r[2064] = 0;
    r[2065] = 1;
    std::memset(r + 2078, 0, 2136 - 2078);
    if (const int16_t err = ConvertCommonNodeHeader(140, 0, record)) return err;
  }
  if (formatValue <= 153) {
    // Layouts 146 to 153 are one layout: it is swapped before any of their
    // steps reads or sets a field.
    if (!SwapFirst(pending, record, 153)) return kConvertDamaged;
  }
  if (formatValue <= 146) StoreAt<int32_t>(RecordBytes(record), 2066, 0);
  if (formatValue <= 147) {
    unsigned char* r = RecordBytes(record);
    r[2070] = 1;
    const bool samePrecision =
        LoadAt<int32_t>(r, 332) == LoadAt<int32_t>(r, 338) || LoadAt<int32_t>(r, 346) == LoadAt<int32_t>(r, 342);
    SetBits16(r, 336, 0x800, samePrecision);
    SetBits16(r, 336, 0x400, r[212] == r[213]);
    SetBits16(r, 452, 0x200 | 0x2, false);
  }
  if (formatValue <= 153) {
    if (!ResizeRecordZeroed(record, 2164)) return kConvertNoMemory;
    unsigned char* r = RecordBytes(record);
    StoreAt<int32_t>(r, 2072, 0);
    SetBits16(r, 452, 0x8, true);
    r[186] = 1;
    SetBits16(r, 336, 0x10, false);
    SetBits16(r, 1666, 0x10, false);
    r[2070] = 0;
    StoreAt<double>(r, 1780, 0.0);
    StoreAt<double>(r, 2044, 0.0);
  }
  // The current layout.
  if (pending) {
    if (!SwapDocumentHeader(*record, GetHandleSize(record), kSwapIntoMemoryOrder, kCurrentFormatValue))
      return kConvertDamaged;
    pending = 0;
  }
  unsigned char* r = RecordBytes(record);
  StoreAt<int16_t>(r, kHeaderSavedWindowRectOffset,
                   int16_t(LoadAt<int16_t>(r, kHeaderSavedWindowRectOffset) - gMenuBarHeight));
  StoreAt<int16_t>(r, kHeaderSavedWindowRectOffset + 4,
                   int16_t(LoadAt<int16_t>(r, kHeaderSavedWindowRectOffset + 4) - gMenuBarHeight));
  for (int i = 0; i < 4; ++i) gReadHeaderWallAttributes[i] = LoadAt<int16_t>(r, 480 + 2 * i);
  return 0;
}
