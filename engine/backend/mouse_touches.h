// MouseTouches: a mouse standing in for fingers on the desktop.
//
// The left button is finger 0; the right button, or the left button with
// Ctrl held, is finger 1, so two-finger gestures can be tried with one
// mouse. A wheel step is a short pinch of fingers 0 and 1 about the pointer
// (or the design centre; apart for a step up, together for a step down),
// sent only while no button is down. Positions come in window pixels and reach the running
// scene as design points through the director.
#pragma once

#include "base/geometry.h"

namespace wisp {

enum class MouseButton { Left, Right, Other };

class MouseTouches {
public:
    /// A button went down at `pixel`; `ctrl` tells whether Ctrl was held.
    void press(MouseButton button, Vec2 pixel, bool ctrl);
    /// The mouse moved: every finger held moves with it.
    void move(Vec2 pixel);
    /// A button came up: the finger it started ends there.
    void release(MouseButton button, Vec2 pixel);
    /// `steps` wheel notches (positive: away from the user), pinching about the design centre.
    void wheel(int steps);
    /// The same, pinching about the pointer at `pixel`.
    void wheel(int steps, Vec2 pixel);
    /// Cancels every finger a button holds (the window lost the user mid-press; the button's
    /// release may never come).
    void cancelAll();
    /// Whether finger `id` (0 or 1) is held by a button.
    bool isDown(int id) const { return id >= 0 && id < 2 && down_[id]; }

private:
    void pinch(int steps, Vec2 centre);  // centre in design points

    bool down_[2] = {false, false};
    int fingerOf_[2] = {-1, -1};  // per button (left, right), the finger it holds
    Vec2 last_[2];                // per finger, where it was last sent
};

}  // namespace wisp
