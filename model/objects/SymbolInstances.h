// Creation of symbol instances: the node (type 15) that places a symbol
// definition with its own transform and scale. Linking the new node into a
// layer or container is the caller's.
#pragma once

#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Record layout of a symbol instance (file-format offsets).
constexpr long kSymbolNodeSize = 228;
constexpr long kSymbolField94Offset = 94;         // 32-bit, 0 at creation
constexpr long kSymbolTransformOffset = 98;       // placement: 12 doubles
constexpr long kSymbolScaleOffset = 194;          // symbol scale (double)
constexpr long kSymbolScaleTypeOffset = 202;      // scale type byte
constexpr long kSymbolScaleXOffset = 204;         // x, y, z scale factors (doubles)
constexpr long kSymbolScaleYOffset = 212;
constexpr long kSymbolScaleZOffset = 220;

// Definition flag byte: new instances go into the definition's class. The
// byte after it is the definition's kind (1 in 3D space, 2 hybrid).
constexpr long kSymbolDefFlagsOffset = 144;
constexpr uint8_t kSymbolDefInsertInOwnClass = 0x10;
constexpr long kSymbolDefKindOffset = 145;
// Attached records of a definition that its instances get copies of.
constexpr int kSymbolRecordNode = 48;

// A new, selected symbol instance of the definition in the active class,
// with line style 2, no fill, the document's current fill and pen colour
// pairs and those
// attributes not by class. Placement: the transform when given, else a
// rotation by `angle` degrees about z followed by a move to (point, height).
// Copies of the definition's record attachments (type 48) are attached. Its
// bounds are computed (or, during a purge scan, it is marked for it). Null
// when memory is short or the definition is null.
ObjectHandle NewSymbolInstance(const WorldPt& point, double height, double angle, const TransformMatrix* transform,
                               ObjectHandle definition);
ObjectHandle NewSymbolInstanceAt(const WorldPt& point, double height, double angle, ObjectHandle definition,
                                 const TransformMatrix* transform);
// With the transform alone (required; null answers null): height 0, angle 0
// and the unset point.
ObjectHandle NewSymbolInstanceWithTransform(const TransformMatrix* transform, ObjectHandle definition);

// The placement of an instance; false (identity) for anything else.
bool GetSymbolInstanceTransform(ObjectHandle instance, TransformMatrix& out);

// Services of subsystems above the object model. Null entries: see beside.
struct TSymbolInstanceServices {
  // Plug-in interface: set an object's transform (null: stored in the node).
  void (*setObjectTransform)(ObjectHandle object, const TransformMatrix& m) = nullptr;
  // Purge scan and bounds refresh (null: no scan; the bounds calculator is
  // not present and the bounds stay empty).
  bool (*isPurgeScanActive)() = nullptr;
  void (*setPurgeScanMark)(ObjectHandle object, bool on) = nullptr;
  void (*recalcObjectBounds)(ObjectHandle object) = nullptr;
};
TSymbolInstanceServices& SymbolInstanceServices();
