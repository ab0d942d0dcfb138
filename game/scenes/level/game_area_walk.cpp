// [SECTION] the walking step: play time, every character one step along its
// route, depth of moving things, balls at the end of their life, how a jump
// ends, and opened gates and bridges sinking below the characters.
#include "scenes/level/game_area_2d.h"

#include "library/game_helper.h"
#include "library/jump_flight.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Depth offsets in points: how far above its reference point each kind of sprite is drawn.
constexpr float lift(float mapPixels) {
    return static_cast<float>(static_cast<int>(mapPixels / GameArea2D::kContentScale));
}
constexpr float kFlyTrapLift = lift(60);
constexpr float kTrapLift = lift(50);
constexpr float kPowerObjectLift = lift(20);
constexpr float kBallLift = lift(60);
constexpr float kLandingSpeed = jump_flight::kLandingSpeed;

wisp::Vec2 pointsOf(const b2Body* body) {
    b2Vec2 p = body->GetPosition();
    return {p.x * kPointsPerMetre, p.y * kPointsPerMetre};
}

// The angle of a jump area's direction word, in degrees.
float directionAngle(const std::string& name) {
    if (name == "left") return 180;
    if (name == "up_left") return 135;
    if (name == "up") return 90;
    if (name == "up_right") return 45;
    if (name == "right") return 360;
    if (name == "down_right") return 315;
    if (name == "down") return 270;
    return 225;
}

// The route's first steps: remember the velocity, then follow the route.
void stepAlongRoute(GameActor* a) {
    if (!a || !a->body) return;
    b2Vec2 v = a->body->GetLinearVelocity();
    a->lastVelocity = {v.x, v.y};
    a->processWaypoints();
}

// Turns a walking body to face its motion.
void faceMotion(GameActor* a) {
    if (!a || !a->body || a->waypoints.empty()) return;
    b2Vec2 v = a->body->GetLinearVelocity();
    a->body->SetTransform(a->body->GetPosition(), 1.570795f - GameHelper::vectorToRadians({v.x, v.y}));
}

// Whether the object's sensor polygon holds `p` (metres).
bool sensorPolygonContains(const GameObject* o, b2Body* body, b2Vec2 p) {
    if (o->polygonShape) return o->fixtureDef.isSensor && o->polygonShape->TestPoint(body->GetTransform(), p);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->IsSensor() && f->GetType() == b2Shape::e_polygon && f->TestPoint(p)) return true;
    return false;
}

}  // namespace

void GameArea2D::worldWalkingVelocity(float dt) {
    playTime += dt;
    std::vector<wisp::RefPtr<GameBall>> retired;

    // Only a sprite whose depth changed is moved among the map's children (most lie still).
    auto reorderInMap = [this](wisp::Node* sprite, float lift) {
        if (!sprite || !tiledMap || sprite->getParent() != tiledMap.get()) return;
        int z = getZorder(sprite->getPosition().y - lift);
        if (sprite->getLocalZOrder() != z) tiledMap->reorderChild(sprite, z);
    };
    for (GameTrap* trap : traps) reorderInMap(trap->sprite, trap->isFlyTrap == 1 ? kFlyTrapLift : kTrapLift);
    for (GamePowerObj* object : powerObjects) reorderInMap(object->sprite, kPowerObjectLift);

    // Nothing in this step adds to or removes from the ball and enemy lists (spent balls leave
    // them below), so they are walked in place rather than copied every frame.
    for (GameBall* ball : balls) {
        reorderInMap(ball->sprite, kBallLift);
        ball->lifeTime -= dt;
        if (ball->lifeTime >= 0) continue;
        if (!ball->finishing) ball->animateCompleted();
        wisp::Vec2 at =
            ball->body ? wisp::Vec2(ball->body->GetPosition().x, ball->body->GetPosition().y) : wisp::Vec2();
        for (GameActor* enemy : enemies)
            if (enemy->chaseBallTag == ball->getTag()) enemy->animateLostOfSightBall(at);
        markBodyForDestruction(ball);
        retired.emplace_back(ball);
    }

    for (GameActor* enemy : enemies) {
        stepAlongRoute(enemy);
        faceMotion(enemy);
        reorderActor(enemy);
    }

    // While the player holds an aim, the hero and the follower keep still on their routes.
    if (!aimCharging) {
        if (jumpAreaTag < 0 && jumpPointTag < 0 && hero && !hero->readyJumpActive) {
            stepAlongRoute(hero);
            GameActor* walker = hasFollower ? follower.get() : nullptr;
            stepAlongRoute(walker);
            faceMotion(hero);
            faceMotion(walker);
        } else {
            landingCheck();
        }
    }
    if (hero) reorderActor(hero);

    for (const wisp::RefPtr<GameBall>& ball : retired) {
        if (ball->sprite && tiledMap && ball->sprite->getParent() == tiledMap.get())
            tiledMap->reorderChild(ball->sprite, 0);
        if (!ball->finishing) {
            spentBalls.pushBack(ball);  // its sprite stays, showing the melt
            balls.eraseObject(ball);
        } else {
            balls.eraseObject(ball);
            if (ball->sprite) ball->sprite->removeFromParent(true);
            ball->sprite = nullptr;
        }
    }

    for (GameBridge* deck : openedBridges)
        if (deck->activated) deck->stepSink(dt);
    for (GameGate* door : openedGates)
        if (door->activated) door->stepSink(dt);
}

void GameArea2D::landingCheck() {
    if (!hero || !hero->body) return;
    if (hero->body->GetLinearVelocity().Length() > kLandingSpeed) return;  // still in the air

    if (!playHalted && !tapOnSeaArea()) {
        const wisp::Vec2 at = pointsOf(hero->body);
        const GridCell cell = cellOfPoint(at);
        const int node = gridNode(navigation.walkGrid, cell.column, cell.row);
        if (node < 0 || navigation.walkGrid.isActive(node)) {
            hero->animateJumpArrived();
        } else {
            // Landed on blocked ground: he falls, pushed back towards where he jumped from.
            hero->animateDropToSea();
            GameMisc* area = nullptr;
            if (jumpAreaTag >= 0) {
                for (GameMisc* a : jumpToAreas)
                    if (a->getTag() == jumpAreaTag) area = a;
            } else if (jumpPointTag >= 0) {
                for (GameMisc* a : jumpPointAreas)
                    if (a->getTag() == jumpPointTag) area = a;
            }
            wisp::Vec2 p;
            if (area && area->body) {
                const float theta = directionAngle(area->directionName) * 3.14159265f / 180.0f;
                p = pointsOf(area->body) +
                    wisp::Vec2(GameHelper::cosine(theta), GameHelper::sine(theta)) * 5.0f;
            }
            if (hero->body && hero->body->GetType() == b2_dynamicBody) {
                b2Vec2 here = hero->body->GetPosition();
                b2Vec2 impulse(0.6f * (p.x / kPointsPerMetre - here.x),
                               0.6f * (p.y / kPointsPerMetre - here.y));
                hero->body->ApplyLinearImpulse(impulse, here, true);
            }
            if (hasFollower && follower) follower->animateWin();
            endFocusPoint = at;
            gameOver("fell");
        }
    }
    jumpAreaTag = -1;
    jumpPointTag = -1;
}

bool GameArea2D::tapOnSeaArea() {
    if (!world || !hero || !hero->body) return false;
    const b2Vec2 p = hero->body->GetPosition();
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        GameObject* o = objectOfBody(body);
        if (!o || !sensorPolygonContains(o, body, p)) continue;
        if (!seaAreas.contains(static_cast<GameMisc*>(o))) continue;
        hero->animateDropToSea();
        if (hasFollower && follower) follower->animateWin();
        endFocusPoint = {p.x * kPointsPerMetre, p.y * kPointsPerMetre};
        markBodyForDestruction(hero);
        gameOver("drowned");
        return true;
    }
    return false;
}
