#include "scenes/level/level_navigation.h"

#include "base/log.h"
#include "library/astar_path_node.h"
#include "library/game_helper.h"
#include "scenes/level/game_area_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace {

// Whether the object's polygon holds `p` (metres). Creators keep the polygon
// they made; a body built without one is tested by its polygon fixtures.
bool polygonContains(const GameObject* o, b2Body* body, b2Vec2 p) {
    if (o->polygonShape) return o->polygonShape->TestPoint(body->GetTransform(), p);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->GetType() == b2Shape::e_polygon && f->TestPoint(p)) return true;
    return false;
}

// Bounds of what polygonContains tests: the kept polygon, else the polygon fixtures.
bool polygonBounds(const GameObject* o, b2Body* body, b2AABB& box) {
    if (o->polygonShape) {
        o->polygonShape->ComputeAABB(&box, body->GetTransform(), 0);
        return true;
    }
    // `box` holds nothing usable until the first polygon is found, so that one is copied and later
    // ones are combined with it. With no polygon the result is false and blockGrids skips the
    // body.
    bool any = false;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetType() != b2Shape::e_polygon) continue;
        b2AABB b;
        f->GetShape()->ComputeAABB(&b, body->GetTransform(), 0);
        if (any)
            box.Combine(b);
        else
            box = b;
        any = true;
    }
    return any;
}

template <class List>
bool ownsBody(const List& list, const b2Body* body) {
    for (const auto* o : list)
        if (o->body == body) return true;
    return false;
}

void linkIfInside(const AStarNodeGrid& grid, AStarNode* node, int x, int y) {
    // Steps off the map are dropped, so a corner cell gets at most three links.
    if (x < 0 || y < 0 || x >= static_cast<int>(grid.size())) return;
    const auto& column = grid[static_cast<std::size_t>(x)];
    if (y >= static_cast<int>(column.size())) return;
    node->addNeighbour(column[static_cast<std::size_t>(y)]);
}

// Whether `body`'s object has a polygon that holds `position` (game points).
bool bodyCovers(b2Body* body, wisp::Vec2 position) {
    const GameObject* o = objectOfBody(body);
    b2Vec2 p(position.x / kPointsPerMetre, position.y / kPointsPerMetre);
    return o && polygonContains(o, body, p);
}

}  // namespace

// --- grid ----------------------------------------------------------------------

wisp::Vec2 LevelNavigation::gridCellSize() const {
    // Without a map the size is 1 by 1 rather than 0, since cellOfPoint divides by it.
    if (!level_.tiledMap) return {1.0f, 1.0f};
    wisp::Size tile = level_.tiledMap->getTileSize();
    return {tile.width / GameArea2D::kContentScale, tile.height / GameArea2D::kContentScale};
}

// Gives the cell holding `point`, or the nearest edge cell when the point is off the map. With
// cells 16 points wide and 40 columns, x = 35 gives column 2, x = -5 gives 0, and x = 700 gives 39
// instead of 43.
LevelNavigation::GridCell LevelNavigation::cellOfPoint(wisp::Vec2 point) const {
    wisp::Vec2 cell = gridCellSize();
    const int w = walkGrid.width(), h = walkGrid.height();
    // Clamp as floats first: a point far off the map must not overflow the int.
    auto index = [](float v, float size, int count) {
        float i = std::floor(v / size);
        if (std::isnan(i)) i = 0;  // no position at all: the first cell rather than undefined behaviour
        return static_cast<int>(std::clamp(i, 0.0f, static_cast<float>(std::max(count - 1, 0))));
    };
    return {index(point.x, cell.x, w), index(point.y, cell.y, h)};
}

int LevelNavigation::gridNode(const AStarGrid& grid, int column, int row) {
    return grid.clampedCell(column, row);
}

void LevelNavigation::addNeighbor(int cell, int x, int y) { walkGrid.link(cell, x, y); }
void LevelNavigation::addNeighborFlies(int cell, int x, int y) { flyGrid.link(cell, x, y); }
void LevelNavigation::addNeighborDirectPath(int cell, int x, int y) { directGrid.link(cell, x, y); }

void LevelNavigation::clear() {
    for (auto* grid : {&walkGrid, &flyGrid, &directGrid}) grid->clear();
    gateCells.clear();
    bridgeCells.clear();
}

// The order matters: blockGrids reads cell positions and adds to the gate and bridge lists, both
// of which layGrids sets up. Laying clears first, so a repeated build starts afresh.
void LevelNavigation::build() {
    layGrids();
    blockGrids();
}

void LevelNavigation::layGrids() {
    for (auto* grid : {&walkGrid, &flyGrid, &directGrid}) grid->clear();
    // One list per gate and per bridge, in the order of the level's own lists, even without a map.
    // blockGrids indexes them by gate and bridge number, so none may be added to the level in
    // between.
    gateCells.assign(level_.gates.size(), {});
    bridgeCells.assign(level_.bridges.size(), {});
    if (!level_.tiledMap) return;
    const int w = static_cast<int>(level_.tiledMap->getMapSize().width);
    const int h = static_cast<int>(level_.tiledMap->getMapSize().height);
    for (auto* grid : {&walkGrid, &flyGrid, &directGrid}) grid->lay(w, h, gridCellSize());
}

void LevelNavigation::blockGrids() {
    if (!level_.world || walkGrid.empty()) return;
    const int w = walkGrid.width(), h = walkGrid.height();
    const wisp::Vec2 cell = gridCellSize();
    // First and last cell index whose centre may lie in [lo, hi] metres. The bounds carry the
    // polygon skin (a hundredth of a metre), far more than the rounding of a cell centre.
    auto span = [](float lo, float hi, float size, int count) {
        auto at = [&](float v) { return std::clamp(v * kPointsPerMetre / size - 0.5f, -1.0f, float(count)); };
        return std::pair<int, int>{std::max(static_cast<int>(std::floor(at(lo))), 0),
                                   std::min(static_cast<int>(std::ceil(at(hi))), count - 1)};
    };
    // Each body against the cells under its bounding box. What a body does to a cell does not
    // depend on the order of bodies or cells (flags are cleared, links cut both ways, and the
    // link bits keep their order); a gate's or bridge's cells come from its one body, whose cells
    // are visited column by column, so its list is in cell order as a cell-by-cell pass makes it.
    std::vector<std::size_t> gatesOfBody, bridgesOfBody;
    for (b2Body* body = level_.world->GetBodyList(); body; body = body->GetNext()) {
        const GameObject* o = objectOfBody(body);
        b2AABB box;
        if (!o || !polygonBounds(o, body, box)) continue;
        const auto [x0, x1] = span(box.lowerBound.x, box.upperBound.x, cell.x, w);
        const auto [y0, y1] = span(box.lowerBound.y, box.upperBound.y, cell.y, h);
        bool known = false, underGate = false, sea = false;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) {
                const int c = walkGrid.cellAt(x, y);
                const wisp::Vec2 at = walkGrid.position(c);
                if (!polygonContains(o, body, b2Vec2(at.x / kPointsPerMetre, at.y / kPointsPerMetre)))
                    continue;
                if (!known) {  // what the body is, looked up once it covers a cell
                    gatesOfBody.clear();
                    bridgesOfBody.clear();
                    for (std::size_t i = 0; i < level_.gates.size(); ++i)
                        if (level_.gates[i]->body == body) gatesOfBody.push_back(i);
                    for (std::size_t i = 0; i < level_.bridges.size(); ++i)
                        if (level_.bridges[i]->body == body) bridgesOfBody.push_back(i);
                    underGate = !gatesOfBody.empty() || !bridgesOfBody.empty();
                    sea = ownsBody(level_.seaAreas, body);
                    known = true;
                }
                for (std::size_t i : gatesOfBody) gateCells[i].push_back(c);
                for (std::size_t i : bridgesOfBody) bridgeCells[i].push_back(c);
                walkGrid.setActive(c, false);
                if (underGate) continue;  // links stay: opening only sets `active` again
                walkGrid.unlinkAll(c);
                if (sea) continue;  // fliers cross the sea
                flyGrid.setActive(c, false);
                flyGrid.unlinkAll(c);
            }
    }
    walkGrid.cutSqueezes();
    flyGrid.cutSqueezes();
}

// Builds the same three layouts out of linked AStarNode objects and returns them, leaving this
// object's own grids as they are. Here the gate and bridge lists hold nodes instead of cell
// indexes.
LevelNavigation::NodeGrids LevelNavigation::buildNodeGrids() const {
    NodeGrids grids;
    layNodeGrids(grids);
    blockNodeGrids(grids);
    return grids;
}

void LevelNavigation::layNodeGrids(NodeGrids& grids) const {
    for (auto* grid : {&grids.walkGrid, &grids.flyGrid, &grids.directGrid}) grid->clear();
    grids.gateCells.assign(level_.gates.size(), {});
    grids.bridgeCells.assign(level_.bridges.size(), {});
    if (!level_.tiledMap) return;

    const int w = static_cast<int>(level_.tiledMap->getMapSize().width);
    const int h = static_cast<int>(level_.tiledMap->getMapSize().height);
    const wisp::Vec2 cell = gridCellSize();
    for (auto* grid : {&grids.walkGrid, &grids.flyGrid, &grids.directGrid})
        grid->resize(static_cast<std::size_t>(std::max(w, 0)));
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            wisp::Vec2 centre(static_cast<float>(x) * cell.x + cell.x / 2,
                              static_cast<float>(y) * cell.y + cell.y / 2);
            // The grids get a node each, not a shared one, so closing a walk node leaves the fly
            // node at the same place open.
            for (auto* grid : {&grids.walkGrid, &grids.flyGrid, &grids.directGrid})
                (*grid)[static_cast<std::size_t>(x)].pushBack(AStarNode::create(centre));
        }
    }
    // Eight links per node, diagonals included, in a fixed order (searches break ties by it).
    for (int x = 0; x < w; ++x) {
        // Linking needs its own pass: linkIfInside skips a neighbour whose column is not filled
        // that far, so linking while the nodes are made would lose the links to later cells.
        for (int y = 0; y < h; ++y) {
            auto ux = static_cast<std::size_t>(x), uy = static_cast<std::size_t>(y);
            for (const auto& d : AStarGrid::kSteps)
                for (auto* grid : {&grids.walkGrid, &grids.flyGrid, &grids.directGrid})
                    linkIfInside(*grid, (*grid)[ux][uy], x + d[0], y + d[1]);
        }
    }
}

void LevelNavigation::blockNodeGrids(NodeGrids& grids) const {
    if (!level_.world || grids.walkGrid.empty()) return;
    const int w = static_cast<int>(grids.walkGrid.size());
    const int h = static_cast<int>(grids.walkGrid.front().size());
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            for (b2Body* body = level_.world->GetBodyList(); body; body = body->GetNext()) {
                AStarNode* walk = grids.walkGrid[std::size_t(x)][std::size_t(y)];
                AStarNode* fly = grids.flyGrid[std::size_t(x)][std::size_t(y)];
                if (!bodyCovers(body, walk->position)) continue;
                bool underGate = false;
                for (std::size_t i = 0; i < level_.gates.size(); ++i)
                    if (level_.gates[i]->body == body) {
                        grids.gateCells[i].pushBack(walk);
                        underGate = true;
                    }
                for (std::size_t i = 0; i < level_.bridges.size(); ++i)
                    if (level_.bridges[i]->body == body) {
                        grids.bridgeCells[i].pushBack(walk);
                        underGate = true;
                    }
                walk->active = false;
                if (underGate) continue;
                walk->unlinkAll();
                if (ownsBody(level_.seaAreas, body)) continue;
                fly->active = false;
                fly->unlinkAll();
            }
    // No step between two blocked corners (as the flat grid's cutSqueezes).
    for (auto* grid : {&grids.walkGrid, &grids.flyGrid})
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                for (int k : {0, 2, 5, 7}) {
                    const int nx = x + AStarGrid::kSteps[k][0], ny = y + AStarGrid::kSteps[k][1];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    if ((*grid)[std::size_t(nx)][std::size_t(y)]->active ||
                        (*grid)[std::size_t(x)][std::size_t(ny)]->active)
                        continue;
                    (*grid)[std::size_t(x)][std::size_t(y)]->unlink(
                        (*grid)[std::size_t(nx)][std::size_t(ny)]);
                }
}

// --- route planning ---------------------------------------------------------------

namespace {

constexpr float kFollowerFactor = 1.2f;
constexpr float kFallbackFactor = 1.2f;
constexpr float kBallRouteTimer = 5.0f;   // planning calls
constexpr float kActorRouteTimer = 2.0f;  // planning calls

wisp::Vec2 pointsOf(const b2Body* body) {
    b2Vec2 p = body->GetPosition();
    return {p.x * kPointsPerMetre, p.y * kPointsPerMetre};
}

// Modes 1, 2 and 3 head for a tap, for the hero or a given enemy, and for a ball; 5 and 6 are 2
// and 3 for fliers. A mode times ten is the same goal on a second try through
// findPathActions_viaRiver, so 6 becomes 60.
bool chasesBall(int mode) { return mode == 3 || mode == 6 || mode == 30 || mode == 60; }
bool chasesHero(int mode) { return mode == 2 || mode == 5 || mode == 20 || mode == 50; }
bool isTapMode(int mode) { return mode == 1 || mode == 10; }

// The follower's side follows the hero's facing: left-facing (mirrored) puts it on the right.
float followerAngleByFacing(const GameActor* hero) {
    wisp::Sprite* body = hero ? hero->bodySprite() : nullptr;
    return body && body->isFlipX() ? 47.5f : 137.5f;
}

}  // namespace

wisp::Vec2 LevelNavigation::followerOffset(wisp::Vec2 p, float degrees) {
    const float r = 67.2f / GameArea2D::kContentScale;
    const float a = degrees * 3.14159265f / 180.0f;
    return p + wisp::Vec2(GameHelper::cosine(a), GameHelper::sine(a)) * r;
}

std::vector<wisp::Vec2> LevelNavigation::heroPathAroundTraps(int startNode, int goalNode) const {
    // A tap on open ground never walks him into a trap he did not choose: the search keeps off
    // every armed trap (and its corners) unless the tap is on it. Only where no such way exists
    // does the plain search run, and then the trap he walks into lies plainly on his way.
    AStarGrid around;
    bool any = false;
    for (const GameTrap* trap : level_.traps) {
        if (!trap->body) continue;
        const GridCell c = cellOfPoint(pointsOf(trap->body));
        const int node = gridNode(walkGrid, c.column, c.row);
        if (node < 0 || node == goalNode || node == startNode) continue;
        if (!any) around = walkGrid;
        any = true;
        around.closeWithCorners(node);
    }
    if (!any) return {};
    return AStarPathNode::findPathFromNodeToNode(around, startNode, goalNode);
}

void LevelNavigation::findPathActions(int mode, GameActor* actor, GameBall* ball, GameActor* enemy,
                                      GameFastWay*, wisp::Vec2 point) {
    if (!actor || !actor->body || walkGrid.empty()) return;
    GameActor* chased = enemy ? enemy : level_.hero.get();

    // Destination and start.
    wisp::Vec2 d;
    if (mode == 1) {
        d = point;
    } else if (mode == 2 || mode == 5) {
        if (!chased || !chased->body) return;
        d = pointsOf(chased->body);
    } else if (mode == 3 || mode == 6) {
        if (!ball || !ball->body) return;
        d = pointsOf(ball->body);
    } else {
        return;
    }
    wisp::Vec2 s = actor->waypoints.empty() ? pointsOf(actor->body) : actor->waypoints.front()->position;

    const AStarGrid& grid = (mode == 5 || mode == 6) ? flyGrid : walkGrid;
    GridCell sc = cellOfPoint(s), tc = cellOfPoint(d);
    int startNode = gridNode(grid, sc.column, sc.row);
    const int goalNode = gridNode(grid, tc.column, tc.row);
    if (mode != 1 && !grid.isActive(goalNode)) return;  // the character keeps its route

    // A start inside a wall or the sea has no links: begin from a linked cell around it.
    if (!grid.hasNeighbours(startNode)) {
        const wisp::Vec2 cell = gridCellSize();
        const int cx = static_cast<int>(s.x / cell.x), cy = static_cast<int>(s.y / cell.y);
        const int rings = std::max(grid.width(), grid.height());
        bool found = false;
        for (int r = 1; r <= rings && !found; ++r) {  // a map with no linked cell at all ends the rings
            for (int dx : {-r, 0, r}) {
                for (int dy : {-r, 0, r}) {
                    if (dx == 0 && dy == 0) continue;
                    const int n = gridNode(grid, cx + dx, cy + dy);
                    if (grid.hasNeighbours(n)) {
                        startNode = n;
                        found = true;
                        break;  // on to the next dx: the largest dx with a linked cell wins
                    }
                }
            }
        }
    }

    if (mode == 1 && level_.tapPointer) {
        level_.tapPointer->resetAnimation(d);
        level_.tapPointer->animatePointer();
    }

    std::vector<wisp::Vec2> path;
    bool search = false;
    if (mode == 1) search = grid.isActive(goalNode);
    if (mode == 2 || mode == 5) search = !actor->actorLandRouteFailed;
    if (mode == 3 || mode == 6) search = !actor->ballLandRouteFailed;
    if (search && mode == 1) path = heroPathAroundTraps(startNode, goalNode);
    if (search && path.empty()) path = AStarPathNode::findPathFromNodeToNode(grid, startNode, goalNode);

    const float factor = actor->actorKind == GameActor::kKindHero ? 1.0f : 1.2f;
    if (!path.empty() && !actor->ballRouteTimerSet && !actor->actorRouteTimerSet) {
        buildRouteFromPath(mode, actor, path, d, factor);
        return;
    }

    if (mode == 1) {
        planTapWithoutPath(actor, startNode, goalNode, d, factor);
        return;
    }

    // An enemy without a usable path.
    if (path.empty() && grid.position(startNode) == grid.position(goalNode)) {
        actor->addWaypoint(GameWaypoint::create(d, factor));
        return;
    }
    const bool forBall = mode == 3 || mode == 6;
    bool& landFailed = forBall ? actor->ballLandRouteFailed : actor->actorLandRouteFailed;
    bool discovered = forBall ? actor->discoveredBall : actor->discoveredActor;
    bool& timerSet = forBall ? actor->ballRouteTimerSet : actor->actorRouteTimerSet;
    float& timer = forBall ? actor->ballRouteTimer : actor->actorRouteTimer;
    landFailed = true;
    if (!actor->waypoints.empty()) return;
    if (discovered && !timerSet && timer == 0 && !level_.seaAreas.empty()) {
        actor->direction = GameActor::directionFromVector(d - pointsOf(actor->body));
        int planned = findPathActions_viaRiver(mode, actor, ball, enemy, {0, 0});
        if (planned == 0) planned = findPathActions_viaRiver(mode * 10, actor, ball, enemy, {0, 0});
        if (planned == 0 && forBall) wisp::logLine("Ball: Reli No Path via River");
        return;
    }
    if (timerSet) {
        if (timer > 0) {
            timer -= 1.0f;
        } else {
            timer = 0;
            timerSet = false;
        }
    }
}

// Replaces the route with `path`, walked from the start cell to the goal cell, then adds `goal`
// itself, which may lie off the cell's centre. For a tap the follower gets a route of its own as
// well.
void LevelNavigation::buildRouteFromPath(int mode, GameActor* actor, const std::vector<wisp::Vec2>& path,
                                         wisp::Vec2 goal, float factor) {
    const bool withFollower = mode == 1 && level_.hasFollower && level_.follower;
    actor->removeAllWaypoints();
    if (withFollower) level_.follower->removeAllWaypoints();
    const float facing = followerAngleByFacing(actor);
    // The path runs from the goal back to the start: walk it backwards.
    for (std::size_t i = path.size(); i-- > 0;) {
        actor->addWaypoint(GameWaypoint::create(path[i], factor));
        if (withFollower) {
            // The follower shares the hero's points except at path[0], the goal's cell, where it
            // moves to one side so that the two do not end on the same spot.
            wisp::Vec2 p = i > 0 ? path[i] : followerOffset(path[0], facing);
            level_.follower->addWaypoint(GameWaypoint::create(p, kFollowerFactor));
        }
    }
    actor->addWaypoint(GameWaypoint::create(goal, factor));
    if (mode != 1) return;
    actor->stopRunning();
    if (withFollower) {
        // Stand on the side the last step came from.
        wisp::Vec2 back = path.size() > 1 ? path[1] - path[0] : wisp::Vec2();
        // A path of one cell has no last step, so `back` is then zero. b = 180 gives 47.5, up and
        // to the right of the goal; b = 0 gives 137.5, up and to the left.
        float b = GameHelper::radiansToDegrees(GameHelper::vectorToRadians(back)) + 90;
        float alpha = (b >= 112.5f && b < 247.5f) ? 47.5f : 137.5f;
        level_.follower->addWaypoint(GameWaypoint::create(followerOffset(goal, alpha), kFollowerFactor));
        level_.follower->stopRunning();
    }
}

// Handles a tap for which findPathActions has no usable path. It tries, in turn, a point in the
// walker's own cell, the first open cell behind blocked ones between tap and walker, and a route
// through findPathActions_viaRiver.
void LevelNavigation::planTapWithoutPath(GameActor* actor, int startNode, int goalNode, wisp::Vec2 d,
                                         float factor) {
    const bool withFollower = level_.hasFollower && level_.follower;
    const wisp::Vec2 startAt = walkGrid.position(startNode);
    if (startAt == walkGrid.position(goalNode)) {
        // A tap in the walker's own cell: one more point after the route, nothing cleared.
        actor->addWaypoint(GameWaypoint::create(d, factor));
        if (withFollower)
            level_.follower->addWaypoint(
                GameWaypoint::create(followerOffset(d, followerAngleByFacing(actor)), kFollowerFactor));
        return;
    }

    // Look for the first walkable cell behind blocked ones on the way from the tap to the walker.
    const wisp::Vec2 from = pointsOf(actor->body);
    const float b = GameHelper::radiansToDegrees(GameHelper::vectorToRadians(d - from)) + 90;
    struct Scan {
        int firstDx, firstDy;    // step of the first scan
        int secondDx, secondDy;  // step of the second scan
    };
    // Both scans start at the tapped cell. For b = 100 the first goes down, (0, -1), as far as the
    // walker's row, and the second goes left, (-1, 0): the tap is taken to lie above and to the
    // right of the walker.
    Scan scan;
    if (b >= 315 && b < 360)
        scan = {1, 0, 0, 1};
    else if (b >= 0 && b < 45)
        scan = {1, 0, 0, -1};
    else if (b >= 45 && b < 90)
        scan = {0, -1, 1, 0};
    else if (b >= 90 && b < 135)
        scan = {0, -1, -1, 0};
    else if (b >= 135 && b < 180)
        scan = {-1, 0, 0, -1};
    else if (b >= 180 && b < 225)
        scan = {-1, 0, 0, 1};
    else if (b >= 225 && b < 270)
        scan = {0, 1, -1, 0};
    else
        scan = {0, 1, 1, 0};
    // The first scan stops once it reaches the walker's column (or row).
    auto reachedWalker = [&](wisp::Vec2 p) {
        if (scan.firstDx > 0) return p.x >= startAt.x;
        if (scan.firstDx < 0) return p.x <= startAt.x;
        if (scan.firstDy < 0) return p.y <= startAt.y;
        return p.y >= startAt.y;
    };

    const GridCell tapped = cellOfPoint(d);
    int goalCell = -1;
    // Starts true so that the first scan cannot take the tapped cell itself for the far side of an
    // obstacle; it has to cross a blocked cell first. Blocked, blocked, open picks the third cell.
    bool previousWalkable = true;
    bool runSecond = false;
    for (int x = tapped.column, y = tapped.row; walkGrid.inside(x, y); x += scan.firstDx, y += scan.firstDy) {
        const int n = walkGrid.cellAt(x, y);
        if (walkGrid.isActive(n) && !previousWalkable) {
            goalCell = n;
            break;
        }
        if (reachedWalker(walkGrid.position(n))) {
            runSecond = true;
            break;
        }
        previousWalkable = walkGrid.isActive(n);
    }
    if (runSecond) {
        for (int x = tapped.column, y = tapped.row; walkGrid.inside(x, y);
             x += scan.secondDx, y += scan.secondDy) {
            const int n = walkGrid.cellAt(x, y);
            if (walkGrid.isActive(n) && !previousWalkable) {
                goalCell = n;
                break;
            }
            previousWalkable = walkGrid.isActive(n);
        }
    }

    if (goalCell < 0) {
        wisp::logLine("Really No Path ~~~~~~~~~~~~");
        // Mode 1 tries the corner points only when the direction is near a diagonal; mode 10 tries
        // them at any angle.
        if (findPathActions_viaRiver(1, actor, nullptr, nullptr, d) == 0)
            findPathActions_viaRiver(10, actor, nullptr, nullptr, d);
        return;
    }
    const std::vector<wisp::Vec2> path = AStarPathNode::findPathFromNodeToNode(walkGrid, startNode, goalCell);
    if (!path.empty()) {
        // The route ends at the position of the substitute cell, since the tapped point itself has
        // no path.
        buildRouteFromPath(1, actor, path, walkGrid.position(goalCell), factor);
        return;
    }
    if (findPathActions_viaRiver(1, actor, nullptr, nullptr, d) == 0)
        findPathActions_viaRiver(10, actor, nullptr, nullptr, d);
}

int LevelNavigation::findPathActions_viaRiver(int mode, GameActor* actor, GameBall* ball, GameActor* enemy,
                                              wisp::Vec2 point) {
    if (!actor || !actor->body || walkGrid.empty()) return 0;
    GameActor* chased = enemy ? enemy : level_.hero.get();
    wisp::Vec2 d;
    if (isTapMode(mode)) {
        d = point;
        actor->stopRunning();
    } else if (chasesHero(mode)) {
        if (!chased || !chased->body) return 0;
        d = pointsOf(chased->body);
    } else if (chasesBall(mode)) {
        if (!ball || !ball->body) return 0;
        d = pointsOf(ball->body);
    } else {
        return 0;
    }
    wisp::Vec2 s = pointsOf(actor->body);
    if (!actor->waypoints.empty())
        s = isTapMode(mode) ? actor->waypoints.front()->position : actor->waypoints.back()->position;

    const GridCell sc = cellOfPoint(s), tc = cellOfPoint(d);
    const int startNode = gridNode(walkGrid, sc.column, sc.row);
    int goalNode = gridNode(walkGrid, tc.column, tc.row);
    const int angle = static_cast<int>(GameHelper::findAngle(s, d));
    const int dist = static_cast<int>(GameHelper::distanceP1ToP2(s, d));
    const int step = static_cast<int>(60 / GameArea2D::kContentScale);

    // Samples S + i u for i = 0, k, 2k, ... up to len, k = len / step; calls `visit` until it says stop.
    auto sample = [&](wisp::Vec2 u, int len, const auto& visit) {
        const int k = std::max(len / step, 1);
        for (int i = 0; i <= len; i += k)
            if (!visit(s + u * static_cast<float>(i))) return false;
        return true;
    };
    auto walkable = [&](wisp::Vec2 p) {
        GridCell c = cellOfPoint(p);
        return walkGrid.isActive(gridNode(walkGrid, c.column, c.row));
    };
    auto segmentClear = [&](wisp::Vec2 to, int len) {
        wisp::Vec2 v = to - s;
        float l = v.length();
        wisp::Vec2 u = l > 0 ? v / l : wisp::Vec2();
        return sample(u, len, walkable);
    };

    bool found = false;
    const auto diagonal = [](int a) {
        return (a >= 22.5 && a < 67.5) || (a >= 112.5 && a < 157.5) || (a >= 202.5 && a < 247.5) ||
               (a >= 292.5 && a < 337.5);
    };
    if (diagonal(angle) || mode >= 10) {
        // Horizontal leg first, then vertical leg first; the vertical corner wins when both are clear.
        struct Corner {
            wisp::Vec2 point;
            int node;
        };
        const Corner corners[] = {{{d.x, s.y}, gridNode(walkGrid, tc.column, sc.row)},
                                  {{s.x, d.y}, gridNode(walkGrid, sc.column, tc.row)}};
        for (int i = 0; i < 2; ++i) {
            const Corner& c = corners[i];
            const int len = static_cast<int>(GameHelper::distanceP1ToP2(s, c.point));
            if (len < dist && walkGrid.isActive(c.node)) {
                if (len < step) return 0;
                if (segmentClear(c.point, len)) {
                    goalNode = c.node;
                    found = true;
                } else if (i == 0) {
                    found = false;
                }
            } else if (i == 0) {
                found = false;
            }
        }
    }

    if (dist < step) return 0;
    if (mode == 3 || mode == 6) {
        if (!actor->ballRouteTimerSet) {
            actor->ballRouteTimerSet = true;
            actor->ballRouteTimer = kBallRouteTimer;
        }
    } else if (mode == 2 || mode == 5) {
        if (!actor->actorRouteTimerSet) {
            actor->actorRouteTimerSet = true;
            actor->actorRouteTimer = kActorRouteTimer;
        }
    }

    if (!found) {
        // Straight towards the destination, as far as the floor goes.
        const float a = static_cast<float>(angle) * 3.14159265f / 180.0f;
        wisp::Vec2 lastClear = s;
        sample(wisp::Vec2(GameHelper::cosine(a), GameHelper::sine(a)), dist, [&](wisp::Vec2 p) {
            if (!walkable(p)) {
                GridCell c = cellOfPoint(lastClear);
                goalNode = gridNode(walkGrid, c.column, c.row);
                return false;
            }
            lastClear = p;
            return true;
        });
    }

    const std::vector<wisp::Vec2> path = AStarPathNode::findPathFromNodeToNode(walkGrid, startNode, goalNode);
    if (path.empty()) return 1;
    const bool withFollower = mode == 1 && level_.hasFollower && level_.follower;
    actor->removeAllWaypoints();
    if (withFollower) level_.follower->removeAllWaypoints();
    // Fliers take every point; walkers stop before the first point on blocked ground.
    const bool flier = mode == 5 || mode == 50 || mode == 6 || mode == 60;
    const float facing = followerAngleByFacing(actor);
    for (std::size_t i = path.size(); i-- > 0;) {
        if (!flier && !walkable(path[i])) break;
        actor->addWaypoint(GameWaypoint::create(path[i], kFallbackFactor));
        if (withFollower)
            level_.follower->addWaypoint(
                GameWaypoint::create(followerOffset(path[i], facing), kFollowerFactor));
    }
    if (mode == 1) {
        actor->stopRunning();
        if (withFollower) level_.follower->stopRunning();
    }
    return 1;
}
