// GameShootMarker: a marker of the aiming guide (the pull point or the
// launch target). It has a static body without fixture that only carries
// its place; the level's sprite sync draws the image there.
#pragma once

#include "base/geometry.h"
#include "objects/game_object.h"

class GameShootMarker : public GameObject {
public:
    static GameShootMarker* create();

    /// Shows the marker, whole and untinted, and moves its body to `point` (level points) turned by
    /// `angle` radians.
    void updatePosition(wisp::Vec2 point, float angle);
    /// Hides the marker (the aim ended); a marker fading out hides itself at the end of its fade.
    void updateCompleted();
    /// Shows the marker tinted `tint` and fades it out over `seconds`, then hides it (an aim let go
    /// without a throw).
    void fadeOut(float seconds, wisp::Color3B tint);

    bool fading = false;  // fadeOut is running

private:
    GameShootMarker() = default;
};
