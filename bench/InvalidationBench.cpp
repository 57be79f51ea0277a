// The redraw after a change: InvalidateObject on plain 2D objects (a
// rectangle, a line, a group), against the bare conversion of the same
// rectangle's stored bounds to the screen; and the selection's area over a
// layer of 10,000 selected rectangles.
#include "bench/BenchDocument.h"
#include "bench/BenchRatio.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/InvalidationSink.h"
#include "drawing/engine/RenderState.h"
#include "drawing/objects/DrawableArea.h"
#include "foundation/values/ScreenRects.h"
#include "foundation/values/WorldToScreen.h"
#include "model/bounds/BoundsGeometry.h"
#include "model/bounds/Invalidation.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"

#include <cmath>

namespace {

constexpr int kSelected = 10'000;

ObjectHandle NewRect(double x, double y) {
  ObjectHandle h = NewVisibleNode(kRectNode, kRectNodeSize);
  WriteNodeField(h, offsetof(NodeRecord, fBounds), WorldRect(y + 20, x, y, x + 40));
  return h;
}

void CountCall(const Rect16&, int, void* data) { ++*static_cast<long*>(data); }

// One layer, one pixel per world unit, a window of 2000 x 2000 pixels.
class Drawing {
 public:
  Drawing() : fDocument(BenchDocument::kAsWindow | BenchDocument::kVisible) {
    gCurrentLayerViewRecord.fValues[0] = 1;
    gCurrentLayerViewRecord.fValues[1] = 1000;
    gCurrentLayerViewRecord.fValues[2] = 1000;
    WriteNodeField(Layer(), kLayerViewRecordOffset, gCurrentLayerViewRecord);
    WriteNodeField(Layer(), kLayerViewSettingsOffset, ViewSettingsRecord());
    gDrawableWorldRect = DrawableWorldRectForCurrentMapping();
    fDocument.Record().fScreenRect[2] = fDocument.Record().fScreenRect[3] = 2000;
    SetInvalidationSink(&CountCall, &fCalls);
  }
  ~Drawing() { SetInvalidationSink(nullptr, nullptr); }
  ObjectHandle Layer() const { return fDocument.Layer(); }
  long Calls() const { return fCalls; }

 private:
  BenchDocument fDocument;
  long fCalls = 0;
};

void InvalidateRepeatedly(benchmark::State& state, ObjectHandle h, Drawing& drawing) {
  for (auto _ : state) {
    InvalidateObject(h);
    ClearInvalidDrawingArea();
  }
  // Areas handed to the redraw per iteration: 1 when the object was placed.
  state.counters["handed"] = benchmark::Counter(double(drawing.Calls()), benchmark::Counter::kAvgIterations);
}

void BM_ConvertStoredBounds(benchmark::State& state) {
  Drawing drawing;
  ObjectHandle h = NewRect(10, 10);
  InsertObject(h, kInsertLastChild, drawing.Layer());
  for (auto _ : state) {
    Rect16 r;
    benchmark::DoNotOptimize(WorldRectToScreenRectChecked(StoredBounds(h), r));
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ConvertStoredBounds);

void BM_InvalidateRect(benchmark::State& state) {
  Drawing drawing;
  ObjectHandle h = NewRect(10, 10);
  InsertObject(h, kInsertLastChild, drawing.Layer());
  InvalidateRepeatedly(state, h, drawing);
}
BENCHMARK(BM_InvalidateRect);

void BM_InvalidateLine(benchmark::State& state) {
  Drawing drawing;
  ObjectHandle h = NewVisibleNode(kLineNode, kLineNodeSize);
  WriteNodeField(h, kLineStartOffset, WorldPt(0, 0));
  WriteNodeField(h, kLineEndOffset, WorldPt(100, 30));
  InsertObject(h, kInsertLastChild, drawing.Layer());
  InvalidateRepeatedly(state, h, drawing);
}
BENCHMARK(BM_InvalidateLine);

void BM_InvalidateGroup(benchmark::State& state) {
  Drawing drawing;
  ObjectHandle g = NewVisibleNode(kGroupNode, kGroupNodeSize);
  EnsureContainerEndNode(g);
  for (int i = 0; i < 10; ++i) InsertObject(NewRect(i * 50, 0), kInsertLastChild, g);
  WriteNodeField(g, offsetof(NodeRecord, fBounds), WorldRect(20, 0, 0, 490));
  InsertObject(g, kInsertLastChild, drawing.Layer());
  InvalidateRepeatedly(state, g, drawing);
}
BENCHMARK(BM_InvalidateGroup);

void BM_SelectionArea(benchmark::State& state) {
  Drawing drawing;
  for (int i = 0; i < kSelected; ++i) {
    ObjectHandle h = NewRect((i % 100) * 15.0 - 750, (i / 100) * 15.0 - 750);
    NodeOf(h)->fState |= kNodeSelected;
    InsertObject(h, kInsertLastChild, drawing.Layer());
  }
  for (auto _ : state) {
    InvalidateSelectionArea(0);
    ClearInvalidDrawingArea();
  }
  state.counters["handed"] = benchmark::Counter(double(drawing.Calls()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SelectionArea)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {{"BM_InvalidateRect", "BM_ConvertStoredBounds"},
                        {"BM_InvalidateLine", "BM_ConvertStoredBounds"},
                        {"BM_InvalidateGroup", "BM_ConvertStoredBounds"}});
}
