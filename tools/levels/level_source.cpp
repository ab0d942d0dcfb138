#include "level_source.h"

#include "map_groups.h"

#include "io/asset_locator.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

namespace levels {

namespace {

// Grid letters that place one object on a ground cell.
struct Marker {
    char letter;
    const char* group;
    const char* name;  // fixed object name, or null
};
constexpr Marker kMarkers[] = {
    {'H', "Actor", "Actor"},       {'E', "Enemies", nullptr},       {'F', "Enemies_Fast", nullptr},
    {'B', "Enemies_Fly", nullptr}, {'K', "Enemies_Blink", nullptr}, {'*', "Stars", nullptr},
    {'T', "Traps", nullptr},       {'Y', "Traps_Fly", nullptr},
};

// Region letters of the grid; everything else is ground.
enum class Region { Ground, Path, Water, Wall };

Region regionOf(char c) {
    switch (c) {
        case ',':
            return Region::Path;
        case '~':
        case '=':  // water to look at, under a bridge: no sea, so the cell opens with the bridge
            return Region::Water;
        case '#':
            return Region::Wall;
        default:
            return Region::Ground;
    }
}

const char* regionName(Region r) {
    switch (r) {
        case Region::Path:
            return "path";
        case Region::Water:
            return "water";
        case Region::Wall:
            return "wall";
        default:
            return "ground";
    }
}

// Decoration letters: each picks one of its tiles (the tiles carry their own ground).
const std::map<char, std::vector<std::string>>& decorations() {
    // A letter lists its tiles of every stage; a map uses those its tile set has.
    static const std::map<char, std::vector<std::string>> d = {
        {'f',
         {"flower_red", "flower_yellow", "flower_white", "flower_blue", "flowers_pink", "flowers_yellow",
          "flowers_white", "candy_flower", "candy_flowers", "flowers_violet", "hibiscus_red",
          "hibiscus_orange", "orchids", "flower_pink"}},
        {'o',
         {"stone", "stone_small", "pebbles", "marshmallow", "sprinkles", "stone_moss", "leaves",
          "pebbles_dark"}},
        {'b', {"bush", "bush_light", "jelly_bush", "mint_bush", "bush_berry"}},
        {'t',
         {"tuft", "tuft_light", "sugar_tuft", "candy_cane", "candy_cane_green", "fern", "fern_light",
          "fern_jungle", "fern_jungle_light", "jungle_grass", "jungle_grass_light", "palm_sprout"}},
        {'m',
         {"mushroom", "gumdrop_red", "gumdrop_green", "gumdrop_yellow", "lollipop_red", "lollipop_blue",
          "mushroom_red", "mushroom_brown", "mushroom_blue"}},
        {'l', {"log", "stump", "cookie_log", "jungle_log"}},
        {'p', {"puddle", "syrup_puddle"}},
        {'s', {"sign"}},
    };
    return d;
}

bool isMarker(char c) {
    for (const Marker& m : kMarkers)
        if (m.letter == c) return true;
    return false;
}

unsigned hashCell(unsigned seed, int x, int y) {
    unsigned h = seed * 0x9E3779B1u ^ unsigned(x) * 0x85EBCA77u ^ unsigned(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Far beyond any level, and small enough that a map with one layer per row stays loadable.
constexpr std::size_t kMaxGridSide = 100;

bool parseCoords(const std::string& text, int* a, int* b) {
    char comma = 0;
    std::istringstream in(text);
    return (in >> *a >> comma >> *b) && comma == ',' && in.peek() == EOF;
}

}  // namespace

std::optional<LevelSource> parseLevelSource(const std::string& text, const std::string& file,
                                            std::string* error) {
    LevelSource level;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool inGrid = false;
    std::map<std::string, int> counters;
    std::vector<int> crownLines;
    auto fail = [&](const std::string& why) -> std::optional<LevelSource> {
        *error = file + ":" + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Control bytes would end up in the map's XML, which no reader then accepts.
        for (char c : line)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                return fail("the line holds a control character");
        if (inGrid) {
            if (line == "end") {
                inGrid = false;
                continue;
            }
            if (!level.grid.empty() && line.size() != level.grid.front().size())
                return fail("grid rows must all be " + std::to_string(level.grid.front().size()) + " wide");
            int row = static_cast<int>(level.grid.size());
            for (int col = 0; col < static_cast<int>(line.size()); ++col) {
                char c = line[size_t(col)];
                for (const Marker& m : kMarkers) {
                    if (m.letter != c) continue;
                    SourceObject o{m.group, m.name ? m.name : "", col, row, 1, 1, {}, lineNo};
                    level.objects.push_back(o);
                }
                if (!isMarker(c) && regionOf(c) == Region::Ground && c != '.' && !decorations().count(c))
                    return fail(std::string("unknown grid letter '") + c + "'");
            }
            if (line.empty() || line.size() > kMaxGridSide || level.grid.size() >= kMaxGridSide)
                return fail("a grid is 1 to " + std::to_string(kMaxGridSide) + " tiles wide and high");
            level.grid.push_back(line);
            continue;
        }
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        if (word == "map") {
            if (!(words >> level.mapName)) return fail("map needs an asset name");
            // levelc writes the map there: the game's own rule keeps it inside the asset folder.
            if (!wisp::AssetLocator::isSafeName(level.mapName))
                return fail("map " + level.mapName +
                            " is not an asset name (relative, inside the asset folder, no '..')");
        } else if (word == "stage") {
            if (!(words >> level.stage) || level.stage < 1 || level.stage > 5) return fail("stage is 1 to 5");
        } else if (word == "seed") {
            if (!(words >> level.seed)) return fail("seed needs a number");
        } else if (word == "crown") {
            // crown at COL,ROW [type 0|1]: a 2 x 2 tree crown over whatever lies below it.
            LevelSource::Crown crown;
            std::string key, value;
            bool placed = false;
            while (words >> key) {
                if (!(words >> value)) return fail("'" + key + "' needs a value");
                if (key == "at") {
                    if (!parseCoords(value, &crown.col, &crown.row)) return fail("at takes COL,ROW");
                    placed = true;
                } else if (key == "type") {
                    if (value != "0" && value != "1") return fail("a crown's type is 0 or 1");
                    crown.variant = value[0] - '0';
                } else {
                    return fail("unknown word '" + key + "'");
                }
            }
            if (!placed) return fail("crown needs 'at COL,ROW'");
            crownLines.push_back(lineNo);
            level.crowns.push_back(crown);
        } else if (word == "grid") {
            if (!level.grid.empty()) return fail("only one grid");
            inGrid = true;
        } else {
            const MapGroup* kw = nullptr;
            for (const MapGroup& k : kMapGroups)
                if (word == k.word) kw = &k;
            if (!kw) return fail("unknown line '" + word + "'");
            SourceObject o;
            o.group = kw->group;
            o.line = lineNo;
            if (kw->pattern) {
                int index = -1;
                if (!(words >> index) || index < 0 || index > 99)
                    return fail(word + " needs its number 0 to 99");
                char name[64];
                std::snprintf(name, sizeof name, kw->pattern, index);
                o.name = name;
            } else if (o.group == "Actor") {
                o.name = "Actor";
            }
            std::string key, value;
            bool placed = false;
            while (words >> key) {
                if (!(words >> value)) return fail("'" + key + "' needs a value");
                if (key == "at") {
                    if (!parseCoords(value, &o.col, &o.row)) return fail("at takes COL,ROW");
                    placed = true;
                } else if (key == "size") {
                    if (!parseCoords(value, &o.width, &o.height) || o.width < 1 || o.height < 1)
                        return fail("size takes W,H of at least 1,1");
                } else if (key == "colour" || key == "type") {
                    o.properties["type"] = value;
                } else if (key == "early" && value == "intended") {
                    // A plate whose early press is the lesson: the fairness check lets it be.
                    o.properties["early"] = value;
                } else {
                    return fail("unknown word '" + key + "'");
                }
            }
            if (!placed) return fail(word + " needs 'at COL,ROW'");
            level.objects.push_back(o);
        }
    }
    if (inGrid) return fail("grid has no 'end'");
    if (level.mapName.empty()) return fail("no 'map' line");
    if (level.grid.empty()) return fail("no grid");
    int w = static_cast<int>(level.grid.front().size()), h = static_cast<int>(level.grid.size());
    for (const SourceObject& o : level.objects)
        if (o.col < 0 || o.row < 0 || long(o.col) + o.width > w || long(o.row) + o.height > h) {
            lineNo = o.line;
            return fail("object " + (o.name.empty() ? o.group : o.name) + " lies outside the grid");
        }
    for (std::size_t i = 0; i < level.crowns.size(); ++i) {
        const LevelSource::Crown& c = level.crowns[i];
        if (c.col < 0 || c.row < 0 || long(c.col) + 2 > w || long(c.row) + 2 > h) {
            lineNo = crownLines[i];
            return fail("a crown lies outside the grid");
        }
    }
    return level;
}

std::optional<std::map<std::string, int>> readTileNames(const std::string& tsxText, std::string* error) {
    pugi::xml_document doc;
    if (!doc.load_string(tsxText.c_str())) {
        *error = "tile set is not XML";
        return std::nullopt;
    }
    std::map<std::string, int> ids;
    for (pugi::xml_node tile : doc.child("tileset").children("tile"))
        for (pugi::xml_node p : tile.child("properties").children("property"))
            if (std::string(p.attribute("name").value()) == "name")
                ids[p.attribute("value").value()] = tile.attribute("id").as_int();
    if (ids.empty()) *error = "tile set names no tiles";
    if (ids.empty()) return std::nullopt;
    return ids;
}

namespace {

// The tile name for a region cell from which of its neighbours share its region.
std::string regionTile(Region r, const LevelSource& level, int x, int y, std::string* warnings) {
    int w = int(level.grid.front().size()), h = int(level.grid.size());
    auto same = [&](int dx, int dy) {
        int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) return true;  // regions run on past the map edge
        return regionOf(level.grid[size_t(ny)][size_t(nx)]) == r;
    };
    bool n = same(0, -1), s = same(0, 1), e = same(1, 0), wst = same(-1, 0);
    std::string base = regionName(r);
    if ((!n && !s) || (!e && !wst)) {
        *warnings += "cell " + std::to_string(x) + "," + std::to_string(y) + ": " + base +
                     " is one tile thin there; make regions at least two tiles thick\n";
        return base;
    }
    if (!n && !wst) return base + "_nw";
    if (!n && !e) return base + "_ne";
    if (!s && !wst) return base + "_sw";
    if (!s && !e) return base + "_se";
    if (!n) return base + "_n";
    if (!s) return base + "_s";
    if (!e) return base + "_e";
    if (!wst) return base + "_w";
    if (!same(1, -1)) return base + "_inner_ne";
    if (!same(-1, -1)) return base + "_inner_nw";
    if (!same(1, 1)) return base + "_inner_se";
    if (!same(-1, 1)) return base + "_inner_sw";
    unsigned v = hashCell(level.seed, x, y) % 10;
    return v == 0 ? base + "_alt1" : v == 1 ? base + "_alt2" : base;
}

// Rectangles covering the cells of one region: runs along rows, merged downwards.
std::vector<SourceObject> regionBoxes(const LevelSource& level, Region r, const char* group) {
    int w = int(level.grid.front().size()), h = int(level.grid.size());
    std::vector<std::vector<bool>> used(size_t(h), std::vector<bool>(size_t(w), false));
    std::vector<SourceObject> boxes;
    auto is = [&](int x, int y) {
        char c = level.grid[size_t(y)][size_t(x)];
        return regionOf(c) == r && !(r == Region::Water && c == '=') && !used[size_t(y)][size_t(x)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!is(x, y)) continue;
            int x1 = x;
            while (x1 + 1 < w && is(x1 + 1, y)) ++x1;
            int y1 = y;
            for (bool grow = true; grow && y1 + 1 < h;) {
                for (int k = x; k <= x1; ++k) grow = grow && is(k, y1 + 1);
                if (grow) ++y1;
            }
            for (int yy = y; yy <= y1; ++yy)
                for (int xx = x; xx <= x1; ++xx) used[size_t(yy)][size_t(xx)] = true;
            boxes.push_back(SourceObject{group, "", x, y, x1 - x + 1, y1 - y + 1, {}, 0});
        }
    return boxes;
}

// Wall rectangles as the game needs them. The game makes a wall of N tiles 1.05 N
// metres long and tall from its lower-left corner (its wall rule counts 80 map
// pixels to the metre, our tiles are 84), and pulls a wall that would stick out
// of the map back in by as much. So a long wall overhangs into the cell beside or
// above it: it narrows a one-tile lane, blocks sight through it, and from ten
// tiles on covers the next cell's centre, which blocks that cell for walking.
// Walls therefore go row by row, at most nine tiles a piece, and the last tile of
// every run is a piece of its own: no wall overhangs a free cell by more than a
// twentieth of a tile.
std::vector<SourceObject> wallBoxes(const LevelSource& level) {
    constexpr int kLongest = 9;
    int w = int(level.grid.front().size()), h = int(level.grid.size());
    std::vector<SourceObject> boxes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            if (regionOf(level.grid[size_t(y)][size_t(x)]) != Region::Wall) {
                ++x;
                continue;
            }
            int end = x;  // one past the run
            while (end < w && regionOf(level.grid[size_t(y)][size_t(end)]) == Region::Wall) ++end;
            for (int from = x; from < end;) {
                int width = std::min(kLongest, end - 1 - from);
                if (width <= 0) width = 1;  // the run's last tile
                boxes.push_back(SourceObject{"Walls", "", from, y, width, 1, {}, 0});
                from += width;
            }
            x = end;
        }
    return boxes;
}

std::string xmlText(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// A bridge laid across water has water under it: ground there would show a dry crossing
// where the closed bridge still bars the way. Such cells are drawn as water that is no sea
// ('='), so nothing about play changes. A bridge with no water on two opposite sides (a
// drawbridge between walls) keeps the ground it stands on.
LevelSource withWaterUnderBridges(const LevelSource& level) {
    LevelSource out = level;
    int w = int(level.grid.front().size()), h = int(level.grid.size());
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
    auto water = [&](int x, int y) {
        return inside(x, y) && regionOf(level.grid[size_t(y)][size_t(x)]) == Region::Water;
    };
    for (const SourceObject& b : level.objects) {
        if (b.group != "Bridges") continue;
        bool acrossNorthSouth = true, acrossWestEast = true;
        for (int x = b.col; x < b.col + b.width; ++x)
            acrossNorthSouth = acrossNorthSouth && water(x, b.row - 1) && water(x, b.row + b.height);
        for (int y = b.row; y < b.row + b.height; ++y)
            acrossWestEast = acrossWestEast && water(b.col - 1, y) && water(b.col + b.width, y);
        if (!acrossNorthSouth && !acrossWestEast) continue;
        for (int y = b.row; y < b.row + b.height; ++y)
            for (int x = b.col; x < b.col + b.width; ++x)
                if (inside(x, y) && regionOf(out.grid[size_t(y)][size_t(x)]) == Region::Ground)
                    out.grid[size_t(y)][size_t(x)] = '=';
    }
    return out;
}

}  // namespace

std::string buildTmx(const LevelSource& source, const std::map<std::string, int>& tileIds,
                     std::string* warnings) {
    const int T = 84;  // one physics metre a tile, as the placement rules assume
    const LevelSource level = withWaterUnderBridges(source);
    int w = int(level.grid.front().size()), h = int(level.grid.size());
    auto gidOf = [&](const std::string& name) {
        auto it = tileIds.find(name);
        if (it == tileIds.end()) {
            *warnings += "tile set has no tile '" + name + "'\n";
            it = tileIds.find("ground");
            return it == tileIds.end() ? 1 : it->second + 1;
        }
        return it->second + 1;
    };
    std::ostringstream csv;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            char c = level.grid[size_t(y)][size_t(x)];
            Region r = regionOf(c);
            std::string name;
            if (r != Region::Ground) {
                name = regionTile(r, level, x, y, warnings);
            } else if (auto d = decorations().find(c); d != decorations().end()) {
                std::vector<std::string> own;
                for (const std::string& n : d->second)
                    if (tileIds.count(n)) own.push_back(n);
                // None of them in this tile set: the first name, so the warning names it.
                if (own.empty()) own.push_back(d->second.front());
                name = own[hashCell(level.seed, x, y) % own.size()];
            } else {
                unsigned v = hashCell(level.seed, x, y) % 12;
                name = v == 0 ? "ground_alt1" : v == 1 ? "ground_alt2" : v == 2 ? "ground_alt3" : "ground";
            }
            csv << gidOf(name) << (x + 1 < w || y + 1 < h ? "," : "");
        }
        csv << "\n";
    }

    // Object groups in a fixed order; walls and sea come from the grid, plus explicit ones.
    std::vector<SourceObject> objects = wallBoxes(level);
    for (const SourceObject& sea : regionBoxes(level, Region::Water, "SeaAreas")) objects.push_back(sea);
    for (const SourceObject& o : level.objects) objects.push_back(o);
    std::vector<std::string> groups;
    for (const SourceObject& o : objects)
        if (std::find(groups.begin(), groups.end(), o.group) == groups.end()) groups.push_back(o.group);

    std::string tileset = "../tiles/stage" + std::to_string(level.stage) + "_tiles.tsx";
    std::ostringstream out;
    int nextObject = 1, layerId = 1;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\""
        << " width=\"" << w << "\" height=\"" << h << "\" tilewidth=\"" << T << "\" tileheight=\"" << T
        << "\" infinite=\"0\" nextlayerid=\"" << groups.size() + h + 2 + (level.crowns.empty() ? 0 : 1)
        << "\" nextobjectid=\"" << objects.size() + 1 << "\">\n"
        << " <tileset firstgid=\"1\" source=\"" << tileset << "\"/>\n"
        << " <layer id=\"" << layerId++ << "\" name=\"Ground\" width=\"" << w << "\" height=\"" << h
        << "\">\n"
        << "  <data encoding=\"csv\">\n"
        << csv.str() << "</data>\n </layer>\n";
    // One empty layer per map row above the ground: the level sorts characters and
    // fixtures between the map's layers by their row, so it needs a layer for each.
    std::string emptyRow;
    for (int x = 0; x < w; ++x) emptyRow += x + 1 < w ? "0," : "0";
    for (int y = 0; y < h; ++y) {
        out << " <layer id=\"" << layerId++ << "\" name=\"Row" << (y < 10 ? "0" : "") << y << "\" width=\""
            << w << "\" height=\"" << h << "\">\n  <data encoding=\"csv\">\n";
        for (int row = 0; row < h; ++row) out << emptyRow << (row + 1 < h ? ",\n" : "\n");
        out << "</data>\n </layer>\n";
    }
    // The crowns' own layer comes last of the tile layers: the level keeps it above every row.
    if (!level.crowns.empty()) {
        std::vector<int> cells(size_t(w) * size_t(h), 0);
        static const char* const kQuarter[2][2] = {{"nw", "ne"}, {"sw", "se"}};
        for (const LevelSource::Crown& c : level.crowns)
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    cells[size_t(c.row + dy) * size_t(w) + size_t(c.col + dx)] =
                        gidOf(std::string(c.variant ? "crown2_" : "crown_") + kQuarter[dy][dx]);
        out << " <layer id=\"" << layerId++ << "\" name=\"Canopy\" width=\"" << w << "\" height=\"" << h
            << "\">\n  <data encoding=\"csv\">\n";
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                out << cells[size_t(y) * size_t(w) + size_t(x)] << (x + 1 < w || y + 1 < h ? "," : "");
            out << "\n";
        }
        out << "</data>\n </layer>\n";
    }
    for (const std::string& g : groups) {
        out << " <objectgroup id=\"" << layerId++ << "\" name=\"" << g << "\">\n";
        for (const SourceObject& o : objects) {
            if (o.group != g) continue;
            out << "  <object id=\"" << nextObject++ << "\"";
            if (!o.name.empty()) out << " name=\"" << xmlText(o.name) << "\"";
            out << " x=\"" << o.col * T << "\" y=\"" << o.row * T << "\" width=\"" << o.width * T
                << "\" height=\"" << o.height * T << "\"";
            if (o.properties.empty()) {
                out << "/>\n";
                continue;
            }
            out << ">\n   <properties>\n";
            for (const auto& [k, v] : o.properties)
                out << "    <property name=\"" << xmlText(k) << "\" value=\"" << xmlText(v) << "\"/>\n";
            out << "   </properties>\n  </object>\n";
        }
        out << " </objectgroup>\n";
    }
    out << "</map>\n";
    return out.str();
}

}  // namespace levels
