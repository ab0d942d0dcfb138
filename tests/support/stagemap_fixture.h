// A stage map on the headless runner with a fresh settings store, recording
// where navigation was asked to go instead of building the next screen.
#pragma once

#include "audio/recording_audio.h"
#include "backend/headless_runner.h"
#include "core/director.h"
#include "core/scene.h"
#include "io/settings_store.h"
#include "platform/host.h"
#include "platform/recording_host.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "scenes/map/stage_maps.h"
#include "scenes/navigation.h"
#include "screen_runner.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace stagemap_test {

namespace key = progress::key;

class StageMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner_ = startScreenRunner(dir_);
        audio_ = runner_->recordedAudio();
        navigation::install({.menu = [this] { return destination("menu"); },
                             .stageMap = [this](int s) { return destination("map " + std::to_string(s)); },
                             .level = [this](int n) { return destination("level " + std::to_string(n)); }});
        // A player past the intro film who comes from the menu: the map opens on the stored stand.
        progress::setBool(key::StoreInitialised, true);
        progress::setBool(key::VideoIntro, true);
        progress::setBool(key::IsFromMenuScene, true);
    }
    void TearDown() override {
        wisp::Director::shared().replaceScene(wisp::Scene::create());
        runner_->runFrames(2);
        runner_.reset();
        navigation::install({});
        wisp::SettingsStore::shared().flush();
    }

    wisp::Scene* destination(const std::string& name) {
        went_.push_back(name);
        return wisp::Scene::create();
    }

    /// Opens the map of `stage` and runs until touch is on and the cover has gone.
    LevelScene* open(int stage) {
        wisp::Scene* scene = stageMapSceneFor(stage);
        auto* map = dynamic_cast<LevelScene*>(scene->getChildByTag(0));
        EXPECT_NE(map, nullptr);
        if (wisp::Director::shared().getRunningScene())
            wisp::Director::shared().replaceScene(scene);
        else
            wisp::Director::shared().runWithScene(scene);
        EXPECT_TRUE(
            runner_->runUntil([&] { return map->isTouchEnabled() && map->cover->getOpacity() == 0; }, 400));
        return map;
    }

    /// Runs until the hero stands still with no route left.
    bool runUntilIdle(LevelScene* map, int maxFrames = 600) {
        return runner_->runUntil(
            [&] {
                return map->hero->waypoints.empty() && map->hero->lastVelocity.x == 0 &&
                       map->hero->lastVelocity.y == 0;
            },
            maxFrames);
    }

    static void unlock(int level, int stars = 0, int score = 0) {
        const progress::LevelRecordKeys r(level);
        progress::setBool(r.base, true);
        progress::setBool(r.lock, true);
        progress::setInt(r.stars, stars);
        progress::setInt(r.score, score);
    }

    int effectsPlayed(const std::string& file) const {
        return static_cast<int>(
            std::count_if(audio_->calls().begin(), audio_->calls().end(),
                          [&](const std::string& c) { return c.rfind("playEffect " + file + " ", 0) == 0; }));
    }

    /// The centre of the entry with `tag` (the last one when there are two).
    static wisp::Vec2 standAt(LevelScene* map, int tag) {
        return map->stands[static_cast<std::size_t>(map->lastStandWithTag(tag))]->getPosition();
    }

    TempDir dir_;
    platform::RecordingHost host_;
    platform::ScopedHost installedHost_{&host_};
    std::unique_ptr<wisp::HeadlessRunner> runner_;
    wisp::RecordingAudio* audio_ = nullptr;
    std::vector<std::string> went_;
};

}  // namespace stagemap_test
