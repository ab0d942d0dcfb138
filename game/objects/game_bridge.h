// GameBridge: a bridge's pressure plate (kind BridgePlate) or its deck (kind
// Bridge). A deck's sink delay is 1 s from creation on. Shared behaviour:
// plated_fixture.h.
#pragma once

#include "objects/plated_fixture.h"

class GameBridge : public PlatedFixture {
public:
    /// A bridge piece with no running number (index -1).
    static GameBridge* create();
    /// A bridge piece with the creator's running number (also its node tag).
    static GameBridge* create(int index);

    /// Idle display of the plate.
    void animateBridgeButton() { showIdle("bridgePress_c%02d_"); }
    /// Idle display of the deck.
    void animateBridge() { showIdle("bridge_c%02d_"); }
    /// Plays the plate going down, once ever.
    void animateBridgeButton_Press() { press("bridgePress_c%02d_"); }
    /// Plays the deck opening, once ever; it sinks 1 s later.
    void animateBridge_Open() { open("bridge_c%02d_", 11); }

protected:
    explicit GameBridge(int number) : PlatedFixture(number, 1.0f) {}
};
