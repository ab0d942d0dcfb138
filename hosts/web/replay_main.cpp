// The web build's replay program, run by node: the same headless replays as the desktop
// program's --replay, through the same host services, so that its closing lines and hashes can
// be set beside the native ones. Files are node's own (the build maps node's file system in).
//
//   wobbet_replay.js [--start WHERE] [--replay FILE] [--frames N] [--check] [--no-render] [--assets DIR]
//                    [--settings FILE]
#include "app/game_application.h"
#include "core/director.h"
#include "desktop/host_rig.h"
#include "desktop/replay_command.h"
#include "io/asset_locator.h"
#include "io/settings_store.h"
#include "platform/host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    int frames = 0;  // all the file has, or the start-only default
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
    desktop::ReplayCommand replayCommand;
    if (std::string why; !replayCommand.parse(argc, argv, &why) || !replayCommand.active()) {
        std::fprintf(stderr,
                     "wobbet_replay: %s\nusage: wobbet_replay --replay FILE [--check] [--no-render]\n",
                     why.empty() ? "nothing to play" : why.c_str());
        return 2;
    }
    wisp::AssetLocator::shared().configureFromArgs(argc, argv);
    wisp::SettingsStore::shared().configureFromArgs(argc, argv);
    if (std::string why; !replayCommand.prepare(true, &why)) {
        std::fprintf(stderr, "wobbet_replay: %s\n", why.c_str());
        return 1;
    }
    // As the desktop program: records beside the (private) settings file, Escape's quit line.
    platform::HostRig rig([](const std::vector<std::string>&) {
        return true;  // no pages to open under node
    });
    GameApplication app;
    rig.hook(app);
    if (auto first = replayCommand.firstScene()) app.setFirstScene(first);
    return replayCommand.runHeadless(app, "", frames);
}
