#include "model/handlers/ParametricHandlers.h"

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

bool TParametricBoxLikeHandler::GetRotBox(TransformMatrix& transform, double& xExtent, double& yExtent) {
  auto getSize = ParametricBoxServices().getBoxSize;
  TransformMatrix stored;
  double length = 0, width = 0;
  if (!ReadNodeField(fObject, kPluginTransformOffset, &stored) || !getSize || !getSize(fObject, &length, &width))
    return false;
  transform = stored;
  xExtent = length;
  yExtent = width;
  return true;
}

bool TParametricBoxLikeHandler::SetRotBox(const TransformMatrix& transform, double xExtent, double yExtent) {
  if (!WriteNodeField(fObject, kPluginTransformOffset, transform)) return false;
  auto setSize = ParametricBoxServices().setBoxSize;
  return setSize && setSize(fObject, xExtent, yExtent);
}

WorldRect TParametricBoxLikeHandler::GetLocalRect(double xExtent, double yExtent) {
  return WorldRect(yExtent / 2, 0, -(yExtent / 2), xExtent);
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
