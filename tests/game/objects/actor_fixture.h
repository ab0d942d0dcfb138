// A character on a stage: the headless runner, a scene holding the
// character's sprites, its sprite sheets loaded, a recording audio service,
// a settings file of its own and a Box2D world for bodies.
#pragma once

#include "objects/game_actor.h"

#include "audio/recording_audio.h"
#include "backend/headless_runner.h"
#include "core/director.h"
#include "core/scene.h"
#include "io/settings_store.h"
#include "io/sprite_sheet.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/sprite.h"
#include "render/sprite_frame.h"
#include "temp_dir.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ActorStage : public ::testing::Test {
public:
    void SetUp() override {
        wisp::SettingsStore::shared().setPath(dir_.file("settings.txt"));
        wisp::HeadlessOptions options;
        options.quiet = true;
        runner_ = std::make_unique<wisp::HeadlessRunner>(options);
        ASSERT_TRUE(runner_->hasDevice()) << runner_->error();
        auto audio = std::make_unique<wisp::RecordingAudio>();
        audio_ = audio.get();
        wisp::setAudioService(std::move(audio));
        scene_ = wisp::Scene::create();
        wisp::Director::shared().runWithScene(scene_);
    }

    void TearDown() override {
        actors_.clear();
        runner_.reset();
        wisp::setAudioService(nullptr);
        wisp::SettingsStore::shared().flush();
        // Every call an action keeps into a character must have let go of it.
        EXPECT_EQ(wisp::Ref::liveCount(), live_) << "objects leaked";
    }

    static std::vector<std::string> sheetsOf(int kind) {
        switch (kind) {
            case GameActor::kKindHero:
                return {"SpriteSheet/char_set1_spritesheet.plist", "SpriteSheet/char_set2_spritesheet.plist"};
            case GameActor::kKindFollower:
                return {"SpriteSheet/follower_set1_spritesheet.plist"};
            case GameActor::kKindFlyEnemy:
                return {"SpriteSheet/enemy3_set1_spritesheet.plist"};
            default: {
                std::vector<std::string> s;
                for (int i = 1; i <= 5; ++i)
                    s.push_back("SpriteSheet/enemy" + std::to_string(kind) + "_set" + std::to_string(i) +
                                "_spritesheet.plist");
                return s;
            }
        }
    }

    /// Loads a kind's sheets.
    void loadSheets(int kind) {
        auto& cache = wisp::SpriteFrameCache::shared();
        for (const std::string& sheet : sheetsOf(kind))
            ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet)) << sheet;
    }

    /// A character as the level builds one: root sprite, body sprite (tag 0), the hero's effect
    /// sprite (tag 1, hidden), sheets loaded, sound slots cleared. No body unless `withBody`.
    GameActor* makeActor(int kind, bool withBody = false) {
        loadSheets(kind);
        GameActor* a = GameActor::create();
        actors_.emplace_back(a);
        a->actorKind = kind;
        wisp::Sprite* root = wisp::Sprite::create();
        root->addChild(wisp::Sprite::create(), 1, 0);
        if (kind == GameActor::kKindHero) {
            wisp::Sprite* effect = wisp::Sprite::create();
            effect->setVisible(false);
            root->addChild(effect, 0, 1);
        }
        scene_->addChild(root);
        a->sprite = root;
        if (withBody) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(2, 2);
            def.userData.pointer = reinterpret_cast<uintptr_t>(a);
            a->body = world_.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.2f;
            a->body->CreateFixture(&circle, 1.0f);
        }
        a->preloadSoundFX();
        return a;
    }

    /// Name of the frame the body sprite shows ("" when none or unknown).
    std::string shown(GameActor* a) {
        wisp::Sprite* b = a->bodySprite();
        if (!b || !b->getSpriteFrame()) return "";
        return nameOr(b->getSpriteFrame(), "?");
    }

    /// The sheets store identical pictures once under several names, so frames are compared by
    /// what they show: the primary name of the frame `name` stands for.
    std::string canon(const std::string& name) {
        auto& cache = wisp::SpriteFrameCache::shared();
        if (!cache.hasSpriteFrame(name)) return "missing " + name;
        return nameOr(cache.getSpriteFrame(name), "?");
    }

    /// Canonical names with consecutive repeats merged, as `watch` reports them.
    std::vector<std::string> canonSeq(const std::vector<std::string>& names) {
        std::vector<std::string> out;
        for (const std::string& n : names) {
            std::string c = canon(n);
            if (out.empty() || out.back() != c) out.push_back(c);
        }
        return out;
    }

    ::testing::AssertionResult showing(GameActor* a, const std::string& name) {
        if (shown(a) == canon(name)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "shows " << shown(a) << ", not " << name << " (" << canon(name) << ")";
    }

    /// The distinct frames shown over `frames` runner frames, consecutive repeats merged.
    std::vector<std::string> watch(GameActor* a, int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            runner_->runFrames(1);
            std::string s = shown(a);
            if (seen.empty() || seen.back() != s) seen.push_back(s);
        }
        return seen;
    }

    void mute(bool on) { progress::setBool(progress::key::MuteSound, on); }

    /// Recorded audio calls that contain `text`.
    int calls(const std::string& text) const {
        const auto& c = audio_->calls();
        return static_cast<int>(std::count_if(
            c.begin(), c.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    TempDir dir_;
    long live_ = wisp::Ref::liveCount();
    std::unique_ptr<wisp::HeadlessRunner> runner_;
    wisp::RecordingAudio* audio_ = nullptr;
    wisp::Scene* scene_ = nullptr;
    b2World world_{b2Vec2(0, 0)};
    std::vector<wisp::RefPtr<GameActor>> actors_;
    /// The cache's name of `frame`, or `otherwise` when it holds none.
    static std::string nameOr(const wisp::SpriteFrame* frame, const char* otherwise) {
        std::string name = wisp::SpriteFrameCache::shared().nameOf(frame);
        return name.empty() ? otherwise : name;
    }
};
