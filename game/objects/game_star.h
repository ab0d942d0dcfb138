// GameStar: a collectable star. It idles until the hero eats it or an enemy
// or a ball breaks it; the level sets `eaten` or `broken` (never both) and
// then plays the one-shot collect or break frames. Whichever starts first
// sets `finished` and the other does nothing afterwards.
#pragma once

#include "base/ref.h"
#include "objects/game_object.h"

namespace wisp {
class Sprite;
}

class GameStar : public GameObject {
public:
    static GameStar* create(int index = -1);
    ~GameStar() override;

    /// Idle loop on the animated child (tag 0) while `sprite` exists.
    void animateStar();
    /// Collected by the hero: the star frames 2 to 20, once.
    void animateAte();
    /// Broken first by an enemy or a ball: the broken frames, once.
    void animateBroken();

    void pause();
    void resume();

    int index = -1;  // creator's running number
    bool eaten = false;
    bool broken = false;
    bool finished = false;  // the collect or break frames have started

private:
    explicit GameStar(int i) : index(i) {}
    wisp::Sprite* starSprite();

    wisp::RefPtr<wisp::Node> root_;
};
