#include "library/astar_path_node.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// One entry of the open list; `arrival` breaks cost ties in list order.
struct OpenEntry {
    float cost;
    uint32_t arrival;
    int32_t slot;
};

// Heap order: the least cost, then the earliest arrival, on top.
bool laterFirst(const OpenEntry& a, const OpenEntry& b) {
    if (a.cost != b.cost) return a.cost > b.cost;
    return a.arrival > b.arrival;
}

// Search state per grid slot, kept between searches. A slot counts as reached
// when `reached` holds the current search's generation, so nothing is cleared.
struct SearchArrays {
    std::vector<uint32_t> reached;
    std::vector<int32_t> previous;
    std::vector<float> cost;
    std::vector<AStarNode*> node;
    std::vector<OpenEntry> open;
    uint32_t generation = 0;

    void begin() {
        if (++generation == 0) {  // wrapped: old marks could look current
            std::fill(reached.begin(), reached.end(), 0u);
            generation = 1;
        }
        open.clear();
    }
    void fit(std::size_t slot) {
        if (slot < reached.size()) return;
        const std::size_t n = std::max(slot + 1, reached.size() * 2);
        reached.resize(n, 0u);
        previous.resize(n);
        cost.resize(n);
        node.resize(n);
    }
    void reach(AStarNode* n, int32_t from, float c) {
        const auto slot = static_cast<std::size_t>(n->index);
        fit(slot);
        reached[slot] = generation;
        previous[slot] = from;
        cost[slot] = c;
        node[slot] = n;
    }
    bool isReached(const AStarNode* n) const {
        const auto slot = static_cast<std::size_t>(n->index);
        return slot < reached.size() && reached[slot] == generation;
    }
};

thread_local SearchArrays searchArrays;

std::vector<wisp::Vec2> pointsOf(const wisp::RefVector<ObjectValue>& path) {
    std::vector<wisp::Vec2> points;
    points.reserve(path.size());
    for (const ObjectValue* v : path) points.push_back(v->point);
    return points;
}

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

std::vector<wisp::Vec2> AStarPathNode::findPathFromNodeToNode(AStarNode* start, AStarNode* goal) {
    std::vector<wisp::Vec2> path;
    if (!start || !goal || start->position == goal->position) return path;
    if (start->index < 0) return pointsOf(findPathFromNodeToNodeLiteral(start, goal));

    SearchArrays& a = searchArrays;
    a.begin();
    std::size_t closedCount = 0;
    uint32_t arrivals = 0;

    a.reach(start, -1, 0.0f);
    a.open.push_back({0.0f, arrivals++, start->index});
    while (!a.open.empty()) {
        const int32_t slot = a.open.front().slot;
        AStarNode* here = a.node[static_cast<std::size_t>(slot)];
        if (here->position == goal->position) {
            for (int32_t s = slot; s >= 0; s = a.previous[static_cast<std::size_t>(s)])
                path.push_back(a.node[static_cast<std::size_t>(s)]->position);
            return path;
        }
        if (closedCount > kClosedLimit) return path;
        std::pop_heap(a.open.begin(), a.open.end(), laterFirst);
        a.open.pop_back();
        ++closedCount;

        const float hereCost = a.cost[static_cast<std::size_t>(slot)];
        for (AStarNode* n : here->neighbours) {
            if (!n->active) continue;
            if (n->index < 0) return pointsOf(findPathFromNodeToNodeLiteral(start, goal));
            if (a.isReached(n)) continue;
            const float cost = hereCost + here->costToNode(n) + n->costToNode(goal);
            a.reach(n, slot, cost);
            a.open.push_back({cost, arrivals++, n->index});
            std::push_heap(a.open.begin(), a.open.end(), laterFirst);
        }
    }
    return path;
}

wisp::RefVector<ObjectValue> AStarPathNode::findPathFromNodeToNodeLiteral(AStarNode* start, AStarNode* goal) {
    wisp::RefVector<ObjectValue> result;
    if (!start || !goal || start->position == goal->position) return result;
    wisp::RefVector<AStarPathNode> open, closed;
    open.pushBack(AStarPathNode::create(start));
    while (!open.empty()) {
        AStarPathNode* current = lowestCostNodeInArray(open);
        if (current->node->position == goal->position) {
            for (AStarPathNode* p = current; p; p = p->previous.get())
                result.pushBack(ObjectValue::create(p->node->position));
            return result;
        }
        if (closed.size() > kClosedLimit) return result;
        closed.pushBack(current);
        open.eraseObject(current);
        for (AStarNode* n : current->node->neighbours) {
            AStarPathNode* p = AStarPathNode::create(n);
            p->previous = current;
            p->cost = current->cost + current->node->costToNode(n) + n->costToNode(goal);
            if (n->active && !isPathNodeInList(p, open) && !isPathNodeInList(p, closed)) open.pushBack(p);
        }
    }
    return result;
}
