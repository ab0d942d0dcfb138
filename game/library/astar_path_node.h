// AStarPathNode: one node reached by a search, with the way back to its start.
//
// `findPathFromNodeToNode` is a best-first search on an accumulated cost:
// each step adds its own length and the straight-line distance from the node
// entered to the goal, so a path node's cost holds that estimate for every
// node on its path, not only its own. A node already reached keeps its first
// cost. The search gives up (no path) when start and goal coincide, when
// nothing is left to expand, or once more than 200 nodes are closed, which
// bounds the work of one plan whatever the map.
//
// Membership is by position, as the grid cells are told apart by their
// centres. `findPathFromNodeToNodeLiteral` is the search written out on node
// objects with linear open and closed lists and a path node per reached
// cell; it stays as the reference the fast one is checked and measured
// against. The fast one runs on a flat grid, keeps its state in arrays
// indexed by cell number and its open list as a heap ordered by (cost,
// arrival), which picks the node the "least cost, first in list order" scan
// picks.
#pragma once

#include "base/ref.h"
#include "library/astar_grid.h"
#include "library/astar_node.h"
#include "records/records.h"

#include <vector>

class AStarPathNode : public wisp::Ref {
public:
    /// Most nodes a search closes before it gives up.
    static constexpr std::size_t kClosedLimit = 200;

    static AStarPathNode* create();
    static AStarPathNode* create(AStarNode* node);

    /// Whether a path node of `list` stands on a node at `pathNode`'s node's position.
    static bool isPathNodeInList(const AStarPathNode* pathNode, const wisp::RefVector<AStarPathNode>& list);
    /// The path node of least cost, the first one on ties; null for an empty list.
    static AStarPathNode* lowestCostNodeInArray(const wisp::RefVector<AStarPathNode>& list);
    /// Centres of the cells of `grid` from `goal` back to `start`, both included; empty when there is
    /// no path or either cell is not one of the grid's (-1).
    static std::vector<wisp::Vec2> findPathFromNodeToNode(const AStarGrid& grid, int start, int goal);
    /// The same search on node objects with plain lists: the reference for the one above.
    static wisp::RefVector<ObjectValue> findPathFromNodeToNodeLiteral(AStarNode* start, AStarNode* goal);

    wisp::RefPtr<AStarNode> node;
    wisp::RefPtr<AStarPathNode> previous;  // the path node this one was reached from
    float cost = 0;                        // accumulated (see the header note)

protected:
    AStarPathNode() = default;
};
