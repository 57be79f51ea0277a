// Small dialog items: static texts (the prompt beside a field, a caption)
// and the separators that the user drags to move a split line.
#pragma once

#include "foundation/platform/ImageCache.h"
#include "foundation/views/CustomWidget.h"
#include "foundation/views/StaticTextDrawing.h"
#include "foundation/views/View.h"

#include <cstdint>

class TTextPromptView : public TDlgView {
 public:
  TTextPromptView() = default;

  // Without a control the view draws its text itself, in its style, grey
  // when disabled: alignment 9 wraps it into the frame left-justified; any
  // other alignment places one line in the frame's 3 x 3 grid.
  void DrawSelf() override;

  // Stores a changed text: a view without a control is invalidated, a
  // control gets the new text. An equal text changes nothing.
  virtual void SetText(const unsigned char* text);
  // Copies the stored text (length-prefixed, 256 bytes).
  virtual void GetText(unsigned char* out) const;

  // Places the item, stores text, alignment and style, registers help and
  // makes the static text control; answers whether the control exists.
  // The style is given as font number, size and face.
  bool PlaceStaticText(int16_t itemId, const Rect16& rect, const unsigned char* text, int32_t alignment,
                       int16_t font, int16_t size, uint8_t face);
  int32_t GetAlignment() const { return fAlignment; }

 protected:
  Str255 fText = {};
  // The text style: font, size and face.
  int16_t fFont = 0;
  int16_t fSize = 0;
  uint8_t fFace = 0;
  int32_t fAlignment = 0;
  uint8_t fAlternateMode = 0;
};


// The notification a separator sends when a drag ends; its data points to
// a TSeparatorMoved.
constexpr int32_t kInterestSeparatorMoved = 11;
struct TSeparatorMoved {
  int16_t offset = 0;
  int16_t itemId = 0;
};

// A thin item dragged along one axis between a smallest and a largest
// offset from its item rectangle.
// An icon drawn at the top-left corner of a custom widget; it shares the
// icon and gives its reference back when it goes.
class TIconView : public TCustomWidget {
 public:
  ~TIconView() override;
  void DrawSelf() override;
  // Stores the flags, takes a reference to the icon and makes the custom
  // widget (no tab stop, no sunken frame); false when it cannot be placed.
  bool PlaceIconView(int16_t itemId, const Rect16& rect, TIconHolder* icon, uint16_t flags);
  TIconHolder* GetIcon() const { return fIcon; }
  uint16_t GetFlags() const { return fFlags; }

 protected:
  uint16_t fFlags = 0;
  TIconHolder* fIcon = nullptr;
};

class TSeparator : public TCustomWidget {
 public:
  explicit TSeparator(bool vertical) : fVertical(vertical) {}
  void MouseMoved(Point16 point, uint16_t modifiers) override;
  // A press begins a drag and the release ends it.
  void MouseDown(Point16 point, uint16_t /*modifiers*/) override { StartDrag(point); }
  void MouseUp(Point16 point, uint16_t /*modifiers*/) override { EndDrag(point); }

  // Begins a drag at a point in the separator's own coordinates; the item
  // rectangle comes from the owning window.
  virtual void StartDrag(Point16 point);
  // Ends a drag: observers get kInterestSeparatorMoved with the final offset.
  virtual void EndDrag(Point16 point);

  void SetOffsetLimits(int16_t smallest, int16_t largest) {
    fSmallestOffset = smallest;
    fLargestOffset = largest;
  }
  bool IsDragging() const { return fDragging != 0; }
  const Rect16& GetCurrentRect() const { return fCurrentRect; }

 protected:
  int16_t OffsetAt(Point16 point) const;

  bool fVertical;
  uint8_t fDragging = 0;
  Point16 fStart;
  int16_t fLargestOffset = 0;
  int16_t fSmallestOffset = 0;
  Rect16 fItemRect;
  Rect16 fCurrentRect;
};

class THorizontalSeparator : public TSeparator {
 public:
  THorizontalSeparator() : TSeparator(false) {}
};

class TVerticalSeparator : public TSeparator {
 public:
  TVerticalSeparator() : TSeparator(true) {}
};
