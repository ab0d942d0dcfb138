#include "library/astar_path_node.h"

#include <bit>
#include <cstdint>
#include <queue>
#include <unordered_set>
#include <vector>

namespace {

// Exact position equality as a hash key (+0 and -0 compare equal, so fold them).
uint64_t positionKey(wisp::Vec2 p) {
    float x = p.x + 0.0f, y = p.y + 0.0f;
    return (uint64_t{std::bit_cast<uint32_t>(x)} << 32) | std::bit_cast<uint32_t>(y);
}

// One entry of the open list; `arrival` breaks cost ties in list order.
struct OpenEntry {
    float cost;
    uint64_t arrival;
    wisp::RefPtr<AStarPathNode> pathNode;
};

struct LaterFirst {
    bool operator()(const OpenEntry& a, const OpenEntry& b) const {
        if (a.cost != b.cost) return a.cost > b.cost;
        return a.arrival > b.arrival;
    }
};

}  // namespace

AStarPathNode* AStarPathNode::create() {
    auto* p = new AStarPathNode();
    p->autorelease();
    return p;
}

AStarPathNode* AStarPathNode::create(AStarNode* node) {
    AStarPathNode* p = create();
    p->node = node;
    return p;
}

bool AStarPathNode::isPathNodeInList(const AStarPathNode* pathNode,
                                     const wisp::RefVector<AStarPathNode>& list) {
    for (const AStarPathNode* p : list)
        if (p->node->position == pathNode->node->position) return true;
    return false;
}

AStarPathNode* AStarPathNode::lowestCostNodeInArray(const wisp::RefVector<AStarPathNode>& list) {
    AStarPathNode* best = nullptr;
    for (AStarPathNode* p : list)
        if (!best || p->cost < best->cost) best = p;
    return best;
}

wisp::RefVector<ObjectValue> AStarPathNode::findPathFromNodeToNode(AStarNode* start, AStarNode* goal) {
    wisp::RefVector<ObjectValue> path;
    if (!start || !goal || start->position == goal->position) return path;

    // Path nodes live only for the search: owned here, never autoreleased.
    auto make = [](AStarNode* node, AStarPathNode* previous, float cost) {
        wisp::RefPtr<AStarPathNode> p(new AStarPathNode());
        p->release();  // the RefPtr holds the only reference
        p->node = node;
        p->previous = previous;
        p->cost = cost;
        return p;
    };

    std::priority_queue<OpenEntry, std::vector<OpenEntry>, LaterFirst> open;
    std::unordered_set<uint64_t> reached;  // positions ever put in open (closed ones included)
    reached.reserve(512);
    std::size_t closedCount = 0;
    uint64_t arrivals = 0;

    open.push({0.0f, arrivals++, make(start, nullptr, 0.0f)});
    reached.insert(positionKey(start->position));
    while (!open.empty()) {
        wisp::RefPtr<AStarPathNode> current = open.top().pathNode;
        if (current->node->position == goal->position) {
            for (AStarPathNode* p = current.get(); p; p = p->previous.get())
                path.pushBack(ObjectValue::create(p->node->position));
            return path;
        }
        if (closedCount > kClosedLimit) return path;
        open.pop();
        ++closedCount;  // the chain through `previous` keeps closed nodes alive

        AStarNode* here = current->node.get();
        for (AStarNode* n : here->neighbours) {
            if (!n->active) continue;
            if (!reached.insert(positionKey(n->position)).second) continue;
            float cost = current->cost + here->costToNode(n) + n->costToNode(goal);
            open.push({cost, arrivals++, make(n, current.get(), cost)});
        }
    }
    return path;
}
