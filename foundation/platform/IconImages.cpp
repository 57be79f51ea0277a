#include "foundation/platform/IconImages.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <algorithm>
#include <cstring>

namespace {

int16_t Big16(const uint8_t* p) { return int16_t(p[0] << 8 | p[1]); }
uint16_t BigU16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

const uint8_t* Bytes(Handle h) { return h && *h ? reinterpret_cast<const uint8_t*>(*h) : nullptr; }

void OneBitPalette(TImagePalette* p) {
  p->count = 2;
  p->rgb[0][0] = p->rgb[0][1] = p->rgb[0][2] = 255;
  p->rgb[1][0] = p->rgb[1][1] = p->rgb[1][2] = 0;
}

constexpr long kColorIconHeader = 82;
constexpr long kColorTableHeader = 8;

}  // namespace

bool PaletteFromColorTable(const uint8_t* data, long size, TImagePalette* out) {
  if (!data || !out || size < kColorTableHeader) return false;
  *out = TImagePalette{};
  const int declared = std::min(int(BigU16(data + 6)) + 1, 256);
  const int held = int((size - kColorTableHeader) / 8);
  out->count = uint16_t(declared);
  for (int i = 0; i < std::min(declared, held); ++i) {
    const uint8_t* e = data + kColorTableHeader + 8L * i;
    out->rgb[i][0] = e[2];
    out->rgb[i][1] = e[4];
    out->rgb[i][2] = e[6];
  }
  return true;
}

bool LoadColorTablePalette(int16_t id, TImagePalette* out) {
  Handle h = GetResourceHandle(FourCharCode("clut"), id);
  if (!h) return false;
  const bool ok = PaletteFromColorTable(Bytes(h), GetLiveHandleSize(h), out);
  ReleaseResourceHandle(h);
  return ok;
}

namespace {

// The parts of a colour icon: header, mask, bit map, colour table, pixels.
struct ColorIconParts {
  int16_t width = 0, height = 0, depth = 0, rowBytes = 0;
  int16_t maskRowBytes = 0, maskWidth = 0, maskHeight = 0;
  int16_t bitmapRowBytes = 0;
  long maskOffset = 0, bitmapOffset = 0, tableOffset = 0, tableSize = 0, pixelOffset = 0;
};

bool ParseColorIconParts(const uint8_t* d, long size, ColorIconParts* out) {
  if (!d || size < kColorIconHeader) return false;
  ColorIconParts p;
  p.rowBytes = int16_t(BigU16(d + 4) & 0x3FFF);
  p.height = int16_t(Big16(d + 10) - Big16(d + 6));
  p.width = int16_t(Big16(d + 12) - Big16(d + 8));
  p.depth = Big16(d + 32);
  if (p.width <= 0 || p.height <= 0) return false;
  static const int16_t kDepths[] = {1, 4, 8, 16, 24, 32};
  if (std::find(std::begin(kDepths), std::end(kDepths), p.depth) == std::end(kDepths)) return false;
  if (long(p.rowBytes) * 8 < long(p.width) * p.depth) return false;
  p.maskRowBytes = Big16(d + 54);
  p.maskHeight = int16_t(Big16(d + 60) - Big16(d + 56));
  p.maskWidth = int16_t(Big16(d + 62) - Big16(d + 58));
  p.bitmapRowBytes = Big16(d + 68);
  const int16_t bitmapHeight = int16_t(Big16(d + 74) - Big16(d + 70));
  if (p.maskRowBytes < 0 || p.maskHeight < 0 || p.bitmapRowBytes < 0 || bitmapHeight < 0) return false;
  long pos = kColorIconHeader;
  p.maskOffset = pos;
  pos += long(p.maskRowBytes) * p.maskHeight;
  p.bitmapOffset = pos;
  pos += long(p.bitmapRowBytes) * bitmapHeight;
  if (pos + kColorTableHeader > size) return false;
  p.tableOffset = pos;
  p.tableSize = kColorTableHeader + (long(BigU16(d + pos + 6)) + 1) * 8;
  pos += p.tableSize;
  p.pixelOffset = pos;
  if (pos + long(p.rowBytes) * p.height > size) return false;
  // A 1-bit icon needs its bit map or its icon data; up to 8 bits, a table.
  if (p.depth <= 8 && BigU16(d + p.tableOffset + 6) > 255) return false;
  if (p.maskWidth > 0 && long(p.maskRowBytes) * 8 < p.maskWidth) return false;
  if (p.bitmapRowBytes > 0 && bitmapHeight > 0 && long(p.bitmapRowBytes) * 8 < p.width) p.bitmapRowBytes = 0;
  *out = p;
  return true;
}

}  // namespace

bool ParseColorIcon(const uint8_t* data, long size, int16_t* width, int16_t* height, int16_t* depth) {
  ColorIconParts p;
  if (!ParseColorIconParts(data, size, &p)) return false;
  if (width) *width = p.width;
  if (height) *height = p.height;
  if (depth) *depth = p.depth;
  return true;
}

TKVImage::~TKVImage() { Clear(); }

void TKVImage::Release(Slot* slot) {
  if (slot->handle) DisposeHandleAndClear(&slot->handle);
  *slot = Slot{};
}

void TKVImage::Clear() {
  Release(&fIcon);
  Release(&fMask);
  if (fPixelBase) DisposePointer(fPixelBase);
  fPixelBase = nullptr;
  fPixelWidth = fPixelHeight = fPixelDepth = fPixelRowBytes = 0;
  fPixelPalette = TImagePalette{};
  fColor = ColorIconLayout{};
  fKind = kImageEmpty;
}

bool TKVImage::LoadSlot(Slot* slot, ResType type, short id) {
  Handle h = GetResourceHandle(type, id);
  if (!h) return false;
  Handle owned = nullptr;
  if (DetachResourceHandle(h, &owned) != noErr || !owned) {
    ReleaseResourceHandle(h);
    return false;
  }
  *slot = Slot{owned, type, id};
  return true;
}

namespace {

// The least size of each icon resource.
long LeastSize(ResType type) {
  if (type == FourCharCode("ICN#")) return 256;
  if (type == FourCharCode("ICON")) return 128;
  if (type == FourCharCode("ics#")) return 64;
  if (type == FourCharCode("icl8")) return 1024;
  if (type == FourCharCode("ics8")) return 256;
  return 0;
}

}  // namespace

bool TKVImage::Validate() {
  auto sound = [](const Slot& s) {
    const long size = GetLiveHandleSize(s.handle);
    if (!s.handle) return false;
    if (s.type == FourCharCode("SICN")) return size == 32 || size == 64;
    return size >= LeastSize(s.type);
  };
  switch (fKind) {
    case kImageLarge8WithMask:
    case kImageSmall8WithMask:
      if (!sound(fIcon) || !sound(fMask)) return false;
      return LoadColorTablePalette(kIconColorTableId, &fColor.palette);
    case kImageLarge1:
    case kImageSmallList:
    case kImageLargeWithMask:
    case kImageSmallWithMask: return sound(fIcon);
    case kImageColorIcon: {
      ColorIconParts p;
      if (!fIcon.handle || !ParseColorIconParts(Bytes(fIcon.handle), GetLiveHandleSize(fIcon.handle), &p))
        return false;
      fColor.width = p.width;
      fColor.height = p.height;
      fColor.depth = p.depth;
      fColor.rowBytes = p.rowBytes;
      fColor.pixelOffset = p.pixelOffset;
      fColor.maskOffset = p.maskOffset;
      fColor.maskRowBytes = p.maskRowBytes;
      fColor.maskWidth = p.maskWidth;
      fColor.maskHeight = p.maskHeight;
      fColor.bitmapOffset = p.bitmapOffset;
      fColor.bitmapRowBytes = p.bitmapRowBytes;
      fColor.palette = TImagePalette{};
      if (p.depth <= 8)
        PaletteFromColorTable(Bytes(fIcon.handle) + p.tableOffset, p.tableSize, &fColor.palette);
      return true;
    }
    case kImagePixelBuffer: return fPixelBase != nullptr;
    default: return false;
  }
}

bool TKVImage::SetFromResource(short id, int kind) {
  Clear();
  if (kind == kImageEmpty) return true;
  struct Types {
    const char* icon;
    const char* mask;
  };
  Types types{nullptr, nullptr};
  switch (kind) {
    case kImageLarge8WithMask: types = {"icl8", "ICN#"}; break;
    case kImageSmall8WithMask: types = {"ics8", "ics#"}; break;
    case kImageColorIcon: types = {"cicn", nullptr}; break;
    case kImageLarge1: types = {"ICON", nullptr}; break;
    case kImageSmallList: types = {"SICN", nullptr}; break;
    case kImageLargeWithMask: types = {"ICN#", nullptr}; break;
    case kImageSmallWithMask: types = {"ics#", nullptr}; break;
    default: return false;
  }
  auto code = [](const char* t) { return ResType(uint8_t(t[0])) << 24 | ResType(uint8_t(t[1])) << 16 |
                                         ResType(uint8_t(t[2])) << 8 | uint8_t(t[3]); };
  bool ok = LoadSlot(&fIcon, code(types.icon), id);
  if (ok && types.mask) ok = LoadSlot(&fMask, code(types.mask), id);
  if (ok) {
    fKind = kind;
    ok = Validate();
  }
  if (!ok) {
    Clear();
    return false;
  }
  fResourceId = id;
  return true;
}

bool TKVImage::SetFromHandles(Handle icon, Handle mask, int kind) {
  Clear();
  if (kind != kImageLarge8WithMask && kind != kImageSmall8WithMask) return false;
  const bool large = kind == kImageLarge8WithMask;
  fIcon = Slot{icon, large ? FourCharCode("icl8") : FourCharCode("ics8"), 0};
  fMask = Slot{mask, large ? FourCharCode("ICN#") : FourCharCode("ics#"), 0};
  fKind = kind;
  if (!Validate()) {
    Clear();  // the handles were taken over: they go with the image
    return false;
  }
  return true;
}

bool TKVImage::SetFromPixels(const void* base, int16_t width, int16_t height, int16_t depth, int16_t rowBytes,
                             const TImagePalette* palette) {
  Clear();
  if (!base || !palette || width <= 0 || height <= 0) return false;
  if (depth != 1 && depth != 8 && depth != 24 && depth != 32) return false;
  if (long(rowBytes) * 8 < long(width) * depth) return false;
  const long size = long(rowBytes) * height;
  fPixelBase = NewPointerChecked(size);
  if (!fPixelBase) return false;
  std::memcpy(fPixelBase, base, size_t(size));
  fPixelWidth = width;
  fPixelHeight = height;
  fPixelDepth = depth;
  fPixelRowBytes = rowBytes;
  fPixelPalette = *palette;
  fPixelPalette.count = std::min<uint16_t>(fPixelPalette.count, 256);
  fKind = kImagePixelBuffer;
  return true;
}

bool TKVImage::DescribeSlot(const Slot& slot, bool mask, TImagePixels* out) const {
  const uint8_t* b = Bytes(slot.handle);
  if (!b) return false;
  TImagePixels p;
  const ResType t = slot.type;
  if (t == FourCharCode("ICN#") || t == FourCharCode("ICON")) {
    p = TImagePixels{b + (mask ? 128 : 0), 32, 32, 1, 4, {}};
  } else if (t == FourCharCode("ics#")) {
    p = TImagePixels{b + (mask ? 32 : 0), 16, 16, 1, 2, {}};
  } else if (t == FourCharCode("SICN")) {
    const bool hasSecond = GetLiveHandleSize(slot.handle) == 64;
    p = TImagePixels{b + (mask && hasSecond ? 32 : 0), 16, 16, 1, 2, {}};
  } else if (t == FourCharCode("icl8")) {
    p = TImagePixels{b, 32, 32, 8, 32, fColor.palette};
    *out = p;
    return true;
  } else if (t == FourCharCode("ics8")) {
    p = TImagePixels{b, 16, 16, 8, 16, fColor.palette};
    *out = p;
    return true;
  } else {
    return false;
  }
  OneBitPalette(&p.palette);
  *out = p;
  return true;
}

bool TKVImage::GetPixels(TImagePixels* out) const {
  if (!out) return false;
  switch (fKind) {
    case kImagePixelBuffer:
      *out = TImagePixels{reinterpret_cast<const uint8_t*>(fPixelBase), fPixelWidth, fPixelHeight, fPixelDepth,
                          fPixelRowBytes, fPixelPalette};
      return true;
    case kImageColorIcon: {
      const uint8_t* b = Bytes(fIcon.handle);
      if (!b) return false;
      if (fColor.depth == 1 && fColor.bitmapRowBytes > 0) {
        *out = TImagePixels{b + fColor.bitmapOffset, fColor.width, fColor.height, 1, fColor.bitmapRowBytes, {}};
        OneBitPalette(&out->palette);
        return true;
      }
      *out = TImagePixels{b + fColor.pixelOffset, fColor.width, fColor.height, fColor.depth, fColor.rowBytes,
                          fColor.palette};
      return true;
    }
    case kImageEmpty: return false;
    default: return DescribeSlot(fIcon, false, out);
  }
}

bool TKVImage::GetMask(TImagePixels* out) const {
  if (!out) return false;
  switch (fKind) {
    case kImageLarge8WithMask:
    case kImageSmall8WithMask: return DescribeSlot(fMask, true, out);
    case kImageSmallList:
    case kImageLargeWithMask:
    case kImageSmallWithMask: return DescribeSlot(fIcon, true, out);
    case kImageColorIcon: {
      const uint8_t* b = Bytes(fIcon.handle);
      if (!b) return false;
      if (fColor.maskWidth == 32 && fColor.maskHeight == 32 && fColor.maskRowBytes >= 4) {
        *out = TImagePixels{b + fColor.maskOffset, 32, 32, 1, fColor.maskRowBytes, {}};
        OneBitPalette(&out->palette);
        return true;
      }
      if (fColor.depth == 1) return GetPixels(out);
      return false;
    }
    default: return false;
  }
}

void AlignRect(AlignedRect* out, int boxWidth, int boxHeight, int width, int height, int flags) {
  if (!out) return;
  const int left = (flags & 0x10) ? boxWidth - width : (flags & 0x20) ? (boxWidth - width) / 2 : 0;
  const int top = (flags & 2) ? boxHeight - height : (flags & 4) ? (boxHeight - height) / 2 : 0;
  *out = AlignedRect{left, top, left + width, top + height};
}
