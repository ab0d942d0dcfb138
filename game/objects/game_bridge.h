// GameBridge: a bridge's pressure plate (kind BridgePlate) or its deck (kind
// Bridge).
//
// Both start on a still frame of their colour ("c%02d" from `colorType`).
// Pressing a plate and opening a deck are one-shot: `activated` turns true and
// later calls do nothing. An opened deck sinks below the characters once
// `sinkDelay` (1 s from creation on) has run out; the level steps it with
// `stepSink`, which clears `activated` again.
#pragma once

#include "objects/fixture_frames.h"
#include "objects/game_object.h"

class GameBridge : public GameObject {
public:
    /// A bridge piece with no running number (index -1).
    static GameBridge* create();
    /// A bridge piece with the creator's running number (also its node tag).
    static GameBridge* create(int index);

    /// Idle display of the plate.
    void animateBridgeButton();
    /// Idle display of the deck.
    void animateBridge();
    /// Plays the plate going down, once ever.
    void animateBridgeButton_Press();
    /// Plays the deck opening, once ever; it sinks 1 s later.
    void animateBridge_Open();
    /// Counts an opened deck's sink delay down by `dt` s; when it runs out the visual root goes to
    /// z-order 0 in its parent and `activated` clears. True in the frame it sinks; plates never sink.
    bool stepSink(float dt);

    /// Holds or releases the animated child's actions and timers.
    void pause();
    void resume();

    int index = -1;               // the creator's running number
    bool activated = false;       // pressed, or opened and not yet sunk
    bool contactPressed = false;  // touched since the last collision pass
    int colorType = 0;            // art colour, shared by a plate and its deck
    float sinkDelay = 1.0f;       // seconds until an opened deck sinks

protected:
    explicit GameBridge(int number);

private:
    fixture_frames::HeldRoot root_;
    bool opened_ = false;  // the deck opened (plates stay false)
};
