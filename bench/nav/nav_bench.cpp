// One grid search on a level-sized grid (44 x 28 cells of 20 points), linked
// the way the level links its walking grid.
#include "library/astar_path_node.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kW = 44, kH = 28;

struct Grid {
    wisp::RefVector<AStarNode> nodes;  // column-major: x * kH + y
    AStarNode* at(int x, int y) const { return nodes[static_cast<std::size_t>(x * kH + y)]; }
};

// `blocked(x, y)` cells are inactive and unlinked, as walls are.
template <class Blocked>
Grid makeGrid(Blocked blocked) {
    Grid g;
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y) g.nodes.pushBack(AStarNode::create({20.0f * x + 10, 20.0f * y + 10}));
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y)
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    int nx = x + dx, ny = y + dy;
                    if ((dx || dy) && nx >= 0 && ny >= 0 && nx < kW && ny < kH)
                        g.at(x, y)->addNeighbour(g.at(nx, ny));
                }
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y)
            if (blocked(x, y)) {
                g.at(x, y)->active = false;
                g.at(x, y)->unlinkAll();
            }
    wisp::AutoreleasePool::current().drain();
    return g;
}

void runSearch(benchmark::State& state, const Grid& g, AStarNode* from, AStarNode* to) {
    for (auto _ : state) {
        auto path = AStarPathNode::findPathFromNodeToNode(from, to);
        benchmark::DoNotOptimize(path.size());
        state.counters["points"] = static_cast<double>(path.size());
        path.clear();
        wisp::AutoreleasePool::current().drain();
    }
}

// A route round a short wall: found well within the closed limit.
void BM_SearchFoundAroundAWall(benchmark::State& state) {
    Grid g = makeGrid([](int x, int y) { return x == 22 && y >= 10 && y <= 18; });
    runSearch(state, g, g.at(18, 14), g.at(26, 14));
}
BENCHMARK(BM_SearchFoundAroundAWall);

// The worst case: a goal across the whole map, given up after 200 closed nodes.
void BM_SearchAcrossTheMapGivesUp(benchmark::State& state) {
    Grid g = makeGrid([](int x, int y) { return x == 22 && y > 0; });
    runSearch(state, g, g.at(0, 27), g.at(43, 27));
}
BENCHMARK(BM_SearchAcrossTheMapGivesUp);

}  // namespace
