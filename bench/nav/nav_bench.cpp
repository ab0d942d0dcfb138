// The grid search, the flat-array one (Project) against the plain list one
// (Literal) over the same queries, on grids linked the way the level links
// its walking grid. Read the ratio off pairs of names.
#include "library/astar_path_node.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Grid {
    AStarGrid columns;
    int width = 0, height = 0;
    std::vector<std::pair<AStarNode*, AStarNode*>> queries;
    AStarNode* at(int x, int y) const { return columns[std::size_t(x)][std::size_t(y)]; }
};

// Rows of '#' (wall), '~' (sea), 'G' (closed gate: blocked, links kept) and '.'.
Grid makeGrid(const std::vector<std::string>& rows) {
    Grid g;
    g.height = static_cast<int>(rows.size());
    g.width = static_cast<int>(rows.front().size());
    g.columns.resize(std::size_t(g.width));
    for (int x = 0; x < g.width; ++x)
        for (int y = 0; y < g.height; ++y)
            g.columns[std::size_t(x)].pushBack(AStarNode::create({20.0f * x + 10, 20.0f * y + 10}));
    AStarNode::numberGrid(g.columns);
    static constexpr int kSteps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                         {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    for (int x = 0; x < g.width; ++x)
        for (int y = 0; y < g.height; ++y)
            for (const auto& d : kSteps) {
                int nx = x + d[0], ny = y + d[1];
                if (nx >= 0 && ny >= 0 && nx < g.width && ny < g.height)
                    g.at(x, y)->addNeighbour(g.at(nx, ny));
            }
    for (int x = 0; x < g.width; ++x)
        for (int y = 0; y < g.height; ++y) {
            char c = rows[std::size_t(y)][std::size_t(x)];
            if (c == '.') continue;
            g.at(x, y)->active = false;
            if (c != 'G') g.at(x, y)->unlinkAll();
        }
    wisp::AutoreleasePool::current().drain();
    return g;
}

std::vector<std::string> scattered(int w, int h, int percent, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> rows(std::size_t(h), std::string(std::size_t(w), '.'));
    for (auto& row : rows)
        for (char& c : row)
            if (static_cast<int>(random() % 100) < percent) c = '#';
    return rows;
}

void randomQueries(Grid& g, int count, unsigned seed) {
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) {
        AStarNode* a = g.at(int(random() % unsigned(g.width)), int(random() % unsigned(g.height)));
        AStarNode* b = g.at(int(random() % unsigned(g.width)), int(random() % unsigned(g.height)));
        g.queries.emplace_back(a, b);
    }
}

// The first stage's first level: walls, the pond and the closed gate in the hedge.
const Grid& levelOne() {
    static Grid g = [] {
        Grid grid = makeGrid({"#####################", "#.........##........#", "#.........##........#",
                              "#.........##........#", "#.........##........#", "#.........##........#",
                              "#.........GG........#", "#.........##........#", "#.~~~.....##........#",
                              "#.~~~.....##........#", "#.~~~.....##........#", "#.........##........#",
                              "#####################"});
        for (int a = 0; a < grid.width * grid.height; ++a)
            for (int b = 0; b < grid.width * grid.height; ++b) {
                AStarNode* from = grid.at(a / grid.height, a % grid.height);
                AStarNode* to = grid.at(b / grid.height, b % grid.height);
                if (from->active && to->active) grid.queries.emplace_back(from, to);
            }
        return grid;
    }();
    return g;
}

const Grid& levelSizedWalls() {
    static Grid g = [] {
        Grid grid = makeGrid(scattered(44, 28, 20, 11));
        randomQueries(grid, 200, 12);
        return grid;
    }();
    return g;
}

// A wall across the map: every query crosses it and gives up after 200 closed nodes.
const Grid& levelSizedGivesUp() {
    static Grid g = [] {
        std::vector<std::string> rows(28, std::string(44, '.'));
        for (int y = 0; y < 28; ++y) rows[std::size_t(y)][22] = '#';
        Grid grid = makeGrid(rows);
        for (int y = 0; y < 28; y += 3) grid.queries.emplace_back(grid.at(2, y), grid.at(41, 27 - y));
        return grid;
    }();
    return g;
}

const Grid& large() {
    static Grid g = [] {
        Grid grid = makeGrid(scattered(128, 128, 15, 21));
        randomQueries(grid, 100, 22);
        return grid;
    }();
    return g;
}

template <bool kLiteral>
void runQueries(benchmark::State& state, const Grid& g) {
    std::size_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (const auto& [from, to] : g.queries) {
            if constexpr (kLiteral) {
                auto path = AStarPathNode::findPathFromNodeToNodeLiteral(from, to);
                points += path.size();
                path.clear();
                wisp::AutoreleasePool::current().drain();
            } else {
                points += AStarPathNode::findPathFromNodeToNode(from, to).size();
            }
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["queries"] = static_cast<double>(g.queries.size());
    state.counters["points"] = static_cast<double>(points);
}

void BM_SearchLiteral_LevelOneAllPairs(benchmark::State& s) { runQueries<true>(s, levelOne()); }
void BM_SearchProject_LevelOneAllPairs(benchmark::State& s) { runQueries<false>(s, levelOne()); }
void BM_SearchLiteral_44x28Walls20(benchmark::State& s) { runQueries<true>(s, levelSizedWalls()); }
void BM_SearchProject_44x28Walls20(benchmark::State& s) { runQueries<false>(s, levelSizedWalls()); }
void BM_SearchLiteral_44x28GivesUp(benchmark::State& s) { runQueries<true>(s, levelSizedGivesUp()); }
void BM_SearchProject_44x28GivesUp(benchmark::State& s) { runQueries<false>(s, levelSizedGivesUp()); }
void BM_SearchLiteral_128x128Walls15(benchmark::State& s) { runQueries<true>(s, large()); }
void BM_SearchProject_128x128Walls15(benchmark::State& s) { runQueries<false>(s, large()); }
BENCHMARK(BM_SearchLiteral_LevelOneAllPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchProject_LevelOneAllPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchLiteral_44x28Walls20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchProject_44x28Walls20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchLiteral_44x28GivesUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchProject_44x28GivesUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchLiteral_128x128Walls15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchProject_128x128Walls15)->Unit(benchmark::kMillisecond);

}  // namespace
