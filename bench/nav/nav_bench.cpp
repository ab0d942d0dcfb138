// The grid search, the flat-array one on a flat grid (Project) against the
// plain list one on the same grid as node objects (Literal), over the same
// queries, on grids linked the way the level links its walking grid. Read the
// ratio off pairs of names.
#include "library/astar_path_node.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds a few fixed maps and runs each one's whole list of queries through both searches.
// Character rows become a flat grid, which is then copied to node objects, so both forms carry the
// same blocked cells and links. Queries are kept as cell numbers of the flat grid and turned into
// node pointers only for the node search. Each map lives in a function-local static, built on
// first use and then shared by both benchmarks of its pair.
struct Grid {
    AStarGrid flat;
    AStarNodeGrid nodes;  // the same grid as node objects
    int width = 0, height = 0;
    std::vector<std::pair<int, int>> queries;  // cell numbers
    int at(int x, int y) const { return flat.cellAt(x, y); }
    AStarNode* node(int cell) const {
        // The node grid is indexed by column first, then row, the reverse of the text rows in
        // makeGrid.
        return nodes[std::size_t(flat.column(cell))][std::size_t(flat.row(cell))];
    }
};

// Rows of '#' (wall), '~' (sea), 'G' (closed gate: blocked, links kept) and '.'.
Grid makeGrid(const std::vector<std::string>& rows) {
    // Needs at least one row, and every row at least as long as the first, which sets the width.
    Grid g;
    g.height = static_cast<int>(rows.size());
    g.width = static_cast<int>(rows.front().size());
    g.flat.lay(g.width, g.height, {20.0f, 20.0f});
    for (int x = 0; x < g.width; ++x)
        for (int y = 0; y < g.height; ++y) {
            char c = rows[std::size_t(y)][std::size_t(x)];
            if (c == '.') continue;
            g.flat.setActive(g.at(x, y), false);
            // Walls and sea also lose their links; a gate keeps them, so only its inactive flag
            // closes it.
            if (c != 'G') g.flat.unlinkAll(g.at(x, y));
        }
    // Copied only after all blocking is done, since later changes to the flat grid would not reach
    // the nodes.
    g.nodes = g.flat.toNodes();
    // Releases what the conversion left in the pool now, rather than in the first timed drain.
    wisp::AutoreleasePool::current().drain();
    return g;
}

std::vector<std::string> scattered(int w, int h, int percent, unsigned seed) {
    // A fixed seed and one draw per cell, row by row, give the same walls on each run.
    std::mt19937 random(seed);
    std::vector<std::string> rows(std::size_t(h), std::string(std::size_t(w), '.'));
    for (auto& row : rows)
        for (char& c : row)
            if (static_cast<int>(random() % 100) < percent) c = '#';
    return rows;
}

// Ends are not checked, so a query may start or finish on a wall, or have both ends on one cell.
void randomQueries(Grid& g, int count, unsigned seed) {
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) {
        int a = g.at(int(random() % unsigned(g.width)), int(random() % unsigned(g.height)));
        int b = g.at(int(random() % unsigned(g.width)), int(random() % unsigned(g.height)));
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
        // Takes ordered pairs, including a cell with itself: 178 open cells give 178 * 178 = 31684
        // queries, many of them cut off by the closed gate.
        for (int a = 0; a < grid.flat.size(); ++a)
            for (int b = 0; b < grid.flat.size(); ++b)
                if (grid.flat.isActive(a) && grid.flat.isActive(b)) grid.queries.emplace_back(a, b);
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
        // Ten queries, y = 0, 3, ... 27, with the goal row mirrored: (2, 0) goes to (41, 27) and
        // (2, 27) to (41, 0).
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
        // Reset on each pass, so the counter reports one pass however many iterations run.
        points = 0;
        for (const auto& [from, to] : g.queries) {
            if constexpr (kLiteral) {
                auto path = AStarPathNode::findPathFromNodeToNodeLiteral(g.node(from), g.node(to));
                points += path.size();
                // The path lets go of its contents before the drain, so each query's clean-up is
                // counted in its time and does not pile up.
                path.clear();
                wisp::AutoreleasePool::current().drain();
            } else {
                points += AStarPathNode::findPathFromNodeToNode(g.flat, from, to).size();
            }
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["queries"] = static_cast<double>(g.queries.size());
    // Should match within a pair; a difference means the two searches returned paths of different
    // total length.
    state.counters["points"] = static_cast<double>(points);
}

// The grid is an argument, so it is built before the timed loop starts.
void BM_SearchLiteral_LevelOneAllPairs(benchmark::State& s) { runQueries<true>(s, levelOne()); }
void BM_SearchProject_LevelOneAllPairs(benchmark::State& s) { runQueries<false>(s, levelOne()); }
void BM_SearchLiteral_44x28Walls20(benchmark::State& s) { runQueries<true>(s, levelSizedWalls()); }
void BM_SearchProject_44x28Walls20(benchmark::State& s) { runQueries<false>(s, levelSizedWalls()); }
void BM_SearchLiteral_44x28GivesUp(benchmark::State& s) { runQueries<true>(s, levelSizedGivesUp()); }
void BM_SearchProject_44x28GivesUp(benchmark::State& s) { runQueries<false>(s, levelSizedGivesUp()); }
void BM_SearchLiteral_128x128Walls15(benchmark::State& s) { runQueries<true>(s, large()); }
void BM_SearchProject_128x128Walls15(benchmark::State& s) { runQueries<false>(s, large()); }
// One iteration is the whole query list; divide the time by the queries counter for the cost of
// one search.
BENCHMARK(BM_SearchLiteral_LevelOneAllPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchProject_LevelOneAllPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchLiteral_44x28Walls20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchProject_44x28Walls20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchLiteral_44x28GivesUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchProject_44x28GivesUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchLiteral_128x128Walls15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchProject_128x128Walls15)->Unit(benchmark::kMillisecond);

}  // namespace
