// TouchDispatcher: turns host touch events into layer calls (rules in layer.h).
//
// The host reports, per event, a phase and the fingers it concerns with their
// ids and design-point locations. The dispatcher keeps one Touch per finger
// in flight, finds the touch-enabled layers of the running scene (front
// first) and delivers. Unknown ids in moved/ended/cancelled events and
// repeated began events for a finger already down are ignored, so a
// confused host cannot make a layer see a touch end twice.
#pragma once

#include "base/geometry.h"
#include "core/layer.h"

#include <map>
#include <vector>

namespace wisp {

class Scene;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchInput {
    int id = 0;
    Vec2 location;  ///< design points
};

class TouchDispatcher {
public:
    /// Delivers one event to the layers of `scene` (null: only bookkeeping).
    void dispatch(Scene* scene, TouchPhase phase, const std::vector<TouchInput>& inputs);
    /// Calls onBackKey on every keypad-enabled layer of `scene`, front first.
    void dispatchBackKey(Scene* scene);
    /// Where the touch `id` in flight was last, or (0, 0) for none.
    Vec2 location(int id) const;
    /// Calls onPauseKey on every keypad-enabled layer of `scene`, front first.
    void dispatchPauseKey(Scene* scene);
    /// Forgets every touch in flight (scene changes, tests).
    void reset();
    /// Fingers down right now.
    std::size_t touchesInFlight() const { return touches_.size(); }

private:
    struct Live {
        RefPtr<Touch> touch;
        std::vector<RefPtr<Layer>> claimedBy;  // OneByOne layers that wanted it
        bool swallowed = false;
    };
    std::map<int, Live> touches_;
};

}  // namespace wisp
