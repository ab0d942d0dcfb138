// Every level map the build made opens in Tiled and reads the same after Tiled
// has saved it again: an author can take any map into the editor without the
// game losing a tile, an object or a property. Skipped where Tiled is not
// installed (it is in the build packages).
#include "tmx/tmx_loader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool haveTiled() { return std::system("command -v tiled >/dev/null 2>&1") == 0; }

std::vector<fs::path> levelMaps() {
    std::vector<fs::path> maps;
    const char* root = std::getenv("WOBBET_ASSETS");
    if (!root) return maps;
    fs::path tilemaps = fs::path(root) / "Tilemaps";
    if (!fs::is_directory(tilemaps)) return maps;
    for (const auto& dir : fs::directory_iterator(tilemaps)) {
        if (!dir.is_directory() || dir.path().filename().string().rfind("Scene_", 0) != 0) continue;
        for (const auto& f : fs::directory_iterator(dir.path()))
            if (f.path().extension() == ".tmx") maps.push_back(f.path());
    }
    std::sort(maps.begin(), maps.end());
    return maps;
}

// Tiled saves the map again with its tile set written into it.
bool resave(const fs::path& in, const fs::path& out) {
    std::string command = "QT_QPA_PLATFORM=offscreen tiled --export-map tmx --embed-tilesets '" +
                          in.string() + "' '" + out.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && fs::exists(out);
}

void expectSameAsTheGameReadsIt(const wisp::tmx::TileMap& a, const wisp::tmx::TileMap& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.tileWidth, b.tileWidth);
    EXPECT_EQ(a.tileHeight, b.tileHeight);
    ASSERT_EQ(a.tilesets.size(), b.tilesets.size());
    for (size_t i = 0; i < a.tilesets.size(); ++i) {
        EXPECT_EQ(a.tilesets[i].firstGid, b.tilesets[i].firstGid);
        EXPECT_EQ(a.tilesets[i].tileCount, b.tilesets[i].tileCount);
        EXPECT_EQ(a.tilesets[i].columns, b.tilesets[i].columns);
        EXPECT_EQ(a.tilesets[i].image.width, b.tilesets[i].image.width);
        EXPECT_EQ(fs::path(a.tilesets[i].image.source).filename(),
                  fs::path(b.tilesets[i].image.source).filename());
    }
    ASSERT_EQ(a.layers.size(), b.layers.size());
    for (size_t i = 0; i < a.layers.size(); ++i) {
        SCOPED_TRACE(a.layers[i].name);
        EXPECT_EQ(a.layers[i].name, b.layers[i].name);
        EXPECT_EQ(a.layers[i].order, b.layers[i].order);
        EXPECT_EQ(a.layers[i].tiles, b.layers[i].tiles);
        EXPECT_EQ(a.layers[i].flips, b.layers[i].flips);
    }
    ASSERT_EQ(a.objectGroups.size(), b.objectGroups.size());
    for (size_t g = 0; g < a.objectGroups.size(); ++g) {
        const auto& ga = a.objectGroups[g];
        const auto& gb = b.objectGroups[g];
        SCOPED_TRACE(ga.name);
        EXPECT_EQ(ga.name, gb.name);
        ASSERT_EQ(ga.objects.size(), gb.objects.size());
        // The game reads objects as dictionaries of text; those must match exactly.
        for (size_t o = 0; o < ga.objects.size(); ++o) EXPECT_EQ(ga.objects[o].values, gb.objects[o].values);
    }
}

TEST(TiledRoundTrip, EveryLevelMapReadsTheSameAfterTiledSavesIt) {
    if (!haveTiled()) GTEST_SKIP() << "Tiled is not installed";
    std::vector<fs::path> maps = levelMaps();
    ASSERT_FALSE(maps.empty()) << "no level maps under WOBBET_ASSETS/Tilemaps";
    fs::path work = fs::temp_directory_path() / ("wobbet-tiled-" + std::to_string(::getpid()));
    fs::create_directories(work);
    for (const fs::path& map : maps) {
        SCOPED_TRACE(map.string());
        fs::path out = work / map.filename();
        ASSERT_TRUE(resave(map, out)) << "Tiled could not open and save the map";
        std::string error;
        auto original = wisp::tmx::loadTmxFile(map.string(), &error);
        ASSERT_TRUE(original) << error;
        auto saved = wisp::tmx::loadTmxFile(out.string(), &error);
        ASSERT_TRUE(saved) << error;
        expectSameAsTheGameReadsIt(*original, *saved);
    }
    fs::remove_all(work);
}

}  // namespace
