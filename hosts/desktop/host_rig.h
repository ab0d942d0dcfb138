// HostRig: the desktop services a game program runs with, shared by the desktop
// program and the web build's replay program so their start-up cannot drift.
#pragma once

#include "app/game_application.h"
#include "core/director.h"
#include "desktop/desktop_host.h"
#include "desktop/movie_card.h"
#include "desktop/quit_guard.h"
#include "io/settings_store.h"
#include "platform/host.h"

#include <filesystem>
#include <string>
#include <utility>

namespace platform {

class HostRig {
public:
    /// Records beside the (private or player's) settings file; Escape warns once and a second
    /// press within two seconds saves and quits.
    explicit HostRig(DesktopHost::Launcher launcher = {})
        : host_(dataDir(), std::move(launcher)), quitGuard_([] {
              wisp::SettingsStore::shared().flush();
              wisp::Director::shared().end();
          }) {
        host_.setBackKeyHandler([this] { quitGuard_.backPressed(); });
    }

    /// Each frame: the host's own work, then the movie card follows the game.
    void hook(GameApplication& app) {
        app.setFrameHook([this](float dt) {
            host_.update(dt);
            movieCard_.sync();
        });
    }

private:
    static std::string dataDir() {
        std::string dir = std::filesystem::path(wisp::SettingsStore::shared().path()).parent_path().string();
        return dir.empty() ? "." : dir;
    }

    DesktopHost host_;
    QuitGuard quitGuard_;
    ScopedHost installed_{&host_};
    MovieCard movieCard_{host_};
};

}  // namespace platform
