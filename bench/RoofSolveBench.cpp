// The roof kernel's pitched solve on rectilinear outlines of 8, 40 and 200
// edges (combs: a strip with teeth on one side), every side at 45 degrees.
#include "architecture/roofkernel/RoofInterface.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace roofkernel;

std::vector<rfPoint> Comb(int teeth)
{
    std::vector<rfPoint> pts;
    const double w = 8.0 * teeth;
    pts.push_back({0, 0, 0});
    pts.push_back({w, 0, 0});
    pts.push_back({w, 4, 0});
    for (int i = teeth - 1; i >= 0; --i) {
        pts.push_back({8.0 * i + 6, 4, 0});
        pts.push_back({8.0 * i + 6, 10, 0});
        pts.push_back({8.0 * i + 2, 10, 0});
        pts.push_back({8.0 * i + 2, 4, 0});
    }
    pts.push_back({0, 4, 0});
    return pts;
}

void BM_SolveRectilinearHouse(benchmark::State& state)
{
    const int edges = static_cast<int>(state.range(0));
    const std::vector<rfPoint> outline = Comb((edges - 4) / 4);
    for (auto _ : state) {
        state.PauseTiming();
        rfHouseList list;
        rfHouse* house = nullptr;
        rfCreateHouse(&house);
        list.AddHouse(house);
        for (size_t i = 0; i < outline.size(); ++i) {
            rfStrwal* wall = nullptr;
            rfCreateStrwal(&wall, house, outline[i], outline[(i + 1) % outline.size()], 1);
            rfSlope* base = nullptr;
            rfSlope* roof = nullptr;
            rfCreateSlope(&base, wall, 0, 90, 0);
            wall->AddSlope(base);
            rfCreateSlope(&roof, wall, 3, 45, 0);
            wall->AddSlope(roof);
            house->AddWall(wall);
        }
        state.ResumeTiming();
        const int result = list.Solve();
        if (result != 0) state.SkipWithError("the house did not solve");
        benchmark::DoNotOptimize(result);
    }
    state.SetComplexityN(edges);
}

}  // namespace

BENCHMARK(BM_SolveRectilinearHouse)->Arg(8)->Arg(40)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
