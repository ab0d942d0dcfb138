#include "library/astar_path_node.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// One entry of the open list; `arrival` breaks cost ties in list order.
struct OpenEntry {
    float cost;
    uint32_t arrival;
    int32_t cell;
};

// Heap order: the least cost, then the earliest arrival, on top. A type, not a function, so
// the heap's calls inline.
struct LaterFirst {
    bool operator()(const OpenEntry& a, const OpenEntry& b) const {
        if (a.cost != b.cost) return a.cost > b.cost;
        return a.arrival > b.arrival;
    }
};
constexpr LaterFirst laterFirst{};

// Search state per grid cell, kept between searches, one record a cell so that a step touches
// one cache line. A cell counts as reached when `reached` holds the current search's
// generation, so nothing is cleared.
struct CellState {
    uint32_t reached;
    int32_t previous;
    float cost;
};

struct SearchArrays {
    std::vector<CellState> cells;
    std::vector<OpenEntry> open;
    uint32_t generation = 0;

    void begin(std::size_t count) {
        if (cells.size() < count) cells.resize(count, CellState{0u, -1, 0.0f});
        if (++generation == 0) {  // wrapped: old marks could look current
            for (CellState& c : cells) c.reached = 0;
            generation = 1;
        }
        open.clear();
    }
    void reach(int32_t cell, int32_t from, float c) {
        cells[static_cast<std::size_t>(cell)] = {generation, from, c};
    }
    bool isReached(int32_t cell) const { return cells[static_cast<std::size_t>(cell)].reached == generation; }
};

thread_local SearchArrays searchArrays;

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

// Both sides need their node set; a path node from the plain create() has none yet.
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

std::vector<wisp::Vec2> AStarPathNode::findPathFromNodeToNode(const AStarGrid& grid, int start, int goal) {
    std::vector<wisp::Vec2> path;
    if (!grid.contains(start) || !grid.contains(goal)) return path;
    const wisp::Vec2 goalAt = grid.position(goal);
    if (grid.position(start) == goalAt) return path;
    // Across connected parts the search would only close its limit and give up.
    if (!grid.mayReach(start, goal)) return path;

    SearchArrays& a = searchArrays;
    a.begin(static_cast<std::size_t>(grid.size()));
    std::size_t closedCount = 0;
    uint32_t arrivals = 0;

    a.reach(start, -1, 0.0f);
    a.open.push_back({0.0f, arrivals++, start});
    while (!a.open.empty()) {
        const int32_t here = a.open.front().cell;
        if (here == goal) {  // cells are told apart by their centres, one a cell
            for (int32_t c = here; c >= 0; c = a.cells[static_cast<std::size_t>(c)].previous)
                path.push_back(grid.position(c));
            return path;
        }
        if (closedCount > kClosedLimit) return path;
        std::pop_heap(a.open.begin(), a.open.end(), laterFirst);
        a.open.pop_back();
        ++closedCount;

        const float hereCost = a.cells[static_cast<std::size_t>(here)].cost;
        grid.forEachNeighbour(here, [&](int n) {
            if (!grid.isActive(n) || a.isReached(n)) return;
            const float cost = hereCost + grid.costToNode(here, n) + grid.costToNode(n, goal);
            a.reach(n, here, cost);
            a.open.push_back({cost, arrivals++, n});
            std::push_heap(a.open.begin(), a.open.end(), laterFirst);
        });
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
        // closed takes its reference before open gives its own up, so current stays alive
        // throughout.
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
