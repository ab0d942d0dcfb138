// The SDL software renderer's picture of the frame the JVM test of the phone
// library reads back: the same start (fresh settings, seed 1, 960 x 640,
// English), the same frames to the title, the same tap on PLAY, the same
// frames after it.
//   phone_reference OUT.png SETTINGS_FILE FRAMES_TO_TITLE FRAMES_AFTER_PLAY
#include "app/game_application.h"
#include "backend/headless_runner.h"
#include "io/settings_store.h"
#include "scenes/language.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: phone_reference OUT.png SETTINGS_FILE FRAMES_TO_TITLE FRAMES_AFTER_PLAY\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::remove(argv[2], ec);
    wisp::SettingsStore::shared().setPath(argv[2]);
    language::setLocale("en");
    wisp::HeadlessOptions options;
    options.seed = 1;
    wisp::HeadlessRunner runner(options);
    if (!runner.hasDevice()) {
        std::fprintf(stderr, "phone_reference: %s\n", runner.error().c_str());
        return 1;
    }
    GameApplication app;
    runner.launch(app);
    runner.runFrames(std::atoi(argv[3]));
    runner.tap({240, 66}, 1);
    runner.runFrames(std::atoi(argv[4]));
    if (!runner.screenshot(argv[1])) {
        std::fprintf(stderr, "phone_reference: %s\n", runner.error().c_str());
        return 1;
    }
    return 0;
}
