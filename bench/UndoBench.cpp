// Recording, undoing and redoing one undo event that changes 10,000 objects,
// against copying the same nodes by hand. Counters report what the recorded
// event keeps in memory against the size of the objects themselves.
#include "bench/BenchDocument.h"
#include "bench/BenchRatio.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/support/ObjectNames.h"
#include "model/undo/MovePrimitive.h"
#include "model/undo/UndoSystem.h"

#include <malloc.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kObjects = 10'000;
constexpr long kLineSize = 92;

// A current document window with one layer of numbered lines.
class LinesDocument {
 public:
  LinesDocument() {
    ResetWindowUndoManager(1);
    UndoPreferences().fMaxNumberOfUndos = 100;
    fObjects.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
      ObjectHandle h = nullptr;
      NewObjectNode(kLineSize, kLineNode, true, &h);
      InsertObject(h, kInsertLastChild, fDocument.Layer());
      AssignObjectRefNumber(h);
      fObjects.push_back(h);
    }
  }
  ~LinesDocument() { DestroyWindowUndoManager(1); }
  LinesDocument(const LinesDocument&) = delete;
  LinesDocument& operator=(const LinesDocument&) = delete;

  // The objects now in the layer (a snapshot may stand in for an object).
  std::vector<ObjectHandle> Current() const {
    std::vector<ObjectHandle> v;
    v.reserve(kObjects);
    for (ObjectHandle h = GetNodeFirstChild(fDocument.Layer()); h; h = GetNodeNext(h))
      if (GetNodeType(h) == kLineNode) v.push_back(h);
    return v;
  }

  std::vector<ObjectHandle> fObjects;

 private:
  BenchDocument fDocument;
};

void Change(ObjectHandle h, double v) {
  const double bounds[4] = {v, v, v + 1, v + 1};
  WriteNodeField(h, offsetof(NodeRecord, fBounds), bounds);
}

void RecordChangeEvent(const std::vector<ObjectHandle>& objects, double v) {
  BeginUndoEvent(1);
  for (ObjectHandle h : objects) {
    AddBeforeChangeUndo(h);
    Change(h, v);
  }
  EndUndoEvent();
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_RecordChange10k(benchmark::State& state) {
  LinesDocument doc;
  double v = 0;
  size_t heapBytes = 0;
  long nodeBytes = 0;
  for (auto _ : state) {
    const std::vector<ObjectHandle> objects = doc.Current();
    const size_t heapBefore = HeapInUse();
    const long nodesBefore = GetBytesInUse();
    RecordChangeEvent(objects, ++v);
    state.PauseTiming();
    heapBytes = HeapInUse() - heapBefore;
    nodeBytes = GetBytesInUse() - nodesBefore;
    DiscardUndoHistory();
    state.ResumeTiming();
  }
  // What the event keeps: the snapshot nodes (handle blocks), and everything
  // it holds on the heap, snapshots, primitives and arrays together (the heap
  // figure reads 0 under a sanitizer, which keeps its own heap).
  const double objectBytes = double(kObjects) * double(kLineSize);
  state.counters["object_bytes"] = objectBytes;
  state.counters["event_node_bytes"] = double(nodeBytes);
  state.counters["event_heap_bytes"] = double(heapBytes);
  state.counters["heap_per_object_byte"] = double(heapBytes) / objectBytes;
}
BENCHMARK(BM_RecordChange10k)->Unit(benchmark::kMillisecond);

void BM_Undo10k(benchmark::State& state) {
  LinesDocument doc;
  RecordChangeEvent(doc.Current(), 1);
  for (auto _ : state) {
    UndoLastEvent();
    state.PauseTiming();
    RedoNextEvent();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Undo10k)->Unit(benchmark::kMillisecond);

void BM_Redo10k(benchmark::State& state) {
  LinesDocument doc;
  RecordChangeEvent(doc.Current(), 1);
  for (auto _ : state) {
    state.PauseTiming();
    UndoLastEvent();
    state.ResumeTiming();
    RedoNextEvent();
  }
}
BENCHMARK(BM_Redo10k)->Unit(benchmark::kMillisecond);

// The reference: copying the same 10,000 nodes into fresh blocks and freeing
// them, the least any snapshot undo has to do.
void BM_CopyNodes10k(benchmark::State& state) {
  LinesDocument doc;
  std::vector<Handle> copies(kObjects);
  for (auto _ : state) {
    for (int i = 0; i < kObjects; ++i) {
      Handle h = NewHandle(kLineSize);
      std::memcpy(*h, *doc.fObjects[size_t(i)], size_t(kLineSize));
      copies[size_t(i)] = h;
    }
    state.PauseTiming();
    for (Handle h : copies) DisposeHandle(h);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyNodes10k)->Unit(benchmark::kMillisecond);

// A move of the 10,000 selected lines by an offset, recorded as one move
// primitive (the offset only) or as a snapshot of each line before it moved.
void MoveAll(const std::vector<ObjectHandle>& objects, double dx) {
  for (ObjectHandle h : objects) UndoRotateObjectEntry()(h, 0, WorldPt3(dx, 1, 0), false, false);
}

void RecordMoveEvent(const std::vector<ObjectHandle>& objects, bool asSnapshots) {
  BeginUndoEvent(1);
  if (asSnapshots) {
    for (ObjectHandle h : objects) AddBeforeChangeUndo(h);
  } else {
    AddMoveUndo2D(WorldPt(3, 1));
  }
  MoveAll(objects, 3);
  EndUndoEvent();
}

template <bool kSnapshots, bool kRedo>
void BM_MoveUndoRedo10k(benchmark::State& state) {
  LinesDocument doc;
  RecordMoveEvent(doc.Current(), kSnapshots);
  for (auto _ : state) {
    if (kRedo) state.PauseTiming();
    UndoLastEvent();
    if (kRedo) state.ResumeTiming();
    if (!kRedo) state.PauseTiming();
    RedoNextEvent();
    if (!kRedo) state.ResumeTiming();
  }
}
void BM_MoveUndo10k(benchmark::State& s) { BM_MoveUndoRedo10k<false, false>(s); }
void BM_MoveRedo10k(benchmark::State& s) { BM_MoveUndoRedo10k<false, true>(s); }
void BM_MoveSwapUndo10k(benchmark::State& s) { BM_MoveUndoRedo10k<true, false>(s); }
void BM_MoveSwapRedo10k(benchmark::State& s) { BM_MoveUndoRedo10k<true, true>(s); }
BENCHMARK(BM_MoveUndo10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveRedo10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSwapUndo10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSwapRedo10k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {{"BM_RecordChange10k", "BM_CopyNodes10k"},
                        {"BM_Undo10k", "BM_CopyNodes10k"},
                        {"BM_Redo10k", "BM_CopyNodes10k"},
                        {"BM_MoveUndo10k", "BM_MoveSwapUndo10k"},
                        {"BM_MoveRedo10k", "BM_MoveSwapRedo10k"}});
}
