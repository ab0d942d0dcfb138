// GameActor's animation catalogue: the idle loop, the warm-up, every hero
// action and every enemy reaction, with the state each one changes.
//
// [SECTIONS]
//   names        frame-name helpers
//   loop         animateActor, init_animation_set, init_animateSteady
//   hero poses   ready, hold, throw, jump, landing, no ball
//   outcomes     win, stage-map poses, hit by a ball, fast way, sea
//   enemies      suspicious, discover, lost sight, stunned, hit by a fly, catch
#include "objects/game_actor.h"

#include "core/action.h"
#include "core/director.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/animation.h"
#include "render/sprite.h"

#include <cstdio>

// --- names --------------------------------------------------------------------

namespace {

using Names = std::vector<std::string>;

template <class... A>
std::string fmt(const char* pattern, A... args) {
    char buf[160];
    std::snprintf(buf, sizeof buf, pattern, args...);
    return buf;
}

/// Appends name(n) for n = from..to, `times` times over, each number `each` times in a row.
template <class F>
void add(Names& out, int from, int to, F name, int times = 1, int each = 1) {
    for (int t = 0; t < times; ++t)
        for (int n = from; n <= to; ++n)
            for (int e = 0; e < each; ++e) out.push_back(name(n));
}

bool muted() { return progress::getBool(progress::key::MuteSound); }

constexpr const char* kSoundWalkHero = "Media/mp3/soundfx/actor/actor_01.mp3";
constexpr const char* kSoundReady = "Media/mp3/soundfx/actor/actor_03_04.mp3";
constexpr const char* kSoundThrow = "Media/mp3/soundfx/actor/actor_05.mp3";
constexpr const char* kSoundJump = "Media/mp3/soundfx/actor/actor_07.mp3";
constexpr const char* kSoundJumpArrived = "Media/mp3/soundfx/actor/actor_08.mp3";
constexpr const char* kSoundHitByBall = "Media/mp3/soundfx/actor/actor_12.mp3";
constexpr const char* kSoundNoBall = "Media/mp3/soundfx/actor/actor_13.mp3";
constexpr const char* kSoundCaught = "Media/mp3/soundfx/actor/actor_14.mp3";
constexpr const char* kSoundWalkFly = "Media/mp3/soundfx/bee/enemy3_01_02.mp3";
constexpr const char* kSoundWalkEnemy = "Media/mp3/soundfx/enemy/enemy_01_02.mp3";
constexpr const char* kSoundDiscoverActor = "Media/mp3/soundfx/enemy/enemy_05.mp3";
constexpr const char* kSoundDiscoverBall = "Media/mp3/soundfx/enemy/enemy_06.mp3";
constexpr const char* kSoundEnemyHitBall = "Media/mp3/soundfx/enemy/enemy_10.mp3";
constexpr const char* kSoundHitFlies = "Media/mp3/soundfx/enemy/enemy_11.mp3";
constexpr const char* kSoundSuspicious = "Media/mp3/soundfx/enemy/enemy_15.mp3";
constexpr const char* kSoundLostSight = "Media/mp3/soundfx/enemy/enemy_16.mp3";

}  // namespace

// --- loop -----------------------------------------------------------------------

void GameActor::animateActor() {
    if (wisp::Node* e = effectSprite(); e && e->isVisible()) e->setVisible(false);
    const bool moving = lastVelocity.length() != 0 || !waypoints.empty();
    const std::string w = faceWord(isEnemy() && chaseActorState >= 1);
    const char* word = w.c_str();
    const int k = actorKind;
    const bool fly = k == kKindFlyEnemy;
    const bool ground = isEnemy() && !fly;
    // The first pass after a reset has zero length, so a new state shows at once.
    auto passDelay = [this](float normal) {
        float d = animationReset ? 0.0f : normal;
        animationReset = false;
        return d;
    };

    Names names;
    float delay = 0;
    if (moving) {
        if (!muted()) {
            if (k == kKindHero && soundId(ActorSound::WalkHero) == 0)
                playSound(ActorSound::WalkHero, kSoundWalkHero, true);
            else if (isEnemy() && soundId(ActorSound::WalkEnemy) == 0)
                playSound(ActorSound::WalkEnemy, fly ? kSoundWalkFly : kSoundWalkEnemy, true);
        }
        idleMode = false;
        stopLoopCount = 0;
        delay = passDelay(0.02f);
        if (k == kKindHero)
            add(names, 0, 20, [&](int n) { return fmt("Char_%s_%05d.png", word, n); });
        else if (k == kKindFollower)
            add(names, 0, 20, [&](int n) { return fmt("follower_%s_%05d.png", word, n); });
        else if (fly)
            add(names, 0, 10, [&](int n) { return fmt("enemy%d_%s_%05d.png", k, word, n); });
        else if (ground)
            add(names, 1, 20, [&](int n) { return fmt("enemy%d_%s_%05d.png", k, word, n); });
    } else if (idleMode) {
        delay = passDelay(0.05f);
        const bool chasing = chaseActorState > 0 || chaseBallTag > 0;
        auto steady = [&](int n) { return fmt("enemy%d_steady_%05d.png", k, n); };
        if (k == kKindHero) {
            add(names, 1, 20, [](int n) { return fmt("char_steady%04d.png", n); });
        } else if (k == kKindFollower) {
            add(names, 0, 20, [](int n) { return fmt("follower_steady_%05d.png", n); });
        } else if (ground) {
            if (chasing) {
                add(names, 0, 19, [&](int n) { return fmt("enemy%d_stop_%s_%05d.png", k, word, n); });
            } else if (!idleIntroDone) {
                add(names, 0, 16, steady);
                idleIntroDone = true;
            } else {
                add(names, 14, 18, steady, 2);
            }
        } else if (fly) {
            if (chasing)
                add(names, 5, 10, [&](int n) { return fmt("enemy%d_%s_%05d.png", k, word, n); });
            else
                add(names, 0, 10, steady);
        }
    } else {
        // Just stopped: the stopping set a number of times, then idle.
        stopWalkSound();
        delay = passDelay(0.05f);
        int limit = 0;
        if (k == kKindHero) {
            add(names, 15, 20, [&](int n) { return fmt("Char_stop_%s_%05d.png", word, n); });
            limit = 15;
        } else if (k == kKindFollower) {
            add(names, 1, 20, [&](int n) { return fmt("follower_%s_%05d.png", word, n); });
            limit = 5;
        }
        if (stopLoopCount > limit) {
            init_animateSteady();
        } else {
            ++stopLoopCount;
            if (direction == kDown) init_animateSteady();
        }
        if (limit == 0) {
            animateActor();
            return;
        }
    }
    if (wisp::Sprite* b = bodySprite()) b->stopActionByTag(kLoopActionTag);
    runOnBody({frames(names, delay), call(&GameActor::animateActor)}, kLoopActionTag);
}

void GameActor::init_animation_set() {
    Names names;
    const int k = actorKind;
    auto warm = [&](const std::string& prefix, int last) {
        add(names, 0, last, [&](int n) { return fmt("%s%05d.png", prefix.c_str(), n); });
    };
    if (k == kKindHero) {
        for (const char* p : {"Char_jump_arrived_", "Char_ready_throw_down_", "Char_down_"}) warm(p, 3);
    } else if (k == kKindFollower) {
        warm("follower_down_", 5);
    } else if (k == kKindFlyEnemy) {
        warm(fmt("enemy%d_down_", k), 3);
    } else if (isEnemy()) {
        for (const char* p : {"enemy%d_stop_angry_down_", "enemy%d_discover_ball_down_",
                              "enemy%d_discover_actor_down_", "enemy%d_angry_down_", "enemy%d_down_"})
            warm(fmt(p, k), 3);
    }
    runOnBody({frames(names, 0.02f), call(&GameActor::animateActor)});
}

void GameActor::init_animateSteady() {
    suspicious = false;
    idleMode = true;
    stopLoopCount = 0;
    idleIntroDone = false;
}

// --- hero poses -------------------------------------------------------------------

void GameActor::animateReadyShoot(bool showFire) {
    if (readyShootActive) return;
    stopAllAnimations();
    playSound(ActorSound::Ready, kSoundReady);
    stopWalkSound();
    readyShootActive = true;
    showFireEffect = showFire;
    holdCount = 0;
    stopVelocity();
    const std::string w = faceWord(false);
    if (showFire) {
        if (auto* e = dynamic_cast<wisp::Sprite*>(effectSprite())) {
            placeEffect();
            e->setVisible(true);
            e->stopAllActions();
            Names fire;
            add(fire, 0, 9, [](int n) { return fmt("fire_%05d.png", n); });
            if (wisp::Action* a = wisp::RepeatForever::create(frames(fire, 0.03f))) e->runAction(a);
        }
    }
    Names names;
    add(names, 0, 19, [&](int n) { return fmt("Char_ready_throw_%s_%05d.png", w.c_str(), n); });
    runOnBody({frames(names, 0.01f), call(&GameActor::animateHoldReadyShoot)});
}

void GameActor::animateHoldReadyShoot() {
    if (showFireEffect) placeEffect();
    const std::string w = faceWord(false);
    const char* pattern =
        holdCount >= 4 ? "Char_ready_throw_%s_%05d_light.png" : "Char_ready_throw_%s_%05d.png";
    ++holdCount;
    Names names;
    add(names, 20, 29, [&](int n) { return fmt(pattern, w.c_str(), n); });
    runOnBody({frames(names, 0.03f), call(&GameActor::animateHoldReadyShoot)});
}

void GameActor::animateThrowShoot() {
    stopAllAnimations();
    stopSound(ActorSound::Ready);
    playSound(ActorSound::Throw, kSoundThrow);
    readyJumpActive = false;
    readyShootActive = false;
    canMove = true;
    hideEffect(true);
    const std::string w = faceWord(false);
    Names names;
    add(names, 0, 15, [&](int n) { return fmt("Char_throw_%s_%05d.png", w.c_str(), n); });
    runOnBody({frames(names, 0.015f), call(&GameActor::animateThrowShootCompleted)});
}

void GameActor::animateThrowShootInComplete() {
    stopAllAnimations();
    stopSound(ActorSound::Ready);
    stopWalkSound();
    readyJumpActive = false;
    readyShootActive = false;
    canMove = true;
    hideEffect(true);
    const std::string w = faceWord(false);
    Names names;
    add(
        names, 60, 73, [&](int n) { return fmt("Char_ready_throw_%s_%05d.png", w.c_str(), n); }, 1, 2);
    runOnBody({frames(names, 0.03f), call(&GameActor::animateThrowShootCompleted)});
}

void GameActor::animateThrowShootCompleted() {
    stopAllAnimations();
    canMove = true;
    hideEffect(true);
    idleMode = false;
    holdCount = 0;
    animateActor();
}

void GameActor::animateReadyJump() {
    if (readyJumpActive) return;
    stopAllAnimations();
    playSound(ActorSound::Ready, kSoundReady);
    stopWalkSound();
    readyJumpActive = true;
    holdCount = 0;
    canMove = false;
    stopVelocity();
    const std::string w = faceWord(false);
    Names names;
    add(names, 0, 19, [&](int n) { return fmt("Char_ready_jump_%s_%05d.png", w.c_str(), n); });
    runOnBody({frames(names, 0.01f), call(&GameActor::animateHoldReadyJump)});
}

void GameActor::animateHoldReadyJump() {
    canMove = false;
    const std::string w = faceWord(false);
    const char* pattern =
        holdCount >= 4 ? "Char_ready_jump_%s_%05d_light.png" : "Char_ready_jump_%s_%05d.png";
    ++holdCount;
    Names names;
    add(names, 20, 29, [&](int n) { return fmt(pattern, w.c_str(), n); });
    runOnBody({frames(names, 0.03f), call(&GameActor::animateHoldReadyJump)});
}

void GameActor::animateJumpInComplete() {
    stopAllAnimations();
    stopSound(ActorSound::Ready);
    stopWalkSound();
    readyJumpActive = false;
    readyShootActive = false;
    canMove = true;
    hideEffect(false);
    const std::string w = faceWord(false);
    Names names;
    add(
        names, 60, 73, [&](int n) { return fmt("Char_ready_jump_%s_%05d.png", w.c_str(), n); }, 1, 2);
    runOnBody({frames(names, 0.03f), call(&GameActor::animateJumpCompleted)});
}

void GameActor::animateJumpCompleted() {
    stopAllAnimations();
    canMove = true;
    hideEffect(true);
    idleMode = false;
    holdCount = 0;
    readyJumpActive = false;
    animateActor();
}

void GameActor::animateJump() {
    stopAllAnimations();
    playSound(ActorSound::Jump, kSoundJump);
    readyJumpActive = true;
    canMove = false;
    if (sprite) sprite->setVisible(true);
    removeAllWaypoints();
    stopVelocity();
    const std::string w = faceWord(false);
    Names names;
    add(names, 0, 6, [&](int n) { return fmt("Char_jump_%s_%05d.png", w.c_str(), n); });
    runForeverOnBody(names, 0.03f);
}

void GameActor::animateJumpArrived() {
    if (!readyJumpActive) return;
    stopAllAnimations();
    readyJumpActive = false;
    canMove = false;
    stopSound(ActorSound::Ready);
    playSound(ActorSound::JumpArrived, kSoundJumpArrived);
    if (sprite) sprite->setVisible(true);
    faceWord(false);
    Names names;
    add(names, 0, 4, [](int n) { return fmt("Char_jump_arrived_%05d.png", n); });
    runOnBody({frames(names, 0.05f), call(&GameActor::animateJumpArrivedCompleted)});
}

void GameActor::animateJumpArrivedCompleted() {
    removeAllWaypoints();
    stopVelocity();
    canMove = true;
    readyJumpActive = false;
    stopAllAnimations();
    animateActor();
}

void GameActor::animateNoBullet() {
    stopAllAnimations();
    playSound(ActorSound::NoBall, kSoundNoBall);
    stopSound(ActorSound::Ready);
    stopWalkSound();
    canMove = false;
    // The no-ball shrug ends the ready pose; a flag left set would block the next one.
    readyShootActive = false;
    holdCount = 0;
    if (sprite) sprite->setVisible(true);
    stopVelocity();
    hideEffect(true);
    faceWord(false);
    Names names;
    add(names, 0, 9, [](int n) { return fmt("Char_noBullet_%05d.png", n); });
    runOnBody({frames(names, 0.08f), call(&GameActor::animateNoBulletCompleted)});
}

void GameActor::animateNoBulletCompleted() {
    canMove = true;
    animateActor();
}

// --- outcomes -----------------------------------------------------------------------

void GameActor::animateWin() {
    stopAllAnimations();
    stopWalkSound();
    if (sprite) sprite->setVisible(true);
    stopVelocity();
    hideEffect(false);
    faceWord(false);
    Names names;
    if (actorKind == kKindFollower) {
        add(names, 0, 10, [](int n) { return fmt("follower_win_%05d.png", n); });
        runForeverOnBody(names, 0.04f);
        return;
    }
    add(names, 0, 31, [](int n) { return fmt("char_win_%05d.png", n); });
    runOnBody({frames(names, 0.04f)});
    if (sprite)
        sprite->runAction(
            wisp::Sequence::create({wisp::Delay::create(1.08f), call(&GameActor::animateWinCompleted)}));
}

void GameActor::animateWinCompleted() {
    if (!body) return;
    // Flung upwards off the screen.
    const float s = wisp::Director::shared().getContentScaleFactor();
    const b2Vec2 p = body->GetPosition();
    body->ApplyLinearImpulse(b2Vec2(p.x / kPointsPerMetre, (p.y + 1600 / s) / kPointsPerMetre), p, true);
}

void GameActor::animateWin_bigmap_in() {
    stopAllAnimations();
    stopWalkSound();
    stopVelocity();
    faceWord(false);
    Names names;
    add(names, 0, 24, [](int n) { return fmt("char_win_%05d.png", n); });
    add(names, 25, 34, [](int n) { return fmt("char_win_bigmap_in_%05d.png", n); });
    runOnBody({frames(names, 0.04f)});
}

void GameActor::animateDisappointedLoop() {
    stopAllAnimations();
    canMove = false;
    if (sprite) sprite->setVisible(true);
    stopVelocity();
    hideEffect(true);
    faceWord(false);
    Names names;
    add(names, 1, 20, [](int n) { return fmt("char_steady%04d.png", n); });
    add(names, 0, 9, [](int n) { return fmt("Char_noBullet_%05d.png", n); });
    runForeverOnBody(names, 0.08f);
}

void GameActor::animateActorHitBall() {
    stopAllAnimations();
    stopWalkSound();
    stopSound(ActorSound::Ready);
    playSound(ActorSound::HitByBall, kSoundHitByBall);
    canMove = false;
    suspicious = false;
    if (sprite) sprite->setVisible(true);
    stopVelocity();
    faceWord(false);
    Names names;
    auto hit = [](int n) { return fmt("Char_hitBall_%05d.png", n); };
    add(names, 0, 6, hit);
    add(names, 6, 17, hit, 3);
    add(names, 18, 22, hit);
    runOnBody({frames(names, 0.03f), call(&GameActor::animateActorHitBallCompleted)});
}

void GameActor::animateActorHitBallCompleted() {
    stopAllAnimations();
    canMove = true;
    animationReset = true;
    idleMode = false;
    stopLoopCount = 0;
    idleIntroDone = false;
    animateActor();
}

void GameActor::animateGotoFastWay() {
    canMove = false;
    if (!sprite) return;
    sprite->setVisible(false);
    sprite->runAction(
        wisp::Sequence::create({wisp::Delay::create(0.4f), call(&GameActor::animateGotoFastWayComplete)}));
}

void GameActor::animateGotoFastWayComplete() {
    if (sprite) sprite->setVisible(true);
    canMove = true;
}

void GameActor::animateDropToSea() {
    stopAllAnimations();
    canMove = false;
    stopWalkSound();
    playSound(ActorSound::Caught, kSoundCaught);
    if (sprite) sprite->setVisible(true);
    removeAllWaypoints();
    stopVelocity();
    faceWord(false);
    Names names;
    auto lose = [](int n) { return fmt("Char_river_lose_%05d.png", n); };
    add(names, 0, 1, lose, 5);
    add(names, 0, 25, lose);
    add(names, 25, 25, lose, 5);
    runOnBody({frames(names, 0.03f), call(&GameActor::animateDropToSeaCompleted)});
}

void GameActor::animateDropToSeaCompleted() {
    if (wisp::Sprite* b = bodySprite()) b->stopAllActions();
    if (sprite) {
        sprite->stopAllActions();
        sprite->setVisible(false);
    }
}

// --- enemies ------------------------------------------------------------------------

void GameActor::animateSuspicious() {
    if (suspicious || !idleMode || !canMove || discoveredBall || discoveredActor || chaseBallTag >= 0 ||
        chaseActorState >= 0)
        return;
    stopAllAnimations();
    suspicious = true;
    playSound(ActorSound::Suspicious, kSoundSuspicious);
    faceWord(false);
    const int k = actorKind;
    Names names;
    add(names, 0, k == kKindFlyEnemy ? 21 : 24,
        [k](int n) { return fmt("enemy%d_suspicious_%05d.png", k, n); });
    runOnBody({frames(names, 0.05f), call(&GameActor::animateSuspiciousCompleted)});
}

void GameActor::animateSuspiciousCompleted() {
    canMove = true;
    animationReset = true;
    idleMode = true;
    suspicious = false;
    stopLoopCount = 0;
    animateActor();
}

void GameActor::animateDiscoverBall(wisp::Vec2 point, int delayUnits, int ballTag) {
    if (!canMove || discoveredBall) return;
    stopAllAnimations();
    playSound(ActorSound::DiscoverBall, kSoundDiscoverBall);
    stopWalkSound();
    ballReplanTimer = actorRouteTimer = ballRouteTimer = 0;
    actorLandRouteFailed = ballLandRouteFailed = false;
    facePoint(point);
    stopVelocity();
    canMove = false;
    discoveredBall = true;
    chaseBallTag = ballTag;
    discoveredActor = false;
    chaseActorState = -1;
    ballRouteTimerSet = actorRouteTimerSet = false;
    idleMode = false;
    stopLoopCount = 0;
    idleIntroDone = false;
    animationReset = true;
    const std::string w = faceWord(false);
    const int k = actorKind;
    Names names;
    add(names, 0, k == kKindFlyEnemy ? 11 : 19,
        [&](int n) { return fmt("enemy%d_discover_ball_%s_%05d.png", k, w.c_str(), n); });
    runOnBody({frames(names, 0.02f), call(&GameActor::animateDiscoverCompleted),
               wisp::Delay::create(static_cast<float>(delayUnits) * 0.5f),
               call(&GameActor::animateDiscoverCompleted_enableMoving)});
}

void GameActor::animateDiscoverActor(wisp::Vec2 point, int delayUnits) {
    if (!canMove || discoveredActor) return;
    stopAllAnimations();
    playSound(ActorSound::DiscoverActor, kSoundDiscoverActor);
    stopWalkSound();
    actorReplanTimer = actorRouteTimer = ballRouteTimer = 0;
    actorLandRouteFailed = ballLandRouteFailed = false;
    facePoint(point);
    stopVelocity();
    canMove = false;
    discoveredActor = true;
    chaseActorState = 1;
    discoveredBall = false;
    chaseBallTag = -1;
    ballRouteTimerSet = actorRouteTimerSet = false;
    idleMode = false;
    stopLoopCount = 0;
    idleIntroDone = false;
    animationReset = true;
    const std::string w = faceWord(false);
    const int k = actorKind;
    Names names;
    add(names, 0, k == kKindFlyEnemy ? 11 : 19,
        [&](int n) { return fmt("enemy%d_discover_actor_%s_%05d.png", k, w.c_str(), n); });
    // The fast enemy takes it in twice as quickly.
    const float delay = k == kKindFastEnemy ? 0.01f : 0.02f;
    runOnBody({frames(names, delay), call(&GameActor::animateDiscoverCompleted),
               wisp::Delay::create(static_cast<float>(delayUnits) * 0.5f),
               call(&GameActor::animateDiscoverCompleted_enableMoving)});
}

void GameActor::animateDiscoverCompleted() {
    idleMode = false;
    stopLoopCount = 0;
    idleIntroDone = false;
    animateActor();
}

void GameActor::animateDiscoverCompleted_enableMoving() {
    actorReplanTimer = ballReplanTimer = 0;
    canMove = true;
    actorRouteTimer = ballRouteTimer = 0;
    animationReset = true;
    animateActor();
}

void GameActor::animateLostOfSightBall(wisp::Vec2 point) {
    if (!discoveredBall || chaseBallTag < 0) return;
    stopAllAnimations();
    stopWalkSound();
    if (isEnemy()) playSound(ActorSound::LostSight, kSoundLostSight);
    ballReplanTimer = actorRouteTimer = ballRouteTimer = 0;
    facePoint(point);
    discoveredBall = false;
    canMove = false;
    chaseBallTag = -1;
    animationReset = true;
    stopVelocity();
    removeAllWaypoints();
    faceWord(false);
    const int k = actorKind;
    Names names;
    add(names, 0, 17, [k](int n) { return fmt("enemy%d_outofsight_ball_%05d.png", k, n); });
    runOnBody({frames(names, 0.05f), call(&GameActor::animateLostOfSightCompleted)});
}

void GameActor::animateLostOfSightActor(wisp::Vec2 point) {
    const bool blink = actorKind == kKindBlinkEnemy;
    if (!blink && !waypoints.empty()) return;
    if (chaseActorState < 1 || !discoveredActor) return;
    stopAllAnimations();
    stopWalkSound();
    if (!blink) playSound(ActorSound::LostSight, kSoundLostSight);
    actorReplanTimer = actorRouteTimer = ballRouteTimer = 0;
    facePoint(point);
    discoveredActor = false;
    canMove = false;
    chaseActorState = -1;
    animationReset = true;
    stopVelocity();
    removeAllWaypoints();
    // The blink enemy simply forgets.
    if (blink) {
        animateLostOfSightCompleted();
        return;
    }
    faceWord(false);
    const int k = actorKind;
    Names names;
    add(names, 0, 17, [k](int n) { return fmt("enemy%d_outofsight_actor_%05d.png", k, n); });
    runOnBody({frames(names, 0.05f), call(&GameActor::animateLostOfSightCompleted)});
}

void GameActor::animateLostOfSightCompleted() {
    canMove = true;
    idleMode = false;
    stopLoopCount = 0;
    idleIntroDone = false;
    animateActor();
}

void GameActor::animateEnemyHitBall() {
    stopAllAnimations();
    stopWalkSound();
    playSound(ActorSound::EnemyHitBall, kSoundEnemyHitBall);
    canMove = false;
    discoveredBall = true;
    chaseBallTag = -1;
    chaseActorState = -1;
    discoveredActor = false;
    contactBallTag = -1;
    contactPending = false;
    if (sprite) sprite->setVisible(true);
    removeAllWaypoints();
    stopVelocity();
    faceWord(false);
    const int k = actorKind;
    auto hit = [k](int n) { return fmt("enemy%d_hitBall_%05d.png", k, n); };
    Names names;
    if (k == kKindFlyEnemy) {
        add(names, 0, 12, hit);
        add(names, 7, 12, hit, 2);
    } else {
        add(names, 0, 26, hit);
        add(names, 18, 26, hit, 2);
    }
    runOnBody({frames(names, 0.03f), call(&GameActor::animateEnemyHitBallCompleted)});
}

void GameActor::animateEnemyHitBallCompleted() {
    chaseBallTag = -1;
    discoveredBall = false;
    chaseActorState = -1;
    discoveredActor = false;
    canMove = true;
    animationReset = true;
    idleMode = false;
    stopLoopCount = 0;
    idleIntroDone = false;
    animateActor();
}

void GameActor::animateHitFlies() {
    stopAllAnimations();
    playSound(ActorSound::HitFlies, kSoundHitFlies);
    stopWalkSound();
    canMove = false;
    discoveredBall = true;
    chaseBallTag = -1;
    discoveredActor = false;
    chaseActorState = -1;
    blinkContactTag = -1;
    blinkContactPending = false;
    if (sprite) sprite->setVisible(true);
    stopVelocity();
    removeAllWaypoints();
    faceWord(false);
    const int k = actorKind;
    Names names;
    add(names, 0, 18, [k](int n) { return fmt("enemy%d_hitEnemy3_%05d.png", k, n); });
    runOnBody({frames(names, 0.05f), call(&GameActor::animateHitFliesCompleted)});
}

void GameActor::animateHitFliesCompleted() {
    stopAllAnimations();
    stopVelocity();
    removeAllWaypoints();
    discoveredBall = false;
    chaseBallTag = -1;
    discoveredActor = false;
    chaseActorState = -1;
    canMove = true;
    animationReset = true;
    init_animateSteady();
    animateActor();
}

void GameActor::animateKillActor() {
    stopAllAnimations();
    stopWalkSound();
    playSound(ActorSound::Caught, kSoundCaught);
    suspicious = false;
    discoveredActor = false;
    chaseActorState = -1;
    if (sprite) sprite->setVisible(true);
    faceWord(false);
    const int k = actorKind;
    auto hit = [k](int n) { return fmt("enemy%d_hitChar_%05d.png", k, n); };
    Names names;
    if (k == kKindFlyEnemy) {
        add(names, 0, 23, hit);
    } else {
        add(names, 0, 24, hit);
        add(names, 14, 24, hit, 5);
    }
    runOnBody({frames(names, k == kKindFlyEnemy ? 0.05f : 0.03f)});
}
