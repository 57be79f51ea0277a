// Reading and writing the items of the few dialogs that still run on the
// toolbox dialog record: item texts (static texts wrapped to 50 columns),
// control values, rectangles, enabling; and the column wrapping of texts
// that may hold double-byte characters.
#pragma once

#include "foundation/strings/TXString.h"
#include "host/toolbox/ToolboxDialogs.h"

#include <cstdint>

// Breaks the text into lines of at most `width` columns (bytes; a double-byte
// character takes two) by turning the last space, tab or double-byte space
// before the wrap column into a line feed, or inserting one where a line has
// none. Line feeds already in the text count as ordinary characters. A width
// below 1 does nothing.
void WrapTextToColumns(TXString& text, int16_t width);

// Sets the text of a static text item (converted to the Windows character
// set and wrapped to 50 columns) or of an edit text item (converted only);
// other items and a null dialog are left alone.
void SetDialogItemString(int16_t item, ConstStr255Param text, DialogPtr dialog);
// Writes a length as a coordinate text in the document's units into a text
// item (as SetDialogItemString does): axis 0 as it is, axis 1 (x) or 2 (y)
// relative to the user origin. A null dialog, or a value that cannot be
// written (no document), leaves the item as it is.
void SetDialogItemCoordinate(int16_t item, double value, DialogPtr dialog, int16_t axis);
// Sets the value of a check box, radio button or resource control item; push
// buttons, other items and a null dialog are left alone.
void SetDialogItemControlValue(DialogPtr dialog, int16_t item, int16_t value);
// The item's rectangle; all zero for a null dialog.
Rect16 GetDialogItemRect(DialogPtr dialog, int16_t item);
// Replaces the item's type, handle and rectangle; a null rectangle does nothing.
void SetDialogItem(DialogPtr dialog, int16_t item, int16_t kind, Handle itemHandle, const Rect16* rect);

// Clears (enable) or sets the item's disabled bit; a control item also gets
// highlight 0 (enable) or 255 (disable).
void SetDialogItemEnabled(DialogPtr dialog, int16_t item, bool enable);
// The value of a control item that is not a push button; 0 otherwise.
int16_t GetDialogItemValue(DialogPtr dialog, int16_t item);
