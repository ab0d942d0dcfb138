// Desktop frame loop: the game in an SDL window.
//
// Opens a resizable window, installs the SDL2_mixer audio service, starts
// the application, and runs frames until the director ends (closing the
// window ends it). The game always steps by the same 1/60 s: real time
// accumulates and is spent in whole steps (a long stall is dropped, not
// caught up), so a session recorded here replays the same anywhere. The
// shared random source is seeded at start as the headless runner seeds it.
// Each frame ends with the settings store's coalesced write. Input mapping (see
// desktop_input.h):
//   - left mouse button: finger 0;
//   - right button, or Ctrl with the left button: finger 1 (a second finger);
//   - mouse wheel: a short two-finger pinch around the pointer;
//   - touch-screen fingers: touches;
//   - Escape: the back key; F11: fullscreen on/off.
// Minimising, hiding or leaving the window sends the application to the
// background; coming back brings it to the foreground (see app_lifecycle.h
// for what the engine does around the application's own handlers). On exit
// the settings are flushed and the audio service is ended before SDL goes.
#pragma once

#include "core/application.h"
#include "replay/input_feed.h"

#include <cstdint>
#include <functional>
#include <string>

namespace wisp {

struct DesktopOptions {
    int width = 960;  ///< window size in screen units
    int height = 640;
    bool fullscreen = false;
    std::string title = "Wobbet Adventure";
    /// The asset root; empty: the locator's own choice (--assets, $WOBBET_ASSETS, ...).
    std::string assetRoot;
    /// The shared random source's seed.
    uint64_t seed = 1;
    /// Called before every frame (a replay's events, a recording's queued host notifications);
    /// when it reports the session over, the loop ends. Not owned; null: none.
    InputFeed* feed = nullptr;
    /// Whether the window's mouse, keys, fingers and focus reach the game; off while watching a
    /// replay (closing the window, F11 and resizing still work).
    bool liveInput = true;
    /// Called once when the loop is about to stop, before the scene is torn down.
    std::function<void()> onEnding;
};

/// Runs `app` in a window until the director ends; returns the process exit code.
int runDesktop(Application& app, const DesktopOptions& options);

}  // namespace wisp
