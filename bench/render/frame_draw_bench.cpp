// One frame of level 1 drawn by the OpenGL ES 2 device on Mesa (EGL pixel
// buffer, llvmpipe here) against the SDL software renderer: the same level,
// the same frame (the director is paused once the level is built, so every
// iteration draws the same picture), 960 x 640. The ES 2 time includes
// waiting for the GPU to finish (glFinish), the SDL time its flush. The
// second benchmark reports its time as a ratio to the first; a third draws the boss level.
// Run by hand:
//   build/bench/render/bench_frame_draw
#include "app/game_application.h"
#include "backend/gles_device.h"
#include "backend/headless_runner.h"
#include "backend/offscreen_gl.h"
#include "core/director.h"
#include "io/settings_store.h"
#include "scenes/catalogue/level_catalogue.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 960, kHeight = 640;
constexpr int kLevelOne = 6;          // the game numbers its levels from 6
constexpr int kBossLevel = 46;        // level 41 as the stage maps count them
constexpr int kFramesToSettle = 240;  // past the level's black cover and its start
constexpr int kBossFramesToSettle = 600;
double sdlSeconds = 0;

wisp::HeadlessOptions options() {
    wisp::HeadlessOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.assetRoot = WOBBET_BENCH_ASSETS;
    o.quiet = true;
    return o;
}

void freshSettings() {
    const std::string path =
        (std::filesystem::temp_directory_path() / "wobbet-bench-frame-settings.txt").string();
    std::error_code ec;
    std::filesystem::remove(path, ec);
    wisp::SettingsStore::shared().setPath(path);
}

// Starts level 1, lets it settle, pauses it: mainLoop then only draws.
void settle(wisp::HeadlessRunner& runner, GameApplication& app, int level = kLevelOne) {
    app.setFirstScene([level] { return levelSceneFor(level); });
    runner.launch(app);
    // The boss level first shows its movie.
    runner.runFrames(level == kBossLevel ? kBossFramesToSettle : kFramesToSettle);
    wisp::Director::shared().pause();
}

void BM_Level1Frame_SdlSoftware(benchmark::State& state) {
    freshSettings();
    wisp::HeadlessRunner runner(options());
    GameApplication app;
    settle(runner, app);
    auto start = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (auto _ : state) {
        wisp::Director::shared().mainLoop(0);
        ++n;
    }
    sdlSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
}
BENCHMARK(BM_Level1Frame_SdlSoftware)->Unit(benchmark::kMillisecond);

void levelFrameEs2Mesa(benchmark::State& state, int level) {
    std::string why;
    auto gl = wisp::OffscreenGl::create(kWidth, kHeight, &why);
    if (!gl) {
        state.SkipWithError(("no off-screen ES 2 context: " + why).c_str());
        return;
    }
    auto device = wisp::GlesDevice::create(kWidth, kHeight, &why);
    if (!device) {
        state.SkipWithError(why.c_str());
        return;
    }
    freshSettings();
    {
        wisp::HeadlessRunner runner(options());
        wisp::Director::shared().setDevice(device.get());  // every texture is made on the ES 2 device
        GameApplication app;
        settle(runner, app, level);
        auto start = std::chrono::steady_clock::now();
        int64_t n = 0;
        for (auto _ : state) {
            wisp::Director::shared().mainLoop(0);
            glFinish();
            ++n;
        }
        const double es2 =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
        if (sdlSeconds > 0) state.counters["ratio_to_sdl"] = es2 / sdlSeconds;
        state.SetLabel(gl->renderer());
    }  // the runner empties the caches while the ES 2 device is still the director's
}
void BM_Level1Frame_Es2Mesa(benchmark::State& state) { levelFrameEs2Mesa(state, kLevelOne); }
BENCHMARK(BM_Level1Frame_Es2Mesa)->Unit(benchmark::kMillisecond);

// The boss level, the busiest screen, on the same device (beside the web build's page benchmark).
void BM_BossFrame_Es2Mesa(benchmark::State& state) { levelFrameEs2Mesa(state, kBossLevel); }
BENCHMARK(BM_BossFrame_Es2Mesa)->Unit(benchmark::kMillisecond);

}  // namespace
