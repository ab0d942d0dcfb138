/*
 * Runs the ball's rolling, falling, melting, sinking and boss-hit animations and checks which
 * pictures its child sprite shows and for how long. Each test starts with a fresh ball that has a
 * sprite and a Box2D body, calls one or more of the animate methods, and steps the runner while
 * recording the pictures. The order of calls matters, because the ball remembers what has happened
 * to it: a second stop does not restart the fall, and after a boss hit neither another hit nor a
 * new rolling loop changes the picture.
 */
#include "objects/game_ball.h"
#include "object_stage.h"

#include <cmath>

namespace objects1_test {
namespace {

class BallTest : public ObjectStage {
protected:
    void SetUp() override {
        ObjectStage::SetUp();
        ball = GameBall::create();
        ASSERT_NE(ball, nullptr);
        // Keeps the ball alive while frames run; TearDown gives this reference back.
        ball->retain();
        child = dress(ball);
        // Box2D ignores velocities set on a static body, which is the default type. Without this
        // line throwIt would do nothing and bodyIsStill would hold for the wrong reason.
        ball->bodyDef.type = b2_dynamicBody;
        ball->body = world.CreateBody(&ball->bodyDef);
    }
    void TearDown() override {
        // One test releases the ball itself and sets the pointer to null, so it must not be
        // released again here.
        if (ball) ball->release();
        ObjectStage::TearDown();
    }
    void throwIt() {
        ball->body->SetLinearVelocity(b2Vec2(3, 4));
        ball->body->SetAngularVelocity(2);
    }
    bool bodyIsStill() const {
        return ball->body->GetLinearVelocity() == b2Vec2(0, 0) && ball->body->GetAngularVelocity() == 0;
    }

    b2World world{b2Vec2(0, 0)};
    GameBall* ball = nullptr;
    wisp::Sprite* child = nullptr;
};

TEST_F(BallTest, StartsAliveAndUntouched) {
    EXPECT_FLOAT_EQ(ball->lifeTime, 5.0f);
    EXPECT_EQ(ball->fastWayTag, -1);
    EXPECT_FALSE(ball->stopped || ball->inFastWay || ball->finishing || ball->hitWall || ball->hitBoss);
}

TEST_F(BallTest, RollingLoopPlaysItsNineFramesAgainAndAgain) {
    ball->animateBall();
    auto seen = watch(child, 50);
    auto pass = range("Ball_%05d.png", 0, 8);
    auto names = namesOf(seen);
    // Nineteen pictures are two passes of nine and the first of a third. At 2.4 steps each, 50
    // steps show about 20.
    ASSERT_GE(names.size(), 19u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 19),
              join(join(pass, pass), {"Ball_00000.png"}));
    // A single picture lasts two or three steps, so the time is measured over the whole pass: 0.36
    // s is 21.6 steps.
    int firstPass = 0;
    for (int i = 0; i < 9; ++i) firstPass += seen[static_cast<size_t>(i)].second;
    EXPECT_NEAR(firstPass, 0.36 * 60, 1.5);  // 9 frames of 0.04 s
}

TEST_F(BallTest, StopPlaysTheFallingFramesOnceEvenWhenAskedTwice) {
    // An unusual scale, so that the return to 1 at the end can be seen.
    ball->sprite->setScale(1.8f);
    ball->animateBall();
    runner_.runFrames(5);
    ball->animateStop();
    EXPECT_TRUE(ball->stopped);
    auto first = watch(child, 10);
    ball->animateStop();  // must not restart the falling frames
    auto rest = watch(child, 40);
    first.insert(first.end(), rest.begin(), rest.end());
    // The two recordings may split one picture between them, and its name then appears at the end
    // of one and the start of the other. Equal neighbours are merged before comparing.
    std::vector<std::string> names;
    for (const auto& n : namesOf(first))
        if (names.empty() || names.back() != n) names.push_back(n);
    EXPECT_EQ(names, range("Ball_falling_%05d.png", 0, 13));  // the rolling loop is gone too
    EXPECT_FLOAT_EQ(ball->sprite->getScale(), 1.0f);
}

TEST_F(BallTest, MeltRunsWhenLifeRunsOut) {
    ball->animateBall();
    runner_.runFrames(3);
    ball->animateCompleted();
    auto seen = watch(child, 20);
    // 19 frames of 0.01 s: each step of 1/60 s moves on one or two frames, then the last stays.
    auto melt = range("Ball_melt_%05d.png", 0, 18);
    ASSERT_EQ(seen.size(), 11u);  // the eleventh step already reaches the last frame
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
        // The time passed after step i + 1 picks the picture: one step is 1.67 pictures and shows
        // 1, two are 3.33 and show 3, ten are 16.67 and show 16.
        EXPECT_EQ(seen[i].first, melt[static_cast<size_t>(std::floor((i + 1) / 60.0 / 0.01))]);
        EXPECT_EQ(seen[i].second, 1);
    }
    EXPECT_EQ(seen.back().first, "Ball_melt_00018.png");
    EXPECT_FALSE(ball->finishing);
}

// lifeTime is first set to 1 and drops to 0 only when the shrinking ends after 0.5 s. Frame 15 is
// halfway through, and frame 31 is just past the end.
TEST_F(BallTest, SinkingShrinksTheBallThenHidesItWithNoLifeLeft) {
    ball->animateBall();
    ball->animateDropToSea();
    EXPECT_TRUE(ball->finishing);
    EXPECT_FLOAT_EQ(ball->lifeTime, 1.0f);
    runner_.runFrames(15);  // 0.25 s: shrinking
    EXPECT_TRUE(ball->sprite->isVisible());
    EXPECT_GT(child->getScale(), 0.0f);
    EXPECT_LT(child->getScale(), 1.0f);
    runner_.runFrames(16);  // past 0.5 s
    EXPECT_FLOAT_EQ(child->getScale(), 0.0f);
    EXPECT_FALSE(ball->sprite->isVisible());
    EXPECT_FLOAT_EQ(ball->lifeTime, 0.0f);
}

// The second hit is of the other sort, so the test shows that either reaction blocks the other and
// not only itself.
struct BossHitCase {
    const char* name;
    void (*hit)(GameBall*);
    void (*secondHit)(GameBall*);
    float lifeTime;
    std::vector<std::string> frames;
    int framesShown;  // of 0.04 s each
};

void PrintTo(const BossHitCase& c, std::ostream* os) { *os << c.name; }

void hitSuccess(GameBall* b) { b->animateHitBoss_Success(); }
void hitFail(GameBall* b) { b->animateHitBoss_Fail(); }

class BallHitsBoss : public BallTest, public ::testing::WithParamInterface<BossHitCase> {};

TEST_P(BallHitsBoss, ReactsOnceStopsTheBodyEachTimeAndNeverRollsAgain) {
    const BossHitCase& c = GetParam();
    ball->animateBall();
    throwIt();
    runner_.runFrames(4);
    c.hit(ball);
    EXPECT_TRUE(bodyIsStill());
    EXPECT_TRUE(ball->hitBoss);
    EXPECT_TRUE(ball->finishing);
    EXPECT_FLOAT_EQ(ball->lifeTime, c.lifeTime);

    auto seen = watch(child, 6);
    throwIt();
    // This differs from the 2 and the 1 that the two reactions set, so a second reaction would be
    // seen to overwrite it.
    ball->lifeTime = 0.5f;
    c.secondHit(ball);  // a second touch of the boss: stopped again, nothing else
    EXPECT_TRUE(bodyIsStill());
    EXPECT_FLOAT_EQ(ball->lifeTime, 0.5f);
    ball->animateBall();  // the rolling loop stays off
    auto rest = watch(child, 60);
    seen.insert(seen.end(), rest.begin(), rest.end());
    std::vector<std::string> names;
    int total = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        if (names.empty() || names.back() != seen[i].first) names.push_back(seen[i].first);
        // The last picture stays until the recording ends, so its length says nothing and is left
        // out of the total.
        if (i + 1 < seen.size()) total += seen[i].second;
    }
    EXPECT_EQ(names, c.frames);
    // Success has 18 * 2.4 = 43.2 steps, less 2.4 for the last picture, so 40.8; failure has 16.8
    // - 2.4 = 14.4.
    EXPECT_NEAR(total, c.framesShown * 0.04 * 60 - 2.4, 2.0);  // all but the last frame, which stays
}

INSTANTIATE_TEST_SUITE_P(Cases, BallHitsBoss,
                         ::testing::Values(BossHitCase{"Success", hitSuccess, hitFail, 2.0f,
                                                       range("boss_melt_ball_%05d.png", 0, 10), 18},
                                           BossHitCase{"Fail", hitFail, hitSuccess, 1.0f,
                                                       join(range("boss_hit_ball_%05d.png", 0, 5),
                                                            {"boss_melt_ball_00010.png"}),
                                                       7}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BallTest, PauseHoldsTheFrameUntilResumed) {
    ball->animateBall();
    runner_.runFrames(5);
    ball->pause();
    std::string held = shown(child);
    // Half a second would move a running loop on by about twelve pictures, which is no full number
    // of rounds of nine, so an unchanged picture means it really stood still.
    runner_.runFrames(30);
    EXPECT_EQ(shown(child), held);
    ball->resume();
    runner_.runFrames(5);
    EXPECT_NE(shown(child), held);
}

TEST_F(BallTest, ALetGoBallStopsItsLoopWhenItGoes) {
    ball->animateBall();
    runner_.runFrames(3);
    // Holds the child itself, so it can still be examined after the ball that animated it is gone.
    wisp::RefPtr<wisp::Sprite> keep(child);
    wisp::Node* root = ball->sprite;
    ball->sprite = nullptr;  // what the level does once the body is destroyed
    ball->release();
    // Tells TearDown that the reference has already been given back.
    ball = nullptr;
    EXPECT_EQ(keep->getParent(), nullptr);
    EXPECT_EQ(keep->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    runner_.runFrames(60);  // the loop must not call back into the freed ball
}

}  // namespace
}  // namespace objects1_test
