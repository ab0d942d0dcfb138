/*
 * Checks the TMX parser from two sides: complete maps are loaded from the test data folder and
 * compared field by field, and small maps written as strings go straight to parseTmx with a reader
 * callback in place of the disk. The stored level_*.tmx files hold one level in several encodings;
 * the first test proves them equal, so the later ones may open whichever they like. A refused map
 * is an empty result plus a message in the error string, so the failure tests check both. The last
 * test goes through the shared AssetLocator instead, where failures end up in the log.
 */
#include "tmx/tmx_loader.h"

#include "base/log.h"
#include "io/asset_locator.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

using namespace wisp::tmx;

namespace {

// Ends in a slash because file names are appended directly, both to open maps and to build the
// image and tile set paths the tests expect.
const std::string kMaps = std::string(WOBBET_TEST_DATA) + "/maps/";

// A failed load marks the test as failed with the loader's message and then hands back an empty
// map. The fatal ASSERT macros cannot be used here because they need a function that returns void,
// so callers check sizes and pointers themselves before going deeper.
TileMap load(const std::string& file) {
    std::string error;
    auto map = loadTmxFile(kMaps + file, &error);
    EXPECT_TRUE(map) << error;
    return map.value_or(TileMap{});
}

// Gives a marker text instead of failing when the group is null, the index is past the end or the
// key is absent, so the mismatch shows up readably in EXPECT_EQ. A test can also expect
// "<missing>" to prove that a key was left out.
std::string value(const ObjectGroup* group, size_t index, const std::string& key) {
    if (!group || index >= group->objects.size()) return "<no object>";
    auto it = group->objects[index].values.find(key);
    return it == group->objects[index].values.end() ? "<missing>" : it->second;
}

// The plain CSV file is the reference; each compressed or base64 variant must give the same ids,
// flip flags and object values.
TEST(TmxLoad, EveryEncodingGivesTheSameMap) {
    TileMap reference = load("level_csv.tmx");
    for (const char* file : {"level_base64.tmx", "level_zlib.tmx", "level_gzip.tmx", "level_zstd.tmx"}) {
        SCOPED_TRACE(file);
        TileMap map = load(file);
        // Fatal, because the loop below indexes the reference with the same counter.
        ASSERT_EQ(map.layers.size(), 2u);
        for (size_t i = 0; i < map.layers.size(); ++i) {
            EXPECT_EQ(map.layers[i].tiles, reference.layers[i].tiles);
            EXPECT_EQ(map.layers[i].flips, reference.layers[i].flips);
        }
        // Counts are asserted at both levels before indexing, so a lost group or object stops the
        // test instead of reading past the end of a vector.
        ASSERT_EQ(map.objectGroups.size(), reference.objectGroups.size());
        for (size_t g = 0; g < map.objectGroups.size(); ++g) {
            ASSERT_EQ(map.objectGroups[g].objects.size(), reference.objectGroups[g].objects.size());
            for (size_t o = 0; o < map.objectGroups[g].objects.size(); ++o)
                EXPECT_EQ(map.objectGroups[g].objects[o].values, reference.objectGroups[g].objects[o].values);
        }
    }
}

TEST(TmxLoad, MapAndLayerBasics) {
    TileMap map = load("level_zlib.tmx");
    EXPECT_EQ(map.width, 8);
    EXPECT_EQ(map.height, 6);
    EXPECT_EQ(map.tileWidth, 32);
    // Pixel size is the cell count times the tile size: 8 * 32 = 256 wide and 6 * 32 = 192 high.
    // The object tests rely on this 192 to turn y upwards.
    EXPECT_EQ(map.pixelSize(), wisp::Size(256, 192));
    // A property keeps its declared type beside its value, and the value stays text even for an
    // int.
    EXPECT_EQ(map.properties.at("music").type, PropertyType::Int);
    EXPECT_EQ(map.properties.at("music").value, "3");
    const TileLayer* ground = map.layer("Ground");
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->gidAt(0, 0), 1u);
    EXPECT_EQ(ground->gidAt(1, 1), 5u);  // 1 + (1 + 3) % 12
    const TileLayer* decor = map.layer("Decor");
    ASSERT_TRUE(decor);
    EXPECT_FLOAT_EQ(decor->opacity, 0.5f);
    EXPECT_EQ(decor->properties.at("depth").value, "2");
    // Only the relation is checked, not the numbers, since object groups take their place in the
    // same sequence as tile layers.
    EXPECT_LT(ground->order, decor->order);
}

TEST(TmxLoad, FlipBitsAreKeptApartFromTheId) {
    TileMap map = load("level_base64.tmx");
    const TileLayer& decor = *map.layer("Decor");
    // Cells count row by row over a map 8 tiles wide: 9 is column 1 of row 1, 18 is column 2 of
    // row 2, and 47 is the last cell, column 7 of row 5. The id has to come out without its flags,
    // because it is what tile sets are searched by. The mask 0xE0000000 is the three flip bits
    // together.
    struct Case {
        size_t cell;
        uint32_t id;
        uint8_t flips;
        uint32_t raw;
    } cases[] = {
        {0, 13, FlipHorizontal, 13 | kFlipHorizontal},
        {9, 14, FlipVertical, 14 | kFlipVertical},
        {18, 15, FlipDiagonal, 15 | kFlipDiagonal},
        {27, 13, FlipHorizontal | FlipVertical | FlipDiagonal, 13 | 0xE0000000u},
        {47, 16, FlipNone, 16},  // the hexagonal bit is dropped
        {1, 0, FlipNone, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decor.tiles[c.cell], c.id) << c.cell;
        EXPECT_EQ(decor.flips[c.cell], c.flips) << c.cell;
        // rawGid puts the flags back above the id. For cell 47 it must give a bare 16, so the
        // dropped bit does not return by this way.
        EXPECT_EQ(decor.rawGid(c.cell), c.raw) << c.cell;
    }
}

TEST(TmxLoad, ObjectsUseTheGameConvention) {
    TileMap map = load("level_csv.tmx");
    const ObjectGroup* actor = map.objectGroup("Actor");
    ASSERT_TRUE(actor);
    // 6 tiles * 32 - 96 - 65: the lower-left corner, y up.
    EXPECT_EQ(value(actor, 0, "y"), "31");
    // Numbers are stored as text: whole ones print without a decimal point, while a fraction such
    // as the 96.5 below keeps it.
    EXPECT_EQ(value(actor, 0, "x"), "64");
    EXPECT_EQ(value(actor, 0, "width"), "65");
    EXPECT_EQ(value(actor, 0, "name"), "hero");

    const ObjectGroup* stars = map.objectGroup("Stars");
    ASSERT_TRUE(stars);
    ASSERT_EQ(stars->objects.size(), 3u);
    EXPECT_EQ(value(stars, 1, "x"), "96.5");
    EXPECT_EQ(value(stars, 1, "y"), "176");
    EXPECT_EQ(value(stars, 2, "type"), "bonus");  // the newer "class" attribute
    EXPECT_EQ(value(stars, 2, "points"), "5");
    EXPECT_EQ(value(stars, 2, "note"), "two\nlines");
    // The key is left out altogether rather than stored as an empty string, so a lookup with at()
    // would throw for such an object.
    EXPECT_EQ(value(stars, 0, "type"), "<missing>");  // no class and no "type" property

    const ObjectGroup* gates = map.objectGroup("Gates");
    ASSERT_TRUE(gates);
    // Custom properties share one map with the built-in attributes such as x, and all of them are
    // text whatever their declared type. On a clash with x the built-in position wins.
    const wisp::tmx::ValueMap* gate = gates->objectValues("GateEndPoint00");
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->at("type"), "2");
    EXPECT_EQ(gate->at("x"), "128");  // a custom "x" does not move the object
    EXPECT_EQ(gate->at("open"), "false");
    EXPECT_EQ(gate->at("speed"), "1.5");
    EXPECT_EQ(gate->at("tint"), "#ff00ff00");
    // A file property keeps its relative path; unlike tile set and image sources it is not joined
    // to the folder of the map.
    EXPECT_EQ(gate->at("sound"), "../Media/gate.mp3");
    EXPECT_EQ(gate->at("partner"), "2");
    // The declared type is not in the value map; it has to be read from the object's properties.
    EXPECT_EQ(gates->object("GateEndPoint00")->properties.at("tint").type, PropertyType::Color);
    // Unknown object and group names give null, so callers must test the pointer before use.
    EXPECT_FALSE(gates->objectValues("GateEndPoint01"));
    EXPECT_FALSE(map.objectGroup("Enemies"));
}

TEST(TmxLoad, TilesetsAndTextureRects) {
    TileMap map = load("level_gzip.tmx");
    ASSERT_EQ(map.tilesets.size(), 2u);
    const Tileset& decor = map.tilesets[1];
    EXPECT_EQ(decor.name, "decor");
    // The ground tiles take gids 1 to 12, so this set starts at 13 and its four tiles end at 16.
    EXPECT_EQ(decor.firstGid, 13u);
    EXPECT_EQ(decor.source, kMaps + "tilesets/decor.tsx");
    EXPECT_EQ(decor.image.source, kMaps + "images/decor.png");  // relative to the .tsx, not the map
    EXPECT_EQ(decor.tileOffset, wisp::Vec2(0, 4));
    EXPECT_EQ(decor.properties.at("kind").value, "decor");
    // Tile properties are keyed by the id local to the set: 1 here is gid 13 + 1 = 14.
    EXPECT_EQ(decor.tileProperties.at(1).at("solid").value, "true");

    // The local id is gid minus firstGid, then split into column and row. Gid 6 is local 5, column
    // 1 of row 1 with 4 columns, so x and y are both 1 + 1 * (32 + 2) = 35. Gid 12 is local 11,
    // column 3 of row 2: x = 1 + 3 * 34 = 103, y = 1 + 2 * 34 = 69. Flip bits must be removed
    // before the search, or gid 14 with a flag would lie beyond every set.
    struct Case {
        uint32_t gid;
        std::string image;
        wisp::Rect rect;
    } cases[] = {
        {1, "tiles/ground.png", {1, 1, 32, 32}},
        {6, "tiles/ground.png", {35, 35, 32, 32}},  // margin 1, spacing 2, 4 columns
        {12, "tiles/ground.png", {103, 69, 32, 32}},
        {14 | kFlipHorizontal, "images/decor.png", {32, 0, 32, 48}},
        {16, "images/decor.png", {32, 48, 32, 48}},
    };
    for (const Case& c : cases) {
        auto tile = map.tileImage(c.gid);
        ASSERT_TRUE(tile) << c.gid;
        EXPECT_EQ(tile->image, kMaps + c.image) << c.gid;
        EXPECT_EQ(tile->rect, c.rect) << c.gid;
    }
    // Gid 0 marks an empty cell and belongs to no tile set.
    EXPECT_FALSE(map.tileImage(0));
    EXPECT_FALSE(map.tileImage(17));  // past the last tile
}

TEST(TmxLoad, GroupLayersAreFlattened) {
    TileMap map = load("groups.tmx");
    ASSERT_EQ(map.layers.size(), 3u);
    EXPECT_EQ(map.layers[0].name, "Base");
    EXPECT_EQ(map.layers[1].name, "Inner");
    EXPECT_EQ(map.layers[2].name, "Top");
    // Layers inside a group carry effective values: the group's offset, opacity and visibility are
    // already worked in, since the group itself does not survive in the result.
    EXPECT_EQ(map.layers[1].offset, wisp::Vec2(11, 22));
    EXPECT_FLOAT_EQ(map.layers[1].opacity, 0.25f);
    EXPECT_TRUE(map.layers[1].visible);
    EXPECT_EQ(map.layers[2].tiles, (std::vector<uint32_t>{2, 0, 0, 1}));  // XML <tile> data

    const ObjectGroup* markers = map.objectGroup("Markers");
    ASSERT_TRUE(markers);
    // A hidden group is still loaded with its objects, as the position checks below show; only the
    // flag tells that it should not be seen.
    EXPECT_FALSE(markers->visible);  // its group is hidden
    EXPECT_FLOAT_EQ(markers->opacity, 0.5f);
    EXPECT_EQ(markers->offset, wisp::Vec2(14, 12));
    // One running order covers tile layers and object groups alike, so a group standing between
    // two layers in the file stays between them although the two kinds live in separate vectors.
    EXPECT_LT(map.layers[1].order, markers->order);
    EXPECT_LT(markers->order, map.layers[2].order);
    // Offsets move objects: x 0 + 14; y 32 - (0 + 12) - 8.
    EXPECT_EQ(value(markers, 0, "x"), "14");
    EXPECT_EQ(value(markers, 0, "y"), "12");
    // A tile object hangs from its bottom edge: y 32 - (32 + 12).
    EXPECT_EQ(value(markers, 1, "y"), "-12");

    // A class property is flattened: the property has its own entry, and its members follow under
    // dotted keys, one more dot for each nesting level.
    EXPECT_EQ(map.properties.at("spawn").value, "Spawn");
    EXPECT_EQ(map.properties.at("spawn.count").value, "3");
    EXPECT_EQ(map.properties.at("spawn.where.x").value, "1.5");

    auto tile = map.tileImage(2);  // image-collection tileset
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->image, kMaps + "icons/b.png");
    // In an image collection each tile has a picture of its own, so the rectangle starts at 0, 0
    // and covers the whole picture, here 24 x 40.
    EXPECT_EQ(tile->rect, wisp::Rect(0, 0, 24, 40));
}

// Each row gives a broken map and a fragment of the expected message. The fragments matter: they
// prove that the intended check refused the map, and not some other one on the way.
TEST(TmxLoad, RefusedAndBrokenFilesGiveOneLineAndNoMap) {
    // Two cells in all, which is where the "expected 2" in the tile count messages comes from.
    std::string header =
        R"(<map orientation="orthogonal" width="2" height="1" tilewidth="8" tileheight="8">)";
    // 66 nested groups, closed again so that the XML itself is valid and only the nesting limit
    // can refuse it.
    std::string nested;
    for (int i = 0; i < 66; ++i) nested += "<group>";
    for (int i = 0; i < 66; ++i) nested += "</group>";
    // Four full layers are the budget of a whole map; a fifth is refused before its data is read.
    std::string full = R"(<layer name="F" width="1024" height="1024"><data encoding="csv">)";
    // 1 << 20 is 1024 * 1024, one zero for each cell. The comma after the last number has to be
    // accepted, or the first full layer would already fail with another message.
    for (int i = 0; i < (1 << 20); ++i) full += "0,";
    full += "</data></layer>";
    // The large sizes are chosen around 32-bit limits: 65536 * 65536 is 2^32 and would wrap to 0,
    // 65536 * 32768 is 2^31, one more than an int holds, and a firstgid of 4294967297 would wrap
    // to a valid 1. In the tile budget row the fifth layer has no data; if the budget were checked
    // late, the message would be about the missing data instead.
    struct Case {
        std::string text;
        std::string error;
        std::string tileset = {};  // what an external tile set reads
    } cases[] = {
        {"", "not an XML file"},
        {"<map", "not an XML file"},
        {"<tileset/>", "no <map>"},
        {R"(<map orientation="isometric" width="1" height="1" tilewidth="8" tileheight="8"/>)",
         "only orthogonal"},
        {R"(<map width="-1" height="1" tilewidth="8" tileheight="8"/>)", "bad 'width'"},
        {R"(<map width="1" height="1" tilewidth="0" tileheight="8"/>)", "zero tile size"},
        {R"(<map width="60000" height="60000" tilewidth="8" tileheight="8"/>)", "too large"},
        // Sizes and ids past 32 bits (a long on 32-bit targets) are refused as on 64-bit ones.
        {R"(<map width="65536" height="65536" tilewidth="8" tileheight="8"/>)", "map is too large"},
        {R"(<map width="65536" height="32768" tilewidth="8" tileheight="8"/>)", "map is too large"},
        {header + R"(<layer name="L" width="65536" height="65536"/></map>)", "layer 'L' is too large"},
        {header + R"(<tileset firstgid="4294967297"/></map>)", "tileset has a bad 'firstgid'"},
        {header + R"(<tileset firstgid="2147483649"/></map>)", "tileset has a bad 'firstgid'"},
        {header + R"(<layer name="L"/></map>)", "layer 'L' has no <data>"},
        {header + R"(<layer name="L"><data encoding="csv">1</data></layer></map>)", "1 tiles, expected 2"},
        {header + R"(<layer name="L"><data encoding="csv">1,2,3</data></layer></map>)", "more than the 2"},
        {header + R"(<layer name="L"><data encoding="csv">1,x</data></layer></map>)", "bad number"},
        {header + R"(<layer name="L"><data encoding="base64">AQ$A</data></layer></map>)", "bad base64"},
        {header + R"(<layer name="L"><data encoding="base64">AQAAAA==</data></layer></map>)",
         "1 tiles, expected 2"},
        {header +
             R"(<layer name="L"><data encoding="base64" compression="zlib">AQAAAA==</data></layer></map>)",
         "does not inflate"},
        {header +
             R"(<layer name="L"><data encoding="base64" compression="zstd">AQAAAA==</data></layer></map>)",
         "does not decompress"},
        {header +
             R"(<layer name="L"><data encoding="base64" compression="lzma">AQAAAA==</data></layer></map>)",
         "unknown layer compression"},
        {header + R"(<layer name="L"><data encoding="hex">00</data></layer></map>)",
         "unknown layer encoding"},
        {header + R"(<tileset firstgid="1" source="none.tsx"/></map>)", "cannot read tileset"},
        {header + R"(<tileset firstgid="1" source="t.tsx"/></map>)", "tileset t.tsx is not an XML file",
         "<tileset"},
        {header + R"(<tileset firstgid="1" source="t.tsx"/></map>)", "tileset t.tsx has no <tileset> element",
         "<image/>"},
        {header + R"(<tileset firstgid="1" source="t.tsx"/></map>)", "image has a bad 'width'",
         R"(<tileset tilewidth="8" tileheight="8"><image source="a.png" width="-1" height="8"/></tileset>)"},
        {header +
             R"(<tileset firstgid="1"><tile id="0"><image source="a.png" height="70000"/></tile></tileset></map>)",
         "image has a bad 'height'"},
        {header + R"(<tileset firstgid="0"/></map>)", "tileset has a bad 'firstgid'"},
        {header + R"(<tileset firstgid="1" tilewidth="8" tileheight="8" columns="-1"/></map>)",
         "tileset has a bad 'columns'"},
        {header + nested + "</map>", "group layers nest too deeply"},
        {R"(<map width="1024" height="1024" tilewidth="8" tileheight="8">)" + full + full + full + full +
             R"(<layer name="L"/></map>)",
         "map has too many tiles in its layers"},
        {header + R"(<layer name="L" width="2000" height="2000"/></map>)", "layer 'L' is too large"},
        {header + R"(<layer name="L" width="-2"/></map>)", "layer 'L' has a bad 'width'"},
        {header + R"(<layer name="L"><data encoding="csv"><chunk/></data></layer></map>)",
         "layer 'L' is chunked"},
        {header + R"(<layer name="L"><data><tile/><tile/><tile/></data></layer></map>)",
         "layer 'L': more tiles than the layer holds"},
        {header + R"(<layer name="L"><data><tile/></data></layer></map>)",
         "layer 'L': fewer tiles than the layer holds"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Stands in for the disk: an empty tileset text acts as a file that cannot be read, and
        // otherwise each requested name gets the same text.
        FileReader reader = [&](const std::string&) -> std::optional<std::string> {
            if (c.tileset.empty()) return std::nullopt;
            return c.tileset;
        };
        // Only the first 200 characters are printed, because the tile budget row is more than 8
        // million characters long.
        EXPECT_FALSE(parseTmx(c.text, "bad.tmx", reader, &error)) << c.text.substr(0, 200);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text.substr(0, 200) << " gave: " << error;
        // The message must start with the name of the map, even when the fault lies in an external
        // tile set; position 0 checks that, not mere presence.
        EXPECT_EQ(error.find("bad.tmx: "), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Sizes read from a map are range-checked before any arithmetic; a huge image width with a
// spacing once overflowed an int while counting the columns.
TEST(TmxLoad, SizesOutOfRangeAreRefusedBeforeUse) {
    std::string header = R"(<map width="2" height="1" tilewidth="8" tileheight="8">)";
    // The values sit where arithmetic would go wrong: a width of 2147483647 plus a spacing of 1 no
    // longer fits an int, and 1e39 is beyond the largest float, about 3.4e38.
    struct Case {
        std::string tileset;
        std::string error;
    } cases[] = {
        {R"(<tileset firstgid="1" tilewidth="1" tileheight="8" spacing="1"><image source="t.png" width="2147483647" height="8"/></tileset>)",
         "image has a bad 'width'"},
        {R"(<tileset firstgid="1" tilewidth="8" tileheight="8"><image source="t.png" width="8" height="-5"/></tileset>)",
         "image has a bad 'height'"},
        {R"(<tileset firstgid="1" tilewidth="8" tileheight="8" tilecount="2147483647"/>)", "bad 'tilecount'"},
        {R"(<tileset firstgid="1" tilewidth="8" tileheight="8" tilecount="-3"/>)", "bad 'tilecount'"},
        {R"(<tileset firstgid="1" tilewidth="8" tileheight="8"><tileoffset x="1e39" y="0"/></tileset>)",
         "tile offset has a bad 'x'"},
        {R"(<tileset firstgid="1" tilewidth="8" tileheight="8"><tileoffset x="0" y="nan"/></tileset>)",
         "tile offset has a bad 'y'"},
        {R"(<tileset firstgid="1" tilewidth="8" tileheight="8"><tile id="2000000000"/></tileset>)",
         "tile with a bad 'id'"},
    };
    for (const Case& c : cases) {
        std::string text = header + c.tileset + "</map>";
        std::string error;
        // No reader is needed, as each tile set here is written inside the map.
        EXPECT_FALSE(parseTmx(text, "big.tmx", nullptr, &error)) << c.tileset;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.tileset << " gave: " << error;
    }
    // The largest sizes still allowed count their columns without overflowing.
    std::string edge = header +
                       R"(<tileset firstgid="1" tilewidth="1" tileheight="1" spacing="65536" margin="0">)"
                       R"(<image source="t.png" width="65536" height="65536"/></tileset></map>)";
    std::string error;
    auto map = parseTmx(edge, "edge.tmx", nullptr, &error);
    ASSERT_TRUE(map) << error;
    // One spacing is added to the width because the last tile has none after it: (65536 + 65536) /
    // (1 + 65536) is just under 2 and rounds down to 1. Without it the division would give 0
    // columns.
    EXPECT_EQ(map->tilesets[0].columns, 1);
}

// An object of absurd size or place would make the level build millions of sprites or
// overflow its numbers: it is skipped with a line naming it; one half outside the map is kept.
TEST(TmxLoad, ObjectsFarBeyondTheMapAreSkipped) {
    // 21 x 13 tiles of 32: 672 x 416 map pixels.
    const std::string header =
        R"(<map width="21" height="13" tilewidth="32" tileheight="32"><objectgroup name="Jump">)";
    // The second row spans x from -300 to 100, so part of it overlaps the map and it must stay.
    // The refused rows are too large, too far away or have a negative height.
    struct Case {
        const char* object;
        bool kept;
    } cases[] = {
        {R"(<object name="area" x="64" y="64" width="96" height="32"/>)", true},
        {R"(<object name="area" x="-300" y="200" width="400" height="32"/>)", true},  // half outside
        {R"(<object name="area" x="0" y="0" width="2e9" height="32"/>)", false},
        {R"(<object name="area" x="0" y="0" width="1e7" height="32"/>)", false},
        {R"(<object name="area" x="3e9" y="0" width="32" height="32"/>)", false},
        {R"(<object name="area" x="-1e30" y="0" width="32" height="32"/>)", false},
        {R"(<object name="area" x="0" y="0" width="32" height="-50"/>)", false},
        {R"(<object name="area" x="0" y="-5e8" width="32" height="32"/>)", false},
    };
    for (const Case& c : cases) {
        std::string error;
        // Made anew in each round, so a line logged for an earlier object cannot satisfy this one.
        wisp::LogCapture log;
        auto map = parseTmx(header + c.object + "</objectgroup></map>", "objects.tmx", nullptr, &error);
        // A skipped object does not fail the load: the map and its group remain, and the group is
        // simply empty.
        ASSERT_TRUE(map) << c.object << ": " << error;
        const ObjectGroup* group = map->objectGroup("Jump");
        ASSERT_TRUE(group);
        EXPECT_EQ(group->objects.size(), c.kept ? 1u : 0u) << c.object;
        // Compares the presence of the log line with !kept, so it tests both directions: a skipped
        // object must be named, and a kept one must not cause the line.
        EXPECT_EQ(
            log.contains("object 'area' in 'Jump'") && log.contains("reaches far beyond the map; skipped"),
            !c.kept)
            << c.object;
    }
}

// The map must be refused with a message that names the reason, so that nobody has to guess from
// an empty result.
TEST(TmxLoad, InfiniteMapIsRefusedClearly) {
    std::string error;
    EXPECT_FALSE(loadTmxFile(kMaps + "infinite.tmx", &error));
    EXPECT_NE(error.find("infinite maps are not supported"), std::string::npos) << error;
}

TEST(TmxLoad, AssetLoadResolvesThroughTheLocatorAndLogsFailures) {
    TempDir dir;
    // The root has to be set before the load, since the asset name "Maps/level.tmx" is looked up
    // under it. The map and its external tile set are copied but no pictures, which shows that
    // loading a map does not open its images.
    wisp::AssetLocator::shared().setRoot(dir.path());
    dir.write("Maps/level.tmx", *wisp::readFile(kMaps + "level_zstd.tmx"));
    dir.write("Maps/tilesets/decor.tsx", *wisp::readFile(kMaps + "tilesets/decor.tsx"));
    auto map = loadTmxAsset("Maps/level.tmx");
    ASSERT_TRUE(map);
    // Sources stay relative to the asset root, so they can be passed to the locator again. The
    // second one is found from the folder of the .tsx, with the step out of Maps/tilesets already
    // resolved.
    EXPECT_EQ(map->tilesets[0].image.source, "Maps/tiles/ground.png");
    EXPECT_EQ(map->tilesets[1].image.source, "Maps/images/decor.png");

    dir.write("Maps/bad.tmx", "<map");
    // Capturing starts just before the failing load. This entry point has no error parameter, so
    // the log line is the only place where the reason can be read, and it must appear exactly
    // once.
    wisp::LogCapture log;
    EXPECT_FALSE(loadTmxAsset("Maps/bad.tmx"));
    EXPECT_EQ(log.count("Tile map not loaded: Maps/bad.tmx: not an XML file"), 1);
}

}  // namespace
