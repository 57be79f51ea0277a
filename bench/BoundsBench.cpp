// Bounds of a large drawing: 100,000 mixed objects (rectangles, polygons,
// groups of ten, symbols) computed from scratch, and the work after one object
// moved: the object and its group recomputed and the layer updated from
// them, the same with the whole layer gathered again, or the object alone
// with its containers grown to hold it.
#include "bench/BenchDocument.h"
#include "bench/BenchRatio.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/bounds/BoundsGeometry.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/SymbolInstances.h"
#include "model/objects/TypedCreators.h"
#include "model/objects/Walkers.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kObjects = 100'000;
constexpr int32_t kDefinitionRef = 42;

ObjectHandle gDefinition = nullptr;
ObjectHandle LookUp(int32_t ref) { return ref == kDefinitionRef ? gDefinition : nullptr; }

ObjectHandle NewRect(double x, double y) {
  ObjectHandle h = nullptr;
  CreateRectObject(&h, WorldPt(x, y), WorldPt(std::cos(0.3), std::sin(0.3)), 40, 25, kActiveClass, false, false,
                   false);
  NodeOf(h)->fState |= kNodeVisible;
  return h;
}

ObjectHandle NewPolygon(double x, double y) {
  ObjectHandle h = nullptr;
  CreatePolygonObject(&h, 5, false, false, false, kActiveClass);
  NodeOf(h)->fState |= kNodeVisible;
  const WorldPt points[5] = {{x, y}, {x + 30, y}, {x + 35, y + 20}, {x + 10, y + 30}, {x - 5, y + 12}};
  WriteNodeField(h, kPolygonCountOffset, int16_t(5));
  for (int i = 0; i < 5; ++i) WriteNodeField(h, kPolygonVerticesOffset + i * kPolygonVertexSize, points[i]);
  return h;
}

ObjectHandle NewSymbol(double x, double y, double angle) {
  ObjectHandle s = NewVisibleNode(kSymbolNode, kSymbolNodeSize);
  WriteNodeField(s, kSymbolDefRefOffset, kDefinitionRef);
  TransformMatrix m;
  MakeAxisAngleRotation(3, angle, m);
  TranslateTransform(m, x, y, 0);
  WriteNodeField(s, kSymbolTransformOffset, m);
  const double ones[3] = {1, 1, 1};
  WriteNodeField(s, kSymbolScaleXOffset, ones);
  return s;
}

// A document with one layer of kObjects objects: of every 13 top-level
// places, 1 is a group of ten rectangles and polygons, 1 a symbol, the
// others alternate rectangles and polygons.
class Drawing {
 public:
  Drawing() : fDocument(BenchDocument::kVisible) {
    fSavedLookUp = ObjectModelHooks().refNumberToHandle;
    gCurrentViewSettings = ViewSettingsRecord();

    gDefinition = NewVisibleNode(kSymbolDefNode, 200);
    EnsureContainerEndNode(gDefinition);
    NodeOf(gDefinition)->fRefNumber = kDefinitionRef;
    InsertObject(NewRect(0, 0), kInsertLastChild, gDefinition);
    InsertObject(NewPolygon(10, 10), kInsertLastChild, gDefinition);
    ObjectModelHooks().refNumberToHandle = &LookUp;

    int made = 0;
    for (int place = 0; made < kObjects; ++place) {
      const double x = (place % 300) * 60.0, y = (place / 300) * 60.0;
      ObjectHandle h;
      switch (place % 13) {
        case 0: {
          h = NewVisibleNode(kGroupNode, 144);
          EnsureContainerEndNode(h);
          for (int i = 0; i < 10; ++i) {
            ObjectHandle m = (i % 2) ? NewPolygon(x + i, y) : NewRect(x, y + i);
            InsertObject(m, kInsertLastChild, h);
            fMembers.push_back(m);
          }
          made += 11;
          fGroups.push_back(h);
          break;
        }
        case 1:
          h = NewSymbol(x, y, place % 360);
          ++made;
          break;
        default:
          h = (place % 2) ? NewPolygon(x, y) : NewRect(x, y);
          ++made;
          break;
      }
      InsertObject(h, kInsertLastChild, Layer());
    }
  }
  ~Drawing() {
    ObjectModelHooks().refNumberToHandle = fSavedLookUp;
    DisposeObjectTree(gDefinition);
    gDefinition = nullptr;
  }
  ObjectHandle Layer() const { return fDocument.Layer(); }
  // A polygon inside a group (a member at an odd place is a polygon).
  ObjectHandle MovablePolygon() const { return fMembers[fMembers.size() / 2 + 1]; }

 private:
  BenchDocument fDocument;
  ObjectHandle (*fSavedLookUp)(int32_t) = nullptr;
  std::vector<ObjectHandle> fGroups;
  std::vector<ObjectHandle> fMembers;
};

void MovePolygon(ObjectHandle h, double dx) {
  for (int i = 0; i < 5; ++i) {
    WorldPt p;
    ReadNodeField(h, kPolygonVerticesOffset + i * kPolygonVertexSize, &p);
    p.x += dx;
    WriteNodeField(h, kPolygonVerticesOffset + i * kPolygonVertexSize, p);
  }
}

void BM_BoundsFromScratch(benchmark::State& state) {
  Drawing drawing;
  for (auto _ : state) {
    RecalcAllBounds();
    benchmark::DoNotOptimize(StoredBounds(drawing.Layer()).right);
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BoundsFromScratch)->Unit(benchmark::kMicrosecond);

// A polygon in a group moved back and forth by one unit in every iteration,
// the bounds brought up to date by `update(moved, group, layer)`.
template <class Update>
void MoveAndUpdate(benchmark::State& state, Update update) {
  Drawing drawing;
  RecalcAllBounds();
  ObjectHandle moved = drawing.MovablePolygon();
  ObjectHandle group = GetParentObject(moved);
  double dx = 1;
  for (auto _ : state) {
    MovePolygon(moved, dx);
    dx = -dx;
    update(moved, group, drawing.Layer());
    benchmark::DoNotOptimize(StoredBounds(drawing.Layer()).right);
  }
}

// The moved object and its group recomputed; the layer takes the new extent
// (its old one lay inside the layer, so no full gathering is needed).
void BM_UpdateAfterOneMove(benchmark::State& state) {
  MoveAndUpdate(state, [](ObjectHandle moved, ObjectHandle, ObjectHandle) { RecalcBoundsAfterChange(moved); });
}
BENCHMARK(BM_UpdateAfterOneMove)->Unit(benchmark::kMicrosecond);

// The moved object, then its group, then the whole layer gathered from the
// stored bounds.
void BM_UpdateAfterOneMoveGatheringTheLayer(benchmark::State& state) {
  MoveAndUpdate(state, [](ObjectHandle moved, ObjectHandle group, ObjectHandle layer) {
    RecalcObjectBounds(moved);
    RecalcObjectBounds(group);
    RecalcLayerBounds(layer);
  });
}
BENCHMARK(BM_UpdateAfterOneMoveGatheringTheLayer)->Unit(benchmark::kMicrosecond);

// The moved object alone, its group and layer grown where they must.
void BM_UpdateUpwardAfterOneMove(benchmark::State& state) {
  MoveAndUpdate(state, [](ObjectHandle moved, ObjectHandle, ObjectHandle) { RecalcBoundsUpward(moved, true); });
}
BENCHMARK(BM_UpdateUpwardAfterOneMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {{"BM_UpdateAfterOneMove", "BM_BoundsFromScratch"},
                        {"BM_UpdateAfterOneMoveGatheringTheLayer", "BM_BoundsFromScratch"}});
}
