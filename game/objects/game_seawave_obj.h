// GameSeawaveObj: the looping wave decoration drawn on a sea area; like the
// power decoration it picks one of two artworks at construction and a
// slightly different frame time whenever its loop starts.
#pragma once

#include "base/ref.h"
#include "objects/game_object.h"

class GameSeawaveObj : public GameObject {
public:
    static GameSeawaveObj* create(int index = -1);
    ~GameSeawaveObj() override;

    /// Loops the wave frames forever on the animated child (tag 0).
    void animatePowerObj();

    void pause();
    void resume();

    int index = -1;
    int variant = 0;       // 0: first artwork, -1 or +1: the second
    float frameDelay = 0;  // seconds per frame of the loop last started

private:
    explicit GameSeawaveObj(int i);
    wisp::RefPtr<wisp::Node> root_;
};
