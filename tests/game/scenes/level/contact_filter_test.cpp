// Which level objects touch: the filter's rule on the fixture settings the
// builders give each kind, and the sight-line ray cast.
#include "objects/object_kind.h"
#include "scenes/level/contact_listener.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks two things: the rule that decides from two b2Filter values whether fixtures touch, and
// the ray-cast callback that keeps the nearest solid fixture. The rule needs no world, so filterOf
// turns a filter constant into a Box2D filter, a table pairs two of them with the expected answer,
// and one parameterised test asks in both orders. The ray tests need real fixtures: boxAt fills
// the fixture's own world, then cast shoots a single ray and hands back the callback with what it
// kept.
b2Filter filterOf(const ObjectFilter& f, int16_t group = 0) {
    b2Filter out;
    out.categoryBits = f.category;
    out.maskBits = f.mask;
    out.groupIndex = group;
    return out;
}

// Two fixtures with the same negative group never touch, whatever their masks say. That is what
// parts ball from ball: the last row of the table gives two balls the groups -2 and -3, and there
// the masks let them touch.
constexpr int16_t kBallGroup = -2;

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct Pair {
    const char* name;
    b2Filter a, b;
    bool touch;
};

class ContactFilterRule : public ::testing::TestWithParam<Pair> {};

// The hero and the enemies pass through walls and closed gates (the grid keeps them off), while a
// ball bounces off both; the ball never touches the hero or another ball.
TEST_P(ContactFilterRule, DecidesByCategoriesMasksAndGroups) {
    const Pair& p = GetParam();
    EXPECT_EQ(GameContactFilter::shouldCollide(p.a, p.b), p.touch);
    EXPECT_EQ(GameContactFilter::shouldCollide(p.b, p.a), p.touch) << "the rule is symmetric";
}

// The other kinds in the ball rows carry group 0, so their masks decide; only the row that uses
// this filter on both sides has equal groups.
const b2Filter kBallFilter = filterOf(filters::kBall, kBallGroup);

INSTANTIATE_TEST_SUITE_P(
    LevelKinds, ContactFilterRule,
    ::testing::Values(
        Pair{"HeroWall", filterOf(filters::kHero), filterOf(filters::kWall), false},
        Pair{"HeroClosedGate", filterOf(filters::kHero), filterOf(filters::kClosedGate), false},
        Pair{"EnemyWall", filterOf(filters::kEnemy), filterOf(filters::kWall), false},
        Pair{"HeroEnemy", filterOf(filters::kHero), filterOf(filters::kEnemy), true},
        Pair{"EnemyEnemy", filterOf(filters::kEnemy), filterOf(filters::kEnemy), true},
        Pair{"HeroTrap", filterOf(filters::kHero), filterOf(filters::kTrap), true},
        Pair{"EnemyTrap", filterOf(filters::kEnemy), filterOf(filters::kTrap), true},
        Pair{"HeroStar", filterOf(filters::kHero), filterOf(filters::kStar), true},
        Pair{"HeroFastWayIn", filterOf(filters::kHero), filterOf(filters::kFastWayIn), true},
        Pair{"HeroFastWayOut", filterOf(filters::kHero), filterOf(filters::kFastWayOut), true},
        Pair{"HeroGatePlate", filterOf(filters::kHero), filterOf(filters::kGatePlate), true},
        Pair{"EnemyBridgePlate", filterOf(filters::kEnemy), filterOf(filters::kBridgePlate), true},
        Pair{"HeroSea", filterOf(filters::kHero), filterOf(filters::kSeaArea), false},
        Pair{"HeroBridgeDeck", filterOf(filters::kHero), filterOf(filters::kBridge), true},
        Pair{"BallWall", kBallFilter, filterOf(filters::kWall), true},
        Pair{"BallClosedGate", kBallFilter, filterOf(filters::kClosedGate), true},
        Pair{"BallHero", kBallFilter, filterOf(filters::kHero), false},
        Pair{"BallEnemy", kBallFilter, filterOf(filters::kEnemy), true},
        Pair{"BallBall", kBallFilter, kBallFilter, false},
        Pair{"BallStar", kBallFilter, filterOf(filters::kStar), true},
        Pair{"BallTrap", kBallFilter, filterOf(filters::kTrap), true},
        Pair{"BallGatePlate", kBallFilter, filterOf(filters::kGatePlate), true},
        Pair{"BallFastWayIn", kBallFilter, filterOf(filters::kFastWayIn), true},
        Pair{"BallSea", kBallFilter, filterOf(filters::kSeaArea), false},
        // Equal groups decide alone: positive always touch, whatever the masks say.
        Pair{"SamePositiveGroup", filterOf(filters::kHero, 3), filterOf(filters::kWall, 3), true},
        Pair{"DifferentGroupsUseMasks", filterOf(filters::kBall, -2), filterOf(filters::kBall, -3), true}),
    [](const ::testing::TestParamInfo<Pair>& p) { return std::string(p.param.name); });

// A world with fixtures along the x axis, the ray cast from x = 0 to x = 10.
class SightRay : public ::testing::Test {
protected:
    // Adds a static box one metre wide, centred on the x axis, so a box at 4 spans 3.5 to 4.5. The
    // world owns the returned body.
    b2Body* boxAt(float x, bool sensor) {
        b2BodyDef def;
        def.position.Set(x, 0);
        b2Body* body = world_.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef f;
        // Box2D clones the shape in CreateFixture, so a local one is enough.
        f.shape = &box;
        f.isSensor = sensor;
        body->CreateFixture(&f);
        return body;
    }
    RayCastEnemyCallback cast() {
        RayCastEnemyCallback callback;
        // Box2D reports fixtures along a ray in no fixed order, so the callback itself has to
        // narrow the search to the nearest. The ray is 10 long, which makes a fraction the hit's x
        // divided by 10.
        world_.RayCast(&callback, b2Vec2(0, 0), b2Vec2(10, 0));
        return callback;
    }
    b2World world_{b2Vec2(0, 0)};
};

TEST_F(SightRay, KeepsTheNearestSolidFixtureAndLooksThroughSensors) {
    // The sensor is nearer than both solid boxes and the box at 7 is farther, so the one at 4 wins
    // only if sensors are skipped and distances compared.
    boxAt(2, true);
    b2Body* near = boxAt(4, false);
    boxAt(7, false);
    RayCastEnemyCallback callback = cast();
    ASSERT_TRUE(callback.hit);
    EXPECT_EQ(callback.fixture->GetBody(), near);
    // The near face lies at 4 - 0.5 = 3.5, which gives the fraction 3.5 / 10 = 0.35; the normal
    // points back towards the ray's start.
    EXPECT_NEAR(callback.point.x, 3.5f, 1e-4f);
    EXPECT_NEAR(callback.fraction, 0.35f, 1e-4f);
    EXPECT_NEAR(callback.normal.x, -1.0f, 1e-4f);
}

TEST_F(SightRay, SeesNothingWhenOnlySensorsLieOnTheLine) {
    boxAt(3, true);
    boxAt(6, true);
    EXPECT_FALSE(cast().hit);
}

}  // namespace
