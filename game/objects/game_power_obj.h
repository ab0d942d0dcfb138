// GamePowerObj: the looping decoration drawn on a power area. Its artwork
// (one of two) is drawn at construction, and every start of its loop draws a
// slightly different frame time, so neighbouring decorations drift apart.
#pragma once

#include "base/ref.h"
#include "objects/game_object.h"

class GamePowerObj : public GameObject {
public:
    static GamePowerObj* create(int index = -1);
    ~GamePowerObj() override;

    /// Loops the power frames forever on the animated child (tag 0).
    void animatePowerObj();

    void pause();
    void resume();

    int index = -1;        // creator's running number
    int variant = 0;       // 0: first artwork, -1 or +1: the second
    float frameDelay = 0;  // seconds per frame of the loop last started

private:
    explicit GamePowerObj(int i);
    wisp::RefPtr<wisp::Node> root_;
};
