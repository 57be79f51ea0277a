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

bool GetDialogItemFromData(const uint8_t* data, size_t size, int16_t itemNumber, uint8_t* type, Rect16* rect,
                           uint8_t* text) {
  if (!data || itemNumber < 1 || size < 2) return false;
  const int count = int(Read16(data)) + 1;
  if (itemNumber > count) return false;
  size_t pos = 2;
  for (int item = 1; item <= itemNumber; ++item) {
    if (pos + 14 > size) return false;
    const uint8_t length = data[pos + 13];
    if (pos + 14 + length > size) return false;
    if (item == itemNumber) {
      if (rect) *rect = Rect16{Read16(data + pos + 4), Read16(data + pos + 6), Read16(data + pos + 8),
                               Read16(data + pos + 10)};
      if (type) *type = data[pos + 12];
      if (text) {
        text[0] = length;
        std::memcpy(text + 1, data + pos + 14, length);
      }
      return true;
    }
    pos += 14 + ((size_t(length) + 1) & ~size_t(1));
  }
  return false;
}

bool GetDialogItemFromResource(int16_t resourceId, int16_t itemNumber, uint8_t* type, Rect16* rect, uint8_t* text) {
  if (itemNumber < 1) return false;
  Handle resource = GetResource(FourCharCode("DITL"), resourceId);
  if (!resource) return false;
  Handle copy = resource;
  const OSErr err = HandToHand(&copy);
  ReleaseResource(resource);
  if (err != noErr || !copy) return false;
  HLock(copy);
  const bool found = GetDialogItemFromData(reinterpret_cast<const uint8_t*>(*copy), size_t(GetHandleSize(copy)),
                                           itemNumber, type, rect, text);
  DisposeHandle(copy);
  return found;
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
