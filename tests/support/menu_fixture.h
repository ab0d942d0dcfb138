// Shared set-up for the menu tests: a headless runner (fixed 1/60 s frames)
// with its recording audio, a recording host, a settings store in a fresh
// folder, and destinations whose stage maps are stubs that remember their
// stage.
#pragma once

#include "audio/recording_audio.h"
#include "backend/headless_runner.h"
#include "core/create.h"
#include "core/director.h"
#include "io/settings_store.h"
#include "platform/host.h"
#include "platform/recording_host.h"
#include "render/sprite.h"
#include "render/sprite_frame.h"
#include "render/texture.h"
#include "scenes/language.h"
#include "scenes/menu/menu_scene.h"
#include "scenes/navigation.h"
#include "screen_runner.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace menu_test {

/// Stands in for a stage map: remembers which stage it was asked for.
class StageStub : public RecipeScene {
public:
    static StageStub* create(int stage) {
        auto* s = new StageStub();
        s->stage = stage;
        return wisp::finishCreate(s, s->init());
    }
    int stage = 0;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner_ = startScreenRunner(dir_);
        audio_ = runner_->recordedAudio();
        navigation::Destinations d;
        d.menu = [] { return MenuScene::scene(); };
        d.stageMap = [](int stage) { return RecipeScene::sceneWith(StageStub::create(stage)); };
        navigation::install(std::move(d));
        language::setLocale("en");  // whatever the machine's own locale
    }
    void TearDown() override {
        runner_.reset();
        navigation::install({});
        wisp::SettingsStore::shared().flush();
    }

    /// Runs a fresh main menu and returns it.
    MenuScene* showMenu() {
        MenuScene* menu = MenuScene::create();
        wisp::Director::shared().runWithScene(RecipeScene::sceneWith(menu));
        return menu;
    }
    /// Runs `seconds` of frames.
    void runSeconds(float seconds) { runner_->runFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    /// A tap: touch began and ended at `p` in the same place, a frame apart.
    void tap(wisp::Vec2 p) { runner_->tap(p); }

    /// Number of recorded audio calls that start with `prefix`.
    int audioCalls(const std::string& prefix) const {
        return static_cast<int>(std::count_if(audio_->calls().begin(), audio_->calls().end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    int clicks() const { return audioCalls("playEffect Media/mp3/soundfx/index/index_03.mp3"); }
    int starts() const { return audioCalls("playEffect Media/mp3/soundfx/index/index_04.mp3"); }

    /// Whether `sprite` shows the whole image `image`.
    static bool shows(const wisp::Sprite* sprite, const std::string& image) {
        return sprite && sprite->getTexture() &&
               sprite->getTexture() == wisp::TextureCache::shared().find(image);
    }
    /// Whether `sprite` shows the cached frame `frame`.
    static bool showsFrame(const wisp::Sprite* sprite, const std::string& frame) {
        return sprite && sprite->getSpriteFrame() == wisp::SpriteFrameCache::shared().getSpriteFrame(frame);
    }

    TempDir dir_;
    wisp::RecordingAudio* audio_ = nullptr;
    std::unique_ptr<wisp::HeadlessRunner> runner_;
    platform::RecordingHost host_;
    platform::ScopedHost installedHost_{&host_};
};

template <class Info>
std::string caseName(const Info& param) {
    return param.param.name;
}

}  // namespace menu_test
