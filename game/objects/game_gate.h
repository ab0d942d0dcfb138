// GameGate: a gate's pressure plate (kind GatePlate) or its door (kind Wall).
// The door's body is gone by the time it sinks. Shared behaviour: plated_fixture.h.
#pragma once

#include "objects/plated_fixture.h"

class GameGate : public PlatedFixture {
public:
    /// A gate piece with no running number (index -1).
    static GameGate* create();
    /// A gate piece with the creator's running number (also its node tag).
    static GameGate* create(int index);

    /// Idle display of the plate.
    void animateGateButton() { showIdle("gatePress_c%02d_"); }
    /// Idle display of the closed door.
    void animateGate() { showIdle("gateDoor_c%02d_"); }
    /// Plays the plate going down, once ever.
    void animateGateButton_Press() { press("gatePress_c%02d_"); }
    /// Plays the door opening, once ever; the door sinks 1 s later.
    void animateGate_Open() { open("gateDoor_c%02d_", 9); }

protected:
    explicit GameGate(int number) : PlatedFixture(number, 0.0f) {}
};
