// Undo primitives that keep the current window's parametric-constraint model
// in step with undo and redo. Four add or remove a geometry or a dimension
// and keep their own copy of it; three hand an edit (a dimension's value, a
// vertex index change of a dimension or a geometry) back to the model, which
// reverses it.
#pragma once

#include "model/undo/UndoPrimitive.h"
#include "modeling/constraints/ConstraintModel.h"

#include <memory>

class TUndoAddGeometryToDCMPrimitive : public TUndoPrimitive {
 public:
  explicit TUndoAddGeometryToDCMPrimitive(const geometry& g);
  void Swap() override;
  std::unique_ptr<geometry> fCopy;
  int32_t fInModel = 1;

 protected:
  void SwapDirection(bool addWhenInModel);
};

class TUndoRemoveGeometryFromDCMPrimitive : public TUndoAddGeometryToDCMPrimitive {
 public:
  explicit TUndoRemoveGeometryFromDCMPrimitive(const geometry& g) : TUndoAddGeometryToDCMPrimitive(g) {}
  void Swap() override;
};

class TUndoAddDimensionToDCMPrimitive : public TUndoPrimitive {
 public:
  explicit TUndoAddDimensionToDCMPrimitive(const TDCMDimension& d);
  void Swap() override;
  std::unique_ptr<TDCMDimension> fCopy;
  int32_t fInModel = 1;

 protected:
  void SwapDirection(bool addWhenInModel);
};

class TUndoRemoveDimensionFromDCMPrimitive : public TUndoAddDimensionToDCMPrimitive {
 public:
  explicit TUndoRemoveDimensionFromDCMPrimitive(const TDCMDimension& d) : TUndoAddDimensionToDCMPrimitive(d) {}
  void Swap() override;
};

class TUndoBeforeEditDCMDimensionValuePrimitive : public TUndoPrimitive {
 public:
  TUndoBeforeEditDCMDimensionValuePrimitive(const TDCMDimension& d, double valueBefore);
  void Swap() override;
  std::unique_ptr<TDCMDimension> fCopy;
  double fValue = 0;
};

class TUndoEditDCMDimensionVertexPrimitive : public TUndoPrimitive {
 public:
  TUndoEditDCMDimensionVertexPrimitive(int32_t id, int16_t vertexIndex, int32_t mode, int32_t value);
  ~TUndoEditDCMDimensionVertexPrimitive() override;
  void Swap() override;
  int32_t fId = 0;
  int16_t fVertexIndex = 0;
  int32_t fMode = 0;
  int32_t fValue = 0;

 protected:
  virtual void Edit(WindowConstraintManager& manager);
};

class TUndoEditDCMGeometryPrimitive : public TUndoEditDCMDimensionVertexPrimitive {
 public:
  using TUndoEditDCMDimensionVertexPrimitive::TUndoEditDCMDimensionVertexPrimitive;

 protected:
  void Edit(WindowConstraintManager& manager) override;
};
