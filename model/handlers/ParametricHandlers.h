// The handler classes of plug-in objects (node type 86), one per plug-in
// kind, and the choice between them. What each kind draws, picks and
// regenerates is the plug-in code's; these classes give each kind its own
// class so that the plug-in code can tell them apart and replace their
// operations.
#pragma once

#include "drawing/shapes/RotBoxDataAccessor.h"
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

// Box-like plug-in objects: a box of a length and a width, placed by the
// object's transform (node offset 180). The length and the width are the
// plug-in's "LineLength" and "BoxWidth" parameters, which the plug-in code
// reads and writes (ParametricBoxServices).
class TParametricBoxLikeHandler : public TParametricHandler, public TRotBoxDataAccessor {
 public:
  explicit TParametricBoxLikeHandler(ObjectHandle object)
      : TGraphicObjectHandler(object), TParametricHandler(object) {}

  // Every kind as for plug-in objects; a scaling pass (kind 0) then also
  // scales the box's length and width by the pass's scale factor.
  void ApplyFunctions(int32_t kind, THandlerFunctions& functions) override;

  // The transform, with the length along x and the width along y.
  bool GetRotBoxData(RotBoxData& out) override;
  // Stores the transform, then the length and the width.
  bool SetRotBoxData(const RotBoxData& box) override;
  // top height / 2, left 0, bottom -height / 2, right width.
  WorldRect GetLocalBounds(const RotBoxData& box) override;
};

// PDF page objects: box-like objects that draw their page.
class TPDFPageHandler : public TParametricBoxLikeHandler {
 public:
  explicit TPDFPageHandler(ObjectHandle object)
      : TGraphicObjectHandler(object), TParametricBoxLikeHandler(object) {}
  void Draw() override;
};

// Node offset of a plug-in object's transform.
constexpr long kPluginTransformOffset = 180;

// Services of the plug-in code for the box-like handlers. Null entries: the
// answer beside them.
struct TParametricBoxServices {
  // The box's length and width ("LineLength", "BoxWidth"); false when the
  // plug-in or either parameter is missing. Null: false.
  bool (*getBoxSize)(ObjectHandle object, double* length, double* width) = nullptr;
  bool (*setBoxSize)(ObjectHandle object, double length, double width) = nullptr;
  // PDF page objects, and drawing their page. Null: none, nothing drawn.
  bool (*isPDFPageObject)(ObjectHandle object) = nullptr;
  void (*drawPDFPage)(ObjectHandle object) = nullptr;
};

TParametricBoxServices& ParametricBoxServices();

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
  // Brings the record from the plug-in object layout of an older file
  // (`version`, swapped once when `swap` is set) to the current one; the
  // plug-in object conversion's result.
  int16_t ConvertFromOlderLayout(int16_t version, uint8_t swap);
};

// The handler of a plug-in object by its plug-in kind: 0 and 50 point-like
// (a design-layer viewport's own class when the plug-in code says it is
// one), 10 line-like, 20 box-like (PDF page objects their own class), 30 and
// 40 path. Null for another kind, a
// node that is not a plug-in object or is too small for its kind word, and
// when memory is short.
TGraphicObjectHandler* NewParametricHandler(ObjectHandle object);
