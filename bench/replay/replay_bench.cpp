// Replay speed: the recorded level-1 session (tests/replays/level1_recorded.journal)
// played headless, with drawing off and on. Reported: frames per second, how many times
// faster than real time (60 frames a second) that is, the same with the level's start-up
// counted in, and the start-up itself. The goal is at
// least 50 times real time with drawing off, so that every level's solution replays
// in CI in well under a minute.
#include "app/game_application.h"
#include "backend/headless_runner.h"
#include "core/director.h"
#include "io/settings_store.h"
#include "playback/screens.h"
#include "playback/session.h"
#include "scenes/level/game_area_2d.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string kJournal = std::string(WOBBET_SOURCE_DIR) + "/tests/replays/level1_recorded.journal";

bool levelBuilt() {
    GameArea2D* level = playback::runningLevel();
    return level && level->hero;
}

void BM_ReplayLevelOne(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    playback::ReplayFile file;
    std::string error;
    if (!playback::loadReplayFile(kJournal, &file, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    char dir[] = "/tmp/wobbet-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    uint64_t frames = 0;
    uint64_t allFrames = 0;
    double seconds = 0, loading = 0;
    for (auto _ : state) {
        std::filesystem::remove(std::string(dir) + "/settings.txt");
        wisp::SettingsStore::shared().setPath(std::string(dir) + "/settings.txt");
        wisp::HeadlessOptions options;
        options.quiet = true;
        options.render = draw;
        wisp::HeadlessRunner runner(options);
        GameApplication app;
        app.setFirstScene([] { return playback::startScene({playback::StartPoint::Kind::Level, 1}); });
        auto t0 = std::chrono::steady_clock::now();
        runner.launch(app);
        playback::Session session(&file);
        // Start-up: the level builds its map, objects and textures in its first frames.
        uint64_t startFrames = 0;
        while (!levelBuilt() && startFrames < 600) startFrames += runner.play(session, 1);
        auto t1 = std::chrono::steady_clock::now();
        uint64_t played = runner.play(session, UINT64_MAX);
        auto t2 = std::chrono::steady_clock::now();
        frames += played;
        allFrames += played + startFrames;
        loading += std::chrono::duration<double>(t1 - t0).count();
        seconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        benchmark::DoNotOptimize(playback::playStateHash());
    }
    std::filesystem::remove_all(dir);
    // Play after the level is built, and everything with the start-up counted in, as a fresh
    // process replaying one file pays it.
    state.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
    state.counters["x_real_time"] = static_cast<double>(frames) / 60.0 / seconds;
    state.counters["x_real_time_with_start"] = static_cast<double>(allFrames) / 60.0 / (seconds + loading);
    state.counters["start_ms"] = 1000.0 * loading / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_ReplayLevelOne)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
