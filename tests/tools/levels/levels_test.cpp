// Level sources and the map checker: what an author writes becomes the
// groups and names the game reads, and the checker names what the game
// would skip.
#include "level_check.h"
#include "level_fairness.h"
#include "level_source.h"

#include "tmx/tmx_loader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>
#include <vector>

namespace {

std::string source(const std::string& grid, const std::string& extra = "") {
    return "map Tilemaps/Scene_test/a.tmx\nstage 1\ngrid\n" + grid + "end\n" + extra;
}

const std::map<std::string, int> kTiles = [] {
    std::map<std::string, int> ids;
    int id = 0;
    for (const char* base : {"ground", "path", "water", "wall"}) {
        ids[base] = id++;
        for (const char* part : {"_n", "_s", "_e", "_w", "_ne", "_nw", "_se", "_sw", "_inner_ne", "_inner_nw",
                                 "_inner_se", "_inner_sw", "_alt1", "_alt2", "_alt3"})
            ids[std::string(base) + part] = id++;
    }
    for (const char* d : {"flower_red", "stone", "bush", "crown_nw", "crown_ne", "crown_sw", "crown_se",
                          "crown2_nw", "crown2_ne", "crown2_sw", "crown2_se"})
        ids[d] = id++;
    return ids;
}();

wisp::tmx::TileMap compile(const std::string& text) {
    std::string error, warnings;
    auto level = levels::parseLevelSource(text, "t.level", &error);
    EXPECT_TRUE(level) << error;
    std::string tmx = levels::buildTmx(*level, kTiles, &warnings);
    EXPECT_EQ(warnings, "");
    auto map = wisp::tmx::parseTmx(
        tmx, "Tilemaps/Scene_test/a.tmx",
        [](const std::string&) -> std::optional<std::string> {
            return R"(<tileset name="t" tilewidth="40" tileheight="40" tilecount="80" columns="8"><image source="t.png" width="320" height="400"/></tileset>)";
        },
        &error);
    EXPECT_TRUE(map) << error;
    return map ? *map : wisp::tmx::TileMap{};
}

TEST(LevelSource, GridLettersBecomeObjectsInGameCoordinates) {
    auto map = compile(source("....\n.H*.\n.EE.\n....\n"));
    EXPECT_EQ(map.width, 4);
    EXPECT_EQ(map.height, 4);
    const auto* actor = map.objectGroup("Actor");
    ASSERT_NE(actor, nullptr);
    ASSERT_EQ(actor->objects.size(), 1u);
    EXPECT_EQ(actor->objects[0].name, "Actor");
    EXPECT_EQ(actor->objects[0].x, 84);
    EXPECT_EQ(actor->objects[0].y, 168);  // row 1 of 4, y up: (4 - 1 - 1) x 84
    EXPECT_EQ(map.objectGroup("Enemies")->objects.size(), 2u);
    EXPECT_EQ(map.objectGroup("Stars")->objects.size(), 1u);
}

TEST(LevelSource, WallsAndWaterBecomeMergedBoxes) {
    auto map = compile(source("######\n##..~~\n##..~~\n######\n"));
    const auto* walls = map.objectGroup("Walls");
    ASSERT_NE(walls, nullptr);
    double area = 0;
    for (const auto& o : walls->objects) area += o.width * o.height;
    EXPECT_EQ(area, 16 * 84 * 84);          // every wall cell, each once
    EXPECT_LT(walls->objects.size(), 16u);  // merged, not one box a cell
    EXPECT_EQ(walls->objects[0].width, 5 * 84);
    const auto* sea = map.objectGroup("SeaAreas");
    ASSERT_NE(sea, nullptr);
    ASSERT_EQ(sea->objects.size(), 1u);
    EXPECT_EQ(sea->objects[0].width, 2 * 84);
}

// Water under a bridge is drawn as water but is no sea: the grid would keep a sea
// cell blocked after the bridge opened.
TEST(LevelSource, WaterUnderABridgeIsNoSea) {
    auto map = compile(source("......\n~~=~~~\n~~=~~~\n......\n"));
    const auto* sea = map.objectGroup("SeaAreas");
    ASSERT_NE(sea, nullptr);
    double area = 0;
    for (const auto& o : sea->objects) {
        EXPECT_TRUE(o.x + o.width <= 2 * 84 || o.x >= 3 * 84) << "a sea box over the bridge's column";
        area += o.width * o.height;
    }
    EXPECT_EQ(area, 10 * 84 * 84);
    const auto& ground = map.layers.at(0);
    EXPECT_EQ(ground.gidAt(2, 1), uint32_t(kTiles.at("water_n") + 1)) << "drawn as the river around it";
}

// A bridge across water has water drawn under it even where the grid left ground, and no
// sea there: its gap must not look like a dry crossing while the closed bridge bars it. A
// drawbridge between walls, or a bridge on a bank, stands on ground.
TEST(LevelSource, ABridgeAcrossWaterHasWaterDrawnUnderIt) {
    const struct {
        const char* what;
        const char* grid;
        const char* bridge;
        int col, row;  // a cell under the bridge
        bool water;
    } cases[] = {
        {"ground gap in a river", "......\n~~.~~~\n~~.~~~\n......\n", "bridge 0 at 2,1 size 1,2\n", 2, 2,
         true},
        {"'=' under it", "......\n~~=~~~\n~~=~~~\n......\n", "bridge 0 at 2,1 size 1,2\n", 2, 1, true},
        {"ground gap across a stream", "..~~..\n..~~..\n......\n..~~..\n..~~..\n",
         "bridge 0 at 2,2 size 2,1\n", 3, 2, true},
        {"drawbridge between walls", "......\n##.###\n##.###\n......\n", "bridge 0 at 2,1 size 1,2\n", 2, 1,
         false},
        {"bridge on a bank beside water", "~~~...\n~~~...\n......\n......\n", "bridge 0 at 3,1\n", 3, 1,
         false},
    };
    std::set<uint32_t> waterTiles;
    for (const auto& [name, id] : kTiles)
        if (name.rfind("water", 0) == 0) waterTiles.insert(uint32_t(id + 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto map = compile(source(c.grid, std::string(c.bridge) + "bridgeplate 0 at 0,0\n"));
        ASSERT_FALSE(map.layers.empty());
        EXPECT_EQ(waterTiles.count(map.layers.at(0).gidAt(c.col, c.row)), c.water ? 1u : 0u);
        const double x = (c.col + 0.5) * 84, y = (map.height - c.row - 0.5) * 84;  // the cell's centre, y up
        if (const auto* sea = map.objectGroup("SeaAreas")) {
            for (const auto& o : sea->objects)
                EXPECT_FALSE(o.x < x && x < o.x + o.width && o.y < y && y < o.y + o.height)
                    << "a sea box under the bridge";
        }
    }
}

// The game makes a wall 5% longer and taller than its rectangle, from its lower-left
// corner. Walls are cut so that no rectangle overhangs a free cell (or the map's
// edge, where the game pulls it back in) by more than that 5% of one tile.
TEST(LevelSource, WallsOverhangNoFreeCellByMoreThanATwentiethOfATile) {
    const std::vector<std::string> rows = {"#####################", "#.............##....#",
                                           "#...................#", "##########.##########",
                                           "#####################"};
    std::string grid;
    for (const std::string& r : rows) grid += r + "\n";
    auto map = compile(source(grid));
    const auto* walls = map.objectGroup("Walls");
    ASSERT_NE(walls, nullptr);
    double area = 0;
    for (const auto& o : walls->objects) {
        EXPECT_EQ(o.height, 84);     // one row a piece: nothing overhangs the row above
        EXPECT_LE(o.width, 9 * 84);  // nine tiles overhang their tenth by under half a tile
        // A free cell or the map's edge on the right: the piece is a single tile.
        int col = int((o.x + o.width) / 84), row = int((5 * 84 - o.y - o.height) / 84);
        if (col >= 21 || rows[size_t(row)][size_t(col)] != '#') {
            EXPECT_EQ(o.width, 84) << o.x << "," << o.y;
        }
        area += o.width * o.height;
    }
    EXPECT_EQ(area, (21 + 4 + 2 + 20 + 21) * 84.0 * 84.0);  // every wall cell, each once
}

TEST(LevelSource, RegionTilesFollowTheirNeighbours) {
    auto map = compile(source("......\n.,,,,.\n.,,,,.\n.,,,,.\n......\n"));
    const auto& g = map.layers.at(0);
    auto tileAt = [&](int x, int y) {
        for (const auto& [name, id] : kTiles)
            if (uint32_t(id + 1) == g.gidAt(x, y)) return name;
        return std::string("?");
    };
    EXPECT_EQ(tileAt(1, 1), "path_nw");
    EXPECT_EQ(tileAt(2, 1), "path_n");
    EXPECT_EQ(tileAt(4, 3), "path_se");
    EXPECT_EQ(tileAt(1, 2), "path_w");
}

TEST(LevelSource, DecorationLettersUseTheTilesOfTheMapsOwnSet) {
    // A letter lists the tiles of every stage: each map takes those its tile set has, and a set
    // with none of them is reported by the letter's first name.
    struct Case {
        std::vector<std::string> decorations;
        std::vector<std::string> allowed;
        std::string warning;
    };
    const Case cases[] = {
        {{"flower_red", "stone", "bush"}, {"flower_red", "stone", "bush"}, ""},
        {{"candy_flower", "candy_flowers", "marshmallow", "jelly_bush"},
         {"candy_flower", "candy_flowers", "marshmallow", "jelly_bush"},
         ""},
        {{"stone"}, {"stone", "ground"}, "tile set has no tile 'flower_red'\n"},
    };
    for (const Case& c : cases) {
        std::map<std::string, int> tiles;
        int id = 0;
        for (const char* base : {"ground", "ground_alt1", "ground_alt2", "ground_alt3"}) tiles[base] = id++;
        for (const auto& d : c.decorations) tiles[d] = id++;
        std::string error, warnings;
        auto level = levels::parseLevelSource(source("ffffoooo\nbbbbffff\n"), "t.level", &error);
        ASSERT_TRUE(level) << error;
        std::string tmx = levels::buildTmx(*level, tiles, &warnings);
        if (c.warning.empty())
            EXPECT_EQ(warnings, "");
        else
            EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
        auto map = wisp::tmx::parseTmx(
            tmx, "Tilemaps/Scene_test/a.tmx",
            [](const std::string&) -> std::optional<std::string> {
                return R"(<tileset name="t" tilewidth="40" tileheight="40" tilecount="80" columns="8"><image source="t.png" width="320" height="400"/></tileset>)";
            },
            &error);
        ASSERT_TRUE(map) << error;
        const auto& g = map->layers.at(0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 8; ++x) {
                std::string name = "?";
                for (const auto& [n, i] : tiles)
                    if (uint32_t(i + 1) == g.gidAt(x, y)) name = n;
                EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), name), c.allowed.end())
                    << name << " at " << x << "," << y;
            }
    }
}

TEST(LevelSource, NamedObjectsAndTheirColour) {
    auto map =
        compile(source("......\n......\n", "gate 1 at 2,0 size 2,2 colour 3\ngateplate 1 at 0,1 colour 3\n"));
    const auto* gates = map.objectGroup("Gates");
    ASSERT_NE(gates, nullptr);
    const auto* gate = gates->objectValues("GateEndPoint01");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->at("type"), "3");
    EXPECT_NE(map.objectGroup("GatesPress")->object("GateStartPoint01"), nullptr);
}

// Crowns go to a layer of their own after the rows, so the level can keep it over everything.
TEST(LevelSource, CrownsMakeTheLastTileLayer) {
    auto map = compile(source("....\n....\n....\n", "crown at 1,0\ncrown at 2,1 type 1\n"));
    ASSERT_EQ(map.layers.size(), 5u);  // the ground, three rows, the crowns
    const auto& crowns = map.layers.back();
    EXPECT_EQ(crowns.name, "Canopy");
    auto gid = [](const char* name) { return uint32_t(kTiles.at(name) + 1); };
    EXPECT_EQ(crowns.gidAt(0, 0), 0u);
    EXPECT_EQ(crowns.gidAt(1, 0), gid("crown_nw"));
    EXPECT_EQ(crowns.gidAt(2, 0), gid("crown_ne"));
    EXPECT_EQ(crowns.gidAt(1, 1), gid("crown_sw"));
    EXPECT_EQ(crowns.gidAt(2, 1), gid("crown2_nw"));  // the later crown lies over the earlier
    EXPECT_EQ(crowns.gidAt(3, 2), gid("crown2_se"));
    EXPECT_EQ(compile(source("....\n")).layers.back().name, "Row00") << "no crowns, no layer";
}

TEST(LevelSource, BadSourcesSayWhereAndWhy) {
    struct Case {
        std::string text, message;
    };
    const Case cases[] = {
        {"grid\n..\nend\n", "no 'map' line"},
        {source("...\n..\n"), "grid rows must all be 3 wide"},
        {source("..?\n"), "unknown grid letter '?'"},
        {source("...\n", "gate at 1,0\n"), "gate needs its number"},
        {source("...\n", "star at 5,0\n"), "lies outside the grid"},
        {source("...\n", "portal 0 at 1,0\n"), "unknown line 'portal'"},
        {"map a.tmx\ngrid\n...\n", "grid has no 'end'"},
        // Found by fuzzing: control bytes reached the map's XML, and sizes its int arithmetic.
        {source("...\n", "gate 0 at 1,0 colour 2\x01\n"), "control character"},
        {source(std::string(101, '.') + "\n"), "a grid is 1 to 100 tiles wide and high"},
        {source("\n...\n"), "a grid is 1 to 100 tiles wide and high"},
        {source("...\n", "star at 1,0 size 2147483647,1\n"), "lies outside the grid"},
        {source("...\n...\n", "crown at 2,0\n"), "a crown lies outside the grid"},
        {source("...\n...\n", "crown at 0,0 type 2\n"), "a crown's type is 0 or 1"},
        {source("...\n...\n", "crown type 1\n"), "crown needs 'at COL,ROW'"},
        // levelc writes the map where its name points: never outside the asset folder.
        {"map /tmp/escape.tmx\nstage 1\ngrid\n...\nend\n", "map /tmp/escape.tmx is not an asset name"},
        {"map Tilemaps/../../escape.tmx\nstage 1\ngrid\n...\nend\n", "is not an asset name"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(levels::parseLevelSource(c.text, "t.level", &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.rfind("t.level:", 0), 0u) << error;
    }
}

TEST(LevelSource, ThinRegionsAreReported) {
    std::string error, warnings;
    auto level = levels::parseLevelSource(source("....\n.~~.\n....\n"), "t.level", &error);
    ASSERT_TRUE(level);
    levels::buildTmx(*level, kTiles, &warnings);
    EXPECT_NE(warnings.find("one tile thin"), std::string::npos);
}

// An empty 10 x 10 tile layer.
std::string tileLayer(const std::string& name) {
    std::string zeros;
    for (int i = 0; i < 100; ++i) zeros += i ? ",0" : "0";
    return "<layer name=\"" + name + "\" width=\"10\" height=\"10\"><data encoding=\"csv\">" + zeros +
           "</data></layer>\n";
}

// The tile layers a map drawn in Tiled carries: the ground and one layer per row.
std::string standardLayers() {
    std::string out = tileLayer("Ground");
    for (int row = 0; row < 10; ++row) out += tileLayer("Row0" + std::to_string(row));
    return out;
}

// A checker fixture: the named groups written by hand as a level author might.
std::vector<levels::Finding> check(const std::string& groups, const std::string& layers = standardLayers()) {
    std::string tmx = R"(<map orientation="orthogonal" width="10" height="10" tilewidth="40" tileheight="40">
)" + layers + R"(
 <objectgroup name="Actor"><object name="Actor" x="40" y="40" width="40" height="40"/></objectgroup>
 <objectgroup name="Stars"><object x="80" y="80" width="40" height="40"/></objectgroup>
)" + groups + "</map>";
    std::string error;
    auto map = wisp::tmx::parseTmx(tmx, "m.tmx", {}, &error);
    EXPECT_TRUE(map) << error;
    return map ? levels::checkMap(*map) : std::vector<levels::Finding>{};
}

bool mentions(const std::vector<levels::Finding>& fs, const std::string& text, bool error) {
    for (const auto& f : fs)
        if (f.error == error && f.text.find(text) != std::string::npos) return true;
    return false;
}

// A gate or bridge laid over wall cells never opens the way (the wall's box stays): the
// checker names it and each walled cell, counted from the top-left as level sources count.
TEST(LevelCheck, AGateOrBridgeOnWallCellsIsNamedWithTheCell) {
    const std::string wall =
        R"(<objectgroup name="Walls"><object x="120" y="80" width="80" height="40"/></objectgroup>)";
    const struct {
        const char* what;
        std::string groups;
        std::vector<std::string> cells;  // the walled cells named, none when silent
    } cases[] = {
        {"gate on the wall",
         R"(<objectgroup name="Gates"><object name="GateEndPoint00" x="120" y="80" width="40" height="40"/></objectgroup>
            <objectgroup name="GatesPress"><object name="GateStartPoint00" x="0" y="0" width="40" height="40"/></objectgroup>)",
         {"gate \"GateEndPoint00\" in \"Gates\" covers cell 3,2"}},
        {"two-cell gate, one cell walled",
         R"(<objectgroup name="Gates"><object name="GateEndPoint00" x="160" y="80" width="80" height="40"/></objectgroup>
            <objectgroup name="GatesPress"><object name="GateStartPoint00" x="0" y="0" width="40" height="40"/></objectgroup>)",
         {"covers cell 4,2"}},
        {"bridge on the wall",
         R"(<objectgroup name="Bridges"><object name="BridgeEndPoint00" x="120" y="80" width="80" height="40"/></objectgroup>
            <objectgroup name="BridgesPress"><object name="BridgeStartPoint00" x="0" y="0" width="40" height="40"/></objectgroup>)",
         {"bridge \"BridgeEndPoint00\" in \"Bridges\" covers cell 3,2", "covers cell 4,2"}},
        {"gate beside the wall",
         R"(<objectgroup name="Gates"><object name="GateEndPoint00" x="200" y="80" width="40" height="80"/></objectgroup>
            <objectgroup name="GatesPress"><object name="GateStartPoint00" x="0" y="0" width="40" height="40"/></objectgroup>)",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto found = check(wall + c.groups);
        int walled = 0;
        for (const auto& f : found) walled += f.text.find("\"Walls\" rectangle fills") != std::string::npos;
        EXPECT_EQ(walled, static_cast<int>(c.cells.size()));
        for (const std::string& cell : c.cells) EXPECT_TRUE(mentions(found, cell, false)) << cell;
    }
}

TEST(LevelCheck, NamesWhatTheGameWouldSkip) {
    EXPECT_TRUE(check("").empty());
    auto gap =
        check(R"(<objectgroup name="Gates"><object name="GateEndPoint00" x="0" y="0" width="40" height="40"/>
                         <object name="GateEndPoint02" x="0" y="0" width="40" height="40"/></objectgroup>)");
    EXPECT_TRUE(mentions(gap, "no object \"GateEndPoint01\"", true));
    EXPECT_TRUE(mentions(gap, "\"GateEndPoint02\" is never built", true));
    auto plate = check(
        R"(<objectgroup name="GatesPress"><object name="GateStartPoint00" x="0" y="0" width="40" height="40"/></objectgroup>)");
    EXPECT_TRUE(mentions(plate, "plate 0 in \"GatesPress\" has nothing to open", true));
    auto fast = check(
        R"(<objectgroup name="FastOut"><object name="FastWayEndPoint00" x="0" y="0" width="40" height="40"/></objectgroup>)");
    EXPECT_TRUE(mentions(fast, "\"FastOut\" without \"FastIn\"", true));
    auto outside =
        check(R"(<objectgroup name="Enemies"><object x="390" y="0" width="40" height="40"/></objectgroup>)");
    EXPECT_TRUE(mentions(outside, "lies outside the map", true));
    auto typo =
        check(R"(<objectgroup name="Enemy"><object x="0" y="0" width="40" height="40"/></objectgroup>)");
    EXPECT_TRUE(mentions(typo, "never reads the object group \"Enemy\"", false));
    auto colour = check(
        R"(<objectgroup name="Gates"><object name="GateEndPoint00" x="0" y="0" width="40" height="40"><properties><property name="type" value="9"/></properties></object></objectgroup>)");
    EXPECT_TRUE(mentions(colour, "colour 9", false));
}

// Maps the game loads but cannot show or play are flagged, so --strict refuses them.
TEST(LevelCheck, MapsTheGameCannotShowOrPlayAreFlagged) {
    const std::string gate =
        R"(<objectgroup name="Gates"><object name="GateEndPoint00" x="0" y="0" width="40" height="40"/></objectgroup>)";
    const std::string bridge =
        R"(<objectgroup name="Bridges"><object name="BridgeEndPoint00" x="0" y="0" width="40" height="40"/></objectgroup>)";
    struct Case {
        const char* what;
        std::string groups, layers;
        const char* finding;
        bool error;
    } cases[] = {
        {"no Row layers", "", tileLayer("Ground"), "no \"Row\" tile layers", true},
        {"no Ground layer", "", tileLayer("Row00"), "no \"Ground\" tile layer", true},
        {"no tile layers at all", "", "", "no \"Ground\" tile layer", true},
        {"a gate with no plate", gate, standardLayers(), "gate 0 in \"Gates\" has no plate", false},
        {"a bridge with no plate", bridge, standardLayers(), "bridge 0 in \"Bridges\" has no plate", false},
        {"crowns under a row", "", tileLayer("Ground") + tileLayer("Canopy") + tileLayer("Row00"),
         "the \"Canopy\" layer is not the map's last tile layer", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(mentions(check(c.groups, c.layers), c.finding, c.error));
    }
    const std::string plate =
        R"(<objectgroup name="GatesPress"><object name="GateStartPoint00" x="0" y="0" width="40" height="40"/></objectgroup>)";
    EXPECT_TRUE(check(gate + plate).empty()) << "a gate with its plate is fine";
}

TEST(LevelCheck, ALevelWithoutHeroIsAnError) {
    std::string error;
    auto map = wisp::tmx::parseTmx(
        R"(<map orientation="orthogonal" width="2" height="2" tilewidth="40" tileheight="40"/>)", "m.tmx", {},
        &error);
    ASSERT_TRUE(map) << error;
    EXPECT_TRUE(mentions(levels::checkMap(*map), "no \"Actor\"", true));
}

// --- fairness to a player's own route --------------------------------------------------

std::vector<std::string> fairness(const std::string& grid, const std::string& extra, const char* about) {
    std::vector<std::string> out;
    for (const auto& f : levels::checkFairness(compile(source(grid, extra))))
        if (f.text.find(about) != std::string::npos) out.push_back(f.text);
    return out;
}

bool anyMentions(const std::vector<std::string>& texts, const std::string& part) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

// Every cell of a jump area at the longest pull and each of its drifts: a river three tiles wide,
// and jump areas beside it three tiles deep (the far cells come down in it) or two.
TEST(LevelFairness, AJumpAreaCellWhoseLongestPullComesDownOffTheGroundIsNamed) {
    std::string river = "##############\n";
    for (int row = 0; row < 5; ++row) river += "#.....~~~....#\n";
    river += "##############\n";
    const struct {
        const char* what;
        std::string grid, areas;
        std::vector<std::string> cells;  // take-off cells named
        const char* where;
    } cases[] = {
        {"three deep: the far cells drown",
         river,
         "jumpto 0 at 3,2 size 3,3 type right\njumppoint 0 at 9,2 size 3,3 type left\n",
         {"\"JumpTo00\": from cell 3,2 ", "\"JumpTo00\": from cell 3,4 ", "\"JumpPoint00\": from cell 11,3 "},
         "in the water"},
        {"two deep: every cell lands",
         river,
         "jumpto 0 at 4,2 size 2,3 type right\njumppoint 0 at 9,2 size 2,3 type left\n",
         {},
         ""},
        {"beside the wall: the drift lifts him onto it",
         river,
         "jumpto 0 at 4,1 size 2,1 type right\njumppoint 0 at 9,1 size 2,1 type left\n",
         {"\"JumpTo00\": from cell 4,1 ", "\"JumpPoint00\": from cell 10,1 "},
         "on a wall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> found = fairness(c.grid, c.areas, "jump area");
        if (c.cells.empty()) {
            EXPECT_TRUE(found.empty()) << (found.empty() ? "" : found.front());
        }
        for (const std::string& cell : c.cells) {
            EXPECT_TRUE(anyMentions(found, cell)) << cell;
            EXPECT_TRUE(anyMentions(found, c.where));
        }
    }
}

// A blinking enemy penned behind a gate with its trap: a pen two rows wider than the trap lets it
// out beside the trap; a one-row corridor, or the trap in the gate's mouth, does not.
TEST(LevelFairness, APenWhoseWayOutAvoidsItsTrapIsNamed) {
    const std::string gate = "gate 0 at 4,2 size 2,1\ngateplate 0 at 1,3\n";
    const struct {
        const char* what;
        std::string grid;
        bool leaks;
    } cases[] = {
        {"wide pen, trap in its middle row",
         "############\n#H..##.....#\n#......T.K.#\n#...##.....#\n############\n", true},
        {"one-row corridor", "############\n#H..########\n#......T.K.#\n#...########\n############\n", false},
        {"trap in the gate's mouth", "############\n#H..##.....#\n#.....T..K.#\n#...##.....#\n############\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> found = fairness(c.grid, gate, "leaves its pen");
        EXPECT_EQ(!found.empty(), c.leaks) << (found.empty() ? "" : found.front());
        if (c.leaks) {
            EXPECT_TRUE(anyMentions(found, "at cell 9,2"));
        }
    }
}

// A plate where the natural way presses it: near the start, or on a shortest way between the
// start and the stars, unless its early press is marked as intended.
TEST(LevelFairness, APlateOnTheNaturalWayIsNamedUnlessMarked) {
    const std::string grid =
        "##########\n"
        "#H.......#\n"
        "#........#\n"
        "#........#\n"
        "#*......*#\n"
        "##########\n";
    const struct {
        const char* what;
        std::string plate;
        const char* named;  // null: silent
    } cases[] = {
        {"beside the start", "gateplate 0 at 2,2\n", "within two cells of the hero's start"},
        {"between two stars", "gateplate 0 at 5,4\n", "at cell 5,4 lies on a shortest way"},
        {"off the way", "gateplate 0 at 8,1\n", nullptr},
        {"between the stars, marked", "gateplate 0 at 5,4 early intended\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> found = fairness(grid, c.plate + "gate 0 at 0,2\n", "plate ");
        if (!c.named)
            EXPECT_TRUE(found.empty()) << (found.empty() ? "" : found.front());
        else
            EXPECT_TRUE(anyMentions(found, c.named)) << (found.empty() ? "nothing named" : found.front());
    }
}

}  // namespace

namespace {

// A star or plate in a top corner of a map that fits the view sits under the pause or zoom button
// at the start; one step further in, or lower, it is clear.
TEST(LevelFairness, AStarOrPlateUnderAButtonIsNamed) {
    const std::string grid =
        "##########\n"
        "#........#\n"
        "#........#\n"
        "#...H....#\n"
        "##########\n";
    const struct {
        const char* what;
        std::string objects;
        const char* named;  // null: silent
    } cases[] = {
        {"a star under the pause button", "star at 1,1\n", "cell 1,1 starts under the pause button"},
        {"a plate under the zoom button", "gateplate 0 at 8,2\ngate 0 at 0,3\n",
         "cell 8,2 starts under the zoom button"},
        {"a star beside the buttons", "star at 3,1\n", nullptr},
        {"a star below them", "star at 1,3\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> found = fairness(grid, c.objects, "button");
        if (!c.named)
            EXPECT_TRUE(found.empty()) << (found.empty() ? "" : found.front());
        else
            EXPECT_TRUE(anyMentions(found, c.named)) << (found.empty() ? "nothing named" : found.front());
    }
}

}  // namespace
