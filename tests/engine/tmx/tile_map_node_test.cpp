// The map node over a generated tile set: layers become children drawn in
// batches, the map's size comes out in points, and tiles land in their cells.
#include "tmx/tile_map_node.h"
#include "backend/headless_runner.h"
#include "core/director.h"
#include "core/scene.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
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

// Under linear filtering a quad that samples up to its tile's very edge blends in the next
// tile of the atlas: thin seams along every tile border of a scaled map.
TEST_F(TileMapNodeTest, EveryTileSamplesHalfATexelInsideItsOwnRectangle) {
    auto* map = wisp::TileMapNode::create("Tilemaps/Scene_test/map.tmx");
    ASSERT_NE(map, nullptr);
    for (const char* name : {"Ground", "Decor"}) {
        wisp::TileLayerNode* layer = map->layerNamed(name);
        ASSERT_NE(layer, nullptr);
        for (std::size_t i = 0; i < layer->quadCount(); ++i) {
            SCOPED_TRACE(std::string(name) + " quad " + std::to_string(i));
            wisp::Rect r = layer->sampledRegion(i);
            // Tiles are 84 pixels on an 84-pixel grid of the atlas.
            float cellX = std::floor(r.origin.x / 84) * 84, cellY = std::floor(r.origin.y / 84) * 84;
            EXPECT_NEAR(r.origin.x - cellX, 0.5f, 1e-3f);
            EXPECT_NEAR(r.origin.y - cellY, 0.5f, 1e-3f);
            EXPECT_NEAR(r.size.width, 83.0f, 1e-3f);
            EXPECT_NEAR(r.size.height, 83.0f, 1e-3f);
        }
    }
}

TEST_F(TileMapNodeTest, AMissingMapGivesNull) {
    EXPECT_EQ(wisp::TileMapNode::create("Tilemaps/none.tmx"), nullptr);
}

}  // namespace
