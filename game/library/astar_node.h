// AStarNode: one cell of a navigation grid as an object of its own.
//
// A node sits at its tile's centre in game points and lists its up to eight
// neighbours. Searches walk those links and enter only `active` nodes. The
// level's grids are flat (AStarGrid); node grids are the plain form the
// literal search and the plain grid build work on, kept to check the flat
// ones against, and `AStarGrid::toNodes` gives one for any flat grid.
//
// The grid owns its nodes (retaining columns), so the links are plain
// pointers: links run both ways, and owning ones would keep every node of a
// grid alive for ever.
#pragma once

#include "base/geometry.h"
#include "base/ref.h"

#include <vector>

class AStarNode;
/// A grid of node objects: columns by x, each holding its nodes by y.
using AStarNodeGrid = std::vector<wisp::RefVector<AStarNode>>;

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
    /// Drops the links between this node and `other`, both ways (none there: nothing happens).
    void unlink(AStarNode* other);

    wisp::Vec2 position;                 // cell centre, game points
    std::vector<AStarNode*> neighbours;  // nodes one step away; owned by the grid
    bool active = true;                  // a search may enter the node
    float costFactor = 1.0f;             // multiplies every step cost into this node

protected:
    AStarNode() = default;
};
