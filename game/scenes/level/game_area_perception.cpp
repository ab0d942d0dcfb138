// [SECTION] enemy perception: sight lines, hearing, suspicion, discovery and
// chase, once per frame while play runs; and the boss's watch and strike.
//
// Sight has no cone and no range: an enemy sees what a straight line joins it
// to with no solid fixture in between (walls, closed gates, balls, the hero;
// everything else is a sensor). A ball at rest comes first; the hero is only
// considered while no ball is being chased. A moving hero close by makes an
// unaware enemy that cannot see him suspicious. The blinking enemy never
// looks: it notices the hero anywhere while he runs or the player aims.
// The reactions guard themselves, so they are called every frame the
// condition holds.
#include "base/random.h"
#include "library/game_helper.h"
#include "scenes/level/game_area_2d.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr float kBallRestSpeed = 2.0f;
constexpr float kBallCrowdDistance = 1.5f;
constexpr float kHeroCrowdDistance = 3.0f / GameArea2D::kContentScale;
constexpr float kCrowdSearchStart = 100000.0f;
constexpr float kHearingDistance = 6.0f / GameArea2D::kContentScale;
constexpr float kBlinkHearingSpeed = 3.0f;
constexpr float kBallReplanPeriod = 0.2f;
constexpr float kBlinkReplanPeriod = 1.0f;
constexpr float kBlinkAimReplanPeriod = 0.5f;

wisp::Vec2 vecOf(b2Vec2 p) { return {p.x, p.y}; }

float replanPeriod(std::size_t routeLength) {
    if (routeLength <= 9) return 0.2f;
    if (routeLength <= 19) return 0.4f;
    return 0.6f;
}

/// The nearest solid fixture on the line from `from` to `to` (null when none). Two bodies on the
/// same spot have nothing between them.
b2Fixture* firstSolidOnLine(b2World* world, b2Vec2 from, b2Vec2 to, bool* clear) {
    *clear = false;
    if ((to - from).LengthSquared() <= std::numeric_limits<float>::epsilon()) {
        *clear = true;
        return nullptr;
    }
    RayCastEnemyCallback callback;
    // The world's own ray cast, less the shape test of sensors (enemies, stars, areas), which the
    // callback would ignore anyway: a line of sight across a crowd then costs its tree walk only.
    struct SolidsOnly {
        const b2BroadPhase* broadPhase;
        RayCastEnemyCallback* callback;
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            b2Fixture* fixture = proxy->fixture;
            if (fixture->IsSensor()) return input.maxFraction;
            b2RayCastOutput output;
            if (!fixture->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
            const float fraction = output.fraction;
            const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
            return callback->ReportFixture(fixture, point, output.normal, fraction);
        }
    };
    const b2BroadPhase& broadPhase = world->GetContactManager().m_broadPhase;
    SolidsOnly solids{&broadPhase, &callback};
    b2RayCastInput input;
    input.maxFraction = 1.0f;
    input.p1 = from;
    input.p2 = to;
    broadPhase.RayCast(&solids, input);
    return callback.hit ? callback.fixture : nullptr;
}

/// Whether `viewer` sees `target`: the nearest solid fixture on the line between them is the target's.
bool sees(b2World* world, const b2Body* viewer, const b2Body* target) {
    if (!world || !viewer || !target) return false;
    bool clear = false;
    b2Fixture* f = firstSolidOnLine(world, viewer->GetPosition(), target->GetPosition(), &clear);
    return clear || (f && f->GetBody() == target);
}

int orderAt(const std::vector<std::string>& order, int tag) {
    if (order.empty()) return 0;
    const int n = static_cast<int>(order.size());
    const int i = ((tag % n) + n) % n;
    return std::atoi(order[static_cast<std::size_t>(i)].c_str());
}

}  // namespace

void GameArea2D::worldLineOfSightNSoundListener(float dt) {
    // A level that ended earlier in this frame (a catch, a trap) has nobody left to look at.
    if (playHalted || !world) return;
    const bool heroHere =
        hero && hero->body && hero->sprite && !hero->bodyDestroyed && !bodiesToDestroy.contains(hero.get());

    // Enemies that stand together react one after another, half a second apart, in a random order.
    // Only a discovery that can start uses it (the reactions guard themselves), so only such
    // asks for it: the scan is over the whole crowd.
    auto crowdDelay = [this](GameActor* e, float crowdDistance) {
        float nearest = kCrowdSearchStart;
        const b2Vec2 at = e->body->GetPosition();
        for (GameActor* other : enemies) {
            if (other->getTag() == e->getTag() || !other->body) continue;
            nearest = std::min(nearest, (other->body->GetPosition() - at).Length());
        }
        return nearest <= crowdDistance ? orderAt(enemyOrder, e->getTag()) : 0;
    };

    for (const wisp::RefPtr<GameActor>& held : enemies.snapshot()) {
        GameActor* e = held.get();
        if (!e->body) continue;
        const bool flies = e->actorKind == GameActor::kKindFlyEnemy;

        // A ball at rest, or the one it is already after whatever its speed.
        GameBall* candidate = nullptr;
        if (e->discoveredBall)
            for (GameBall* ball : balls)
                if (ball->getTag() == e->chaseBallTag) candidate = ball;
        if (!candidate && !e->discoveredBall && e->chaseBallTag < 0)
            for (GameBall* ball : balls)
                if (ball->body && ball->body->GetLinearVelocity().Length() <= kBallRestSpeed &&
                    ball->lifeTime > 0 && !ball->finishing)
                    candidate = ball;
        if (candidate && candidate->body && sees(world, e->body, candidate->body)) {
            const int mode = flies ? 6 : 3;
            if (e->canMove && !e->discoveredBall)
                findPathActions(mode, e, candidate, nullptr, nullptr, {0, 0});
            if (e->canMove && !e->discoveredBall)
                e->animateDiscoverBall(vecOf(candidate->body->GetPosition()),
                                       crowdDelay(e, kBallCrowdDistance), candidate->getTag());
            if (e->ballReplanTimer >= kBallReplanPeriod && e->canMove) {
                findPathActions(mode, e, candidate, nullptr, nullptr, {0, 0});
                e->ballReplanTimer = 0;
            }
            e->ballReplanTimer += dt;
        }

        if (!heroHere || e->discoveredBall || e->chaseBallTag >= 0) continue;
        const b2Vec2 heroAt = hero->body->GetPosition();
        const float heroSpeed = hero->body->GetLinearVelocity().Length();

        if (e->actorKind == GameActor::kKindBlinkEnemy) {
            if (aimCharging || heroSpeed >= kBlinkHearingSpeed) {
                if (e->canMove && !e->discoveredActor)
                    findPathActions(2, e, nullptr, hero.get(), nullptr, {0, 0});
                e->animateDiscoverActor(vecOf(heroAt), orderAt(enemyOrder, e->getTag()));
                const float period = aimCharging ? kBlinkAimReplanPeriod : kBlinkReplanPeriod;
                if (e->actorReplanTimer >= period && e->canMove) {
                    findPathActions(2, e, nullptr, hero.get(), nullptr, {0, 0});
                    e->actorReplanTimer = 0;
                }
                e->actorReplanTimer += dt;
            } else {
                e->animateLostOfSightActor(vecOf(heroAt));
            }
            continue;
        }

        if (sees(world, e->body, hero->body)) {
            const int mode = flies ? 5 : 2;
            if (e->canMove && !e->discoveredActor)
                findPathActions(mode, e, nullptr, hero.get(), nullptr, {0, 0});
            if (e->canMove && !e->discoveredActor)
                e->animateDiscoverActor(vecOf(heroAt), crowdDelay(e, kHeroCrowdDistance));
            if (e->actorReplanTimer >= replanPeriod(e->waypoints.size()) && e->canMove) {
                findPathActions(mode, e, nullptr, hero.get(), nullptr, {0, 0});
                e->actorReplanTimer = 0;
            }
            e->actorReplanTimer += dt;
        } else {
            e->animateLostOfSightActor(vecOf(heroAt));
            if (heroSpeed > 0 && (heroAt - e->body->GetPosition()).Length() <= kHearingDistance)
                e->animateSuspicious();
        }
    }

    if (!hasBoss || !boss || !boss->body || !heroHere) return;

    // The boss: a ball does not hide the hero from it.
    const b2Vec2 bossAt = boss->body->GetPosition();
    const b2Vec2 heroAt = hero->body->GetPosition();
    bool clear = false;
    b2Fixture* f = firstSolidOnLine(world, bossAt, heroAt, &clear);
    bool watched = clear || (f && f->GetBody() == hero->body);
    for (GameBall* ball : balls)
        if (f && ball->body && f->GetBody() == ball->body) watched = true;
    if (!watched) {
        boss->animateLostOfSightActor();
        return;
    }

    const unsigned r = wisp::Random::shared().nextU32();
    const int threshold = boss->health > 400   ? 7 + int(r % 6u)
                          : boss->health > 200 ? 6 + int(r % 5u)
                                               : 5 + int(r % 4u);
    if (static_cast<int>(std::floor(boss->watchTime)) < threshold || !hero->sprite->isVisible()) {
        const int sector = GameActor::directionFromVector(vecOf(heroAt - bossAt));
        boss->facing = (sector == 1 || sector == 8) ? 8 : (sector == 5 || sector == 6) ? 6 : 7;
        boss->animateDiscoverActor(dt);
        return;
    }

    // The strike.
    hero->sprite->setVisible(false);
    hero->stopVelocity();
    hero->stopAllActions();
    hero->sprite->stopAllActions();
    if (wisp::Sprite* b = hero->bodySprite()) b->stopAllActions();
    hero->stopWalkSound();

    auto* bossBody = boss->sprite ? dynamic_cast<wisp::Sprite*>(boss->sprite->getChildByTag(0)) : nullptr;
    const bool mirrored = bossBody && bossBody->isFlipX();
    wisp::Sprite* handBody = nullptr;
    if (bossHand && bossHand->body) {
        b2Body* hand = bossHand->body;
        hand->SetTransform(b2Vec2(bossAt.x + (mirrored ? 2.0f : -3.0f), bossAt.y - 1.0f), hand->GetAngle());
        if (bossHand->sprite) {
            handBody = dynamic_cast<wisp::Sprite*>(bossHand->sprite->getChildByTag(0));
            if (handBody) handBody->setFlipY(mirrored);
            const b2Vec2 toHand = hand->GetPosition() - heroAt;
            bossHand->sprite->setRotation(
                GameHelper::radiansToDegrees(GameHelper::vectorToRadians({toHand.x, toHand.y})) + 90);
            if (tiledMap && bossHand->sprite->getParent() == tiledMap.get())
                tiledMap->reorderChild(bossHand->sprite, static_cast<int>(tiledMap->getChildrenCount()) - 1);
        }
    }
    const float d =
        bossHand && bossHand->body ? std::trunc((heroAt - bossHand->body->GetPosition()).Length()) : 0;
    boss->animateKillActor();
    const float s = kContentScale;
    const int type = d >= 18 / s ? 0 : d >= 14 / s ? 1 : d >= 10 / s ? 2 : 3;
    if (handBody) handBody->setPosition(GameHand::reachPosition(type, mirrored));
    if (bossHand) bossHand->animateKillActor(type);

    if (hasFollower && follower) follower->animateWin();
    endFocusPoint = vecOf(bossAt) * kPointsPerMetre;
    markBodyForDestruction(hero.get());
    for (GameBall* ball : balls) {
        if (ball->sprite) ball->sprite->setVisible(false);
        markBodyForDestruction(ball);
    }
    gameOver("struck");
}
