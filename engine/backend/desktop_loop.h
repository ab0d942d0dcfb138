// Desktop frame loop: the game in an SDL window.
//
// Opens a resizable window, installs the SDL2_mixer audio service, starts
// the application, and runs frames paced by the director's animation
// interval until the director ends (closing the window ends it). Each frame
// ends with the settings store's coalesced write. Input mapping (see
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

#include <string>

namespace wisp {

struct DesktopOptions {
    int width = 960;  ///< window size in screen units
    int height = 640;
    bool fullscreen = false;
    std::string title = "Wobbet Adventure";
    /// The asset root; empty: the locator's own choice (--assets, $WOBBET_ASSETS, ...).
    std::string assetRoot;
};

/// Runs `app` in a window until the director ends; returns the process exit code.
int runDesktop(Application& app, const DesktopOptions& options);

}  // namespace wisp
