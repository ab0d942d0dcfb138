// InputFeed: gives the game its input frame by frame in place of a person
// (a journal being replayed, a gesture script being played).
//
// The frame loop calls `feed` before every frame with the number of frames run
// so far. Touches and the back key go to the director; moves to the background
// and foreground go to the loop's `LifecycleSink`, so they take the same path
// as the host's own.
#pragma once

#include <cstdint>

namespace wisp {

class LifecycleSink {
public:
    virtual ~LifecycleSink() = default;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
};

class InputFeed {
public:
    virtual ~InputFeed() = default;
    /// Delivers what is due before frame `frame` runs; false once the session is over (nothing
    /// more is delivered and the frame is not run).
    virtual bool feed(uint64_t frame, LifecycleSink& lifecycle) = 0;
};

}  // namespace wisp
