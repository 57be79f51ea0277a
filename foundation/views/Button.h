// Buttons of the framework: views with a value (0 off, 1 on, 2 mixed) that
// report clicks to their parent as item messages (hit; radio buttons also a
// double click). Push buttons track the press while the mouse is held,
// toggle buttons flip their value, radio buttons turn themselves on.
#pragma once

#include "foundation/views/View.h"

#include <cstdint>

class T3StateButton : public TDlgView {
 public:
  T3StateButton() = default;
  // Stores a changed value and invalidates the view.
  virtual void SetValue(int32_t value);
  virtual int32_t GetValue() const { return fValue; }

 protected:
  int32_t fValue = 0;
};

class TButton : public T3StateButton {
 public:
  TButton() = default;
  void DrawFocusFrame(bool /*on*/) override {}

  // The title of a button that has one; false here.
  virtual bool GetTitle(unsigned char* /*out*/) { return false; }
  // Called when a click turns the button on, or off.
  virtual void ButtonActivated(uint16_t /*modifiers*/) {}
  virtual void ButtonDeactivated(uint16_t /*modifiers*/) {}
  // Draws the button once: with `temporary`, as `pressed` (unless it is
  // disabled), its value then put back.
  virtual void DrawPressedState(bool temporary, bool pressed);
  virtual void ButtonMouseDown(Point16 /*point*/, uint16_t /*modifiers*/) {}
  virtual void ButtonMouseUp(Point16 /*point*/, uint16_t /*modifiers*/) {}
  virtual void DrawButtonContent() {}

  // Makes the view focusable, places the item and sets the value to (on != 0).
  // A button with the push-button look always gets square corners and the
  // inner bevel; others keep the flags given. False when it cannot be placed.
  bool PlaceButton(int16_t itemId, const Rect16& rect, bool on, bool squareCorners, bool noInnerBevel);

  bool HasNoInnerBevel() const { return fNoInnerBevel != 0; }
  bool HasPushButtonLook() const { return fPushButtonLook != 0; }
  bool HasSquareCorners() const { return fSquareCorners != 0; }
  void SetPushButtonLook(bool on) { fPushButtonLook = on ? 1 : 0; }

 protected:
  // Reports a hit to the parent when the button is visible and enabled.
  void ReportHit();
  // Whether the point lies inside the frame; its last row and column count
  // as outside.
  bool FrameHolds(Point16 point) const;

  uint8_t fNoInnerBevel = 0;
  uint8_t fPushButtonLook = 0;
  uint8_t fSquareCorners = 0;
};

class TPushButton : public TButton {
 public:
  // Tracks the press while the mouse button is held: drawn pressed while
  // the mouse is inside; a release outside answers false and reports nothing.
  bool Click(Point16 point, uint16_t modifiers) override;
};

class TToggleButton : public TButton {
 public:
  // Flips between 0 and 1 and reports a hit.
  bool Click(Point16 point, uint16_t modifiers) override;
};

class TRadioButton : public TButton {
 public:
  // Turns the button on (a point inside the frame) and reports a hit.
  bool Click(Point16 point, uint16_t modifiers) override;
  // Sends a double click inside the frame to the group (message 5).
  void DoubleClick(Point16 point, uint16_t modifiers) override;
};
