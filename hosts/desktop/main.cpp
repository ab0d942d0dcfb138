// The desktop program: the game in a window, or headless for screenshots.
//
// Its options are listed in options.cpp (`wobbet --help`); the replay ones are read by
// replay_command.cpp.
//
// The host services (videos, links, scores) are the desktop stand-ins; their
// records live beside the settings file.
#include "app/game_application.h"
#include "audio/audio_service.h"
#include "backend/desktop_loop.h"
#include "backend/headless_runner.h"
#include "core/director.h"
#include "desktop/host_rig.h"
#include "io/asset_locator.h"
#include "io/settings_store.h"
#include "options.h"
#include "platform/host.h"
#include "replay_command.h"
#include "sample_screen.h"
#include "scenes/catalogue/level_s1_l01.h"
#include "scenes/language.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Printed after a refused argument.
const std::string kUsage = desktop::usageText();

int runHeadless(wisp::Application& app, const std::string& what, const std::string& screenshot, int frames) {
    wisp::HeadlessOptions options;
    wisp::HeadlessRunner runner(options);
    if (!runner.hasDevice()) {
        std::fprintf(stderr, "wobbet: no off-screen device: %s\n", runner.error().c_str());
        return 1;
    }
    if (!runner.launch(app)) {
        std::fprintf(stderr, "wobbet: start-up failed\n");
        return 1;
    }
    runner.runFrames(frames);
    if (!screenshot.empty() && !runner.screenshot(screenshot)) {
        std::fprintf(stderr, "wobbet: cannot write the screenshot: %s\n", runner.error().c_str());
        return 1;
    }
    std::printf("wobbet: ran %s headless for %d frames at %dx%d; screenshot: %s\n", what.c_str(), frames,
                options.width, options.height, screenshot.empty() ? "(none asked for)" : screenshot.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false, sample = false;
    std::string screenshot;
    int frames = 120;
    bool framesGiven = false;
    int level = 0;
    wisp::DesktopOptions window;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if ((a == "--settings" && (!hasValue || !*argv[i + 1])) || a == "--settings=") {
            // Taken as "no file given", it would play on the player's own save.
            std::fprintf(stderr, "wobbet: --settings needs a file name\n%s", kUsage.c_str());
            return 2;
        }
        if (a == "--headless")
            headless = true;
        else if (a == "--sample")
            sample = true;
        else if (a == "--screenshot" && hasValue)
            screenshot = argv[++i];
        else if (a == "--frames" && hasValue) {
            frames = std::max(1, std::atoi(argv[++i]));
            framesGiven = true;
        } else if (a == "--level" && hasValue)
            level = std::atoi(argv[++i]);
        else if (a == "--fullscreen")
            window.fullscreen = true;
        else if (a == "--language" && hasValue)
            language::setLocale(argv[++i]);
        else if (a == "--help") {
            std::printf("%s", kUsage.c_str());
            return 0;
        } else if (a == "--version") {
            std::printf("wobbet %s\n", WOBBET_VERSION);
            return 0;
        }
    }
    desktop::ReplayCommand replayCommand;
    if (std::string why; !replayCommand.parse(argc, argv, &why)) {
        std::fprintf(stderr, "wobbet: %s\n%s", why.c_str(), kUsage.c_str());
        return 2;
    }
    if (level != 0 && (level < 1 || level > 51)) {
        std::fprintf(stderr, "wobbet: --level takes a level from 1 to 51\n%s", kUsage.c_str());
        return 2;
    }
    const int levelNumber = level + 5;  // the game numbers its levels 6 to 56

    if (sample) {
        wobbet::SampleApplication app;
        return headless ? runHeadless(app, "the sample screen", screenshot, frames)
                        : wisp::runDesktop(app, window);
    }

    wisp::AssetLocator::shared().configureFromArgs(argc, argv);
    wisp::SettingsStore::shared().configureFromArgs(argc, argv);
    if (std::string why; replayCommand.active() && !replayCommand.prepare(headless, &why)) {
        std::fprintf(stderr, "wobbet: %s\n", why.c_str());
        return 1;
    }
    // Headless runs stay silent and repeatable; the window loop installs real sound itself.
    platform::HostRig rig;
    GameApplication app;
    rig.hook(app);
    std::string what = "the main menu";
    if (level != 0) {
        what = "level " + std::to_string(level);
        // Through the level's own class, as a stand starts it: its map, flags and quit target.
        // A level whose map is missing says so and goes back to its stage map.
        if (const LevelRow* row = levelRow(levelNumber);
            row && !wisp::AssetLocator::shared().exists(row->tileMap))
            std::fprintf(stderr, "wobbet: level %d has no map (%s); opening its stage map\n", level,
                         row->tileMap);
        app.setFirstScene([levelNumber] { return levelSceneFor(levelNumber); });
    }
    if (replayCommand.active()) {
        if (auto first = replayCommand.firstScene()) app.setFirstScene(first);
        return headless ? replayCommand.runHeadless(app, screenshot, framesGiven ? frames : 0)
                        : replayCommand.runWindow(app, window);
    }
    return headless ? runHeadless(app, what, screenshot, frames) : wisp::runDesktop(app, window);
}
