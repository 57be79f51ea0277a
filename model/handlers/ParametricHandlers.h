// The handler classes of plug-in objects (node type 86), one per plug-in
// kind, and the choice between them. What each kind draws, picks and
// regenerates is the plug-in code's; these classes give each kind its own
// class so that the plug-in code can tell them apart and replace their
// operations.
#pragma once

#include "model/handlers/HandlerClassTree.h"

#include <cstdint>

// Plug-in kinds (the 16-bit kind word of a plug-in object).
enum : int16_t {
  kPluginKindPoint = 0,
  kPluginKindLine = 10,
  kPluginKindBox = 20,
  kPluginKindPath = 30,
  kPluginKind2DPath = 40,
  kPluginKindPoint2 = 50,
};

class TParametricPointLikeHandler : public TParametricHandler {
 public:
  explicit TParametricPointLikeHandler(ObjectHandle object)
      : TGraphicObjectHandler(object), TParametricHandler(object) {}
};

class TParametricLineLikeHandler : public TParametricHandler {
 public:
  explicit TParametricLineLikeHandler(ObjectHandle object)
      : TGraphicObjectHandler(object), TParametricHandler(object) {}
};

class TParametricBoxLikeHandler : public TParametricHandler {
 public:
  explicit TParametricBoxLikeHandler(ObjectHandle object)
      : TGraphicObjectHandler(object), TParametricHandler(object) {}
};

// Path plug-in objects, point-like objects that follow a path.
class TPluginPathHandler : public TParametricPointLikeHandler {
 public:
  explicit TPluginPathHandler(ObjectHandle object)
      : TGraphicObjectHandler(object), TParametricPointLikeHandler(object) {}
};

// Design-layer viewports, which are point-like plug-in objects.
class TDLViewportObjectHandler : public TParametricPointLikeHandler {
 public:
  explicit TDLViewportObjectHandler(ObjectHandle object)
      : TGraphicObjectHandler(object), TParametricPointLikeHandler(object) {}
};

// The handler of a plug-in object by its plug-in kind: 0 and 50 point-like
// (a design-layer viewport's own class when the plug-in code says it is
// one), 10 line-like, 20 box-like, 30 and 40 path. Null for another kind, a
// node that is not a plug-in object or is too small for its kind word, and
// when memory is short.
TGraphicObjectHandler* NewParametricHandler(ObjectHandle object);
