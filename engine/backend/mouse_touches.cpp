/*
 * Turns mouse button, motion and wheel events into touch phases sent to the shared director. A
 * press picks a finger and records it per button, so that moves and the matching release or cancel
 * reach that same finger even if Ctrl has changed meanwhile. Both wheel forms end in one pinch
 * routine, which delivers a whole two-finger gesture within the call.
 */
#include "backend/mouse_touches.h"

#include "core/director.h"

#include <algorithm>

namespace wisp {

namespace {

void send(TouchPhase phase, int id, Vec2 pixel) {
    Director& d = Director::shared();
    d.dispatchTouches(phase, {{id, d.windowToDesign(pixel)}});
}

int slot(MouseButton b) { return b == MouseButton::Left ? 0 : b == MouseButton::Right ? 1 : -1; }

}  // namespace

void MouseTouches::press(MouseButton button, Vec2 pixel, bool ctrl) {
    int s = slot(button);
    if (s < 0) return;
    int id = button == MouseButton::Right || ctrl ? 1 : 0;
    // A finger has one holder at a time: once Ctrl+left has taken finger 1, a right press is
    // dropped and its release finds nothing to end.
    if (down_[id] || fingerOf_[s] >= 0) return;
    // Beside the design area (a bar of a window of another shape) there is nothing to press.
    Director& d = Director::shared();
    if (!d.showsDesignPoint(d.windowToDesign(pixel))) return;
    down_[id] = true;
    fingerOf_[s] = id;
    last_[id] = pixel;
    send(TouchPhase::Began, id, pixel);
}

void MouseTouches::move(Vec2 pixel) {
    for (int id : {0, 1}) {
        if (!down_[id]) continue;
        last_[id] = pixel;
        send(TouchPhase::Moved, id, pixel);
    }
}

void MouseTouches::cancelAll() {
    for (int& id : fingerOf_) {
        if (id < 0) continue;
        down_[id] = false;
        // No pointer position comes with a cancel, so the finger ends where it was last sent.
        send(TouchPhase::Cancelled, id, last_[id]);
        id = -1;
    }
}

void MouseTouches::release(MouseButton button, Vec2 pixel) {
    int s = slot(button);
    if (s < 0 || fingerOf_[s] < 0) return;
    int id = fingerOf_[s];
    fingerOf_[s] = -1;
    down_[id] = false;
    send(TouchPhase::Ended, id, pixel);
}

void MouseTouches::wheel(int steps) {
    Size design = Director::shared().getWinSize();
    pinch(steps, {design.width * 0.5f, design.height * 0.5f});
}

void MouseTouches::wheel(int steps, Vec2 pixel) { pinch(steps, Director::shared().windowToDesign(pixel)); }

void MouseTouches::pinch(int steps, Vec2 c) {
    if (steps == 0 || down_[0] || down_[1]) return;
    Director& d = Director::shared();
    // One step up widens the half-gap from 40 to 48 by way of 44; five steps down would reach 0,
    // so the floor of 5 keeps the fingers apart.
    float from = 40, to = std::max(5.0f, 40.0f + 8.0f * static_cast<float>(steps));
    float mid = (from + to) / 2;
    d.dispatchTouches(TouchPhase::Began, {{0, c - Vec2(from, 0)}, {1, c + Vec2(from, 0)}});
    d.dispatchTouches(TouchPhase::Moved, {{0, c - Vec2(mid, 0)}, {1, c + Vec2(mid, 0)}});
    d.dispatchTouches(TouchPhase::Moved, {{0, c - Vec2(to, 0)}, {1, c + Vec2(to, 0)}});
    d.dispatchTouches(TouchPhase::Ended, {{0, c - Vec2(to, 0)}, {1, c + Vec2(to, 0)}});
}

}  // namespace wisp
