// Buttons of the framework: views with a value (0 off, 1 on, 2 mixed) that
// report clicks to their parent as item messages (hit; radio buttons also a
// double click). Push buttons track the press while the mouse is held,
// toggle buttons flip their value, radio buttons turn themselves on.
#pragma once

#include "foundation/platform/ImageCache.h"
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
  // The face for the frame in the button's state, then its content.
  void DrawSelf() override;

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
  // Draws the face and the content into a rectangle of the current port in
  // a state (up 0, down 1, mixed 2, disabled 255).
  void DrawFace(const Rect16& rect, uint8_t state);
  // The state the button shows: disabled, its value 1 (down) or 2 (mixed), else up.
  uint8_t FaceState() const;

 protected:
  // Reports a hit to the parent when the button is visible and enabled.
  void ReportHit();
  // The click of a native control: a hit when the control is there, visible
  // and enabled.
  bool ReportNativeClick();
  // Makes the native control with `make` (given the parent window and the
  // frame, which it may change) and takes its frame.
  template <class Make>
  bool MakeNativeControl(const Rect16& rect, Make make) {
    Rect16 frame = rect;
    if (!make(GetParentNativeWindow(this), frame)) return false;
    SetFrame(frame);
    return true;
  }
  // Whether the point lies inside the frame; its last row and column count
  // as outside.
  bool FrameHolds(Point16 point) const;

  uint8_t fNoInnerBevel = 0;
  uint8_t fPushButtonLook = 0;
  uint8_t fSquareCorners = 0;
  // Where and in which state the face is being drawn, for DrawButtonContent.
  Rect16 fFaceRect;
  uint8_t fFaceState = 0;
};

// The icon of an icon button: a shared reference and its alignment in the face.
class TButtonIcon {
 public:
  TButtonIcon() = default;
  ~TButtonIcon() { ReleaseSharedIconRef(&fIcon); }
  TButtonIcon(const TButtonIcon&) = delete;
  TButtonIcon& operator=(const TButtonIcon&) = delete;
  void Set(TIconHolder* icon, uint16_t alignment) {
    SetSharedIconRef(&fIcon, icon);
    fAlignment = alignment;
  }
  TIconHolder* Icon() const { return fIcon; }
  uint16_t Alignment() const { return fAlignment; }

 private:
  TIconHolder* fIcon = nullptr;
  uint16_t fAlignment = 0;
};

class TPushButton : public TButton {
 public:
  // Tracks the press while the mouse button is held: drawn pressed while
  // the mouse is inside; a release outside answers false and reports nothing.
  bool Click(Point16 point, uint16_t modifiers) override;
};

// A push button that shows an icon in a face the framework draws over an
// owner-drawn native button.
class TIconPushButton : public TPushButton {
 public:
  // The native button goes before the icon.
  ~TIconPushButton() override;
  void DrawButtonContent() override;
  // Places the button, shares the icon, registers its help and makes the
  // owner-drawn native button; false when it cannot be placed or made.
  bool PlaceIconPushButton(int16_t itemId, const Rect16& rect, TIconHolder* icon, bool on, bool square,
                           uint16_t alignment, bool noInnerBevel);
  TIconHolder* GetIcon() const { return fIcon.Icon(); }

 protected:
  TButtonIcon fIcon;
};

class TToggleButton : public TButton {
 public:
  // Flips between 0 and 1 and reports a hit.
  bool Click(Point16 point, uint16_t modifiers) override;
};

class TRadioButton : public TButton {
 public:
  // With a native button, the value is its check: setting stores the value
  // and checks the native button for 1 (the control redraws itself).
  void SetValue(int32_t value) override;
  int32_t GetValue() const override;
  // Turns the button on (a point inside the frame) and reports a hit.
  bool Click(Point16 point, uint16_t modifiers) override;
  // Sends a double click inside the frame to the group (message 5).
  void DoubleClick(Point16 point, uint16_t modifiers) override;
};

// A radio button that shows an icon in a face the framework draws over an
// owner-drawn native radio button.
class TIconRadioButton : public TRadioButton {
 public:
  ~TIconRadioButton() override;
  void DrawButtonContent() override;
  // As an icon push button, and the native check follows the value.
  bool PlaceIconRadioButton(int16_t itemId, const Rect16& rect, TIconHolder* icon, bool on, bool square,
                            uint16_t alignment, bool noInnerBevel);
  TIconHolder* GetIcon() const { return fIcon.Icon(); }

 protected:
  TButtonIcon fIcon;
};

// Buttons drawn by native controls: the control draws and tracks itself; a
// click that reaches the view reports a hit while the control is visible
// and enabled. Titles are length-prefixed, in the internal character set;
// "&" marks the mnemonic.
class TTextPushButton : public TPushButton {
 public:
  // The native button draws itself.
  void DrawSelf() override {}
  bool Click(Point16 point, uint16_t modifiers) override;
  bool GetTitle(unsigned char* out) override;
  // Places the button with the push-button look, stores the title (at most
  // 31 characters) and the text style, registers its help and makes the
  // native push button: item 1 becomes its dialog's OK button, item 2 its
  // cancel button. False when it cannot be placed or made.
  bool PlaceTextPushButton(int16_t itemId, const Rect16& rect, const unsigned char* title, int16_t font,
                           int16_t size, uint8_t face);
  // The button that Return presses (set before placing).
  void SetDefaultButton(bool on) { fDefaultButton = on ? 1 : 0; }
  bool IsDefaultButton() const { return fDefaultButton != 0; }

 protected:
  unsigned char fTitle[32] = {};
  int16_t fFont = 0;
  int16_t fSize = 0;
  uint8_t fFace = 0;
  uint8_t fDefaultButton = 0;
};

class TMacCheckBox : public TToggleButton {
 public:
  // The native button draws itself.
  void DrawSelf() override {}
  bool Click(Point16 point, uint16_t modifiers) override;
  // Stores the value and sets the native check: 0, 1 or 2 (mixed); other
  // values leave it off.
  void SetValue(int32_t value) override;
  // The native check when there is a control.
  int32_t GetValue() const override;
  bool PlaceCheckBox(int16_t itemId, const Rect16& rect, const unsigned char* title, bool on, bool threeStates);
};

class TMacRadioButton : public TRadioButton {
 public:
  // The native button draws itself.
  void DrawSelf() override {}
  bool Click(Point16 point, uint16_t modifiers) override;
  bool GetTitle(unsigned char* out) override;
  bool PlaceRadioButton(int16_t itemId, const Rect16& rect, const unsigned char* title, bool on);

 protected:
  unsigned char fTitle[256] = {};
};
