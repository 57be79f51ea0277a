// Creating, walking and deleting a million rectangles in one layer, against
// the same work on a std::vector of plain structs.
#include "bench/BenchDocument.h"
#include "bench/BenchRatio.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"
#include "model/objects/Walkers.h"

#include <chrono>
#include <vector>

namespace {

constexpr int kObjects = 1'000'000;

// Milliseconds spent in each phase, averaged over the iterations and shown
// as counters beside the total.
class PhaseClock {
 public:
  void Lap(double* phase) {
    auto now = std::chrono::steady_clock::now();
    *phase += std::chrono::duration<double, std::milli>(now - fLast).count();
    fLast = now;
  }
  void Start() { fLast = std::chrono::steady_clock::now(); }
  void Report(benchmark::State& state) const {
    state.counters["create_ms"] = benchmark::Counter(fCreate, benchmark::Counter::kAvgIterations);
    state.counters["walk_ms"] = benchmark::Counter(fWalk, benchmark::Counter::kAvgIterations);
    state.counters["delete_ms"] = benchmark::Counter(fDelete, benchmark::Counter::kAvgIterations);
  }
  double fCreate = 0, fWalk = 0, fDelete = 0;

 private:
  std::chrono::steady_clock::time_point fLast;
};

struct WalkSum {
  long count = 0;
  double width = 0;
};

bool AddRect(ObjectHandle h, void* data) {
  auto* sum = static_cast<WalkSum*>(data);
  if (GetNodeType(h) == kRectNode) {
    ++sum->count;
    sum->width += TBoxNodeHandler(h).GetRotBoxWidth();
  }
  return false;
}

void BM_RectNodes(benchmark::State& state) {
  BenchDocument doc;
  PhaseClock clock;
  for (auto _ : state) {
    clock.Start();
    for (int i = 0; i < kObjects; ++i) {
      ObjectHandle h = nullptr;
      const double x = i % 1000, y = i / 1000;
      CreateRectObjectInserted(&h, WorldPt(x, y), WorldPt(1, 0), 0.5 + (i & 7), 0.5, kActiveClass, false, false);
      if (!h) {
        state.SkipWithError("creation failed");
        return;
      }
    }
    clock.Lap(&clock.fCreate);
    WalkSum sum;
    ForEachObjectInLayers(AddRect, nullptr, kNodeVisible, true, &sum, false, false);
    if (sum.count != kObjects) {
      state.SkipWithError("walk missed objects");
      return;
    }
    benchmark::DoNotOptimize(sum.width);
    clock.Lap(&clock.fWalk);
    while (ObjectHandle h = GetFirstObjectInActiveContainer()) DeleteObjectEx(&h, false);
    clock.Lap(&clock.fDelete);
  }
  clock.Report(state);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RectNodes)->Unit(benchmark::kMillisecond);

// The plain counterpart: the fields of a rectangle node (attributes, bounds,
// box) in a struct of the same size, kept in a vector.
struct PlainRect {
  uint32_t links[3];
  uint8_t reserved;
  int8_t type;
  int32_t refNumber;
  uint16_t state;
  int32_t classRef;
  uint16_t byClass;
  uint32_t owner;
  uint16_t link, properties;
  int32_t planarRef;
  uint16_t reserved2;
  int8_t lineStyle;
  uint8_t lineWeight;
  uint16_t colors[4];
  uint8_t opacity[2];
  int32_t fill;
  double bounds[4];
  double origin[2], direction[2];
  double width, height;
};

void BM_RectVector(benchmark::State& state) {
  PhaseClock clock;
  for (auto _ : state) {
    clock.Start();
    std::vector<PlainRect> rects;
    for (int i = 0; i < kObjects; ++i) {
      const double x = i % 1000, y = i / 1000;
      PlainRect r{};
      r.type = kRectNode;
      r.state = kNodeSelected | kNodeVisible;
      r.lineStyle = 2;
      r.lineWeight = 14;
      r.fill = 1;
      r.origin[0] = y;
      r.origin[1] = x;
      r.direction[1] = 1;
      r.width = 0.5 + (i & 7);
      r.height = 0.5;
      r.bounds[0] = y + r.height;
      r.bounds[1] = x;
      r.bounds[2] = y;
      r.bounds[3] = x + r.width;
      rects.push_back(r);
    }
    clock.Lap(&clock.fCreate);
    WalkSum sum;
    for (const PlainRect& r : rects)
      if ((r.state & kNodeVisible) && r.type == kRectNode) {
        ++sum.count;
        sum.width += r.width;
      }
    benchmark::DoNotOptimize(sum.width);
    clock.Lap(&clock.fWalk);
    rects.clear();
    rects.shrink_to_fit();
    benchmark::DoNotOptimize(rects.data());
    clock.Lap(&clock.fDelete);
  }
  clock.Report(state);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RectVector)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWithRatios(argc, argv, {{"BM_RectNodes", "BM_RectVector"}}); }
