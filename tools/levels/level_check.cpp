/*
 * Checks a level's tile map against what the game looks for and returns the findings in the order
 * the checks run, each marked as an error or a warning; the map is only read. The first checks
 * look for needed groups and layers. A pass over kMapGroups then records which object numbers each
 * numbered group yields, and the plate, gate, bridge and fast-way checks compare those sets, so
 * they must come after it. The last passes look at rectangles: gates and bridges over walls, then
 * the size, bounds and type of each object.
 */
#include "level_check.h"

#include "map_groups.h"

#include <cstdio>
#include <map>
#include <set>

namespace levels {

namespace {

constexpr const char* kDirections[] = {"left", "up_left", "up", "up_right", "right", "down_right", "down"};

// The pattern must take exactly one int. Text beyond 63 characters is cut to fit the buffer.
std::string format(const char* pattern, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, i);
    return buf;
}

// The numbers the builder finds: it looks up pattern(i) for i below the group's size.
std::set<int> builtIndices(const wisp::tmx::ObjectGroup& g, const char* pattern) {
    std::set<int> found;
    // The limit is the group's size, not the highest number in use: with objects numbered 0, 1 and
    // 3 the loop tries 0 to 2 and returns {0, 1}.
    for (int i = 0; i < static_cast<int>(g.objects.size()); ++i)
        if (g.object(format(pattern, i))) found.insert(i);
    return found;
}

}  // namespace

std::vector<Finding> checkMap(const wisp::tmx::TileMap& map) {
    std::vector<Finding> out;
    auto error = [&](std::string t) { out.push_back({true, std::move(t)}); };
    auto warn = [&](std::string t) { out.push_back({false, std::move(t)}); };

    std::set<std::string> known;
    for (const MapGroup& g : kMapGroups) known.insert(g.group);
    for (const auto& g : map.objectGroups)
        if (!known.count(g.name)) warn("the game never reads the object group \"" + g.name + "\"");

    const auto* actor = map.objectGroup("Actor");
    if (!actor || actor->objects.empty())
        error("no \"Actor\" object: the level has no hero");
    else if (actor->objects.size() > 1)
        warn("\"Actor\" holds more than one rectangle: each builds a hero");
    // The level draws the "Ground" layer under everything and sorts every character and
    // fixture between the "Row" layers by its row: without them nothing is drawn.
    if (!map.layer("Ground")) error("no \"Ground\" tile layer: the level would be drawn without its ground");
    // One layer whose name starts with "Row" is enough; what follows the prefix is not checked.
    bool rows = false;
    for (const auto& l : map.layers) rows = rows || l.name.starts_with("Row");
    if (!rows)
        error(
            "no \"Row\" tile layers (Row00, Row01, ...): the game sorts every object between them, so no "
            "hero, enemy or fixture would be seen");
    // Levels with an overlay count the map's last tile layer as it and lift it over everything.
    if (map.layer("Canopy") && map.layers.back().name != "Canopy")
        warn(
            "the \"Canopy\" layer is not the map's last tile layer: a level with an overlay would take "
            "the last one for it and count the crowns as a row");
    const auto* stars = map.objectGroup("Stars");
    if (!stars || stars->objects.empty()) warn("no \"Stars\": the level can only score without stars");

    // Numbers found per group, kept for the pairing checks. Looking up a group the map lacks
    // yields an empty set there, so those checks need no test for a missing group.
    std::map<std::string, std::set<int>> built;
    for (const MapGroup& n : kMapGroups) {
        if (!n.pattern) continue;
        const auto* g = map.objectGroup(n.group);
        if (!g) continue;
        built[n.group] = builtIndices(*g, n.pattern);
        // With objects numbered 0, 1 and 3, this loop reports the missing 2 and the next one
        // reports object 3. Two objects both numbered 0 are reported only here, as a missing 1.
        for (int i = 0; i < static_cast<int>(g->objects.size()); ++i)
            if (!built[n.group].count(i))
                error("\"" + std::string(n.group) + "\" has no object \"" + format(n.pattern, i) +
                      "\": the numbering has a gap");
        for (const auto& o : g->objects) {
            bool counted = false;
            for (int i : built[n.group]) counted = counted || o.name == format(n.pattern, i);
            if (!counted)
                error("\"" + std::string(n.group) + "\" object \"" + o.name +
                      "\" is never built (names run " + format(n.pattern, 0) +
                      " up to the group's size minus one)");
        }
    }
    // A one-way test: each number in the first group needs a partner in the second. Plates {0, 1,
    // 2} with gates {0, 1} give an error for 2, while a surplus gate passes.
    auto pairUp = [&](const char* plates, const char* doors, const char* what) {
        for (int i : built[plates])
            if (!built[doors].count(i))
                error(std::string(what) + " " + std::to_string(i) + " in \"" + plates +
                      "\" has nothing to open in \"" + doors + "\"");
    };
    pairUp("GatesPress", "Gates", "plate");
    pairUp("BridgesPress", "Bridges", "plate");
    // The reverse test, and only a warning: it catches the surplus gates and bridges that pairUp
    // lets pass.
    auto needsPlate = [&](const char* doors, const char* plates, const char* what) {
        for (int i : built[doors])
            if (!built[plates].count(i))
                warn(std::string(what) + " " + std::to_string(i) + " in \"" + doors +
                     "\" has no plate in \"" + plates + "\": it can never open");
    };
    needsPlate("Gates", "GatesPress", "gate");
    needsPlate("Bridges", "BridgesPress", "bridge");
    // Asks whether the groups exist, not what they hold; with an empty "FastIn" the unmatched
    // exits come up in the pairing below instead.
    if (map.objectGroup("FastOut") && !map.objectGroup("FastIn"))
        error("\"FastOut\" without \"FastIn\": no fast way is built at all");
    pairUp("FastOut", "FastIn", "fast-way exit");
    // The same groups the other way round, so a missing partner is an error on either side.
    pairUp("FastIn", "FastOut", "fast-way entrance");

    // A gate or bridge over wall cells never clears the way: opening it removes its own box,
    // while the wall's box stays where it was.
    if (const auto* walls = map.objectGroup("Walls"); walls && map.tileWidth > 0 && map.tileHeight > 0) {
        const double tw = map.tileWidth, th = map.tileHeight;
        for (const char* group : {"Gates", "Bridges"}) {
            const auto* g = map.objectGroup(group);
            if (!g) continue;
            const char* what = std::string(group) == "Gates" ? "gate" : "bridge";
            for (const auto& o : g->objects) {
                // Samples cell centres, counted from the rectangle's own corner. With 32-unit
                // tiles, a gate at x = 64 that is 64 wide is tested at 80 and 112. A side of half
                // a tile or less yields no sample.
                for (double cy = o.y + th / 2; cy < o.y + o.height; cy += th)
                    for (double cx = o.x + tw / 2; cx < o.x + o.width; cx += tw) {
                        bool walled = false;
                        // The comparisons are strict, so a centre lying exactly on a wall's edge
                        // is not covered by it.
                        for (const auto& w : walls->objects)
                            walled =
                                walled || (w.x < cx && cx < w.x + w.width && w.y < cy && cy < w.y + w.height);
                        if (!walled) continue;
                        // Cells counted as the level sources write them: from the top-left corner.
                        const int col = static_cast<int>(cx / tw),
                                  row = map.height - 1 - static_cast<int>(cy / th);
                        // Given once per covered cell. Rows are flipped because y counts from the
                        // bottom: with 32-unit tiles and a map 10 rows high, centre (80, 48) is
                        // column 2, row 8.
                        warn(std::string(what) + " \"" + o.name + "\" in \"" + group + "\" covers cell " +
                             std::to_string(col) + "," + std::to_string(row) +
                             ", which a \"Walls\" rectangle fills: the wall stays when it opens, so it never "
                             "opens the way");
                    }
            }
        }
    }

    const double mapW = map.pixelSize().width, mapH = map.pixelSize().height;
    for (const auto& g : map.objectGroups) {
        for (const auto& o : g.objects) {
            std::string label = "\"" + g.name + "\" object" + (o.name.empty() ? "" : " \"" + o.name + "\"");
            if (o.width <= 0 || o.height <= 0) warn(label + " has no size: the game reads rectangles");
            // Touching the border is allowed. An object without a size has had its warning and is
            // still tested here.
            if (o.x < 0 || o.y < 0 || o.x + o.width > mapW || o.y + o.height > mapH)
                error(label + " lies outside the map");
            auto type = o.values.find("type");
            bool coloured = g.name == "Gates" || g.name == "GatesPress" || g.name == "Bridges" ||
                            g.name == "BridgesPress";
            // A missing or empty type passes without a remark.
            if (coloured && type != o.values.end() && !type->second.empty()) {
                int c = std::atoi(type->second.c_str());
                if (c < 0 || c > 5)
                    warn(label + " has colour " + type->second + ": the art has colours 0 to 5");
            }
            bool jump = g.name == "JumpToAreas" || g.name == "JumpPointAreas";
            if (jump && type != o.values.end() && !type->second.empty()) {
                bool ok = false;
                // The whole name must match, case included.
                for (const char* d : kDirections) ok = ok || type->second == d;
                if (!ok) warn(label + " has direction \"" + type->second + "\", which the signs do not know");
            }
        }
    }
    return out;
}

}  // namespace levels
