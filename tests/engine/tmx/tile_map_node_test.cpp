// The map node over a generated tile set: layers become children drawn in
// batches, the map's size comes out in points, and tiles land in their cells.
#include "tmx/tile_map_node.h"
#include "backend/headless_runner.h"
#include "core/director.h"
#include "core/scene.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A 4 x 3 map at 84-pixel tiles: the ground layer covers the top row only; the
// second layer holds one horizontally flipped tile in the bottom-right cell.
const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="4" height="3"
     tilewidth="84" tileheight="84" infinite="0">
 <tileset firstgid="1" source="../tiles/stage1_tiles.tsx"/>
 <layer id="1" name="Ground" width="4" height="3">
  <data encoding="csv">
10,10,10,10,
0,0,0,0,
0,0,0,0
</data>
 </layer>
 <layer id="2" name="Decor" width="4" height="3">
  <data encoding="csv">
0,0,0,0,
0,0,0,0,
0,0,0,2147483658
</data>
 </layer>
 <objectgroup id="3" name="Objects">
  <object id="1" name="Actor" x="40" y="60" width="20" height="20"/>
 </objectgroup>
</map>
)";

class TileMapNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* built = std::getenv("WOBBET_ASSETS");
        ASSERT_NE(built, nullptr);
        fs::create_directories(dir_.file("Tilemaps/tiles"));
        for (const char* f : {"stage1_tiles.png", "stage1_tiles.tsx"})
            fs::copy_file(fs::path(built) / "Tilemaps/tiles" / f,
                          dir_.file(std::string("Tilemaps/tiles/") + f));
        dir_.write("Tilemaps/Scene_test/map.tmx", kMap);
        wisp::HeadlessOptions options;
        options.assetRoot = dir_.path();
        options.quiet = true;
        runner_ = std::make_unique<wisp::HeadlessRunner>(options);
    }
    void TearDown() override { runner_.reset(); }
    TempDir dir_;
    std::unique_ptr<wisp::HeadlessRunner> runner_;
};

TEST_F(TileMapNodeTest, LayersBecomeChildrenWithTheirTiles) {
    auto* map = wisp::TileMapNode::create("Tilemaps/Scene_test/map.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getChildrenCount(), 2u);
    EXPECT_EQ(map->getContentSize(), wisp::Size(168, 126));
    EXPECT_EQ(map->getMapSize(), wisp::Size(4, 3));
    EXPECT_EQ(map->getTileSize(), wisp::Size(84, 84));
    ASSERT_NE(map->layerNamed("Ground"), nullptr);
    EXPECT_EQ(map->layerNamed("Ground")->quadCount(), 4u);
    EXPECT_EQ(map->layerNamed("Decor")->quadCount(), 1u);
    EXPECT_EQ(map->layerNamed("Nope"), nullptr);
    const auto* group = map->objectGroupNamed("Objects");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->objectValues("Actor")->at("y"), "172");  // 252 - 60 - 20, y up

    // Drawn 2x larger at the origin: the top row is covered, the middle row is not.
    auto* scene = wisp::Scene::create();
    map->setScale(2);
    scene->addChild(map);
    wisp::Director::shared().runWithScene(scene);
    runner_->runFrames(1);
    wisp::Color4B clear = runner_->pixelAt({400, 300});  // outside the map
    EXPECT_NE(runner_->pixelAt({40, 220}), clear);       // a top-row ground tile
    EXPECT_EQ(runner_->pixelAt({40, 120}), clear);       // the empty middle row
    EXPECT_NE(runner_->pixelAt({300, 40}), clear);       // the flipped decoration
    EXPECT_EQ(runner_->pixelAt({40, 40}), clear);
}

TEST_F(TileMapNodeTest, AMissingMapGivesNull) {
    EXPECT_EQ(wisp::TileMapNode::create("Tilemaps/none.tmx"), nullptr);
}

}  // namespace
