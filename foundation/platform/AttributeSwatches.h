// Small pictures of line styles and fill patterns for the attribute palette,
// the pattern and line-style pop-ups and the list browser, drawn into an
// offscreen draw pad; and the entries of the current document's attribute
// lists by index: dash styles, line weights, colours, markers.
#pragma once

#include "foundation/strings/TXString.h"

#include <cstdint>

class TDrawPad;
struct TIconHolder;

// A 24-bit offscreen pad for swatches; false for a width below 2 or a
// height below 1, or when no pad can be made.
bool NewSwatchPad(int16_t width, int16_t height, TDrawPad** pad);
// False when there was no pad.
bool DisposeSwatchPad(TDrawPad* pad);

enum : int16_t { kSwatchLineStyle = 1, kSwatchFillPattern = 2 };
// The dash style of the two-cross swatch.
constexpr int16_t kSwatchCrossStyle = -1;
// Pixels the leave-room flag keeps free at the right of a line.
constexpr int kSwatchRoomForText = 28;

// Draws a swatch over the background colour: kind 1 a line of the weight
// (thousandths of an inch) and dash style, kind 2 the fill pattern 0 to 71.
// Colours are packed RGB (red in bits 0-7). The image is the pad itself.
// False (and the background only) for a value or style outside its range.
bool DrawAttributeSwatch(int16_t kind, int32_t value, int16_t style, uint32_t penColor, uint32_t backColor,
                         bool leaveRoom, TDrawPad* pad, TDrawPad** image);

// The current document's dash styles; 0 without a document or a list.
int16_t GetDashStyleCount();
// The id of the style at the index (from 0); -1 for an index outside the list.
int16_t GetDashStyleId(int16_t index);
bool GetDashStyleName(int16_t index, TXString& name);

int16_t GetLineWeightCount();
// The entry of the number (from 1; below 1 the first): its weight, further
// values and the low and high four bits of its flags; false past the count.
bool GetLineWeightEntry(int16_t number, int16_t* weight, int16_t* value1, int16_t* value2, int16_t* value3,
                        int16_t* value4, uint8_t* low, uint8_t* high);

// The 16-bit components of a colour index of the program's palette (256
// white and 257 black in the extended mode); false for another index.
bool GetColorIndexRGB(int16_t index, uint16_t* red, uint16_t* green, uint16_t* blue);

// The size of the icon a holder reference holds; false when it holds none.
bool GetIconSize(TIconHolder* const* holder, int16_t* width, int16_t* height);

// Markers: the marker module answers them; without it there is no marker.
constexpr long kMarkerRecordSize = 10;
struct TMarkerHooks {
  bool (*markerFromCode)(int16_t code, uint8_t record[kMarkerRecordSize], bool flag) = nullptr;
  // Repairs the record and gives its text.
  void (*markerText)(uint8_t record[kMarkerRecordSize], TXString& text) = nullptr;
  // The drawing interface's current marker handed to the tool system.
  void (*applyCurrentMarker)() = nullptr;
};
TMarkerHooks& MarkerHooks();
bool GetMarkerFromCode(int16_t code, uint8_t record[kMarkerRecordSize], bool flag);
void DrawMarkerName(uint8_t record[kMarkerRecordSize], TXString& text);
void ApplyCurrentMarker();

// The program's global settings record as far as it is read here: bit 13
// of its third 16-bit word.
struct TGlobalSettings {
  uint16_t words[4] = {};
};
TGlobalSettings& GlobalSettings();
bool IsSettingsBit13Set();
