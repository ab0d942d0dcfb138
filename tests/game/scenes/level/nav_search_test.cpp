// The grid search: paths on drawn maps, its limits, and the node helpers.
#include "nav_fixture.h"

#include "base/random.h"
#include "library/astar_path_node.h"

#include <gmock/gmock.h>

namespace nav_test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Cells = std::vector<std::pair<int, int>>;

struct SearchCase {
    const char* name;
    std::vector<std::string> map;
    std::pair<int, int> start, goal;
    Cells path;  // goal first, start last; empty for no path
    friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }
};

class NavSearch : public NavTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(NavSearch, FindsThePathOnTheWalkingGrid) {
    const SearchCase& c = GetParam();
    NavLevel* level = grid(c.map);
    auto path = AStarPathNode::findPathFromNodeToNode(level->navigation.walkGrid,
                                                      level->cell(c.start.first, c.start.second),
                                                      level->cell(c.goal.first, c.goal.second));
    EXPECT_THAT(cellsOf(path), ElementsAreArray(c.path));
}

INSTANTIATE_TEST_SUITE_P(
    Maps, NavSearch,
    ::testing::Values(
        SearchCase{"StraightAlongARow",
                   {".....", ".....", "....."},
                   {0, 1},
                   {4, 1},
                   {{4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}},
        SearchCase{
            "DiagonalStepsCountAsOne", {".....", ".....", "....."}, {0, 0}, {2, 2}, {{2, 2}, {1, 1}, {0, 0}}},
        SearchCase{
            "NeighbourOrderBreaksATie", {"...", ".#.", "..."}, {0, 1}, {2, 1}, {{2, 1}, {1, 0}, {0, 1}}},
        SearchCase{"AroundAWall",
                   {".....", "..#..", "..#..", "....."},
                   {0, 1},
                   {4, 1},
                   {{4, 1}, {3, 0}, {2, 0}, {1, 1}, {0, 1}}},
        SearchCase{"AroundTheSea",
                   {"...~.", "...~.", "....."},
                   {2, 2},
                   {4, 2},
                   {{4, 2}, {4, 1}, {3, 0}, {2, 1}, {2, 2}}},
        SearchCase{"SameNodeIsNoPath", {"...", "..."}, {1, 1}, {1, 1}, {}},
        SearchCase{"GoalWalledIn", {".....", "..###", "..#.#", "..###"}, {0, 0}, {3, 1}, {}},
        SearchCase{"GoalOnAWall", {"...", ".#.", "..."}, {0, 0}, {1, 1}, {}},
        SearchCase{"ClosedGateCutsTheOnlyWay", {"..#..", "..G..", "..#.."}, {0, 1}, {4, 1}, {}},
        SearchCase{"ClosedBridgeCutsTheOnlyWay", {"~~B~~", "~~B~~", "....."}, {0, 0}, {0, 2}, {}}),
    caseName<::testing::TestParamInfo<SearchCase>>);

TEST_F(NavSearch, AnOpenedGateLetsPathsThroughItsCells) {
    NavLevel* level = grid({"..#..", "..G..", "..#.."});
    AStarGrid& walk = level->navigation.walkGrid;
    const int from = level->cell(0, 1), to = level->cell(4, 1);
    ASSERT_THAT(cellsOf(AStarPathNode::findPathFromNodeToNode(walk, from, to)), IsEmpty());
    for (int c : level->navigation.gateCells[0]) walk.setActive(c, true);  // what opening the door does
    EXPECT_THAT(cellsOf(AStarPathNode::findPathFromNodeToNode(walk, from, to)),
                ElementsAreArray(Cells{{4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}));
}

TEST_F(NavSearch, CellsOutsideTheGridHaveNoPath) {
    NavLevel* level = grid({"...", "..."});
    const AStarGrid& walk = level->navigation.walkGrid;
    for (auto [from, to] :
         {std::pair{-1, 2}, std::pair{2, -1}, std::pair{0, walk.size()}, std::pair{walk.size(), 0}})
        EXPECT_THAT(AStarPathNode::findPathFromNodeToNode(walk, from, to), IsEmpty()) << from << "->" << to;
    EXPECT_THAT(AStarPathNode::findPathFromNodeToNode(AStarGrid{}, 0, 0), IsEmpty());
}

TEST_F(NavSearch, FliersCrossTheSeaAndClosedGatesButNotWalls) {
    NavLevel* level = grid({"~~~~~", "~~G~~", "..#.."});
    auto flyPath = [&](std::pair<int, int> a, std::pair<int, int> b) {
        return cellsOf(AStarPathNode::findPathFromNodeToNode(
            level->navigation.flyGrid, level->cell(a.first, a.second), level->cell(b.first, b.second)));
    };
    EXPECT_THAT(flyPath({0, 0}, {4, 0}), ElementsAreArray(Cells{{4, 0}, {3, 0}, {2, 1}, {1, 0}, {0, 0}}));
    EXPECT_THAT(flyPath({0, 0}, {2, 0}), IsEmpty());  // the wall cell itself
    // The walking grid has no way over.
    EXPECT_THAT(cellsOf(AStarPathNode::findPathFromNodeToNode(level->navigation.walkGrid, level->cell(0, 0),
                                                              level->cell(4, 0))),
                IsEmpty());
}

// The grid's connected parts, which let a search between two of them give up at once: a closed
// gate splits them until it opens, and a start inside a wall leaves through its links.
TEST_F(NavSearch, ConnectedPartsTellWhichGoalsMayBeReached) {
    NavLevel* level = grid({"..#..", "..G..", "..#.."});
    AStarGrid& walk = level->navigation.walkGrid;
    struct Case {
        std::pair<int, int> from, to;
        bool mayReach;
    };
    const Case closed[] = {
        {{0, 0}, {1, 2}, true},   // the same side
        {{0, 1}, {4, 1}, false},  // across the closed gate
        {{0, 1}, {2, 1}, false},  // onto it
        {{2, 0}, {3, 0}, false},  // from inside the wall: no links to leave by
    };
    for (const Case& c : closed)
        EXPECT_EQ(
            walk.mayReach(level->cell(c.from.first, c.from.second), level->cell(c.to.first, c.to.second)),
            c.mayReach)
            << c.from.first << "," << c.from.second << " -> " << c.to.first << "," << c.to.second;
    // The closed gate keeps its links: searches from it leave into either side.
    EXPECT_TRUE(walk.mayReach(level->cell(2, 1), level->cell(0, 1)));
    EXPECT_TRUE(walk.mayReach(level->cell(2, 1), level->cell(4, 1)));
    for (int c : level->navigation.gateCells[0]) walk.setActive(c, true);
    EXPECT_TRUE(walk.mayReach(level->cell(0, 1), level->cell(4, 1))) << "the parts are labelled again";
    EXPECT_FALSE(walk.mayReach(-1, level->cell(0, 1)));
}

// A wall across the map at its middle column with one gap in the bottom row.
std::vector<std::string> longWallMap(int width, int height) {
    std::vector<std::string> rows(std::size_t(height), std::string(std::size_t(width), '.'));
    for (int y = 0; y + 1 < height; ++y) rows[std::size_t(y)][std::size_t(width / 2)] = '#';
    return rows;
}

// A search on the walking grid of `level` between cells (x0, y0) and (x1, y1).
std::vector<wisp::Vec2> walkPath(const NavLevel* level, int x0, int y0, int x1, int y1) {
    return AStarPathNode::findPathFromNodeToNode(level->navigation.walkGrid, level->cell(x0, y0),
                                                 level->cell(x1, y1));
}

TEST_F(NavSearch, GivesUpOnceMoreThanTwoHundredNodesAreClosed) {
    // Small: the way round through the gap is found.
    NavLevel* small = grid(longWallMap(9, 6));
    EXPECT_EQ(walkPath(small, 3, 5, 5, 5).size(), 11u);
    // At the full level size the near side holds far more than 200 cells to close first.
    NavLevel* large = grid(longWallMap(44, 28));
    EXPECT_THAT(cellsOf(walkPath(large, 20, 27, 24, 27)), IsEmpty());
    // The same two cells in the open are four steps apart.
    NavLevel* open = grid(std::vector<std::string>(28, std::string(44, '.')));
    EXPECT_EQ(walkPath(open, 20, 27, 24, 27).size(), 5u);
    // Each node's cost carries the estimate of every node before it, so long
    // straight runs cost more than a flood of short side steps: twenty cells
    // along an open row are already out of reach.
    EXPECT_THAT(cellsOf(walkPath(open, 10, 27, 30, 27)), IsEmpty());
}

// The flat-array search on the flat grid against the literal list search on the plain build's node
// grid: the same path (or none) on every query.
struct OracleGrid {
    const char* name;
    int width, height;
    int wallPercent;    // scattered walls
    int gatePercent;    // closed gates: blocked but still linked
    bool splitByAWall;  // a full wall down the middle: every crossing query gives up
    friend void PrintTo(const OracleGrid& g, std::ostream* os) { *os << g.name; }
};

class NavSearchOracle : public NavTest, public ::testing::WithParamInterface<OracleGrid> {};

TEST_P(NavSearchOracle, FlatArraysGiveTheLiteralSearchsPaths) {
    const OracleGrid& g = GetParam();
    wisp::Random& random = wisp::Random::shared();
    random.seed(7);
    int found = 0, givenUp = 0;
    for (int round = 0; round < 6; ++round) {
        std::vector<std::string> rows(std::size_t(g.height), std::string(std::size_t(g.width), '.'));
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                char& c = rows[std::size_t(y)][std::size_t(x)];
                if (g.splitByAWall && x == g.width / 2)
                    c = '#';
                else if (random.range(0, 99) < g.wallPercent)
                    c = '#';
                else if (random.range(0, 99) < g.gatePercent)
                    c = 'G';
            }
        NavLevel* level = grid(rows);
        const LevelNavigation::NodeGrids nodes = level->navigation.buildNodeGrids();
        for (int pair = 0; pair < 25; ++pair) {
            const int ax = random.range(0, g.width - 1), ay = random.range(0, g.height - 1);
            const int bx = random.range(0, g.width - 1), by = random.range(0, g.height - 1);
            auto project = cellsOf(AStarPathNode::findPathFromNodeToNode(
                level->navigation.walkGrid, level->cell(ax, ay), level->cell(bx, by)));
            AStarNode* a = nodes.walkGrid[std::size_t(ax)][std::size_t(ay)];
            AStarNode* b = nodes.walkGrid[std::size_t(bx)][std::size_t(by)];
            ASSERT_EQ(project, cellsOf(AStarPathNode::findPathFromNodeToNodeLiteral(a, b)))
                << "round " << round << " pair " << pair;
            ++(project.empty() ? givenUp : found);
        }
        wisp::AutoreleasePool::current().drain();
    }
    // Both outcomes were compared, not only one of them.
    EXPECT_GT(found, 0);
    EXPECT_GT(givenUp, 0);
}

INSTANTIATE_TEST_SUITE_P(Grids, NavSearchOracle,
                         ::testing::Values(OracleGrid{"ScatteredWalls", 24, 16, 28, 0, false},
                                           OracleGrid{"LevelOneSized", 21, 13, 15, 5, false},
                                           OracleGrid{"LevelSizedFewWalls", 44, 28, 20, 0, false},
                                           OracleGrid{"SplitDownTheMiddle", 44, 28, 5, 0, true}),
                         caseName<::testing::TestParamInfo<OracleGrid>>);

TEST(NavSearchLiteral, HandMadeNodesFindTheirPath) {
    // Nodes outside any grid, linked by hand.
    wisp::RefVector<AStarNode> row;
    for (int x = 0; x < 4; ++x) row.pushBack(AStarNode::create(centreOf(x, 0)));
    for (int x = 0; x + 1 < 4; ++x) {
        row[std::size_t(x)]->addNeighbour(row[std::size_t(x + 1)]);
        row[std::size_t(x + 1)]->addNeighbour(row[std::size_t(x)]);
    }
    EXPECT_THAT(cellsOf(AStarPathNode::findPathFromNodeToNodeLiteral(row[0], row[3])),
                ElementsAreArray(Cells{{3, 0}, {2, 0}, {1, 0}, {0, 0}}));
    wisp::AutoreleasePool::current().drain();
}

TEST(NavNodes, CostIsDistanceTimesTheTargetsFactor) {
    wisp::RefPtr<AStarNode> a = AStarNode::create({0, 0});
    wisp::RefPtr<AStarNode> b = AStarNode::create({30, 40});
    EXPECT_FLOAT_EQ(a->costToNode(b), 50.0f);
    b->costFactor = 2.0f;
    EXPECT_FLOAT_EQ(a->costToNode(b), 100.0f);
    EXPECT_FLOAT_EQ(b->costToNode(a), 50.0f);
    wisp::AutoreleasePool::current().drain();
}

TEST(NavNodes, ListHelpersCompareByPositionAndPickTheFirstCheapest) {
    wisp::RefVector<AStarNode> nodes;
    nodes.pushBack(AStarNode::create({10, 10}));
    nodes.pushBack(AStarNode::create({30, 10}));
    wisp::RefPtr<AStarNode> twin = AStarNode::create({30, 10});
    wisp::RefPtr<AStarNode> other = AStarNode::create({30, 30});
    EXPECT_TRUE(AStarNode::isNodeInList(twin, nodes));  // another node, same position
    EXPECT_FALSE(AStarNode::isNodeInList(other, nodes));

    wisp::RefVector<AStarPathNode> list;
    EXPECT_EQ(AStarPathNode::lowestCostNodeInArray(list), nullptr);
    float costs[] = {5, 2, 7, 2};
    for (int i = 0; i < 4; ++i) {
        AStarPathNode* p = AStarPathNode::create(AStarNode::create({float(i), 0}));
        p->cost = costs[i];
        list.pushBack(p);
    }
    EXPECT_EQ(AStarPathNode::lowestCostNodeInArray(list), list[1]);
    EXPECT_TRUE(AStarPathNode::isPathNodeInList(AStarPathNode::create(AStarNode::create({3, 0})), list));
    EXPECT_FALSE(AStarPathNode::isPathNodeInList(AStarPathNode::create(AStarNode::create({4, 0})), list));
    wisp::AutoreleasePool::current().drain();
}

}  // namespace
}  // namespace nav_test
