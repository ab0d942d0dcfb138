// A level scene on a test map from data/ (object groups only), started on the
// headless runner with a recording audio service and a fresh settings store,
// and run until its objects are built.
#pragma once

#include "audio/audio_service.h"
#include "audio/recording_audio.h"
#include "backend/headless_runner.h"
#include "core/create.h"
#include "core/director.h"
#include "core/scene.h"
#include "level_scene_fixture.h"
#include "scenes/level/game_area_2d.h"
#include "tmx/tile_map_node.h"
#include "tmx/tmx_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace builders_test {

/// A level class on a map file, with the flags a level class chooses.
class MapLevel : public GameArea2D {
public:
    struct Setup {
        std::string map;  // path from this folder
        int levelNumber = 12;
        bool hasFollower = false;
        bool hasBoss = false;
    };
    static MapLevel* create(const Setup& setup) {
        auto* level = new MapLevel(setup);
        return wisp::finishCreate(level, level->init());
    }
    void runScene() override {
        setTouchEnabled(false);
        std::string error;
        if (auto data = wisp::tmx::loadTmxFile(setup_.map, &error))
            tiledMap = wisp::TileMapNode::createWithData(std::move(*data));
        else
            ADD_FAILURE() << setup_.map << ": " << error;
        setTiledMapAntiAlias();
        setGameAreaSize();
        GameArea2D::runScene();
        built = true;
    }
    bool built = false;

private:
    explicit MapLevel(Setup setup) : setup_(std::move(setup)) {
        levelNumber = setup_.levelNumber;
        hasFollower = setup_.hasFollower;
        hasBoss = setup_.hasBoss;
    }
    Setup setup_;
};

class BuilderTest : public LevelSceneTest {
protected:
    /// Shows a level on `map` and runs until runScene has built it.
    MapLevel* build(MapLevel::Setup setup) {
        MapLevel* level = MapLevel::create(setup);
        show(RecipeScene::sceneWith(level));
        EXPECT_TRUE(runner_->runUntil([&] { return level->built; }, 100));
        return level;
    }

    void show(wisp::Scene* scene) {
        if (wisp::Director::shared().getRunningScene())
            wisp::Director::shared().replaceScene(scene);
        else
            wisp::Director::shared().runWithScene(scene);
    }
};

}  // namespace builders_test
