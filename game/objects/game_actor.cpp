// GameActor: creation, route following, velocity and the shared helpers.
// The animation catalogue is in game_actor_animations.cpp.
#include "objects/game_actor.h"

#include "audio/audio_service.h"
#include "core/action.h"
#include "core/create.h"
#include "library/game_helper.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/animation.h"
#include "render/sprite.h"
#include "render/sprite_frame.h"

#include <cmath>

namespace {

// Half the square root of 2. A diagonal then has length 1 (0.5 + 0.5 under the root), so diagonal
// speed equals straight speed.
constexpr float kDiagonal = 0.70710677f;

bool muted() { return progress::getBool(progress::key::MuteSound); }

}  // namespace

GameActor* GameActor::create() {
    auto* a = new GameActor();
    return wisp::finishCreate(a, a->init());
}

GameActor::~GameActor() {
    waypoints.clear();
    stopAllActions();
    removeAllChildren();
}

void GameActor::preloadSoundFX() { soundSlots.fill(0); }

void GameActor::pause() {
    if (actorKind == kKindHero || isEnemy()) stopWalkSound();
    if (wisp::Sprite* b = bodySprite()) b->pause();
}

void GameActor::resume() {
    if (wisp::Sprite* b = bodySprite()) b->resume();
}

// --- motion -----------------------------------------------------------------

void GameActor::addWaypoint(GameWaypoint* waypoint) { waypoints.pushBack(waypoint); }

void GameActor::removeAllWaypoints() { waypoints.clear(); }

wisp::Vec2 GameActor::getNormalVectorFromDirection(int d) {
    switch (d) {
        case kLeft:
            return {-1, 0};
        case kUpLeft:
            return {-kDiagonal, kDiagonal};
        case kUp:
            return {0, 1};
        case kUpRight:
            return {kDiagonal, kDiagonal};
        case kRight:
            return {1, 0};
        case kDownRight:
            return {kDiagonal, -kDiagonal};
        case kDown:
            return {0, -1};
        case kDownLeft:
            return {-kDiagonal, -kDiagonal};
        default:
            return {0, 0};
    }
}

int GameActor::directionFromVector(wisp::Vec2 vector) {
    // Angles count from +y, so adding 90 puts left at 0, up at 90, right at 180 and down at 270.
    // The vector (1, 0) gives 90 + 90 = 180, which is kRight.
    float b = GameHelper::radiansToDegrees(GameHelper::vectorToRadians(vector)) + 90;
    // Left straddles the wrap, so it is tested from both ends first. The later tests check just
    // their upper bound and depend on this order; exactly 22.5 falls to kUpLeft.
    if (b >= 337.5f || b < 22.5f) return kLeft;
    if (b < 67.5f) return kUpLeft;
    if (b < 112.5f) return kUp;
    if (b < 157.5f) return kUpRight;
    if (b < 202.5f) return kRight;
    if (b < 247.5f) return kDownRight;
    if (b < 292.5f) return kDown;
    return kDownLeft;
}

void GameActor::runWithVector(wisp::Vec2 vector, float factor, bool snapToDirection) {
    if (!body) return;
    // Set before the velocity, because the snapped branch below reads it. The facing changes even
    // when the body is static and cannot move.
    direction = directionFromVector(vector);
    wisp::Vec2 u = snapToDirection ? getNormalVectorFromDirection(direction)
                                   : GameHelper::radiansToVector(GameHelper::vectorToRadians(vector));
    b2Vec2 v(runSpeed * factor * u.x, runSpeed * factor * u.y);
    const bool movable = body->GetType() != b2_staticBody;
    if (movable) {
        if (v.x != 0 || v.y != 0) body->SetAwake(true);
        body->SetLinearVelocity(v);
    }
    // A spin picked up from a contact is dropped on the next command if nothing changed it since.
    if (movable && lastAngularVelocity != 0 && lastAngularVelocity == body->GetAngularVelocity())
        body->SetAngularVelocity(0);
    lastAngularVelocity = body->GetAngularVelocity();
    // Read back from the body and not copied from `v`, so a static body is recorded with the
    // velocity it really has. animateActor decides between walking and standing from this value.
    b2Vec2 now = body->GetLinearVelocity();
    lastVelocity = {now.x, now.y};
}

void GameActor::stopVelocity() {
    lastAngularVelocity = 0;
    if (body && body->GetType() != b2_staticBody) {
        body->SetLinearVelocity(b2Vec2(0, 0));
        body->SetAngularVelocity(0);
    }
    lastVelocity = {0, 0};
}

void GameActor::stopRunning() {
    // The velocity goes first because animateActor reads lastVelocity. The route is left alone, so
    // with points still in it the new pass is a walking one.
    stopVelocity();
    stopAllAnimations();
    readyJumpActive = false;
    readyShootActive = false;
    suspicious = false;
    holdCount = 0;
    animationReset = true;
    animateActor();
}

void GameActor::processWaypoints() {
    if (!canMove || !body) return;
    const b2Vec2 bp = body->GetPosition();
    const wisp::Vec2 p(bp.x * kPointsPerMetre, bp.y * kPointsPerMetre);
    // In points, like `p` and the waypoint positions; the body position was converted from metres
    // just above.
    const float tolerance = looseArrival ? 10.0f : 2.0f;
    bool reached = false;
    // stopRunning below restarts the idle loop, which may look at the route: walk a copy.
    for (const wisp::RefPtr<GameWaypoint>& w : waypoints.snapshot()) {
        float d = GameHelper::distanceP1ToP2(p, w->position);
        // Counts checks that brought the actor no closer. The third one sets the distance to 0, so
        // a blocked actor is treated as arrived and the route goes on. Progress in between does
        // not reset the count; removing a point does.
        if (d >= w->lastDistance) {
            if (++stuckCount > 2) d = 0;
        } else {
            w->lastDistance = d;
        }
        if (d <= tolerance) {
            stopRunning();
            reached = true;
            // Goes on to the following point in the same call, so the velocity stopRunning has
            // just zeroed is set again without losing a frame.
            continue;
        }
        float factor = w->speedFactor;
        const float slowRadius = runSpeed / kPointsPerMetre;
        if (d < slowRadius) factor = d / slowRadius;
        runWithVector(w->position - p, factor, false);
        break;
    }
    // At most one point is removed per call, even if the loop found several within reach. The
    // others are found again on the next call.
    if (reached && !waypoints.empty()) {
        waypoints.erase(0);
        stuckCount = 0;
        // The stopRunning in the loop ran while the last point was still in the route, so it built
        // a walking pass. Repeating it with the route empty gives a standing one.
        if (waypoints.empty()) stopRunning();
    }
}

// --- helpers ------------------------------------------------------------------

wisp::Sprite* GameActor::bodySprite() const {
    return sprite ? dynamic_cast<wisp::Sprite*>(sprite->getChildByTag(0)) : nullptr;
}

wisp::Node* GameActor::effectSprite() const { return sprite ? sprite->getChildByTag(1) : nullptr; }

void GameActor::playSound(ActorSound slot, const char* file, bool loop) {
    if (muted()) return;
    // Overwrites the id without stopping what the slot held. A looped sound therefore needs the
    // slot to be 0 first, which animateActor checks before it starts a walk loop.
    soundSlots[static_cast<std::size_t>(slot)] = wisp::audio().playEffect(file, loop);
}

void GameActor::stopSound(ActorSound slot) {
    if (muted()) return;
    wisp::SoundId& id = soundSlots[static_cast<std::size_t>(slot)];
    if (id != 0) wisp::audio().stopEffect(id);
    // An empty slot is what lets the next walking pass start the walk loop again.
    id = 0;
}

void GameActor::stopWalkSound() {
    if (actorKind == kKindHero)
        stopSound(ActorSound::WalkHero);
    else if (isEnemy())
        stopSound(ActorSound::WalkEnemy);
}

std::string GameActor::faceWord(bool angry) {
    static const char* const kWords[] = {"down",  "right",      "up_right", "up",        "up_right",
                                         "right", "down_right", "down",     "down_right"};
    // Index 0 is the fallback for a direction outside 1..8 and shows "down". kUpLeft (2) gives
    // "up_right" mirrored, or "angry_up_right" when asked.
    const int d = direction >= kLeft && direction <= kDownLeft ? direction : 0;
    // Set on every call, so mirroring left from an earlier facing is undone. Callers whose frames
    // have no facing word call this just for that effect.
    if (wisp::Sprite* b = bodySprite()) b->setFlipX(d == kLeft || d == kUpLeft || d == kDownLeft);
    std::string word = kWords[d];
    return angry ? "angry_" + word : word;
}

void GameActor::stopAllAnimations() {
    // Covers the actor, the root with its timers, and the body sprite. The effect sprite keeps
    // running; hideEffect(true) stops that one.
    stopAllActions();
    if (sprite) sprite->stopAllActions();
    if (wisp::Sprite* b = bodySprite()) b->stopAllActions();
}

void GameActor::hideEffect(bool stopItsActions) {
    wisp::Node* e = effectSprite();
    if (!e) return;
    e->setVisible(false);
    if (stopItsActions) e->stopAllActions();
}

void GameActor::placeEffect() {
    wisp::Node* e = effectSprite();
    if (!e) return;
    // Puts the effect on the side away from the facing: 12 points right when facing left, 12 left
    // when facing right, centred for up and down.
    float x = -12;
    if (direction == kLeft || direction == kUpLeft || direction == kDownLeft)
        x = 12;
    else if (direction == kUp || direction == kDown)
        x = 0;
    e->setPosition(x, 10);
}

void GameActor::facePoint(wisp::Vec2 point) {
    if (!body) return;
    const b2Vec2 bp = body->GetPosition();
    // Both points are in metres, so nothing is converted. The sprite turns only when faceWord is
    // called afterwards.
    direction = directionFromVector(point - wisp::Vec2(bp.x, bp.y));
}

wisp::Action* GameActor::call(void (GameActor::*op)()) {
    // The lambda owns a reference, so the actor cannot be destroyed before the action calls it. A
    // loop that queues itself again holds the actor for as long as it runs.
    wisp::RefPtr<GameActor> self(this);
    return wisp::CallFunc::create([self, op] { (self.get()->*op)(); });
}

wisp::Action* GameActor::frames(const std::vector<std::string>& names, float delay) {
    // A frame missing from the cache is a missing asset: it is left out quietly, and its time
    // is kept so that what follows the animation still starts on time.
    auto& cache = wisp::SpriteFrameCache::shared();
    wisp::Animation* animation = wisp::Animation::create();
    std::size_t missing = 0;
    for (const std::string& name : names) {
        if (wisp::SpriteFrame* frame = cache.findSpriteFrame(name))
            animation->addSpriteFrame(frame);
        else
            ++missing;
    }
    animation->setDelayPerUnit(delay);
    animation->setLoops(1);
    // The last frame stays on screen, which the poses that end without a follow-up rely on.
    animation->setRestoreOriginalFrame(false);
    // With 21 names at 0.02 s and one missing, 0.40 s of frames is followed by a 0.02 s wait, 0.42
    // s in all.
    const float gap = delay * static_cast<float>(missing);
    // An empty name list also ends here with a zero wait, so callers have an action to put in
    // their sequence.
    if (animation->getFrames().empty()) return wisp::Delay::create(gap);
    wisp::Action* play = wisp::Animate::create(animation);
    if (missing == 0) return play;
    return wisp::Sequence::create({play, wisp::Delay::create(gap)});
}

void GameActor::runOnBody(std::vector<wisp::Action*> steps, int tag) {
    wisp::Sprite* b = bodySprite();
    // Without a body sprite the steps are dropped, and the calls queued among them do not run.
    if (!b || steps.empty()) return;
    wisp::Action* a = steps.size() == 1 ? steps.front() : wisp::Sequence::create(steps);
    if (!a) return;
    if (tag != wisp::kNoTag) a->setTag(tag);
    b->runAction(a);
}

void GameActor::runForeverOnBody(const std::vector<std::string>& names, float delay) {
    wisp::Sprite* b = bodySprite();
    if (!b) return;
    // No call back follows, so the actor stays in this animation until something stops the body
    // sprite's actions.
    if (wisp::Action* a = wisp::RepeatForever::create(frames(names, delay))) b->runAction(a);
}
