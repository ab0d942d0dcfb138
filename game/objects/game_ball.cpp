/*
 * Turns the ball's events into frame animations on its child sprite, and into the flags and
 * `lifeTime` that the level goes by. Rolling keeps itself going through a callback at the end of
 * each pass. The falling, melting and boss reactions clear the child's actions first, which ends
 * that loop; the sea drop shrinks the ball while it may still be rolling. Where a reaction sets
 * state, it does so before looking up the child, so a ball without one still runs out.
 */
#include "objects/game_ball.h"

#include "core/action.h"
#include "core/create.h"
#include "objects/object_anim.h"

namespace {
constexpr float kFrameDelay = 0.04f;
}

GameBall* GameBall::create() {
    auto* b = new GameBall();
    return wisp::finishCreate(b, b->init());
}

GameBall::~GameBall() {
    stopAllActions();
    // The rolling loop calls back into this ball; it must not outlive it.
    object_anim::tearDown(root_.get());
    removeAllChildren();
}

wisp::Sprite* GameBall::ballSprite() { return object_anim::heldChild(sprite, root_); }

void GameBall::stopBody() {
    if (!body) return;
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAngularVelocity(0);
}

void GameBall::animateBall() {
    if (hitBoss) return;
    wisp::Sprite* ball = ballSprite();
    if (!ball) return;
    wisp::Animate* roll =
        wisp::Animate::create(wisp::Animation::createFromPattern("Ball_%05d.png", 0, 8, kFrameDelay));
    if (!roll) return;  // no frames: a loop of nothing would never end
    // The callback is the last step of the same sequence, so stopping the child's actions also
    // cancels the next pass.
    ball->runAction(wisp::Sequence::create({roll, wisp::CallFunc::create([this] { animateBall(); })}));
}

void GameBall::animateStop() {
    if (stopped) return;
    stopped = true;
    // This runs on the root, so clearing the child's actions below does not cut it short.
    if (sprite) sprite->runAction(wisp::ScaleTo::create(0.2f, 1.0f));
    wisp::Sprite* ball = ballSprite();
    if (!ball) return;
    ball->stopAllActions();
    object_anim::play(ball, wisp::Animation::createFromPattern("Ball_falling_%05d.png", 0, 13, kFrameDelay));
}

void GameBall::animateCompleted() {
    wisp::Sprite* ball = ballSprite();
    if (!ball) return;
    ball->stopAllActions();
    object_anim::play(ball, wisp::Animation::createFromPattern("Ball_melt_%05d.png", 0, 18, 0.01f));
}

void GameBall::animateDropToSea() {
    finishing = true;
    lifeTime = 1.0f;
    wisp::Sprite* ball = ballSprite();
    if (!ball) return;
    // Delay and shrink take 0.1 + 0.4 = 0.5 s; the callback then sets `lifeTime` to 0, ahead of
    // the full second given above.
    ball->runAction(
        wisp::Sequence::create({wisp::Delay::create(0.1f), wisp::ScaleTo::create(0.4f, 0.0f),
                                wisp::CallFunc::create([this] { animateDropToSeaCompleted(); })}));
}

void GameBall::animateDropToSeaCompleted() {
    lifeTime = 0;
    if (!sprite) return;
    sprite->stopAllActions();
    sprite->setVisible(false);
}

void GameBall::animateHitBoss_Success() {
    // Comes before the `hitBoss` test, so a repeated contact still halts the body although it
    // replays nothing.
    stopBody();
    if (hitBoss) return;
    hitBoss = true;
    finishing = true;
    lifeTime = 2.0f;
    wisp::Sprite* ball = ballSprite();
    if (!ball) return;
    ball->stopAllActions();
    wisp::Animation* a = wisp::Animation::create();
    a->addFramesFromPattern("boss_melt_ball_%05d.png", 0, 6);
    object_anim::appendFrame(a, wisp::frameName("boss_melt_ball_%05d.png", 6), 7);
    a->addFramesFromPattern("boss_melt_ball_%05d.png", 7, 10);
    a->setDelayPerUnit(kFrameDelay);
    object_anim::play(ball, a);
}

void GameBall::animateHitBoss_Fail() {
    stopBody();
    if (hitBoss) return;
    // Both outcomes share this flag, so the first hit decides: a ball that failed cannot succeed
    // later.
    hitBoss = true;
    finishing = true;
    lifeTime = 1.0f;
    wisp::Sprite* ball = ballSprite();
    if (!ball) return;
    ball->stopAllActions();
    wisp::Animation* a = wisp::Animation::create();
    a->addFramesFromPattern("boss_hit_ball_%05d.png", 0, 5);
    object_anim::appendFrame(a, "boss_melt_ball_00010.png");
    a->setDelayPerUnit(kFrameDelay);
    object_anim::play(ball, a);
}

void GameBall::pause() {
    // The rolling pass, its callback and the sea shrink all run on the child, so holding it holds
    // them too.
    if (wisp::Sprite* ball = ballSprite()) ball->pause();
}

void GameBall::resume() {
    if (wisp::Sprite* ball = ballSprite()) ball->resume();
}
