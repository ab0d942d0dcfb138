// AStarNode: one cell of a level's navigation grid.
//
// The level lays one node over every map tile, at the tile's centre in game
// points, and links each node to its up to eight neighbours. Searches walk
// those links and enter only `active` nodes. Blocking a cell for good
// (walls, sea) also cuts its links; a cell under a closed gate or bridge only
// loses `active`, so opening the gate has nothing else to restore.
//
// The grid owns its nodes (the level keeps them in retaining columns), so the
// links are plain pointers: links run both ways, and owning ones would keep
// every node of a grid alive for ever.
#pragma once

#include "base/geometry.h"
#include "base/ref.h"

#include <vector>

class AStarNode;
/// A navigation grid: columns by x, each holding its nodes by y.
using AStarGrid = std::vector<wisp::RefVector<AStarNode>>;

class AStarNode : public wisp::Ref {
public:
    static AStarNode* create();
    /// A node at `position` (game points).
    static AStarNode* create(wisp::Vec2 position);

    /// Cost of one step from this node into `other`: their distance times `other`'s costFactor.
    float costToNode(const AStarNode* other) const;
    /// Whether a node of `list` sits at exactly `node`'s position.
    template <class List>
    static bool isNodeInList(const AStarNode* node, const List& list) {
        for (const auto& n : list)
            if (n->position == node->position) return true;
        return false;
    }

    /// Appends `other` to the links (the grid builder checks the bounds).
    void addNeighbour(AStarNode* other) { neighbours.push_back(other); }
    /// Drops every link to and from this node.
    void unlinkAll();

    wisp::Vec2 position;                 // cell centre, game points
    std::vector<AStarNode*> neighbours;  // nodes one step away; owned by the grid
    bool active = true;                  // a search may enter the node
    float costFactor = 1.0f;             // multiplies every step cost into this node
    int index = -1;                      // slot in its grid's search arrays; -1 until numbered

    /// Numbers the nodes of `grid` column by column, so the search can keep its state in flat arrays.
    static void numberGrid(const AStarGrid& grid);

protected:
    AStarNode() = default;
};
