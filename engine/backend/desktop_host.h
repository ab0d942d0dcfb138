// DesktopHost: the game in an SDL window.
//
// Opens a resizable window, starts the application, and runs frames paced
// by the director's animation interval until the director ends (closing the
// window ends it). Input mapping:
//   - left mouse button: finger 0;
//   - right button, or Ctrl with the left button: finger 1 (a second finger);
//   - mouse wheel: a short two-finger pinch around the window centre;
//   - Escape: the back key; F11: fullscreen on/off.
// Minimising the window sends the application to the background; restoring
// it brings it back.
#pragma once

#include "core/application.h"

#include <string>

namespace wisp {

struct DesktopOptions {
    int width = 960;  ///< window size in screen units
    int height = 640;
    bool fullscreen = false;
    std::string title = "Wobbet Adventure";
    /// Where image assets live; empty: $WOBBET_ASSETS if set, else names are paths.
    std::string assetRoot;
};

/// Runs `app` in a window until the director ends; returns the process exit code.
int runDesktop(Application& app, const DesktopOptions& options);

}  // namespace wisp
