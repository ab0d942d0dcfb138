// Replay speed: the recorded level-1 session (tests/replays/level1_recorded.journal)
// played headless, with drawing off and on, as the desktop program replays it: from the
// journal's start, seed and window size, its setting lines written into a fresh private
// settings file for every iteration, and its closing line checked against its "expect" line
// (the label says what was replayed). Reported: frames per second, how many times
// faster than real time (60 frames a second) that is, the same with the level's start-up
// counted in, and the start-up itself. The goal is at
// least 50 times real time with drawing off, so that every level's solution replays
// in CI in well under a minute.
#include "app/game_application.h"
#include "backend/headless_runner.h"
#include "core/director.h"
#include "io/settings_file.h"
#include "io/settings_store.h"
#include "playback/screens.h"
#include "playback/session.h"
#include "replay_setup.h"
#include "scenes/level/game_area_2d.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string kJournal = std::string(WOBBET_SOURCE_DIR) + "/tests/replays/level1_recorded.journal";

using replaybench::levelBuilt;

void BM_ReplayLevelOne(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    playback::ReplayFile file;
    playback::StartPoint start;
    if (!replaybench::loadJournal(state, kJournal, &file, &start)) return;
    uint64_t frames = 0;
    uint64_t allFrames = 0;
    double seconds = 0, loading = 0;
    std::string closing;
    for (auto _ : state) {
        // A fresh store every time: what one iteration saved must not change the next one's play.
        char dir[] = "/tmp/wobbet-bench-XXXXXX";
        if (!mkdtemp(dir)) {
            state.SkipWithError("no temporary folder");
            return;
        }
        const std::string settings = std::string(dir) + "/settings.txt";
        std::ofstream(settings, std::ios::binary) << wisp::formatSettingsText(file.header().settings);
        wisp::SettingsStore::shared().setPath(settings);
        {
            wisp::HeadlessRunner runner(replaybench::journalOptions(file, draw));
            GameApplication app;
            app.setFirstScene([start] { return playback::startScene(start); });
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
            closing = session.closingLine(wisp::Director::shared().getFrameCount(), false);
            benchmark::DoNotOptimize(playback::playStateHash());
        }
        wisp::SettingsStore::shared().setPath(std::string(dir) + "/done.txt");
        std::filesystem::remove_all(dir);
    }
    std::string why;
    if (!playback::meetsExpectations(file.header().expect, closing, &why)) {
        state.SkipWithError(("the replay did not play as recorded: " + why).c_str());
        return;
    }
    state.SetLabel("replayed " + std::filesystem::path(kJournal).filename().string() + " from " +
                   file.header().start + " with its " + std::to_string(file.header().settings.size()) +
                   " setting line(s); closing line as expected");
    // Play after the level is built, and everything with the start-up counted in, as a fresh
    // process replaying one file pays it.
    state.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
    state.counters["x_real_time"] = static_cast<double>(frames) / 60.0 / seconds;
    state.counters["x_real_time_with_start"] = static_cast<double>(allFrames) / 60.0 / (seconds + loading);
    state.counters["start_ms"] = 1000.0 * loading / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_ReplayLevelOne)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
