// The jump's predicted travel against a physics body built as the hero's.
#include "library/jump_flight.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace {

// Steps a lone hero body from rest after the jump's push until the landing check would judge it.
float simulatedTravel(float launch) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = jump_flight::kHeroRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = jump_flight::kHeroDensity;
    body->CreateFixture(&fixture);
    body->SetLinearDamping(jump_flight::kHeroDamping);
    body->ApplyLinearImpulse(b2Vec2(jump_flight::kImpulsePerMetre * launch, 0), body->GetWorldCenter(), true);
    do world.Step(jump_flight::kStep, 8, 3);
    while (body->GetLinearVelocity().Length() > jump_flight::kLandingSpeed);
    return body->GetPosition().x;
}

TEST(JumpFlight, PredictsWhereThePhysicsBodyIsJudged) {
    // From a short hop to the longest pull (150 points, launched 1.25 times as far) and a power jump.
    for (float launchPoints : {20.0f, 60.0f, 105.0f, 150.0f, 187.5f, 450.0f}) {
        const float launch = launchPoints / 42.0f;
        EXPECT_NEAR(jump_flight::travel(launch), simulatedTravel(launch), 1e-4f) << launchPoints;
    }
}

TEST(JumpFlight, CarriesFurtherThanTheLongestLaunchAndShortOfAShortOne) {
    // Why the marker cannot simply show the launch target: at the longest pull he lands
    // about half a metre beyond it, on a short one well before it.
    EXPECT_GT(jump_flight::travel(187.5f / 42), 187.5f / 42 + 0.4f);
    EXPECT_LT(jump_flight::travel(60.0f / 42), 60.0f / 42 - 0.2f);
    EXPECT_EQ(jump_flight::travel(0), 0);
}

}  // namespace
