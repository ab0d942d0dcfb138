// GamePointer: the mark at the spot the player tapped. Route planning moves
// it there and replays its short one-shot animation on the animated child
// (tag 0); its body has no fixture and only carries the place.
#pragma once

#include "base/geometry.h"
#include "base/ref.h"
#include "objects/game_object.h"

class GamePointer : public GameObject {
public:
    static GamePointer* create();
    ~GamePointer() override;

    /// The pointer frames 1 to 10, the last held two frames more, once.
    void animatePointer();
    /// Moves the pointer to `point` (level points), shows it and replays the animation.
    void resetAnimation(wisp::Vec2 point);

private:
    GamePointer() = default;
    wisp::RefPtr<wisp::Node> root_;
};
