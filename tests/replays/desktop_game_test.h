// The whole game headless, as the desktop program runs it: the desktop host installed, settings
// in a private folder, no picture and no sound.
#pragma once

#include "app/game_application.h"
#include "backend/headless_runner.h"
#include "desktop/desktop_host.h"
#include "io/settings_store.h"
#include "platform/host.h"
#include "playback/screens.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace desktop_game_test {

constexpr int kFramesPerSecond = 60;

inline std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DesktopGameTest : public ::testing::Test {
protected:
    /// The settings file is the private folder's; a test may seed it before `launch`.
    void SetUp() override { wisp::SettingsStore::shared().setPath(dir_.file("settings.txt")); }
    void TearDown() override {
        if (runner_) runner_->shutDown();
        runner_.reset();
    }

    /// Starts the game at `start`.
    void launch(const playback::StartPoint& start) {
        wisp::HeadlessOptions options;
        options.quiet = true;
        options.render = false;
        runner_ = std::make_unique<wisp::HeadlessRunner>(options);
        app_.setFrameHook([this](float dt) { host_.update(dt); });
        app_.setFirstScene([start] { return playback::startScene(start); });
        ASSERT_TRUE(runner_->launch(app_));
    }

    TempDir dir_;
    platform::DesktopHost host_{dir_.path()};
    platform::ScopedHost installedHost_{&host_};
    std::unique_ptr<wisp::HeadlessRunner> runner_;
    GameApplication app_;
};

}  // namespace desktop_game_test
