// FingerGate: which of a touch screen host's finger reports reach the game.
//
// The phone and the browser page report fingers by their own ids in window
// pixels. The game sees only whole gestures: a press of an id already down, or
// a move or lift of one that is not, is refused and told to the host (which
// says so its own way). A finger that comes down in a bar beside the design
// area touches nothing until it lifts, as a mouse press there (mouse_touches.h).
#pragma once

#include "core/touch_dispatcher.h"

#include <functional>
#include <set>
#include <vector>

namespace wisp {

struct HostFinger {
    int id = 0;
    Vec2 pixel;  ///< window pixels, top left origin
};

class FingerGate {
public:
    enum class Refusal { AlreadyDown, NotDown };
    using Refused = std::function<void(int id, Refusal why)>;

    /// Sends the fingers of `fingers` that belong to whole gestures to the running scene.
    void dispatch(TouchPhase phase, const std::vector<HostFinger>& fingers, const Refused& refused = {});

private:
    std::set<int> down_;
    std::set<int> offArea_;  // came down in a bar: ignored until they lift
};

}  // namespace wisp
