// [SECTION] collision processing: what the contacts recorded during the world
// step do to the level, once per frame while play runs.
//
// The listener only writes flags (handleCollisionWithObj); worldCollision
// reads them after the step: the hero caught, trapped, hit by his own ball or
// passing a fast way; enemies trapped, hit, passing a fast way or removed by a
// blinking enemy; balls through fast ways, into the sea, onto plates or into
// the boss's pool; stars; plates opening their gates and bridges. Objects
// leave their lists only at the end of the pass, so every loop sees the lists
// as the step left them.
#include "base/log.h"
#include "base/random.h"
#include "core/action.h"
#include "objects/fixture_frames.h"
#include "scenes/level/game_area_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr const char* kGateSound = "Media/mp3/soundfx/bridge_gate_teleport/bridge_and_gate_01_02.mp3";
constexpr const char* kFastWaySound = "Media/mp3/soundfx/bridge_gate_teleport/bridge_and_gate_05_06.mp3";
constexpr const char* kHeroTrapSound = "Media/mp3/soundfx/trap/trap_01_02_completed.mp3";
constexpr const char* kEnemyTrapSound = "Media/mp3/soundfx/trap/trap_01_02.mp3";
constexpr const char* kStarEatenSound = "Media/mp3/soundfx/star/stars_01.mp3";
constexpr const char* kStarBrokenSound = "Media/mp3/soundfx/star/stars_02.mp3";
constexpr const char* kBallStopSound = "Media/mp3/soundfx/bullet/bullet_01.mp3";
constexpr const char* kBallWallSound = "Media/mp3/soundfx/bullet/bullet_04.mp3";

// Which of the level's sound slots keeps the id of each effect started here.
enum Slot : std::size_t {
    // The values index soundSlots, so the array needs room for numbers 0 to 7. A new effect takes
    // a new enumerator; sharing one would overwrite the id of an effect that may still be playing.
    kSlotGate,
    kSlotFastWay,
    kSlotHeroTrap,
    kSlotEnemyTrap,
    kSlotStarEaten,
    kSlotStarBroken,
    kSlotBallStop,
    kSlotBallWall,
};

// A ball near a fast-way exit stuns an enemy only when it has nearly stopped: balls shot
// through a fast way would otherwise stun whoever waits at its exit.
constexpr float kExitGuardDistance = 1.5f;
// Compared with "at or below", so a ball at exactly 3.5 still stuns. The limit applies only to
// enemies within kExitGuardDistance of an exit; elsewhere a ball of any speed counts.
constexpr float kExitGuardSpeed = 3.5f;
// Balls: the hero is hit by a rebound this close (0.8 / scale m) and this fast.
constexpr float kHeroHitDistance = 0.8f;
constexpr float kHeroHitSpeed = 2.5f;
// Faster than this a ball is still flying: it reacts to nothing it lies over.
constexpr float kBallFlyingSpeed = 2.8f;
// A ball presses plates only at this speed or slower.
constexpr float kBallPressSpeed = 2.0f;
// Map margin (points) past which a ball is lost.
constexpr float kOutOfMapMargin = 10.0f;
constexpr int kBossPoolTag = 23;
constexpr int kBossHitDamage = 100;
// A marker rather than a real amount of health: the boss win starts only for health from -9999 to
// -1 and then stores -10000, which falls outside that range, so the ending cannot start twice.
constexpr int kBossDeadHealth = -10000;

/// `a` and `b` as a `First` of kind `firstKind` and a `Second` of kind `secondKind`, in either
/// order; false when they are not such a pair (or the classes do not match the kinds).
template <class First, class Second>
bool pairOf(GameObject* a, GameObject* b, int firstKind, int secondKind, First*& first, Second*& second) {
    // The outputs are written only once the kinds fit, so they mean something only after a true
    // result. With two equal kinds the first order wins: for two enemies, `first` is `a` and
    // `second` is `b`.
    auto match = [&](GameObject* x, GameObject* y) {
        if (x->typeTag != firstKind || y->typeTag != secondKind) return false;
        first = dynamic_cast<First*>(x);
        second = dynamic_cast<Second*>(y);
        return first && second;
    };
    return match(a, b) || match(b, a);
}

// Searches the list to its end, so among equal tags the later entry wins. The result is null when
// no entry carries the tag, which happens when the object has already moved to another list;
// callers test for it.
template <class T>
T* lastWithTag(const wisp::RefVector<T>& list, int tag) {
    T* found = nullptr;
    for (T* o : list)
        if (o->getTag() == tag) found = o;
    return found;
}

// An object without a body reads as standing at the map origin, a real place. Callers for whom the
// difference matters test the body themselves.
b2Vec2 positionOf(const GameObject* o) { return o && o->body ? o->body->GetPosition() : b2Vec2(0, 0); }

// An object without a body counts as standing still, so it passes every "slow enough" test.
float speedOf(const GameObject* o) { return o && o->body ? o->body->GetLinearVelocity().Length() : 0.0f; }

wisp::Vec2 vecOf(b2Vec2 p) { return {p.x, p.y}; }

/// Takes a sprite out of the tile map for good: a trapped or caught character's own picture goes,
/// the trap's or the catcher's animation shows what happened.
void removeSprite(GameObject* o) {
    if (!o || !o->sprite) return;
    o->sprite->removeFromParent(true);
    // Cleared so that later tests of the sprite skip this object, and a second call does nothing.
    o->sprite = nullptr;
}

// Tests whether a world point lies inside the object's area, using position instead of contacts:
// the ball pass needs to know what a ball lies over now, not what it touched when it arrived.
bool polygonSensorContains(const GameObject* o, b2Body* body, b2Vec2 p) {
    // An object with its own polygon is judged by that alone; if its fixture is not a sensor the
    // answer is false, without a look at the body's fixtures.
    if (o->polygonShape) return o->fixtureDef.isSensor && o->polygonShape->TestPoint(body->GetTransform(), p);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->IsSensor() && f->GetType() == b2Shape::e_polygon && f->TestPoint(p)) return true;
    return false;
}

}  // namespace

// --- recording ---------------------------------------------------------------

void GameArea2D::handleCollisionWithObj(GameObject* a, GameObject* b) {
    if (!a || !b) return;
    // The tests below share these pointers, and a failed test may leave them as an earlier one set
    // them. Use each one only behind the pairOf that has just filled it.
    GameActor *actor = nullptr, *enemy = nullptr, *other = nullptr;
    GameTrap* trap = nullptr;
    GameStar* star = nullptr;
    GameFastWay* way = nullptr;
    GameBall* ball = nullptr;
    GameGate* gatePlate = nullptr;
    GameBridge* bridgePlate = nullptr;
    GameObject* wall = nullptr;

    // Only the tag is kept, so a second enemy touched in the same step replaces the first. What
    // the contact leads to is decided in worldCollision, where a trap or a fast way outranks an
    // enemy.
    if (pairOf(a, b, Hero, Enemy, actor, enemy)) {
        actor->contactPending = true;
        actor->contactEnemyTag = enemy->getTag();
    }
    if (pairOf(a, b, Hero, Trap, actor, trap)) {
        actor->contactPending = true;
        actor->contactTrapTag = trap->getTag();
    }
    // The first contact decides a star's fate: once either flag is set, later touches by the hero,
    // an enemy or a ball change nothing, so a star is never both eaten and broken here.
    if (pairOf(a, b, Hero, Star, actor, star) && !star->eaten && !star->broken) star->eaten = true;
    if (pairOf(a, b, Enemy, Trap, enemy, trap)) {
        // A blinking enemy falls into a ground trap only while there are as many enemies as traps.
        // With 3 enemies and 3 traps it falls; with 3 enemies and 4 traps it walks over. Both
        // counts include whatever this step has already claimed, as the lists change later.
        const bool ground =
            enemy->actorKind == GameActor::kKindNormalEnemy ||
            enemy->actorKind == GameActor::kKindFastEnemy ||
            (enemy->actorKind == GameActor::kKindBlinkEnemy && enemies.size() == traps.size());
        const bool fits = (ground && trap->isFlyTrap == 0) ||
                          (enemy->actorKind == GameActor::kKindFlyEnemy && trap->isFlyTrap == 1);
        if (fits) {
            // One trap takes one enemy. The claim lives on the enemy, as contactPending plus the
            // trap's tag, so the enemies are searched for it instead of the trap being asked.
            bool taken = false;
            for (GameActor* e : enemies)
                if (e->contactPending && e->contactTrapTag == trap->getTag()) taken = true;
            if (taken) {
                // Someone is falling in already: this one plans its way again from scratch.
                enemy->actorRouteTimerSet = enemy->ballRouteTimerSet = false;
                enemy->actorRouteTimer = enemy->ballRouteTimer = 0;
            } else {
                enemy->contactPending = true;
                enemy->contactTrapTag = trap->getTag();
            }
        }
    }
    // Only a flier meeting a blinking enemy matters, and only if neither has a meeting recorded
    // yet. The mark goes on the flier, with the blinker's tag, because the flier is the one
    // worldCollision removes.
    if (pairOf(a, b, Enemy, Enemy, enemy, other) && !enemy->blinkContactPending &&
        !other->blinkContactPending && enemy->blinkContactTag < 0 && other->blinkContactTag < 0) {
        GameActor* fly = nullptr;
        GameActor* blink = nullptr;
        // Box2D gives no promise about which of the two comes first, so both orders are tried.
        for (auto [x, y] : {std::pair{enemy, other}, std::pair{other, enemy}})
            if (x->actorKind == GameActor::kKindFlyEnemy && y->actorKind == GameActor::kKindBlinkEnemy) {
                fly = x;
                blink = y;
            }
        if (fly) {
            fly->blinkContactPending = true;
            fly->blinkContactTag = blink->getTag();
        }
    }
    if (pairOf(a, b, Enemy, Star, enemy, star) && !star->eaten && !star->broken) star->broken = true;
    // A hero with another contact pending cannot enter. The other way round is possible: an enemy
    // touched after the entrance is still recorded, and worldCollision then lets the passage win.
    if (pairOf(a, b, Hero, FastWayIn, actor, way) && !actor->contactPending && actor->contactFastWayTag < 0) {
        actor->contactPending = true;
        actor->contactFastWayTag = way->getTag();
    }
    // Balls keep their own flag and tag for a passage instead of contactPending. worldCollision
    // moves the ball to the exit for as long as both are set.
    if (pairOf(a, b, Ball, FastWayIn, ball, way)) {
        ball->inFastWay = true;
        ball->fastWayTag = way->getTag();
    }
    // Ends the passage. A ball that rolls over an exit from outside has inFastWay unset and is
    // left alone.
    if (pairOf(a, b, Ball, FastWayOut, ball, way) && ball->inFastWay) {
        ball->fastWayTag = -1;
        ball->inFastWay = false;
    }
    if (pairOf(a, b, Ball, Star, ball, star) && !star->eaten && !star->broken) star->broken = true;
    if (pairOf(a, b, Enemy, FastWayIn, enemy, way) && !enemy->contactPending) {
        enemy->contactPending = true;
        enemy->contactFastWayTag = way->getTag();
    }
    // Arrival at the exit ends the repeated moves of worldCollision. The waypoints and running
    // actions belong to the entrance side, so they are dropped before the enemy starts again from
    // its steady pose.
    if (pairOf(a, b, Enemy, FastWayOut, enemy, way) && enemy->contactPending) {
        enemy->contactFastWayTag = -1;
        enemy->contactPending = false;
        enemy->discoveredBall = false;
        enemy->removeAllWaypoints();
        enemy->stopAllActions();
        if (enemy->sprite) enemy->sprite->stopAllActions();
        if (wisp::Sprite* s = enemy->bodySprite()) s->stopAllActions();
        enemy->init_animateSteady();
        enemy->animateGotoFastWay();
    }
    // The hero's passage ends here as well. Until this contact comes, worldCollision puts him back
    // on the exit and hides his sprite in every pass.
    if (pairOf(a, b, Hero, FastWayOut, actor, way) && hero && hero->contactPending) {
        hero->contactFastWayTag = -1;
        hero->contactPending = false;
        hero->stopRunning();
        hero->init_animateSteady();
        hero->animateGotoFastWay();
    }
    // Hero and enemies press a plate by touch. Balls are missing here because they press only when
    // slow and lying inside the plate, which the ball part of worldCollision tests by position.
    for (int walker : {int(Hero), int(Enemy)}) {
        if (pairOf(a, b, walker, GatePlate, actor, gatePlate)) gatePlate->contactPressed = true;
        if (pairOf(a, b, walker, BridgePlate, actor, bridgePlate)) bridgePlate->contactPressed = true;
    }
    // One ball stuns one enemy: the first to record the ball's tag claims it, and others touched
    // in the same step go free.
    if (pairOf(a, b, Ball, Enemy, ball, enemy)) {
        bool claimed = false;
        for (GameActor* e : enemies)
            if (e->contactPending && e->contactBallTag == ball->getTag()) claimed = true;
        if (!claimed) {
            // The distance is measured from the enemy, not from the ball. Near an exit, a ball at
            // speed 3 stuns and one at speed 5 does not; away from the exits both do.
            bool nearExit = false;
            const b2Vec2 at = positionOf(enemy);
            for (GameFastWay* exit : fastWayEnds)
                if (exit->body && (exit->body->GetPosition() - at).Length() <= kExitGuardDistance)
                    nearExit = true;
            if (!nearExit || speedOf(ball) <= kExitGuardSpeed) {
                enemy->contactPending = true;
                enemy->contactBallTag = ball->getTag();
            }
        }
    }
    if (pairOf(a, b, Ball, Wall, ball, wall)) {
        if (wisp::SoundId id = fixture_frames::playEffect(kBallWallSound)) soundSlots[kSlotBallWall] = id;
        // This is what makes a ball dangerous to the hero: worldCollision lets only a ball with
        // this flag hit him, so a fresh shot can leave his own position.
        ball->hitWall = true;
    }
}

// --- the per-frame pass ----------------------------------------------------------

void GameArea2D::worldCollision() {
    // An id of zero means that nothing was started; the slot then keeps the id it had.
    auto play = [this](Slot slot, const char* sound) {
        if (wisp::SoundId id = fixture_frames::playEffect(sound)) soundSlots[slot] = id;
    };
    // enemyOrder holds shuffled positions in `enemies` as text, for three enemies "0", "1" and "2"
    // in some order. It has to be rebuilt after each removal, or it would name a position past the
    // end.
    auto rebuildEnemyOrder = [this] {
        std::vector<std::string> order;
        for (std::size_t i = 0; i < enemies.size(); ++i) order.push_back(std::to_string(i));
        enemyOrder = randomiseArray(order);
    };
    // A ball that hit a character is gone at once; its melt never shows.
    auto spendBall = [this](GameBall* ball) {
        if (ball->sprite) ball->sprite->setVisible(false);
        ball->lifeTime = 0;
        markBodyForDestruction(ball);
        // Holds the ball across the move: the erase gives up the list's reference before
        // spentBalls takes its own.
        wisp::RefPtr<GameBall> keep(ball);
        balls.eraseObject(ball);
        spentBalls.pushBack(ball);
    };
    // Opens the entrance only. The callers open the exit themselves, after they have moved
    // whatever is passing through.
    auto openFastWay = [this, &play](int tag) {
        play(kSlotFastWay, kFastWaySound);
        if (GameFastWay* entrance = lastWithTag(fastWayStarts, tag))
            entrance->animateFastWayStartPoint_Open();
    };

    // Keeps the endings apart within one pass. When the last enemy catches the hero it leaves the
    // list, and without this flag the empty list would then count as a win.
    bool lost = false;

    // The hero.
    if (hero && hero->contactPending) {
        GameActor* h = hero.get();
        // Ranks the hero's contacts: trap first, then fast way, then enemy; a negative tag means
        // none. With enemy 4 and fast way 2 he passes through; with trap 1 added he falls; with
        // enemy 4 alone he is caught.
        if ((h->contactEnemyTag < 0 || h->contactFastWayTag >= 0) && h->contactTrapTag < 0) {
            if (h->contactFastWayTag >= 0) {
                // An entrance and its exit carry the same tag, so this one number finds both ends.
                const int n = h->contactFastWayTag;
                GameFastWay* entrance = lastWithTag(fastWayStarts, n);
                GameFastWay* exit = lastWithTag(fastWayEnds, n);
                openFastWay(n);
                if (hasFollower && follower) {
                    follower->stopAllActions();
                    follower->removeAllWaypoints();
                    // He goes through with the hero and waits beside the exit: walking to him
                    // later would take him straight through whatever lies between.
                    if (follower->body && exit && exit->body) {
                        const b2Vec2 out = exit->body->GetPosition();
                        const wisp::Vec2 spot = LevelNavigation::followerOffset(
                            {out.x * kPointsPerMetre, out.y * kPointsPerMetre}, 137.5f);
                        follower->body->SetLinearVelocity(b2Vec2(0, 0));
                        follower->body->SetTransform(
                            b2Vec2(spot.x / kPointsPerMetre, spot.y / kPointsPerMetre),
                            follower->body->GetAngle());
                    }
                }
                h->stopAllActions();
                h->removeAllWaypoints();
                if (h->sprite) h->sprite->setVisible(false);
                if (h->body && entrance && entrance->body)
                    h->body->SetTransform(entrance->body->GetPosition(), entrance->body->GetAngle());
                // Read between the two moves, which is harmless: SetTransform changes place and
                // angle but not velocity.
                if (h->body) h->lastVelocity = vecOf(h->body->GetLinearVelocity());
                if (h->body && exit && exit->body)
                    h->body->SetTransform(exit->body->GetPosition(), exit->body->GetAngle());
                if (exit) exit->animateFastWayEndPoint_Open();
                // The exit's contact ends the passage; until then the move repeats.
            } else if (h->contactBallTag >= 0) {
                // The tag was recorded by the ball part at the end of an earlier pass, so the ball
                // may be gone by now. The hero reacts either way, and clearing the tag and the
                // pending flag lets play go on.
                if (GameBall* ball = lastWithTag(balls, h->contactBallTag)) spendBall(ball);
                h->removeAllWaypoints();
                h->stopVelocity();
                h->animateActorHitBall();
                h->contactBallTag = -1;
                h->contactPending = false;
            }
        } else {
            // Read before the bodies are marked for destruction. The value becomes endFocusPoint,
            // in points instead of metres, where the camera looks once play is halted and there is
            // no hero left to follow.
            const b2Vec2 at = positionOf(h);
            if (h->contactTrapTag >= 0) {
                if (GameTrap* trap = lastWithTag(traps, h->contactTrapTag)) {
                    play(kSlotHeroTrap, kHeroTrapSound);
                    h->stopWalkSound();
                    h->removeAllWaypoints();
                    h->stopRunning();
                    endFocusPoint = vecOf(at) * kPointsPerMetre;
                    removeSprite(h);
                    trap->animateActorDropping();
                    markBodyForDestruction(h);
                    markBodyForDestruction(trap);
                }
            } else if (GameActor* catcher = lastWithTag(enemies, h->contactEnemyTag)) {
                h->stopWalkSound();
                endFocusPoint = vecOf(at) * kPointsPerMetre;
                markBodyForDestruction(h);
                markBodyForDestruction(catcher);
                removeSprite(h);
                catcher->removeAllWaypoints();
                catcher->stopRunning();
                // Puts the catcher exactly on the hero's place, so that its animation plays where
                // he stood and where the camera will look.
                if (catcher->body && h->body) catcher->body->SetTransform(at, h->body->GetAngle());
                catcher->animateKillActor();
                wisp::RefPtr<GameActor> keep(catcher);
                // The catcher leaves before the enemy loop below, so any contact of its own from
                // this step is not carried out.
                enemies.eraseObject(catcher);
                rebuildEnemyOrder();
            }
            if (hasFollower && follower) follower->animateWin();
            lost = true;
            gameOver(h->contactTrapTag >= 0 ? "trapped" : "caught");
        }
    }

    // Enemies.
    std::vector<wisp::RefPtr<GameActor>> removedEnemies;
    // Turns on the winnability check further down. Trapping an enemy uses up one enemy and one
    // trap together, but this meeting removes a flier and leaves its trap unused.
    bool flierMetBlinker = false;
    std::vector<wisp::RefPtr<GameTrap>> sprung;
    // Runs over a counted copy, and removals are only noted down. Enemies handled later can
    // therefore still find one another and their traps by tag.
    for (const wisp::RefPtr<GameActor>& e : enemies.snapshot()) {
        if (!e->contactPending) {
            // A meeting with a blinker comes second to any pending contact: a flier that also
            // touched its trap in this step falls into the trap.
            if (!e->blinkContactPending || e->blinkContactTag < 0) continue;
            GameActor* blink = lastWithTag(enemies, e->blinkContactTag);
            if (!blink || e->actorKind != GameActor::kKindFlyEnemy ||
                blink->actorKind != GameActor::kKindBlinkEnemy)
                continue;
            blink->animateHitFlies();
            flierMetBlinker = true;
            removeSprite(e);
            e->stopWalkSound();
            markBodyForDestruction(e);
            removedEnemies.push_back(e);
        } else if (e->contactTrapTag >= 0) {
            wisp::logLine("enemies hit traps");
            GameTrap* trap = lastWithTag(traps, e->contactTrapTag);
            // The contact stays pending when the trap cannot be found, so this enemy stays in play
            // and is looked at again in the next pass.
            if (!trap) continue;
            play(kSlotEnemyTrap, kEnemyTrapSound);
            e->removeAllWaypoints();
            e->stopRunning();
            removeSprite(e);
            trap->animateEnemiesDropping(e->actorKind);
            markBodyForDestruction(e);
            markBodyForDestruction(trap);
            sprung.push_back(trap);
            removedEnemies.push_back(e);
        } else if (e->contactFastWayTag >= 0) {
            const int n = e->contactFastWayTag;
            openFastWay(n);
            e->stopAllActions();
            e->removeAllWaypoints();
            e->stopRunning();
            if (e->sprite) e->sprite->setVisible(false);
            GameFastWay* exit = lastWithTag(fastWayEnds, n);
            if (e->body && exit && exit->body)
                e->body->SetTransform(exit->body->GetPosition(), exit->body->GetAngle());
            if (e->body) e->lastVelocity = vecOf(e->body->GetLinearVelocity());
            // Read after the move, so the place handed over is the exit and not the entrance.
            e->animateLostOfSightBall(vecOf(positionOf(e)));
            if (exit) exit->animateFastWayEndPoint_Open();
        } else if (e->contactBallTag >= 0) {
            if (GameBall* ball = lastWithTag(balls, e->contactBallTag)) {
                const int tag = ball->getTag();
                // Read before spendBall marks the body for destruction; the other enemies need the
                // place where the ball vanished.
                const wisp::Vec2 at = vecOf(positionOf(ball));
                spendBall(ball);
                // Enemies chasing this ball would otherwise go on after something that no longer
                // exists. The one that was hit is left out, as it gets its own animation below.
                for (GameActor* chaser : enemies)
                    if (chaser->getTag() != e->getTag() && chaser->chaseBallTag == tag)
                        chaser->animateLostOfSightBall(at);
            }
            e->animateEnemyHitBall();
        }
    }

    // Balls passing fast ways.
    for (GameBall* ball : balls) {
        if (!ball->inFastWay || ball->fastWayTag < 0) continue;
        openFastWay(ball->fastWayTag);
        GameFastWay* exit = lastWithTag(fastWayEnds, ball->fastWayTag);
        // Only place and angle change. Box2D keeps the linear velocity, so the ball leaves the
        // exit as fast as it came in.
        if (ball->body && exit && exit->body)
            ball->body->SetTransform(exit->body->GetPosition(), -ball->body->GetAngle());
        if (exit) exit->animateFastWayEndPoint_Open();
    }

    // Stars: the eaten one jumps in front of everything, the broken one sinks behind.
    std::vector<wisp::RefPtr<GameStar>> collected;
    for (GameStar* star : stars) {
        if (!star->eaten && !star->broken) continue;
        const bool inMap = tiledMap && star->sprite && star->sprite->getParent() == tiledMap.get();
        if (star->eaten) {
            // Children are drawn by depth, so the child count less one, 49 for 50 children, puts
            // the star in front. The parent test is needed because only a child of the map can be
            // reordered there.
            if (inMap)
                tiledMap->reorderChild(star->sprite, static_cast<int>(tiledMap->getChildrenCount()) - 1);
            play(kSlotStarEaten, kStarEatenSound);
            star->animateAte();
        } else {
            if (inMap) tiledMap->reorderChild(star->sprite, 0);
            play(kSlotStarBroken, kStarBrokenSound);
            star->animateBroken();
        }
        markBodyForDestruction(star);
        // Only collected here; erasing from `stars` inside this loop would disturb the iteration.
        collected.push_back(star);
    }

    // Plates open what carries their number, and the cells under it become walkable.
    struct Opening {
        // Records what one kind of plate opened, holding references so that the objects outlive
        // their move between lists. cellLists keeps positions in the piece list, which stay valid
        // only until the first erase.
        std::vector<wisp::RefPtr<PlatedFixture>> plates, pieces;
        std::vector<std::size_t> cellLists;
    };
    // One routine serves gates and bridges; the two callbacks supply the class-specific
    // animations. A plate may open several pieces with its tag, and several plates may share a
    // piece, so the results can contain repeats.
    auto pressPlates = [this, &play](auto& plates, auto& pieces, auto& cells, auto pressOf, auto openOf) {
        Opening done;
        for (PlatedFixture* p : plates) {
            if (!p->contactPressed) continue;
            // Cleared even if no piece carries the tag, so such a press is used up without effect.
            p->contactPressed = false;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                PlatedFixture* d = pieces[i];
                if (d->getTag() != p->getTag()) continue;
                markBodyForDestruction(p);
                markBodyForDestruction(d);
                // Cell list i belongs to piece i. The bounds test lets a piece without a cell list
                // open without changing the grid.
                if (i < cells.size())
                    for (int c : cells[i]) navigation.walkGrid.setActive(c, true);
                // A plate that is hidden or has no sprite opens its pieces without a sound or a
                // press animation.
                if (p->sprite && p->sprite->isVisible()) {
                    play(kSlotGate, kGateSound);
                    pressOf(p);
                }
                if (tiledMap && p->sprite && p->sprite->getParent() == tiledMap.get())
                    tiledMap->reorderChild(p->sprite, 0);
                done.plates.emplace_back(p);
                openOf(d);
                done.pieces.emplace_back(d);
                done.cellLists.push_back(i);
            }
        }
        return done;
    };
    Opening gateOpening = pressPlates(
        gatePlates, gates, navigation.gateCells,
        [](PlatedFixture* p) { static_cast<GameGate*>(p)->animateGateButton_Press(); },
        [](PlatedFixture* d) { static_cast<GameGate*>(d)->animateGate_Open(); });
    Opening bridgeOpening = pressPlates(
        bridgePlates, bridges, navigation.bridgeCells,
        [](PlatedFixture* p) { static_cast<GameBridge*>(p)->animateBridgeButton_Press(); },
        [](PlatedFixture* d) { static_cast<GameBridge*>(d)->animateBridge_Open(); });

    // The list moves, in their fixed order.
    for (auto& p : bridgeOpening.plates) {
        auto* plate = static_cast<GameBridge*>(p.get());
        // A plate that opened two pieces is noted twice. The second time it has already left the
        // list and is skipped, so it is not stored twice.
        if (bridgePlates.contains(plate)) {
            bridgePlates.eraseObject(plate);
            pressedBridgePlates.pushBack(plate);
        }
    }
    for (auto& p : gateOpening.plates) {
        auto* plate = static_cast<GameGate*>(p.get());
        if (gatePlates.contains(plate)) {
            gatePlates.eraseObject(plate);
            pressedGatePlates.pushBack(plate);
        }
    }
    // Cell lists run parallel to the doors and decks: both lose the same entries.
    auto moveOpened = [](auto& pieces, auto& opened, auto& cells, Opening& done) {
        using Piece = decltype(pieces[0]);
        for (auto& d : done.pieces) opened.pushBack(static_cast<Piece>(d.get()));
        std::vector<std::size_t> indices = done.cellLists;
        // Repeats are removed and the erasing runs from the highest position down. From 2, 0, 2
        // comes 0, 2, and 2 is erased before 0; the other way round, erasing 0 would shift the
        // piece meant by 2.
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        for (std::size_t k = indices.size(); k-- > 0;) {
            const std::size_t i = indices[k];
            if (i < pieces.size()) pieces.erase(i);
            if (i < cells.size()) cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
        }
    };
    moveOpened(bridges, openedBridges, navigation.bridgeCells, bridgeOpening);
    moveOpened(gates, openedGates, navigation.gateCells, gateOpening);
    for (auto& trap : sprung) {
        // `sprung` holds its own reference, so the trap survives the gap between leaving one list
        // and joining the other.
        if (!traps.contains(trap.get())) continue;
        traps.eraseObject(trap.get());
        sprungTraps.pushBack(trap.get());
    }
    for (auto& e : removedEnemies) {
        if (!enemies.contains(e.get())) continue;
        enemies.eraseObject(e.get());
        rebuildEnemyOrder();
    }
    for (auto& star : collected) {
        stars.eraseObject(star.get());
        collectedStars.pushBack(star.get());
    }

    // A level that can no longer be won ends with its reason instead of leaving the hero
    // walking forever: a flier that met a blinking guard while its fly trap was still set (the one
    // step that changes what can still be trapped; a map that starts so is levelcheck's to catch).
    if (flierMetBlinker && !enemies.empty() && !lost && !playHalted && !hasBoss) {
        // Has to come after the list moves above, so that trapped enemies and sprung traps are no
        // longer counted.
        const TrapsLeft left = trapsLeft();
        if (!canStillTrapAll(left)) {
            wisp::logLine(
                "Level %d can no longer be won: %d guards on foot, %d fliers, %d blinking, %d traps "
                "and %d fly traps left",
                levelNumber - 5, left.walkers, left.fliers, left.blinkers, left.groundTraps, left.flyTraps);
            // The hero is still on the map in this ending, so the camera is sent to him. Without a
            // body the earlier focus point stays.
            if (hero && hero->body) endFocusPoint = vecOf(hero->body->GetPosition()) * kPointsPerMetre;
            gameOver("unwinnable");
        }
    }

    // The win: no enemy left (in the boss level, the boss beaten too).
    if (enemies.empty() && !lost && !playHalted) {
        if (!hasBoss) {
            gameWin();
        } else if (boss && boss->health >= kBossDeadHealth + 1 && boss->health <= -1) {
            boss->health = kBossDeadHealth;
            // Set at once although gameBossWin comes about two seconds later: with play halted,
            // neither ending can start during the boss's last animation.
            playHalted = true;
            if (hero) hero->stopRunning();
            // The callback holds this reference, so the boss exists when the sequence runs,
            // whatever happens to the member meanwhile.
            wisp::RefPtr<GameBoss> beaten(boss);
            runAction(wisp::Sequence::create({wisp::CallFunc::create([beaten] { beaten->animateDie(); }),
                                              wisp::Delay::create(2.0f),
                                              wisp::CallFunc::create([this] { gameBossWin(); })}));
        }
    }

    // Balls.
    const float scale = kContentScale;
    for (const wisp::RefPtr<GameBall>& ball : balls.snapshot()) {
        if (!ball->body) continue;
        const b2Vec2 at = ball->body->GetPosition();
        const float speed = speedOf(ball.get());
        if (hero && hero->body && !hero->contactPending && ball->hitWall && speed >= kHeroHitSpeed &&
            (hero->body->GetPosition() - at).Length() <= kHeroHitDistance / scale) {
            // The hero's part has already run in this pass, so he reacts in the next one. Setting
            // the flag also stops a second ball from hitting him in between.
            hero->contactPending = true;
            hero->contactBallTag = ball->getTag();
        }
        // Speed decides in steps what a ball can do. At 3 it can only hit the hero; at 2.4 it can
        // also sink or be lost off the map; at 1.8 it presses plates too.
        if (speed > kBallFlyingSpeed) continue;

        const wisp::Size area = worldNode ? worldNode->getContentSize() : wisp::Size();
        const float px = at.x * kPointsPerMetre, py = at.y * kPointsPerMetre;
        if (px < -kOutOfMapMargin || py < -kOutOfMapMargin || px > area.width + kOutOfMapMargin ||
            py > area.height + kOutOfMapMargin) {
            // The lifetime test makes this happen once: a lost ball still in the list is passed
            // over in later passes.
            if (ball->lifeTime > 0) {
                ball->finishing = true;
                ball->lifeTime = 0;
            }
            continue;
        }

        // True once the ball lies over sea or a closed bridge, even if nothing happens to it
        // there. It keeps the stop sound and animation for balls on plain ground.
        bool handled = false;
        // The search goes on after a match, so overlapping areas can each react; the `finishing`
        // tests below keep a sinking ball from starting to sink again.
        for (b2Body* body = world ? world->GetBodyList() : nullptr; body; body = body->GetNext()) {
            GameObject* o = objectOfBody(body);
            if (!o || !polygonSensorContains(o, body, at)) continue;
            if (auto* sea = dynamic_cast<GameMisc*>(o); sea && seaAreas.contains(sea)) {
                handled = true;
                if (sea->getTag() == kBossPoolTag && hasBoss) {
                    if (ball->hitBoss) continue;
                    // A powered ball is known only by its sprite's scale differing from 1. Any
                    // other code that scales a ball's sprite would therefore change what it does
                    // to the boss.
                    const bool powered = ball->sprite && ball->sprite->getScale() != 1.0f;
                    if (!boss || boss->health < 0) continue;
                    // The boss takes damage only from a powered ball and only when no enemy is
                    // left. Health has to fall below zero: from 300 it goes 200, 100, 0, -100, so
                    // four hits are needed, and the next pass starts the win.
                    if (powered && enemies.empty()) {
                        boss->health -= kBossHitDamage;
                        ball->animateHitBoss_Success();
                        boss->animateShock_Success();
                        if (camera.zoom != 1.0f) {
                            auto& r = wisp::Random::shared();
                            auto digit = [&r] { return static_cast<float>(r.nextU32() % 10); };
                            // Jolts the view: the zoom is set to the overview and the target to a
                            // random corner spot, x from 10 to 19 and y from 10 to 19 or from 10
                            // to 1 below gameAreaSize.y. cameraFollowActor picks its own target
                            // again once the zoom is at rest.
                            camera.setZoom(kOverviewZoom);
                            const float x = digit() + 10;
                            camera.target = (r.nextU32() & 1u) ? wisp::Vec2(x, digit() + 10)
                                                               : wisp::Vec2(x, gameAreaSize.y - 10 + digit());
                        }
                    } else {
                        if (ball->sprite) {
                            ball->sprite->stopAllActions();
                            if (wisp::Node* child = ball->sprite->getChildByTag(0)) child->stopAllActions();
                            // Back at scale 1 the ball no longer counts as powered. The actions
                            // are stopped first, since a running one could change the scale again.
                            ball->sprite->setScale(1.0f);
                        }
                        ball->animateHitBoss_Fail();
                        boss->animateShock_Fail();
                        ++failedBossHits;
                    }
                } else if (!ball->finishing) {
                    ball->animateDropToSea();  // once: sinking is already under way after that
                }
                continue;
            }
            // Decks and bridge plates share a class, so the list tells them apart. An opened
            // bridge has moved to openedBridges and no longer matches, which is how balls can roll
            // across it; this relies on the list moves above.
            if (auto* deck = dynamic_cast<GameBridge*>(o); deck && bridges.contains(deck)) {
                handled = true;
                if (!ball->finishing) ball->animateDropToSea();
                continue;
            }
            if (speed > kBallPressSpeed) continue;
            auto pressAll = [](auto& plates, PlatedFixture* plate) {
                // Pressing one plate presses the others of its colour as well. pressPlates has
                // already run in this pass, so they open their pieces in the next one.
                if (plate->contactPressed) return;
                plate->contactPressed = true;
                for (PlatedFixture* other : plates)
                    if (other != plate && other->colorType == plate->colorType && !other->contactPressed)
                        other->contactPressed = true;
            };
            if (auto* plate = dynamic_cast<GameGate*>(o); plate && gatePlates.contains(plate))
                pressAll(gatePlates, plate);
            if (auto* plate = dynamic_cast<GameBridge*>(o); plate && bridgePlates.contains(plate))
                pressAll(bridgePlates, plate);
        }
        // Plates do not set `handled`, so a ball resting on one still comes to a stop. The
        // `stopped` test keeps the sound from starting again in each pass.
        if (!handled && !ball->stopped) {
            play(kSlotBallStop, kBallStopSound);
            ball->animateStop();
        }
    }
}
