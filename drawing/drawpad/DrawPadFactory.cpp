#include "drawing/drawpad/DrawPadFactory.h"

namespace {

bool IsGDIKind(int16_t kind) { return kind == kPadKindGDI || kind == kPadKindGDI2 || kind == kPadKindGDI3; }

TDrawPad* NewDeviceOfKind(const TDrawPadDevice& device, uint32_t padKind, int16_t kind) {
  if (!IsGDIKind(kind) || !DrawPadBackEnds().newDevicePad) return nullptr;
  TDrawPadDevice d = device;
  d.kind = padKind;
  return DrawPadBackEnds().newDevicePad(d);
}

}  // namespace

void InitPDFTarget(TPDFTarget* target) {
  if (!target) return;
  target->file.Clear();
  target->saveOption = 0;
  target->maskedPatternOption = 0;
}

void InitPDFTargetFrom(TPDFTarget* target, const TFileIdentifier& file, uint8_t saveOption,
                       uint8_t maskedPatternOption) {
  if (!target) return;
  target->file.Assign(file);
  target->saveOption = saveOption;
  target->maskedPatternOption = maskedPatternOption;
}

bool CopyIdentifierIfValid(const TFileIdentifier& source, TFileIdentifier* destination) {
  if (!source.IsValid()) return false;
  if (destination) destination->Assign(source);
  return true;
}

TDrawPadBackEnds& DrawPadBackEnds() {
  static TDrawPadBackEnds backEnds;
  return backEnds;
}

TDrawPad* TDrawPadFactory::NewDrawPad(const Rect32& bounds, int16_t depth, bool topDown, int16_t kind) const {
  auto make = DrawPadBackEnds().newOffscreen;
  if (!make) return nullptr;
  if (IsGDIKind(kind)) return make(bounds, depth, topDown, false);
  if (kind == kPadKindARGB) return make(bounds, depth, topDown, true);
  return nullptr;
}

TDrawPad* TDrawPadFactory::NewPDFDrawPad(const TDrawPadDevice& device, int16_t kind) {
  if (kind != kPadKindPDFDoc || !DrawPadBackEnds().newPDF) return nullptr;
  TDrawPadDevice d = device;
  d.kind = kPadKindPDF;
  return DrawPadBackEnds().newPDF(d);
}

TDrawPad* TDrawPadFactory::NewPSPrinterDrawPad(const TDrawPadDevice& device, int16_t kind) const {
  return NewDeviceOfKind(device, kPadKindPSPrinter, kind);
}

TDrawPad* TDrawPadFactory::NewPrinterDrawPad(const TDrawPadDevice& device, int16_t kind) const {
  return NewDeviceOfKind(device, kPadKindPrinter, kind);
}

TDrawPad* TDrawPadFactory::NewXPictureDrawPad(const TDrawPadDevice& device, int16_t kind) const {
  return NewDeviceOfKind(device, kPadKindPicture, kind);
}

TDrawPad* TDrawPadFactory::NewWindowDrawPad(const TDrawPadDevice& device, int16_t kind) const {
  return NewDeviceOfKind(device, kPadKindWindow, kind);
}

TDrawPadFactory* GetDrawPadFactory() {
  static TDrawPadFactory* factory = new TDrawPadFactory;
  return factory;
}

TDrawPad* NewDrawPad(const Rect32& bounds, int16_t depth, bool topDown, int16_t kind) {
  return GetDrawPadFactory()->NewDrawPad(bounds, depth, topDown, kind);
}
TDrawPad* NewWindowDrawPad(const TDrawPadDevice& device, int16_t kind) {
  return GetDrawPadFactory()->NewWindowDrawPad(device, kind);
}
TDrawPad* NewPSPrinterDrawPad(const TDrawPadDevice& device, int16_t kind) {
  return GetDrawPadFactory()->NewPSPrinterDrawPad(device, kind);
}
TDrawPad* NewPrinterDrawPad(const TDrawPadDevice& device, int16_t kind) {
  return GetDrawPadFactory()->NewPrinterDrawPad(device, kind);
}
TDrawPad* NewXPictureDrawPad(const TDrawPadDevice& device, int16_t kind) {
  return GetDrawPadFactory()->NewXPictureDrawPad(device, kind);
}
