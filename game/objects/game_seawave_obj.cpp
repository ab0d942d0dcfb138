/*
 * Loops a wave decoration forever, drawing the artwork once and the frame time at every start.
 * Pause and resume act on the child that carries the loop, not on this node.
 */
#include "objects/game_seawave_obj.h"

#include "core/action.h"
#include "core/create.h"
#include "objects/object_anim.h"

GameSeawaveObj::GameSeawaveObj(int i) : index(i), variant(object_anim::randomRemainder()) {}

GameSeawaveObj* GameSeawaveObj::create(int index) {
    auto* o = new GameSeawaveObj(index);
    return wisp::finishCreate(o, o->init());
}

GameSeawaveObj::~GameSeawaveObj() {
    stopAllActions();
    object_anim::tearDown(root_.get());
    removeAllChildren();
}

// A loop already on the child is not stopped here, so start it once per child.
void GameSeawaveObj::animatePowerObj() {
    wisp::Sprite* child = object_anim::heldChild(sprite, root_);
    if (!child) return;
    const char* pattern = variant == 0 ? "wave5_%05d.png" : "wave6_%05d.png";
    // Gives 0.06, 0.07 or 0.08 s per frame.
    frameDelay = 0.07f + static_cast<float>(object_anim::randomRemainder()) * 0.01f;
    wisp::Animate* loop =
        wisp::Animate::create(wisp::Animation::createFromPattern(pattern, 0, 50, frameDelay));
    if (loop) child->runAction(wisp::RepeatForever::create(loop));
}

void GameSeawaveObj::pause() {
    if (wisp::Sprite* child = object_anim::heldChild(sprite, root_)) child->pause();
}

void GameSeawaveObj::resume() {
    if (wisp::Sprite* child = object_anim::heldChild(sprite, root_)) child->resume();
}
