// PlatedFixture: what a gate and a bridge share. Each is built twice by the
// level, once as its pressure plate and once as the door or deck the plate
// opens, paired by node tag; both pieces start on a still frame of their
// colour ("c%02d" from `colorType`). Pressing a plate and opening a door or
// deck are one-shot: `activated` turns true and later calls do nothing. An
// opened door or deck sinks below the characters once `sinkDelay` has run out
// (the level steps it with `stepSink`), which clears `activated` again.
#pragma once

#include "objects/fixture_frames.h"
#include "objects/game_object.h"

class PlatedFixture : public GameObject {
public:
    /// Counts an opened piece's sink delay down by `dt` s; when it runs out the visual root goes to
    /// z-order 0 in its parent and `activated` clears. True in the frame it sinks; plates never sink.
    bool stepSink(float dt);

    /// Holds or releases the animated child's actions and timers.
    void pause();
    void resume();

    int index = -1;               // the creator's running number
    bool activated = false;       // pressed, or opened and not yet sunk
    bool contactPressed = false;  // touched since the last collision pass
    int colorType = 0;            // art colour, shared by a plate and what it opens
    float sinkDelay;              // seconds until an opened piece sinks

protected:
    PlatedFixture(int number, float initialSinkDelay);
    /// Shows frame 0 of `prefix` ("gatePress_c%02d_" formatted with the colour).
    void showIdle(const char* prefix);
    /// Plays the plate going down (frames 0 to 5 of `prefix`), once ever.
    void press(const char* prefix);
    /// Plays the opening (frames 0 to `lastFrame` of `prefix`), once ever; it sinks 1 s later.
    void open(const char* prefix, int lastFrame);

private:
    fixture_frames::HeldRoot root_;
    bool opened_ = false;  // the door or deck opened (plates stay false)
};
