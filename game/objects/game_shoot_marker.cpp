/*
 * Moves and shows an aiming mark through its body and hides it again when aiming ends.
 */
#include "objects/game_shoot_marker.h"

#include "core/create.h"

GameShootMarker* GameShootMarker::create() {
    auto* m = new GameShootMarker();
    return wisp::finishCreate(m, m->init());
}

void GameShootMarker::updatePosition(wisp::Vec2 point, float angle) {
    if (sprite) sprite->setVisible(true);
    // Box2D takes metres and radians, so only the point is scaled.
    if (body) body->SetTransform(b2Vec2(point.x / kPointsPerMetre, point.y / kPointsPerMetre), angle);
}

void GameShootMarker::updateCompleted() {
    if (sprite && sprite->isVisible()) sprite->setVisible(false);
}
