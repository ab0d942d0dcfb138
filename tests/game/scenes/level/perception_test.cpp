// What enemies and the boss notice in a running level: sight lines through an
// opened gate, hearing behind a hedge, the blinking enemy's rule, balls before
// the hero, the crowd's staggered reactions, and the boss's watch and strike.
#include "contacts_fixture.h"

#include <cmath>
#include <cstdlib>

namespace contacts_test {
namespace {

float distance(const GameObject* a, const GameObject* b) { return (at(a) - at(b)).Length(); }

class Perception : public ContactTest {};

TEST_F(Perception, TheEnemySeesTheHeroThroughTheOpenedGateAndChases) {
    MapLevel* level = build("yard");
    GameActor* enemy = level->enemies[0];
    GameActor* hero = level->hero.get();
    place(enemy, tile(16, 3));
    place(hero, tile(3, 3));
    // Half a second with the gate closed gives the enemy time to notice him, if it could.
    frames(30);
    EXPECT_FALSE(enemy->discoveredActor) << "the closed gate hides him";
    EXPECT_TRUE(enemy->waypoints.empty());

    // The plate is marked as pressed directly, so nobody has to stand on it and both actors keep
    // their places.
    level->gatePlates[0]->contactPressed = true;
    ASSERT_TRUE(until([&] { return enemy->discoveredActor; }, 10));
    const float before = distance(enemy, hero);
    // The list is asked first, so the distance is not taken from an enemy that has already left
    // it; leaving counts as success. Otherwise the enemy has 240 frames, four seconds, to come
    // more than 3 metres closer than it was on noticing him.
    ASSERT_TRUE(
        until([&] { return !level->enemies.contains(enemy) || distance(enemy, hero) < before - 3; }, 240))
        << "the enemy did not come after him";
}

struct HearingCase {
    const char* name;
    float gap;    // metres between the hero and the enemy, the hedge between them
    float speed;  // the hero's, metres per second
    bool suspicious;
};

class Hearing : public ContactTest, public ::testing::WithParamInterface<HearingCase> {};

// Behind the hedge the enemy never sees him; a hero moving close by only makes it suspicious.
TEST_P(Hearing, BehindAHedgeAMovingHeroCloseByOnlyRaisesSuspicion) {
    const HearingCase& c = GetParam();
    MapLevel* level = build("yard");
    GameActor* enemy = level->enemies[0];
    GameActor* hero = level->hero.get();
    // Both stand at the same height, so the gap is purely horizontal: a gap of 2.8 puts the hero
    // at x 8.8, and 3.4 puts him at 8.2.
    const b2Vec2 enemyAt(11.6f, tile(11, 1).y);
    place(enemy, enemyAt);
    place(hero, b2Vec2(enemyAt.x - c.gap, enemyAt.y));
    frames(2);
    bool suspicious = false;
    for (int i = 0; i < 20; ++i) {
        // Set again for each frame so that damping or contacts cannot slow him down. He moves
        // across the gap, not along it: a third of a metre in 20 frames, which stretches 2.8
        // metres only to about 2.82.
        hero->body->SetLinearVelocity(b2Vec2(0, c.speed));
        frames(1);
        // Remembers a suspicion from any of the frames, since the enemy may have dropped it again
        // by the end of the loop.
        suspicious = suspicious || enemy->suspicious;
        ASSERT_FALSE(enemy->discoveredActor) << "seen through the hedge";
    }
    EXPECT_EQ(suspicious, c.suspicious);
}

// At 1 metre per second the limit of hearing lies between 2.8 and 3.4 metres. The standing case
// shows that being near is not enough.
INSTANTIATE_TEST_SUITE_P(Cases, Hearing,
                         ::testing::Values(HearingCase{"MovingClose", 2.8f, 1.0f, true},
                                           HearingCase{"StandingClose", 2.8f, 0.0f, false},
                                           HearingCase{"MovingFarther", 3.4f, 1.0f, false}),
                         [](const ::testing::TestParamInfo<HearingCase>& p) {
                             return std::string(p.param.name);
                         });

struct BlinkCase {
    const char* name;
    bool aiming;
    float speed;
    bool notices;
};

class BlinkRule : public ContactTest, public ::testing::WithParamInterface<BlinkCase> {};

// The blinking enemy never looks: it notices the hero anywhere while he runs or the player aims,
// and forgets him as soon as neither holds.
TEST_P(BlinkRule, NoticesARunningHeroOrAnAimAnywhere) {
    const BlinkCase& c = GetParam();
    MapLevel* level = build("field");
    GameActor* blink = enemyOfKind(GameActor::kKindBlinkEnemy);
    ASSERT_NE(blink, nullptr);
    // The other enemies are held still so that they cannot reach the hero or disturb the result.
    for (GameActor* e : level->enemies)
        if (e != blink) e->canMove = false;
    GameActor* hero = level->hero.get();
    place(blink, tile(15, 8));
    place(hero, tile(1, 1));
    frames(2);
    // He must be unnoticed before the aim or the run begins, otherwise the check after the loop
    // would prove nothing.
    ASSERT_FALSE(blink->discoveredActor);
    level->aimCharging = c.aiming;
    for (int i = 0; i < 5; ++i) {
        // The speed is renewed before each frame, so the frame that decides still sees him at the
        // speed of the case.
        hero->body->SetLinearVelocity(b2Vec2(c.speed, 0));
        frames(1);
    }
    EXPECT_EQ(blink->discoveredActor, c.notices);
    // The cases in which nothing was noticed have nothing to forget.
    if (!c.notices) return;
    // Both reasons are taken away together, because either one alone would keep him noticed.
    level->aimCharging = false;
    hero->stopVelocity();
    frames(2);
    EXPECT_FALSE(blink->discoveredActor) << "it forgets at once";
}

// The speed that counts as running lies between 2.0 and 3.6 metres per second. Aiming is tried
// with a standing hero, so it has to work by itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlinkRule,
    ::testing::Values(BlinkCase{"Standing", false, 0.0f, false}, BlinkCase{"Walking", false, 2.0f, false},
                      BlinkCase{"Running", false, 3.6f, true}, BlinkCase{"Aiming", true, 0.0f, true}),
    [](const ::testing::TestParamInfo<BlinkCase>& p) { return std::string(p.param.name); });

TEST_F(Perception, ARestingBallComesBeforeTheHeroAndARollingOneIsNotSeen) {
    MapLevel* level = build("field");
    GameActor* enemy = enemyOfKind(GameActor::kKindNormalEnemy);
    for (GameActor* e : level->enemies)
        if (e != enemy) e->canMove = false;
    GameActor* hero = level->hero.get();
    place(hero, tile(8, 2));
    place(enemy, tile(4, 2));
    // Both in plain view the same frame: the ball wins.
    GameBall* ball = addBall(tile(4, 0));
    frames(1);
    EXPECT_TRUE(enemy->discoveredBall);
    // The enemy holds on to the ball by its tag, so the tag shows that it chose this ball.
    EXPECT_EQ(enemy->chaseBallTag, ball->getTag());
    EXPECT_FALSE(enemy->discoveredActor);
    EXPECT_FALSE(enemy->waypoints.empty()) << "it plans its way to the ball at once";

    // The second half runs on a newly built level. The hero, enemy and ball above belong to the
    // first one and are not used again.
    MapLevel* again = build("field");
    GameActor* other = nullptr;
    // One pass finds the normal enemy and holds all the other kinds still.
    for (GameActor* e : again->enemies) {
        if (e->actorKind == GameActor::kKindNormalEnemy) other = e;
        e->canMove = e->actorKind == GameActor::kKindNormalEnemy;
    }
    // Hidden from the hero behind the hedge, with a ball rolling by in front of it.
    place(again->hero.get(), tile(15, 1));
    place(other, tile(4, 2));
    GameBall* rolling = addBall(tile(2, 0), b2Vec2(5, 0));
    for (int i = 0; i < 4; ++i) {
        // Without this the ball could slow down until it counts as resting, and then it may be
        // noticed. In four frames it rolls a third of a metre.
        rolling->body->SetLinearVelocity(b2Vec2(5, 0));
        frames(1);
        ASSERT_FALSE(other->discoveredBall) << "a rolling ball is not noticed";
    }
}

TEST_F(Perception, EnemiesStandingTogetherReactHalfASecondApartInTheLevelsOrder) {
    MapLevel* level = build("field");
    GameActor* normal = enemyOfKind(GameActor::kKindNormalEnemy);
    GameActor* fly = enemyOfKind(GameActor::kKindFlyEnemy);
    GameActor* blink = enemyOfKind(GameActor::kKindBlinkEnemy);
    blink->canMove = false;
    place(level->hero.get(), tile(8, 5));
    place(normal, tile(2, 5));
    // The offsets 1.0 and 0.6 put the two about 1.17 metres apart, inside the 1.5 metres within
    // which they count as standing together.
    place(fly, b2Vec2(tile(2, 5).x + 1.0f, tile(2, 5).y + 0.6f));  // closer than 1.5 m
    // Time of the discovery frames (20 or 12 at 0.02 s) plus half a second per place in the order.
    auto expected = [&](GameActor* e, int animationFrames) {
        const int n = static_cast<int>(level->enemyOrder.size());
        // The tag, wrapped by the length of the order, picks an entry, and the number in that
        // entry is the count of half seconds to wait. In an order of four, tag 6 reads entry 2.
        const int units = std::atoi(level->enemyOrder[static_cast<std::size_t>(e->getTag() % n)].c_str());
        return 0.02f * static_cast<float>(animationFrames) + 0.5f * static_cast<float>(units);
    };
    // If both entries read 1, the normal enemy is free after 20 * 0.02 + 0.5 = 0.9 seconds and the
    // flying one after 12 * 0.02 + 0.5 = 0.74.
    const float normalTime = expected(normal, 20), flyTime = expected(fly, 12);
    ASSERT_TRUE(until([&] { return normal->discoveredActor && fly->discoveredActor; }, 3));
    // A value of -1 means not free yet. If an enemy is still held after 120 frames the -1 remains
    // and the comparison below fails.
    float normalFree = -1, flyFree = -1;
    for (int frame = 1; frame <= 120 && (normalFree < 0 || flyFree < 0); ++frame) {
        frames(1);
        if (normalFree < 0 && normal->canMove) normalFree = static_cast<float>(frame) / 60.0f;
        if (flyFree < 0 && fly->canMove) flyFree = static_cast<float>(frame) / 60.0f;
    }
    // The tolerance is a little over three frames, which leaves room for the up to three frames
    // the discovery itself may take.
    EXPECT_NEAR(normalFree, normalTime, 0.06f);
    EXPECT_NEAR(flyFree, flyTime, 0.06f);
}

// --- the boss -------------------------------------------------------------------------------

struct StrikeCase {
    const char* name;
    b2Vec2 hero;  // metres; the boss's body is at (11, 7)
    bool mirrored;
    // Only named in the failure message. The check goes through reachX, which falls by 50 for each
    // type: 215, 165, 115 and 65 for types 0 to 3.
    int type;
    float reachX;
};

class BossStrike : public ContactTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(BossStrike, TheHandStrikesOnceTheBossHasWatchedLongEnough) {
    const StrikeCase& c = GetParam();
    MapLevel* level = build("boss", true);
    ASSERT_NE(level->boss, nullptr);
    ASSERT_NE(level->bossHand, nullptr);
    // No enemy may catch the hero before the boss has watched him for a full second.
    for (GameActor* e : level->enemies) e->canMove = false;
    GameBoss* boss = level->boss.get();
    GameActor* hero = level->hero.get();
    place(hero, c.hero);
    boss->animateLostOfSightActor();  // a new sighting, from where he now stands
    frames(60);
    EXPECT_NEAR(boss->watchTime, 1.0f, 0.05f) << "it keeps watching him";
    EXPECT_FALSE(level->bossHand->struck);

    // Moves the watch forward by hand instead of running more than twelve seconds of frames; the
    // next frame must then strike.
    boss->watchTime = 12.5f;  // beyond the longest threshold
    frames(1);
    EXPECT_TRUE(level->bossHand->struck);
    EXPECT_TRUE(boss->huntOver);
    // He disappears in the frame of the strike, while his body is required to be gone only one
    // frame later, at the end of the test.
    EXPECT_FALSE(hero->sprite->isVisible());
    const b2Vec2 bossAt = at(boss);
    const b2Vec2 hand = at(level->bossHand.get());
    // With the boss at (11, 7) the hand lands at (8, 6), or at (13, 6) when mirrored.
    EXPECT_NEAR(hand.x, bossAt.x + (c.mirrored ? 2.0f : -3.0f), 1e-3f);
    EXPECT_NEAR(hand.y, bossAt.y - 1.0f, 1e-3f);
    auto* reach = dynamic_cast<wisp::Sprite*>(level->bossHand->sprite->getChildByTag(0));
    ASSERT_NE(reach, nullptr);
    // Mirroring turns the reach sprite over and moves it to the other side of the hand's axis, so
    // its y changes from 12 to -12.
    EXPECT_EQ(reach->isFlipY(), c.mirrored);
    EXPECT_FLOAT_EQ(reach->getPosition().x, c.reachX) << "type " << c.type;
    EXPECT_FLOAT_EQ(reach->getPosition().y, c.mirrored ? -12.0f : 12.0f);
    EXPECT_NEAR(level->endFocusPoint.x, bossAt.x * kPointsPerMetre, 1e-2f);
    frames(1);
    EXPECT_EQ(hero->body, nullptr);
}

// The strike as the player sees it: once the fist is down, the arm lies on screen from the
// hand's body to where the hero stood. Drawn twice with the director held, the arm darkened (the
// boss's skin is of its colour) and then hidden, so only the hand's own pixels differ.
TEST_P(BossStrike, TheArmIsDrawnFromTheHandToTheStruckHero) {
    const StrikeCase& c = GetParam();
    ASSERT_TRUE(runner_->hasDevice()) << runner_->error();
    MapLevel* level = build("boss", true);
    ASSERT_TRUE(until([&] { return level->frontCover->getOpacity() == 0; }, 400));
    for (GameActor* e : level->enemies) e->canMove = false;
    GameBoss* boss = level->boss.get();
    place(level->hero.get(), c.hero);
    boss->animateLostOfSightActor();
    frames(2);
    boss->watchTime = 12.5f;
    frames(1);
    ASSERT_TRUE(level->bossHand->struck);
    frames(30);  // the six frames of the reach, then it rests

    wisp::Director& director = wisp::Director::shared();
    director.pause();  // the camera still follows the end of the level
    frames(1);
    if (const char* dir = std::getenv("WOBBET_SHOTS"))
        runner_->screenshot(std::string(dir) + "/strike_" + c.name + ".png");
    auto* arm = dynamic_cast<wisp::Sprite*>(level->bossHand->sprite->getChildByTag(0));
    ASSERT_NE(arm, nullptr);
    arm->setColor({0, 0, 0});
    frames(1);
    const wisp::Image with = runner_->capture();
    level->bossHand->sprite->setVisible(false);
    frames(1);
    const wisp::Image without = runner_->capture();
    director.resume();

    const wisp::Size win = director.getWinSize();
    auto drawnAt = [&](b2Vec2 metres) {
        const wisp::Vec2 s =
            level->convertGameCoord({metres.x * kPointsPerMetre, metres.y * kPointsPerMetre});
        const int x = static_cast<int>(s.x / win.width * static_cast<float>(with.width));
        const int y = static_cast<int>((1 - s.y / win.height) * static_cast<float>(with.height));
        EXPECT_TRUE(x >= 0 && y >= 0 && x < with.width && y < with.height)
            << "off screen at " << s.x << ", " << s.y;
        if (x < 0 || y < 0 || x >= with.width || y >= with.height) return false;
        const std::size_t i = (static_cast<std::size_t>(y) * with.width + x) * 4;
        int change = 0;
        for (int ch = 0; ch < 3; ++ch) change += std::abs(int(with.rgba[i + ch]) - int(without.rgba[i + ch]));
        return change > 90;
    };
    EXPECT_TRUE(drawnAt(c.hero)) << "the fist or the arm covers the hero's place";
    const b2Vec2 hand = at(level->bossHand.get());
    int covered = 0;
    constexpr int kSamples = 10;
    for (int i = 1; i <= kSamples; ++i) {
        const float u = static_cast<float>(i) / (kSamples + 1);
        if (drawnAt(hand + u * (c.hero - hand))) ++covered;
    }
    EXPECT_GE(covered, kSamples - 1) << "the arm lies along the line from the hand to the hero";
}

// The first hero stands at x 10.5, slightly left of the boss at 11, and is not mirrored, so being
// left of the body is not enough by itself.
INSTANTIATE_TEST_SUITE_P(Reaches, BossStrike,
                         ::testing::Values(StrikeCase{"BelowMiddle", {10.5f, 1.5f}, false, 2, 115},
                                           StrikeCase{"FarDownLeft", {4.0f, 2.0f}, true, 0, 215},
                                           StrikeCase{"CloseLeft", {8.5f, 5.5f}, true, 3, 65},
                                           StrikeCase{"DownRight", {15.0f, 2.0f}, false, 1, 165}),
                         [](const ::testing::TestParamInfo<StrikeCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(Perception, ABallDoesNotHideTheHeroFromTheBoss) {
    MapLevel* level = build("boss", true);
    for (GameActor* e : level->enemies) e->canMove = false;
    GameBoss* boss = level->boss.get();
    place(level->hero.get(), b2Vec2(10.5f, 0.5f));
    frames(5);
    const float watched = boss->watchTime;
    ASSERT_GT(watched, 0.0f);
    // The line from the hero at (10.5, 0.5) to the boss at (11, 7) passes x = 10.5 + 0.5 * 5 /
    // 6.5, about 10.88, at height 5.5.
    addBall(b2Vec2(10.88f, 5.5f));  // on the line between them, outside the pool
    frames(30);
    // Thirty frames add half a second if the watch goes on without a break. Asking for 0.4 leaves
    // room for about six frames.
    EXPECT_GT(boss->watchTime, watched + 0.4f);
}

TEST_F(Perception, PoweredBallsInThePoolDefeatTheBossOnceNoEnemyIsLeft) {
    MapLevel* level = build("boss", true);
    GameBoss* boss = level->boss.get();
    GameActor* enemy = level->enemies[0];
    enemy->canMove = false;
    const b2Vec2 pool(10.0f, 4.0f);

    // Unpowered, or with an enemy still about: the boss only flinches.
    GameBall* plain = addBall(pool);
    // Two frames let the world find the contact and the level act on it.
    frames(2);
    EXPECT_TRUE(plain->hitBoss);
    EXPECT_EQ(boss->health, 500);
    GameBall* early = addBall(pool, {0, 0}, true);
    frames(2);
    EXPECT_TRUE(early->hitBoss);
    EXPECT_FLOAT_EQ(early->sprite->getScale(), 1.0f) << "the power is taken from it";
    EXPECT_EQ(boss->health, 500);
    // The unpowered ball and the one that came too early both count as failed hits.
    EXPECT_EQ(level->failedBossHits, 2);

    // Keeps no enemy in play, which removes the condition that made the earlier powered ball fail.
    benchAllBut({});
    for (int hit = 1; hit <= 6; ++hit) {
        GameBall* ball = addBall(pool, {0, 0}, true);
        frames(2);
        EXPECT_TRUE(ball->hitBoss);
        // Five hits take the health from 500 through 400, 300, 200 and 100 to 0. The sixth does
        // not give -100 but the value checked after the loop, so it is left out here.
        if (hit < 6) {
            EXPECT_EQ(boss->health, 500 - 100 * hit);
        }
    }
    EXPECT_EQ(boss->hiddenWounds.size(), 4u) << "a wound shows for every hit";
    EXPECT_EQ(boss->health, -10000) << "beaten";
    EXPECT_TRUE(level->playHalted);
}

}  // namespace
}  // namespace contacts_test
