#include "level_fairness.h"

#include "library/jump_flight.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <queue>
#include <string>

namespace levels {

namespace {

// Game points per map pixel and per tile (the game halves map pixels; a tile is one 42-point metre).
constexpr double kPointsPerPixel = 0.5;
constexpr double kPointsPerMetre = 42;
constexpr double kPullCap = 150;  // trunc(300 / content scale)
constexpr double kLaunchFactor = 1.25;
constexpr double kJumpReach = 0.85;  // of the distance to the paired area

enum class Ground { Floor, Wall, Sea, Gate, Bridge };

// A point in game points, y up.
struct Point {
    double x = 0, y = 0;
};

// The map as the game's walking grid sees it: one cell a tile, x from the left, y from the bottom.
class Cells {
public:
    explicit Cells(const wisp::tmx::TileMap& map)
        : map_(map),
          w_(map.width),
          h_(map.height),
          ground_(std::size_t(std::max(w_ * h_, 0)), Ground::Floor) {
        // Later kinds win where rectangles overlap: a gate or bridge keeps its cell's links.
        mark("Walls", Ground::Wall);
        mark("SeaAreas", Ground::Sea);
        mark("Gates", Ground::Gate);
        mark("Bridges", Ground::Bridge);
    }
    int width() const { return w_; }
    int height() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    int index(int x, int y) const { return y * w_ + x; }
    Ground at(int x, int y) const { return ground_[std::size_t(index(x, y))]; }
    bool floorAt(int x, int y) const { return inside(x, y) && at(x, y) == Ground::Floor; }
    double cellPoints() const { return map_.tileWidth * kPointsPerPixel; }
    Point centre(int x, int y) const { return {(x + 0.5) * cellPoints(), (y + 0.5) * cellPoints()}; }
    // The cell a point lies in, clamped into the map as the landing check does.
    std::pair<int, int> cellOf(Point p) const {
        const int x = std::clamp(int(std::floor(p.x / cellPoints())), 0, w_ - 1);
        const int y = std::clamp(int(std::floor(p.y / cellPoints())), 0, h_ - 1);
        return {x, y};
    }
    // "col,row" as level sources count: from the top-left tile.
    std::string name(int x, int y) const { return std::to_string(x) + "," + std::to_string(h_ - 1 - y); }
    // Cells whose centre lies inside the object's rectangle.
    std::vector<std::pair<int, int>> under(const wisp::tmx::TmxObject& o) const {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (contains(o, centre(x, y))) out.push_back({x, y});
        return out;
    }
    // The cell of the object's centre.
    std::pair<int, int> cellOfObject(const wisp::tmx::TmxObject& o) const { return cellOf(centreOf(o)); }
    static Point centreOf(const wisp::tmx::TmxObject& o) {
        return {(o.x + o.width / 2) * kPointsPerPixel, (o.y + o.height / 2) * kPointsPerPixel};
    }
    static bool contains(const wisp::tmx::TmxObject& o, Point p) {
        const double x0 = o.x * kPointsPerPixel, y0 = o.y * kPointsPerPixel;
        return p.x > x0 && p.x < x0 + o.width * kPointsPerPixel && p.y > y0 &&
               p.y < y0 + o.height * kPointsPerPixel;
    }
    bool inSea(Point p) const {
        if (const auto* sea = map_.objectGroup("SeaAreas"))
            for (const auto& o : sea->objects)
                if (contains(o, p)) return true;
        return false;
    }

private:
    void mark(const char* group, Ground kind) {
        if (const auto* g = map_.objectGroup(group))
            for (const auto& o : g->objects)
                for (auto [x, y] : under(o)) ground_[std::size_t(index(x, y))] = kind;
    }
    const wisp::tmx::TileMap& map_;
    int w_, h_;
    std::vector<Ground> ground_;
};

// Which cells a walker may enter, and whether a diagonal step is linked. The game cuts, when it
// builds the grid, every diagonal between two cells whose shared neighbours are both blocked
// then (gates and bridges closed); traps are open ground to the grid.
struct Walk {
    const Cells& cells;
    bool gatesOpen = false;
    std::vector<char> trap;    // trap cells: not entered
    bool trapCorners = false;  // and no diagonal past a trap's corner either

    bool enters(int x, int y) const {
        if (!cells.inside(x, y) || trap[std::size_t(cells.index(x, y))]) return false;
        const Ground g = cells.at(x, y);
        return g == Ground::Floor || (gatesOpen && (g == Ground::Gate || g == Ground::Bridge));
    }
    bool step(int x, int y, int dx, int dy) const {
        if (!enters(x + dx, y + dy)) return false;
        if (dx == 0 || dy == 0) return true;
        if (!cells.floorAt(x + dx, y) && !cells.floorAt(x, y + dy)) return false;
        if (trapCorners &&
            (trap[std::size_t(cells.index(x + dx, y))] || trap[std::size_t(cells.index(x, y + dy))]))
            return false;
        return true;
    }
    // Cells reachable from (x, y), by index.
    std::vector<char> reach(int x, int y) const {
        std::vector<char> seen(std::size_t(cells.width() * cells.height()), 0);
        std::deque<std::pair<int, int>> open{{x, y}};
        seen[std::size_t(cells.index(x, y))] = 1;
        while (!open.empty()) {
            auto [cx, cy] = open.front();
            open.pop_front();
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    if ((dx || dy) && step(cx, cy, dx, dy) &&
                        !seen[std::size_t(cells.index(cx + dx, cy + dy))]) {
                        seen[std::size_t(cells.index(cx + dx, cy + dy))] = 1;
                        open.push_back({cx + dx, cy + dy});
                    }
                }
        }
        return seen;
    }
    // Length of the shortest way (straight steps 1, diagonal ones the square root of 2) from (x, y)
    // to every cell; infinity where there is none.
    std::vector<double> distances(int x, int y) const {
        std::vector<double> d(std::size_t(cells.width() * cells.height()), INFINITY);
        using Entry = std::pair<double, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        d[std::size_t(cells.index(x, y))] = 0;
        open.push({0, cells.index(x, y)});
        while (!open.empty()) {
            auto [dist, c] = open.top();
            open.pop();
            if (dist > d[std::size_t(c)]) continue;
            const int cx = c % cells.width(), cy = c / cells.width();
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    if (!(dx || dy) || !step(cx, cy, dx, dy)) continue;
                    const double nd = dist + (dx && dy ? std::sqrt(2.0) : 1.0);
                    const int n = cells.index(cx + dx, cy + dy);
                    if (nd < d[std::size_t(n)] - 1e-9) {
                        d[std::size_t(n)] = nd;
                        open.push({nd, n});
                    }
                }
        }
        return d;
    }
};

std::vector<char> trapCells(const wisp::tmx::TileMap& map, const Cells& cells) {
    std::vector<char> trap(std::size_t(cells.width() * cells.height()), 0);
    for (const char* group : {"Traps", "Traps_Fly"})
        if (const auto* g = map.objectGroup(group))
            for (const auto& o : g->objects) {
                auto [x, y] = cells.cellOfObject(o);
                trap[std::size_t(cells.index(x, y))] = 1;
            }
    return trap;
}

std::string typeOf(const wisp::tmx::TmxObject& o) {
    auto it = o.values.find("type");
    return it == o.values.end() ? "" : it->second;
}

// The pull angles (whole degrees) the aim allows towards an area of this direction.
std::vector<int> pullAngles(const std::string& direction, bool typed) {
    std::vector<int> out;
    auto span = [&](int from, int to) {
        for (int a = from; a <= to; ++a) out.push_back(a);
    };
    const std::string d = typed ? direction : "down";
    if (d == "left")
        span(170, 190);
    else if (d == "up_left")
        span(125, 145);
    else if (d == "up")
        span(80, 100);
    else if (d == "up_right")
        span(35, 55);
    else if (d == "right") {
        span(0, 10);
        span(350, 359);
    } else if (d == "down_right")
        span(305, 325);
    else if (d == "down")
        span(260, 280);
    else
        span(215, 235);
    return out;
}

void checkJumps(const wisp::tmx::TileMap& map, const Cells& cells, std::vector<Finding>& out) {
    // Standing in one area of a pair, the hero jumps towards the other.
    const struct {
        const char* from;
        const char* to;
    } pairs[] = {{"JumpToAreas", "JumpPointAreas"}, {"JumpPointAreas", "JumpToAreas"}};
    for (const auto& p : pairs) {
        const auto* from = map.objectGroup(p.from);
        const auto* to = map.objectGroup(p.to);
        if (!from || !to) continue;
        for (const auto& area : from->objects) {
            // The pair has the same number; the last of that number counts.
            const wisp::tmx::TmxObject* pair = nullptr;
            const std::string number = area.name.size() >= 2 ? area.name.substr(area.name.size() - 2) : "";
            for (const auto& o : to->objects)
                if (o.name.size() >= 2 && o.name.substr(o.name.size() - 2) == number) pair = &o;
            if (!pair) continue;
            const Point target = Cells::centreOf(*pair);
            const std::vector<int> angles = pullAngles(typeOf(*pair), pair->values.count("type") > 0);
            for (auto [x, y] : cells.under(area)) {
                const Point h = cells.centre(x, y);
                const double dist = std::trunc(std::hypot(target.x - h.x, target.y - h.y));
                const double pull = std::min(std::trunc(dist * kJumpReach), kPullCap);
                const double travel =
                    jump_flight::travel(float(pull * kLaunchFactor / kPointsPerMetre)) * kPointsPerMetre;
                std::string where;
                int bad = 0, first = 0, last = 0;
                for (int a : angles) {
                    const double back = double((a + 180) % 360) * 3.14159265358979 / 180.0;
                    const Point land{h.x + travel * std::cos(back), h.y + travel * std::sin(back)};
                    auto [lx, ly] = cells.cellOf(land);
                    std::string what;
                    if (cells.inSea(land))
                        what = "in the water";
                    else if (!cells.floorAt(lx, ly))
                        what = cells.at(lx, ly) == Ground::Wall ? "on a wall" : "on a closed gate or bridge";
                    if (what.empty()) continue;
                    if (bad++ == 0) {
                        first = a;
                        where = what + " at cell " + cells.name(lx, ly);
                    }
                    last = a;
                }
                if (!bad) continue;
                out.push_back({false, "jump area \"" + area.name + "\": from cell " + cells.name(x, y) +
                                          " the longest pull comes down " + where + " (pull angles " +
                                          std::to_string(first) + " to " + std::to_string(last) + ", " +
                                          std::to_string(bad) + " of " + std::to_string(angles.size()) +
                                          ")"});
            }
        }
    }
}

std::vector<std::pair<int, int>> targetCells(const wisp::tmx::TileMap& map, const Cells& cells) {
    std::vector<std::pair<int, int>> out;
    for (const char* group : {"Actor", "Stars"})
        if (const auto* g = map.objectGroup(group))
            for (const auto& o : g->objects) out.push_back(cells.cellOfObject(o));
    return out;
}

// A pen: the ground an enemy holds while the gates and bridges are shut, with a trap in it and
// neither the hero's start nor a star. Opened, its only way out must cross the trap: the enemy
// does not step onto a trap's cell, and passing its corner diagonally brushes it (an enemy is
// 0.35 of a tile round, the trap a whole tile), but beside it he walks by untouched.
void checkPens(const wisp::tmx::TileMap& map, const Cells& cells, std::vector<Finding>& out) {
    const std::vector<std::pair<int, int>> targets = targetCells(map, cells);
    const std::vector<char> traps = trapCells(map, cells);
    const Walk shut{cells, false, std::vector<char>(traps.size(), 0), false};
    const Walk opened{cells, true, traps, true};
    for (const char* group : {"Enemies", "Enemies_Fast", "Enemies_Blink"}) {
        const auto* g = map.objectGroup(group);
        if (!g) continue;
        for (const auto& o : g->objects) {
            auto [x, y] = cells.cellOfObject(o);
            if (!cells.inside(x, y)) continue;
            const std::vector<char> pen = shut.reach(x, y);
            bool trapped = false, holdsTarget = false;
            for (std::size_t c = 0; c < pen.size(); ++c) trapped = trapped || (pen[c] && traps[c]);
            for (auto [tx, ty] : targets) holdsTarget = holdsTarget || pen[std::size_t(cells.index(tx, ty))];
            if (!trapped || holdsTarget) continue;
            const std::vector<char> out_ = opened.reach(x, y);
            for (int cy = 0; cy < cells.height(); ++cy)
                for (int cx = 0; cx < cells.width(); ++cx) {
                    const auto c = std::size_t(cells.index(cx, cy));
                    const Ground kind = cells.at(cx, cy);
                    if (!out_[c] || pen[c] || kind == Ground::Gate || kind == Ground::Bridge) continue;
                    out.push_back({false, "enemy in \"" + std::string(group) + "\" at cell " +
                                              cells.name(x, y) +
                                              " leaves its pen without crossing its trap once the gates and "
                                              "bridges open (it reaches cell " +
                                              cells.name(cx, cy) + ")"});
                    cy = cells.height();
                    break;
                }
        }
    }
}

void checkPlates(const wisp::tmx::TileMap& map, const Cells& cells, std::vector<Finding>& out) {
    const std::vector<std::pair<int, int>> points = targetCells(map, cells);  // the start first
    if (points.empty()) return;
    // The hero's own way: gates and bridges shut, and kept off traps and their corners.
    Walk hero{cells, false, trapCells(map, cells), true};
    std::vector<std::vector<double>> from;
    for (auto [x, y] : points) from.push_back(hero.distances(x, y));
    for (const char* group : {"GatesPress", "BridgesPress"}) {
        const auto* g = map.objectGroup(group);
        if (!g) continue;
        for (const auto& o : g->objects) {
            auto early = o.values.find("early");
            if (early != o.values.end() && early->second == "intended") continue;
            auto [px, py] = cells.cellOfObject(o);
            const std::string label = "plate \"" + o.name + "\" at cell " + cells.name(px, py);
            const auto [sx, sy] = points.front();
            if (std::max(std::abs(px - sx), std::abs(py - sy)) <= 2) {
                out.push_back({false, label + " lies within two cells of the hero's start (mark it \"early "
                                              "intended\" if pressing it early is the lesson)"});
                continue;
            }
            const auto p = std::size_t(cells.index(px, py));
            bool found = false;
            for (std::size_t a = 0; a < points.size() && !found; ++a)
                for (std::size_t b = a + 1; b < points.size() && !found; ++b) {
                    const auto bi = std::size_t(cells.index(points[b].first, points[b].second));
                    const double whole = from[a][bi];
                    if (!std::isfinite(whole) || from[a][p] + from[b][p] > whole + 1e-6) continue;
                    found = true;
                    out.push_back(
                        {false, label + " lies on a shortest way from " +
                                    (a == 0 ? std::string("the hero's start") : "the star at cell") +
                                    (a == 0 ? "" : " " + cells.name(points[a].first, points[a].second)) +
                                    " to the star at cell " + cells.name(points[b].first, points[b].second) +
                                    " (mark it \"early intended\" if pressing it early is the lesson)"});
                }
        }
    }
}

// The pause and zoom buttons stand over the two top corners of the view at rest (about three
// tiles square each) until they fade: a star or plate there cannot be seen or tapped at the start.
// Only a map that fits the view has its corners under them.
void checkCorners(const wisp::tmx::TileMap& map, const Cells& cells, std::vector<Finding>& out) {
    constexpr int kViewTilesW = 21, kViewTilesH = 13, kCorner = 3;
    if (cells.width() > kViewTilesW || cells.height() > kViewTilesH) return;
    for (const char* group : {"Stars", "GatesPress", "BridgesPress"}) {
        const auto* g = map.objectGroup(group);
        if (!g) continue;
        for (const auto& o : g->objects) {
            auto [x, y] = cells.cellOfObject(o);
            const bool top = y >= cells.height() - kCorner;
            const bool left = x < kCorner, right = x >= cells.width() - kCorner;
            if (!top || !(left || right)) continue;
            out.push_back({false, "\"" + std::string(group) + "\" object at cell " + cells.name(x, y) +
                                      " starts under the " + (left ? "pause" : "zoom") + " button"});
        }
    }
}

}  // namespace

std::vector<Finding> checkFairness(const wisp::tmx::TileMap& map) {
    std::vector<Finding> out;
    if (map.width <= 0 || map.height <= 0 || map.tileWidth <= 0) return out;
    const Cells cells(map);
    checkJumps(map, cells, out);
    checkPens(map, cells, out);
    checkPlates(map, cells, out);
    checkCorners(map, cells, out);
    return out;
}

}  // namespace levels
