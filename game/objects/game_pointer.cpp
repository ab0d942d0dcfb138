/*
 * Replays the tap mark at a new place: the body moves, the previous run stops, and the animation
 * starts afresh.
 */
#include "objects/game_pointer.h"

#include "core/create.h"
#include "objects/object_anim.h"

GamePointer* GamePointer::create() {
    auto* p = new GamePointer();
    return wisp::finishCreate(p, p->init());
}

GamePointer::~GamePointer() {
    stopAllActions();
    // Uses the held root, which stays reachable after the level clears `sprite`.
    object_anim::tearDown(root_.get());
    removeAllChildren();
}

void GamePointer::animatePointer() {
    wisp::Sprite* child = object_anim::heldChild(sprite, root_);
    if (!child) return;
    wisp::Animation* a = wisp::Animation::create();
    a->addFramesFromPattern("char_pointer%04d.png", 1, 10);
    // With all frames cached the run is 12 units of 0.021 s, about 0.25 s.
    object_anim::appendFrame(a, "char_pointer0010.png", 2);
    a->setDelayPerUnit(0.021f);
    object_anim::play(child, a);
}

void GamePointer::resetAnimation(wisp::Vec2 point) {
    // Box2D works in metres: 84 points become 2 m.
    if (body) body->SetTransform(b2Vec2(point.x / kPointsPerMetre, point.y / kPointsPerMetre), 0);
    if (wisp::Sprite* child = object_anim::heldChild(sprite, root_)) child->stopAllActions();
    if (sprite) sprite->setVisible(true);
    animatePointer();
}
