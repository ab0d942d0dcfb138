// SimpleAnimObject: a sprite for indicators, badges and menu decorations.
// It drifts by `velocity` on every update, whatever the frame time, and
// offers the half-size hit rectangle the camera tests indicators with.
#pragma once

#include "base/geometry.h"
#include "render/sprite.h"

class SimpleAnimObject : public wisp::Sprite {
public:
    static SimpleAnimObject* create();

    bool init() override;
    /// Moves the sprite by `velocity` (one step per update, not scaled by dt).
    void update(float dt) override;

    /// Half the scaled content size, centred on the position (parent's space).
    wisp::Rect rect() const;

    int indicatorKind = -1;  // what its user recorded: an enemy or trap kind
    wisp::Vec2 velocity;     // points per update
    float spin = 0;          // smoothed rotation step of off-screen indicators, degrees
};
