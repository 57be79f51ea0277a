// Symbol instances (node type 15, 228 bytes) as output and bounds read them:
// the definition they name and whether they are scaled.
#pragma once

#include "model/geometry/Transform.h"
#include "model/objects/NodeRecord.h"
#include "model/objects/SymbolInstances.h"

// Scale modes answered by GetSymbolInstanceScaling.
enum : int16_t {
  kSymbolNotScaled = 0,
  kSymbolScaledUniformly = 1,  // the three factors are equal
  kSymbolScaledPerAxis = 2,
};

struct SymbolScaling {
  int16_t mode = kSymbolNotScaled;
  double factors[3] = {1, 1, 1};
};

// The definition the instance names (its reference number looked up, it must
// be a symbol definition, type 16) and its scaling. Answers whether the
// instance is scaled (a factor differs from 1 by more than 1e-6). A node that
// is not a symbol instance, or whose definition cannot be found, gives a null
// definition and false. Factors that are not finite count as 1.
bool GetSymbolInstanceScaling(ObjectHandle instance, ObjectHandle* definition, SymbolScaling* scaling = nullptr);

// The instance's placement transform; false (out the identity) for anything
// that is not a symbol instance holding one.
bool GetSymbolPlacement(ObjectHandle instance, TransformMatrix& out);
