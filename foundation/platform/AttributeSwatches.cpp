#include "foundation/platform/AttributeSwatches.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/drawpad/DrawPadFactory.h"
#include "drawing/drawpad/StandardPatterns.h"
#include "drawing/engine/BackgroundColors.h"
#include "drawing/objects/RedrawContext.h"
#include "foundation/platform/ImageCache.h"
#include "foundation/platform/SystemInformation.h"
#include "model/attributes/LineWeightList.h"
#include "model/filing/DrawingRecord.h"
#include "model/filing/read/AllGet.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The dash-style list: a 16-bit count at 40, then records of 324 bytes
// (the id at 258, the name at 260).
constexpr long kDashListCountOffset = 40;
constexpr long kDashListEntriesOffset = 42;
constexpr long kDashStyleIdOffset = 258;
constexpr long kDashStyleNameOffset = 260;

// The current document's list; null without a document.
ObjectHandle DashList() { return gCurrentDrawing ? gCurrentDashStyles : nullptr; }

// The bytes of entry `index`, when the list holds it whole.
const uint8_t* DashEntry(int16_t index) {
  if (index < 0 || index >= GetDashStyleCount()) return nullptr;
  const long offset = kDashListEntriesOffset + long(index) * kDashStyleRecordSize;
  NodeRecord* node = NodeWithSize(DashList(), offset + kDashStyleRecordSize);
  return node ? reinterpret_cast<const uint8_t*>(node) + offset : nullptr;
}

PadColor PadColorOf(uint32_t packed) {
  return PadColor{int16_t(packed & 0xFF), int16_t((packed >> 8) & 0xFF), int16_t((packed >> 16) & 0xFF)};
}

void Line(TDrawPad* pad, int h1, int v1, int h2, int v2) {
  pad->DPMoveTo(int16_t(h1), int16_t(v1));
  pad->DPLineTo(int16_t(h2), int16_t(v2));
}

// A dashed line of one-pixel rows, as many as the pen is wide (at most the
// height), from x = 1 to `right`: each dash covers exactly its length.
void DashedRows(TDrawPad* pad, const std::vector<int32_t>& dashes, int penWidth, int h, int right) {
  const int rows = std::min(penWidth, h);
  for (int i = 0; i < rows; ++i) {
    const int v = h == 1 ? h / 2 : (h - rows) / 2 + i + 1;
    // Drawn and skipped lengths alternate, also across repeats of an odd count.
    size_t dash = 0;
    bool on = true;
    for (int x = 1; x <= right; x += dashes[dash], dash = (dash + 1) % dashes.size(), on = !on) {
      const int end = std::min(x + dashes[dash], right + 1);
      if (on) pad->FillRect(Rect16{int16_t(v), int16_t(x), int16_t(v + 1), int16_t(end)});
    }
  }
}

bool DrawLineSwatch(TDrawPad* pad, int32_t weight, int16_t style, bool leaveRoom, int w, int h) {
  if (weight < 0 || style < kSwatchCrossStyle || style > GetDashStyleCount()) return false;
  const int penWidth = std::max(1, int(weight * ScreenPixelsPerInch() / 1000));
  const int right = w - 1 - (leaveRoom ? kSwatchRoomForText : 0);
  const int mid = h / 2;
  if (style == kSwatchCrossStyle) {
    pad->SetPenSize(int16_t(penWidth), int16_t(penWidth));
    Line(pad, 1, mid, w / 2 - 8, mid);
    pad->SetPenSize(1, 1);
    for (int left : {w / 2 - 7, w / 2 + 1}) {
      Line(pad, left, mid - 3, left + 6, mid + 3);
      Line(pad, left, mid + 3, left + 6, mid - 3);
    }
    pad->SetPenSize(int16_t(penWidth), int16_t(penWidth));
    Line(pad, w / 2 + 8, mid, right, mid);
    return true;
  }
  if (style > 0) {
    TDashRecord record;
    const uint8_t* entry = DashEntry(int16_t(style - 1));
    if (!entry || !DecodeDashRecord(entry, kDashStyleRecordSize, &record)) return false;
    // The style's lengths in the document's pixels, each at least one.
    const double unit = gCurrentUnits.fUnitFactor;
    const double pixelsPerUnit =
        gCurrentDrawing->fScreenPixelsPerInch / (unit != 0 && std::isfinite(unit) ? unit : 1.0);
    std::vector<int32_t> dashes;
    for (int i = 0; i < record.count; ++i)
      dashes.push_back(std::max<int32_t>(1, RoundToLong(record.Length(i) * pixelsPerUnit)));
    if (dashes.empty()) dashes.push_back(1);
    DashedRows(pad, dashes, penWidth, h, right);
    return true;
  }
  if (weight == 0) {
    // A dotted hairline: dashes of 2 pixels every 4.
    DashedRows(pad, {2, 2}, 1, h, right);
    return true;
  }
  pad->SetPenSize(int16_t(penWidth), int16_t(penWidth));
  Line(pad, 1, mid, right, mid);
  return true;
}

}  // namespace

bool NewSwatchPad(int16_t width, int16_t height, TDrawPad** pad) {
  if (!pad) return false;
  *pad = nullptr;
  if (width < 2 || height < 1) return false;
  *pad = NewDrawPad(Rect32{0, 0, height, width}, 24, true, kPadKindGDI);
  return *pad != nullptr;
}

bool DisposeSwatchPad(TDrawPad* pad) {
  if (!pad) return false;
  delete pad;
  return true;
}

bool DrawAttributeSwatch(int16_t kind, int32_t value, int16_t style, uint32_t penColor, uint32_t backColor,
                         bool leaveRoom, TDrawPad* pad, TDrawPad** image) {
  if (image) *image = nullptr;
  if (!pad) return false;
  Rect32 bounds;
  pad->GetDrawRect(&bounds);
  const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  // The background.
  const PadColor back = PadColorOf(backColor), ink = PadColorOf(penColor);
  pad->SetPen(1, back, back, 2, 1);
  pad->FillRect(Rect16{0, 0, int16_t(h), int16_t(w)});
  pad->SetPen(1, ink, back, 2, 1);
  bool drawn = false;
  if (kind == kSwatchLineStyle) {
    drawn = DrawLineSwatch(pad, value, style, leaveRoom, w, h);
  } else if (kind == kSwatchFillPattern && value >= 0 && value < kStandardPatternCount) {
    pad->SetPenStyle(int16_t(value));
    pad->FillRect(Rect16{0, 0, int16_t(std::min(h, 8)), int16_t(std::min(w, 8))});
    drawn = true;
  }
  if (drawn && image) *image = pad;
  return drawn;
}

int16_t GetDashStyleCount() {
  int16_t count = 0;
  if (!ReadNodeField(DashList(), kDashListCountOffset, &count) || count < 0) return 0;
  // No more entries than the list holds.
  const long room = (GetNodeSize(DashList()) - kDashListEntriesOffset) / kDashStyleRecordSize;
  return int16_t(std::clamp<long>(room, 0, count));
}

int16_t GetDashStyleId(int16_t index) {
  const uint8_t* entry = DashEntry(index);
  if (!entry) return -1;
  int16_t id = 0;
  std::memcpy(&id, entry + kDashStyleIdOffset, 2);
  return id;
}

bool GetDashStyleName(int16_t index, TXString& name) {
  const uint8_t* entry = DashEntry(index);
  if (!entry) return false;
  const uint8_t length = std::min<uint8_t>(entry[kDashStyleNameOffset], 63);
  name = TXString(reinterpret_cast<const char*>(entry + kDashStyleNameOffset + 1), length);
  return true;
}

int16_t GetLineWeightCount() { return int16_t(std::min<size_t>(LineWeightList().size(), 32767)); }

bool GetLineWeightEntry(int16_t number, int16_t* weight, int16_t* value1, int16_t* value2, int16_t* value3,
                        int16_t* value4, uint8_t* low, uint8_t* high) {
  if (number < 1) number = 1;
  if (number > GetLineWeightCount()) return false;
  const TLineWeightEntry& e = LineWeightList()[size_t(number - 1)];
  if (weight) *weight = e.weight;
  int16_t* values[4] = {value1, value2, value3, value4};
  for (int i = 0; i < 4; ++i)
    if (values[i]) *values[i] = e.values[i];
  if (low) *low = e.flags & 0x0F;
  if (high) *high = uint8_t(e.flags >> 4);
  return true;
}

bool GetColorIndexRGB(int16_t index, uint16_t* red, uint16_t* green, uint16_t* blue) {
  TPaletteColor c;
  if (index >= 0 && index < 256) {
    c = ColorPalette()[size_t(index)];
  } else if (index == 256) {
    c = TPaletteColor{kColorConstantWhite, 0xFFFF, 0xFFFF, 0xFFFF};
  } else if (index != 257) {
    return false;
  }
  if (red) *red = c.red;
  if (green) *green = c.green;
  if (blue) *blue = c.blue;
  return true;
}

bool GetIconSize(TIconHolder* const* holder, int16_t* width, int16_t* height) {
  if (!holder || !*holder) return false;
  if (width) *width = (*holder)->width;
  if (height) *height = (*holder)->height;
  return true;
}

TMarkerHooks& MarkerHooks() {
  static TMarkerHooks hooks;
  return hooks;
}

bool GetMarkerFromCode(int16_t code, uint8_t record[kMarkerRecordSize], bool flag) {
  return record && MarkerHooks().markerFromCode && MarkerHooks().markerFromCode(code, record, flag);
}

void DrawMarkerName(uint8_t record[kMarkerRecordSize], TXString& text) {
  if (record && MarkerHooks().markerText) MarkerHooks().markerText(record, text);
}

void ApplyCurrentMarker() {
  if (MarkerHooks().applyCurrentMarker) MarkerHooks().applyCurrentMarker();
}

TGlobalSettings& GlobalSettings() {
  static TGlobalSettings settings;
  return settings;
}

bool IsSettingsBit13Set() { return (GlobalSettings().words[2] >> 13) & 1; }
