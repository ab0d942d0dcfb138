// InputObserver: sees every input the game is handed, as it is handed over.
//
// An input journal records through it. The director reports touches, the back
// and pause keys and window sizes; the hosts' life-cycle code reports effective moves to
// the background and foreground; the program reports the host's notifications
// by name. Nothing here changes what the game receives.
#pragma once

#include "base/geometry.h"
#include "core/touch_dispatcher.h"

#include <string>
#include <vector>

namespace wisp {

class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void touches(TouchPhase phase, const std::vector<TouchInput>& touches) = 0;
    virtual void backKey() = 0;
    virtual void pauseKey() = 0;
    /// True: the application entered the background; false: it came back to the foreground.
    virtual void lifecycle(bool background) = 0;
    /// A notification from the host application, by the name the program gives it.
    virtual void host(const std::string& name) = 0;
    /// The window changed to `pixels`.
    virtual void windowSize(Size pixels) = 0;
};

}  // namespace wisp
