// [SECTION] navigation: the three grids laid over the map, and route
// planning, which turns a destination into waypoints on a character.
#include "scenes/level/game_area_2d.h"

#include "base/log.h"
#include "library/astar_path_node.h"
#include "library/game_helper.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace {

// Whether the object's polygon holds `p` (metres). Creators keep the polygon
// they made; a body built without one is tested by its polygon fixtures.
bool polygonContains(const GameObject* o, b2Body* body, b2Vec2 p) {
    // The kept shape is in the body's own coordinates, so it needs the body's transform; a fixture
    // applies that itself. In the fallback, circles and other non-polygon fixtures never count.
    if (o->polygonShape) return o->polygonShape->TestPoint(body->GetTransform(), p);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->GetType() == b2Shape::e_polygon && f->TestPoint(p)) return true;
    return false;
}

template <class List>
bool ownsBody(const List& list, const b2Body* body) {
    for (const auto* o : list)
        if (o->body == body) return true;
    return false;
}

// Coordinates off the grid are dropped, so callers may ask for all eight surrounding cells without
// checking edges. A corner node of a grid at least two cells each way ends up with three links.
void linkIfInside(const AStarGrid& grid, AStarNode* node, int x, int y) {
    if (x < 0 || y < 0 || x >= static_cast<int>(grid.size())) return;
    const auto& column = grid[static_cast<std::size_t>(x)];
    if (y >= static_cast<int>(column.size())) return;
    node->addNeighbour(column[static_cast<std::size_t>(y)]);
}

}  // namespace

// --- grid ----------------------------------------------------------------------

wisp::Vec2 GameArea2D::gridCellSize() const {
    // A size of one keeps the division in cellOfPoint valid when there is no map.
    if (!tiledMap) return {1.0f, 1.0f};
    wisp::Size tile = tiledMap->getTileSize();
    return {tile.width / kContentScale, tile.height / kContentScale};
}

// With cells 32 points wide, x = 70 gives 2.19 and so column 2, while x = -5 gives -1 and is
// pulled to column 0. The bounds come from walkGrid, which addAStarNodes builds to the same size
// as the other two. An empty grid yields cell 0, 0.
GameArea2D::GridCell GameArea2D::cellOfPoint(wisp::Vec2 point) const {
    wisp::Vec2 cell = gridCellSize();
    int w = static_cast<int>(walkGrid.size());
    int h = walkGrid.empty() ? 0 : static_cast<int>(walkGrid.front().size());
    // Clamp as floats first: a point far off the map must not overflow the int.
    auto index = [](float v, float size, int count) {
        float i = std::floor(v / size);
        return static_cast<int>(std::clamp(i, 0.0f, static_cast<float>(std::max(count - 1, 0))));
    };
    return {index(point.x, cell.x, w), index(point.y, cell.y, h)};
}

// Null comes back only for an empty grid. Other positions are pulled to the nearest edge: column
// 12 of a grid ten wide gives column 9.
AStarNode* GameArea2D::gridNode(const AStarGrid& grid, int column, int row) {
    if (grid.empty() || grid.front().empty()) return nullptr;
    column = std::clamp(column, 0, static_cast<int>(grid.size()) - 1);
    const auto& nodes = grid[static_cast<std::size_t>(column)];
    row = std::clamp(row, 0, static_cast<int>(nodes.size()) - 1);
    return nodes[static_cast<std::size_t>(row)];
}

void GameArea2D::addNeighbor(AStarNode* node, int x, int y) { linkIfInside(walkGrid, node, x, y); }
void GameArea2D::addNeighborFlies(AStarNode* node, int x, int y) { linkIfInside(flyGrid, node, x, y); }
void GameArea2D::addNeighborDirectPath(AStarNode* node, int x, int y) {
    linkIfInside(directGrid, node, x, y);
}

// Works in three passes whose order matters: all nodes must exist before they can be linked, and
// blocked cells are cut out only once the links are there to remove. Gates, bridges and bodies
// must already be in place, since their positions are read here.
void GameArea2D::addAStarNodes() {
    for (auto* grid : {&walkGrid, &flyGrid, &directGrid}) grid->clear();
    // Sized before the map test, so there is one list per gate and per bridge, in the same order,
    // even when no grid is built.
    gateCells.assign(gates.size(), {});
    bridgeCells.assign(bridges.size(), {});
    if (!tiledMap) return;

    const int w = static_cast<int>(tiledMap->getMapSize().width);
    const int h = static_cast<int>(tiledMap->getMapSize().height);
    const wisp::Vec2 cell = gridCellSize();
    for (auto* grid : {&walkGrid, &flyGrid, &directGrid})
        grid->resize(static_cast<std::size_t>(std::max(w, 0)));
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // The middle of the cell: with cells 32 points wide, column 2 is centred at 80.
            wisp::Vec2 centre(static_cast<float>(x) * cell.x + cell.x / 2,
                              static_cast<float>(y) * cell.y + cell.y / 2);
            // Each grid gets a node of its own, so blocking a cell for walkers leaves it open in
            // the other two.
            for (auto* grid : {&walkGrid, &flyGrid, &directGrid})
                (*grid)[static_cast<std::size_t>(x)].pushBack(AStarNode::create(centre));
        }
    }

    // Eight links per node, diagonals included, in a fixed order (searches break ties by it).
    static constexpr int kSteps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                         {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            auto ux = static_cast<std::size_t>(x), uy = static_cast<std::size_t>(y);
            for (const auto& d : kSteps) {
                addNeighbor(walkGrid[ux][uy], x + d[0], y + d[1]);
                addNeighborFlies(flyGrid[ux][uy], x + d[0], y + d[1]);
                addNeighborDirectPath(directGrid[ux][uy], x + d[0], y + d[1]);
            }
        }
    }

    // Without a physics world nothing can block a cell, so every node stays active and linked.
    if (!world) return;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            AStarNode* walk = walkGrid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            AStarNode* fly = flyGrid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            // Node positions are in points and the bodies in metres. The flying node shares this
            // centre, so one test serves both grids; directGrid is not changed by this pass.
            b2Vec2 p(walk->position.x / kPointsPerMetre, walk->position.y / kPointsPerMetre);
            // The search goes on after a hit, because several bodies may cover one cell. A cell
            // under both a gate and a wall is listed for the gate and still loses its links to the
            // wall.
            for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
                GameObject* o = objectOfBody(body);
                if (!o || !polygonContains(o, body, p)) continue;
                bool underGate = false;
                for (std::size_t i = 0; i < gates.size(); ++i)
                    if (gates[i]->body == body) {
                        gateCells[i].pushBack(walk);
                        underGate = true;
                    }
                for (std::size_t i = 0; i < bridges.size(); ++i)
                    if (bridges[i]->body == body) {
                        bridgeCells[i].pushBack(walk);
                        underGate = true;
                    }
                walk->active = false;
                // Skipping the rest also leaves the flying node open, so gates and bridges block
                // only walkers here.
                if (underGate) continue;  // links stay: opening only sets `active` again
                walk->unlinkAll();
                // Sea cells are closed in walkGrid only; any other solid object closes both.
                if (ownsBody(seaAreas, body)) continue;  // fliers cross the sea
                fly->active = false;
                fly->unlinkAll();
            }
        }
    }
}
