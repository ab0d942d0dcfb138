// One frame of a crowded level: the physics step (with the contact callbacks),
// the collision pass and the perception step, on a map with 30 enemies, 10
// resting balls and every kind of fixture (level source bench/level/stress.level).
// The hero stands on an island nobody can walk to, so the enemies keep seeing
// him and planning routes that fail, and the player is aiming, so the blinking
// enemies plan too: the busiest steady state a level reaches.
//
// Reported per frame: median and worst of the three steps together, and the
// mean and worst of each step. Run by hand:
//   build/bench/level/bench_level_frame
#include "backend/headless_runner.h"
#include "core/create.h"
#include "core/director.h"
#include "core/scene.h"
#include "io/settings_store.h"
#include "scenes/level/game_area_2d.h"
#include "scenes/recipe_scene.h"
#include "tmx/tile_map_node.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

class StressLevel : public GameArea2D {
public:
    static StressLevel* create() {
        auto* level = new StressLevel();
        return wisp::finishCreate(level, level->init());
    }
    void runScene() override {
        setTouchEnabled(false);
        tiledMap = wisp::TileMapNode::create("Tilemaps/bench/stress.tmx");
        setTiledMapAntiAlias();
        setGameAreaSize();
        GameArea2D::runScene();
        built = true;
    }
    bool built = false;

private:
    StressLevel() { levelNumber = 12; }
};

constexpr int kBalls = 10;
constexpr float kDt = 1.0f / 60.0f;

// Resting balls where the enemies can see them, kept alive and at ten.
void keepBalls(StressLevel& level) {
    for (GameBall* b : level.balls)
        if (!b->finishing) b->lifeTime = 5.0f;
    while (static_cast<int>(level.balls.size()) < kBalls) {
        const int i = level.ballSerial;
        GameBall* ball = GameBall::create();
        ball->gameArea = &level;
        ball->typeTag = Ball;
        ball->setTag(static_cast<int>(level.balls.size()) + level.ballSerial * 300000);
        ++level.ballSerial;
        wisp::Sprite* root = wisp::Sprite::create();
        root->addChild(wisp::Sprite::create(), 0, 0);
        ball->sprite = root;
        ball->bodyDef.type = b2_dynamicBody;
        ball->bodyDef.bullet = true;
        ball->bodyDef.position.Set(2.5f + static_cast<float>((i * 7) % 24),
                                   1.5f + static_cast<float>((i * 5) % 17));
        ball->bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(ball);
        ball->body = level.world->CreateBody(&ball->bodyDef);
        ball->circleShape = new b2CircleShape();
        ball->circleShape->m_radius = 0.25f;
        ball->fixtureDef.shape = ball->circleShape;
        ball->fixtureDef.density = 10;
        ball->fixtureDef.restitution = 1.0f;
        ball->fixtureDef.filter.categoryBits = filters::kBall.category;
        ball->fixtureDef.filter.maskBits = filters::kBall.mask;
        ball->fixtureDef.filter.groupIndex = -2;
        ball->body->CreateFixture(&ball->fixtureDef);
        ball->body->SetLinearDamping(4.1f);
        level.balls.pushBack(ball);
        level.tiledMap->addChild(root, static_cast<int>(level.tiledMap->getChildrenCount()));
    }
}

double micros(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void BM_CrowdedLevelFrame(benchmark::State& state) {
    if (!std::getenv("WOBBET_ASSETS")) setenv("WOBBET_ASSETS", WOBBET_BENCH_ASSETS, 1);
    const auto settings = std::filesystem::temp_directory_path() / "wobbet-bench-settings.txt";
    wisp::SettingsStore::shared().setPath(settings.string());
    wisp::HeadlessOptions options;
    options.quiet = true;
    options.width = 480;
    options.height = 320;
    auto runner = std::make_unique<wisp::HeadlessRunner>(options);
    wisp::RefPtr<StressLevel> level(StressLevel::create());
    wisp::Director::shared().runWithScene(RecipeScene::sceneWith(level.get()));
    if (!runner->runUntil([&] { return level->built; }, 200) || !level->hero || level->enemies.size() != 30) {
        state.SkipWithError("the stress map did not build (assets missing?)");
        return;
    }
    // The benchmark steps the level itself; the runner only advances the actions between frames.
    level->unscheduleUpdate();
    level->aimCharging = true;
    keepBalls(*level);

    using clock = std::chrono::steady_clock;
    std::vector<double> frames;
    double physics = 0, collision = 0, perception = 0;
    double physicsWorst = 0, collisionWorst = 0, perceptionWorst = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        level->world->Step(kDt, 8, 3);
        for (b2Body* b = level->world->GetBodyList(); b; b = b->GetNext())
            if (GameObject* o = objectOfBody(b); o && o->sprite)
                o->sprite->setPosition(b->GetPosition().x * kPointsPerMetre,
                                       b->GetPosition().y * kPointsPerMetre);
        level->destroyBodies();
        level->runQueuedActions();
        const auto t1 = clock::now();
        level->worldCollision();
        const auto t2 = clock::now();
        level->worldLineOfSightNSoundListener(kDt);
        const auto t3 = clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t3 - t0).count());
        frames.push_back(micros(t3 - t0));
        physics += micros(t1 - t0);
        collision += micros(t2 - t1);
        perception += micros(t3 - t2);
        physicsWorst = std::max(physicsWorst, micros(t1 - t0));
        collisionWorst = std::max(collisionWorst, micros(t2 - t1));
        perceptionWorst = std::max(perceptionWorst, micros(t3 - t2));

        // Outside the measured frame: walking, the actions' clock, ten balls.
        level->worldWalkingVelocity(kDt);
        runner->runFrames(1);
        keepBalls(*level);
    }
    if (level->playHalted) state.SkipWithError("the level ended during the run");
    const auto worstAt = std::max_element(frames.begin(), frames.end()) - frames.begin();
    std::sort(frames.begin(), frames.end());
    const double n = static_cast<double>(frames.size());
    state.counters["median_us"] = frames[frames.size() / 2];
    state.counters["worst_us"] = frames.back();
    state.counters["p99_us"] = frames[frames.size() * 99 / 100];
    state.counters["worst_frame"] = static_cast<double>(worstAt);
    state.counters["physics_us"] = physics / n;
    state.counters["collision_us"] = collision / n;
    state.counters["perception_us"] = perception / n;
    state.counters["physics_worst_us"] = physicsWorst;
    state.counters["collision_worst_us"] = collisionWorst;
    state.counters["perception_worst_us"] = perceptionWorst;
    state.counters["enemies"] = static_cast<double>(level->enemies.size());

    wisp::Director::shared().replaceScene(wisp::Scene::create());
    runner->runFrames(2);
    level = nullptr;
    runner.reset();
}
BENCHMARK(BM_CrowdedLevelFrame)->UseManualTime()->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace
