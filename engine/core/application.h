// Application: the seam between a host and the game.
//
// A host (the desktop program, the phone bridge, the headless runner) owns
// the window and the frame loop. It calls `launch` once when drawing is
// possible, then `Director::mainLoop` every frame, and relays the operating
// system's background and foreground moves. The game implements this class;
// the engine never names the game.
#pragma once

namespace wisp {

class Application {
public:
    virtual ~Application() = default;
    /// Configures the director and runs the first scene; false aborts start-up.
    virtual bool launch() = 0;
    /// The host went to the background (the game should pause).
    virtual void enteredBackground() {}
    /// The host is coming back.
    virtual void willEnterForeground() {}
};

}  // namespace wisp
