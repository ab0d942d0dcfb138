// Facing, velocity and route following.
#include "actor_fixture.h"

#include <cmath>
#include <ostream>

namespace {

constexpr float kPi = 3.14159265f;

// Directions are numbered clockwise starting at left: 1 left, 2 up-left, 3 up, 4 up-right, 5
// right, 6 down-right, 7 down, 8 down-left.
struct DirectionCase {
    const char* what;
    wisp::Vec2 vector;
    int direction;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its description
// instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const DirectionCase& c) { return o << c.what; }

class DirectionRule : public ::testing::TestWithParam<DirectionCase> {};

/// A vector at `degrees` clockwise from +y (the rule's own angle, minus 90).
wisp::Vec2 clockwiseFromUp(float degrees) {
    float r = degrees * kPi / 180;
    // Sine goes into x and cosine into y, so 0 degrees gives (0, 1) and 90 gives (1, 0). Negative
    // angles lean left: -67 gives about (-0.92, 0.39).
    return {std::sin(r), std::cos(r)};
}

TEST_P(DirectionRule, FacesTheSectorOfTheVector) {
    EXPECT_EQ(GameActor::directionFromVector(GetParam().vector), GetParam().direction) << GetParam().what;
}

// Each sector reaches 22.5 degrees to either side of its direction. The pairs -67/-68 and 202/203
// straddle the edges at -67.5 and 202.5, half a degree away on either side, so float rounding
// cannot tip them over. (300, -2) points only about 0.4 degrees below right and stays in sector 5.
INSTANTIATE_TEST_SUITE_P(
    Vectors, DirectionRule,
    ::testing::Values(DirectionCase{"right", {1, 0}, 5}, DirectionCase{"up", {0, 1}, 3},
                      DirectionCase{"left", {-1, 0}, 1}, DirectionCase{"down", {0, -1}, 7},
                      DirectionCase{"zero faces up", {0, 0}, 3}, DirectionCase{"up-left", {-1, 1}, 2},
                      DirectionCase{"up-right", {1, 1}, 4}, DirectionCase{"down-right", {1, -1}, 6},
                      DirectionCase{"down-left", {-1, -1}, 8},
                      DirectionCase{"long vectors too", {300, -2}, 5},
                      // The sector edge between left and up-left lies at 67.5 degrees left of up.
                      DirectionCase{"just above left", clockwiseFromUp(-67), 2},
                      DirectionCase{"just below up-left", clockwiseFromUp(-68), 1},
                      // And between down and down-left at 22.5 degrees left of down.
                      DirectionCase{"just left of down", clockwiseFromUp(202), 7},
                      DirectionCase{"further left of down", clockwiseFromUp(203), 8}));

TEST(GameActorDirections, UnitVectorsAndOutOfRangeValues) {
    const float h = 0.70710677f;
    // Indexed by direction. The diagonals use h, one over the square root of two, so that their
    // length is 1 like that of the straight ones.
    const wisp::Vec2 expected[] = {{0, 0}, {-1, 0}, {-h, h}, {0, 1},   {h, h},
                                   {1, 0}, {h, -h}, {0, -1}, {-h, -h}, {0, 0}};
    // Runs one past each end of the valid range 1 to 8: both 0 and 9 must give the zero vector, as
    // -1 does below.
    for (int d = 0; d <= 9; ++d) {
        wisp::Vec2 v = GameActor::getNormalVectorFromDirection(d);
        EXPECT_FLOAT_EQ(v.x, expected[d].x) << d;
        EXPECT_FLOAT_EQ(v.y, expected[d].y) << d;
    }
    EXPECT_EQ(GameActor::getNormalVectorFromDirection(-1), wisp::Vec2(0, 0));
}

using Motion = ActorStage;

// The tags start at -1 and not 0 because 0 is a usable ball tag. Passing true to makeActor gives
// the character a physics body, which runWithVector needs before it does anything.
TEST_F(Motion, ANewCharacterFacesDownAndWalksAtThreeMetresPerSecond) {
    GameActor* a = makeActor(GameActor::kKindHero, true);
    EXPECT_EQ(a->direction, GameActor::kDown);
    EXPECT_FLOAT_EQ(a->runSpeed, 3.0f);
    EXPECT_TRUE(a->animationReset);
    EXPECT_TRUE(a->idleMode);
    EXPECT_TRUE(a->canMove);
    EXPECT_TRUE(a->looseArrival);
    EXPECT_EQ(a->chaseActorState, -1);
    EXPECT_EQ(a->chaseBallTag, -1);
    EXPECT_EQ(a->contactTrapTag, -1);
    EXPECT_EQ(a->blinkContactTag, -1);
    a->runWithVector({1, 0}, 1, true);
    EXPECT_FLOAT_EQ(a->body->GetLinearVelocity().x, 3.0f);
    EXPECT_FLOAT_EQ(a->lastVelocity.x, 3.0f);
}

TEST_F(Motion, RunWithVectorSnapsOrFollowsTheVectorExactly) {
    GameActor* a = makeActor(GameActor::kKindHero, true);
    // With a run speed of 2 and the factor 0.5 used below, the speed is 1, so the velocity
    // components can be read directly as the unit direction.
    a->runSpeed = 2;

    // A zero vector does not mean stop: it counts as up and moves the body at full speed. Halting
    // takes stopVelocity.
    a->runWithVector({0, 0}, 1, true);
    EXPECT_EQ(a->direction, GameActor::kUp);
    EXPECT_NEAR(a->body->GetLinearVelocity().x, 0, 1e-5);
    EXPECT_FLOAT_EQ(a->body->GetLinearVelocity().y, 2);

    // (3, 4) faces up-right; snapped it runs along the diagonal, else along (0.6, 0.8).
    a->runWithVector({3, 4}, 0.5f, true);
    EXPECT_EQ(a->direction, GameActor::kUpRight);
    EXPECT_NEAR(a->body->GetLinearVelocity().x, 0.70710677f, 1e-5);
    // Without snapping, (3, 4) is divided by its length 5, which gives (0.6, 0.8). The facing is
    // still one of the eight directions; only the velocity keeps the exact angle.
    a->runWithVector({3, 4}, 0.5f, false);
    EXPECT_NEAR(a->body->GetLinearVelocity().x, 0.6f, 1e-4);
    EXPECT_NEAR(a->body->GetLinearVelocity().y, 0.8f, 1e-4);
    EXPECT_NEAR(a->lastVelocity.y, 0.8f, 1e-4);

    // Both the body's velocity and the remembered lastVelocity must be cleared, since the tests
    // read the two separately.
    a->stopVelocity();
    EXPECT_EQ(a->lastVelocity, wisp::Vec2(0, 0));
    EXPECT_EQ(a->body->GetLinearVelocity(), b2Vec2(0, 0));
}

// runWithVector compares the body's spin with the one it remembered. A different value is
// remembered and left alone; an equal one is set to zero.
TEST_F(Motion, ASpinFromAContactIsCancelledOnlyWhileNothingChangedIt) {
    GameActor* a = makeActor(GameActor::kKindHero, true);
    a->body->SetAngularVelocity(2);
    a->runWithVector({1, 0}, 1, true);
    EXPECT_FLOAT_EQ(a->lastAngularVelocity, 2);  // first seen: kept
    a->runWithVector({1, 0}, 1, true);
    EXPECT_FLOAT_EQ(a->body->GetAngularVelocity(), 0);  // unchanged since: dropped
    a->body->SetAngularVelocity(3);
    // The remembered spin is set by hand, so that 3 is compared with 2 whatever the call before
    // left there.
    a->lastAngularVelocity = 2;
    a->runWithVector({1, 0}, 1, true);
    EXPECT_FLOAT_EQ(a->body->GetAngularVelocity(), 3);  // changed since: a new spin stays
}

// The missing body is noticed before anything is changed: even the facing stays down, although the
// vector points right.
TEST_F(Motion, WithoutABodyAMoveCommandDoesNothing) {
    GameActor* a = makeActor(GameActor::kKindHero);
    a->runWithVector({1, 0}, 1, true);
    EXPECT_EQ(a->direction, GameActor::kDown);
    EXPECT_EQ(a->lastVelocity, wisp::Vec2(0, 0));
}

struct ArrivalCase {
    bool looseArrival;
    float distance;  // points to the only waypoint
    bool reached;
};

std::ostream& operator<<(std::ostream& o, const ArrivalCase& c) {
    return o << (c.looseArrival ? "loose, " : "strict, ") << c.distance << " points";
}

// ActorStage is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second test base class.
class Arrival : public ActorStage, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(Arrival, ToleranceIsTenPointsLooseAndTwoPointsStrict) {
    const ArrivalCase c = GetParam();
    GameActor* a = makeActor(GameActor::kKindHero, true);
    a->looseArrival = c.looseArrival;
    const b2Vec2 bp = a->body->GetPosition();
    // Bodies are placed in metres and waypoints in points, 42 to the metre. The waypoint lies
    // straight to the right, so the distance is the x offset alone.
    a->addWaypoint(GameWaypoint::create({bp.x * 42 + c.distance, bp.y * 42}, 1.0f));
    a->processWaypoints();
    EXPECT_EQ(a->waypoints.empty(), c.reached);
    if (c.reached) {
        EXPECT_EQ(a->body->GetLinearVelocity(), b2Vec2(0, 0));
    } else {
        // At run speed 3, slowing down would begin only 3 / 42, about 0.07 points, from the
        // waypoint. That is well inside both tolerances, so a point not yet reached is approached
        // at full speed.
        EXPECT_FLOAT_EQ(a->body->GetLinearVelocity().x, 3.0f);
        EXPECT_EQ(a->direction, GameActor::kRight);
    }
}

// Both limits are inclusive: 10 counts as reached when loose and 2 when strict. A distance of 5
// gives opposite results in the two modes.
INSTANTIATE_TEST_SUITE_P(Distances, Arrival,
                         ::testing::Values(ArrivalCase{true, 5, true}, ArrivalCase{true, 10, true},
                                           ArrivalCase{true, 10.5f, false}, ArrivalCase{false, 5, false},
                                           ArrivalCase{false, 2, true}, ArrivalCase{false, 1.5f, true},
                                           ArrivalCase{false, 2.5f, false}));

TEST_F(Motion, SpeedFactorAppliesAndSlowsDownWithinRunSpeedOver42Points) {
    GameActor* a = makeActor(GameActor::kKindHero, true);
    // Loose arrival would treat the points at 5 and 2.5 as reached and stop, leaving no slowed
    // speed to measure.
    a->looseArrival = false;
    a->runSpeed = 420;  // slows within 10 points
    const b2Vec2 bp = a->body->GetPosition();
    struct {
        float distance, speedFactor, speed;
    } cases[] = {{20, 1.2f, 504}, {5, 1.2f, 210}, {2.5f, 1, 105}};
    for (const auto& c : cases) {
        a->removeAllWaypoints();
        a->addWaypoint(GameWaypoint::create({bp.x * 42 + c.distance, bp.y * 42}, c.speedFactor));
        a->processWaypoints();
        EXPECT_NEAR(a->body->GetLinearVelocity().x, c.speed, 0.05) << c.distance;
    }
}

TEST_F(Motion, AStuckCharacterGivesUpAPointOnTheThirdCheckWithoutProgress) {
    GameActor* a = makeActor(GameActor::kKindHero, true);
    const b2Vec2 bp = a->body->GetPosition();
    const wisp::Vec2 p(bp.x * 42, bp.y * 42);
    // One point lies to the right and the other straight up, so the facing tells which of them is
    // being steered to.
    a->addWaypoint(GameWaypoint::create(p + wisp::Vec2(50, 0), 1));
    a->addWaypoint(GameWaypoint::create(p + wisp::Vec2(0, 80), 1));
    // The body never moves (the world is not stepped).
    const int expected[] = {0, 1, 2};
    for (int check = 0; check < 3; ++check) {
        a->processWaypoints();
        EXPECT_EQ(a->stuckCount, expected[check]) << check;
        EXPECT_EQ(a->waypoints.size(), 2u) << check;
        EXPECT_EQ(a->direction, GameActor::kRight);
    }
    // The first call only had the waypoint's huge starting distance to compare with, so it counted
    // as progress. This fourth call is the third without any: it drops the point and resets the
    // counter for the next one.
    a->processWaypoints();
    EXPECT_EQ(a->waypoints.size(), 1u);
    EXPECT_EQ(a->stuckCount, 0);
    // The same call already steers toward the next point.
    EXPECT_EQ(a->direction, GameActor::kUp);
    EXPECT_FLOAT_EQ(a->body->GetLinearVelocity().y, 3.0f);
}

TEST_F(Motion, ReachingAPointThatIsNotTheLastKeepsWalking) {
    GameActor* a = makeActor(GameActor::kKindHero, true);
    const b2Vec2 bp = a->body->GetPosition();
    const wisp::Vec2 p(bp.x * 42, bp.y * 42);
    // Four points is within the loose tolerance of ten, so this waypoint is used up at once. The
    // next lies the other way, which shows that the same call turned toward it without stopping
    // between.
    a->addWaypoint(GameWaypoint::create(p + wisp::Vec2(4, 0), 1));
    a->addWaypoint(GameWaypoint::create(p + wisp::Vec2(-100, 0), 1));
    a->processWaypoints();
    ASSERT_EQ(a->waypoints.size(), 1u);
    EXPECT_EQ(a->direction, GameActor::kLeft);
    EXPECT_FLOAT_EQ(a->body->GetLinearVelocity().x, -3.0f);
    EXPECT_NE(a->lastVelocity, wisp::Vec2(0, 0));
}

TEST_F(Motion, ARouteIsFollowedOnlyWhileTheCharacterMayMove) {
    GameActor* a = makeActor(GameActor::kKindHero, true);
    a->addWaypoint(GameWaypoint::create({500, 500}, 1));
    a->canMove = false;
    a->processWaypoints();
    EXPECT_EQ(a->lastVelocity, wisp::Vec2(0, 0));
    // The waypoint still holds its starting distance: a frozen character does not even measure its
    // route, so waiting is not counted as being stuck.
    EXPECT_EQ(a->waypoints[0]->lastDistance, 1000000.0f);
}

TEST_F(Motion, WalkingAStepAtATimeArrivesAndStops) {
    GameActor* a = makeActor(GameActor::kKindHero, true);
    a->runSpeed = 3.5f;
    const b2Vec2 bp = a->body->GetPosition();
    a->addWaypoint(GameWaypoint::create({bp.x * 42 + 60, bp.y * 42 + 30}, 1.2f));
    a->addWaypoint(GameWaypoint::create({bp.x * 42 + 120, bp.y * 42 + 30}, 1.2f));
    int steps = 0;
    // The step limit ends the loop if the character never arrives, so a failure shows up in the
    // checks below instead of hanging the test.
    while (!a->waypoints.empty() && steps < 600) {
        // The route sets the velocity first and the physics step then moves the body with it, so
        // the next check sees real progress.
        a->processWaypoints();
        world_.Step(1.0f / 60, 8, 3);
        ++steps;
    }
    EXPECT_TRUE(a->waypoints.empty());
    // The route is about 127 points long. At 3.5 * 1.2 = 4.2 metres a second, or 2.94 points a
    // step, it takes some 43 steps, so 120 leaves ample room.
    EXPECT_LT(steps, 120);
    EXPECT_EQ(a->stuckCount, 0);
    EXPECT_EQ(a->lastVelocity, wisp::Vec2(0, 0));
    // The character stops on coming within ten points of the last waypoint, not on top of it; the
    // extra half point allows for rounding.
    EXPECT_NEAR(a->body->GetPosition().x * 42, bp.x * 42 + 120, 10.5);
}

TEST_F(Motion, StopRunningClearsThePosesAndRestartsTheLoop) {
    GameActor* a = makeActor(GameActor::kKindHero, true);
    a->readyJumpActive = a->readyShootActive = a->suspicious = true;
    a->holdCount = 7;
    a->animationReset = false;
    // Gives the character a velocity first, so that the zero lastVelocity below is the work of
    // stopRunning.
    a->runWithVector({1, 0}, 1, true);
    a->stopRunning();
    EXPECT_FALSE(a->readyJumpActive || a->readyShootActive || a->suspicious);
    EXPECT_EQ(a->holdCount, 0);
    EXPECT_EQ(a->lastVelocity, wisp::Vec2(0, 0));
    EXPECT_EQ(a->bodySprite()->getActionByTag(GameActor::kLoopActionTag) != nullptr, true);
}

}  // namespace
