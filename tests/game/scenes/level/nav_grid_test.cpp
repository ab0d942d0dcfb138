// The three grids: cells, links and blocking by walls, sea, gates and bridges.
#include "nav_fixture.h"

#include "base/random.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace nav_test {
namespace {

using ::testing::ElementsAreArray;

// Copies each node's position in list order, so links can be compared by place instead of by
// pointer. An empty list gives an empty result.
std::vector<wisp::Vec2> positionsOf(const std::vector<AStarNode*>& nodes) {
    std::vector<wisp::Vec2> out;
    for (const AStarNode* n : nodes) out.push_back(n->position);
    return out;
}

// The flat form of the function above: a cell is just a number here, so the grid it belongs to has
// to be passed in to turn it into a place.
std::vector<wisp::Vec2> positionsOf(const AStarGrid& grid, const std::vector<int>& cells) {
    std::vector<wisp::Vec2> out;
    for (int c : cells) out.push_back(grid.position(c));
    return out;
}

// Points into the level's own navigation rather than at copies, so the pointers hold only while
// the level lives. The order is walk, fly, direct.
std::vector<const AStarGrid*> gridsOf(const NavLevel* level) {
    return {&level->navigation.walkGrid, &level->navigation.flyGrid, &level->navigation.directGrid};
}

using NavGrid = NavTest;

TEST_F(NavGrid, OneNodePerTileAtTheCellCentreInEachGrid) {
    NavLevel* level = grid({"....", "....", "...."});
    for (const AStarGrid* g : gridsOf(level)) {
        ASSERT_EQ(g->width(), 4);
        ASSERT_EQ(g->height(), 3);
        // With 20-point cells, (3, 2) has its centre at 20 * 3 + 10 = 70 and 20 * 2 + 10 = 50. The
        // cell number comes from the walking grid and is used in all three, so this also checks
        // that they number their cells alike.
        EXPECT_EQ(g->position(level->cell(0, 0)), wisp::Vec2(10, 10));
        EXPECT_EQ(g->position(level->cell(3, 2)), wisp::Vec2(70, 50));
        EXPECT_EQ(g->position(level->cell(2, 1)), wisp::Vec2(50, 30));
        EXPECT_EQ(g->column(level->cell(2, 1)), 2);
        EXPECT_EQ(g->row(level->cell(2, 1)), 1);
    }
}

struct LinkCase {
    const char* name;
    int x, y;
    // Columns run left to right and, within a column, rows run upwards, with the cell itself left
    // out. For (1, 1) that gives column 0 from the bottom up, then (1, 0) and (1, 2), then column
    // 2.
    std::vector<std::pair<int, int>> neighbours;  // in link order
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class NavGridLinks : public NavTest, public ::testing::WithParamInterface<LinkCase> {};

// The matcher compares element by element, so a grid with the right neighbours in another order
// fails as well.
TEST_P(NavGridLinks, EightNeighboursInFixedOrderFewerAtTheEdges) {
    const LinkCase& c = GetParam();
    NavLevel* level = grid({"....", "....", "...."});
    std::vector<wisp::Vec2> expected;
    for (auto [x, y] : c.neighbours) expected.push_back(centreOf(x, y));
    for (const AStarGrid* g : gridsOf(level))
        EXPECT_THAT(positionsOf(*g, g->neighbours(level->cell(c.x, c.y))), ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cells, NavGridLinks,
    ::testing::Values(LinkCase{"LowerLeftCorner", 0, 0, {{0, 1}, {1, 0}, {1, 1}}},
                      LinkCase{"UpperRightCorner", 3, 2, {{2, 1}, {2, 2}, {3, 1}}},
                      LinkCase{"LeftEdge", 0, 1, {{0, 0}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
                      LinkCase{"BottomEdge", 2, 0, {{1, 0}, {1, 1}, {2, 1}, {3, 0}, {3, 1}}},
                      LinkCase{
                          "Inside", 1, 1, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}}),
    caseName<::testing::TestParamInfo<LinkCase>>);

// What one blocked tile does to the cell under it in each grid.
struct BlockCase {
    const char* name;
    char tile;
    // Active and linked are separate states. A wall or sea tile takes both from a walking cell,
    // while a gate or bridge clears the active flag and leaves the links in place.
    bool walkActive, walkLinked;
    bool flyActive, flyLinked;
    friend void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }
};

class NavGridBlocking : public NavTest, public ::testing::WithParamInterface<BlockCase> {};

// The tile under test is the middle of a 3 by 3 map, the one cell there with all eight neighbours,
// so a lost link cannot be mistaken for a map edge.
TEST_P(NavGridBlocking, TileBlocksTheGridsItShould) {
    const BlockCase& c = GetParam();
    std::string middle = ".?.";
    middle[1] = c.tile;
    NavLevel* level = grid({"...", middle, "..."});
    const int centre = level->cell(1, 1);
    // A set drops the link order, which does not matter here, and makes membership and equality
    // easy to test.
    auto linksOf = [](const AStarGrid& g, int cell) {
        const std::vector<int> n = g.neighbours(cell);
        return std::set<int>(n.begin(), n.end());
    };
    // True only for a full set of links: eight going out, and each of those neighbours linking
    // back.
    auto linkedBothWays = [&](const AStarGrid& g) {
        if (linksOf(g, centre).size() != 8) return false;
        for (int m : g.neighbours(centre))
            if (!linksOf(g, m).contains(centre)) return false;
        return true;
    };
    // Not simply the opposite of linkedBothWays: nothing may go out and no cell may link in. A
    // half-linked centre makes both false, so checking the two together with opposite expectations
    // catches it.
    auto unlinked = [&](const AStarGrid& g) {
        if (g.hasNeighbours(centre)) return false;
        for (int other = 0; other < g.size(); ++other)
            if (linksOf(g, other).contains(centre)) return false;
        return true;
    };
    const LevelNavigation& nav = level->navigation;
    EXPECT_EQ(nav.walkGrid.isActive(centre), c.walkActive);
    EXPECT_EQ(linkedBothWays(nav.walkGrid), c.walkLinked);
    EXPECT_EQ(unlinked(nav.walkGrid), !c.walkLinked);
    EXPECT_EQ(nav.flyGrid.isActive(centre), c.flyActive);
    EXPECT_EQ(linkedBothWays(nav.flyGrid), c.flyLinked);
    EXPECT_EQ(unlinked(nav.flyGrid), !c.flyLinked);
    // Nothing ever blocks the direct grid.
    EXPECT_TRUE(nav.directGrid.isActive(centre));
    EXPECT_TRUE(linkedBothWays(nav.directGrid));
    // The cells around stay open, and lose only their link to the centre.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            const int around = level->cell(x, y);
            if (around == centre) continue;
            EXPECT_TRUE(nav.walkGrid.isActive(around));
            // The direct grid, shown above to be unblocked at the centre, supplies the full set of
            // links; the centre is then taken out where walking loses it. Diagonals such as (0, 1)
            // to (1, 0) must stay, because of the two cells beside that step only the centre is
            // blocked and (0, 0) is open.
            std::set<int> links = linksOf(nav.directGrid, around);
            if (!c.walkLinked) links.erase(centre);
            EXPECT_EQ(linksOf(nav.walkGrid, around), links) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Tiles, NavGridBlocking,
                         ::testing::Values(BlockCase{"Wall", '#', false, false, false, false},
                                           BlockCase{"Sea", '~', false, false, true, true},
                                           BlockCase{"GateDoor", 'G', false, true, true, true},
                                           BlockCase{"BridgeDeck", 'B', false, true, true, true},
                                           BlockCase{"Floor", '.', true, true, true, true}),
                         caseName<::testing::TestParamInfo<BlockCase>>);

// Two open cells touching only at a corner, between two blocked ones: a character stepping
// diagonally there would slip between the corners (past a shut gate, or through walls that
// meet); the straight way round through an open cell stays.
struct SqueezeCase {
    const char* name;
    // `first` lands on (0, 0), lower left, and `second` on (1, 1), upper right.
    char first, second;  // the two corner cells between the open ones
    // The diagonal goes only when both corners block that grid. A wall and a shut gate both block
    // walking, but the gate does not block flying, so the flying link stays.
    bool walkLinked, flyLinked;
    friend void PrintTo(const SqueezeCase& c, std::ostream* os) { *os << c.name; }
};

class NavGridSqueeze : public NavTest, public ::testing::WithParamInterface<SqueezeCase> {};

TEST_P(NavGridSqueeze, NoDiagonalStepBetweenTwoBlockedCorners) {
    const SqueezeCase& c = GetParam();
    // Row 0 is the top: the open cells are (0, 1) and (1, 0).
    NavLevel* level = grid({std::string(".") + c.second, std::string(1, c.first) + "."});
    const int a = level->cell(0, 1), b = level->cell(1, 0);
    // Looks for the link from both ends and reports a mismatch itself, then returns the a-to-b
    // direction. It uses EXPECT because a fatal ASSERT cannot be used in a function that returns a
    // value.
    auto linked = [&](const AStarGrid& g) {
        const std::vector<int> ab = g.neighbours(a), ba = g.neighbours(b);
        const bool there = std::find(ab.begin(), ab.end(), b) != ab.end();
        EXPECT_EQ(there, std::find(ba.begin(), ba.end(), a) != ba.end()) << "one-way link";
        return there;
    };
    EXPECT_EQ(linked(level->navigation.walkGrid), c.walkLinked);
    EXPECT_EQ(linked(level->navigation.flyGrid), c.flyLinked);
    EXPECT_TRUE(linked(level->navigation.directGrid));
}

INSTANTIATE_TEST_SUITE_P(Corners, NavGridSqueeze,
                         ::testing::Values(SqueezeCase{"TwoWalls", '#', '#', false, false},
                                           SqueezeCase{"WallAndShutGate", '#', 'G', false, true},
                                           SqueezeCase{"WallAndSea", '#', '~', false, true},
                                           SqueezeCase{"SeaAndShutBridge", '~', 'B', false, true},
                                           SqueezeCase{"OneCornerOpen", '#', '.', true, true}),
                         caseName<::testing::TestParamInfo<SqueezeCase>>);

TEST_F(NavGrid, EachGateAndBridgeKnowsTheWalkingCellsUnderIt) {
    NavLevel* level = grid({"G.B", "..G", "..."});
    ASSERT_EQ(level->gates.size(), 2u);
    ASSERT_EQ(level->navigation.gateCells.size(), 2u);
    ASSERT_EQ(level->navigation.bridgeCells.size(), 1u);
    // Gates are numbered in drawing order: bottom row first, then upwards.
    ASSERT_EQ(level->navigation.gateCells[0].size(), 1u);
    // Bodies are added row by row from y = 0, so the gate at (2, 1) is met before the one at (0,
    // 2) and gets index 0 in both `gates` and `gateCells`. A drawn box reaches 9 points from its
    // centre in a 20-point cell, so it touches no neighbouring cell and each list holds one entry.
    EXPECT_EQ(level->navigation.gateCells[0][0], level->cell(2, 1));
    ASSERT_EQ(level->navigation.gateCells[1].size(), 1u);
    EXPECT_EQ(level->navigation.gateCells[1][0], level->cell(0, 2));
    ASSERT_EQ(level->navigation.bridgeCells[0].size(), 1u);
    EXPECT_EQ(level->navigation.bridgeCells[0][0], level->cell(2, 2));
}

TEST_F(NavGrid, AMapWithoutBlockingBodiesLeavesEveryCellOpen) {
    NavLevel* level = grid({"...", "..."});
    for (const AStarGrid* g : gridsOf(level))
        for (int c = 0; c < g->size(); ++c) EXPECT_TRUE(g->isActive(c));
    // There is one list per gate, so a map without gates has no lists at all, not empty ones.
    EXPECT_TRUE(level->navigation.gateCells.empty());
}

TEST_F(NavGrid, CellOfAPointIsClampedIntoTheMap) {
    NavLevel* level = grid({"....", "....", "...."});
    struct Case {
        wisp::Vec2 point;
        int column, row;
    };
    // A point on a border belongs to the higher cell: y = 20.0 is row 1, while x = 19.9 is still
    // column 0. Huge values and NaN must be bounded before they become integers, since converting
    // a float that does not fit is undefined in C++; NaN is expected to give column 0.
    for (const Case& c : {Case{{10, 10}, 0, 0}, Case{{19.9f, 20.0f}, 0, 1}, Case{{79, 59}, 3, 2},
                          Case{{-5, 30}, 0, 1}, Case{{30, -100}, 1, 0}, Case{{500, 500}, 3, 2},
                          Case{{-1e30f, 1e30f}, 0, 2}, Case{{std::nanf(""), 30}, 0, 1}}) {
        GameArea2D::GridCell cell = level->cellOfPoint(c.point);
        EXPECT_EQ(cell.column, c.column) << c.point.x << "," << c.point.y;
        EXPECT_EQ(cell.row, c.row) << c.point.x << "," << c.point.y;
    }
    // The arguments are column, then row: 9 is clamped to 3 and -3 to 0. An empty grid has no cell
    // to clamp to, so the answer is -1.
    EXPECT_EQ(GameArea2D::gridNode(level->navigation.walkGrid, 9, -3), level->cell(3, 0));
    EXPECT_EQ(GameArea2D::gridNode(AStarGrid{}, 0, 0), -1);
}

TEST_F(NavGrid, AddingANeighbourLinksOnlyCellsOneStepAwayInside) {
    NavLevel* level = grid({"....", "....", "...."});
    const int from = level->cell(1, 1);
    struct Case {
        int x, y;
        bool linked;
    };
    // Diagonal and straight steps are accepted. (3, 1) is refused as two columns away, (1, 1) as
    // the cell itself, and (-1, 1) and (1, 3) as off the map.
    for (const Case& c : {Case{2, 2, true}, Case{0, 1, true}, Case{1, 0, true}, Case{3, 1, false},
                          Case{1, 1, false}, Case{-1, 1, false}, Case{1, 3, false}}) {
        // The build has already linked this cell to its eight neighbours, and the previous case
        // may have added a link, so each case starts from none. The check after the loop needs the
        // links into the cell to be cut too.
        level->navigation.walkGrid.unlinkAll(from);
        level->addNeighbor(from, c.x, c.y);
        const std::vector<int> expected =
            c.linked ? std::vector<int>{level->cell(c.x, c.y)} : std::vector<int>{};
        EXPECT_EQ(level->navigation.walkGrid.neighbours(from), expected) << c.x << "," << c.y;
    }
    // One way only, and only in its own grid.
    EXPECT_THAT(level->navigation.walkGrid.neighbours(level->cell(0, 1)),
                ::testing::Not(::testing::Contains(from)));
    level->navigation.flyGrid.unlinkAll(from);
    level->addNeighborFlies(from, 2, 1);
    EXPECT_EQ(level->navigation.flyGrid.neighbours(from), std::vector<int>{level->cell(2, 1)});
    // Still the eight links from the build: changes to the walking and flying grids must not reach
    // this one.
    EXPECT_EQ(level->navigation.directGrid.neighbours(from).size(), 8u);
}

TEST_F(NavGrid, AMapWithoutCellsGivesEmptyGrids) {
    // Two rows of no characters give width 0 and height 2. An empty list of rows would not do,
    // because the width is read from the first row.
    NavLevel* level = grid({"", ""});
    for (const AStarGrid* g : gridsOf(level)) {
        EXPECT_TRUE(g->empty());
        EXPECT_EQ(GameArea2D::gridNode(*g, 0, 0), -1);
    }
}

// Every cell's position, state, links and step costs, column by column, and the cells kept
// under each gate and bridge: what a flat grid and a node grid can be compared by.
struct GridState {
    // Everything is held as values, since node pointers and cell numbers cannot be compared with
    // each other. The entries of `positions`, `active`, `links` and `costs` at one index describe
    // the same cell.
    std::vector<wisp::Vec2> positions;
    std::vector<bool> active;
    std::vector<std::vector<wisp::Vec2>> links;
    std::vector<std::vector<float>> costs;
    std::vector<std::vector<wisp::Vec2>> gateAndBridgeCells;
    // Compares the vectors in order, and the costs without tolerance, so both builds must arrive
    // at the very same floats.
    bool operator==(const GridState&) const = default;
};

void addGrid(GridState& s, const AStarNodeGrid& grid) {
    for (const auto& column : grid)
        for (const AStarNode* n : column) {
            s.positions.push_back(n->position);
            s.active.push_back(n->active);
            s.links.push_back(positionsOf(n->neighbours));
            // Added even for a node without links, so that `costs` stays in step with the other
            // lists.
            s.costs.emplace_back();
            for (const AStarNode* m : n->neighbours) s.costs.back().push_back(n->costToNode(m));
        }
}

// Goes by cell number, which matches the node form above only if the numbers run up each column
// before moving to the next.
void addGrid(GridState& s, const AStarGrid& grid) {
    for (int c = 0; c < grid.size(); ++c) {
        s.positions.push_back(grid.position(c));
        s.active.push_back(grid.isActive(c));
        s.links.push_back(positionsOf(grid, grid.neighbours(c)));
        s.costs.emplace_back();
        grid.forEachNeighbour(c, [&](int m) { s.costs.back().push_back(grid.costToNode(c, m)); });
    }
}

// The three grids are appended one after another, and the gate lists come before the bridge lists.
// The overload for node grids must keep the same order, or equal grids would compare as different.
GridState stateOf(const LevelNavigation& nav) {
    GridState s;
    for (const AStarGrid* g : {&nav.walkGrid, &nav.flyGrid, &nav.directGrid}) addGrid(s, *g);
    for (const auto* cells : {&nav.gateCells, &nav.bridgeCells})
        for (const auto& list : *cells) s.gateAndBridgeCells.push_back(positionsOf(nav.walkGrid, list));
    return s;
}

GridState stateOf(const LevelNavigation::NodeGrids& nodes) {
    GridState s;
    for (const AStarNodeGrid* g : {&nodes.walkGrid, &nodes.flyGrid, &nodes.directGrid}) addGrid(s, *g);
    for (const auto* cells : {&nodes.gateCells, &nodes.bridgeCells})
        for (const auto& list : *cells) {
            s.gateAndBridgeCells.emplace_back();
            for (const AStarNode* n : list) s.gateAndBridgeCells.back().push_back(n->position);
        }
    return s;
}

// A body of its own shape for `o`, added to `list`: a rotated box kept as the object's polygon,
// or (polygonKept false) only as its fixtures.
template <class Object>
void addShaped(NavLevel* level, Object* o, wisp::RefVector<Object>& list, wisp::Vec2 centre, wisp::Vec2 half,
               float angle, bool polygonKept) {
    o->gameArea = level;
    o->bodyDef.position.Set(centre.x / kPointsPerMetre, centre.y / kPointsPerMetre);
    o->bodyDef.angle = angle;
    o->bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(o);
    o->body = level->world->CreateBody(&o->bodyDef);
    auto* shape = new b2PolygonShape();
    // Box2D takes half sizes, here in metres. The turn is in the body's angle and not in the
    // polygon, so the outline on the map needs the body's transform as well.
    shape->SetAsBox(half.x / kPointsPerMetre, half.y / kPointsPerMetre);
    o->fixtureDef.shape = shape;
    o->body->CreateFixture(&o->fixtureDef);
    // CreateFixture clones the shape, so the definition no longer needs it; clearing the pointer
    // keeps it from dangling once the shape is deleted below. When the polygon is kept, the object
    // takes this allocation over instead.
    o->fixtureDef.shape = nullptr;
    if (polygonKept)
        o->polygonShape = shape;
    else
        delete shape;
    list.pushBack(o);
}

void addShapedWall(NavLevel* level, wisp::Vec2 centre, wisp::Vec2 half, float angle, bool polygonKept) {
    addShaped(level, GameMisc::create(), level->walls, centre, half, angle, polygonKept);
}

TEST_F(NavGrid, TheFlatBuildGivesThePlainNodeBuildsGrids) {
    wisp::Random& random = wisp::Random::shared();
    // A fixed seed repeats the same maps on every run. It is set once, outside the loop, so the
    // four rounds go on through the sequence and differ from each other.
    random.seed(5);
    const char kinds[] = {'#', '~', 'G', 'B'};
    for (int round = 0; round < 4; ++round) {
        std::vector<std::string> rows(14, std::string(20, '.'));
        // Blocks about a quarter of the cells, some 70 of the 280.
        for (auto& row : rows)
            for (char& c : row)
                if (random.range(0, 99) < 25) c = kinds[random.range(0, 3)];
        NavLevel* level = grid(rows);
        // Bodies over many cells, turned, with edges on cell centres, and partly off the map.
        addShapedWall(level, {100, 100}, {50, 10}, 0.6f, true);
        addShapedWall(level, {250, 150}, {30, 30}, 0.0f, false);  // edges through cell centres
        // The map is 400 by 280 points, so this box hangs over the lower right corner. The next
        // one has its centre left of the map and reaches in with one end.
        addShapedWall(level, {390, 10}, {40, 40}, 1.1f, true);
        addShapedWall(level, {-20, 200}, {35, 12}, 2.3f, false);
        // Gates and a bridge over several cells: their cell lists come in cell order.
        addShaped(level, GameGate::create(int(level->gates.size())), level->gates, {150, 230}, {45, 12}, 0.4f,
                  true);
        // Spans y from 10 to 110, so its lower and upper edges run exactly through the cell
        // centres of rows 0 and 5. The index is the list's size before the gate is added, which
        // keeps a gate's number equal to its place in the list.
        addShaped(level, GameGate::create(int(level->gates.size())), level->gates, {330, 60}, {10, 50}, 0.0f,
                  false);
        addShaped(level, GameBridge::create(int(level->bridges.size())), level->bridges, {60, 170}, {30, 30},
                  0.8f, true);
        // Boxes one to four cells wide with corners on cell corners, some turned.
        for (int i = 0; i < 12; ++i) {
            // This point is the box's centre. An even width puts the edges on cell borders (40 -
            // 20 = 20 and 40 + 20 = 60), an odd one on cell centres (40 - 10 = 30 and 40 + 10 =
            // 50), where a rounding difference between the two builds would show.
            const wisp::Vec2 corner(kCell * float(random.range(0, 19)), kCell * float(random.range(0, 13)));
            const wisp::Vec2 half(kCell * float(random.range(1, 4)) / 2,
                                  kCell * float(random.range(1, 4)) / 2);
            addShapedWall(level, corner, half, random.range(0, 3) == 0 ? 0.5f : 0.0f, i % 2 == 0);
        }
        // The grids made by grid() cover the drawn tiles only. They are built again here so that
        // they take in the shapes added since.
        level->navigation.build();
        // The node grids are a temporary that ends with this statement, so stateOf has to copy out
        // values and keep no node pointers.
        const GridState oracle = stateOf(level->navigation.buildNodeGrids());
        // Guards against two empty states comparing as equal: three grids of 14 * 20 cells make
        // 840 positions. The two shaped gates and the shaped bridge account for the minimum of
        // three lists below.
        ASSERT_EQ(oracle.positions.size(), 3u * 14 * 20);
        ASSERT_GE(oracle.gateAndBridgeCells.size(), 3u);
        EXPECT_TRUE(stateOf(level->navigation) == oracle) << "round " << round;
        // The node form of the flat grids is the same grid again.
        GridState asNodes;
        for (const AStarGrid* g : gridsOf(level)) addGrid(asNodes, g->toNodes());
        // addGrid fills in the grids alone, so the gate and bridge lists are copied over and this
        // comparison rests on the cells, links and costs.
        asNodes.gateAndBridgeCells = oracle.gateAndBridgeCells;
        EXPECT_TRUE(asNodes == oracle) << "round " << round;
        // No frames run in this test, so the pool is emptied by hand to keep autoreleased objects
        // from piling up over the rounds. The level itself stays, held by the fixture's `levels_`.
        wisp::AutoreleasePool::current().drain();
    }
}

}  // namespace
}  // namespace nav_test
