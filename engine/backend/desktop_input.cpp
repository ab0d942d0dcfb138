/*
 * Routes window, key, mouse and finger events to the director, the mouse mapper or the life cycle.
 * handle() is the single entry; window events only set one of three flags and leave the decision
 * to windowState(). Touch-screen fingers and mouse buttons share one range of touch ids, which
 * freeTouchId() keeps from colliding.
 */
#include "backend/desktop_input.h"

#include "core/director.h"

namespace wisp {

namespace {
void sendFinger(TouchPhase phase, int id, Vec2 pixel) {
    Director& d = Director::shared();
    d.dispatchTouches(phase, {{id, d.windowToDesign(pixel)}});
}
}  // namespace

// Tries ids from 0 up and returns the first that neither the mouse nor a finger holds: with the
// mouse on 0 and a finger on 1, the next finger gets 2.
int DesktopInput::freeTouchId() const {
    for (int id = 0;; ++id) {
        bool taken = mouse_.isDown(id);
        for (const auto& [finger, held] : fingers_) taken = taken || held == id;
        if (!taken) return id;
    }
}

void DesktopInput::cancelTouches() {
    mouse_.cancelAll();
    // The map is emptied before anything is sent, so a handler that leads back here finds no
    // finger still held. lastPixel_ must stay until the loop ends, since each cancel is sent from
    // the finger's last position.
    auto held = std::move(fingers_);
    fingers_.clear();
    for (const auto& [finger, id] : held) sendFinger(TouchPhase::Cancelled, id, lastPixel_[finger]);
    lastPixel_.clear();
}

void DesktopInput::windowState() {
    bool away = minimized_ || hidden_ || unfocused_;
    // Touches are cancelled before the application hears of the background, and only on the way
    // in: losing focus and then being minimised cancels once.
    if (away && !lifecycle_.inBackground()) cancelTouches();
    // One flag is enough to be away, but all three must clear to return: a window restored without
    // focus stays in the background.
    if (away)
        lifecycle_.enterBackground();
    else
        lifecycle_.enterForeground();
}

DesktopAction DesktopInput::handle(const DesktopEvent& e) {
    using T = DesktopEvent::Type;
    Director& d = Director::shared();
    switch (e.type) {
        case T::Quit:
            d.end();
            break;
        case T::Minimized:
        case T::Restored:
            minimized_ = e.type == T::Minimized;
            windowState();
            break;
        case T::Hidden:
        case T::Shown:
            hidden_ = e.type == T::Hidden;
            windowState();
            break;
        case T::FocusLost:
        case T::FocusGained:
            unfocused_ = e.type == T::FocusLost;
            windowState();
            break;
        case T::Resized:
            return DesktopAction::WindowResized;
        case T::KeyDown:
            if (e.key == DesktopKey::Escape || e.key == DesktopKey::Back) d.dispatchBackKey();
            if (e.key == DesktopKey::Pause) d.dispatchPauseKey();
            if (e.key == DesktopKey::F11) return DesktopAction::ToggleFullscreen;
            break;
        case T::MouseDown:
            mouse_.press(e.button, e.pixel, e.ctrl);
            break;
        case T::MouseUp:
            mouse_.release(e.button, e.pixel);
            break;
        case T::MouseMove:
            mouse_.move(e.pixel);
            break;
        case T::Wheel:
            mouse_.wheel(e.wheelSteps, e.pixel);
            break;
        case T::FingerDown:
            if (fingers_.count(e.finger)) break;  // a repeated down: the finger is already known
            if (!d.showsDesignPoint(d.windowToDesign(e.pixel))) break;  // in a bar: nothing there
            fingers_[e.finger] = freeTouchId();
            lastPixel_[e.finger] = e.pixel;
            sendFinger(TouchPhase::Began, fingers_[e.finger], e.pixel);
            break;
        case T::FingerMove:
            // Unknown fingers are ignored: those that came down in a bar, and those cancelled when
            // the window went away but still on the glass.
            if (auto it = fingers_.find(e.finger); it != fingers_.end()) {
                lastPixel_[e.finger] = e.pixel;
                sendFinger(TouchPhase::Moved, it->second, e.pixel);
            }
            break;
        case T::FingerUp:
            if (auto it = fingers_.find(e.finger); it != fingers_.end()) {
                int id = it->second;
                // Forgotten before the end is sent, so the touch id is already free while the
                // scene handles it.
                fingers_.erase(it);
                lastPixel_.erase(e.finger);
                sendFinger(TouchPhase::Ended, id, e.pixel);
            }
            break;
    }
    return DesktopAction::None;
}

}  // namespace wisp
