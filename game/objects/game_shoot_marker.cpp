/*
 * Shows an aiming marker, places it through its body and ends it either at once or by a fade.
 * While `fading` is set, `updateCompleted` leaves the hiding to the fade's last action, whereas
 * `updatePosition` cuts the fade short.
 */
#include "objects/game_shoot_marker.h"

#include "core/action.h"
#include "core/create.h"

GameShootMarker* GameShootMarker::create() {
    auto* m = new GameShootMarker();
    return wisp::finishCreate(m, m->init());
}

void GameShootMarker::updatePosition(wisp::Vec2 point, float angle) {
    // Stopping the actions also drops the closing callback, so the opacity and tint it would have
    // restored are reset here.
    if (sprite && fading) {
        sprite->stopAllActions();
        sprite->setOpacity(255);
        sprite->setColor({255, 255, 255});
    }
    fading = false;
    if (sprite) sprite->setVisible(true);
    // Box2D works in metres: x = 84 points becomes 84 / 42 = 2.
    if (body) body->SetTransform(b2Vec2(point.x / kPointsPerMetre, point.y / kPointsPerMetre), angle);
}

void GameShootMarker::updateCompleted() {
    if (fading) return;
    if (sprite && sprite->isVisible()) sprite->setVisible(false);
}

void GameShootMarker::fadeOut(float seconds, wisp::Color3B tint) {
    if (!sprite) return;
    fading = true;
    sprite->stopAllActions();
    sprite->setVisible(true);
    // A fade restarted halfway begins from full opacity again.
    sprite->setOpacity(255);
    sprite->setColor(tint);
    wisp::RefPtr<GameShootMarker> self(this);  // the action ends with the sprite, or runs this
    sprite->runAction(
        wisp::Sequence::create({wisp::FadeTo::create(seconds, 0), wisp::CallFunc::create([self] {
                                    self->fading = false;
                                    if (!self->sprite) return;
                                    self->sprite->setVisible(false);
                                    self->sprite->setOpacity(255);
                                    self->sprite->setColor({255, 255, 255});
                                })}));
}
