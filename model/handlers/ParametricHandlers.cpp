#include "model/handlers/ParametricHandlers.h"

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
    case kPluginKindBox:
      return NewGraphicObjectHandler<TParametricBoxLikeHandler>(object);
    case kPluginKindPath:
    case kPluginKind2DPath:
      return NewGraphicObjectHandler<TPluginPathHandler>(object);
    default:
      return nullptr;
  }
}
