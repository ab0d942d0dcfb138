/*
 * Creates autoreleased nodes, prices steps between them and cuts links on both sides, so neither
 * node keeps a pointer the other has dropped.
 */
#include "library/astar_node.h"

#include "library/game_helper.h"

#include <algorithm>

AStarNode* AStarNode::create() {
    auto* n = new AStarNode();
    n->neighbours.reserve(8);  // a grid cell's links, in one allocation
    n->autorelease();
    return n;
}

AStarNode* AStarNode::create(wisp::Vec2 position) {
    AStarNode* n = create();
    n->position = position;
    return n;
}

float AStarNode::costToNode(const AStarNode* other) const {
    return GameHelper::distanceP1ToP2(position, other->position) * other->costFactor;
}

void AStarNode::unlink(AStarNode* other) {
    std::erase(neighbours, other);
    std::erase(other->neighbours, this);
}

void AStarNode::unlinkAll() {
    // Only nodes listed here are visited; one that links to this node one way keeps its pointer.
    for (AStarNode* n : neighbours) std::erase(n->neighbours, this);
    neighbours.clear();
}
