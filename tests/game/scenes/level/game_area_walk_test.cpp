// The walking step on the headless runner: routes walked, play time, balls
// running out, and how a jump ends.
#include "nav_fixture.h"

#include "audio/recording_audio.h"
#include "core/scene.h"
#include "library/game_helper.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/sprite.h"
#include "render/sprite_frame.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <set>

namespace nav_test {
namespace {

using NavWalk = NavTest;

// Matched as a prefix of a recorded call, so whatever follows loop=1 in the call is ignored.
constexpr const char* kHeroWalkSound = "playEffect Media/mp3/soundfx/actor/actor_01.mp3 loop=1";

// The wall fills column 4 in rows 1 to 3. The straight line along row 2 from column 1 to column 7
// is blocked, so a route has to go round by row 0 or row 4.
std::vector<std::string> wallInTheMiddle() {
    return {"..........", "....#.....", "....#.....", "....#.....", ".........."};
}

// An ASSERT returns from the function it stands in, so a missing sheet fails the test but does not
// stop the caller. This is also why the function returns void.
void loadHeroSheets() {
    for (const char* sheet :
         {"SpriteSheet/char_set1_spritesheet.plist", "SpriteSheet/char_set2_spritesheet.plist"})
        ASSERT_TRUE(wisp::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
}

// Every frame of the hero's walking sets ("Char_<word>_%05d.png").
std::set<const wisp::SpriteFrame*> heroWalkingFrames() {
    // The set holds plain pointers, compared by identity with the frame a sprite shows. The sheets
    // must be loaded before it is built, or the lookups find nothing.
    std::set<const wisp::SpriteFrame*> frames;
    for (const char* word : {"down", "right", "up_right", "up", "down_right"}) {
        // Numbers without a frame are skipped, so the range may be wider than a set is long. For
        // "up" and 7 the name is Char_up_00007.png.
        for (int n = 0; n <= 20; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, "Char_%s_%05d.png", word, n);
            if (wisp::SpriteFrame* f = wisp::SpriteFrameCache::shared().getSpriteFrame(name))
                frames.insert(f);
        }
    }
    return frames;
}

// rfind with start position 0 can match only at the very front, so this counts the calls that
// begin with the prefix.
int countCalls(const wisp::RecordingAudio* audio, const std::string& prefix) {
    return static_cast<int>(std::count_if(audio->calls().begin(), audio->calls().end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

TEST_F(NavWalk, TheHeroWalksAPlannedRouteRoundAWallAndArrives) {
    for (bool muted : {false, true}) {
        // Written on both passes and before the level starts, so neither pass relies on a value
        // left in the store.
        progress::setBool(progress::key::MuteSound, muted);
        loadHeroSheets();
        NavLevel* level = play(wallInTheMiddle());
        GameActor* hero = level->addActor(GameActor::kKindHero, centreOf(1, 2));
        hero->init_animation_set();
        // Drops what was recorded while the level and hero were set up, so the counts below cover
        // the walk alone.
        runner_->recordedAudio()->clearCalls();
        // The tap is about 3.6 points off the tile's centre, within the 10 points allowed on
        // arrival.
        const wisp::Vec2 tap = centreOf(7, 2) + wisp::Vec2(3, 2);
        level->findPathActions(1, hero, nullptr, nullptr, nullptr, tap);
        ASSERT_FALSE(hero->waypoints.empty());

        const auto walkingFrames = heroWalkingFrames();
        ASSERT_FALSE(walkingFrames.empty());
        auto showsWalking = [&] { return walkingFrames.contains(hero->bodySprite()->getSpriteFrame()); };
        bool sawWalking = false, enteredWall = false;
        int frames = 0, movingFrames = 0, walkingShown = 0;
        // The frame limit ends the loop if the hero gets stuck; the check on waypoints after it
        // then fails.
        while (!hero->waypoints.empty() && frames < 600) {
            runner_->runFrames(1);
            ++frames;
            b2Vec2 v = hero->body->GetLinearVelocity();
            // The route is checked again because the frame just run may have finished it. Only
            // frames with route left and a clear speed count as walking.
            if (v.Length() > 1.0f && !hero->waypoints.empty()) {
                sawWalking = true;
                ++movingFrames;
                // Compared with movingFrames after the loop: of 100 moving frames at least 76 must
                // show a walking frame, which leaves room for a few that show another pose.
                walkingShown += showsWalking() ? 1 : 0;
                // The body faces its motion: angle 0 points along +x.
                float angle = hero->body->GetAngle();
                // Comparing components instead of angles avoids trouble with full turns: for v =
                // (0, 2), an angle of 90 or 450 degrees gives 0 and 2 alike.
                EXPECT_NEAR(std::cos(angle) * v.Length(), v.x, 0.05f) << "frame " << frames;
                EXPECT_NEAR(std::sin(angle) * v.Length(), v.y, 0.05f) << "frame " << frames;
            }
            // Box2D positions are in metres and the grid works in points. Only the body's centre
            // is tested, so its edge may overlap a wall tile.
            GameArea2D::GridCell c = level->cellOfPoint({hero->body->GetPosition().x * kPointsPerMetre,
                                                         hero->body->GetPosition().y * kPointsPerMetre});
            if (level->at(c.column, c.row) == '#') enteredWall = true;
        }
        EXPECT_TRUE(hero->waypoints.empty()) << "still walking after " << frames << " frames";
        EXPECT_TRUE(sawWalking);
        EXPECT_FALSE(enteredWall);
        b2Vec2 p = hero->body->GetPosition();
        EXPECT_LE(GameHelper::distanceP1ToP2({p.x * kPointsPerMetre, p.y * kPointsPerMetre}, tap), 10.0f);
        EXPECT_LT(hero->body->GetLinearVelocity().Length(), 0.01f);  // he stops at the end
        // The walk loop plays while he walks, never while muted.
        EXPECT_EQ(countCalls(runner_->recordedAudio(), kHeroWalkSound) > 0, !muted);
        // The shorter prefix is the stricter check: with sound muted, no effect at all may be
        // played, not just no walk loop.
        if (muted) {
            EXPECT_EQ(countCalls(runner_->recordedAudio(), "playEffect"), 0);
        }
        // He shows his walking frames while he walks, and no longer once he stands.
        EXPECT_GT(walkingShown, movingFrames * 3 / 4);
        runner_->runFrames(30);
        EXPECT_FALSE(showsWalking());
        // Swaps the level for an empty scene and gives it two frames before the next pass builds
        // its own.
        wisp::Director::shared().replaceScene(wisp::Scene::create());
        runner_->runFrames(2);
    }
}

// 30 frames run, 30 pass while paused and 15 run again, so the total must be 45 steps, not 75.
TEST_F(NavWalk, PlayTimeCountsOnlyWhilePlayIsNotHalted) {
    NavLevel* level = play({"...", "..."});
    float start = level->playTime;
    runner_->runFrames(30);
    EXPECT_NEAR(level->playTime - start, 30 * runner_->step(), 1e-4f);
    level->pause();
    runner_->runFrames(30);
    EXPECT_NEAR(level->playTime - start, 30 * runner_->step(), 1e-4f);
    level->resume();
    runner_->runFrames(15);
    EXPECT_NEAR(level->playTime - start, 45 * runner_->step(), 1e-4f);
}

TEST_F(NavWalk, WhileTheAimIsHeldEnemiesWalkButTheHeroStandsOnHisRoute) {
    // The hedge keeps the enemy from seeing the hero: it walks its own route.
    NavLevel* level = play({"..........", "##########", ".........."});
    GameActor* hero = level->addActor(GameActor::kKindHero, centreOf(0, 0));
    GameActor* enemy = level->addActor(GameActor::kKindNormalEnemy, centreOf(0, 2));
    hero->addWaypoint(GameWaypoint::create(centreOf(9, 0), 1.0f));
    enemy->addWaypoint(GameWaypoint::create(centreOf(9, 2), 1.0f));
    level->aimCharging = true;
    runner_->runFrames(20);
    EXPECT_NEAR(hero->body->GetPosition().x * kPointsPerMetre, centreOf(0, 0).x, 0.01f);
    EXPECT_GT(enemy->body->GetPosition().x * kPointsPerMetre, centreOf(1, 2).x);
    // No waypoint is added after the release, so the hero can only move on if holding the aim left
    // his route intact.
    level->aimCharging = false;
    runner_->runFrames(20);
    EXPECT_GT(hero->body->GetPosition().x * kPointsPerMetre, centreOf(1, 0).x);
}

// A ball in the level's map, as the throw makes one.
GameBall* addBall(NavLevel* level, wisp::Vec2 at, int tag) {
    GameBall* ball = GameBall::create();
    ball->setTag(tag);
    ball->gameArea = level;
    wisp::Sprite* root = wisp::Sprite::create();
    root->addChild(wisp::Sprite::create(), 0, 0);
    level->tiledMap->addChild(root, 5);
    ball->sprite = root;
    // Box2D copies the definition when the body is created, so type, position and user data must
    // be set before CreateBody. No fixture is added, so the ball collides with nothing.
    ball->bodyDef.type = b2_dynamicBody;
    ball->bodyDef.position.Set(at.x / kPointsPerMetre, at.y / kPointsPerMetre);
    ball->bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(ball);
    ball->body = level->world->CreateBody(&ball->bodyDef);
    level->balls.pushBack(ball);
    return ball;
}

TEST_F(NavWalk, ABallWhoseLifeRunsOutMeltsOrGoesAndItsChaserLosesSightOfIt) {
    NavLevel* level = play({".....", "....."});
    // The RefPtrs keep both balls alive after the level drops them from its list, so they can
    // still be examined.
    wisp::RefPtr<GameBall> melting = addBall(level, centreOf(1, 1), 1);
    wisp::RefPtr<GameBall> sinking = addBall(level, centreOf(3, 1), 2);
    sinking->finishing = true;
    wisp::RefPtr<wisp::Node> sinkingSprite = sinking->sprite;  // the map lets go of it
    // One and a half steps leave half a step after the first frame and run out in the second, well
    // clear of rounding errors.
    melting->lifeTime = 1.5f * runner_->step();
    sinking->lifeTime = 1.5f * runner_->step();
    GameActor* chaser = level->addActor(GameActor::kKindNormalEnemy, centreOf(0, 0));
    chaser->discoveredBall = true;
    // The tag of the melting ball, so its end is what must clear the chase.
    chaser->chaseBallTag = 1;

    runner_->runFrames(1);
    EXPECT_EQ(level->balls.size(), 2u);
    runner_->runFrames(1);
    EXPECT_TRUE(level->balls.empty());
    EXPECT_TRUE(level->spentBalls.contains(melting.get()));  // its sprite stays, showing the melt
    EXPECT_NE(melting->sprite, nullptr);
    EXPECT_FALSE(level->spentBalls.contains(sinking.get()));
    EXPECT_EQ(sinking->sprite, nullptr);
    EXPECT_EQ(sinkingSprite->getParent(), nullptr);
    EXPECT_EQ(chaser->chaseBallTag, -1);
    EXPECT_FALSE(chaser->discoveredBall);
    runner_->runFrames(1);  // the bodies go at the next destruction
    EXPECT_TRUE(melting->bodyDestroyed);
    EXPECT_TRUE(sinking->bodyDestroyed);
}

// How a jump ends once the hero has slowed down, by where he comes down.
struct LandingCase {
    const char* name;
    char ground;       // the tile under him
    float speed;       // metres per second when checked
    bool landed;       // animateJumpArrived ran
    bool lost;         // fell or drowned
    bool tagsCleared;  // the jump is over
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }
};

class NavLanding : public NavTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(NavLanding, EndsTheJumpByWhereTheHeroComesDown) {
    const LandingCase& c = GetParam();
    std::string row = "...";
    row[1] = c.ground;
    NavLevel* level = play({"...", row, "..."});
    GameActor* hero = level->addActor(GameActor::kKindHero, centreOf(1, 1));
    // He took off from a jump-to area to the left, facing right.
    GameMisc* area = GameMisc::create();
    area->setTag(0);
    area->directionName = "right";
    area->bodyDef.position.Set(centreOf(0, 0).x / kPointsPerMetre, centreOf(0, 0).y / kPointsPerMetre);
    area->body = level->world->CreateBody(&area->bodyDef);
    level->jumpToAreas.pushBack(area);
    // Matches the area's tag above. Zero is a live tag here; only a negative value means that no
    // jump is under way.
    level->jumpAreaTag = 0;
    hero->readyJumpActive = true;
    hero->body->SetLinearVelocity(b2Vec2(c.speed, 0));
    hero->body->SetLinearDamping(0);

    // Called directly with no frame run first, so it sees exactly the speed and position set
    // above.
    level->landingCheck();
    // Only a proper landing clears this flag. Over a wall or the sea it stays set although the
    // area tag is cleared.
    EXPECT_EQ(!hero->readyJumpActive, c.landed);
    EXPECT_EQ(!hero->canMove, c.landed || c.lost);  // arrived pose or falling
    EXPECT_EQ(level->jumpAreaTag < 0, c.tagsCleared);
    EXPECT_EQ(level->endFocusPoint != wisp::Vec2(), c.lost);
    if (c.ground == '#') {
        // Pushed back towards 5 points past the area's centre in its direction.
        wisp::Vec2 target = centreOf(0, 0) + wisp::Vec2(5, 0);
        b2Vec2 v = hero->body->GetLinearVelocity();
        wisp::Vec2 toTarget = target - centreOf(1, 1);
        // A positive dot product means the push goes towards the target, and a zero cross product
        // means it is in line with it, whatever the speed. With toTarget (-3, -4) and v (-6, -8)
        // they are 50 and 0.
        EXPECT_GT(v.x * toTarget.x + v.y * toTarget.y, 0.0f);
        EXPECT_NEAR(v.x * toTarget.y - v.y * toTarget.x, 0.0f, 1e-3f);
    }
    if (c.ground == '~') {
        EXPECT_TRUE(level->bodiesToDestroy.contains(hero));
    }
}

// The two floor cases differ only in speed, so they bracket the limit between landed and airborne.
// Wall and Sea share speed 0 and differ only in the tile.
INSTANTIATE_TEST_SUITE_P(Ground, NavLanding,
                         ::testing::Values(LandingCase{"Floor", '.', 1.0f, true, false, true},
                                           LandingCase{"StillInTheAir", '.', 3.6f, false, false, false},
                                           LandingCase{"Wall", '#', 0.0f, false, true, true},
                                           LandingCase{"Sea", '~', 0.0f, false, true, true}),
                         caseName<::testing::TestParamInfo<LandingCase>>);

}  // namespace
}  // namespace nav_test
