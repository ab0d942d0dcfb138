/*
 * Filters host finger reports one by one, updating the down and off-area sets as it goes, then
 * sends the accepted ones to the director in a single dispatch.
 */
#include "backend/finger_gate.h"

#include "core/director.h"

namespace wisp {

void FingerGate::dispatch(TouchPhase phase, const std::vector<HostFinger>& fingers, const Refused& refused) {
    Director& director = Director::shared();
    std::vector<TouchInput> known;
    for (const HostFinger& f : fingers) {
        const bool isDown = down_.count(f.id) != 0;
        const Vec2 at = director.windowToDesign(f.pixel);
        // Only the press is tested against the design area; a finger already down may slide into a
        // bar and stay tracked.
        if (phase == TouchPhase::Began && !isDown && !director.showsDesignPoint(at)) {
            offArea_.insert(f.id);
            continue;
        }
        if (offArea_.count(f.id)) {
            if (phase != TouchPhase::Moved && phase != TouchPhase::Began) offArea_.erase(f.id);
            continue;
        }
        // A press needs an id that is up, any other phase one that is down. Because down_ changes
        // within the loop, an id pressed twice in one call is refused the second time.
        if (phase == TouchPhase::Began ? isDown : !isDown) {
            if (refused) refused(f.id, isDown ? Refusal::AlreadyDown : Refusal::NotDown);
            continue;
        }
        if (phase == TouchPhase::Began)
            down_.insert(f.id);
        else if (phase != TouchPhase::Moved)
            down_.erase(f.id);
        known.push_back({f.id, at});
    }
    if (!known.empty()) director.dispatchTouches(phase, known);
}

}  // namespace wisp
