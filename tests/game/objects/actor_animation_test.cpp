// The walking, stopping and idle loop and the hero's poses, checked by the
// frame the body sprite shows on chosen runner frames (1/60 s each). Sample
// frames are picked away from frame boundaries; where every frame of a set
// must appear, the distinct frames shown are compared instead.
#include "actor_fixture.h"

#include <tuple>

namespace {

using Loop = ActorStage;

// Expands a printf pattern into the names for `from` to `to` inclusive, then repeats that whole
// run `times` times: 14, 18, 4 gives 20 names. The pattern must take exactly one int, and snprintf
// cuts a name at 159 characters.
std::vector<std::string> range(const char* pattern, int from, int to, int times = 1) {
    std::vector<std::string> out;
    char buf[160];
    for (int t = 0; t < times; ++t)
        for (int n = from; n <= to; ++n) {
            std::snprintf(buf, sizeof buf, pattern, n);
            out.push_back(buf);
        }
    return out;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Loop, ANewHeroWarmsUpThenItsFirstIdlePassHasZeroLength) {
    GameActor* hero = makeActor(GameActor::kKindHero);
    hero->init_animation_set();
    runner_->runFrames(1);
    EXPECT_TRUE(showing(hero, "Char_jump_arrived_00000.png"));
    // Eight runner frames have now passed; 8/60 s divided by 0.02 s is 6.67, which falls inside
    // the seventh picture and well away from its edges.
    runner_->runFrames(7);  // 0.133 s of 0.02 s frames: the seventh warm-up frame
    EXPECT_TRUE(showing(hero, "Char_ready_throw_down_00002.png"));
    // The warm-up (12 frames, 0.24 s) ends in frame 15; the zero-length pass plays in frame 16.
    runner_->runFrames(8);
    EXPECT_TRUE(showing(hero, "char_steady0020.png"));
    EXPECT_FALSE(hero->animationReset);
    runner_->runFrames(1);
    EXPECT_TRUE(showing(hero, "char_steady0001.png"));
    EXPECT_EQ(audio_->calls().size(), 0u);
}

TEST_F(Loop, AWalkingHeroPlaysHisWalkSetAndLoopsFootsteps) {
    GameActor* hero = makeActor(GameActor::kKindHero);
    // The warm-up test finds this flag false once the warm-up has played; setting it by hand gives
    // that state without running those frames.
    hero->animationReset = false;
    hero->direction = GameActor::kRight;
    hero->lastVelocity = {3, 0};
    hero->animateActor();
    EXPECT_FALSE(hero->idleMode);
    const std::pair<int, const char*> samples[] = {
        {1, "Char_right_00000.png"},  {7, "Char_right_00005.png"},  {13, "Char_right_00010.png"},
        {20, "Char_right_00016.png"}, {26, "Char_right_00020.png"},  // 21 frames end at 0.42 s
        {27, "Char_right_00000.png"},                                // the next pass
    };
    // The samples hold absolute runner frames, so `at` remembers how many have run and each step
    // advances only by the difference. Frame 13 is 0.217 s; at 0.02 s a picture that is 10.8,
    // hence picture 10.
    int at = 0;
    for (auto [frame, name] : samples) {
        runner_->runFrames(frame - at);
        at = frame;
        EXPECT_TRUE(showing(hero, name)) << "frame " << frame;
    }
    EXPECT_FALSE(hero->bodySprite()->isFlipX());
    // By now the second walk pass has begun, so a count of one also proves that the looping sound
    // is not started again with each pass.
    EXPECT_EQ(calls("playEffect Media/mp3/soundfx/actor/actor_01.mp3 loop=1"), 1);
    EXPECT_NE(hero->soundId(ActorSound::WalkHero), 0u);
}

TEST_F(Loop, LeftHandDirectionsShowTheRightHandArtMirrored) {
    struct {
        int direction;
        const char* first;
        bool mirrored;
    } cases[] = {{1, "Char_right_00000.png", true},  {2, "Char_up_right_00000.png", true},
                 {3, "Char_up_00000.png", false},    {4, "Char_up_right_00000.png", false},
                 {5, "Char_right_00000.png", false}, {6, "Char_down_right_00000.png", false},
                 {7, "Char_down_00000.png", false},  {8, "Char_down_right_00000.png", true}};
    GameActor* hero = makeActor(GameActor::kKindHero);
    // The velocity stays the same for all eight cases, so both the picture and the mirroring must
    // follow `direction` alone.
    hero->lastVelocity = {1, 1};
    for (const auto& c : cases) {
        hero->animationReset = false;
        hero->direction = c.direction;
        hero->animateActor();
        runner_->runFrames(1);
        EXPECT_TRUE(showing(hero, c.first)) << c.direction;
        EXPECT_EQ(hero->bodySprite()->isFlipX(), c.mirrored) << c.direction;
        // One loop at a time: the new pass replaced the old one.
        EXPECT_EQ(hero->bodySprite()->getNumberOfRunningActions(), 1u);
    }
}

/// Stops a walking hero facing `direction`; counts stopping passes until the idle set shows.
int stoppingPasses(ActorStage& stage, GameActor* hero, int direction, std::string& firstIdle) {
    hero->direction = direction;
    hero->lastVelocity = {1, 0};
    hero->animateActor();
    // Lets the walk show for five frames, so that the stop interrupts a walk already in progress.
    stage.watch(hero, 5);
    hero->stopVelocity();
    hero->stopRunning();
    // Any direction other than kDown is measured against the right-facing set, so a caller passing
    // an upward direction would need its own last picture here.
    const std::string last =
        stage.canon(direction == GameActor::kDown ? "Char_stop_down_00020.png" : "Char_stop_right_00020.png");
    const std::string idle = stage.canon("char_steady0001.png");
    int passes = 0;
    std::string before;
    // The bound, about 33 s of stage time, keeps the loop finite when the idle picture does not
    // appear; `firstIdle` is then left as the caller passed it.
    for (int i = 0; i < 2000; ++i) {
        stage.watch(hero, 1);
        std::string now = stage.shown(hero);
        // Counts the moment the last picture appears, not the frames it stays up. A picture held
        // for two runner frames is therefore still one pass.
        if (now == last && before != last) ++passes;
        if (now == idle) {
            firstIdle = now;
            break;
        }
        before = now;
    }
    return passes;
}

TEST_F(Loop, TheHeroStopsOncePassFacingDownAndSeventeenOtherwise) {
    GameActor* hero = makeActor(GameActor::kKindHero);
    std::string idle;
    EXPECT_EQ(stoppingPasses(*this, hero, GameActor::kDown, idle), 1);
    EXPECT_EQ(idle, canon("char_steady0001.png"));
    EXPECT_TRUE(hero->idleMode);
    EXPECT_EQ(stoppingPasses(*this, hero, GameActor::kRight, idle), 17);
    EXPECT_EQ(idle, canon("char_steady0001.png"));
    // The footsteps stopped with the first stopping pass, each time.
    EXPECT_EQ(calls("playEffect Media/mp3/soundfx/actor/actor_01.mp3"), 2);
    // Counts add up over both calls of stoppingPasses: each one starts the footsteps once and
    // stops them once.
    EXPECT_EQ(calls("stopEffect"), 2);
    EXPECT_EQ(hero->soundId(ActorSound::WalkHero), 0u);
}

TEST_F(Loop, AGroundEnemyThatStopsPlaysItsIdleIntroductionThenTheBreathingLoop) {
    GameActor* e = makeActor(GameActor::kKindNormalEnemy);
    e->lastVelocity = {1, 0};
    e->direction = GameActor::kDown;
    e->animateActor();
    // Three walking frames come first, so that a footstep loop is running for the stop to end; the
    // sound counts at the bottom rely on it.
    watch(e, 3);
    e->stopVelocity();
    e->stopRunning();  // straight to idle: enemies have no stopping set
    EXPECT_TRUE(e->idleMode);
    EXPECT_TRUE(e->idleIntroDone);
    // Seventeen introduction pictures at 0.05 s make 0.85 s, or 51 runner frames. One loop pass
    // holds the 14-18 run twice, so two passes need times = 4 and 60 frames. canonSeq merges equal
    // neighbours just as watch does, which makes the two lists comparable.
    const auto expected = range("enemy1_steady_%05d.png", 0, 16) + range("enemy1_steady_%05d.png", 14, 18, 4);
    // 0.85 s of introduction, then two 0.5 s loop passes (14-18 twice each).
    EXPECT_EQ(watch(e, 51 + 60), canonSeq(expected));
    EXPECT_EQ(calls("playEffect Media/mp3/soundfx/enemy/enemy_01_02.mp3 loop=1"), 1);
    EXPECT_EQ(calls("stopEffect"), 1);
}

TEST_F(Loop, AChasingEnemyStandsWithAngryWords) {
    struct {
        int kind;
        int chaseActorState;
        int chaseBallTag;
        const char* first;
    } cases[] = {{1, 1, -1, "enemy1_stop_angry_up_00000.png"},
                 {2, -1, 300000, "enemy2_stop_up_00000.png"},
                 {4, -1, 0, "enemy4_steady_00000.png"},  // tag 0 fails the "greater than 0" test
                 {3, 1, -1, "enemy3_angry_up_00005.png"}};
    // Each row sets at most one of the two chase fields to a value that counts, so either must be
    // enough alone. Kind 4, with -1 and 0, shows that neither of those values brings up the angry
    // set.
    for (const auto& c : cases) {
        GameActor* e = makeActor(c.kind);
        e->animationReset = false;
        e->direction = GameActor::kUp;
        e->chaseActorState = c.chaseActorState;
        e->chaseBallTag = c.chaseBallTag;
        e->animateActor();
        runner_->runFrames(1);
        EXPECT_TRUE(showing(e, c.first)) << c.kind;
    }
}

TEST_F(Loop, PauseStopsTheFootstepsAndHoldsTheFrameUntilResumed) {
    GameActor* hero = makeActor(GameActor::kKindHero);
    hero->animationReset = false;
    hero->lastVelocity = {0, -3};
    hero->animateActor();
    runner_->runFrames(7);
    // The id is saved before pausing because pause clears the slot, and the check below needs it
    // to tell that this very sound was stopped.
    const wisp::SoundId walk = hero->soundId(ActorSound::WalkHero);
    ASSERT_NE(walk, 0u);
    hero->pause();
    EXPECT_EQ(hero->soundId(ActorSound::WalkHero), 0u);
    EXPECT_EQ(calls("stopEffect " + std::to_string(walk)), 1);
    // Seven frames (0.117 s) reached picture 5. These ten must not count: the six after the resume
    // bring the animation to 13 frames, or 0.217 s, which is picture 10. Had time run on during
    // the pause, a later picture would show.
    runner_->runFrames(10);
    EXPECT_TRUE(showing(hero, "Char_down_00005.png"));
    hero->resume();
    runner_->runFrames(6);  // 0.1 s more
    EXPECT_TRUE(showing(hero, "Char_down_00010.png"));
}

// --- the hero's poses -------------------------------------------------------------

using Poses = ActorStage;

// The wind-up takes runner frames 1-12; hold pass k then takes frames 13 + 18(k - 1) to 12 + 18k,
// so frame 16 is in the first pass, 70 in the fourth and 88 in the fifth, four frames in (frame 22).
TEST_F(Poses, TheHoldLoopSwitchesToLightFramesOnItsFifthPass) {
    GameActor* hero = makeActor(GameActor::kKindHero);
    hero->animateReadyShoot(false);
    EXPECT_TRUE(hero->readyShootActive);
    EXPECT_EQ(calls("playEffect Media/mp3/soundfx/actor/actor_03_04.mp3 loop=0"), 1);
    // Pictures are compared by primary name, so if the sheet stored the plain and light versions
    // as one, the samples below could not tell them apart. The test gives up here in that case.
    ASSERT_NE(canon("Char_ready_throw_down_00022.png"), canon("Char_ready_throw_down_00022_light.png"));
    const std::tuple<int, const char*, int> samples[] = {
        {6, "Char_ready_throw_down_00010.png", 0},         {16, "Char_ready_throw_down_00022.png", 1},
        {70, "Char_ready_throw_down_00022.png", 4},        {88, "Char_ready_throw_down_00022_light.png", 5},
        {106, "Char_ready_throw_down_00022_light.png", 6},
    };
    int at = 0;
    // holdCount goes up as a pass begins: it is 0 in the wind-up and already 5 at frame 88, inside
    // the fifth pass (frames 85-102).
    for (auto [frame, name, holds] : samples) {
        runner_->runFrames(frame - at);
        at = frame;
        EXPECT_TRUE(showing(hero, name)) << "frame " << frame;
        EXPECT_EQ(hero->holdCount, holds) << "frame " << frame;
    }
    // A second ready call while the pose is held changes nothing.
    hero->animateReadyShoot(false);
    EXPECT_EQ(hero->holdCount, 6);
    EXPECT_EQ(calls("actor_03_04"), 1);
}

TEST_F(Poses, TheJumpHoldLoopAlsoGoesLightAndKeepsTheHeroInPlace) {
    GameActor* hero = makeActor(GameActor::kKindHero);
    hero->direction = GameActor::kUpLeft;
    hero->animateReadyJump();
    EXPECT_FALSE(hero->canMove);
    // The same frame numbers as in the throw's hold loop: 70 is in the fourth pass and still
    // plain, and 18 more frames, one pass, reach the fifth.
    runner_->runFrames(70);
    EXPECT_TRUE(showing(hero, "Char_ready_jump_up_right_00022.png"));
    EXPECT_TRUE(hero->bodySprite()->isFlipX());
    runner_->runFrames(18);
    EXPECT_TRUE(showing(hero, "Char_ready_jump_up_right_00022_light.png"));
    EXPECT_FALSE(hero->canMove);
    EXPECT_EQ(hero->holdCount, 5);
}

TEST_F(Poses, LoweringTheThrowShowsEachFrameTwiceFor28Frames) {
    GameActor* hero = makeActor(GameActor::kKindHero);
    hero->animateReadyShoot(false);
    // Frame 20 lies in the first hold pass, which is why holdCount is still 1 until the lowering
    // completes.
    runner_->runFrames(20);
    // Drops the wind-up's own playEffect, so that the single call expected at the end can only
    // come from the lowering.
    audio_->clearCalls();
    hero->animateThrowShootInComplete();
    EXPECT_FALSE(hero->readyShootActive);
    EXPECT_TRUE(hero->canMove);
    // A picture shown twice at 0.03 s lasts 0.06 s, or 3.6 runner frames. The samples sit on both
    // sides of the changes: frame 3 is 0.05 s (60), frame 4 is 0.067 s (61), frame 7 is 0.117 s
    // (61) and frame 8 is 0.133 s (62).
    const std::pair<int, int> samples[] = {{1, 60}, {3, 60}, {4, 61}, {7, 61}, {8, 62}, {50, 73}};
    int at = 0;
    for (auto [frame, n] : samples) {
        runner_->runFrames(frame - at);
        at = frame;
        EXPECT_TRUE(showing(hero, range("Char_ready_throw_down_%05d.png", n, n)[0])) << "frame " << frame;
    }
    EXPECT_EQ(hero->holdCount, 1);  // the completion has not run yet (0.84 s = 50.4 frames)
    runner_->runFrames(1);
    EXPECT_EQ(hero->holdCount, 0);
    runner_->runFrames(1);
    EXPECT_TRUE(showing(hero, "Char_stop_down_00020.png"));
    // The wind-up sound is stopped; no other sound.
    ASSERT_EQ(audio_->calls().size(), 1u);
    // rfind with position 0 can match only at the start of the string, so this is a prefix test.
    EXPECT_EQ(audio_->calls()[0].rfind("stopEffect", 0), 0u);
}

TEST_F(Poses, DrowningAlternatesThenSinksThenHoldsFor41Frames) {
    GameActor* hero = makeActor(GameActor::kKindHero);
    // Gives the hero a path to lose; without it the empty check below would hold whatever
    // animateDropToSea did.
    hero->addWaypoint(GameWaypoint::create({10, 10}, 1));
    hero->animateDropToSea();
    EXPECT_FALSE(hero->canMove);
    EXPECT_TRUE(hero->waypoints.empty());
    EXPECT_EQ(calls("playEffect Media/mp3/soundfx/actor/actor_14.mp3"), 1);
    // At 0.03 s a step, the samples fit 12 steps alternating 0 and 1, then 2 to 25 in 24 steps,
    // then 5 more steps on 25, 41 in all. Frame 23 is 0.383 s, step 12 counted from zero, the
    // first to show picture 2.
    const std::pair<int, int> samples[] = {{1, 0},  {2, 1},  {4, 0},  {6, 1},   {17, 1},
                                           {19, 0}, {21, 1}, {23, 2}, {64, 25}, {73, 25}};
    int at = 0;
    for (auto [frame, n] : samples) {
        runner_->runFrames(frame - at);
        at = frame;
        EXPECT_TRUE(showing(hero, range("Char_river_lose_%05d.png", n, n)[0])) << "frame " << frame;
        EXPECT_TRUE(hero->sprite->isVisible()) << "frame " << frame;
    }
    runner_->runFrames(1);  // 1.23 s = 73.8 frames
    EXPECT_FALSE(hero->sprite->isVisible());
    EXPECT_EQ(hero->bodySprite()->getNumberOfRunningActions(), 0u);
}

TEST_F(Poses, ThePoweredReadyPoseShowsTheFireBesideTheHero) {
    struct {
        int direction;
        float x;
    } cases[] = {{1, 12}, {2, 12}, {8, 12}, {3, 0}, {7, 0}, {4, -12}, {5, -12}, {6, -12}};
    GameActor* hero = makeActor(GameActor::kKindHero);
    for (const auto& c : cases) {
        // A ready call does nothing while the pose is held, so the previous pose must end before
        // the next direction can place the fire.
        hero->stopRunning();
        hero->direction = c.direction;
        hero->animateReadyShoot(true);
        runner_->runFrames(2);
        wisp::Node* fire = hero->effectSprite();
        EXPECT_TRUE(fire->isVisible()) << c.direction;
        EXPECT_EQ(fire->getPosition(), wisp::Vec2(c.x, 10)) << c.direction;
        // Still one action after several rounds: restarting the pose must not stack fire
        // animations on the sprite.
        EXPECT_EQ(fire->getNumberOfRunningActions(), 1u);
    }
    hero->animateThrowShoot();
    EXPECT_FALSE(hero->effectSprite()->isVisible());
    EXPECT_EQ(hero->effectSprite()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(hero->readyShootActive);
}

TEST_F(Poses, NoBallEndsTheReadyPoseSoTheNextAimShowsItAgain) {
    GameActor* hero = makeActor(GameActor::kKindHero);
    hero->animateReadyShoot(false);
    runner_->runFrames(40);
    hero->animateNoBullet();
    EXPECT_FALSE(hero->canMove);
    EXPECT_FALSE(hero->readyShootActive);
    // Ten frames of 0.08 s are 0.8 s, exactly 48 runner frames; the 49th steps past that boundary
    // before canMove is read.
    runner_->runFrames(49);  // 10 frames of 0.08 s
    EXPECT_TRUE(hero->canMove);
    hero->animateReadyShoot(false);
    runner_->runFrames(1);
    EXPECT_TRUE(showing(hero, "Char_ready_throw_down_00001.png"));
    EXPECT_EQ(calls("actor_03_04"), 2);
    EXPECT_EQ(calls("actor_13"), 1);
}

TEST_F(Poses, AJumpLoopsUntilTheLandingThenTheHeroMayWalkAgain) {
    GameActor* hero = makeActor(GameActor::kKindHero);
    hero->animateJumpArrived();  // no jump in the air: nothing happens
    EXPECT_EQ(audio_->calls().size(), 0u);
    hero->animateJump();
    EXPECT_TRUE(hero->readyJumpActive);
    EXPECT_FALSE(hero->canMove);
    std::vector<std::string> seen = watch(hero, 60);
    // Sixty frames are 1 s, and 1 / 0.21 is 4.76, so a fifth loop has started and its first
    // picture is counted. watch reports primary names, so the name given here must be the primary
    // one.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Char_jump_down_00000.png"), 5);  // 0.21 s a loop
    hero->animateJumpArrived();
    EXPECT_FALSE(hero->readyJumpActive);
    runner_->runFrames(1);
    EXPECT_TRUE(showing(hero, "Char_jump_arrived_00000.png"));
    runner_->runFrames(15);  // 0.25 s
    EXPECT_TRUE(hero->canMove);
    EXPECT_EQ(calls("actor_07"), 1);
    EXPECT_EQ(calls("actor_08"), 1);
}

TEST_F(Poses, TheWinningHeroIsFlungUpwardAfterHisDelay) {
    // The body is needed here because the fling is read from its velocity. The test's world has no
    // gravity and is not stepped, so any velocity seen was set by the character itself.
    GameActor* hero = makeActor(GameActor::kKindHero, true);
    hero->animateWin();
    runner_->runFrames(64);  // 1.067 s
    EXPECT_EQ(hero->body->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_TRUE(showing(hero, "char_win_00026.png"));
    runner_->runFrames(1);
    EXPECT_GT(hero->body->GetLinearVelocity().y, 0);
}

TEST_F(Poses, TheFollowerCelebratesForever) {
    GameActor* f = makeActor(GameActor::kKindFollower);
    f->animateWin();
    std::vector<std::string> seen = watch(f, 80);  // 0.44 s a loop
    // Eighty frames are 1.33 s, just over three loops of 0.44 s; the fourth has barely begun and
    // has not reached picture 10 again.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "follower_win_00010.png"), 3);
    EXPECT_EQ(audio_->calls().size(), 0u);
}

TEST_F(Poses, AFastWayHidesTheCharacterForFourTenthsOfASecond) {
    GameActor* hero = makeActor(GameActor::kKindHero);
    hero->animateGotoFastWay();
    EXPECT_FALSE(hero->canMove);
    // 0.4 s is exactly 24 runner frames, so the checks are made at 23 and 25 and avoid the
    // boundary itself. It is the root sprite that hides, which takes the body sprite with it.
    runner_->runFrames(23);
    EXPECT_FALSE(hero->sprite->isVisible());
    runner_->runFrames(2);
    EXPECT_TRUE(hero->sprite->isVisible());
    EXPECT_TRUE(hero->canMove);
}

}  // namespace
