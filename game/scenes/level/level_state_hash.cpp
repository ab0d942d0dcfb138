/*
 * Feeds the state of a running level into a hash, value by value in a fixed order, so two runs in
 * the same state feed the same sequence. addLevelState drives it: world bodies first, then actors
 * and object lists, then play, gestures and camera. The helpers build on one another, with
 * addActor and addPlated starting from addObject and adding the fields of their own kind. The
 * level is only read, so hashing leaves the play untouched.
 */
#include "scenes/level/level_state_hash.h"

#include "objects/game_actor.h"
#include "objects/game_ball.h"
#include "objects/game_bridge.h"
#include "objects/game_fast_way.h"
#include "objects/game_gate.h"
#include "objects/game_star.h"
#include "objects/game_trap.h"
#include "scenes/level/game_area_2d.h"

#include <box2d/box2d.h>

namespace {

// Values go in as Box2D holds them, without rounding, so even a tiny drift between two runs
// reaches the hash.
void addBody(wisp::StateHash& h, const b2Body* body) {
    const b2Vec2& p = body->GetPosition();
    const b2Vec2& v = body->GetLinearVelocity();
    h.add(p.x);
    h.add(p.y);
    h.add(body->GetAngle());
    h.add(v.x);
    h.add(v.y);
    h.add(body->GetAngularVelocity());
    // Two bodies with equal position and velocity still step differently if one sleeps or is
    // disabled, so both flags count as state.
    h.add(body->IsAwake());
    h.add(body->IsEnabled());
    // The enum goes in as its number: static 0, kinematic 1, dynamic 2.
    h.add(static_cast<int>(body->GetType()));
}

void addObject(wisp::StateHash& h, const GameObject* o) {
    if (!o) {
        // A missing object still leaves a mark, so an absent follower does not feed the same as no
        // entry at all.
        h.add(-1);
        return;
    }
    h.add(o->typeTag);
    h.add(o->getTag());
    h.add(o->bodyDestroyed);
    // Only the presence of a body is fed, because its address can differ from run to run.
    h.add(o->body != nullptr);
}

template <class T>
void addList(wisp::StateHash& h, const wisp::RefVector<T>& list) {
    // The size marks where a list ends: [A] then [B, C] feeds sizes 1 and 2, while [A, B] then [C]
    // feeds 2 and 1, though the objects follow in the same order.
    h.add(static_cast<uint64_t>(list.size()));
    for (const T* o : list) addObject(h, o);
}

void addActor(wisp::StateHash& h, const GameActor* a) {
    addObject(h, a);
    // addObject has already fed -1 for a null actor, and the fields below need a real one.
    if (!a) return;
    h.add(static_cast<uint64_t>(a->waypoints.size()));
    for (const GameWaypoint* w : a->waypoints) {
        h.add(w->position);
        h.add(w->speedFactor);
        h.add(w->lastDistance);
    }
    h.add(a->stuckCount);
    h.add(a->lastAngularVelocity);
    h.add(a->lastVelocity);
    h.add(a->runSpeed);
    h.add(a->direction);
    h.add(a->actorKind);
    h.add(a->animationReset);
    h.add(a->stopLoopCount);
    h.add(a->idleIntroDone);
    h.add(a->contactPending);
    h.add(a->blinkContactPending);
    h.add(a->contactTrapTag);
    h.add(a->contactEnemyTag);
    h.add(a->contactFastWayTag);
    h.add(a->contactBallTag);
    h.add(a->blinkContactTag);
    h.add(a->suspicious);
    h.add(a->discoveredActor);
    h.add(a->discoveredBall);
    h.add(a->chaseActorState);
    h.add(a->chaseBallTag);
    h.add(a->readyShootActive);
    h.add(a->holdCount);
    h.add(a->ballRouteTimerSet);
    h.add(a->actorRouteTimerSet);
    h.add(a->ballRouteTimer);
    h.add(a->actorRouteTimer);
    h.add(a->canMove);
    h.add(a->showFireEffect);
    h.add(a->actorReplanTimer);
    h.add(a->ballReplanTimer);
    h.add(a->readyJumpActive);
    h.add(a->actorLandRouteFailed);
    h.add(a->ballLandRouteFailed);
}

// Takes the shared base class, so gates, bridges and their plates all pass through here; `f` must
// not be null.
void addPlated(wisp::StateHash& h, const PlatedFixture* f) {
    addObject(h, f);
    h.add(f->index);
    h.add(f->activated);
    h.add(f->contactPressed);
}

}  // namespace

// The order and choice of fields define the hash: adding, dropping or moving one changes the
// result, so hashes compare only between builds with the same sequence.
void addLevelState(wisp::StateHash& h, const GameArea2D& l) {
    // Every body in the world, in the world's own order (creation order, which is fixed).
    if (l.world) {
        h.add(l.world->GetBodyCount());
        for (const b2Body* b = l.world->GetBodyList(); b; b = b->GetNext()) {
            addBody(h, b);
            // The cast only satisfies objectOfBody's parameter type. Listed objects with a body in
            // the world are fed again below, which also records their list and their place in it.
            addObject(h, objectOfBody(const_cast<b2Body*>(b)));
        }
    }

    addActor(h, l.hero.get());
    addActor(h, l.follower.get());
    h.add(static_cast<uint64_t>(l.enemies.size()));
    for (const GameActor* e : l.enemies) addActor(h, e);
    h.add(static_cast<uint64_t>(l.extraActors.size()));
    for (const GameActor* e : l.extraActors) addActor(h, e);
    addObject(h, l.boss.get());
    addObject(h, l.bossHand.get());
    h.add(static_cast<uint64_t>(l.enemyOrder.size()));
    for (const std::string& name : l.enemyOrder) h.add(name);

    // Each list is fed apart, so a star moving from one to the other shows even if its own fields
    // stay equal: sizes 3 and 0 become 2 and 1.
    for (const auto* list : {&l.stars, &l.collectedStars}) {
        h.add(static_cast<uint64_t>(list->size()));
        for (const GameStar* s : *list) {
            addObject(h, s);
            h.add(s->index);
            h.add(s->eaten);
            h.add(s->broken);
            h.add(s->finished);
        }
    }
    for (const auto* list : {&l.traps, &l.sprungTraps}) {
        h.add(static_cast<uint64_t>(list->size()));
        for (const GameTrap* t : *list) {
            addObject(h, t);
            h.add(t->index);
            h.add(t->isFlyTrap);
        }
    }
    for (const auto* list : {&l.balls, &l.spentBalls}) {
        h.add(static_cast<uint64_t>(list->size()));
        for (const GameBall* b : *list) {
            addObject(h, b);
            h.add(b->lifeTime);
            h.add(b->fastWayTag);
            h.add(b->stopped);
            h.add(b->inFastWay);
            h.add(b->finishing);
            h.add(b->hitWall);
            h.add(b->hitBoss);
        }
    }
    for (const auto* list : {&l.gates, &l.openedGates, &l.gatePlates, &l.pressedGatePlates}) {
        h.add(static_cast<uint64_t>(list->size()));
        for (const GameGate* g : *list) addPlated(h, g);
    }
    for (const auto* list : {&l.bridges, &l.openedBridges, &l.bridgePlates, &l.pressedBridgePlates}) {
        h.add(static_cast<uint64_t>(list->size()));
        for (const GameBridge* b : *list) addPlated(h, b);
    }
    for (const auto* list : {&l.fastWayStarts, &l.fastWayEnds}) {
        h.add(static_cast<uint64_t>(list->size()));
        for (const GameFastWay* f : *list) {
            addObject(h, f);
            h.add(f->index);
        }
    }
    addList(h, l.walls);
    addList(h, l.powerAreas);
    addList(h, l.seaAreas);
    addList(h, l.jumpToAreas);
    addList(h, l.jumpPointAreas);
    addList(h, l.powerObjects);
    addList(h, l.seawaveObjects);
    addList(h, l.bodiesToDestroy);
    // Only the length of the queue counts; two queues of equal length feed the same whatever they
    // hold.
    h.add(static_cast<uint64_t>(l.queuedActions.size()));

    // Play, gestures and the outcome.
    h.add(l.playTime);
    h.add(l.playHalted);
    h.add(static_cast<int>(l.outcome.kind));
    h.add(l.outcome.stars);
    h.add(l.outcome.score);
    h.add(l.outcome.reason);
    h.add(l.gestureMode);
    h.add(l.dragVector);
    h.add(l.lastTouchLocation);
    h.add(l.pinchDistance);
    h.add(l.aimCharging);
    h.add(l.releaseConsumed);
    h.add(l.aimZoomFromClose);
    h.add(l.aimZoomFromOverview);
    h.add(l.jumpAreaTag);
    h.add(l.jumpPointTag);
    h.add(l.onPowerArea);
    h.add(l.ballSerial);
    h.add(l.maxBalls);
    h.add(l.instructionStep);
    h.add(l.zoomOutTaught);
    h.add(l.failedBossHits);
    h.add(l.buttonsHideCountdown);
    h.add(l.buttonsHidden);
    h.add(l.endFocusPoint);

    // The camera.
    h.add(l.camera.zoom);
    h.add(l.camera.zoomTarget);
    h.add(l.camera.zoomVelocity);
    h.add(l.camera.springStep);
    h.add(l.camera.target);
    h.add(l.camera.velocity);
    h.add(l.camera.damping);
    // Without a world node nothing is fed here, not even a marker.
    if (l.worldNode) {
        h.add(l.worldNode->getPosition());
        h.add(l.worldNode->getScaleX());
        h.add(l.worldNode->getScaleY());
    }
}
