// The parametric-constraint model of a document window: its geometry and
// dimension lists, the exchange of a dimension's value and the vertex edits
// of dimensions and geometries. Solving is not done here: a model change
// leaves the geometry where it is until the solver comes to the manager.
#pragma once

#include "model/geometry/WorldGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

// Base of the model's geometry records. Copies carry the identifying values
// and leave the solved positions unset (1e100).
class geometry {
 public:
  geometry();
  geometry(const geometry& other);
  geometry& operator=(const geometry&) = delete;
  virtual ~geometry();
  // 0 point, 1 line, 2 circle.
  virtual int Kind() const = 0;
  // Applies a solved transform (2 by 3, row by row) to the owning object;
  // nothing until the solver drives objects.
  virtual void ApplySolvedTransform(const double matrix[6]) { (void)matrix; }
  virtual std::unique_ptr<geometry> Copy() const = 0;
  // Same kind, owner and identifying values.
  virtual bool SameAs(const geometry& other) const;

  // Number of geometry records alive, for leak checks.
  static long LiveCount();

  void* fSolverNode = nullptr;  // null in every copy
  int32_t fOwnerRef = 0;
  int32_t fId = 0;
  std::vector<int16_t> fVertices;  // vertex indices the record depends on
};

class ptDCM : public geometry {
 public:
  int Kind() const override { return 0; }
  std::unique_ptr<geometry> Copy() const override;
  bool SameAs(const geometry& other) const override;
  int32_t fValues[2] = {0, 0};
  uint8_t fBytes[2] = {0, 0};
  WorldPt fPosition{1e100, 1e100};
};

class line : public geometry {
 public:
  int Kind() const override { return 1; }
  std::unique_ptr<geometry> Copy() const override;
  bool SameAs(const geometry& other) const override;
  int32_t fValues[4] = {0, 0, 0, 0};
  uint8_t fBytes[2] = {0, 0};
  WorldPt fStart{1e100, 1e100};
  WorldPt fEnd{1e100, 1e100};
};

class circle : public geometry {
 public:
  int Kind() const override { return 2; }
  std::unique_ptr<geometry> Copy() const override;
  bool SameAs(const geometry& other) const override;
  int16_t fShorts[3] = {0, 0, 0};
  int32_t fValue = 0;
  uint8_t fFixed = 0;  // fixed in the solver
  WorldPt fPoints[3] = {{1e100, 1e100}, {1e100, 1e100}, {1e100, 1e100}};
};

struct TDCMDimension {
  int32_t fKind = 0;
  int32_t fFlags = 0;
  int32_t fId = 0;
  std::unique_ptr<geometry> fFirst;
  std::unique_ptr<geometry> fSecond;
  double fValue = 0;
  int32_t fOptions = 0;
  std::vector<int16_t> fVertices;

  // A copy with copies of both geometry references (`withGeometry`) or
  // without them.
  std::unique_ptr<TDCMDimension> Copy(bool withGeometry = true) const;
  // Same kind, id and options, and the same geometry where both have it.
  bool SameAs(const TDCMDimension& other) const;
};

class WindowConstraintManager {
 public:
  bool AddGeometry(std::unique_ptr<geometry> g);
  // Removes the model's geometry that is the same as `like`; false when none.
  bool RemoveGeometry(const geometry& like);
  const geometry* FindGeometry(const geometry& like) const;
  bool AddDimension(std::unique_ptr<TDCMDimension> d);
  bool RemoveDimension(const TDCMDimension& like);
  TDCMDimension* FindDimension(const TDCMDimension& like);
  // Exchanges the value of the matching dimension with `value`; false when
  // none matches.
  bool ExchangeDimensionValue(const TDCMDimension& like, double& value);
  // Vertex edits of the dimension or geometry with the id: mode 0 inserts
  // the vertex index (higher ones move up) and becomes 1, mode 1 removes it
  // (higher ones move down) and becomes 0, modes 2 and 3 exchange; a vertex
  // index with bit 0x8000 changes nothing in modes 0 and 1. Nothing for an
  // id of 0 or less.
  void EditDimensionVertex(int32_t id, int16_t vertexIndex, int32_t& mode, int32_t value);
  void EditGeometryVertex(int32_t id, int16_t vertexIndex, int32_t& mode, int32_t value);
  // Nothing to solve yet.
  void Solve() {}

  std::vector<std::unique_ptr<geometry>> fGeometries;
  std::vector<std::unique_ptr<TDCMDimension>> fDimensions;
  // Circles fixed in the solver.
  std::vector<const geometry*> fFixed;
};

// The model of a document window (slots 1 to 18), made on demand; null
// outside that range.
WindowConstraintManager* GetWindowConstraintManager(int windowIndex);
// Drops the model of a window slot.
void DestroyWindowConstraintManager(int windowIndex);
