// Handlers are made per node in drawing and walking loops: the cost of making
// one through the factory and deleting it, against building the class on the
// stack for a node whose type is known, each asked for the stored bounds.
#include "bench/BenchRatio.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/handlers/HandlerClassTree.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"

#include <vector>

namespace {

constexpr int kNodes = 100'000;

class MeshNodes {
 public:
  MeshNodes() {
    fNodes.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) {
      ObjectHandle h = nullptr;
      NewObjectNode(144, kMeshNode, false, &h);
      WriteNodeField(h, offsetof(NodeRecord, fBounds), WorldRect(i + 1, 0, 0, i + 1));
      fNodes.push_back(h);
    }
  }
  ~MeshNodes() {
    for (ObjectHandle h : fNodes) DisposeObjectNode(h);
  }
  const std::vector<ObjectHandle>& Nodes() const { return fNodes; }

 private:
  std::vector<ObjectHandle> fNodes;
};

void BM_FactoryHandlerPerNode(benchmark::State& state) {
  MeshNodes nodes;
  for (auto _ : state) {
    double sum = 0;
    for (ObjectHandle h : nodes.Nodes()) {
      TGraphicObjectHandler* handler = CreateGraphicObjectHandler(h);
      WorldRect r;
      handler->GetStoredBounds(r);
      sum += r.right;
      delete handler;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_FactoryHandlerPerNode)->Unit(benchmark::kMillisecond);

void BM_StackHandlerPerNode(benchmark::State& state) {
  MeshNodes nodes;
  for (auto _ : state) {
    double sum = 0;
    for (ObjectHandle h : nodes.Nodes()) {
      TMeshHandler handler(h);
      WorldRect r;
      handler.GetStoredBounds(r);
      sum += r.right;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_StackHandlerPerNode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"BM_FactoryHandlerPerNode", "BM_StackHandlerPerNode"}});
}
