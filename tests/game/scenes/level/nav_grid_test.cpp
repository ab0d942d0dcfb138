// The three grids: cells, links and blocking by walls, sea, gates and bridges.
#include "nav_fixture.h"

#include "base/random.h"

#include <gmock/gmock.h>

#include <cmath>

namespace nav_test {
namespace {

using ::testing::ElementsAreArray;

std::vector<wisp::Vec2> positionsOf(const std::vector<AStarNode*>& nodes) {
    std::vector<wisp::Vec2> out;
    for (const AStarNode* n : nodes) out.push_back(n->position);
    return out;
}

using NavGrid = NavTest;

TEST_F(NavGrid, OneNodePerTileAtTheCellCentreInEachGrid) {
    NavLevel* level = grid({"....", "....", "...."});
    for (const AStarGrid* g :
         {&level->navigation.walkGrid, &level->navigation.flyGrid, &level->navigation.directGrid}) {
        ASSERT_EQ(g->size(), 4u);
        for (const auto& column : *g) ASSERT_EQ(column.size(), 3u);
    }
    EXPECT_EQ(level->walk(0, 0)->position, wisp::Vec2(10, 10));
    EXPECT_EQ(level->walk(3, 2)->position, wisp::Vec2(70, 50));
    EXPECT_NE(level->walk(1, 1), level->fly(1, 1));  // each grid has its own nodes
    EXPECT_NE(level->fly(1, 1), level->direct(1, 1));
}

struct LinkCase {
    const char* name;
    int x, y;
    std::vector<std::pair<int, int>> neighbours;  // in link order
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class NavGridLinks : public NavTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(NavGridLinks, EightNeighboursInFixedOrderFewerAtTheEdges) {
    const LinkCase& c = GetParam();
    NavLevel* level = grid({"....", "....", "...."});
    std::vector<wisp::Vec2> expected;
    for (auto [x, y] : c.neighbours) expected.push_back(centreOf(x, y));
    for (AStarNode* n : {level->walk(c.x, c.y), level->fly(c.x, c.y), level->direct(c.x, c.y)})
        EXPECT_THAT(positionsOf(n->neighbours), ElementsAreArray(expected));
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
    bool walkActive, walkLinked;
    bool flyActive, flyLinked;
    friend void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }
};

class NavGridBlocking : public NavTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(NavGridBlocking, TileBlocksTheGridsItShould) {
    const BlockCase& c = GetParam();
    std::string middle = ".?.";
    middle[1] = c.tile;
    NavLevel* level = grid({"...", middle, "..."});
    auto linkedBothWays = [](AStarNode* n) {
        if (n->neighbours.size() != 8) return false;
        for (AStarNode* m : n->neighbours)
            if (!AStarNode::isNodeInList(n, m->neighbours)) return false;
        return true;
    };
    auto unlinked = [&](const AStarGrid& g) {
        if (!g[1][1]->neighbours.empty()) return false;
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                if (AStarNode::isNodeInList(g[1][1], g[std::size_t(x)][std::size_t(y)]->neighbours))
                    return false;
        return true;
    };
    EXPECT_EQ(level->walk(1, 1)->active, c.walkActive);
    EXPECT_EQ(linkedBothWays(level->walk(1, 1)), c.walkLinked);
    EXPECT_EQ(unlinked(level->navigation.walkGrid), !c.walkLinked);
    EXPECT_EQ(level->fly(1, 1)->active, c.flyActive);
    EXPECT_EQ(linkedBothWays(level->fly(1, 1)), c.flyLinked);
    EXPECT_EQ(unlinked(level->navigation.flyGrid), !c.flyLinked);
    // Nothing ever blocks the direct grid.
    EXPECT_TRUE(level->direct(1, 1)->active);
    EXPECT_TRUE(linkedBothWays(level->direct(1, 1)));
    // The cells around stay open.
    EXPECT_TRUE(level->walk(0, 0)->active);
    EXPECT_TRUE(level->walk(2, 2)->active);
}

INSTANTIATE_TEST_SUITE_P(Tiles, NavGridBlocking,
                         ::testing::Values(BlockCase{"Wall", '#', false, false, false, false},
                                           BlockCase{"Sea", '~', false, false, true, true},
                                           BlockCase{"GateDoor", 'G', false, true, true, true},
                                           BlockCase{"BridgeDeck", 'B', false, true, true, true},
                                           BlockCase{"Floor", '.', true, true, true, true}),
                         caseName<::testing::TestParamInfo<BlockCase>>);

TEST_F(NavGrid, EachGateAndBridgeKnowsTheWalkingCellsUnderIt) {
    NavLevel* level = grid({"G.B", "..G", "..."});
    ASSERT_EQ(level->gates.size(), 2u);
    ASSERT_EQ(level->navigation.gateCells.size(), 2u);
    ASSERT_EQ(level->navigation.bridgeCells.size(), 1u);
    // Gates are numbered in drawing order: bottom row first, then upwards.
    ASSERT_EQ(level->navigation.gateCells[0].size(), 1u);
    EXPECT_EQ(level->navigation.gateCells[0][0], level->walk(2, 1));
    ASSERT_EQ(level->navigation.gateCells[1].size(), 1u);
    EXPECT_EQ(level->navigation.gateCells[1][0], level->walk(0, 2));
    ASSERT_EQ(level->navigation.bridgeCells[0].size(), 1u);
    EXPECT_EQ(level->navigation.bridgeCells[0][0], level->walk(2, 2));
}

TEST_F(NavGrid, AMapWithoutBlockingBodiesLeavesEveryCellOpen) {
    NavLevel* level = grid({"...", "..."});
    for (const AStarGrid* g :
         {&level->navigation.walkGrid, &level->navigation.flyGrid, &level->navigation.directGrid})
        for (const auto& column : *g)
            for (const AStarNode* n : column) EXPECT_TRUE(n->active);
    EXPECT_TRUE(level->navigation.gateCells.empty());
}

TEST_F(NavGrid, CellOfAPointIsClampedIntoTheMap) {
    NavLevel* level = grid({"....", "....", "...."});
    struct Case {
        wisp::Vec2 point;
        int column, row;
    };
    for (const Case& c : {Case{{10, 10}, 0, 0}, Case{{19.9f, 20.0f}, 0, 1}, Case{{79, 59}, 3, 2},
                          Case{{-5, 30}, 0, 1}, Case{{30, -100}, 1, 0}, Case{{500, 500}, 3, 2},
                          Case{{-1e30f, 1e30f}, 0, 2}, Case{{std::nanf(""), 30}, 0, 1}}) {
        GameArea2D::GridCell cell = level->cellOfPoint(c.point);
        EXPECT_EQ(cell.column, c.column) << c.point.x << "," << c.point.y;
        EXPECT_EQ(cell.row, c.row) << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(GameArea2D::gridNode(level->navigation.walkGrid, 9, -3), level->walk(3, 0));
    EXPECT_EQ(GameArea2D::gridNode(AStarGrid{}, 0, 0), nullptr);
}

// Every node's state and links, and the cells kept under each gate and bridge.
struct GridState {
    std::vector<std::vector<wisp::Vec2>> links;
    std::vector<bool> active;
    std::vector<std::vector<wisp::Vec2>> gateAndBridgeCells;
    bool operator==(const GridState&) const = default;
};

GridState stateOf(const LevelNavigation& nav) {
    GridState s;
    for (const AStarGrid* g : {&nav.walkGrid, &nav.flyGrid, &nav.directGrid})
        for (const auto& column : *g)
            for (const AStarNode* n : column) {
                s.links.push_back(positionsOf(n->neighbours));
                s.active.push_back(n->active);
            }
    for (const auto* cells : {&nav.gateCells, &nav.bridgeCells})
        for (const auto& list : *cells) {
            s.gateAndBridgeCells.emplace_back();
            for (const AStarNode* n : list) s.gateAndBridgeCells.back().push_back(n->position);
        }
    return s;
}

// A wall body of its own shape: a rotated box kept as the object's polygon, or (polygonKept false)
// only as its fixtures.
void addShapedWall(NavLevel* level, wisp::Vec2 centre, wisp::Vec2 half, float angle, bool polygonKept) {
    GameMisc* o = GameMisc::create();
    o->gameArea = level;
    o->bodyDef.position.Set(centre.x / kPointsPerMetre, centre.y / kPointsPerMetre);
    o->bodyDef.angle = angle;
    o->bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(o);
    o->body = level->world->CreateBody(&o->bodyDef);
    auto* shape = new b2PolygonShape();
    shape->SetAsBox(half.x / kPointsPerMetre, half.y / kPointsPerMetre);
    o->fixtureDef.shape = shape;
    o->body->CreateFixture(&o->fixtureDef);
    o->fixtureDef.shape = nullptr;
    if (polygonKept)
        o->polygonShape = shape;
    else
        delete shape;
    level->walls.pushBack(o);
}

TEST_F(NavGrid, BlockingUnderBoundingBoxesGivesTheCellByCellGrids) {
    wisp::Random& random = wisp::Random::shared();
    random.seed(5);
    const char kinds[] = {'#', '~', 'G', 'B'};
    for (int round = 0; round < 4; ++round) {
        std::vector<std::string> rows(14, std::string(20, '.'));
        for (auto& row : rows)
            for (char& c : row)
                if (random.range(0, 99) < 25) c = kinds[random.range(0, 3)];
        NavLevel* level = grid(rows);
        // Bodies over many cells, turned, with edges on cell centres, and partly off the map.
        addShapedWall(level, {100, 100}, {50, 10}, 0.6f, true);
        addShapedWall(level, {250, 150}, {30, 30}, 0.0f, false);  // edges through cell centres
        addShapedWall(level, {390, 10}, {40, 40}, 1.1f, true);
        addShapedWall(level, {-20, 200}, {35, 12}, 2.3f, false);
        level->navigation.build(LevelNavigation::Blocking::EveryCell);
        const GridState oracle = stateOf(level->navigation);
        level->navigation.build(LevelNavigation::Blocking::UnderBoundingBoxes);
        EXPECT_TRUE(stateOf(level->navigation) == oracle) << "round " << round;
        wisp::AutoreleasePool::current().drain();
    }
}

}  // namespace
}  // namespace nav_test
