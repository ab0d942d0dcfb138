// DesktopInput: what the desktop window's events mean to the game.
//
// The SDL loop translates each SDL event into a `DesktopEvent` (window
// pixels, no SDL types) and hands it here; everything that decides what an
// event does lives in this class, so tests drive it without a window:
//   - mouse buttons and wheel: through MouseTouches (left button finger 0,
//     right button or Ctrl+left finger 1, wheel a pinch about the pointer);
//   - touch-screen fingers: each finger gets the lowest touch id no finger
//     or mouse button holds, for as long as it is down;
//   - Escape (and a keyboard's Back key): the back key; P (and Pause): the
//     pause key; F11: fullscreen;
//   - the window minimised, hidden or unfocused: every finger held is
//     cancelled (its release may never reach us) and the application enters
//     the background (once); restored, shown and focused again: the
//     foreground;
//   - closing the window: the director ends at the next frame (its scene
//     exits and is cleaned up) and the host stops its loop.
// What only the host can do (toggle fullscreen, read the new window size)
// comes back as a `DesktopAction`.
#pragma once

#include "backend/app_lifecycle.h"
#include "backend/mouse_touches.h"

#include <cstdint>
#include <map>

namespace wisp {

enum class DesktopKey { Escape, Back, F11, Pause, Other };

struct DesktopEvent {
    enum class Type {
        Quit,
        Minimized,
        Restored,
        Hidden,
        Shown,
        FocusLost,
        FocusGained,
        Resized,
        KeyDown,
        MouseDown,
        MouseUp,
        MouseMove,
        Wheel,
        FingerDown,
        FingerMove,
        FingerUp,
    };
    Type type = Type::Quit;
    DesktopKey key = DesktopKey::Other;      ///< KeyDown
    MouseButton button = MouseButton::Left;  ///< MouseDown / MouseUp
    bool ctrl = false;                       ///< MouseDown: Ctrl held
    Vec2 pixel;                              ///< mouse and finger events: window pixels, y down
    int wheelSteps = 0;                      ///< Wheel: notches away from the user
    int64_t finger = 0;                      ///< finger events: the system's finger id
};

enum class DesktopAction { None, ToggleFullscreen, WindowResized };

class DesktopInput {
public:
    /// Sends life-cycle moves through `lifecycle` (not owned).
    explicit DesktopInput(AppLifecycle& lifecycle) : lifecycle_(lifecycle) {}

    /// Acts on one event; returns what the host still has to do.
    DesktopAction handle(const DesktopEvent& e);
    /// Number of touch-screen fingers down.
    size_t fingersDown() const { return fingers_.size(); }

private:
    void windowState();
    void cancelTouches();
    int freeTouchId() const;

    AppLifecycle& lifecycle_;
    MouseTouches mouse_;
    std::map<int64_t, int> fingers_;     // system finger id -> touch id
    std::map<int64_t, Vec2> lastPixel_;  // system finger id -> where it was last sent
    bool minimized_ = false, hidden_ = false, unfocused_ = false;
};

}  // namespace wisp
