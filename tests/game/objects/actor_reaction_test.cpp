// Enemy reactions: their guards, their timing, the state they leave and the
// sounds they start and stop.
#include "actor_fixture.h"

#include <functional>
#include <ostream>

namespace {

using Reactions = ActorStage;

/// Runner frames until `condition` holds (-1 if it does not within `limit`).
int framesUntil(wisp::HeadlessRunner& runner, const std::function<bool()>& condition, int limit = 600) {
    const uint64_t start = runner.frame();
    // Callers add the frames they have already run, so a timeout appears as a small number such as
    // 4 - 1 = 3, which matches none of the expected counts.
    if (!runner.runUntil(condition, limit)) return -1;
    return static_cast<int>(runner.frame() - start);
}

// Both counts start at the sighting and run at 60 frames a second. In each case moving is done
// plus 30, since one delay unit lasts half a second.
struct DiscoverCase {
    int kind;
    const char* atFrame4;  // 0.067 s in
    int done;              // frames until the discovery animation ends
    int moving;            // frames until the enemy may move (one delay unit later)
};

std::ostream& operator<<(std::ostream& o, const DiscoverCase& c) { return o << "kind " << c.kind; }

class Discovery : public ActorStage, public ::testing::WithParamInterface<DiscoverCase> {};

// The sighting freezes the enemy at once. The end of the animation brings back idleMode but not
// canMove, which returns only after the delay; the two are therefore timed one after the other.
TEST_P(Discovery, TheEnemyFreezesReactsAndMovesAfterItsDelay) {
    const DiscoverCase c = GetParam();
    GameActor* e = makeActor(c.kind, true);
    e->init_animation_set();
    runner_->runFrames(30);
    const b2Vec2 p = e->body->GetPosition();
    // The second argument counts delay units: 1 holds the enemy for 30 more frames after its
    // animation, while the ball test below passes 0 and sees no hold.
    e->animateDiscoverActor({p.x + 2, p.y}, 1);
    EXPECT_EQ(e->direction, GameActor::kRight);
    EXPECT_FALSE(e->canMove);
    EXPECT_TRUE(e->discoveredActor);
    EXPECT_EQ(e->chaseActorState, 1);
    EXPECT_EQ(calls("playEffect Media/mp3/soundfx/enemy/enemy_05.mp3 loop=0"), 1);
    // A second sighting while frozen changes nothing.
    e->animateDiscoverActor({p.x, p.y + 2}, 3);
    EXPECT_EQ(e->direction, GameActor::kRight);

    runner_->runFrames(4);
    EXPECT_TRUE(showing(e, c.atFrame4));
    // Four frames have already run, so for kind 1 this waits 20 more to reach 24; the next wait
    // adds 30 to reach 54.
    EXPECT_EQ(framesUntil(*runner_, [&] { return e->idleMode; }) + 4, c.done);
    EXPECT_FALSE(e->canMove);
    EXPECT_EQ(framesUntil(*runner_, [&] { return e->canMove; }) + c.done, c.moving);
    // Afterwards exactly one loop runs on the body sprite.
    runner_->runFrames(40);
    EXPECT_EQ(e->bodySprite()->getNumberOfRunningActions(), 1u);
    // Standing while chasing: the angry stop set, or for the fly enemy part of its angry walk.
    std::vector<std::string> angry;
    // The loop may be at any point of its cycle by now, so each of its twenty pictures is
    // accepted.
    for (int n = 0; n <= 19; ++n) {
        // Pads the number to five digits: 7 becomes 100007, and dropping the first character
        // leaves 00007.
        const std::string num = std::to_string(100000 + n).substr(1);
        angry.push_back(canon(c.kind == GameActor::kKindFlyEnemy
                                  ? "enemy3_angry_right_" + num + ".png"
                                  : "enemy" + std::to_string(c.kind) + "_stop_angry_right_" + num + ".png"));
    }
    EXPECT_NE(std::find(angry.begin(), angry.end(), shown(e)), angry.end()) << shown(e);
}

// Kinds 1 and 4 take 24 frames, or 0.4 s, for the discovery; kind 2 takes 0.2 s and the fly enemy
// 0.25 s. The delay after it is the same for all four.
INSTANTIATE_TEST_SUITE_P(Kinds, Discovery,
                         ::testing::Values(DiscoverCase{1, "enemy1_discover_actor_right_00003.png", 24, 54},
                                           DiscoverCase{2, "enemy2_discover_actor_right_00006.png", 12,
                                                        42},  // twice as fast
                                           DiscoverCase{3, "enemy3_discover_actor_right_00003.png", 15, 45},
                                           DiscoverCase{4, "enemy4_discover_actor_right_00003.png", 24, 54}));

// A ball replaces the hero as the target: whatever belonged to the old chase is cleared in the
// same call, before any frame has run.
TEST_F(Reactions, DiscoveringABallChasesItsTagAndForgetsTheHero) {
    GameActor* e = makeActor(GameActor::kKindNormalEnemy, true);
    e->chaseActorState = 1;
    e->discoveredActor = true;
    // Raises the route flags first, since they could not otherwise be seen to be cleared.
    e->actorRouteTimerSet = e->ballRouteTimerSet = e->actorLandRouteFailed = true;
    const b2Vec2 p = e->body->GetPosition();
    e->animateDiscoverBall({p.x, p.y - 1}, 0, 300001);
    EXPECT_EQ(e->direction, GameActor::kDown);
    EXPECT_EQ(e->chaseBallTag, 300001);
    EXPECT_TRUE(e->discoveredBall);
    EXPECT_FALSE(e->discoveredActor);
    EXPECT_EQ(e->chaseActorState, -1);
    EXPECT_FALSE(e->actorRouteTimerSet || e->ballRouteTimerSet || e->actorLandRouteFailed);
    runner_->runFrames(1);
    EXPECT_TRUE(showing(e, "enemy1_discover_ball_down_00000.png"));
    // No delay units: free to move as soon as the 0.4 s animation ends.
    EXPECT_EQ(framesUntil(*runner_, [&] { return e->canMove; }) + 1, 24);
}

// hasRoute and chasing set the scene; reacts, sound and freeAtOnce are what must follow.
// freeAtOnce means that canMove holds straight after the call, without a freeze.
struct LostCase {
    const char* what;
    int kind;
    bool hasRoute;
    bool chasing;
    bool reacts;
    bool sound;
    bool freeAtOnce;
};

std::ostream& operator<<(std::ostream& o, const LostCase& c) { return o << c.what; }

class LostSight : public ActorStage, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostSight, OnlyAChasingEnemyReactsAndTheBlinkEnemyForgetsSilently) {
    const LostCase c = GetParam();
    GameActor* e = makeActor(c.kind, true);
    e->discoveredActor = c.chasing;
    e->chaseActorState = c.chasing ? 1 : -1;
    if (c.hasRoute) e->addWaypoint(GameWaypoint::create({300, 300}, 1));
    const b2Vec2 p = e->body->GetPosition();
    e->animateLostOfSightActor({p.x - 1, p.y});
    // An enemy that does not react keeps what it had: the normal one still on its route stays at
    // chase state 1, and the one not chasing stays at -1.
    EXPECT_EQ(e->chaseActorState, c.reacts ? -1 : (c.chasing ? 1 : -1)) << c.what;
    EXPECT_EQ(e->discoveredActor, !c.reacts && c.chasing) << c.what;
    // A reaction throws away the rest of the route. The normal enemy is held back by a remaining
    // waypoint, but the blink enemy gives up its chase even with one.
    EXPECT_EQ(e->waypoints.empty(), c.reacts || !c.hasRoute) << c.what;
    // A fragment of the recorded call is enough for a match here; other tests spell out the whole
    // call with its loop flag.
    EXPECT_EQ(calls("enemy_16"), c.sound ? 1 : 0) << c.what;
    // A call that was ignored must not even turn the enemy toward the lost hero, so it still faces
    // down as it was made.
    if (!c.reacts) {
        EXPECT_EQ(e->direction, GameActor::kDown) << c.what;
        return;
    }
    EXPECT_EQ(e->direction, GameActor::kLeft) << c.what;
    EXPECT_EQ(e->canMove, c.freeAtOnce) << c.what;
    // Only the normal enemy whose route has run out gets here, which is why the picture name can
    // be fixed to enemy1. The one frame run to show that picture is added back to the count.
    if (!c.freeAtOnce) {
        runner_->runFrames(1);
        EXPECT_TRUE(showing(e, "enemy1_outofsight_actor_00000.png"));
        EXPECT_EQ(framesUntil(*runner_, [&] { return e->canMove; }) + 1, 54)
            << c.what;  // 18 frames of 0.05 s
    }
    EXPECT_TRUE(e->idleMode) << c.what;  // back in the idle loop
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LostSight,
    ::testing::Values(LostCase{"normal, route run out", 1, false, true, true, true, false},
                      LostCase{"normal, still on its route", 1, true, true, false, false, false},
                      LostCase{"blink, even with a route", 4, true, true, true, false, true},
                      LostCase{"blink, not chasing", 4, false, false, false, false, false}));

TEST_F(Reactions, LosingTheBallNeedsABallBeingChased) {
    GameActor* e = makeActor(GameActor::kKindFlyEnemy, true);
    const b2Vec2 p = e->body->GetPosition();
    // discoveredBall alone is not enough. With the tag at -1 no ball is being chased, so the call
    // neither freezes the enemy nor plays a sound.
    e->discoveredBall = true;
    e->animateLostOfSightBall({p.x, p.y + 1});  // chaseBallTag is -1
    EXPECT_TRUE(e->canMove);
    EXPECT_EQ(audio_->calls().size(), 0u);
    // Tag 0 is a real ball: the guard has to compare with -1, and a test for zero would miss this
    // chase.
    e->chaseBallTag = 0;
    // Unlike the normal enemy losing the hero, the fly enemy losing a ball is not held back by a
    // remaining waypoint; the route is dropped with the chase.
    e->addWaypoint(GameWaypoint::create({0, 0}, 1));
    e->animateLostOfSightBall({p.x, p.y + 1});
    EXPECT_FALSE(e->canMove);
    EXPECT_FALSE(e->discoveredBall);
    EXPECT_EQ(e->chaseBallTag, -1);
    EXPECT_TRUE(e->waypoints.empty());
    EXPECT_EQ(e->direction, GameActor::kUp);
    EXPECT_EQ(calls("enemy_16"), 1);
    EXPECT_EQ(framesUntil(*runner_, [&] { return e->canMove; }), 54);
}

// Each row breaks one condition on an otherwise fresh enemy, so a missing guard is named by its
// row. The last part shows that an enemy with none of them broken does react.
TEST_F(Reactions, SuspicionNeedsAnIdleUnawareEnemy) {
    struct {
        const char* what;
        std::function<void(GameActor*)> set;
    } blocked[] = {
        {"walking", [](GameActor* e) { e->idleMode = false; }},
        {"frozen", [](GameActor* e) { e->canMove = false; }},
        {"already suspicious", [](GameActor* e) { e->suspicious = true; }},
        {"saw a ball", [](GameActor* e) { e->discoveredBall = true; }},
        {"saw the hero", [](GameActor* e) { e->discoveredActor = true; }},
        {"chasing ball 0", [](GameActor* e) { e->chaseBallTag = 0; }},
        {"chasing the hero", [](GameActor* e) { e->chaseActorState = 1; }},
    };
    for (const auto& b : blocked) {
        GameActor* e = makeActor(GameActor::kKindNormalEnemy);
        b.set(e);
        // One row starts out suspicious, so the flag is compared with its earlier value and not
        // with false. For that row a repeated reaction would show only in the sound check after
        // the loop.
        const bool before = e->suspicious;
        e->animateSuspicious();
        EXPECT_EQ(e->suspicious, before) << b.what;
    }
    EXPECT_EQ(audio_->calls().size(), 0u);

    GameActor* e = makeActor(GameActor::kKindNormalEnemy);
    e->animateSuspicious();
    EXPECT_TRUE(e->suspicious);
    runner_->runFrames(1);
    EXPECT_TRUE(showing(e, "enemy1_suspicious_00000.png"));
    EXPECT_EQ(framesUntil(*runner_, [&] { return !e->suspicious; }) + 1, 75);  // 25 frames of 0.05 s
    EXPECT_TRUE(e->idleMode);
    EXPECT_EQ(calls("playEffect Media/mp3/soundfx/enemy/enemy_15.mp3 loop=0"), 1);
}

struct StunCase {
    int kind;
    int frames;  // runner frames the stun lasts
    const char* last;
};

std::ostream& operator<<(std::ostream& o, const StunCase& c) { return o << "kind " << c.kind; }

class Stunned : public ActorStage, public ::testing::WithParamInterface<StunCase> {};

// The contact is used up and the route dropped at once, while discoveredBall stays set for the
// whole stun. The checks on the hero chase come only after the stun has ended.
TEST_P(Stunned, ABallStunsTheEnemyForItsWholeAnimation) {
    const StunCase c = GetParam();
    GameActor* e = makeActor(c.kind);
    e->chaseActorState = 1;
    e->discoveredActor = true;
    e->contactBallTag = 7;
    e->contactPending = true;
    e->addWaypoint(GameWaypoint::create({0, 0}, 1));
    e->animateEnemyHitBall();
    EXPECT_FALSE(e->canMove);
    EXPECT_TRUE(e->discoveredBall);
    EXPECT_EQ(e->contactBallTag, -1);
    EXPECT_FALSE(e->contactPending);
    EXPECT_TRUE(e->waypoints.empty());
    // Checks one frame before the expected end and one frame after it, which pins the length while
    // leaving the exact frame of the change open.
    runner_->runFrames(c.frames - 1);
    EXPECT_FALSE(e->canMove);
    EXPECT_TRUE(showing(e, c.last));
    runner_->runFrames(2);
    EXPECT_TRUE(e->canMove);
    EXPECT_FALSE(e->discoveredBall);
    EXPECT_FALSE(e->discoveredActor);
    EXPECT_EQ(e->chaseActorState, -1);
}

// A picture lasts 0.03 s: 45 of them take 1.35 s, or 81 runner frames, and 25 take 0.75 s, or 45.
// The number in the last file name is not the count of steps in the animation.
INSTANTIATE_TEST_SUITE_P(Kinds, Stunned,
                         ::testing::Values(StunCase{1, 81, "enemy1_hitBall_00026.png"},    // 45 frames
                                           StunCase{3, 45, "enemy3_hitBall_00012.png"}));  // 25 frames

TEST_F(Reactions, ABlinkEnemyHitByAFlyEnemyRecoversToIdle) {
    GameActor* e = makeActor(GameActor::kKindBlinkEnemy);
    e->blinkContactTag = 3;
    e->blinkContactPending = true;
    // Starts out of idle mode, so that idleMode being true at the end shows a real return to idle
    // and not a leftover value.
    e->idleMode = false;
    e->animateHitFlies();
    EXPECT_EQ(e->blinkContactTag, -1);
    EXPECT_FALSE(e->blinkContactPending);
    runner_->runFrames(1);
    EXPECT_TRUE(showing(e, "enemy4_hitEnemy3_00000.png"));
    EXPECT_EQ(framesUntil(*runner_, [&] { return e->canMove; }) + 1, 57);  // 19 frames of 0.05 s
    EXPECT_TRUE(e->idleMode);
    EXPECT_FALSE(e->discoveredBall);
    runner_->runFrames(1);
    EXPECT_TRUE(showing(e, "enemy4_steady_00016.png"));  // the zero-length introduction
}

TEST_F(Reactions, TheCatchPlaysOnceAndKeepsItsLastFrame) {
    GameActor* e = makeActor(GameActor::kKindFastEnemy);
    e->suspicious = true;
    e->chaseActorState = 1;
    e->discoveredActor = true;
    e->animateKillActor();
    EXPECT_FALSE(e->suspicious || e->discoveredActor);
    runner_->runFrames(1);
    EXPECT_TRUE(showing(e, "enemy2_hitChar_00000.png"));
    runner_->runFrames(150);  // 80 frames of 0.03 s end at frame 144
    EXPECT_TRUE(showing(e, "enemy2_hitChar_00024.png"));
    // With no action left running, nothing takes the sprite back to the idle loop, and the last
    // picture of the catch stays.
    EXPECT_EQ(e->bodySprite()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls("playEffect Media/mp3/soundfx/actor/actor_14.mp3"), 1);
}

// prepare sets the state the reaction's guard asks for, and react then triggers it. walkFirst
// starts the footsteps beforehand, and stopsWalk says whether the reaction must end them.
struct SoundCase {
    const char* what;
    int kind;
    bool walkFirst;
    std::function<void(GameActor*)> prepare;
    std::function<void(GameActor*)> react;
    const char* sound;
    bool stopsWalk;
};

std::vector<SoundCase> soundCases() {
    // Gives a spot one metre to the right of the enemy, worked out only when the reaction runs,
    // because the enemy does not exist while the table is built. The table's functions capture
    // this helper by copy, as they outlive the local variable.
    auto point = [](GameActor* e) {
        const b2Vec2 p = e->body->GetPosition();
        return wisp::Vec2(p.x + 1, p.y);
    };
    auto nothing = [](GameActor*) {};
    return {
        {"discover hero", 1, true, nothing, [=](GameActor* e) { e->animateDiscoverActor(point(e), 1); },
         "Media/mp3/soundfx/enemy/enemy_05.mp3", true},
        {"discover ball", 2, true, nothing,
         [=](GameActor* e) { e->animateDiscoverBall(point(e), 1, 300000); },
         "Media/mp3/soundfx/enemy/enemy_06.mp3", true},
        {"hit by a ball", 3, true, nothing, [](GameActor* e) { e->animateEnemyHitBall(); },
         "Media/mp3/soundfx/enemy/enemy_10.mp3", true},
        {"hit by a fly", 4, true, nothing, [](GameActor* e) { e->animateHitFlies(); },
         "Media/mp3/soundfx/enemy/enemy_11.mp3", true},
        {"caught the hero", 1, true, nothing, [](GameActor* e) { e->animateKillActor(); },
         "Media/mp3/soundfx/actor/actor_14.mp3", true},
        {"suspicious", 1, false, nothing, [](GameActor* e) { e->animateSuspicious(); },
         "Media/mp3/soundfx/enemy/enemy_15.mp3", false},
        {"lost the ball", 3, true,
         [](GameActor* e) {
             // Without a ball being chased the reaction would return early and play nothing, so
             // both the flag and a tag other than -1 are needed.
             e->discoveredBall = true;
             e->chaseBallTag = 4;
         },
         [=](GameActor* e) { e->animateLostOfSightBall(point(e)); }, "Media/mp3/soundfx/enemy/enemy_16.mp3",
         true},
        {"lost the hero", 2, true,
         [](GameActor* e) {
             // The hero must be the current target for this reaction to happen. No waypoint is
             // added, since a remaining route can hold it back.
             e->discoveredActor = true;
             e->chaseActorState = 1;
         },
         [=](GameActor* e) { e->animateLostOfSightActor(point(e)); }, "Media/mp3/soundfx/enemy/enemy_16.mp3",
         true},
    };
}

TEST_F(Reactions, EachReactionPlaysItsSoundAndStopsTheFootsteps) {
    for (const SoundCase& c : soundCases()) {
        // Clears the log for each row, so the totals below count the calls of one reaction only.
        audio_->clearCalls();
        GameActor* e = makeActor(c.kind, true);
        c.prepare(e);
        if (c.walkFirst) {
            // animateActor goes by lastVelocity, so setting it by hand is enough to start the
            // looping footsteps; the body itself need not move.
            e->lastVelocity = {1, 0};
            e->animateActor();
        }
        // The id has to be read before the reaction, which sets the slot back to 0; afterwards
        // there would be nothing to match the stop call with.
        const wisp::SoundId walk = e->soundId(ActorSound::WalkEnemy);
        EXPECT_EQ(walk != 0, c.walkFirst) << c.what;
        const std::string walkFile = c.kind == GameActor::kKindFlyEnemy
                                         ? "Media/mp3/soundfx/bee/enemy3_01_02.mp3"
                                         : "Media/mp3/soundfx/enemy/enemy_01_02.mp3";
        EXPECT_EQ(calls("playEffect " + walkFile + " loop=1"), c.walkFirst ? 1 : 0) << c.what;
        c.react(e);
        EXPECT_EQ(calls("playEffect " + std::string(c.sound) + " loop=0"), 1) << c.what;
        EXPECT_EQ(calls("stopEffect " + std::to_string(walk)), c.stopsWalk && c.walkFirst ? 1 : 0) << c.what;
        // Allows no further calls: a walking enemy makes three, the footsteps' start, their stop
        // and the reaction's sound, while the suspicious one makes a single call.
        EXPECT_EQ(audio_->calls().size(), 1u + c.walkFirst + (c.stopsWalk && c.walkFirst)) << c.what;
        if (c.stopsWalk) {
            EXPECT_EQ(e->soundId(ActorSound::WalkEnemy), 0u) << c.what;
        }
    }
}

TEST_F(Reactions, WhileMutedNothingIsStartedOrStoppedAndSlotsKeepTheirValues) {
    mute(true);
    for (const SoundCase& c : soundCases()) {
        GameActor* e = makeActor(c.kind, true);
        c.prepare(e);
        if (c.walkFirst) {
            e->lastVelocity = {1, 0};
            e->animateActor();
        }
        // Puts a made-up id in the slot, so that any code that cleared or replaced it while muted
        // would be noticed.
        e->soundSlots[static_cast<std::size_t>(ActorSound::WalkEnemy)] = 77;
        c.react(e);
        // Pausing and resuming must leave the slot alone as well while the sound is off.
        e->pause();
        e->resume();
        EXPECT_EQ(e->soundId(ActorSound::WalkEnemy), 77u) << c.what;
        // Lets the animation run on, so that a sound started later in the reaction would also
        // reach the log.
        runner_->runFrames(30);
    }
    GameActor* hero = makeActor(GameActor::kKindHero, true);
    hero->lastVelocity = {1, 0};
    hero->animateActor();
    hero->animateReadyShoot(true);
    runner_->runFrames(20);
    hero->animateThrowShoot();
    hero->animateDropToSea();
    runner_->runFrames(90);
    // One check covers the enemies above and the hero's walk, aim, throw and fall into the sea,
    // including what happens in the frames after them.
    EXPECT_EQ(audio_->calls().size(), 0u);
}

}  // namespace
