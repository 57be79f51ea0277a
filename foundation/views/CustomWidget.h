// The base of the controls that draw themselves and follow the mouse
// themselves (separators, icon views, previews): a press becomes MouseDown,
// a stream of MouseMoved and a MouseUp. TWarnIcon draws one of the system's
// error, information or warning icons.
#pragma once

#include "foundation/views/View.h"

#include <cstdint>

class TCustomWidget : public TDlgView {
 public:
  TCustomWidget() = default;

  // Without a native window, tracks the mouse until release; a widget with
  // one answers false (its window delivers the presses itself).
  bool Click(Point16 point, uint16_t modifiers) override;
  virtual void MouseDown(Point16 /*point*/, uint16_t /*modifiers*/) {}
  virtual void MouseUp(Point16 /*point*/, uint16_t /*modifiers*/) {}

  // Places the item and makes its native window in the parent's; false when
  // either fails.
  bool CreateCustomWidget(int16_t itemId, const Rect16& rect, bool tabStop, bool sunken, bool keepsFocus);
};

// Places the widget on the rectangle of a dialog item.
bool PlaceCustomWidgetOnItem(TCustomWidget* widget, TWindow* dialog, int16_t itemId, bool tabStop, bool sunken,
                             bool keepsFocus);
// Only the rectangle of one item of an item-list resource.
bool GetItemRectFromResource(int16_t resourceId, int16_t itemId, Rect16* rect);

class TWarnIcon : public TCustomWidget {
 public:
  enum : int16_t { kErrorIcon = 0, kInformationIcon = 1, kWarningIcon = 2 };
  explicit TWarnIcon(int16_t kind) : fIconKind(kind) {}
  // Draws the icon of its kind; other kinds draw nothing.
  void DrawSelf() override;
  int16_t GetIconKind() const { return fIconKind; }

 protected:
  int16_t fIconKind;
};
