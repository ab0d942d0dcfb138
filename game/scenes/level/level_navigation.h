// LevelNavigation: the three grids laid over a level's map and the planner
// that turns a destination into waypoints on a character.
//
// Grids are columns by x, each holding its nodes by y, one node per map tile:
// walking (walls, sea, closed gates and bridges blocked), flying (walls only)
// and direct (nothing blocked). The walking nodes under each gate door and
// bridge are kept parallel to the level's `gates` and `bridges`, so that
// opening one only sets its cells active again. The planner reads the level's
// hero, follower, tap pointer and sea areas.
#pragma once

#include "base/geometry.h"
#include "base/ref.h"
#include "library/astar_node.h"

#include <vector>

class GameArea2D;
class GameActor;
class GameBall;
class GameFastWay;

class LevelNavigation {
public:
    explicit LevelNavigation(GameArea2D& level) : level_(level) {}

    /// Grid column and row of a point (game points), clamped into the map.
    struct GridCell {
        int column = 0, row = 0;
    };

    /// How build finds the cells a body blocks: the cells under its bounding box, or every cell
    /// against every body (the plain loop, kept to check the other against).
    enum class Blocking { UnderBoundingBoxes, EveryCell };
    /// Lays the grids over the level's map and blocks them by its bodies (the level's addAStarNodes).
    void build(Blocking blocking = Blocking::UnderBoundingBoxes);
    /// The first half of build: the three grids over the map, linked, nothing blocked.
    void layGrids();
    /// The second half of build: blocks the laid grids by the world's bodies.
    void blockGrids(Blocking blocking = Blocking::UnderBoundingBoxes);
    /// Forgets every grid.
    void clear();
    /// Width and height of one grid cell in game points (the tile size at the content scale).
    wisp::Vec2 gridCellSize() const;
    /// Where the follower stops beside `p` (game points): 33.6 points up and to the left of it
    /// (137.5 degrees) or up and to the right (47.5).
    static wisp::Vec2 followerOffset(wisp::Vec2 p, float degrees);
    GridCell cellOfPoint(wisp::Vec2 point) const;
    /// The node of a cell of `grid`, indices clamped into the grid; null for an empty grid.
    static AStarNode* gridNode(const AStarGrid& grid, int column, int row);
    /// Links `node` to cell (x, y) of the walking, flying or direct grid, if that cell exists.
    void addNeighbor(AStarNode* node, int x, int y);
    void addNeighborFlies(AStarNode* node, int x, int y);
    void addNeighborDirectPath(AStarNode* node, int x, int y);

    /// Plans `actor`'s route: mode 1 the hero to `point`, 2/5 an enemy to the hero (walking/flying
    /// grid), 3/6 an enemy to `ball`. Replaces the route when a path is found.
    void findPathActions(int mode, GameActor* actor, GameBall* ball, GameActor* enemy, GameFastWay* fastWay,
                         wisp::Vec2 point);
    /// The fallback planner along a straight or L-shaped line; 0 when it gave up before searching.
    int findPathActions_viaRiver(int mode, GameActor* actor, GameBall* ball, GameActor* enemy,
                                 wisp::Vec2 point);
    /// Replaces `actor`'s route with a found path (goal first) and then `goal`; mode 1 also routes the
    /// follower.
    void buildRouteFromPath(int mode, GameActor* actor, const std::vector<wisp::Vec2>& path, wisp::Vec2 goal,
                            float factor);
    /// A tap the search could not reach: the nearest walkable cell between the tap and the walker.
    void planTapWithoutPath(GameActor* actor, AStarNode* startNode, AStarNode* goalNode, wisp::Vec2 point,
                            float factor);

    AStarGrid walkGrid, flyGrid, directGrid;
    std::vector<wisp::RefVector<AStarNode>> gateCells, bridgeCells;

private:
    GameArea2D& level_;
};
