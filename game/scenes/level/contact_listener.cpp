/*
 * Decides which fixtures may touch, hands new touches to a level, and finds the nearest solid
 * fixture along a ray.
 */
#include "scenes/level/contact_listener.h"

#include "scenes/level/game_area_2d.h"

bool GameContactFilter::shouldCollide(const b2Filter& a, const b2Filter& b) {
    // Groups -1 and -1 never touch, 2 and 2 always do; 0 and 0, or 1 and 2, fall through to the
    // masks.
    if (a.groupIndex == b.groupIndex && a.groupIndex != 0) return a.groupIndex > 0;
    return (a.maskBits & b.categoryBits) != 0 && (b.maskBits & a.categoryBits) != 0;
}

bool GameContactFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return shouldCollide(a->GetFilterData(), b->GetFilterData());
}

void GameContactListener::BeginContact(b2Contact* contact) {
    b2Body* first = contact->GetFixtureA()->GetBody();
    b2Body* second = contact->GetFixtureB()->GetBody();
    if (!first || !second) return;
    GameObject* a = objectOfBody(first);
    GameObject* b = objectOfBody(second);
    // The level of the first object decides; an object that belongs to none is ignored.
    GameArea2D* level = a && a->gameArea ? a->gameArea : gameArea;
    // The listener's own level steps in when the first body has no object or its object no level,
    // so a may be null here.
    if (level) level->handleCollisionWithObj(a, b);
}

float RayCastEnemyCallback::ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) {
    if (f->IsSensor()) return -1.0f;
    hit = true;
    point = p;
    normal = n;
    fraction = frac;
    fixture = f;
    // Box2D reports fixtures in no set order; after a hit at 0.6 only nearer ones still count, so
    // the last one stored is the nearest.
    return frac;
}
