/*
 * Checks the state a freshly created game object or waypoint starts in, and that a Box2D body
 * leads back to its object through the user data pointer.
 */
#include "objects/game_object.h"
#include "objects/game_misc.h"
#include "records/records.h"

#include <gtest/gtest.h>

namespace {

TEST(GameObject, StartsWithBox2DDefaultsAndNoLinks) {
    GameObject* o = GameObject::create();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->body, nullptr);
    EXPECT_EQ(o->sprite, nullptr);
    EXPECT_EQ(o->typeTag, None);
    EXPECT_FALSE(o->bodyDestroyed);
    EXPECT_EQ(o->bodyDef.type, b2_staticBody);
    EXPECT_FLOAT_EQ(o->fixtureDef.friction, 0.2f);
    EXPECT_EQ(o->fixtureDef.filter.categoryBits, 1);
    EXPECT_EQ(o->fixtureDef.filter.maskBits, 0xFFFF);
    EXPECT_EQ(o->bodyDef.userData.pointer, 0u);
    wisp::AutoreleasePool::current().drain();
}

TEST(GameObject, BodyUserDataFindsTheObject) {
    b2World world({0, 0});
    GameMisc* wall = GameMisc::create();
    // The extra reference keeps the wall alive until release() below; the drain then clears what
    // create() left in the pool.
    wall->retain();
    wall->typeTag = Wall;
    wall->applyFilter(filters::kWall);
    // Set before CreateBody, because Box2D copies the user data out of the definition when it
    // makes the body; a later change to bodyDef would not reach it.
    wall->bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(wall);
    wall->body = world.CreateBody(&wall->bodyDef);
    EXPECT_EQ(objectOfBody(wall->body), wall);
    EXPECT_EQ(objectOfBody(nullptr), nullptr);
    wall->release();
    wisp::AutoreleasePool::current().drain();
}

TEST(Records, WaypointDefaults) {
    GameWaypoint* w = GameWaypoint::create({10, 20}, 1.2f);
    EXPECT_FLOAT_EQ(w->speedFactor, 1.2f);
    EXPECT_FLOAT_EQ(w->lastDistance, 1000000.0f);
    wisp::AutoreleasePool::current().drain();
}

}  // namespace
