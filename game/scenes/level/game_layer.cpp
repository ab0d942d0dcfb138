/*
 * Runs the plain layer drawing, then hands the same render queue to the level if one is set.
 */
#include "scenes/level/game_layer.h"

#include "core/create.h"
#include "scenes/level/game_area_2d.h"

GameLayer* GameLayer::create() {
    auto* l = new GameLayer();
    return wisp::finishCreate(l, l->init());
}

void GameLayer::draw(wisp::RenderQueue& queue) {
    wisp::Layer::draw(queue);
    if (gameArea) gameArea->drawLayer(queue);
}
