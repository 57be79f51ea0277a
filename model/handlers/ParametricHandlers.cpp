#include "model/handlers/ParametricHandlers.h"

#include "model/filing/convert/SymbolConverters.h"

#include "modeling/segmentation/HandlerFunctions.h"

TParametricBoxServices& ParametricBoxServices() {
  static TParametricBoxServices services;
  return services;
}

void TParametricBoxLikeHandler::ApplyFunctions(int32_t kind, THandlerFunctions& functions) {
  TParametricHandler::ApplyFunctions(kind, functions);
  if (kind != kFunctionsLengths) return;
  TParametricBoxServices& services = ParametricBoxServices();
  double length = 0, width = 0;
  if (!services.getBoxSize || !services.setBoxSize || !services.getBoxSize(fObject, &length, &width)) return;
  const double factor = functions.ScaleFactor();
  services.setBoxSize(fObject, length * factor, width * factor);
}

bool TParametricBoxLikeHandler::GetRotBoxData(RotBoxData& out) {
  auto getSize = ParametricBoxServices().getBoxSize;
  TransformMatrix stored;
  double length = 0, width = 0;
  if (!ReadNodeField(fObject, kPluginTransformOffset, &stored) || !getSize || !getSize(fObject, &length, &width))
    return false;
  out.transform = stored;
  out.width = length;
  out.height = width;
  return true;
}

bool TParametricBoxLikeHandler::SetRotBoxData(const RotBoxData& box) {
  if (!WriteNodeField(fObject, kPluginTransformOffset, box.transform)) return false;
  auto setSize = ParametricBoxServices().setBoxSize;
  return setSize && setSize(fObject, box.width, box.height);
}

WorldRect TParametricBoxLikeHandler::GetLocalBounds(const RotBoxData& box) {
  return WorldRect(box.height / 2, 0, -(box.height / 2), box.width);
}

void TPDFPageHandler::Draw() {
  if (auto draw = ParametricBoxServices().drawPDFPage) draw(fObject);
}

TGraphicObjectHandler* NewParametricHandler(ObjectHandle object) {
  int16_t kind = -1;
  if (GetNodeType(object) != kPluginObjectNode || !ReadNodeField(object, kPluginKindOffset, &kind)) return nullptr;
  switch (kind) {
    case kPluginKindPoint:
    case kPluginKindPoint2: {
      auto isViewport = HandlerServices().isDesignLayerViewportPlugin;
      if (isViewport && isViewport(object)) return NewGraphicObjectHandler<TDLViewportObjectHandler>(object);
      return NewGraphicObjectHandler<TParametricPointLikeHandler>(object);
    }
    case kPluginKindLine:
      return NewGraphicObjectHandler<TParametricLineLikeHandler>(object);
    case kPluginKindBox: {
      auto isPDF = ParametricBoxServices().isPDFPageObject;
      if (isPDF && isPDF(object)) return NewGraphicObjectHandler<TPDFPageHandler>(object);
      return NewGraphicObjectHandler<TParametricBoxLikeHandler>(object);
    }
    case kPluginKindPath:
    case kPluginKind2DPath:
      return NewGraphicObjectHandler<TPluginPathHandler>(object);
    default:
      return nullptr;
  }
}

int16_t TDLViewportObjectHandler::ConvertFromOlderLayout(int16_t version, uint8_t swap) {
  return ConvertPluginObject(version, swap, fObject);
}
