// GameGate: a gate's pressure plate (kind GatePlate) or its door (kind Wall).
//
// Both start on a still frame of their colour ("c%02d" from `colorType`).
// Pressing a plate and opening a door are one-shot: `activated` turns true and
// later calls do nothing. An opened door sinks below the characters once
// `sinkDelay` has run out (the level steps it with `stepSink`), which clears
// `activated` again; the door's body is gone by then.
#pragma once

#include "objects/fixture_frames.h"
#include "objects/game_object.h"

class GameGate : public GameObject {
public:
    /// A gate piece with no running number (index -1).
    static GameGate* create();
    /// A gate piece with the creator's running number (also its node tag).
    static GameGate* create(int index);

    /// Idle display of the plate.
    void animateGateButton();
    /// Idle display of the closed door.
    void animateGate();
    /// Plays the plate going down, once ever.
    void animateGateButton_Press();
    /// Plays the door opening, once ever; the door sinks 1 s later.
    void animateGate_Open();
    /// Counts an opened door's sink delay down by `dt` s; when it runs out the visual root goes to
    /// z-order 0 in its parent and `activated` clears. True in the frame it sinks; plates never sink.
    bool stepSink(float dt);

    /// Holds or releases the animated child's actions and timers.
    void pause();
    void resume();

    int index = -1;               // the creator's running number
    bool activated = false;       // pressed, or opened and not yet sunk
    bool contactPressed = false;  // touched since the last collision pass
    int colorType = 0;            // art colour, shared by a plate and its door
    float sinkDelay = 0.0f;       // seconds until an opened door sinks

protected:
    explicit GameGate(int number);

private:
    fixture_frames::HeldRoot root_;
    bool opened_ = false;  // the door opened (plates stay false)
};
