// The small toolbox dialog record that the few dialogs still run on the
// toolbox Dialog Manager use: numbered items, each with its type byte, a
// handle, a rectangle, and for controls a value and a highlight, for text
// items their text.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "host/toolbox/MacTypes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

using ControlHandle = Handle;

// Item type bytes: a control item (low two bits give the control), a static
// text, an edit text, an icon, a picture; 0x80 marks an item disabled.
enum : int16_t {
  userItem = 0,
  ctrlItem = 4,
  btnCtrl = 0,
  chkCtrl = 1,
  radCtrl = 2,
  resCtrl = 3,
  statText = 8,
  editText = 16,
  iconItem = 32,
  picItem = 64,
  itemDisable = 128,
};

// What a control item's handle holds, at the toolbox's control-record
// offsets: its rectangle, visibility, highlight (0 active, 255 inactive),
// value and range, and its title.
#pragma pack(push, 2)
struct TToolboxControlRecord {
  uint32_t nextControl = 0;
  uint32_t owner = 0;
  Rect16 rect;
  uint8_t visible = 1;
  uint8_t highlight = 0;
  int16_t value = 0;
  int16_t minimum = 0;
  int16_t maximum = 1;
  uint8_t reserved[16] = {};
  Str255 title = {};
};
#pragma pack(pop)
static_assert(offsetof(TToolboxControlRecord, highlight) == 17);
static_assert(offsetof(TToolboxControlRecord, value) == 18);
static_assert(offsetof(TToolboxControlRecord, title) == 40);

class TToolboxDialog {
 public:
  struct Item {
    int16_t type = 0;
    Handle handle = nullptr;
    Rect16 rect;
  };

  TToolboxDialog() = default;
  ~TToolboxDialog();
  TToolboxDialog(const TToolboxDialog&) = delete;
  TToolboxDialog& operator=(const TToolboxDialog&) = delete;

  // Appends an item and answers its number (from 1). A control item gets a
  // control record titled with the text, a static or edit text a handle to
  // its text (at most 255 bytes); other kinds get no handle.
  int16_t AddItem(int16_t type, const Rect16& rect, std::string_view text = {});
  int16_t CountItems() const { return static_cast<int16_t>(fItems.size()); }
  // The item with the number; null outside 1..CountItems.
  Item* FindItem(int16_t item);

 private:
  std::vector<Item> fItems;
  std::vector<Handle> fOwned;
};
using DialogPtr = TToolboxDialog*;

// The item's type, handle and rectangle; type 0, no handle and an empty
// rectangle for a null dialog or a number outside the list. Any output may
// be null.
void GetDialogItem(DialogPtr dialog, int16_t item, int16_t* type, Handle* handle, Rect16* rect);
// Replaces the item's type, handle and rectangle; nothing outside the list.
void SetDialogItem(DialogPtr dialog, int16_t item, int16_t type, Handle handle, const Rect16& rect);

// The text of a static or edit text item's handle (length-prefixed).
void SetDialogItemText(Handle item, ConstStr255Param text);
void GetDialogItemText(Handle item, Str255 text);

// A control's value (kept within its range), range and highlight (read it
// with GetControlHilite). A null handle, or one that holds no control
// record, is ignored (value 0).
void SetControlValue(ControlHandle control, int16_t value);
int16_t GetControlValue(ControlHandle control);
void SetControlRange(ControlHandle control, int16_t minimum, int16_t maximum);
void HiliteControl(ControlHandle control, int16_t highlight);
