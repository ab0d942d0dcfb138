// The headless runner that screen and level tests share: quiet, at the design
// size (a quarter of the pixels of the default window to fill each frame), with
// the settings store moved to a file in the test's own folder.
#pragma once

#include "backend/headless_runner.h"
#include "io/settings_store.h"
#include "temp_dir.h"

#include <memory>

inline std::unique_ptr<wisp::HeadlessRunner> startScreenRunner(const TempDir& dir) {
    wisp::SettingsStore::shared().setPath(dir.file("settings.txt"));
    wisp::HeadlessOptions options;
    options.quiet = true;
    options.width = 480;
    options.height = 320;
    return std::make_unique<wisp::HeadlessRunner>(options);
}
