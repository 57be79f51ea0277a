// What a framework window reads of its items and hands to the native side:
// one item of an item-list ('DITL') resource, and text converted between
// the internal character set and the Windows one at the window boundary.
#pragma once

#include "drawing/drawpad/PadTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Item `itemNumber` (from 1) of the 'DITL' resource `resourceId`: its
// rectangle, type and text (length-prefixed, at most 255 bytes; `text`
// holds 256). False for a number below 1 or past the list, a missing
// resource, or an item that runs past the data.
bool GetDialogItemFromResource(int16_t resourceId, int16_t itemNumber, uint8_t* type, Rect16* rect, uint8_t* text);
// The same over the bytes of an item list.
bool GetDialogItemFromData(const uint8_t* data, size_t size, int16_t itemNumber, uint8_t* type, Rect16* rect,
                           uint8_t* text);

// A copy of the bytes of a resource (the resource itself is released);
// false when it is missing or cannot be copied.
bool CopyResourceData(uint32_t type, int16_t id, std::vector<uint8_t>& out);

// One item of an item list.
struct TDialogItem {
  uint8_t type = 0;
  Rect16 rect;
  uint8_t text[256] = {};
};
// Every item of an item list; false when the count or an item passes the data.
bool ReadDialogItems(const uint8_t* data, size_t size, std::vector<TDialogItem>& out);

// Converts n bytes for the Windows side into a destination of `size` bytes,
// which is cleared first; answers the bytes written (never more than size:
// text that grows in the conversion is cut). 0 for no source, n above size
// or n of -1. `keep` leaves the characters that the conversion would spell
// out as they are.
long TranslateMacToWindowsBuffer(const char* source, char* destination, long n, long size, bool keep);
long TranslateWindowsToMacBuffer(const char* source, char* destination, long n, long size);
