#include "foundation/views/WindowItems.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/strings/CharacterSets.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr long kChunk = 16384;

int16_t Read16(const uint8_t* p) {
  int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

}  // namespace

namespace {

// Walks the items of an item list from the first up to `last` (at most the
// list's count), handing each to `visit` (number, offset of its record,
// length of its data); false when an item passes the data or the list has
// fewer items than `last`.
template <class Visit>
bool WalkDialogItems(const uint8_t* data, size_t size, int last, Visit visit) {
  if (!data || size < 2) return false;
  const int count = int(Read16(data)) + 1;
  if (last > count) return false;
  size_t pos = 2;
  for (int item = 1; item <= last; ++item) {
    if (pos + 14 > size) return false;
    const uint8_t length = data[pos + 13];
    if (pos + 14 + length > size) return false;
    if (!visit(item, pos, length)) return true;
    pos += 14 + ((size_t(length) + 1) & ~size_t(1));
  }
  return true;
}

void CopyDialogItem(const uint8_t* data, size_t pos, uint8_t length, uint8_t* type, Rect16* rect, uint8_t* text) {
  if (rect) *rect = Rect16{Read16(data + pos + 4), Read16(data + pos + 6), Read16(data + pos + 8), Read16(data + pos + 10)};
  if (type) *type = data[pos + 12];
  if (text) {
    text[0] = length;
    std::memcpy(text + 1, data + pos + 14, length);
  }
}

}  // namespace

bool GetDialogItemFromData(const uint8_t* data, size_t size, int16_t itemNumber, uint8_t* type, Rect16* rect,
                           uint8_t* text) {
  if (itemNumber < 1) return false;
  return WalkDialogItems(data, size, itemNumber, [&](int item, size_t pos, uint8_t length) {
    if (item == itemNumber) CopyDialogItem(data, pos, length, type, rect, text);
    return true;
  });
}

bool ReadDialogItems(const uint8_t* data, size_t size, std::vector<TDialogItem>& out) {
  out.clear();
  if (!data || size < 2) return false;
  const int count = int(Read16(data)) + 1;
  if (count < 1) return count == 0;
  const bool whole = WalkDialogItems(data, size, count, [&](int, size_t pos, uint8_t length) {
    TDialogItem& item = out.emplace_back();
    CopyDialogItem(data, pos, length, &item.type, &item.rect, item.text);
    return true;
  });
  if (!whole) out.clear();
  return whole;
}

bool CopyResourceData(uint32_t type, int16_t id, std::vector<uint8_t>& out) {
  out.clear();
  Handle resource = GetResource(type, id);
  if (!resource) return false;
  Handle copy = resource;
  const OSErr err = HandToHand(&copy);
  ReleaseResource(resource);
  if (err != noErr || !copy) return false;
  HLock(copy);
  const auto* bytes = reinterpret_cast<const uint8_t*>(*copy);
  out.assign(bytes, bytes + GetHandleSize(copy));
  DisposeHandle(copy);
  return true;
}

bool GetDialogItemFromResource(int16_t resourceId, int16_t itemNumber, uint8_t* type, Rect16* rect, uint8_t* text) {
  std::vector<uint8_t> data;
  return itemNumber >= 1 && CopyResourceData(FourCharCode("DITL"), resourceId, data) &&
         GetDialogItemFromData(data.data(), data.size(), itemNumber, type, rect, text);
}

long TranslateMacToWindowsBuffer(const char* source, char* destination, long n, long size, bool keep) {
  if (!destination || size <= 0) return 0;
  std::memset(destination, 0, size_t(size));
  if (!source || n < 0 || n > size) return 0;
  // Converted in chunks into scratch room for the text's growth, then cut
  // to the destination.
  long written = 0;
  std::vector<char> scratch(size_t(std::min(n, kChunk)) * 4 + 4);
  for (long at = 0; at < n && written < size; at += kChunk) {
    const long part = std::min(kChunk, n - at);
    const size_t out = TranslateMacToWindows(source + at, scratch.data(), size_t(part), keep);
    const long copy = std::min(long(out), size - written);
    std::memcpy(destination + written, scratch.data(), size_t(copy));
    written += copy;
  }
  return written;
}

long TranslateWindowsToMacBuffer(const char* source, char* destination, long n, long size) {
  if (!destination || size <= 0) return 0;
  std::memset(destination, 0, size_t(size));
  if (!source || n < 0 || n > size) return 0;
  long written = 0;
  for (long at = 0; at < n; at += kChunk) {
    const long part = std::min(kChunk, n - at);
    written += long(TranslateWindowsToMac(source + at, destination + at, size_t(part)));
  }
  return written;
}
