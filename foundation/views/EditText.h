// Text items of dialogs: the text view that carries a text style, and the
// edit field over a native edit control with its value-bound kinds. A bound
// field keeps a pointer to the caller's variable (a length-prefixed string,
// a TXString or a double) and exchanges it with the control on request:
// formatted into the control, or read back, parsed and checked. A field
// whose text cannot be read back reports a bad value, which keeps its dialog
// from ending with OK; the variable keeps its value meanwhile.
#pragma once

#include "foundation/strings/TXString.h"
#include "foundation/views/DialogTextStyle.h"
#include "foundation/views/View.h"

#include <cstdint>

class TTextView : public TDlgView {
 public:
  TTextView() = default;
  int16_t GetTextFont() const { return fTextFont; }
  int16_t GetTextSize() const { return fTextSize; }
  uint8_t GetTextFace() const { return fTextFace; }

 protected:
  int16_t fTextFont = 0;
  int16_t fTextSize = 0;
  uint8_t fTextFace = 0;
};

class TEditText : public TTextView {
 public:
  TEditText();
  // The native control goes first, so that it never reaches a view that is gone.
  ~TEditText() override;

  // The user changed the text: it is marked modified and unselected.
  void TextChanged() override;
  void FocusChanged(bool focused) override { SetEditFocusState(focused, false); }
  // The native control shows its own caret.
  void DrawFocusFrame(bool /*on*/) override {}
  void DoubleClick(Point16 point, uint16_t modifiers) override;

  // Characters start to end; an end past the first line selects everything.
  virtual void SetSelection(int16_t start, int16_t end);
  virtual void SelectLine(int16_t line);
  // The native selection, (0, 0) when the control cannot say.
  virtual void GetSelection(int16_t& end, int16_t& start);
  // The length of the first line; 0 without a native control.
  virtual int16_t GetLineLength();
  // Writes the bound value into the control (toControl) or reads it back;
  // false when the text cannot be read as a value. True here: nothing is bound.
  virtual bool ExchangeValue(bool toControl);
  // Gaining the focus tells the parent (a hit); losing it with the text
  // modified commits the edit to the parent.
  virtual void SetEditFocusState(bool focused, bool flag);
  virtual int16_t GetSelectionStart();
  virtual void GetTextRect(Rect16& out) { GetFrame(out); }
  // Takes the keyboard focus for a field that has no native control.
  virtual void TakeFocusWithoutWindow();

  // Places the field and creates its native control inside the rectangle
  // less the margin; a rectangle of one line or less is cut to one line of
  // the style. False when it cannot be placed or the control cannot be made.
  bool PlaceEditText(int16_t itemId, const Rect16& rect, const TEditTextStyle& style);

  bool IsModified() const { return fModified != 0; }
  int16_t GetMaxLength() const { return fMaxLength; }
  int16_t GetMargin() const { return fMargin; }

 protected:
  // Whether the control gets scroll bars (scrolling fields).
  virtual bool WantsScrollBars() const { return false; }
  // The whole text of the control, its lines joined without line breaks,
  // at most `limit` characters (no limit when negative).
  std::string ReadControlText(long limit) const;
  void WriteControlText(const std::string& text);
  // Places the field with at most `maxLength` characters and writes its bound
  // value into it; false when it cannot be placed.
  bool PlaceBoundField(int16_t itemId, const Rect16& rect, int16_t maxLength, const TEditTextStyle& style);

  int16_t fMaxLength = 0;
  uint8_t fModified = 0;
  uint8_t fUnusedByte = 0;
  int16_t fMargin = 0;
};

// An edit field whose native control has scroll bars.
class TScrollingEditText : public TEditText {
 protected:
  bool WantsScrollBars() const override { return true; }
};

// Bound to a length-prefixed string of at most 255 characters.
class TEditStrItem : public TEditText {
 public:
  explicit TEditStrItem(unsigned char* value) : fValue(value) {}
  bool ExchangeValue(bool toControl) override;
  // True when the field is enabled and visible and its text cannot be read back.
  bool HasBadValue() override;

  // Places the field and writes the value into it.
  bool PlaceEditStrItem(int16_t itemId, const Rect16& rect, int16_t maxLength, const TEditTextStyle& style);

 protected:
  // The exchange of the string itself, as the number fields use it.
  bool ExchangeString(bool toControl);

  unsigned char* fValue = nullptr;
  uint8_t fShown = 0;
};

// Bound to a TXString of any length.
class TEditTXStringItem : public TEditText {
 public:
  explicit TEditTXStringItem(TXString* value) : fValue(value) {}
  bool ExchangeValue(bool toControl) override;
  bool HasBadValue() override;
  bool PlaceEditTXStringItem(int16_t itemId, const Rect16& rect, int16_t maxLength, const TEditTextStyle& style);

 protected:
  TXString* fValue = nullptr;
  uint8_t fShown = 0;
};

// The edit field of the script dialogs: a TXString of at most 32,000
// characters in the dialogs' text style.
class TQPEditText : public TEditTXStringItem {
 public:
  explicit TQPEditText(TXString* value) : TEditTXStringItem(value) {}
  bool PlaceQPEditText(int16_t itemId, const Rect16& rect);
};

// Bound to a double shown as a number; the low byte of the digits is the
// precision of the number formatter (0 its default).
class TEditDoubleItem : public TEditStrItem {
 public:
  explicit TEditDoubleItem(double* number);
  bool ExchangeValue(bool toControl) override;
  void SetDigits(int16_t digits) { fDigits = digits; }

 protected:
  int16_t fDigits = 0;
  Str255 fText = {};
  double* fNumber = nullptr;
};

// What the double of a value field holds.
enum : int32_t {
  kEditValueLength = 0,        // a length in the document's units
  kEditValueScaledNumber = 1,  // a number shown multiplied by the scale
  kEditValueAngle = 2,
  kEditValueSecondLength = 3,  // a length shown in the document's second units
};

// Bound to a double shown as a number, a length or an angle. Lengths need an
// open document: without one the exchange fails.
class TModalEditValItem : public TEditStrItem {
 public:
  TModalEditValItem(double* number, double scale);
  bool ExchangeValue(bool toControl) override;
  void SetValueKind(int32_t kind) { fValueKind = kind; }
  int32_t GetValueKind() const { return fValueKind; }

 protected:
  Str255 fText = {};
  double* fNumber = nullptr;
  double fScale = 1;
  int32_t fValueKind = kEditValueScaledNumber;
};

