// Crowds chasing a hero they cannot reach: 10, 30, 60 and 120 walking enemies round a hero on an
// island (level sources bench/level/crowd_N.level). Every enemy sees him, plans a route that
// cannot exist and falls back to the straight line, again at each re-plan period: the frames a
// crowd costs most. A frame here is the level's contacts, perception and planning
// (worldCollision and worldLineOfSightNSoundListener); the physics step and walking run
// between the timed parts, so the crowd keeps moving as in play.
//
// Reported per crowd: mean, median and worst frame, and the frame the worst was. Run by hand:
//   build/bench/level/bench_crowd --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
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
#include <string>
#include <vector>

namespace {

class CrowdLevel : public GameArea2D {
public:
    static CrowdLevel* create(std::string map) {
        auto* level = new CrowdLevel(std::move(map));
        return wisp::finishCreate(level, level->init());
    }
    void runScene() override {
        setTouchEnabled(false);
        tiledMap = wisp::TileMapNode::create(map_);
        setTiledMapAntiAlias();
        setGameAreaSize();
        GameArea2D::runScene();
        built = true;
    }
    bool built = false;

private:
    explicit CrowdLevel(std::string map) : map_(std::move(map)) { levelNumber = 12; }
    std::string map_;
};

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 1800;  // 30 seconds of play

double micros(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void BM_Crowd(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    if (!std::getenv("WOBBET_ASSETS")) setenv("WOBBET_ASSETS", WOBBET_BENCH_ASSETS, 1);
    const auto settings = std::filesystem::temp_directory_path() / "wobbet-bench-crowd-settings.txt";
    wisp::SettingsStore::shared().setPath(settings.string());
    std::vector<double> worst, mean, median;
    double worstFrame = 0;
    for (auto _ : state) {
        wisp::HeadlessOptions options;
        options.quiet = true;
        options.render = false;
        options.width = 480;
        options.height = 320;
        auto runner = std::make_unique<wisp::HeadlessRunner>(options);
        wisp::RefPtr<CrowdLevel> level(
            CrowdLevel::create("Tilemaps/bench/crowd_" + std::to_string(enemies) + ".tmx"));
        wisp::Director::shared().runWithScene(RecipeScene::sceneWith(level.get()));
        if (!runner->runUntil([&] { return level->built; }, 200) || !level->hero ||
            static_cast<int>(level->enemies.size()) != enemies) {
            state.SkipWithError("the crowd map did not build (assets missing?)");
            return;
        }
        level->unscheduleUpdate();
        using clock = std::chrono::steady_clock;
        std::vector<double> frames;
        frames.reserve(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            level->world->Step(kDt, 8, 3);
            for (b2Body* b = level->world->GetBodyList(); b; b = b->GetNext())
                if (GameObject* o = objectOfBody(b); o && o->sprite)
                    o->sprite->setPosition(b->GetPosition().x * kPointsPerMetre,
                                           b->GetPosition().y * kPointsPerMetre);
            level->destroyBodies();
            level->runQueuedActions();
            const auto t0 = clock::now();
            level->worldCollision();
            level->worldLineOfSightNSoundListener(kDt);
            const auto t1 = clock::now();
            frames.push_back(micros(t1 - t0));
            level->worldWalkingVelocity(kDt);
            runner->runFrames(1);
        }
        if (level->playHalted) state.SkipWithError("the level ended during the run");
        const auto at = std::max_element(frames.begin(), frames.end()) - frames.begin();
        worstFrame = static_cast<double>(at);
        double sum = 0;
        for (double f : frames) sum += f;
        mean.push_back(sum / static_cast<double>(frames.size()));
        std::sort(frames.begin(), frames.end());
        worst.push_back(frames.back());
        median.push_back(frames[frames.size() / 2]);
        state.SetIterationTime(sum / 1e6);
        wisp::Director::shared().replaceScene(wisp::Scene::create());
        runner->runFrames(2);
        level = nullptr;
        runner.reset();
    }
    auto last = [](const std::vector<double>& v) { return v.empty() ? 0.0 : v.back(); };
    state.counters["worst_us"] = last(worst);
    state.counters["mean_us"] = last(mean);
    state.counters["median_us"] = last(median);
    state.counters["worst_frame"] = worstFrame;
}

double smallest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_Crowd)
    ->ArgName("enemies")
    ->Arg(10)
    ->Arg(30)
    ->Arg(60)
    ->Arg(120)
    ->Iterations(1)
    ->UseManualTime()
    ->ComputeStatistics("min", smallest)
    ->Unit(benchmark::kMillisecond);

}  // namespace
