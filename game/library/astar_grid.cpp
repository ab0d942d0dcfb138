/*
 * Builds and edits a level's navigation grid in flat arrays and tells whether one cell may reach
 * another. lay() comes first, as it sizes the arrays; later edits change flags and link bits and
 * mark the part labels stale. mayReach() relabels only when they are stale, so a run of edits
 * costs one labelling at the next query. That cache is filled from const calls, so concurrent
 * queries on one grid need outside locking while it is stale.
 */
#include "library/astar_grid.h"

#include "library/game_helper.h"

#include <algorithm>

namespace {

// Link bits of the steps that leave a column or row at the grid's edges.
constexpr uint8_t kStepsLeft = 0x07;   // dx = -1
// Bit k stands for kSteps[k], so these masks depend on the order of that table: steps 5, 6 and 7
// go right and give 0xE0.
constexpr uint8_t kStepsRight = 0xE0;  // dx = +1
// Steps 0, 3 and 5 have dy = -1: 1 + 8 + 32 = 0x29.
constexpr uint8_t kStepsDown = 0x29;   // dy = -1
constexpr uint8_t kStepsUp = 0x94;     // dy = +1

}  // namespace

void AStarGrid::lay(int width, int height, wisp::Vec2 cellSize) {
    // Cleared before the size check, so a refused size leaves an empty grid and not the previous
    // one.
    clear();
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    partsFresh_ = false;
    // With height 10, the step (-1, +1) becomes -10 + 1 = -9. Opposite steps get opposite offsets.
    for (int k = 0; k < 8; ++k) steps_[k] = kSteps[k][0] * height + kSteps[k][1];
    const auto n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    positions_.resize(n);
    active_.assign(n, 1);
    costFactors_.assign(n, 1.0f);
    links_.resize(n);
    for (int x = 0; x < width; ++x) {
        const float cx = static_cast<float>(x) * cellSize.x + cellSize.x / 2;
        uint8_t columnLinks = 0xFF;
        // Both tests can hold at once: a grid one column wide keeps only the two vertical steps,
        // 0x18.
        if (x == 0) columnLinks &= static_cast<uint8_t>(~kStepsLeft);
        if (x == width - 1) columnLinks &= static_cast<uint8_t>(~kStepsRight);
        const auto first = static_cast<std::size_t>(cellAt(x, 0));
        for (int y = 0; y < height; ++y) {
            const auto c = first + static_cast<std::size_t>(y);
            positions_[c] = {cx, static_cast<float>(y) * cellSize.y + cellSize.y / 2};
            uint8_t l = columnLinks;
            // In a larger grid, cell (0, 0) ends with 0xD0: bits 4, 6 and 7, the steps (0, 1), (1,
            // 0) and (1, 1). Since no bit leads outside, walking the links needs no bounds check.
            if (y == 0) l &= static_cast<uint8_t>(~kStepsDown);
            if (y == height - 1) l &= static_cast<uint8_t>(~kStepsUp);
            links_[c] = l;
        }
    }
}

void AStarGrid::clear() { *this = AStarGrid(); }

int AStarGrid::clampedCell(int x, int y) const {
    // std::clamp needs an upper bound no lower than the lower one, which an empty grid would not
    // give.
    if (empty()) return -1;
    return cellAt(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
}

void AStarGrid::labelParts() const {
    // Union-find over the links between active cells, either way round: a search follows a link
    // only into an active cell, so two cells of different parts never reach each other.
    const int n = size();
    parts_.assign(static_cast<std::size_t>(n), -1);
    std::vector<int32_t> up(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) up[static_cast<std::size_t>(c)] = c;
    auto root = [&up](int32_t c) {
        while (up[static_cast<std::size_t>(c)] != c) {
            // Points each visited cell at its grandparent, which shortens the chain for later
            // lookups.
            up[static_cast<std::size_t>(c)] = up[static_cast<std::size_t>(up[static_cast<std::size_t>(c)])];
            c = up[static_cast<std::size_t>(c)];
        }
        return c;
    };
    for (int c = 0; c < n; ++c) {
        if (!isActive(c)) continue;
        forEachNeighbour(c, [&](int m) {
            if (!isActive(m)) return;
            const int32_t a = root(c), b = root(m);
            // The smaller number becomes the root: joining roots 12 and 5 sets up[12] = 5. A
            // part's label is thus its lowest cell number, and up never forms a loop.
            if (a != b) up[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
        });
    }
    for (int c = 0; c < n; ++c)
        if (isActive(c)) parts_[static_cast<std::size_t>(c)] = root(c);
    partsFresh_ = true;
}

// False is certain, true is not: labelling joins cells whichever way a link runs, so a one-way
// link may still leave the goal out of reach.
bool AStarGrid::mayReach(int start, int goal) const {
    if (!contains(start) || !contains(goal) || !isActive(goal)) return false;
    if (!partsFresh_) labelParts();
    const int32_t part = parts_[static_cast<std::size_t>(goal)];
    if (isActive(start)) return parts_[static_cast<std::size_t>(start)] == part;
    // An inactive start is left through its links into active cells.
    bool reach = false;
    // Inactive neighbours carry -1 and cannot match, because the goal is active here and its label
    // is 0 or more.
    forEachNeighbour(start, [&](int m) { reach = reach || parts_[static_cast<std::size_t>(m)] == part; });
    return reach;
}

std::vector<int> AStarGrid::neighbours(int cell) const {
    std::vector<int> out;
    forEachNeighbour(cell, [&](int n) { out.push_back(n); });
    return out;
}

bool AStarGrid::link(int cell, int x, int y) {
    if (!contains(cell) || !inside(x, y)) return false;
    const int dx = x - column(cell), dy = y - row(cell);
    // Only a single step matches; the cell itself, at offset (0, 0), and cells farther off fall
    // through to false.
    for (int k = 0; k < 8; ++k)
        if (kSteps[k][0] == dx && kSteps[k][1] == dy) {
            links_[static_cast<std::size_t>(cell)] |= static_cast<uint8_t>(1u << k);
            partsFresh_ = false;
            return true;
        }
    return false;
}

void AStarGrid::unlinkAll(int cell) {
    // m is a copy of the bits, so the walk is not disturbed by the cuts. The cell must lie in the
    // grid; nothing here checks it.
    for (unsigned m = links(cell); m != 0; m &= m - 1) {
        const int k = std::countr_zero(m);
        // The way back is the opposite step: for k = 1 (left), the left neighbour loses bit 6
        // (right).
        links_[static_cast<std::size_t>(cell + steps_[k])] &= static_cast<uint8_t>(~(1u << (7 - k)));
    }
    links_[static_cast<std::size_t>(cell)] = 0;
    partsFresh_ = false;
}

// Reads the active flags as they stand, so it belongs after the cells have been closed. Cutting
// changes no flag, so the order in which cells are visited does not matter.
void AStarGrid::cutSqueezes() {
    partsFresh_ = false;
    for (int x = 0; x < width_; ++x)
        for (int y = 0; y < height_; ++y) {
            const int c = cellAt(x, y);
            for (int k : {0, 2, 5, 7}) {
                const int dx = kSteps[k][0], dy = kSteps[k][1];
                if (!inside(x + dx, y + dy) || !(links(c) & (1u << k))) continue;
                // For the step (1, 1) from (3, 3) the shared neighbours are (4, 3) and (3, 4); one
                // active cell among them keeps the diagonal.
                if (isActive(cellAt(x + dx, y)) || isActive(cellAt(x, y + dy))) continue;
                links_[static_cast<std::size_t>(c)] &= static_cast<uint8_t>(~(1u << k));
                links_[static_cast<std::size_t>(c + steps_[k])] &= static_cast<uint8_t>(~(1u << (7 - k)));
            }
        }
}

void AStarGrid::closeWithCorners(int cell) {
    if (!contains(cell)) return;
    // The cell's own links stay, so activating it again reopens them, but the diagonals cut below
    // remain cut.
    setActive(cell, false);
    const int x = column(cell), y = row(cell);
    // The diagonals between two of the cell's straight neighbours brush its corners.
    for (int k : {0, 2, 5, 7}) {
        const int ax = x + kSteps[k][0], by = y + kSteps[k][1];
        // At the grid's edge one of the two neighbours is missing, and so is the diagonal between
        // them.
        if (!inside(ax, y) || !inside(x, by)) continue;
        const int a = cellAt(ax, y), b = cellAt(x, by);
        // From a (beside the cell along x) to b (beside it along y) is the step (-dx, +dy).
        for (int j : {0, 2, 5, 7})
            if (kSteps[j][0] == -kSteps[k][0] && kSteps[j][1] == kSteps[k][1]) {
                // For cell (5, 5) and k = 0, a is (4, 5) and b is (5, 4): a loses step 5, (1, -1),
                // and b loses step 2, (-1, 1).
                links_[static_cast<std::size_t>(a)] &= static_cast<uint8_t>(~(1u << j));
                links_[static_cast<std::size_t>(b)] &= static_cast<uint8_t>(~(1u << (7 - j)));
            }
    }
}

AStarNodeGrid AStarGrid::toNodes() const {
    AStarNodeGrid nodes(static_cast<std::size_t>(width_));
    for (int x = 0; x < width_; ++x)
        for (int y = 0; y < height_; ++y) {
            const int c = cellAt(x, y);
            AStarNode* n = AStarNode::create(position(c));
            n->active = isActive(c);
            n->costFactor = costFactor(c);
            nodes[static_cast<std::size_t>(x)].pushBack(n);
        }
    // A second pass, because links also lead to higher-numbered cells, whose nodes must exist
    // first. Walking the bits in order gives each node its neighbours in link order.
    for (int c = 0; c < size(); ++c) {
        AStarNode* n = nodes[static_cast<std::size_t>(column(c))][static_cast<std::size_t>(row(c))];
        forEachNeighbour(c, [&](int m) {
            n->addNeighbour(nodes[static_cast<std::size_t>(column(m))][static_cast<std::size_t>(row(m))]);
        });
    }
    return nodes;
}
