#include "modeling/constraints/ConstraintModel.h"

#include <algorithm>
#include <array>

namespace {

long gLiveGeometry = 0;

void EditVertices(std::vector<int16_t>& vertices, int16_t vertexIndex, int32_t& mode, int32_t value) {
  (void)value;
  if (mode == 0 || mode == 1) {
    if (vertexIndex & 0x8000) return;
    if (mode == 0) {
      for (int16_t& v : vertices)
        if (v >= vertexIndex) ++v;
      vertices.insert(std::upper_bound(vertices.begin(), vertices.end(), vertexIndex), vertexIndex);
      mode = 1;
    } else {
      auto it = std::find(vertices.begin(), vertices.end(), vertexIndex);
      if (it != vertices.end()) vertices.erase(it);
      for (int16_t& v : vertices)
        if (v > vertexIndex) --v;
      mode = 0;
    }
  } else if (mode == 2 || mode == 3) {
    mode = mode == 2 ? 3 : 2;
  }
}

std::array<std::unique_ptr<WindowConstraintManager>, 18>& Managers() {
  static std::array<std::unique_ptr<WindowConstraintManager>, 18> managers;
  return managers;
}

}  // namespace

geometry::geometry() { ++gLiveGeometry; }
geometry::geometry(const geometry& other)
    : fSolverNode(nullptr), fOwnerRef(other.fOwnerRef), fId(other.fId), fVertices(other.fVertices) {
  ++gLiveGeometry;
}
geometry::~geometry() { --gLiveGeometry; }
long geometry::LiveCount() { return gLiveGeometry; }

bool geometry::SameAs(const geometry& other) const {
  return Kind() == other.Kind() && fOwnerRef == other.fOwnerRef && fId == other.fId;
}

std::unique_ptr<geometry> ptDCM::Copy() const {
  auto c = std::make_unique<ptDCM>(*this);
  c->fPosition = WorldPt(1e100, 1e100);
  return c;
}
bool ptDCM::SameAs(const geometry& other) const {
  const auto* o = dynamic_cast<const ptDCM*>(&other);
  return o && geometry::SameAs(other) && std::equal(fValues, fValues + 2, o->fValues) &&
         std::equal(fBytes, fBytes + 2, o->fBytes);
}

std::unique_ptr<geometry> line::Copy() const {
  auto c = std::make_unique<line>(*this);
  c->fStart = c->fEnd = WorldPt(1e100, 1e100);
  return c;
}
bool line::SameAs(const geometry& other) const {
  const auto* o = dynamic_cast<const line*>(&other);
  return o && geometry::SameAs(other) && std::equal(fValues, fValues + 4, o->fValues) &&
         std::equal(fBytes, fBytes + 2, o->fBytes);
}

std::unique_ptr<geometry> circle::Copy() const {
  auto c = std::make_unique<circle>(*this);
  for (WorldPt& p : c->fPoints) p = WorldPt(1e100, 1e100);
  return c;
}
bool circle::SameAs(const geometry& other) const {
  const auto* o = dynamic_cast<const circle*>(&other);
  return o && geometry::SameAs(other) && std::equal(fShorts, fShorts + 3, o->fShorts) && fValue == o->fValue;
}

std::unique_ptr<TDCMDimension> TDCMDimension::Copy(bool withGeometry) const {
  auto d = std::make_unique<TDCMDimension>();
  d->fKind = fKind;
  d->fFlags = fFlags;
  d->fId = fId;
  d->fValue = fValue;
  d->fOptions = fOptions;
  d->fVertices = fVertices;
  if (withGeometry) {
    if (fFirst) d->fFirst = fFirst->Copy();
    if (fSecond) d->fSecond = fSecond->Copy();
  }
  return d;
}

bool TDCMDimension::SameAs(const TDCMDimension& other) const {
  if (fKind != other.fKind || fId != other.fId || fOptions != other.fOptions) return false;
  if (fFirst && other.fFirst && !fFirst->SameAs(*other.fFirst)) return false;
  if (fSecond && other.fSecond && !fSecond->SameAs(*other.fSecond)) return false;
  return true;
}

bool WindowConstraintManager::AddGeometry(std::unique_ptr<geometry> g) {
  if (!g) return false;
  if (auto* c = dynamic_cast<circle*>(g.get()); c && c->fFixed) fFixed.push_back(g.get());
  fGeometries.push_back(std::move(g));
  return true;
}

bool WindowConstraintManager::RemoveGeometry(const geometry& like) {
  for (auto it = fGeometries.begin(); it != fGeometries.end(); ++it)
    if ((*it)->SameAs(like)) {
      fFixed.erase(std::remove(fFixed.begin(), fFixed.end(), it->get()), fFixed.end());
      fGeometries.erase(it);
      return true;
    }
  return false;
}

const geometry* WindowConstraintManager::FindGeometry(const geometry& like) const {
  for (const auto& g : fGeometries)
    if (g->SameAs(like)) return g.get();
  return nullptr;
}

bool WindowConstraintManager::AddDimension(std::unique_ptr<TDCMDimension> d) {
  if (!d) return false;
  fDimensions.push_back(std::move(d));
  return true;
}

bool WindowConstraintManager::RemoveDimension(const TDCMDimension& like) {
  for (auto it = fDimensions.begin(); it != fDimensions.end(); ++it)
    if ((*it)->SameAs(like)) {
      fDimensions.erase(it);
      return true;
    }
  return false;
}

TDCMDimension* WindowConstraintManager::FindDimension(const TDCMDimension& like) {
  for (auto& d : fDimensions)
    if (d->SameAs(like)) return d.get();
  return nullptr;
}

bool WindowConstraintManager::ExchangeDimensionValue(const TDCMDimension& like, double& value) {
  TDCMDimension* d = FindDimension(like);
  if (!d) return false;
  std::swap(d->fValue, value);
  Solve();
  return true;
}

void WindowConstraintManager::EditDimensionVertex(int32_t id, int16_t vertexIndex, int32_t& mode, int32_t value) {
  if (id <= 0) return;
  for (auto& d : fDimensions)
    if (d->fId == id) {
      EditVertices(d->fVertices, vertexIndex, mode, value);
      return;
    }
}

void WindowConstraintManager::EditGeometryVertex(int32_t id, int16_t vertexIndex, int32_t& mode, int32_t value) {
  if (id <= 0) return;
  for (auto& g : fGeometries)
    if (g->fId == id) {
      EditVertices(g->fVertices, vertexIndex, mode, value);
      return;
    }
}

WindowConstraintManager* GetWindowConstraintManager(int index) {
  if (index < 1 || index > 18) return nullptr;
  auto& slot = Managers()[size_t(index - 1)];
  if (!slot) slot = std::make_unique<WindowConstraintManager>();
  return slot.get();
}

void DestroyWindowConstraintManager(int windowIndex) {
  if (windowIndex >= 1 && windowIndex <= 18) Managers()[size_t(windowIndex - 1)].reset();
}
