// The level's contact filter and listener, and the ray cast that sight lines
// use. During the world step they only record what touched what; the level's
// collision pass acts on it after the step, so no body is created or
// destroyed inside the step.
#pragma once

#include <box2d/box2d.h>

class GameArea2D;

/// Fixtures touch by their category, mask and group bits (Box2D's own rule):
/// equal non-zero groups decide alone (positive: always, negative: never);
/// otherwise each one's mask must share a bit with the other's category.
class GameContactFilter : public b2ContactFilter {
public:
    explicit GameContactFilter(GameArea2D* area) : gameArea(area) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    /// The rule on two filters alone.
    static bool shouldCollide(const b2Filter& a, const b2Filter& b);
    GameArea2D* gameArea;
};

/// Hands each new touch between two objects to the level that owns the first.
class GameContactListener : public b2ContactListener {
public:
    explicit GameContactListener(GameArea2D* area) : gameArea(area) {}
    void BeginContact(b2Contact* contact) override;
    GameArea2D* gameArea;
};

/// Keeps the solid fixture nearest the ray's start: sensors are passed
/// through, and every solid hit clips the ray to itself.
class RayCastEnemyCallback : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override;

    bool hit = false;
    b2Vec2 point{0, 0};
    b2Vec2 normal{0, 0};
    float fraction = 0;
    b2Fixture* fixture = nullptr;
};
