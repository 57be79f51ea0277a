#include "foundation/views/EditText.h"

#include "foundation/values/LengthFormatter.h"
#include "foundation/values/ValueParsing.h"
#include "sdk/callbacks/ValueTextCallbacks.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

TNativeWindowBinding& B() { return NativeWindowBinding(); }

// The text limit of the script dialogs' edit fields.
constexpr int16_t kScriptFieldLimit = 32000;

void CopyToPascal(const std::string& text, unsigned char* out) {
  const size_t n = std::min<size_t>(text.size(), 255);
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, text.data(), n);
}

std::string FromPascal(const unsigned char* text) {
  return text ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string();
}

}  // namespace

TEditTextStyle& DialogTextStyle() {
  static TEditTextStyle style{0, 0, 3, 0};
  return style;
}

void InitDialogTextStyle(int16_t faceFont, int16_t systemFont, bool doubleByte, int16_t size) {
  const int16_t font = faceFont < 0 || doubleByte ? systemFont : faceFont;
  DialogTextStyle() = TEditTextStyle{font, size, 3, 0};
}

// --- the edit field ---

TEditText::TEditText() { fKind = kViewEditText; }

TEditText::~TEditText() {
  if (fNativeWindow) B().DestroyControl(fNativeWindow);
  SetNativeWindow(nullptr);
}

void TEditText::TextChanged() {
  fModified = 1;
  if (fNativeWindow) B().SetEditSelection(fNativeWindow, -1, 0);
}

void TEditText::DoubleClick(Point16, uint16_t) {
  if (fSuperView) fSuperView->ItemEvent(this, kItemDoubleClick, 0);
}

void TEditText::SetSelection(int16_t start, int16_t end) {
  if (!fNativeWindow) return;
  if (end > GetLineLength()) B().SetEditSelection(fNativeWindow, 0, 0x7FFF);
  else B().SetEditSelection(fNativeWindow, start, end);
}

void TEditText::SelectLine(int16_t line) {
  if (fNativeWindow) B().SelectEditLine(fNativeWindow, line);
}

void TEditText::GetSelection(int16_t& end, int16_t& start) {
  int s = -1, e = -1;
  if (!fNativeWindow || !B().GetEditSelection(fNativeWindow, s, e) || s < 0 || e < 0) {
    end = start = 0;
    return;
  }
  end = int16_t(std::min(e, 32767));
  start = int16_t(std::min(s, 32767));
}

int16_t TEditText::GetLineLength() {
  if (!fNativeWindow) return 0;
  return int16_t(std::min<size_t>(B().EditLine(fNativeWindow, 0).size(), 32767));
}

bool TEditText::ExchangeValue(bool) { return true; }

void TEditText::SetEditFocusState(bool focused, bool) {
  fFocused = focused ? 1 : 0;
  if (!fSuperView) return;
  if (focused) fSuperView->ItemEvent(this, kItemHit, 0);
  else if (fModified) fSuperView->ItemEvent(this, kItemCommit, 0);
}

int16_t TEditText::GetSelectionStart() {
  int s = 0, e = 0;
  if (!fNativeWindow || !B().GetEditSelection(fNativeWindow, s, e) || s < 0) return 0;
  return int16_t(std::min(s, 32767));
}

void TEditText::TakeFocusWithoutWindow() {
  if (fNativeWindow) return;
  if (!CanTakeFocus()) {
    SetFocusOwner(0);
    return;
  }
  if (fFocused) return;
  TPortState port;
  FocusPort();
  fFocused = 1;
  SetFocusedView(this);
  if (fSuperView) fSuperView->ItemEvent(this, kItemGainedFocus, 0);
  SetEditFocusState(true, false);
  DrawFocusFrame(true);
}

bool TEditText::PlaceEditText(int16_t itemId, const Rect16& rect, const TEditTextStyle& style) {
  fAnchor = kAnchorTopLeft;
  fCanTakeFocus = 1;
  fMargin = style.margin;
  const int lineHeight = B().TextLineHeight(style.font, style.size, style.face);
  const int lines = lineHeight > 0 ? (rect.bottom - rect.top) / lineHeight : 0;
  Rect16 frame = rect;
  if (lines <= 1) frame.bottom = int16_t(frame.top + 2 * fMargin + lineHeight);
  if (!PlaceItem(itemId, frame)) return false;
  fKind = kViewEditText;
  fTextFont = style.font;
  fTextSize = style.size;
  fTextFace = style.face;
  Rect16 inner{int16_t(frame.top + fMargin), int16_t(frame.left + fMargin), int16_t(frame.bottom - fMargin),
               int16_t(frame.right - fMargin)};
  const bool multiLine = lines >= 2;
  const TNativeWindow control =
      B().CreateEditText(GetParentNativeWindow(this), inner, this, multiLine, WantsScrollBars(), multiLine);
  if (!control) return false;
  SetNativeWindow(control);
  SetFrame(inner);
  B().SetEditTextLimit(control, fMaxLength);
  return true;
}

std::string TEditText::ReadControlText(long limit) const {
  std::string text;
  if (!fNativeWindow) return text;
  const int lines = B().EditLineCount(fNativeWindow);
  for (int line = 0; line < lines; ++line) {
    if (limit >= 0 && long(text.size()) >= limit) break;
    std::string part = B().EditLine(fNativeWindow, line);
    if (limit >= 0) part.resize(std::min<size_t>(part.size(), size_t(limit) - text.size()));
    text += part;
  }
  return text;
}

void TEditText::WriteControlText(const std::string& text) {
  if (fNativeWindow) B().SetEditText(fNativeWindow, text);
}

bool TEditText::PlaceBoundField(int16_t itemId, const Rect16& rect, int16_t maxLength, const TEditTextStyle& style) {
  fMaxLength = maxLength;
  if (!PlaceEditText(itemId, rect, style)) return false;
  ExchangeValue(true);
  return true;
}

// --- fields bound to texts ---

bool TEditStrItem::ExchangeString(bool toControl) {
  if (!fNativeWindow) return true;
  if (toControl) {
    WriteControlText(FromPascal(fValue));
    fModified = 0;
    return true;
  }
  const std::string text = ReadControlText(255);
  if (fValue) CopyToPascal(text, fValue);
  return true;
}

bool TEditStrItem::ExchangeValue(bool toControl) { return ExchangeString(toControl); }

bool TEditStrItem::HasBadValue() { return !IsDisabled() && IsVisible() && !ExchangeValue(false); }

bool TEditStrItem::PlaceEditStrItem(int16_t itemId, const Rect16& rect, int16_t maxLength,
                                    const TEditTextStyle& style) {
  if (!PlaceBoundField(itemId, rect, maxLength, style)) return false;
  fShown = 1;
  return true;
}

bool TEditTXStringItem::ExchangeValue(bool toControl) {
  if (!fNativeWindow || !fValue) return true;
  if (toControl) {
    WriteControlText(std::string(fValue->CharAt(0, true), fValue->GetLength()));
    fModified = 0;
    return true;
  }
  fValue->Clear();
  const std::string text = ReadControlText(-1);
  // A text that cannot be held leaves the string empty; the string raises
  // the memory-error flag.
  if (!text.empty() && !fValue->Assign(text.data(), text.size())) fValue->Clear();
  return true;
}

bool TEditTXStringItem::HasBadValue() { return !IsDisabled() && IsVisible() && !ExchangeValue(false); }

bool TEditTXStringItem::PlaceEditTXStringItem(int16_t itemId, const Rect16& rect, int16_t maxLength,
                                              const TEditTextStyle& style) {
  if (!PlaceBoundField(itemId, rect, maxLength, style)) return false;
  fShown = 1;
  return true;
}

bool TQPEditText::PlaceQPEditText(int16_t itemId, const Rect16& rect) {
  return PlaceEditTXStringItem(itemId, rect, kScriptFieldLimit, DialogTextStyle());
}

// --- fields bound to numbers ---

TEditDoubleItem::TEditDoubleItem(double* number) : TEditStrItem(nullptr), fNumber(number) { fValue = fText; }

bool TEditDoubleItem::ExchangeValue(bool toControl) {
  if (toControl) {
    TXString text;
    FormatNumberSDK(0, int16_t(fDigits & 0xFF), fNumber ? *fNumber : 0.0, text);
    text.CopyToStr255(fText);
    fModified = 0;
    return ExchangeString(true);
  }
  if (!fModified) return true;
  ExchangeString(false);
  double value = 0;
  if (!ParseNumberText(fText, &value, true) || !IsFiniteNumber(value)) return false;
  if (fNumber) *fNumber = value;
  fModified = 0;
  return true;
}

TModalEditValItem::TModalEditValItem(double* number, double scale)
    : TEditStrItem(nullptr), fNumber(number), fScale(scale) {
  fValue = fText;
}

bool TModalEditValItem::ExchangeValue(bool toControl) {
  const bool second = fValueKind == kEditValueSecondLength;
  const bool isLength = fValueKind == kEditValueLength || second;
  const TValueDocumentHooks& document = ValueDocumentHooks();
  const TUnitsRecord* primary = document.units ? document.units(0) : nullptr;
  // Lengths and angles are read and shown in the document's units: without
  // a document they cannot be exchanged. Plain numbers need none.
  if (!primary && fValueKind != kEditValueScaledNumber) return false;
  const int16_t selector = second ? 1 : 0;
  double ratio = 1;
  if (second) {
    const TUnitsRecord* secondUnits = document.units(1);
    if (!secondUnits) return false;
    if (primary->lengthFactor != 0 && secondUnits->lengthFactor != 0)
      ratio = primary->lengthFactor / secondUnits->lengthFactor;
  }
  const double value = fNumber ? *fNumber : 0.0;
  if (toControl) {
    std::string text;
    bool ok = true;
    if (fValueKind == kEditValueScaledNumber) {
      TXString number;
      FormatNumberSDK(0, 5, value * fScale, number);
      text.assign(number.CharAt(0, true), number.GetLength());
    } else if (fValueKind == kEditValueAngle) {
      TXString angle;
      FormatAngleSDK(value, angle);
      text.assign(angle.CharAt(0, true), angle.GetLength());
    } else if (isLength) {
      ok = FormatLengthInUnits(value, &text, selector);
    }
    CopyToPascal(text, fText);
    ExchangeString(true);
    if (ok) fModified = 0;
    return ok;
  }
  if (!fModified) return true;
  ExchangeString(false);
  double read = 0;
  bool ok = false;
  if (fValueKind == kEditValueScaledNumber) {
    ok = ParseNumberText(fText, &read, true) && IsFiniteNumber(read);
    if (ok && fScale != 0) read /= fScale;
  } else if (fValueKind == kEditValueAngle) {
    TXString angle(fText);
    ok = ParseAngleSDK(angle, read);
  } else if (isLength) {
    ok = ParseDimensionText(fText, &read, 0, selector);
    // The lexer reads in the primary units' factor.
    read *= ratio;
  }
  if (!ok) return false;
  if (fNumber) *fNumber = read;
  fModified = 0;
  return true;
}
