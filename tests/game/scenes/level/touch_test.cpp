// The player's gestures on a running level, through the engine's touch
// dispatch on the headless runner: walking taps, the aim and the throw, the
// jump, the pinch and the two-finger tap, cancelled touches, a hero that is
// gone, and the depth base the map's layers give. Level 1 is the real level;
// the fixtures (assets-src/levels/test_touch_*.level) each show one thing.
#include "audio/recording_audio.h"
#include "backend/headless_runner.h"
#include "core/create.h"
#include "core/director.h"
#include "core/scene.h"
#include "io/settings_store.h"
#include "level_scene_fixture.h"
#include "library/game_helper.h"
#include "objects/simple_anim_object.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/sprite.h"
#include "scenes/catalogue/level_s1_l01.h"
#include "scenes/level/game_area_menu.h"
#include "scenes/level/plain_level.h"
#include "screen_runner.h"
#include "temp_dir.h"
#include "tmx/tile_map_node.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr const char* kHedgeMap = "Tilemaps/test/touch_hedge.tmx";
constexpr const char* kJumpMap = "Tilemaps/test/touch_jump.tmx";
constexpr const char* kStage3Map = "Tilemaps/test/touch_stage3.tmx";
constexpr float kTile = 42;  // points; every fixture map and level 1 use one-metre tiles

wisp::Vec2 pointsOf(const b2Body* body) {
    b2Vec2 p = body->GetPosition();
    return {p.x * kPointsPerMetre, p.y * kPointsPerMetre};
}

float distance(wisp::Vec2 a, wisp::Vec2 b) { return GameHelper::distanceP1ToP2(a, b); }

class LevelTouch : public LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        GameHelper::resetWinSize();
        instructionsSeen();  // no instruction picture
    }

    // Shows the level and runs until it takes touches.
    GameArea2D* start(wisp::Scene* scene) {
        auto* level = dynamic_cast<GameArea2D*>(scene->getChildByTag(0));
        EXPECT_NE(level, nullptr);
        wisp::Director::shared().runWithScene(scene);
        // Touch comes on before the cover has gone; tests look at the screen too.
        EXPECT_TRUE(runner_->runUntil(
            [&] { return level->isTouchEnabled() && level->frontCover->getOpacity() == 0; }, 400));
        EXPECT_NE(level->hero, nullptr);
        level_ = level;
        return level;
    }
    GameArea2D* levelOne() { return start(Level_s1_l01::scene()); }
    GameArea2D* fixture(const char* map, bool extraMapChild = false, bool withFollower = false) {
        PlainLevel::Setup setup;
        setup.levelNumber = 12;  // no tutorial, no boss
        setup.mapName = map;
        setup.extraMapChild = extraMapChild;
        setup.hasFollower = withFollower;
        return start(PlainLevel::scene(setup));
    }

    wisp::Vec2 hero() const { return pointsOf(level_->hero->body); }
    wisp::Vec2 screenOf(wisp::Vec2 game) const { return level_->convertGameCoord(game); }

    // Press on `from`, drag to `to` in `steps` moves with `framesPerStep` frames after each, release.
    void drag(wisp::Vec2 from, wisp::Vec2 to, int steps, int framesPerStep) {
        runner_->touchBegan(0, from);
        for (int i = 1; i <= steps; ++i) {
            runner_->touchMoved(0, from + (to - from) * (float(i) / float(steps)));
            runner_->runFrames(framesPerStep);
        }
        runner_->touchEnded(0, to);
    }
    // He arrives within this of a route's last point.
    static constexpr float kArrival = 10.0f;
    // Runs until the hero has walked his route and stands; false if he still walks.
    bool walkToTheEnd(int maxFrames = 900) {
        return runner_->runUntil(
            [&] {
                return level_->hero->waypoints.empty() &&
                       level_->hero->body->GetLinearVelocity().Length() < 0.01f;
            },
            maxFrames);
    }
    // The pause and zoom buttons (plain sprites while the level has none), shown, at rest and at
    // the given screen points, their auto-hide wound back.
    void showButtons(wisp::Vec2 pauseAt, wisp::Vec2 zoomAt) {
        struct Button {
            wisp::Sprite** sprite;
            wisp::Vec2 at;
        };
        const Button buttons[] = {{&level_->pauseButton, pauseAt},
                                  {&level_->pauseButtonShadow, pauseAt + wisp::Vec2(1, -1)},
                                  {&level_->zoomButton, zoomAt},
                                  {&level_->zoomButtonShadow, zoomAt + wisp::Vec2(1, -1)}};
        for (const Button& b : buttons) {
            if (!*b.sprite) {
                *b.sprite = wisp::Sprite::create(wisp::Rect(0, 0, 30, 30), wisp::Color3B{255, 255, 255});
                level_->addChild(*b.sprite, 2000);
            }
            (*b.sprite)->stopAllActions();
            (*b.sprite)->setPosition(b.at);
            (*b.sprite)->setVisible(true);
            (*b.sprite)->setOpacity(255);
            (*b.sprite)->setScale(1.0f);
        }
        level_->buttonsHideCountdown = 300;
        level_->buttonsHidden = false;
    }
    int effectsPlayed(const std::string& name) const {
        const auto& calls = runner_->recordedAudio()->calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
            return c.rfind("playEffect " + name + " ", 0) == 0;
        }));
    }

    GameArea2D* level_ = nullptr;
};

// --- walking taps -------------------------------------------------------------------

TEST_F(LevelTouch, ATapOnOpenFloorWalksTheHeroToTheTappedPoint) {
    GameArea2D* level = levelOne();
    const wisp::Vec2 goal = hero() + wisp::Vec2(130, -50);  // open meadow below and right of him
    runner_->tap(screenOf(goal));
    ASSERT_FALSE(level->hero->waypoints.empty());
    runner_->runFrames(1);  // sprites follow their bodies at the next frame
    EXPECT_TRUE(level->tapPointer->sprite->isVisible());
    EXPECT_LT(distance(level->tapPointer->sprite->getPosition(), goal), 1.0f);
    ASSERT_TRUE(walkToTheEnd());
    EXPECT_LT(distance(hero(), goal), kArrival);
    EXPECT_FALSE(level->playHalted);
}

TEST_F(LevelTouch, ATapBeyondAHedgeWalksRoundItsFoot) {
    GameArea2D* level = fixture(kHedgeMap);
    // The hedge fills columns 8 and 9 from the top row down to row 8; its foot is open.
    const float hedgeLeft = 8 * kTile, hedgeRight = 10 * kTile, hedgeFoot = 4 * kTile;
    const wisp::Vec2 goal(16 * kTile + 21, 5 * kTile + 21);
    ASSERT_LT(hero().x, hedgeLeft);
    runner_->tap(screenOf(goal));
    float lowestInTheHedgeColumns = 1e9f;
    ASSERT_TRUE(runner_->runUntil(
        [&] {
            wisp::Vec2 at = hero();
            if (at.x > hedgeLeft - 5 && at.x < hedgeRight + 5)
                lowestInTheHedgeColumns = std::min(lowestInTheHedgeColumns, at.y);
            EXPECT_FALSE(at.x > hedgeLeft && at.x < hedgeRight && at.y > hedgeFoot) << "inside the hedge";
            return level->hero->waypoints.empty() && level->hero->body->GetLinearVelocity().Length() < 0.01f;
        },
        900));
    EXPECT_LT(distance(hero(), goal), kArrival);
    EXPECT_LT(lowestInTheHedgeColumns, hedgeFoot);  // he went round below the hedge
}

TEST_F(LevelTouch, ACancelledOrUnseenReleaseEndsTheTouchAndTheNextTapWalks) {
    struct Case {
        const char* name;
        bool onHero;        // the press began on the hero and was pulling
        bool liftedUnseen;  // instead of a cancel, the finger lifts while the level's touch is off
    };
    const Case cases[] = {
        {"cancelled press on the level", false, false},
        {"cancelled pull from the hero", true, false},
        {"pull from the hero lifted while touch was off", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameArea2D* level = levelOne();
        const wisp::Vec2 from = c.onHero ? screenOf(hero()) : screenOf(hero() + wisp::Vec2(100, 0));
        runner_->touchBegan(0, from);
        runner_->touchMoved(0, from + wisp::Vec2(-40, 0));
        runner_->runFrames(5);
        if (c.liftedUnseen) {
            level->setTouchEnabled(false);
            runner_->touchEnded(0, from + wisp::Vec2(-40, 0));
            level->enableTouch();
        } else {
            // The window lost the user: the press is taken away.
            runner_->touchCancelled(0, from + wisp::Vec2(-40, 0));
        }
        runner_->runFrames(2);
        EXPECT_TRUE(level->liveTouches.empty());
        EXPECT_TRUE(level->balls.empty());  // a cancel throws nothing
        EXPECT_TRUE(level->hero->waypoints.empty());
        EXPECT_FALSE(level->aimCharging);
        EXPECT_FALSE(level->targetMarker->sprite->isVisible());
        runner_->runFrames(60);  // the ready pose winds down
        EXPECT_FALSE(level->hero->readyShootActive);

        const wisp::Vec2 goal = hero() + wisp::Vec2(120, -40);
        runner_->tap(screenOf(goal));
        EXPECT_FALSE(level->hero->waypoints.empty()) << "the tap after the cancel does not walk";
        ASSERT_TRUE(walkToTheEnd());
        EXPECT_LT(distance(hero(), goal), kArrival);
    }
}

// --- aiming and throwing -----------------------------------------------------------

TEST_F(LevelTouch, PullFromTheHeroAndReleaseThrowsOneBallAwayFromThePull) {
    struct Case {
        const char* name;
        wisp::Vec2 pull;    // screen points from the hero
        int framesPerStep;  // 0: press, drag and release inside one frame
    };
    const Case cases[] = {
        {"pull left, frames between moves", {-60, 0}, 2},
        {"pull down, frames between moves", {0, -60}, 2},
        {"pull left within one frame", {-60, 0}, 0},
        {"pull down and right within one frame", {42, -42}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameArea2D* level = levelOne();
        const wisp::Vec2 start = hero();
        const wisp::Vec2 s = screenOf(start);
        drag(s, s + c.pull, 6, c.framesPerStep);
        ASSERT_EQ(level->balls.size(), 1u);
        GameBall* ball = level->balls[0];
        EXPECT_EQ(ball->getTag(), 300000);
        EXPECT_EQ(ball->sprite->getParent(), level->tiledMap.get());
        EXPECT_FALSE(level->aimCharging);
        EXPECT_FALSE(level->targetMarker->sprite->isVisible());
        EXPECT_TRUE(level->hero->waypoints.empty());  // a throw is no walking tap
        runner_->runFrames(30);
        const wisp::Vec2 flew = pointsOf(ball->body) - start;
        const wisp::Vec2 away = c.pull * -1.0f;
        const float cosine =
            (flew.x * away.x + flew.y * away.y) / (std::hypot(flew.x, flew.y) * std::hypot(away.x, away.y));
        EXPECT_GT(std::hypot(flew.x, flew.y), 40.0f);
        EXPECT_GT(cosine, 0.97f) << "flew " << flew.x << ", " << flew.y;
        EXPECT_LT(distance(hero(), start), 3.0f);  // the hero threw, he did not walk
    }
}

TEST_F(LevelTouch, AFourthThrowWithThreeBallsAlivePlaysTheNoBallShrug) {
    GameArea2D* level = levelOne();
    const wisp::Vec2 s = screenOf(hero());
    for (int i = 0; i < 3; ++i) {
        drag(s, s + wisp::Vec2(-50, 10.0f * float(i)), 4, 1);
        runner_->runFrames(20);
    }
    ASSERT_EQ(level->balls.size(), 3u);
    // Each ball has a tag of its own.
    EXPECT_EQ(level->balls[0]->getTag(), 300000);
    EXPECT_EQ(level->balls[1]->getTag(), 1 + 2 * 300000);
    EXPECT_EQ(level->balls[2]->getTag(), 2 + 3 * 300000);
    EXPECT_EQ(effectsPlayed("Media/mp3/soundfx/actor/actor_13.mp3"), 0);

    drag(s, s + wisp::Vec2(-50, -20), 4, 1);
    EXPECT_EQ(level->balls.size(), 3u);
    EXPECT_EQ(effectsPlayed("Media/mp3/soundfx/actor/actor_13.mp3"), 1);
    EXPECT_FALSE(level->hero->canMove);  // until the shrug is over
    EXPECT_TRUE(runner_->runUntil([&] { return level->hero->canMove; }, 120));
}

TEST_F(LevelTouch, AReleaseAfterADragOfFivePointsOrLessIsATap) {
    struct Case {
        const char* name;
        float drag;
        bool throws;
    };
    for (const Case c : {Case{"five points", 5.0f, false}, Case{"six points", 6.0f, true}}) {
        SCOPED_TRACE(c.name);
        GameArea2D* level = levelOne();
        const wisp::Vec2 s = screenOf(hero());
        drag(s, s + wisp::Vec2(c.drag, 0), 1, 1);
        EXPECT_EQ(level->balls.size(), c.throws ? 1u : 0u);
        EXPECT_EQ(level->hero->waypoints.empty(), c.throws);
    }
}

TEST_F(LevelTouch, AnAimHeldTooLongIsDroppedAndItsReleaseDoesNothing) {
    GameArea2D* level = levelOne();
    const wisp::Vec2 s = screenOf(hero());
    runner_->touchBegan(0, s);
    runner_->touchMoved(0, s + wisp::Vec2(-30, 0));
    runner_->runFrames(1);
    EXPECT_TRUE(level->aimCharging);
    EXPECT_TRUE(level->hero->readyShootActive);
    ASSERT_TRUE(runner_->runUntil([&] { return !level->aimCharging; }, 60 * 6));
    EXPECT_GT(level->hero->holdCount, 9);
    runner_->touchEnded(0, s + wisp::Vec2(-30, 0));
    EXPECT_TRUE(level->balls.empty());
    EXPECT_TRUE(level->hero->waypoints.empty());
}

TEST_F(LevelTouch, AnAimEndedWithoutAShotGivesTheCameraBackItsZoomAndTheHero) {
    enum class End {
        SecondFingerLastUp,
        SecondFingerFirstUp,
        HoldLimit,
        Cancel,
        Background,
        CancelThenBackground
    };
    struct Case {
        const char* name;
        End end;
    };
    const Case cases[] = {
        {"a second finger, lifted before the first", End::SecondFingerFirstUp},
        {"a second finger, lifted after the first", End::SecondFingerLastUp},
        {"the hold limit, then the release", End::HoldLimit},
        {"a cancel", End::Cancel},
        {"the background, the finger lifted meanwhile, then resume", End::Background},
        {"a cancel and the background, then resume", End::CancelThenBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameArea2D* level = levelOne();
        level->processCameraZoom(10);
        ASSERT_TRUE(runner_->runUntil([&] { return level->camera.zoom == 1.0f; }, 600));
        runner_->runFrames(60);

        // A full pull towards the middle of the screen starts the aim zoom.
        const wisp::Vec2 s = screenOf(hero());
        const wisp::Vec2 end = s + wisp::Vec2(s.x < 240 ? 160.0f : -160.0f, 0);
        runner_->touchBegan(0, s);
        for (int i = 1; i <= 8; ++i) {
            runner_->touchMoved(0, s + (end - s) * (float(i) / 8));
            runner_->runFrames(1);
        }
        ASSERT_TRUE(level->aimZoomFromClose);
        runner_->runFrames(20);
        ASSERT_LT(level->camera.zoom, 0.99f);
        ASSERT_GT(level->camera.zoom, 0.7f);

        auto resumeFromMenu = [&] {
            ASSERT_TRUE(level->levelMenu->menuActive);
            level->levelMenu->showMenu(false);  // the resume button
        };
        switch (c.end) {
            case End::SecondFingerFirstUp:
            case End::SecondFingerLastUp: {
                const wisp::Vec2 other(240, 60);
                runner_->touchBegan(1, other);
                runner_->runFrames(10);
                if (c.end == End::SecondFingerFirstUp) {
                    runner_->touchEnded(1, other);
                    runner_->touchEnded(0, end);
                } else {
                    runner_->touchEnded(0, end);
                    runner_->touchEnded(1, other);
                }
                break;
            }
            case End::HoldLimit:
                ASSERT_TRUE(runner_->runUntil([&] { return !level->aimCharging; }, 60 * 6));
                runner_->touchEnded(0, end);
                break;
            case End::Cancel:
                runner_->touchCancelled(0, end);
                break;
            case End::Background:
                level->applicationWillResignActive();
                runner_->runFrames(5);
                runner_->touchEnded(0, end);
                runner_->runFrames(5);
                resumeFromMenu();
                break;
            case End::CancelThenBackground:
                runner_->touchCancelled(0, end);
                level->applicationWillResignActive();
                runner_->runFrames(5);
                resumeFromMenu();
                break;
        }
        runner_->runFrames(2);
        EXPECT_FALSE(level->aimCharging);
        EXPECT_FALSE(level->aimZoomFromClose);
        EXPECT_FALSE(level->aimZoomFromOverview);
        EXPECT_EQ(level->camera.zoomTarget, 1.0f);
        EXPECT_TRUE(level->balls.empty());
        EXPECT_TRUE(level->hero->waypoints.empty());
        // Back at the close view, the camera follows the hero again.
        EXPECT_TRUE(runner_->runUntil([&] { return level->camera.zoom == 1.0f; }, 600));
        runner_->runFrames(2);
        const wisp::Vec2 heroAt = LevelCamera::clampToPanBounds(hero());
        EXPECT_EQ(level->camera.target, heroAt);
        EXPECT_TRUE(runner_->runUntil([&] { return distance(level->camera.centre(), heroAt) < 2.0f; }, 900));
        runner_->runFrames(60);
        EXPECT_FALSE(level->hero->readyShootActive);
    }
}

// An aim dropped at the hold limit does not vanish unseen: the guide and the markers turn red and
// fade out over half a second, and the back sound plays (not while muted). A new aim during the
// fade shows whole at once.
class HeldAim : public LevelTouch, public ::testing::WithParamInterface<bool> {};

TEST_P(HeldAim, FadesOutWithTheBackSound) {
    ASSERT_TRUE(runner_->hasDevice()) << runner_->error();
    const std::string backSound = "playEffect Media/mp3/soundfx/index/index_02.mp3";
    auto backSounds = [&] {
        return std::count_if(audio_->calls().begin(), audio_->calls().end(),
                             [&](const std::string& c) { return c.rfind(backSound, 0) == 0; });
    };
    const bool muted = GetParam();
    {
        progress::setBool(progress::key::MuteSound, muted);
        GameArea2D* level = levelOne();
        const wisp::Vec2 s = screenOf(hero());
        runner_->touchBegan(0, s);
        runner_->touchMoved(0, s + wisp::Vec2(-30, -15));
        runner_->runFrames(1);
        ASSERT_TRUE(level->shootGuide.shown);
        const GameArea2D::ShootGuide g = level->shootGuide;
        const auto soundsBefore = backSounds();
        ASSERT_TRUE(runner_->runUntil([&] { return !level->aimCharging; }, 60 * 6));
        EXPECT_EQ(backSounds() - soundsBefore, muted ? 0 : 1);

        // Still drawn just after, red: the dashed line marks the ground, the markers show, fading.
        const wisp::Size win = wisp::Director::shared().getWinSize();
        const wisp::Vec2 along = (g.dashTo - g.dashFrom) / distance(g.dashTo, g.dashFrom);
        auto reddest = [&](const wisp::Image& img) {  // on the dashed line, away from the hero
            int most = -255;
            for (float d = 30; d <= 50; d += 4) {
                const wisp::Vec2 p = level->convertGameCoord(g.dashFrom + along * d);
                const int x = int(p.x / win.width * float(img.width));
                const int y = int((1 - p.y / win.height) * float(img.height));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const wisp::Color4B c = img.at(x + dx, y + dy);
                        most = std::max(most, int(c.r) - int(c.g));
                    }
            }
            return most;
        };
        runner_->runFrames(3);
        if (const char* dir = std::getenv("WOBBET_SHOTS"))
            runner_->screenshot(std::string(dir) + "/aim_dropped" + (muted ? "_muted" : "") + ".png");
        EXPECT_GT(reddest(runner_->capture()), 20) << "the dropped guide is drawn, red";
        for (GameShootMarker* m : {level->targetMarker.get(), level->pullMarker.get()}) {
            EXPECT_TRUE(m->sprite->isVisible());
            EXPECT_LT(m->sprite->getOpacity(), 255);
            EXPECT_GT(m->sprite->getOpacity(), 100);
        }
        runner_->touchEnded(0, s + wisp::Vec2(-30, -15));  // lifting the finger does not cut it short
        EXPECT_TRUE(level->targetMarker->sprite->isVisible());
        EXPECT_TRUE(level->balls.empty());
        runner_->runFrames(30);
        EXPECT_LT(reddest(runner_->capture()), 0) << "and gone half a second later";
        EXPECT_FALSE(level->targetMarker->sprite->isVisible());
        EXPECT_FALSE(level->pullMarker->sprite->isVisible());

        // Dropped again, then a new aim while it fades: whole at once.
        runner_->touchBegan(0, s);
        runner_->touchMoved(0, s + wisp::Vec2(-30, -15));
        ASSERT_TRUE(runner_->runUntil([&] { return !level->aimCharging; }, 60 * 6));
        runner_->touchEnded(0, s + wisp::Vec2(-30, -15));
        runner_->runFrames(5);  // the hero still lowers his arm
        runner_->touchBegan(0, s);
        runner_->touchMoved(0, s + wisp::Vec2(-30, -15));
        runner_->runFrames(1);
        EXPECT_TRUE(level->aimCharging);
        EXPECT_FALSE(level->droppedGuide.shown);
        for (GameShootMarker* m : {level->targetMarker.get(), level->pullMarker.get()}) {
            EXPECT_TRUE(m->sprite->isVisible());
            EXPECT_EQ(m->sprite->getOpacity(), 255);
            EXPECT_EQ(m->sprite->getColor(), (wisp::Color3B{255, 255, 255}));
        }
        runner_->touchEnded(0, s + wisp::Vec2(-30, -15));
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, HeldAim, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Muted" : "On"; });

TEST_F(LevelTouch, TheAimShowsTheGuideAndTheMarkersOnScreen) {
    ASSERT_TRUE(runner_->hasDevice()) << runner_->error();
    GameArea2D* level = levelOne();
    const wisp::Vec2 h = hero();
    const wisp::Vec2 s = screenOf(h);
    runner_->touchBegan(0, s);
    for (int i = 1; i <= 8; ++i) {
        runner_->touchMoved(0, s + wisp::Vec2(-6.0f * float(i), -3.0f * float(i)));
        runner_->runFrames(1);
    }
    ASSERT_TRUE(level->shootGuide.shown);
    const GameArea2D::ShootGuide g = level->shootGuide;
    // The pull marker is towards the finger, the target the other way, 1.25 times as far.
    const wisp::Vec2 finger = level->convertTouchCoord(level->lastTouchLocation);
    EXPECT_LT(distance(g.pull, finger), 2.0f);
    EXPECT_NEAR(distance(g.target, h), 1.25f * std::trunc(distance(g.pull, h)), 1.5f);
    EXPECT_GT((g.target - h).x, 0);
    EXPECT_TRUE(level->targetMarker->sprite->isVisible());
    EXPECT_TRUE(level->pullMarker->sprite->isVisible());
    runner_->runFrames(1);
    EXPECT_LT(distance(level->targetMarker->sprite->getPosition(), g.target), 0.5f);
    EXPECT_LT(distance(level->pullMarker->sprite->getPosition(), g.pull), 0.5f);
    // The hero faces the launch target: right of him and a little up.
    EXPECT_EQ(level->hero->direction, GameActor::kRight);
    if (const char* dir = std::getenv("WOBBET_SHOTS")) runner_->screenshot(std::string(dir) + "/aiming.png");

    // The dashed launch line darkens the ground it crosses.
    const wisp::Vec2 onDash = level->convertGameCoord(
        g.dashFrom + (g.dashTo - g.dashFrom) * (1.5f / distance(g.dashTo, g.dashFrom)));
    const wisp::Color4B with = runner_->pixelAt(onDash);
    level->shootGuide.shown = false;  // drawn no more until the next update works it out again
    level->drawLayerNode->setVisible(false);
    runner_->runFrames(1);
    const wisp::Color4B without = runner_->pixelAt(onDash);
    level->drawLayerNode->setVisible(true);
    EXPECT_LT(int(with.r) + with.g + with.b, int(without.r) + without.g + without.b);
    runner_->touchEnded(0, s + wisp::Vec2(-48, -24));
    EXPECT_EQ(level->balls.size(), 1u);
}

// --- two fingers ---------------------------------------------------------------------

TEST_F(LevelTouch, APinchTogglesTheZoomAndSmallStepsNeverZoom) {
    struct Case {
        const char* name;
        float from, to;  // finger distances
        int moves;
        float zoomAfter;
    };
    const Case cases[] = {
        {"spread in the overview", 80, 120, 4, 1.0f},
        {"pinch in the close view", 160, 100, 4, 0.53f},
        {"steps of three points", 60, 90, 10, 0.53f},
    };
    GameArea2D* level = levelOne();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wisp::Vec2 mid(240, 160);
        runner_->touchesBegan({{0, mid - wisp::Vec2(c.from / 2, 0)}, {1, mid + wisp::Vec2(c.from / 2, 0)}});
        for (int i = 0; i <= c.moves; ++i) {
            float d = c.from + (c.to - c.from) * float(i) / float(c.moves);
            runner_->touchesMoved({{0, mid - wisp::Vec2(d / 2, 0)}, {1, mid + wisp::Vec2(d / 2, 0)}});
            runner_->runFrames(1);
        }
        runner_->touchesEnded({{0, mid - wisp::Vec2(c.to / 2, 0)}, {1, mid + wisp::Vec2(c.to / 2, 0)}});
        EXPECT_FLOAT_EQ(level->camera.zoomTarget, c.zoomAfter);
        EXPECT_TRUE(level->hero->waypoints.empty());  // a pinch is no tap
        EXPECT_TRUE(runner_->runUntil([&] { return level->camera.zoom == level->camera.zoomTarget; }, 600));
    }
}

TEST_F(LevelTouch, ATwoFingerTapShowsTheHiddenButtons) {
    GameArea2D* level = levelOne();
    wisp::Sprite** buttons[] = {&level->pauseButton, &level->pauseButtonShadow, &level->zoomButton,
                                &level->zoomButtonShadow};
    for (wisp::Sprite** b : buttons) {
        if (!*b) {  // a level without its own buttons gets plain ones
            *b = wisp::Sprite::create(wisp::Rect(0, 0, 30, 30), wisp::Color3B{255, 255, 255});
            level->addChild(*b, 2000);
        }
        (*b)->stopAllActions();
        (*b)->setOpacity(0);
        (*b)->setVisible(false);
    }
    level->buttonsHidden = true;
    level->buttonsHideCountdown = -1;
    runner_->touchesBegan({{0, {200, 100}}, {1, {280, 100}}});
    runner_->runFrames(2);
    runner_->touchEnded(1, {280, 100});  // the first finger lifts
    runner_->touchEnded(0, {200, 100});
    EXPECT_TRUE(runner_->log().contains("GA_CAMERA_STATE_MENU"));
    EXPECT_FALSE(level->buttonsHidden);
    runner_->runFrames(30);
    for (wisp::Sprite** b : buttons) {
        EXPECT_TRUE((*b)->isVisible());
        EXPECT_EQ((*b)->getOpacity(), 255);
    }
    EXPECT_TRUE(level->hero->waypoints.empty());  // neither finger walks
}

// --- jumping ---------------------------------------------------------------------------

TEST_F(LevelTouch, AJumpFromAJumpAreaLandsOnItsJumpPoint) {
    GameArea2D* level = fixture(kJumpMap);
    ASSERT_EQ(level->jumpToAreas.size(), 1u);
    ASSERT_EQ(level->jumpPointAreas.size(), 1u);
    const wisp::Vec2 jumpPoint = pointsOf(level->jumpPointAreas[0]->body);
    const wisp::Vec2 s = screenOf(hero());
    // Pulled down and to the left: the jump point's sector ("left", 170 to 190 degrees) holds the pull
    // at 190, so the jump goes right and 10 degrees up.
    runner_->touchBegan(0, s);
    EXPECT_EQ(level->jumpAreaTag, 0);
    EXPECT_EQ(level->jumpPointTag, -1);
    for (int i = 1; i <= 6; ++i) {
        runner_->touchMoved(0, s + wisp::Vec2(-20.0f * float(i), -10.0f * float(i)));
        runner_->runFrames(1);
    }
    EXPECT_TRUE(level->hero->readyJumpActive);
    const wisp::Vec2 launch = level->shootGuide.target - hero();
    EXPECT_NEAR(std::atan2(launch.y, launch.x) * 180.0f / 3.14159265f, 10.0f, 0.5f);
    // The marker stands where he comes down, not at the launch target (he flies past that one).
    const wisp::Vec2 marker = pointsOf(level->targetMarker->body);
    EXPECT_GT(distance(marker, hero()), distance(level->shootGuide.target, hero()) + 10.0f);
    runner_->touchEnded(0, s + wisp::Vec2(-120, -60));
    EXPECT_TRUE(level->balls.empty());
    ASSERT_TRUE(runner_->runUntil([&] { return level->jumpAreaTag < 0 && level->jumpPointTag < 0; }, 300));
    EXPECT_LT(distance(hero(), marker), 1.0f) << "judged away from the marker";
    runner_->runFrames(60);
    EXPECT_FALSE(level->playHalted) << "the jump did not land";
    // Inside the jump point's three tiles.
    EXPECT_LT(std::fabs(hero().x - jumpPoint.x), 1.5f * kTile);
    EXPECT_LT(std::fabs(hero().y - jumpPoint.y), 1.5f * kTile);
}

// The follower hops after the hero and lands beside him on the far bank, instead of staying behind
// to walk over the river at the next tap.
TEST_F(LevelTouch, TheFollowerJumpsAfterTheHero) {
    GameArea2D* level = fixture(kJumpMap, false, true);
    ASSERT_NE(level->follower, nullptr);
    const float farBank = 7 * kTile;  // the river covers columns 4 to 6
    const wisp::Vec2 s = screenOf(hero());
    drag(s, s + wisp::Vec2(-120, -60), 6, 1);
    ASSERT_TRUE(runner_->runUntil([&] { return level->jumpAreaTag < 0 && level->jumpPointTag < 0; }, 300));
    runner_->runFrames(60);
    ASSERT_FALSE(level->playHalted) << "the jump did not land";
    const wisp::Vec2 f = pointsOf(level->follower->body);
    EXPECT_GT(f.x, farBank) << "the follower stayed behind the river";
    EXPECT_LT(distance(f, hero()), 1.5f * kTile);
}

// --- buttons --------------------------------------------------------------------------

// A level that counts the pause button's calls.
class MenuCountingLevel : public PlainLevel {
public:
    static MenuCountingLevel* create(const Setup& setup) {
        auto* level = new MenuCountingLevel(setup);
        return wisp::finishCreate(level, level->init());
    }
    void menu_show(bool show) override {
        if (show) ++shown;
        PlainLevel::menu_show(show);
    }
    int shown = 0;

private:
    explicit MenuCountingLevel(const Setup& setup) : PlainLevel(setup) {}
};

TEST_F(LevelTouch, ThePauseButtonOpensTheMenuAndTheZoomButtonTogglesTheZoom) {
    PlainLevel::Setup setup;
    setup.levelNumber = 12;
    setup.mapName = kHedgeMap;
    MenuCountingLevel* level = MenuCountingLevel::create(setup);
    start(RecipeScene::sceneWith(level));
    const wisp::Vec2 pauseAt(42, 268), zoomAt(438, 268);

    struct Press {
        const char* name;
        wisp::Vec2 at;
        int menusShown;
        float zoomTarget;
    };
    const Press presses[] = {
        {"zoom button in the overview", zoomAt, 0, 1.0f},
        {"zoom button in the close view", zoomAt, 0, 0.53f},
        {"pause button", pauseAt, 1, 0.53f},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        showButtons(pauseAt, zoomAt);
        runner_->touchBegan(0, p.at);
        EXPECT_FLOAT_EQ(level->zoomButton->getScale(), 1.0f);  // scaled down over 0.02 s from now
        runner_->runFrames(3);
        EXPECT_NEAR(p.at == zoomAt ? level->zoomButton->getScale() : level->pauseButton->getScale(), 0.7f,
                    1e-3f);
        runner_->touchEnded(0, p.at);
        runner_->runFrames(10);
        EXPECT_EQ(level->shown, p.menusShown);
        EXPECT_FLOAT_EQ(level->camera.zoomTarget, p.zoomTarget);
        EXPECT_TRUE(level->hero->waypoints.empty());  // a button press is no walking tap
        EXPECT_TRUE(runner_->runUntil([&] { return level->camera.zoom == level->camera.zoomTarget; }, 600));
    }
    EXPECT_GE(effectsPlayed("Media/mp3/soundfx/index/index_03.mp3"), 3);
}

TEST_F(LevelTouch, APressWhereAFadedButtonSitsBringsTheButtonsBackAndWalksNowhere) {
    const wisp::Vec2 pauseAt(42, 268), zoomAt(438, 268);
    struct Case {
        const char* name;
        wisp::Vec2 at;
        bool midFade;  // pressed while the buttons are still fading out
        bool reveals;  // false: an ordinary walking tap
    };
    const Case cases[] = {
        {"on the faded pause button", pauseAt, false, true},
        {"near the edge of the faded pause button's place", pauseAt + wisp::Vec2(13, -13), false, true},
        {"on the faded zoom button", zoomAt, false, true},
        {"on the pause button while it fades", pauseAt, true, true},
        {"beside the pause button's place", pauseAt + wisp::Vec2(60, -60), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameArea2D* level = levelOne();
        showButtons(pauseAt, zoomAt);
        level->buttonsHideCountdown = 1;
        if (c.midFade)
            runner_->runFrames(3);
        else
            ASSERT_TRUE(runner_->runUntil([&] { return !level->pauseButton->isVisible(); }, 60));
        ASSERT_LT(level->pauseButton->getOpacity(), 255);
        const float zoomTarget = level->camera.zoomTarget;

        runner_->tap(c.at);
        EXPECT_EQ(level->hero->waypoints.empty(), c.reveals);
        runner_->runFrames(30);
        EXPECT_FALSE(level->playHalted);  // no pause menu either
        EXPECT_EQ(level->camera.zoomTarget, zoomTarget);
        for (wisp::Sprite* b : level->screenButtons()) {
            EXPECT_EQ(b->isVisible() && b->getOpacity() == 255, c.reveals);
            if (c.reveals) {
                EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
            }
        }
        if (!c.reveals) continue;
        // Shown again, the button answers as ever.
        runner_->tap(pauseAt);
        runner_->runFrames(10);
        EXPECT_TRUE(level->playHalted);
        EXPECT_TRUE(level->levelMenu->menuActive);
    }
}

TEST_F(LevelTouch, ThePauseKeyOpensThePauseMenuAndClosesItAgain) {
    GameArea2D* level = levelOne();
    const wisp::Vec2 pauseAt(42, 268), zoomAt(438, 268);
    showButtons(pauseAt, zoomAt);
    level->buttonsHideCountdown = 1;
    ASSERT_TRUE(runner_->runUntil([&] { return !level->pauseButton->isVisible(); }, 60));

    // With the buttons faded the key pauses all the same, and play comes back with them shown.
    wisp::Director::shared().dispatchPauseKey();
    runner_->runFrames(10);
    EXPECT_TRUE(level->playHalted);
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_TRUE(level->levelMenu->menuActive);
    EXPECT_EQ(level->frontCover->getOpacity(), 216);
    EXPECT_EQ(effectsPlayed("Media/mp3/soundfx/index/index_03.mp3"), 1);
    for (wisp::Sprite* b : level->screenButtons()) {
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->getOpacity(), 255);
    }

    wisp::Director::shared().dispatchPauseKey();
    runner_->runFrames(10);
    EXPECT_FALSE(level->playHalted);
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_FALSE(level->levelMenu->menuActive);
    EXPECT_EQ(level->frontCover->getOpacity(), 0);
    runner_->runFrames(30);
    EXPECT_TRUE(level->pauseButton->isVisible());

    // The hints are closed by their own button only.
    wisp::Director::shared().dispatchPauseKey();
    runner_->runFrames(10);
    ASSERT_TRUE(level->levelMenu->menuActive);
    level->levelMenu->mainMenuOptions(level->levelMenu->menuButtons.at(GameAreaMenu::Hints));
    runner_->runFrames(10);
    wisp::Director::shared().dispatchPauseKey();
    runner_->runFrames(10);
    EXPECT_TRUE(level->playHalted);
    EXPECT_TRUE(level->levelMenu->pageView->isVisible());
}

TEST_F(LevelTouch, InTheCloseViewThePointerOfAnEnemyOffScreenShows) {
    GameArea2D* level = levelOne();
    ASSERT_FALSE(level->enemyIndicators.empty());
    SimpleAnimObject* pointer = level->enemyIndicators[0];
    EXPECT_EQ(pointer->getOpacity(), 0);
    // Spread two fingers: the camera closes in on the hero, far from the guard.
    runner_->touchesBegan({{0, {200, 160}}, {1, {280, 160}}});
    for (float d : {80.0f, 100.0f, 120.0f}) {
        runner_->touchesMoved({{0, {240 - d / 2, 160}}, {1, {240 + d / 2, 160}}});
        runner_->runFrames(1);
    }
    runner_->touchesEnded({{0, {180, 160}}, {1, {300, 160}}});
    ASSERT_TRUE(runner_->runUntil([&] { return level->camera.zoom == 1.0f; }, 600));
    EXPECT_TRUE(runner_->runUntil([&] { return pointer->getOpacity() == 255; }, 120));
    const wisp::Vec2 s = level->convertGameCoord(pointer->getPosition());
    EXPECT_GT(s.x, 400);  // at the right edge, towards the guard
}

// --- power areas ------------------------------------------------------------------------

TEST_F(LevelTouch, AFullPullThrowsFartherFromAPowerAreaWithABiggerBall) {
    struct Case {
        const char* name;
        bool onPower;
        float launch;  // game points from the hero to the target
        float ballScale;
    };
    for (const Case c :
         {Case{"on open ground", false, 187.5f, 1.0f}, Case{"on the power area", true, 450.0f, 1.8f}}) {
        SCOPED_TRACE(c.name);
        GameArea2D* level = fixture(kJumpMap);
        ASSERT_EQ(level->powerAreas.size(), 1u);
        // Off the jump area he starts in: onto the power area, or onto the open bank above.
        runner_->tap(screenOf(c.onPower ? pointsOf(level->powerAreas[0]->body) : wisp::Vec2(105, 399)));
        ASSERT_TRUE(walkToTheEnd());
        const wisp::Vec2 h = hero();
        const wisp::Vec2 s = screenOf(h);
        // 400 game points to the right: the pull is held at 150.
        const wisp::Vec2 finger = screenOf(h + wisp::Vec2(400, 0));
        runner_->touchBegan(0, s);
        EXPECT_EQ(level->onPowerArea, c.onPower);
        for (int i = 1; i <= 5; ++i) {
            runner_->touchMoved(0, s + (finger - s) * (float(i) / 5));
            runner_->runFrames(1);
        }
        ASSERT_TRUE(level->shootGuide.shown);
        EXPECT_NEAR(distance(level->shootGuide.bandTo, h), 135.0f, 0.5f);
        EXPECT_NEAR(distance(level->shootGuide.target, h), c.launch, 0.5f);
        EXPECT_LT(level->shootGuide.target.x, h.x);  // thrown to the left, away from the pull
        runner_->touchEnded(0, finger);
        ASSERT_EQ(level->balls.size(), 1u);
        EXPECT_FLOAT_EQ(level->balls[0]->sprite->getScale(), c.ballScale);
    }
}

// --- tutorial -----------------------------------------------------------------------------

TEST_F(LevelTouch, WalkingTapsAdvanceTheTutorialSteps) {
    struct Case {
        const char* name;
        int levelNumber, step;
        wisp::Vec2 tap;  // game points
        int stepAfter;
        const char* logLine;            // empty: none
        bool advances;                  // touch off for a while and the next picture due
        wisp::Vec2 arrowAt;             // points; (0, 0): left where it was
        bool instructionsDone = false;  // the record says the instructions are done
    };
    const Case cases[] = {
        {"level 1, the first tap", 6, 0, {300, 300}, 1, "Level 1 > 2nd Instruction: Press", true, {}},
        {"level 1, low on the left",
         6,
         1,
         {300, 60},
         7,
         "Level 1 > 3rd Instruction: Attract to Water Trap",
         true,
         {450, 180}},
        {"level 2, left and high enough",
         7,
         4,
         {200, 200},
         5,
         "Level 2 > 2nd Instruction: Pull to Shoot",
         true,
         {480, 90}},
        {"level 2 after its instructions: the picture still comes, the pointer stays",
         7,
         4,
         {200, 200},
         5,
         "Level 2 > 2nd Instruction: Pull to Shoot",
         true,
         {},
         true},
        {"level 2's third picture after its instructions",
         7,
         5,
         {500, 200},
         6,
         "Level 2 > 3rd Instruction: Pull to Shoot on Press",
         true,
         {},
         true},
        {"level 2, too far right", 7, 4, {400, 200}, 4, "", false, {}},
        {"level 3, the left half", 8, 8, {300, 200}, 10, "", false, {}},
        {"level 4, the top right", 9, 4, {700, 400}, 5, "", false, {180, 100}},
        {"level 5, the top left", 10, 10, {200, 300}, 11, "", false, {676, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The instructions are on once the level runs (the first picture is not wanted here).
        progress::LevelRecordKeys record(c.levelNumber - 5);
        progress::setBool(record.base, true);
        progress::setBool(record.showInstruction, false);
        PlainLevel::Setup setup;
        setup.levelNumber = c.levelNumber;
        setup.mapName = kHedgeMap;
        GameArea2D* level = start(PlainLevel::scene(setup));
        progress::setBool(record.showInstruction, !c.instructionsDone);
        level->instructionStep = c.step;
        ASSERT_TRUE(level->hasHintArrow);
        level->hintArrow->setVisible(true);
        const wisp::Vec2 arrowBefore = level->hintArrow->getPosition();

        runner_->tap(screenOf(c.tap));
        EXPECT_EQ(level->instructionStep, c.stepAfter);
        EXPECT_TRUE(!*c.logLine || runner_->log().contains(c.logLine)) << c.logLine;
        EXPECT_EQ(level->isTouchEnabled(), !c.advances);
        const wisp::Vec2 arrowAt = c.arrowAt == wisp::Vec2() ? arrowBefore : c.arrowAt;
        EXPECT_LT(distance(level->hintArrow->getPosition(), arrowAt), 0.01f);
        EXPECT_EQ(level->hintArrow->isVisible(), c.levelNumber != 8);  // level 3 hides it
        runner_->runFrames(90);
        EXPECT_EQ(level->levelMenu->getChildByTag(GameAreaMenu::kInstructionTag) != nullptr, c.advances);
        if (c.advances) {
            // The next picture came up before the 1.4 s were over: the level waits for its close.
            EXPECT_NE(level->levelMenu->getChildByTag(GameAreaMenu::kInstructionTag), nullptr);
            EXPECT_FALSE(level->isTouchEnabled());
            level->levelMenu->showMenu(false);
            runner_->runFrames(4);
        }
        EXPECT_TRUE(level->isTouchEnabled());
    }
}

// Level 1's second instruction says "press": its pointer (900, 360 map pixels, halved) stands on
// the plate, not on the hedge beside it.
TEST_F(LevelTouch, LevelOnesPointerStandsOnItsPlate) {
    GameArea2D* level = levelOne();
    ASSERT_EQ(level->gatePlates.size(), 1u);
    EXPECT_LT(distance(pointsOf(level->gatePlates[0]->body), {450, 180}), 21.0f);
}

// --- a hero that is gone -------------------------------------------------------------------

TEST_F(LevelTouch, AHeroWhoseBodyWasDestroyedIgnoresEveryGesture) {
    GameArea2D* level = levelOne();
    const wisp::Vec2 s = screenOf(hero());
    level->markBodyForDestruction(level->hero.get());
    runner_->runFrames(1);
    ASSERT_EQ(level->hero->sprite, nullptr);
    drag(s, s + wisp::Vec2(-60, 0), 4, 1);  // an aim
    runner_->tap(s + wisp::Vec2(80, 0));    // a walk
    runner_->touchBegan(0, s);              // a cancelled press
    runner_->touchCancelled(0, s);
    runner_->touchesBegan({{0, {200, 100}}, {1, {280, 100}}});  // two fingers
    runner_->touchesMoved({{0, {190, 100}}, {1, {290, 100}}});
    runner_->touchesEnded({{0, {190, 100}}, {1, {290, 100}}});
    runner_->runFrames(10);
    EXPECT_TRUE(level->balls.empty());
    EXPECT_TRUE(level->hero->waypoints.empty());
    EXPECT_FALSE(level->aimCharging);
}

// --- depth ---------------------------------------------------------------------------------

TEST_F(LevelTouch, TheDepthBaseIsTheNumberOfTileLayersTheMapHolds) {
    struct Case {
        const char* name;
        const char* map;  // null: level 1
        bool extraMapChild;
        bool overlay;  // the map's last tile layer is the crowns' overlay, not a row
    };
    const Case cases[] = {
        {"level 1", nullptr, false, false},
        {"a stage-3 map with its crowns and a fast way", kStage3Map, true, true},
        {"the same map in a level that expects no overlay", kStage3Map, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameArea2D* level = c.map ? fixture(c.map, c.extraMapChild) : levelOne();
        const int layers = static_cast<int>(level->tiledMap->data().layers.size());
        const int rows = static_cast<int>(level->tiledMap->getMapSize().height);
        if (!c.map) {
            EXPECT_EQ(layers, 14);  // the ground and one layer per row
        }
        const int ownLayers = c.overlay ? layers - 1 : layers;
        if (c.map) {
            EXPECT_EQ(layers, rows + 2);  // the ground, the rows and the crowns
        }
        EXPECT_EQ(level->tileLayerCount, ownLayers);
        // The hero sorts in front of the layer of the row he stands on and behind the rows below.
        runner_->runFrames(1);
        const float feet = level->hero->sprite->getPosition().y - 20;
        const int row = static_cast<int>(feet / kTile);
        EXPECT_EQ(level->hero->sprite->getLocalZOrder(), ownLayers - 1 - row)
            << "row " << row << " of " << rows;
        if (!c.overlay) continue;
        // The crowns stay over the rows and every character and fixture, the hero beneath one
        // of them; only the pointers to enemies off the screen are drawn over them.
        wisp::Node* crowns = level->tiledMap->layerNamed("Canopy");
        ASSERT_NE(crowns, nullptr);
        std::vector<wisp::Node*> below{level->hero->sprite};
        for (GameObject* o : level->stars) below.push_back(o->sprite);
        for (GameObject* o : level->fastWayStarts) below.push_back(o->sprite);
        for (GameObject* o : level->fastWayEnds) below.push_back(o->sprite);
        for (wisp::Node* child : level->tiledMap->getChildren())
            if (child != crowns && dynamic_cast<wisp::TileLayerNode*>(child)) below.push_back(child);
        EXPECT_EQ(below.size(), 1 + 1 + 2 + static_cast<std::size_t>(ownLayers));
        for (wisp::Node* n : below) EXPECT_LT(n->getLocalZOrder(), crowns->getLocalZOrder());
        for (wisp::Node* n : level->enemyIndicators) EXPECT_GT(n->getLocalZOrder(), crowns->getLocalZOrder());
    }
}

}  // namespace
