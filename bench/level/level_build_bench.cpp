// Scene creation to the first play frame: what a player waits for between
// tapping a stand and seeing the level, less the black cover's own 1.2 s.
//
// Each run creates the level scene and runs frames at the real 60 Hz pace, so
// the images read ahead at creation decode under the cover as they do in the
// game. The time counted is the main thread's work that holds up a frame:
// creating the scene, the frame that builds the level (runScene) and the
// first frame drawn after it. The cover's own frames (drawing black) are left
// out; cover_frame_ms gives their mean and cover_worst_ms the slowest (the
// device textures of what was decoded are made during them). Cold starts with the texture and
// sprite-frame caches empty (the first start in a process); Warm after the
// same level was built and left (a restart after a loss). The pair of each
// level differs only in the last word. Level1 is the catalogue's first level;
// BossLike is bench/level/boss_like.level: every enemy kind and the boss, the
// most art a level asks for; Boss is the game's own boss level, z4_11.
// textures_MiB is what the texture cache holds once the level is built,
// textures_play_MiB once its cover has gone; runscene_ms the frame that builds it.
// WOBBET_BENCH_TEXTURES=1 lists the textures held then, largest first.
//   build/bench/level/bench_level_build
#include "backend/headless_runner.h"
#include "core/create.h"
#include "core/director.h"
#include "core/scene.h"
#include "io/settings_store.h"
#include "render/sprite_frame.h"
#include "render/texture.h"
#include "scenes/catalogue/level_classes.h"
#include "scenes/level/game_area_2d.h"
#include "scenes/recipe_scene.h"
#include "tmx/tile_map_node.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

class BossLikeLevel : public GameArea2D {
public:
    static BossLikeLevel* create() {
        auto* level = new BossLikeLevel();
        return wisp::finishCreate(level, level->init());
    }
    const char* tileMapName() const override { return "Tilemaps/bench/boss_like.tmx"; }
    void runScene() override {
        setTouchEnabled(false);
        tiledMap = createTiledMap();
        setTiledMapAntiAlias();
        setGameAreaSize();
        GameArea2D::runScene();
    }

private:
    BossLikeLevel() {
        levelNumber = 45;
        hasFollower = true;
        hasBoss = true;
    }
};

using clock = std::chrono::steady_clock;
using LevelFactory = std::function<GameArea2D*()>;

std::unique_ptr<wisp::HeadlessRunner> startRunner() {
    if (!std::getenv("WOBBET_ASSETS")) setenv("WOBBET_ASSETS", WOBBET_BENCH_ASSETS, 1);
    const auto settings = std::filesystem::temp_directory_path() / "wobbet-bench-build-settings.txt";
    wisp::SettingsStore::shared().setPath(settings.string());
    wisp::HeadlessOptions options;
    options.quiet = true;
    return std::make_unique<wisp::HeadlessRunner>(options);
}

struct Start {
    double workMs = 0;      // creation, the building frame and the first play frame
    double runSceneMs = 0;  // the frame that built the level
    double coverMs = 0;     // all the frames before it
    double coverWorstMs = 0;
    int coverFrames = 0;
    bool built = false;
};

// One level start at the real frame pace; the level is left again afterwards.
Start startLevel(wisp::HeadlessRunner& runner, const LevelFactory& make) {
    Start s;
    const auto frame = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    const auto t0 = clock::now();
    wisp::RefPtr<GameArea2D> level(make());
    wisp::Director::shared().replaceScene(RecipeScene::sceneWith(level.get()));
    auto ms = [](clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    s.workMs = ms(clock::now() - t0);
    auto next = t0 + frame;
    for (int i = 0; i < 200; ++i) {
        std::this_thread::sleep_until(next);
        next += frame;
        const bool wasBuilt = level->world != nullptr;
        const auto f0 = clock::now();
        runner.runFrames(1);
        const double took = ms(clock::now() - f0);
        if (wasBuilt) {
            s.workMs += took;
            s.built = true;
            break;
        }
        if (level->world) {
            s.runSceneMs = took;
            s.workMs += took;
        } else {
            s.coverMs += took;
            s.coverWorstMs = std::max(s.coverWorstMs, took);
            ++s.coverFrames;
        }
    }
    wisp::Director::shared().replaceScene(wisp::Scene::create());
    runner.runFrames(2);
    return s;
}

void emptyCaches() {
    wisp::SpriteFrameCache::shared().removeAll();
    wisp::TextureCache::shared().removeAll();
}

void runStarts(benchmark::State& state, const LevelFactory& make, bool warm) {
    auto runner = startRunner();
    if (!runner->hasDevice()) {
        state.SkipWithError("no off-screen device");
        return;
    }
    emptyCaches();
    if (warm) startLevel(*runner, make);
    double runScene = 0, cover = 0, coverWorst = 0;
    int coverFrames = 0;
    std::vector<double> times;
    for (auto _ : state) {
        if (!warm) emptyCaches();
        Start s = startLevel(*runner, make);
        if (!s.built) {
            state.SkipWithError("the level did not build (assets missing?)");
            break;
        }
        state.SetIterationTime(s.workMs / 1000.0);
        times.push_back(s.workMs);
        runScene += s.runSceneMs;
        cover += s.coverMs;
        coverWorst = std::max(coverWorst, s.coverWorstMs);
        coverFrames += s.coverFrames;
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    state.counters["min_ms"] = times.front();
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["runscene_ms"] = runScene / static_cast<double>(times.size());
    state.counters["cover_frame_ms"] = coverFrames ? cover / coverFrames : 0.0;
    state.counters["cover_worst_ms"] = coverWorst;
    // What a built level holds: start once more and look before leaving.
    wisp::RefPtr<GameArea2D> level(make());
    wisp::Director::shared().replaceScene(RecipeScene::sceneWith(level.get()));
    runner->runUntil([&] { return level->world != nullptr; }, 200);
    auto held = [] {
        return static_cast<double>(wisp::TextureCache::shared().bytesHeld()) / (1024.0 * 1024.0);
    };
    state.counters["textures_MiB"] = held();
    // And once its cover has gone (4 s on): what the cover's frames drew is loaded by then.
    runner->runFrames(240);
    state.counters["textures_play_MiB"] = held();
    if (std::getenv("WOBBET_BENCH_TEXTURES"))
        for (const wisp::TextureCache::Held& t : wisp::TextureCache::shared().held())
            std::fprintf(stderr, "  %6.2f MiB %5d x %-5d %s%s%s\n",
                         static_cast<double>(t.bytes) / (1024.0 * 1024.0), t.width, t.height, t.name.c_str(),
                         t.inUse ? "" : " (unused)", t.waiting ? " (waiting to be drawn)" : "");
    wisp::Director::shared().replaceScene(wisp::Scene::create());
    runner->runFrames(2);
    level = nullptr;
    emptyCaches();
}

GameArea2D* levelOne() { return Level_s1_l01::create(); }
GameArea2D* bossLike() { return BossLikeLevel::create(); }
// The game's own boss level, z4_11.
GameArea2D* boss() { return Level_s4_l11::create(); }

void BM_LevelBuild_Level1_Cold(benchmark::State& state) { runStarts(state, levelOne, false); }
void BM_LevelBuild_Level1_Warm(benchmark::State& state) { runStarts(state, levelOne, true); }
void BM_LevelBuild_BossLike_Cold(benchmark::State& state) { runStarts(state, bossLike, false); }
void BM_LevelBuild_BossLike_Warm(benchmark::State& state) { runStarts(state, bossLike, true); }
void BM_LevelBuild_Boss_Cold(benchmark::State& state) { runStarts(state, boss, false); }
void BM_LevelBuild_Boss_Warm(benchmark::State& state) { runStarts(state, boss, true); }

BENCHMARK(BM_LevelBuild_Level1_Cold)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelBuild_Level1_Warm)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelBuild_BossLike_Cold)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelBuild_BossLike_Warm)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelBuild_Boss_Cold)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelBuild_Boss_Warm)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
