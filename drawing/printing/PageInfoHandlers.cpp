#include "drawing/printing/PageInfoHandlers.h"

#include "host/toolbox/MemoryManager.h"
#include "model/filing/DrawingRecord.h"

#include <new>

namespace {

template <class T>
T ReadOr0(ObjectHandle node, long offset) {
  T value{};
  if (!node || !ReadNodeField(node, offset, &value)) return T{};
  return value;
}

template <class T>
void WriteIfThere(ObjectHandle node, long offset, const T& value) {
  if (node) WriteNodeField(node, offset, value);
}

bool IsSheetLayer(ObjectHandle layer) {
  return GetNodeType(layer) == kLayerNode && ReadOr0<int16_t>(layer, kLayerKindOffset) == 2;
}

}  // namespace

double TNodePageInfoHandler::GetPageSize1() { return ReadOr0<double>(fNode, fOffsets.width); }
double TNodePageInfoHandler::GetPageSize2() { return ReadOr0<double>(fNode, fOffsets.height); }
int16_t TNodePageInfoHandler::GetPageCount1() { return ReadOr0<int16_t>(fNode, fOffsets.pagesAcross); }
int16_t TNodePageInfoHandler::GetPageCount2() { return ReadOr0<int16_t>(fNode, fOffsets.pagesDown); }
bool TNodePageInfoHandler::GetSizedByPages() { return ReadOr0<uint8_t>(fNode, fOffsets.sizedByPages) != 0; }

TPageOrigin TNodePageInfoHandler::GetPageOrigin() {
  TPageOrigin origin;
  origin.h = ReadOr0<double>(fNode, fOffsets.origin);
  origin.v = ReadOr0<double>(fNode, fOffsets.origin + 8);
  return origin;
}

void TNodePageInfoHandler::SetPageSize1(double size) { WriteIfThere(fNode, fOffsets.width, size); }
void TNodePageInfoHandler::SetPageSize2(double size) { WriteIfThere(fNode, fOffsets.height, size); }
void TNodePageInfoHandler::SetPageCount1(int16_t count) { WriteIfThere(fNode, fOffsets.pagesAcross, count); }
void TNodePageInfoHandler::SetPageCount2(int16_t count) { WriteIfThere(fNode, fOffsets.pagesDown, count); }
void TNodePageInfoHandler::SetSizedByPages(bool sized) {
  WriteIfThere(fNode, fOffsets.sizedByPages, uint8_t(sized ? 1 : 0));
}
void TNodePageInfoHandler::SetPageOrigin(double h, double v) {
  // Both values or neither: the pair is one field.
  if (fNode && NodeWithSize(fNode, fOffsets.origin + 16)) {
    WriteNodeField(fNode, fOffsets.origin, h);
    WriteNodeField(fNode, fOffsets.origin + 8, v);
  }
}

HdrPageInfoHandler::HdrPageInfoHandler(ObjectHandle header)
    : TNodePageInfoHandler(GetNodeType(header) == kDocumentHeaderNode ? header : nullptr,
                           {kHeaderPagesAcrossOffset, kHeaderPagesDownOffset, kHeaderDrawingWidthOffset,
                            kHeaderDrawingHeightOffset, kHeaderSizedByPagesOffset, kHeaderPageOriginOffset}) {}

PresentationLayerPageInfoHandler::PresentationLayerPageInfoHandler(ObjectHandle layer)
    : TNodePageInfoHandler(IsSheetLayer(layer) ? layer : nullptr,
                           {kSheetPagesAcrossOffset, kSheetPagesDownOffset, kSheetDrawingWidthOffset,
                            kSheetDrawingHeightOffset, kSheetSizedByPagesOffset, kSheetPageOriginOffset}) {}

ObjectHandle GetHeaderActiveLayer(ObjectHandle header) {
  if (GetNodeType(header) != kDocumentHeaderNode) return nullptr;
  if (gCurrentDrawing && gCurrentDrawing->fDocumentHeader == header) return gCurrentDrawing->fActiveLayer;
  return HandleFromId(ReadOr0<uint32_t>(header, kHeaderActiveLayerOffset));
}

PageInfoHandler* CreatePageInfoHandler(ObjectHandle object) {
  switch (GetNodeType(object)) {
    case kDocumentHeaderNode: {
      const ObjectHandle layer = GetHeaderActiveLayer(object);
      if (IsSheetLayer(layer)) return new (std::nothrow) PresentationLayerPageInfoHandler(layer);
      return new (std::nothrow) HdrPageInfoHandler(object);
    }
    case kLayerNode:
      return IsSheetLayer(object) ? new (std::nothrow) PresentationLayerPageInfoHandler(object) : nullptr;
    default:
      return nullptr;
  }
}
