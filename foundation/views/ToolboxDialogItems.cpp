#include "foundation/views/ToolboxDialogItems.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/values/LengthFormatter.h"
#include "script/builtins/MbcsBytes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kStaticTextColumns = 50;
constexpr unsigned char kLineFeed = 0x0A;

enum { kSingle = 0, kLead = 1 };

bool IsSpaceOrTab(unsigned char c) { return c == 0x20 || c == 0x09; }

// The byte pair 0x81 0x40: the double-byte space of code page 932.
bool IsDoubleByteSpace(const std::string& s, const std::vector<int>& classes, size_t pos) {
  return classes[pos] == kLead && static_cast<unsigned char>(s[pos]) == 0x81 && pos + 1 < s.size() &&
         static_cast<unsigned char>(s[pos + 1]) == 0x40;
}

std::string BytesOf(const TXString& text) {
  std::string bytes;
  bytes.reserve(text.GetLength());
  for (unsigned i = 0; i < text.GetLength(); ++i) bytes.push_back(*text.CharAt(i));
  return bytes;
}

bool IsControlItem(int16_t type) { return (type & ctrlItem) != 0; }

}  // namespace

void WrapTextToColumns(TXString& text, int16_t width) {
  if (width < 1) return;
  std::string s = BytesOf(text);
  // Each byte's class stays with that byte while line feeds are inserted and
  // removed around it.
  std::vector<int> classes;
  try {
    classes.assign(s.size(), kSingle);
    ClassifyMbcsBytes(s.data(), classes.data(), static_cast<int>(s.size()), 0);
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return;
  }

  size_t pos = 0;
  size_t col = 0;
  size_t cand = 0;  // 0: no break candidate on this line
  bool candIsDouble = false;
  const auto width_ = static_cast<size_t>(width);
  while (pos < s.size()) {
    const auto c = static_cast<unsigned char>(s[pos]);
    if (col < width_) {
      if (classes[pos] == kSingle && IsSpaceOrTab(c)) {
        cand = pos;
        candIsDouble = false;
        col += 1;
        pos += 1;
      } else if (classes[pos] == kLead) {
        if (IsDoubleByteSpace(s, classes, pos)) {
          cand = pos;
          candIsDouble = true;
        }
        // The trail byte goes with its lead byte, even past the wrap column.
        col += 2;
        pos += 2;
      } else {
        col += 1;
        pos += 1;
      }
      continue;
    }
    if (classes[pos] == kSingle && IsSpaceOrTab(c)) {
      s[pos] = static_cast<char>(kLineFeed);
      col = 0;
    } else if (IsDoubleByteSpace(s, classes, pos)) {
      s[pos] = static_cast<char>(kLineFeed);
      classes[pos] = kSingle;
      s.erase(pos + 1, 1);
      classes.erase(classes.begin() + static_cast<std::ptrdiff_t>(pos) + 1);
      col = 0;
    } else if (cand != 0) {
      s[cand] = static_cast<char>(kLineFeed);
      classes[cand] = kSingle;
      if (candIsDouble) {
        s.erase(cand + 1, 1);
        classes.erase(classes.begin() + static_cast<std::ptrdiff_t>(cand) + 1);
        pos -= 1;
      }
      col = pos - cand;
    } else {
      s.insert(pos, 1, static_cast<char>(kLineFeed));
      classes.insert(classes.begin() + static_cast<std::ptrdiff_t>(pos), kSingle);
      col = 0;
    }
    cand = 0;
    pos += 1;
  }
  text.Assign(s.data(), s.size());
}

void SetDialogItemString(int16_t item, ConstStr255Param text, DialogPtr dialog) {
  if (!dialog) return;
  TXString value(text ? text : reinterpret_cast<ConstStr255Param>("\0"));
  int16_t type = 0;
  Handle handle = nullptr;
  GetDialogItem(dialog, item, &type, &handle, nullptr);
  const bool isStatic = (type & statText) != 0;
  if (!isStatic && (type & editText) == 0) return;
  value.ConvertMacToWindows();
  if (isStatic) WrapTextToColumns(value, kStaticTextColumns);
  Str255 shown;
  value.CopyToStr255(shown);
  SetDialogItemText(handle, shown);
}

void SetDialogItemCoordinate(int16_t item, double value, DialogPtr dialog, int16_t axis) {
  if (!dialog) return;
  std::string text;
  if (!FormatCoordinateText(axis, value, &text)) return;
  Str255 shown;
  shown[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(shown + 1, text.data(), shown[0]);
  SetDialogItemString(item, shown, dialog);
}

void SetDialogItemControlValue(DialogPtr dialog, int16_t item, int16_t value) {
  if (!dialog) return;
  int16_t type = 0;
  Handle handle = nullptr;
  GetDialogItem(dialog, item, &type, &handle, nullptr);
  if (IsControlItem(type) && (type & 0x03) != btnCtrl && handle) SetControlValue(handle, value);
}

Rect16 GetDialogItemRect(DialogPtr dialog, int16_t item) {
  Rect16 rect;
  if (dialog) GetDialogItem(dialog, item, nullptr, nullptr, &rect);
  return rect;
}

void SetDialogItem(DialogPtr dialog, int16_t item, int16_t kind, Handle itemHandle, const Rect16* rect) {
  if (!rect) return;
  const Rect16 copy = *rect;
  SetDialogItem(dialog, item, kind, itemHandle, copy);
}

void SetDialogItemEnabled(DialogPtr dialog, int16_t item, bool enable) {
  int16_t type = 0;
  Handle handle = nullptr;
  Rect16 rect;
  GetDialogItem(dialog, item, &type, &handle, &rect);
  type = static_cast<int16_t>(enable ? (type & ~itemDisable) : (type | itemDisable));
  SetDialogItem(dialog, item, type, handle, &rect);
  if (IsControlItem(type)) HiliteControl(handle, enable ? 0 : 255);
}

int16_t GetDialogItemValue(DialogPtr dialog, int16_t item) {
  int16_t type = 0;
  Handle handle = nullptr;
  GetDialogItem(dialog, item, &type, &handle, nullptr);
  if (IsControlItem(type) && (type & 0x03) != btnCtrl) return GetControlValue(handle);
  return 0;
}
