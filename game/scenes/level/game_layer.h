// GameLayer: the level's drawing layer (aiming guide and the like). It
// draws like any layer, then lets its level draw on top.
#pragma once

#include "core/layer.h"

class GameArea2D;

class GameLayer : public wisp::Layer {
public:
    static GameLayer* create();
    void draw(wisp::RenderQueue& queue) override;

    /// The level that draws through this layer (not retained: the level owns the layer).
    GameArea2D* gameArea = nullptr;

protected:
    GameLayer() = default;
};
