// AStarGrid: one navigation grid of a level, held as flat arrays.
//
// One cell per map tile, numbered column by column (cell = x * height + y),
// each with its centre in game points, an `active` flag and a cost factor.
// A cell's links are eight bits, one per step in the fixed order (x-1, y-1),
// (x-1, y), (x-1, y+1), (x, y-1), (x, y+1), (x+1, y-1), (x+1, y), (x+1, y+1):
// walking the set bits from the lowest gives the neighbours in the order the
// search breaks ties by, and cutting a link keeps the others in that order.
// Searches enter only active cells. Blocking a cell for good (walls, sea)
// also cuts its links; a cell under a closed gate or bridge only loses
// `active`, so opening the gate has nothing else to restore.
//
// The grid is plain data: laying one is a few passes over arrays, with no
// object per cell. It labels its connected parts (active cells joined by
// links) on the first search after a change, so a search between two parts
// is answered at once. `toNodes` gives the same grid as `AStarNode` objects for
// code written against nodes (the literal search).
#pragma once

#include "base/geometry.h"
#include "library/astar_node.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

class AStarGrid {
public:
    /// The eight steps (dx, dy) in link order; step k and step 7 - k are opposite.
    static constexpr int kSteps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                         {0, 1},   {1, -1}, {1, 0},  {1, 1}};

    /// Lays `width` by `height` cells of `cellSize` points, every cell active, cost factor 1, and
    /// linked to each neighbour inside the grid. A size below one cell gives an empty grid.
    void lay(int width, int height, wisp::Vec2 cellSize);
    /// Forgets every cell and frees the arrays.
    void clear();

    bool empty() const { return width_ == 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Number of cells.
    int size() const { return width_ * height_; }
    /// Whether `cell` is a cell number of this grid (false for -1).
    bool contains(int cell) const { return cell >= 0 && cell < size(); }
    /// Whether column x, row y lies in the grid.
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    /// The number of cell (x, y), which must lie in the grid.
    int cellAt(int x, int y) const { return x * height_ + y; }
    /// The number of cell (x, y) with both indices clamped into the grid; -1 for an empty grid.
    int clampedCell(int x, int y) const;
    int column(int cell) const { return cell / height_; }
    int row(int cell) const { return cell % height_; }

    /// Centre of `cell` in game points.
    wisp::Vec2 position(int cell) const { return positions_[static_cast<std::size_t>(cell)]; }
    bool isActive(int cell) const { return active_[static_cast<std::size_t>(cell)] != 0; }
    void setActive(int cell, bool active) {
        active_[static_cast<std::size_t>(cell)] = active ? 1 : 0;
        partsFresh_ = false;
    }
    /// Multiplies every step cost into `cell`.
    float costFactor(int cell) const { return costFactors_[static_cast<std::size_t>(cell)]; }
    void setCostFactor(int cell, float factor) { costFactors_[static_cast<std::size_t>(cell)] = factor; }
    /// Cost of one step from `from` into `to`: their distance times `to`'s cost factor (as AStarNode's,
    /// with GameHelper::distanceP1ToP2's arithmetic; inline, as searches call it twice a step).
    float costToNode(int from, int to) const {
        const wisp::Vec2 a = position(from), b = position(to);
        const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
        return static_cast<float>(std::sqrt(dx * dx + dy * dy)) * costFactor(to);
    }
    /// False when no search from `start` can reach `goal`: the goal is not active, or no active cell
    /// a search from `start` may enter is in the goal's connected part.
    bool mayReach(int start, int goal) const;

    /// The link bits of `cell` (bit k: linked to the cell one step kSteps[k] away).
    uint8_t links(int cell) const { return links_[static_cast<std::size_t>(cell)]; }
    bool hasNeighbours(int cell) const { return links(cell) != 0; }
    /// Calls `visit(neighbour)` for each linked neighbour of `cell`, in link order.
    template <class Visit>
    void forEachNeighbour(int cell, Visit&& visit) const {
        for (unsigned m = links(cell); m != 0; m &= m - 1) visit(cell + steps_[std::countr_zero(m)]);
    }
    /// The linked neighbours of `cell`, in link order.
    std::vector<int> neighbours(int cell) const;
    /// Links `cell` to cell (x, y) if that cell lies in the grid one step away; false otherwise (the
    /// grid holds no other links). The link runs one way, as a node's neighbour list does.
    bool link(int cell, int x, int y);
    /// Cuts every link of `cell`, both ways.
    void unlinkAll(int cell);
    /// Cuts, both ways, every diagonal link whose two shared neighbours are both inactive: a body
    /// taking it would pass between two blocked corners (past a shut gate, or through a gap the
    /// walls leave only on the grid). Cells that open later are walked round by straight steps.
    void cutSqueezes();
    /// Closes `cell` (inactive) and cuts the diagonal links that pass its corners, so that a search
    /// keeps a body's width away from it. A cell outside the grid: nothing happens.
    void closeWithCorners(int cell);

    /// The same cells as node objects (columns by x), with the same positions, flags, factors and links.
    AStarNodeGrid toNodes() const;

private:
    int width_ = 0, height_ = 0;
    int steps_[8] = {};  // cell-number offset of each step
    std::vector<wisp::Vec2> positions_;
    std::vector<uint8_t> active_;
    std::vector<uint8_t> links_;
    std::vector<float> costFactors_;
    // Connected part of each cell (-1: inactive), labelled again after a change.
    mutable std::vector<int32_t> parts_;
    mutable bool partsFresh_ = false;
    void labelParts() const;
};
