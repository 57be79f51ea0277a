// In-memory dialog templates and the measuring services of the dialog layer.
#include "ui/dialogs/DialogTemplate.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/toolbox/ResourceManager.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

int gDialogBaseX = 6;
int gDialogBaseY = 13;

namespace {

hostwin::DialogMeasure* gMeasureDC = nullptr;

// The reference dialog whose font sets the base units.
constexpr short kReferenceDialogId = 171;
constexpr ResType kDialogTemplateType = FourCharCode("DLGT");

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Skips a name-or-ordinal field or a text of a template resource; false when
// it runs past the end.
bool SkipField(const uint8_t* data, size_t size, size_t& pos, bool textOnly, std::u16string* text = nullptr) {
  pos = (pos + 1) & ~size_t(1);
  if (pos + 2 > size) return false;
  const uint16_t first = ReadU16(data + pos);
  if (!textOnly && first == 0xFFFF) {
    pos += 4;
    return pos <= size;
  }
  while (pos + 2 <= size) {
    const uint16_t c = ReadU16(data + pos);
    pos += 2;
    if (c == 0) return true;
    if (text) text->push_back(char16_t(c));
  }
  return false;
}

// The font of the reference dialog resource: point size and face, read from
// its template; 8-point "MS Shell Dlg" when the resource is missing or damaged.
void ReadReferenceFont(int& pointSize, std::string& face) {
  pointSize = 8;
  face = "MS Shell Dlg";
  Handle h = GetResourceHandle(kDialogTemplateType, kReferenceDialogId);
  if (!h || !*h) return;
  const auto* data = reinterpret_cast<const uint8_t*>(*h);
  const size_t size = static_cast<size_t>(GetResourceByteSize(h));
  if (size < 18 || !(ReadU32(data) & hostwin::kDsSetFont)) return;
  size_t pos = 18;
  if (!SkipField(data, size, pos, false) || !SkipField(data, size, pos, false) || !SkipField(data, size, pos, true)) return;
  pos = (pos + 1) & ~size_t(1);
  if (pos + 2 > size) return;
  const int points = ReadU16(data + pos);
  pos += 2;
  std::u16string wide;
  if (!SkipField(data, size, pos, true, &wide) || points <= 0 || points > 72) return;
  pointSize = points;
  face.clear();
  for (char16_t c : wide) face.push_back(c < 0x80 ? char(c) : '?');
}

// Writes little-endian fields into a block (or only counts them).
class TemplateWriter {
 public:
  TemplateWriter(uint8_t* block, bool worstCase) : fBlock(block), fWorstCase(worstCase) {}
  void Align(size_t n) {
    if (fWorstCase) {
      fPos += n - 1;
      return;
    }
    while (fPos % n) Put8(0);
  }
  void Put8(uint8_t v) {
    if (fBlock) fBlock[fPos] = v;
    ++fPos;
  }
  void Put16(uint16_t v) {
    Put8(uint8_t(v));
    Put8(uint8_t(v >> 8));
  }
  void Put32(uint32_t v) {
    Put16(uint16_t(v));
    Put16(uint16_t(v >> 16));
  }
  void PutText(const TXString& text) {
    Align(2);
    std::u16string wide(text.WideLength(), u'\0');
    text.CopyToWide(wide.data());
    for (char16_t c : wide) {
      Put16(c);
      if (c == 0) break;
    }
  }
  void PutNameOrOrdinal(const TXString& name, uint16_t ordinal) {
    if (!name.IsEmpty()) {
      PutText(name);
      return;
    }
    Align(2);
    if (ordinal != 0) {
      Put16(0xFFFF);
      Put16(ordinal);
    } else {
      Put16(0);
    }
  }
  size_t Position() const { return fPos; }

 private:
  uint8_t* fBlock;
  bool fWorstCase;
  size_t fPos = 0;
};

}  // namespace

int16_t SaturateDialogUnits(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// --- items -------------------------------------------------------------------

TDialogItemTemplate::TDialogItemTemplate(uint16_t atom, const char* className, uint32_t style, uint32_t exStyle,
                                         int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t id)
    : fStyle(style),
      fExStyle(exStyle),
      fX(SaturateDialogUnits(x)),
      fY(SaturateDialogUnits(y)),
      fCX(SaturateDialogUnits(cx)),
      fCY(SaturateDialogUnits(cy)),
      fID(static_cast<uint16_t>(id)),
      fClassName(className ? className : ""),
      fClassAtom(className ? 0 : atom) {}

void TDialogItemTemplate::GetSize(int16_t& cx, int16_t& cy) const {
  cx = fCX;
  cy = (fClassAtom == hostwin::kComboBoxAtom) ? 12 : fCY;
}

void TDialogItemTemplate::GetPosition(int16_t& x, int16_t& y) const {
  x = fX;
  y = fY;
}

void TDialogItemTemplate::SetSize(int16_t cx, int16_t cy) {
  fCX = cx;
  fCY = cy;
}

void TDialogItemTemplate::GrowSize(int32_t dx, int32_t dy) {
  fCX = SaturateDialogUnits(int64_t(fCX) + dx);
  fCY = SaturateDialogUnits(int64_t(fCY) + dy);
}

void TDialogItemTemplate::MoveBy(int32_t dx, int32_t dy) {
  fX = SaturateDialogUnits(int64_t(fX) + dx);
  fY = SaturateDialogUnits(int64_t(fY) + dy);
  if (fParent) fParent->MoveItems(SaturateDialogUnits(dx), SaturateDialogUnits(dy), fFirstMember, fEndMember);
}

void TDialogItemTemplate::AttachTo(TXParentView* parent, int32_t first, int32_t end) {
  fParent = dynamic_cast<TDialogTemplate*>(parent);
  fFirstMember = SaturateDialogUnits(first);
  fEndMember = SaturateDialogUnits(end);
}

void TDialogItemTemplate::SetTitle(const TXString& text) {
  fTitle = text;
  fTitle.ConvertMacToWindows();
}

// --- the template ----------------------------------------------------------

TDialogTemplate::TDialogTemplate(bool resizeH, bool resizeV, bool resizable) {
  fStyle = (resizeH || resizeV) ? 0x80CC0084u : 0x80C80084u;
  fSizeGrip = (resizeH || resizeV) ? 1 : (resizable ? 1 : 0);
  // The reference dialog: its font gives the base units and the measuring
  // context of every item factory while this template is compiled.
  if (hostwin::gDialogHost) {
    int points = 8;
    std::string face;
    ReadReferenceFont(points, face);
    fMeasure = hostwin::gDialogHost->CreateMeasure(points, face);
  }
  if (fMeasure) {
    gDialogBaseX = std::max(1, fMeasure->BaseUnitX());
    gDialogBaseY = std::max(1, fMeasure->BaseUnitY());
    gMeasureDC = fMeasure.get();
  }
}

TDialogTemplate::~TDialogTemplate() { ReleaseMeasuring(); }

bool TDialogTemplate::AddItem(TDialogItemTemplate* item) {
  if (!item) return true;
  try {
    fItems.emplace_back(item);
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return false;
  }
  return true;
}

TDialogItemTemplate* TDialogTemplate::FindItem(int16_t id) const {
  for (const auto& item : fItems) {
    if (item->fID == static_cast<uint16_t>(id)) return item.get();
  }
  return nullptr;
}

void TDialogTemplate::MoveItems(int16_t dx, int16_t dy, int32_t first, int32_t end) {
  if (!(0 < first && first < end)) return;
  end = std::min<int32_t>(end, GetItemCount());
  for (int32_t i = first; i < end; ++i) {
    TDialogItemTemplate& item = *fItems[size_t(i)];
    item.fX = SaturateDialogUnits(int64_t(item.fX) + dx);
    item.fY = SaturateDialogUnits(int64_t(item.fY) + dy);
  }
}

void TDialogTemplate::SetDialogSize(int16_t cx, int16_t cy) {
  fCX = cx;
  fCY = cy;
}

void TDialogTemplate::SetTitle(const TXString& text) {
  fTitle = text;
  fTitle.ConvertMacToWindows();
}

bool TDialogTemplate::AddPictureItem(TDialogItemTemplate* item, uintptr_t bitmap) {
  if (!item || !AddItem(item)) return false;
  try {
    fBitmaps.emplace_back(item->fID, bitmap);
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return false;
  }
  return true;
}

void TDialogTemplate::NoteStaticText(int32_t id, int32_t width, const TXString& text) {
  StaticTextRecord& r = fStaticTexts[fStaticTextCount];
  r.id = id;
  r.width = width;
  r.text = text;
  fStaticTextCount = 1;
}

int32_t TDialogTemplate::GetStaticTextId(int index) const { return (index == 0 || index == 1) ? fStaticTexts[index].id : 0; }
int32_t TDialogTemplate::GetStaticTextWidth(int index) const {
  return (index == 0 || index == 1) ? fStaticTexts[index].width : 0;
}
const TXString& TDialogTemplate::GetStaticText(int index) const { return fStaticTexts[(index == 1) ? 1 : 0].text; }

void TDialogTemplate::ReleaseMeasuring() {
  if (fMeasure && gMeasureDC == fMeasure.get()) gMeasureDC = nullptr;
  fMeasure.reset();
}

size_t TDialogTemplate::Walk(uint8_t* block, bool worstCase) const {
  TemplateWriter w(block, worstCase);
  w.Put32(fStyle);
  w.Put32(fExStyle);
  w.Put16(static_cast<uint16_t>(fItems.size()));
  w.Put16(uint16_t(fX));
  w.Put16(uint16_t(fY));
  w.Put16(uint16_t(fCX));
  w.Put16(uint16_t(fCY));
  w.PutNameOrOrdinal(TXString(), 0);  // menu
  w.PutNameOrOrdinal(TXString(), 0);  // window class
  w.PutText(fTitle);
  if (fStyle & hostwin::kDsSetFont) {
    w.Align(2);
    w.Put16(uint16_t(fPointSize));
    w.PutText(fFaceName);
  }
  for (const auto& item : fItems) {
    w.Align(4);
    w.Put32(item->fStyle);
    w.Put32(item->fExStyle);
    w.Put16(uint16_t(item->fX));
    w.Put16(uint16_t(item->fY));
    w.Put16(uint16_t(item->fCX));
    w.Put16(uint16_t(item->fCY));
    w.Put16(item->fID);
    w.PutNameOrOrdinal(item->fClassName, static_cast<uint16_t>(item->fClassAtom));
    w.PutText(item->fTitle);
    w.Align(2);
    w.Put16(0);  // no creation data
  }
  return w.Position();
}

size_t TDialogTemplate::MeasureSize() const { return Walk(nullptr, true); }

size_t TDialogTemplate::WriteTemplate(uint8_t* block) {
  std::stable_sort(fItems.begin(), fItems.end(),
                   [](const auto& a, const auto& b) { return a->fID < b->fID; });
  return Walk(block, false);
}

// --- measuring -------------------------------------------------------------

hostwin::DialogMeasure* GetMeasureContext() { return gMeasureDC; }

int32_t PixelsToDialogUnits(int32_t pixels, bool vertical) {
  const int64_t base = vertical ? gDialogBaseY : gDialogBaseX;
  const int64_t scale = vertical ? 8 : 4;
  const int64_t n = scale * pixels;
  const int64_t q = n / base;
  return static_cast<int32_t>((n % base > 0) ? q + 1 : q);
}

int32_t DialogUnitsToPixels(int32_t units, bool vertical) {
  const int64_t base = vertical ? gDialogBaseY : gDialogBaseX;
  const int64_t scale = vertical ? 8 : 4;
  const int64_t n = int64_t(units) * base;
  const int64_t q = n / scale;
  return static_cast<int32_t>((n % scale > 0) ? q + 1 : q);
}

int32_t MeasureTextWidth(const TXString& text, int fontStyle) {
  if (!gMeasureDC) return 0;
  TXString copy(text);
  const int amp = copy.FindChar('&');
  if (amp >= 0) copy.DeleteRange(unsigned(amp), 1);
  copy.ConvertMacToWindows();
  return gMeasureDC->TextWidth(std::string_view(copy.fText, copy.GetLength()), fontStyle);
}

int32_t MinButtonWidth(const TXString& text) {
  return (text.GetLength() == 1 && (text.fText[0] == '+' || text.fText[0] == '-')) ? 18 : 50;
}

int32_t ButtonWidthForText(const TXString& text) {
  return std::max(PixelsToDialogUnits(MeasureTextWidth(text), false) + 12, MinButtonWidth(text));
}

int32_t ProbeLineCount(const TXString& text, int32_t widthUnits) {
  if (!gMeasureDC) return 0;
  TXString copy(text);
  copy.ConvertMacToWindows();
  return gMeasureDC->WrappedLineCount(std::string_view(copy.fText, copy.GetLength()),
                                      DialogUnitsToPixels(widthUnits, false));
}

bool IsAsianSystemLocale() {
  // The locale of the session's messages and texts, as the system default.
  const char* lang = std::getenv("LC_ALL");
  if (!lang || !*lang) lang = std::getenv("LC_CTYPE");
  if (!lang || !*lang) lang = std::getenv("LANG");
  if (!lang) return false;
  static const char* const kAsian[] = {"zh", "ja", "ko"};
  for (const char* prefix : kAsian) {
    if (std::strncmp(lang, prefix, 2) == 0) return true;
  }
  return false;
}
