// LevelNavigation: the three grids laid over a level's map and the planner
// that turns a destination into waypoints on a character.
//
// Three flat grids (AStarGrid), one cell per map tile: walking (walls, sea,
// closed gates and bridges blocked), flying (walls only) and direct (nothing
// blocked). The walking cells under each gate door and bridge are kept
// parallel to the level's `gates` and `bridges`, so that opening one only sets
// its cells active again. The planner reads the level's hero, follower, tap
// pointer and sea areas.
//
// `buildNodeGrids` is the plain build: a node object per cell, linked one by
// one, every cell tested against every body. It stays as the reference the
// flat build is checked and measured against.
#pragma once

#include "base/geometry.h"
#include "base/ref.h"
#include "library/astar_grid.h"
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

    /// Lays the grids over the level's map and blocks them by its bodies (the level's addAStarNodes).
    void build();
    /// The first half of build: the three grids over the map, linked, nothing blocked.
    void layGrids();
    /// The second half of build: blocks the laid grids by the world's bodies, each body tested
    /// against the cells under its bounding box.
    void blockGrids();
    /// Forgets every grid.
    void clear();

    /// The grids as node objects, with the walking nodes under each gate door and bridge.
    struct NodeGrids {
        AStarNodeGrid walkGrid, flyGrid, directGrid;
        std::vector<wisp::RefVector<AStarNode>> gateCells, bridgeCells;
    };
    /// The plain build of the same grids as build's; empty grids without a map.
    NodeGrids buildNodeGrids() const;
    /// Its first half: node grids over the map, linked one by one, nothing blocked.
    void layNodeGrids(NodeGrids& grids) const;
    /// Its second half: every cell tested against every body of the world.
    void blockNodeGrids(NodeGrids& grids) const;

    /// Width and height of one grid cell in game points (the tile size at the content scale).
    wisp::Vec2 gridCellSize() const;
    /// Where the follower stops beside `p` (game points): 33.6 points up and to the left of it
    /// (137.5 degrees) or up and to the right (47.5).
    static wisp::Vec2 followerOffset(wisp::Vec2 p, float degrees);
    GridCell cellOfPoint(wisp::Vec2 point) const;
    /// The number of a cell of `grid`, indices clamped into the grid; -1 for an empty grid.
    static int gridNode(const AStarGrid& grid, int column, int row);
    /// Links `cell` to cell (x, y) of the walking, flying or direct grid, if that cell exists and is
    /// one step away (the grids link nothing further).
    void addNeighbor(int cell, int x, int y);
    void addNeighborFlies(int cell, int x, int y);
    void addNeighborDirectPath(int cell, int x, int y);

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
    /// A tap the search could not reach: the nearest walkable cell between the tap and the walker
    /// (start and goal are cells of the walking grid).
    void planTapWithoutPath(GameActor* actor, int startNode, int goalNode, wisp::Vec2 point, float factor);
    /// The hero's path for a tap (goal first), kept off the armed traps; empty when there are none
    /// or no way avoids them.
    std::vector<wisp::Vec2> heroPathAroundTraps(int startNode, int goalNode) const;

    AStarGrid walkGrid, flyGrid, directGrid;
    /// Walking-grid cells under each gate door and bridge.
    std::vector<std::vector<int>> gateCells, bridgeCells;

private:
    GameArea2D& level_;
};
