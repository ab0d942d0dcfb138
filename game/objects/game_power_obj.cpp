/*
 * Runs an endless decoration loop with a randomly chosen artwork and speed. The child is reached
 * through a held root, so pausing and teardown still find it once `sprite` is cleared.
 */
#include "objects/game_power_obj.h"

#include "core/action.h"
#include "core/create.h"
#include "objects/object_anim.h"

GamePowerObj::GamePowerObj(int i) : index(i), variant(object_anim::randomRemainder()) {}

GamePowerObj* GamePowerObj::create(int index) {
    auto* o = new GamePowerObj(index);
    return wisp::finishCreate(o, o->init());
}

GamePowerObj::~GamePowerObj() {
    stopAllActions();
    object_anim::tearDown(root_.get());
    removeAllChildren();
}

void GamePowerObj::animatePowerObj() {
    wisp::Sprite* child = object_anim::heldChild(sprite, root_);
    if (!child) return;
    const char* pattern = variant == 0 ? "senseArea_power_typeA_%05d.png" : "senseArea_power_typeB_%05d.png";
    // The remainder shifts the base by one step either way: 0.02, 0.03 or 0.04 s for variant 0,
    // and 0.03, 0.04 or 0.05 s otherwise.
    frameDelay = (variant == 0 ? 0.03f : 0.04f) + static_cast<float>(object_anim::randomRemainder()) * 0.01f;
    wisp::Animate* loop =
        wisp::Animate::create(wisp::Animation::createFromPattern(pattern, 0, 5, frameDelay));
    if (loop) child->runAction(wisp::RepeatForever::create(loop));
}

void GamePowerObj::pause() {
    if (wisp::Sprite* child = object_anim::heldChild(sprite, root_)) child->pause();
}

void GamePowerObj::resume() {
    if (wisp::Sprite* child = object_anim::heldChild(sprite, root_)) child->resume();
}
