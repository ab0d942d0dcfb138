// The worst frame of every winning level solution, played as the desktop program plays it:
// the desktop host installed, its records and the settings in a fresh private folder on disk
// (seeded with the file's setting lines), no picture and no sound. A frame is everything the
// host's loop does for it: the input of that frame, the director's frame, the settings commit.
// Timed from the level's first built frame to the end, so the win frame and its saves are in
// and the level's start-up is not. Reported per solution: worst_us, the frame number it was,
// and the mean; with --benchmark_repetitions the min and median of each.
#include "app/game_application.h"
#include "backend/headless_runner.h"
#include "core/director.h"
#include "desktop/desktop_host.h"
#include "io/settings_file.h"
#include "io/settings_store.h"
#include "platform/host.h"
#include "playback/screens.h"
#include "playback/session.h"
#include "replay_setup.h"
#include "scenes/level/game_area_2d.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using replaybench::levelBuilt;

void playSolution(benchmark::State& state, const std::string& path) {
    playback::ReplayFile file;
    playback::StartPoint start;
    if (!replaybench::loadJournal(state, path, &file, &start)) return;
    double worst = 0, sum = 0, worstFrame = 0;
    uint64_t timed = 0;
    for (auto _ : state) {
        char pattern[] = "/tmp/wobbet-bench-solution-XXXXXX";
        if (!mkdtemp(pattern)) {
            state.SkipWithError("no temporary folder");
            return;
        }
        std::string dir = pattern;
        {
            std::ofstream out(dir + "/settings.txt", std::ios::binary);
            out << wisp::formatSettingsText(file.header().settings);
        }
        wisp::SettingsStore::shared().setPath(dir + "/settings.txt");
        {
            platform::DesktopHost host(dir);
            platform::ScopedHost installed(&host);
            wisp::HeadlessRunner runner(replaybench::journalOptions(file, false));
            GameApplication app;
            app.setFrameHook([&host](float dt) { host.update(dt); });
            app.setFirstScene([start] { return playback::startScene(start); });
            runner.launch(app);
            playback::Session session(&file);
            uint64_t startFrames = 0;
            while (!levelBuilt() && startFrames < 600) {
                uint64_t ran = runner.play(session, 1);
                if (ran == 0) break;
                startFrames += ran;
            }
            for (;;) {
                auto t0 = std::chrono::steady_clock::now();
                uint64_t ran = runner.play(session, 1);
                auto t1 = std::chrono::steady_clock::now();
                if (ran == 0) break;
                double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
                if (us > worst) {
                    worst = us;
                    worstFrame = static_cast<double>(wisp::Director::shared().getFrameCount());
                }
                sum += us;
                ++timed;
            }
            if (session.failed()) state.SkipWithError(session.failure().c_str());
            runner.shutDown();
        }
        wisp::SettingsStore::shared().setPath(dir + "/other.txt");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    state.counters["worst_us"] = worst;
    state.counters["worst_frame"] = worstFrame;
    state.counters["mean_us"] = timed ? sum / static_cast<double>(timed) : 0;
}

double smallest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

const bool registered = [] {
    std::vector<fs::path> files;
    for (const auto& e :
         fs::directory_iterator(std::string(WOBBET_SOURCE_DIR) + "/assets-src/levels/solutions")) {
        std::ifstream in(e.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("outcome=won") != std::string::npos) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files)
        benchmark::RegisterBenchmark(("WinningSolution/" + p.stem().string()).c_str(),
                                     [p](benchmark::State& s) { playSolution(s, p.string()); })
            ->Iterations(1)
            ->ComputeStatistics("min", smallest)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
