#include "drawing/drawpad/PDFOptionalContent.h"

#include "drawing/drawpad/DrawPad.h"

bool WriteOptionalContent(TDrawPad* pad, const TPDFLayerGroup& root) { return pad && pad->WriteOptionalContent(root); }

void ClearOptionalContent(TDrawPad* pad) {
  if (pad) pad->ClearOptionalContent();
}

TPDFLayerPathScope::TPDFLayerPathScope(TDrawPad* pad, const TXString& name)
    : fPad(pad), fPushed(pad && pad->PushPDFLayerPath(name)) {}

TPDFLayerPathScope::~TPDFLayerPathScope() {
  if (fPushed) fPad->PopPDFLayerPath();
}

TPDFClassLayerScope::TPDFClassLayerScope(TDrawPad* pad, const TXString& name, uint8_t kind)
    : fPad(pad), fOpen(pad && pad->BeginOptionalContent(name, kind)) {}

TPDFClassLayerScope::~TPDFClassLayerScope() {
  if (fOpen) fPad->EndOptionalContent();
}
