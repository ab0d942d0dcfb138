// What both replay benchmarks do before playing a journal: load it and its start point, and
// build the headless options from its header, as the desktop program's replay does.
#pragma once

#include "backend/headless_runner.h"
#include "playback/screens.h"
#include "playback/session.h"
#include "scenes/level/game_area_2d.h"

#include <benchmark/benchmark.h>

#include <string>

namespace replaybench {

inline bool levelBuilt() {
    GameArea2D* level = playback::runningLevel();
    return level && level->hero;
}

/// Loads `path` and parses its start; on failure skips the benchmark with the reason.
inline bool loadJournal(benchmark::State& state, const std::string& path, playback::ReplayFile* file,
                        playback::StartPoint* start) {
    std::string error;
    if (!playback::loadReplayFile(path, file, &error) ||
        !playback::parseStart(file->header().start, start, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

/// Quiet, seeded and sized as the journal was recorded.
inline wisp::HeadlessOptions journalOptions(const playback::ReplayFile& file, bool render) {
    wisp::HeadlessOptions options;
    options.quiet = true;
    options.render = render;
    options.width = static_cast<int>(file.header().windowSize.width);
    options.height = static_cast<int>(file.header().windowSize.height);
    options.seed = file.header().seed;
    return options;
}

}  // namespace replaybench
