/*
 * Idles a star by re-arming a short animation, then plays one collect or break run. Both endings
 * share `finished`, so the first call wins, and both stop the idle before playing.
 */
#include "objects/game_star.h"

#include "core/action.h"
#include "core/create.h"
#include "objects/object_anim.h"

GameStar* GameStar::create(int index) {
    auto* s = new GameStar(index);
    return wisp::finishCreate(s, s->init());
}

GameStar::~GameStar() {
    // The idle loop calls back into this star; stop it with the star.
    if (wisp::Node* child = object_anim::animatedChild(root_.get())) child->stopAllActions();
}

wisp::Sprite* GameStar::starSprite() { return object_anim::heldChild(sprite, root_); }

void GameStar::animateStar() {
    // Tests `sprite` itself, because starSprite() falls back to the held root; once the level
    // clears `sprite`, the next callback ends the loop.
    if (!sprite) return;
    wisp::Sprite* star = starSprite();
    if (!star) return;
    wisp::Animation* a = wisp::Animation::create();
    // Two units of 0.05 s make each idle pass last 0.1 s.
    object_anim::appendFrame(a, "stars_00000.png", 2);
    a->setDelayPerUnit(0.05f);
    wisp::Animate* idle = wisp::Animate::create(a);
    if (!idle) return;  // no frame: a loop of nothing would never end
    star->runAction(wisp::Sequence::create({idle, wisp::CallFunc::create([this] { animateStar(); })}));
}

void GameStar::animateAte() {
    if (finished) return;
    finished = true;
    wisp::Sprite* star = starSprite();
    if (!star) return;
    // Also drops the pending callback, which would start the idle again over these frames.
    star->stopAllActions();
    object_anim::play(star, wisp::Animation::createFromPattern("stars_%05d.png", 2, 20, 0.03f));
}

void GameStar::animateBroken() {
    if (finished) return;
    finished = true;
    wisp::Sprite* star = starSprite();
    if (!star) return;
    star->stopAllActions();
    object_anim::play(star, wisp::Animation::createFromPattern("stars_broken_%05d.png", 0, 5, 0.03f));
}

void GameStar::pause() {
    if (wisp::Sprite* star = starSprite()) star->pause();
}

void GameStar::resume() {
    if (wisp::Sprite* star = starSprite()) star->resume();
}
