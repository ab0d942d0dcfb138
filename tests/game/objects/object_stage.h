// A running scene with the level objects' sprite sheets loaded, for driving
// objects frame by frame. Objects are dressed as their level builds them: a
// transparent root sprite with a blank animated child (tag 0). Frame names
// are read back through the cache so tests can say which picture is shown.
#pragma once

#include "audio/audio_service.h"
#include "audio/recording_audio.h"
#include "backend/headless_runner.h"
#include "core/director.h"
#include "core/scene.h"
#include "objects/game_object.h"
#include "objects/object_anim.h"
#include "render/sprite.h"
#include "render/sprite_frame.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace objects1_test {

inline wisp::HeadlessOptions quiet() {
    wisp::HeadlessOptions o;
    o.quiet = true;
    return o;
}

/// The names a frame pattern gives for first..last, and two such lists end to end.
inline std::vector<std::string> range(const char* pattern, int first, int last) {
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n) out.push_back(wisp::frameName(pattern, n));
    return out;
}

inline std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ObjectStage : public ::testing::Test {
protected:
    void SetUp() override {
        auto recorder = std::make_unique<wisp::RecordingAudio>();
        audio_ = recorder.get();
        wisp::setAudioService(std::move(recorder));
        auto& cache = wisp::SpriteFrameCache::shared();
        for (const char* sheet :
             {"SpriteSheet/ball_spritesheet.plist", "SpriteSheet/fastway_star_spritesheet.plist",
              "SpriteSheet/game_menu.plist"})
            ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet)) << sheet;
        scene_ = wisp::Scene::create();
        wisp::Director::shared().runWithScene(scene_);
    }

    void TearDown() override {
        // Objects of this group leave every sound to the level.
        EXPECT_TRUE(audio_->calls().empty()) << audio_->calls().front();
        wisp::setAudioService(nullptr);
    }

    /// Gives `o` its visual root (in the scene) and an animated child; returns the child.
    wisp::Sprite* dress(GameObject* o) {
        wisp::Sprite* root = wisp::Sprite::create("Images/blank_transparent.png");
        EXPECT_NE(root, nullptr);
        if (!root) return nullptr;
        wisp::Sprite* child = wisp::Sprite::create("Images/blank_transparent.png");
        root->addChild(child, 0, 0);
        scene_->addChild(root);
        o->sprite = root;
        return child;
    }

    /// Name of the frame `s` shows, "" for none or one of no known animation.
    std::string shown(wisp::Sprite* s) const {
        return s ? wisp::SpriteFrameCache::shared().nameOf(s->getSpriteFrame()) : "";
    }

    /// Runs `frames` frames and gives each distinct frame shown in turn with how many frames it stayed.
    std::vector<std::pair<std::string, int>> watch(wisp::Sprite* s, int frames) {
        std::vector<std::pair<std::string, int>> seen;
        for (int i = 0; i < frames; ++i) {
            runner_.runFrames(1);
            std::string n = shown(s);
            if (!seen.empty() && seen.back().first == n)
                ++seen.back().second;
            else
                seen.emplace_back(n, 1);
        }
        return seen;
    }

    /// Just the names of `watch`.
    static std::vector<std::string> namesOf(const std::vector<std::pair<std::string, int>>& seen) {
        std::vector<std::string> out;
        for (const auto& s : seen) out.push_back(s.first);
        return out;
    }

    wisp::HeadlessRunner runner_{quiet()};
    wisp::RecordingAudio* audio_ = nullptr;
    wisp::Scene* scene_ = nullptr;
};

}  // namespace objects1_test
