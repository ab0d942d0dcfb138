// A level scene on one of the small maps in data/ (compiled into the assets),
// running on the headless runner with a recording audio service and a fresh
// settings store. The tests move characters and balls where they need them
// and run frames; the level's own steps do the rest.
#pragma once

#include "audio/recording_audio.h"
#include "backend/headless_runner.h"
#include "core/create.h"
#include "core/director.h"
#include "core/scene.h"
#include "level_scene_fixture.h"
#include "render/sprite.h"
#include "scenes/level/game_area_2d.h"
#include "tmx/tile_map_node.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace contacts_test {

/// A level class on a test map, with the flags a level class chooses.
class MapLevel : public GameArea2D {
public:
    static MapLevel* create(const std::string& map, bool withBoss, bool withFollower = false) {
        auto* level = new MapLevel(map, withBoss, withFollower);
        return wisp::finishCreate(level, level->init());
    }
    void runScene() override {
        setTouchEnabled(false);
        const std::string name = "Tilemaps/contacts/" + map_ + ".tmx";
        tiledMap = wisp::TileMapNode::create(name);
        if (!tiledMap) ADD_FAILURE() << name << " did not load";
        setTiledMapAntiAlias();
        setGameAreaSize();
        GameArea2D::runScene();
        built = true;
    }
    bool built = false;

private:
    MapLevel(std::string map, bool withBoss, bool withFollower) : map_(std::move(map)) {
        levelNumber = 12;  // a level without tutorial steps
        hasBoss = withBoss;
        hasFollower = withFollower;
    }
    std::string map_;
};

inline b2Vec2 at(const GameObject* o) { return o->body->GetPosition(); }

class ContactTest : public LevelSceneTest {
protected:
    void releaseLevel() override { level_ = nullptr; }

    /// Shows the level on data/`map`.level and runs until it is built.
    MapLevel* build(const std::string& map, bool withBoss = false, bool withFollower = false) {
        MapLevel* level = MapLevel::create(map, withBoss, withFollower);
        level_ = level;
        wisp::Scene* scene = RecipeScene::sceneWith(level);
        if (wisp::Director::shared().getRunningScene())
            wisp::Director::shared().replaceScene(scene);
        else
            wisp::Director::shared().runWithScene(scene);
        EXPECT_TRUE(runner_->runUntil([&] { return level->built; }, 200));
        return level;
    }

    void frames(int n) { runner_->runFrames(n); }
    bool until(const std::function<bool()>& condition, int maxFrames) {
        return runner_->runUntil(condition, maxFrames);
    }

    /// Puts `o` at `p` (metres) at rest.
    static void place(GameObject* o, b2Vec2 p) {
        o->body->SetTransform(p, 0);
        o->body->SetLinearVelocity(b2Vec2(0, 0));
        o->body->SetAwake(true);
    }
    /// The centre of map tile (col, row), rows counted from the top as in the level source.
    b2Vec2 tile(int col, int row) const {
        const int rows = static_cast<int>(level_->tiledMap->getMapSize().height);
        return b2Vec2(static_cast<float>(col) + 0.5f, static_cast<float>(rows - 1 - row) + 0.5f);
    }

    /// A ball as the throw makes one, at `p` (metres), moving with `velocity`; powered balls are
    /// drawn larger.
    GameBall* addBall(b2Vec2 p, b2Vec2 velocity = {0, 0}, bool powered = false) {
        GameArea2D& level = *level_;
        GameBall* ball = GameBall::create();
        ball->gameArea = &level;
        ball->typeTag = Ball;
        ball->setTag(static_cast<int>(level.balls.size()) + level.ballSerial * 300000);
        ++level.ballSerial;
        wisp::Sprite* root = wisp::Sprite::create();
        root->setScale(powered ? 1.8f : 1.0f);
        root->addChild(wisp::Sprite::create(), 0, 0);
        ball->sprite = root;
        ball->bodyDef.type = b2_dynamicBody;
        ball->bodyDef.bullet = true;
        ball->bodyDef.position = p;
        ball->bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(ball);
        ball->body = level.world->CreateBody(&ball->bodyDef);
        ball->circleShape = new b2CircleShape();
        ball->circleShape->m_radius = 0.25f;
        ball->fixtureDef.shape = ball->circleShape;
        ball->fixtureDef.density = 10;
        ball->fixtureDef.friction = 0.8f;
        ball->fixtureDef.restitution = 1.0f;
        ball->fixtureDef.filter.categoryBits = filters::kBall.category;
        ball->fixtureDef.filter.maskBits = filters::kBall.mask;
        ball->fixtureDef.filter.groupIndex = -2;
        ball->body->CreateFixture(&ball->fixtureDef);
        ball->body->SetLinearDamping(4.1f);
        ball->body->SetLinearVelocity(velocity);
        level.balls.pushBack(ball);
        level.tiledMap->addChild(root, static_cast<int>(level.tiledMap->getChildrenCount()));
        ball->animateBall();
        return ball;
    }

    /// The first enemy of `kind`, or null.
    GameActor* enemyOfKind(int kind) const {
        for (GameActor* e : level_->enemies)
            if (e->actorKind == kind) return e;
        return nullptr;
    }
    /// Takes every enemy but `keep` out of play, far away in a corner, unable to move or react.
    void benchAllBut(std::initializer_list<GameActor*> keep) {
        for (GameActor* e : level_->enemies.snapshot()) {
            if (std::find(keep.begin(), keep.end(), e) != keep.end()) continue;
            level_->markBodyForDestruction(e);
            level_->enemies.eraseObject(e);
            if (e->sprite) e->sprite->removeFromParent(true);
            e->sprite = nullptr;
        }
    }
    /// Whether an effect named `name` was started.
    bool played(const std::string& name) const {
        for (const std::string& call : audio_->calls())
            if (call.rfind("playEffect " + name, 0) == 0) return true;
        return false;
    }

    wisp::RefPtr<MapLevel> level_;
};

}  // namespace contacts_test
