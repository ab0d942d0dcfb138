// Level 1 with its own screen controls, on the headless runner: the pause and
// zoom buttons, the first instruction, the pause menu and what its buttons
// do, the hints viewer and the trip to the background.
#include "app/game_application.h"
#include "audio/recording_audio.h"
#include "backend/headless_runner.h"
#include "base/random.h"
#include "base/ref.h"
#include "core/director.h"
#include "core/scene.h"
#include "core/transition.h"
#include "io/settings_store.h"
#include "level_scene_fixture.h"
#include "objects/simple_anim_object.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/texture.h"
#include "scenes/catalogue/level_s1_l01.h"
#include "scenes/level/game_area_menu.h"
#include "scenes/level/plain_level.h"
#include "scenes/navigation.h"
#include "screen_runner.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace level_menu_test {
namespace {

namespace key = progress::key;
using Menu = GameAreaMenu;

// Touch points in a screen 480 points wide and 320 high, with y growing upwards, so 268 is 52
// points below the top edge. The same close point serves the instruction picture and the hints
// viewer.
constexpr wisp::Vec2 kClose{438, 268};
// The two arrows mirror each other about the middle of the screen: 480 - 445 = 35.
constexpr wisp::Vec2 kNextArrow{445, 160};
constexpr wisp::Vec2 kPrevArrow{35, 160};

// The helpers build on each other: start() makes the level, playing() waits until it takes
// touches, openMenu() halts it and openHints() goes on from the open menu. Times are turned into
// frames at 60 a second, counted either from built_ or from the present frame.
class LevelMenu : public LevelSceneTest {
protected:
    // The navigation handlers are global and a test may install lambdas that hold references to
    // its own locals. Putting back an empty set keeps the next test from calling into a stack
    // frame that is gone.
    void TearDown() override {
        LevelSceneTest::TearDown();
        navigation::install({});
    }

    /// Shows level 1 and runs until it is built; the frame count then is the start of play.
    Level_s1_l01* start() {
        // The level is the scene's child with tag 0. The scene owns it, so the plain pointer is
        // good only while that scene lives.
        wisp::Scene* scene = Level_s1_l01::scene();
        auto* level = dynamic_cast<Level_s1_l01*>(scene->getChildByTag(0));
        auto& director = wisp::Director::shared();
        // A test may call this twice. The first scene has to be started with runWithScene, later
        // ones replace the one that is running.
        if (director.getRunningScene())
            director.replaceScene(scene);
        else
            director.runWithScene(scene);
        // levelMenu stays null until the level is built, so it marks the end of building. EXPECT
        // is used because ASSERT cannot return from a function with a result: after a timeout the
        // failure is noted and the test goes on.
        EXPECT_TRUE(runner_->runUntil([&] { return level->levelMenu != nullptr; }, 200));
        built_ = runner_->frame();
        return level;
    }
    /// Runs until `seconds` after the level was built.
    void runUntilPlayTime(float seconds) {
        // Rounded to the nearest frame: 1.68 s gives 100.8, so frame 101 after the build, and 1.72
        // s gives 103.2, so frame 103.
        auto target = built_ + static_cast<uint64_t>(std::lround(seconds * 60));
        // The frame numbers are unsigned, so they are compared before the subtraction. A time
        // already past runs no frames instead of wrapping to a huge count.
        if (target > runner_->frame()) runner_->runFrames(static_cast<int>(target - runner_->frame()));
    }
    // Counts from the present frame, not from the build: 0.2 s is 12 more frames.
    void seconds(float s) { runner_->runFrames(static_cast<int>(std::lround(s * 60))); }
    /// A level in normal play: built, cover gone, touch on.
    Level_s1_l01* playing() {
        // Has to come before start(), since the level settles its touch delay and first
        // instruction from the progress records.
        instructionsSeen();
        Level_s1_l01* level = start();
        EXPECT_TRUE(runner_->runUntil([&] { return level->isTouchEnabled(); }, 400));
        return level;
    }
    // The button numbers of Menu are also indices into menuButtons. Asking the face for its
    // position keeps the taps right if the layout moves, and at() throws on a number out of range.
    static wisp::Vec2 faceAt(Menu& menu, int button) { return menu.menuButtons.at(button)->getPosition(); }
    /// Opens the pause menu and waits for its fade.
    Menu& openMenu(Level_s1_l01& level) {
        // Calls the level directly instead of tapping the pause button, so it also works once that
        // button has faded away.
        level.menu_show(true);
        seconds(0.2f);
        return *level.levelMenu;
    }
    /// Opens the hints from the pause menu and waits until they have faded in.
    Menu& openHints(Level_s1_l01& level) {
        Menu& menu = openMenu(level);
        runner_->tap(faceAt(menu, Menu::Hints));
        // Waits 54 frames; a tap on an arrow or the close button sent sooner could come before the
        // viewer takes touches.
        seconds(0.9f);
        return menu;
    }
    // One finger goes down, moves half way and lifts at the full distance, with a frame after each
    // step. From x 300 with dx -20 the points are 300, 290 and 280.
    void swipe(wisp::Vec2 from, float dx) {
        runner_->touchBegan(0, from);
        runner_->runFrames(1);
        runner_->touchMoved(0, {from.x + dx / 2, from.y});
        runner_->runFrames(1);
        runner_->touchEnded(0, {from.x + dx, from.y});
        runner_->runFrames(1);
    }
    // Matches the start of the recorded call, so a shortened name counts every effect that begins
    // with it and an empty name counts all effects. The count goes back to the last clearCalls().
    int effectsPlayed(const std::string& name) const {
        return static_cast<int>(std::count_if(audio_->calls().begin(), audio_->calls().end(), [&](auto& c) {
            return c.rfind("playEffect " + name, 0) == 0;
        }));
    }
    /// With WOBBET_SHOTS set, keeps the last frame there for a person to look at.
    void shot(const std::string& name) {
        if (const char* dir = std::getenv("WOBBET_SHOTS")) runner_->screenshot(std::string(dir) + "/" + name);
    }
    // A face must be both visible and fully opaque, so a menu still in the middle of its fade does
    // not pass.
    static bool facesShown(Menu& menu) {
        for (SimpleAnimObject* face : menu.menuButtons)
            if (!face->isVisible() || face->getOpacity() != 255) return false;
        return true;
    }

    // Set by start() alone. Tests that build a PlainLevel themselves leave it at zero and must use
    // seconds() in place of runUntilPlayTime().
    uint64_t built_ = 0;
};

TEST_F(LevelMenu, ButtonsGrowInAfterASecondAndFadeAwayAfterThreeHundredFramesOfPlay) {
    Level_s1_l01* level = playing();
    ASSERT_NE(level->pauseButton, nullptr);
    // The tags must lead to the same objects as the fields, not to copies.
    EXPECT_EQ(level->getChildByTag(2003), level->pauseButton);
    EXPECT_EQ(level->getChildByTag(2004), level->zoomButton);
    EXPECT_EQ(level->getChildByTag(800), level->topLight);
    EXPECT_EQ(level->topLight->getOpacity(), 178);
    EXPECT_EQ(level->pauseButtonShadow->getColor(), (wisp::Color3B{0, 0, 0}));
    EXPECT_FLOAT_EQ(level->pauseButton->getPosition().x, 42);
    EXPECT_FLOAT_EQ(level->zoomButton->getPosition().y, 320 - 52);
    // Full size and opacity show that the buttons had finished growing by the time the level began
    // to take touches.
    for (wisp::Sprite* s :
         {level->pauseButton, level->pauseButtonShadow, level->zoomButton, level->zoomButtonShadow}) {
        EXPECT_EQ(s->getOpacity(), 255);
        EXPECT_FLOAT_EQ(s->getScale(), 1.0f);
    }
    // The countdown runs once per frame of play from the start: 300 frames.
    runUntilPlayTime(299 / 60.0f);
    // Checked one frame before and one frame after the limit, so a countdown that is off by more
    // than a frame fails on one side.
    EXPECT_FALSE(level->buttonsHidden);
    runUntilPlayTime(301 / 60.0f);
    EXPECT_TRUE(level->buttonsHidden);
    // The flag turns at once, but the sprites are looked at only 15 frames later, when the fade
    // has had time to end and hide them.
    seconds(0.25f);
    for (wisp::Sprite* s :
         {level->pauseButton, level->pauseButtonShadow, level->zoomButton, level->zoomButtonShadow})
        EXPECT_FALSE(s->isVisible());
}

TEST_F(LevelMenu,
       FirstStartShowsTheInstructionAtOnePointSevenSecondsAndItsCloseButtonAnswersFromPointSixLater) {
    // Uses start() without instructionsSeen(), because the level must find no record of an earlier
    // start.
    Level_s1_l01* level = start();
    EXPECT_TRUE(runner_->log().contains("Level 1 > 1st Instruction: Point Tap"));
    ASSERT_NE(level->hintArrow, nullptr);
    EXPECT_TRUE(level->hintArrow->isVisible());
    // One second longer than the 2.2 s of a start without the instruction, as the next test shows.
    EXPECT_FLOAT_EQ(level->touchDelay(), 3.2f);
    Menu& menu = *level->levelMenu;
    // The picture is due at 1.7 s, frame 102. These two checks fall on frames 101 and 103.
    runUntilPlayTime(1.68f);
    EXPECT_EQ(menu.getChildByTag(Menu::kInstructionTag), nullptr);
    runUntilPlayTime(1.72f);
    wisp::Node* picture = menu.getChildByTag(Menu::kInstructionTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(level->playHalted);
    EXPECT_EQ(effectsPlayed("Media/mp3/soundfx/actor/actor_16.mp3"), 1);

    // Too early: the close button is still growing and the menu takes no touches.
    runUntilPlayTime(1.7f + 0.55f);
    EXPECT_FALSE(menu.isTouchEnabled());
    // This tap must be dropped, not kept for later: the picture is still there afterwards.
    runner_->tap(kClose);
    EXPECT_NE(menu.getChildByTag(Menu::kInstructionTag), nullptr);
    // 2.25 s is frame 135 and 2.32 s is frame 139, on either side of frame 138, where the 0.6 s
    // are over.
    runUntilPlayTime(1.7f + 0.62f);
    EXPECT_TRUE(menu.isTouchEnabled());
    // Last use of the picture pointer; the close below takes the node out of the menu, and it may
    // be gone after that.
    EXPECT_EQ(picture->getPosition(), (wisp::Vec2{240, 160}));
    EXPECT_EQ(level->frontCover->getOpacity(), 216);
    shot("level_instruction.png");

    // Noted while the level is halted, so any growth after the close comes from play that has
    // started again.
    float played = level->playTime;
    runner_->tap(kClose);
    EXPECT_EQ(menu.getChildByTag(Menu::kInstructionTag), nullptr);
    EXPECT_FALSE(level->playHalted);
    EXPECT_FALSE(menu.menuActive);
    seconds(1.0f);
    EXPECT_GT(level->playTime, played);
    EXPECT_EQ(level->frontCover->getOpacity(), 0);
    EXPECT_TRUE(level->isTouchEnabled());
}

TEST_F(LevelMenu, ALaterStartShowsTheInstructionOnlyWhileTheRecordStillAsksForIt) {
    struct Case {
        bool showInstruction;  // a win clears it; quitting or losing keeps it
        bool shown;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        // The keys are written before start(), because the level reads them as it starts. The
        // second pass overwrites both, so nothing is left over from the first.
        progress::LevelRecordKeys record(1);
        progress::setBool(record.base, true);
        progress::setBool(record.showInstruction, c.showInstruction);
        Level_s1_l01* level = start();
        ASSERT_NE(level->hintArrow, nullptr);
        EXPECT_EQ(level->hintArrow->isVisible(), c.shown);
        EXPECT_FLOAT_EQ(level->touchDelay(), c.shown ? 3.2f : 2.2f);
        // 2 s is past the 1.7 s at which the picture would appear, so its absence in the first
        // case is a real answer and not a check made too early.
        runUntilPlayTime(2.0f);
        EXPECT_EQ(level->levelMenu->getChildByTag(Menu::kInstructionTag) != nullptr, c.shown)
            << "showInstruction " << c.showInstruction;
        EXPECT_EQ(level->playHalted, c.shown);
    }
}

TEST_F(LevelMenu, TheSecondLevelsFirstInstructionHidesThePauseAndZoomButtonsAndClosingLeavesThemHidden) {
    PlainLevel::Setup setup;
    // The log calls this one Level 2, so levelNumber is not the number shown there.
    setup.levelNumber = 7;  // its first instruction is step 4
    wisp::Scene* scene = PlainLevel::scene(setup);
    auto* level = dynamic_cast<PlainLevel*>(scene->getChildByTag(0));
    wisp::Director::shared().runWithScene(scene);
    ASSERT_TRUE(runner_->runUntil([&] { return level->levelMenu != nullptr; }, 200));
    EXPECT_TRUE(runner_->log().contains("Level 2 > 1st Instruction: Two Figuare"));
    // Counted from the frame in which the menu was found, since start() was not used here.
    seconds(1.75f);
    EXPECT_NE(level->levelMenu->getChildByTag(Menu::kInstructionTag), nullptr);
    for (wisp::Sprite* s :
         {level->pauseButton, level->pauseButtonShadow, level->zoomButton, level->zoomButtonShadow}) {
        EXPECT_FALSE(s->isVisible());
        EXPECT_EQ(s->getOpacity(), 0);
    }
    // Lets the picture finish arriving before it is closed. The half second after the close gives
    // the buttons time to come back, which they must not do.
    seconds(0.7f);
    level->levelMenu->showMenu(false);
    seconds(0.5f);
    EXPECT_FALSE(level->pauseButton->isVisible());
}

TEST_F(LevelMenu, ThePauseMenuDimsAndHaltsTheLevelAndResumeBringsPlayBack) {
    Level_s1_l01* level = playing();
    // A real tap, unlike openMenu(), so the path from the touch to the menu is tested too. It has
    // to come within the first 300 frames of play, before the button fades away.
    runner_->tap(level->pauseButton->getPosition());  // the pause button in the top left corner
    seconds(0.2f);
    Menu& menu = *level->levelMenu;
    EXPECT_TRUE(level->playHalted);
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_EQ(level->frontCover->getOpacity(), 216);
    EXPECT_TRUE(menu.menuActive);
    EXPECT_TRUE(facesShown(menu));
    EXPECT_FLOAT_EQ(menu.menuButtons.at(0)->getPosition().x, 86);  // put back to its whole-point home
    EXPECT_FALSE(menu.pageView->isVisible());
    shot("level_pause_menu.png");
    // The music drops while the menu is up.
    EXPECT_NEAR(audio_->backgroundMusicVolume(), 0.1f, 0.011f);

    // The comparison after half a second is exact: a halted level must not add even one frame to
    // its play time.
    float played = level->playTime;
    seconds(0.5f);
    EXPECT_EQ(level->playTime, played);
    runner_->tap(faceAt(menu, Menu::Resume));
    seconds(0.2f);
    EXPECT_FALSE(level->playHalted);
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(level->frontCover->getOpacity(), 0);
    EXPECT_GT(level->playTime, played);
    for (SimpleAnimObject* face : menu.menuButtons) EXPECT_EQ(face->getOpacity(), 0);
    seconds(1.0f);
    // The music needs longer than the menu's fade, so it is measured 1.2 s after the tap on
    // Resume.
    EXPECT_NEAR(audio_->backgroundMusicVolume(), 0.35f, 0.011f);
}

TEST_F(LevelMenu, RestartAndQuitLeaveWhereTheLevelClassSays) {
    int stageAsked = 0;
    wisp::Scene* stageScene = nullptr;
    // Only the stage map gets a handler. It notes the stage asked for and keeps the scene it
    // returns, so the end of the test can tell that this very scene is running.
    navigation::install({.menu = {},
                         .stageMap =
                             [&](int stage) {
                                 stageAsked = stage;
                                 return stageScene = wisp::Scene::create();
                             },
                         .level = {}});
    Level_s1_l01* level = playing();
    runner_->tap(faceAt(openMenu(*level), Menu::Restart));
    EXPECT_EQ(effectsPlayed("Media/mp3/soundfx/actor/actor_15.mp3"), 1);
    EXPECT_FALSE(level->isTouchEnabled());
    seconds(1.0f);  // the 0.7 s fade
    auto* again = dynamic_cast<Level_s1_l01*>(runningRecipeScene());
    ASSERT_NE(again, nullptr);
    // The old pointer is only compared, never followed, since the level may have been released
    // with its scene.
    EXPECT_NE(again, level);

    level = playing();
    // Set to true first, so that finding it false afterwards proves that Quit wrote it.
    progress::setBool(key::ComeFromNextScene, true);
    runner_->tap(faceAt(openMenu(*level), Menu::Quit));
    EXPECT_EQ(effectsPlayed("Media/mp3/soundfx/index/index_02.mp3"), 1);
    EXPECT_EQ(stageAsked, 1);
    EXPECT_FALSE(progress::getBool(key::ComeFromNextScene));
    EXPECT_TRUE(progress::getBool(key::IsFromMenuScene));
    seconds(1.0f);
    EXPECT_EQ(wisp::Director::shared().getRunningScene(), stageScene);
}

TEST_F(LevelMenu, ALostLevelOpensNoMenuAndStillRestarts) {
    Level_s1_l01* level = playing();
    // After the loss both ways to the menu are tried, the direct call and the one taken when the
    // app loses focus. Either one opening it would halt the level and hold up its restart.
    level->gameOver("caught");
    level->menu_show(true);
    level->applicationWillResignActive();
    EXPECT_FALSE(level->levelMenu->menuActive);
    seconds(3.0f);  // the loss's restart delay and the fade
    auto* again = dynamic_cast<Level_s1_l01*>(runningRecipeScene());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, level);
}

TEST_F(LevelMenu, TheSoundSwitchWritesMuteSoundSilencesEffectsAndBringsTheMusicBackQuietly) {
    Level_s1_l01* level = playing();
    Menu& menu = openMenu(*level);
    // Icons are tagged in button order from kFirstIconTag. The sprite stays the same through the
    // test and only its texture changes, so the pointer still serves after the menu is reopened.
    auto* icon = dynamic_cast<wisp::Sprite*>(menu.getChildByTag(Menu::kFirstIconTag + Menu::Sound));
    ASSERT_NE(icon, nullptr);

    runner_->tap(faceAt(menu, Menu::Sound));
    EXPECT_TRUE(progress::getBool(key::MuteSound));
    EXPECT_EQ(icon->getTexture(),
              wisp::TextureCache::shared().find("Images/levels/levelBtn/levelBtn_soundOff_img.png"));
    EXPECT_EQ(audio_->backgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(menu.menuActive);  // the menu stays open

    // Effects are silent now: neither the menu's clicks nor the level's sounds play.
    audio_->clearCalls();
    runner_->tap(faceAt(menu, Menu::Hints));
    seconds(0.9f);
    runner_->tap(kNextArrow);
    runner_->tap(kClose);
    // The empty name matches every effect, so this covers the clicks of all three taps since
    // clearCalls().
    EXPECT_EQ(effectsPlayed(""), 0);

    // Back on: the track comes back at 0.1 while the menu is up, and at 0.35 once play goes on.
    Menu& again = openMenu(*level);
    // The close button of the hints went back to play, so the menu had to be opened again to reach
    // the switch.
    runner_->tap(faceAt(again, Menu::Sound));
    EXPECT_FALSE(progress::getBool(key::MuteSound));
    EXPECT_EQ(icon->getTexture(),
              wisp::TextureCache::shared().find("Images/levels/levelBtn/levelBtn_soundOn_img.png"));
    seconds(0.5f);
    EXPECT_EQ(audio_->musicName(), "Media/mp3/scene1.mp3");
    EXPECT_NEAR(audio_->backgroundMusicVolume(), 0.1f, 0.011f);
    runner_->tap(faceAt(again, Menu::Resume));
    seconds(1.0f);
    EXPECT_NEAR(audio_->backgroundMusicVolume(), 0.35f, 0.011f);
}

TEST_F(LevelMenu, TheHintsViewerTurnsPagesBySwipesOfTwentyPointsAndByItsArrows) {
    Level_s1_l01* level = playing();
    Menu& menu = openHints(*level);
    EXPECT_TRUE(menu.pageView->isVisible());
    EXPECT_FALSE(menu.menuButtons.at(0)->isVisible());
    EXPECT_TRUE(menu.nextPageArrow->isVisible());
    EXPECT_FALSE(menu.prevPageArrow->isVisible());
    EXPECT_EQ(menu.currentPage, 1);

    struct Swipe {
        float dx;
        int page;
    };
    // The swipes run in order, each from the page the last one left: 19.9 points to the left stay
    // on page 1, 20 go to page 2, 19.9 to the right stay there, 20 go back to 1, and 40 more
    // cannot go below 1.
    for (Swipe s : {Swipe{-19.9f, 1}, Swipe{-20.0f, 2}, Swipe{19.9f, 2}, Swipe{20.0f, 1}, Swipe{40.0f, 1}}) {
        swipe({300, 100}, s.dx);
        EXPECT_EQ(menu.currentPage, s.page) << "swipe of " << s.dx;
    }
    // Two taps with no wait between them: the page number changes with the tap and does not wait
    // for the scroll to end.
    runner_->tap(kNextArrow);
    runner_->tap(kNextArrow);
    EXPECT_EQ(menu.currentPage, 3);
    // Indicators count from 0 and pages from 1, so page 3 lights number 2.
    EXPECT_TRUE(menu.pageIndicatorsSelected.at(2)->isVisible());
    EXPECT_FALSE(menu.pageIndicatorsSelected.at(0)->isVisible());
    EXPECT_TRUE(menu.prevPageArrow->isVisible());
    seconds(0.3f);
    // The offset is -480 for each page before the current one; page 3 has two before it, so -960.
    EXPECT_FLOAT_EQ(menu.pageView->getContentOffset().x, -480 * 2);
    shot("level_hints_page3.png");
    runner_->tap(kPrevArrow);
    EXPECT_EQ(menu.currentPage, 2);

    // More swipes than there are pages: from page 2 they would lead to page 22 if the count did
    // not stop at the last one.
    for (int i = 0; i < 20; ++i) swipe({300, 100}, -30);
    EXPECT_EQ(menu.currentPage, Menu::kPageCount);
    EXPECT_FALSE(menu.nextPageArrow->isVisible());

    // Closing goes straight back to play; the next visit to the hints starts on page 1.
    runner_->tap(kClose);
    EXPECT_FALSE(level->playHalted);
    EXPECT_FALSE(menu.pageView->isVisible());
    seconds(0.2f);
    openHints(*level);
    EXPECT_EQ(menu.currentPage, 1);
    EXPECT_TRUE(menu.pageIndicatorsSelected.at(0)->isVisible());
}

TEST_F(LevelMenu, DragsOverThePauseMenuOrAPictureLeaveTheHiddenPagesWhereTheyAre) {
    Level_s1_l01* level = playing();
    Menu& menu = openMenu(*level);
    // If the hidden viewer heard these drags, its rule of 20 points would take it through pages 2,
    // 3 and 2 to 3, so a leak would show in the checks below.
    for (float dx : {-120.0f, -60.0f, 90.0f, -45.0f}) swipe({300, 60}, dx);
    EXPECT_EQ(menu.currentPage, 1);
    runner_->tap(faceAt(menu, Menu::Hints));
    seconds(0.9f);
    EXPECT_EQ(menu.currentPage, 1);
    EXPECT_FLOAT_EQ(menu.pageView->getContentOffset().x, 0);
    EXPECT_TRUE(menu.pageIndicatorsSelected.at(0)->isVisible());
    EXPECT_FALSE(menu.pageIndicatorsSelected.at(1)->isVisible());
    runner_->tap(kClose);
    seconds(0.2f);

    // The instruction picture uses the same menu object, so its drags could reach the pages as
    // well. The wait takes it past the point where the menu accepts touches.
    level->showInstruction(3);
    seconds(0.8f);
    swipe({300, 60}, -100);
    EXPECT_EQ(menu.currentPage, 1);
}

TEST_F(LevelMenu, GoingToTheBackgroundInPlayOpensThePauseMenuAtOnceAndResumeLetsPlayTimeRunAgain) {
    instructionsSeen();
    GameApplication app;
    Level_s1_l01* level = nullptr;
    // The callback runs during launch() and fills in level, which is why the pointer is checked
    // only after the launch.
    app.setFirstScene([&] {
        wisp::Scene* scene = Level_s1_l01::scene();
        level = dynamic_cast<Level_s1_l01*>(scene->getChildByTag(0));
        return scene;
    });
    ASSERT_TRUE(runner_->launch(app));
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(runner_->runUntil([&] { return level->isTouchEnabled(); }, 600));
    Menu& menu = *level->levelMenu;

    runner_->enterBackground();
    // No frames are run between going to the background and these checks, so a menu that still had
    // to fade in would fail.
    EXPECT_TRUE(facesShown(menu)) << "no fade: the menu is there at once";
    EXPECT_TRUE(level->playHalted);
    EXPECT_EQ(level->frontCover->getOpacity(), 216);
    EXPECT_TRUE(menu.isTouchEnabled());
    EXPECT_TRUE(level->pauseButton->isVisible());
    // Play had already used up part of the countdown, so a full 300 means that it was started
    // again along with the buttons.
    EXPECT_EQ(level->buttonsHideCountdown, 300);
    seconds(0.5f);
    runner_->enterForeground();
    // Read after the return to the foreground, so the check covers the frames that follow it.
    float played = level->playTime;
    seconds(0.5f);
    EXPECT_EQ(level->playTime, played) << "the level comes back paused";

    // A second trip while the menu is up changes nothing.
    runner_->enterBackground();
    runner_->enterForeground();
    EXPECT_TRUE(facesShown(menu));

    runner_->tap(faceAt(menu, Menu::Resume));
    seconds(0.5f);
    EXPECT_FALSE(level->playHalted);
    EXPECT_GT(level->playTime, played);
    EXPECT_TRUE(level->isTouchEnabled());
}

TEST_F(LevelMenu, EachStagePlaysItsOwnTrackWhetherStartedWithSoundOrSwitchedOnInTheMenu) {
    struct Case {
        int levelNumber;
        const char* track;
        float fadeSeconds;  // from silence to 0.35
    };
    // The levels sit at the edges of the ranges: 15 still has the first track and 16 the second,
    // 45 the fourth, 46 the boss track, and 47 and 56 share the bonus track.
    for (Case c : {Case{6, "Media/mp3/scene1.mp3", 2.5f}, Case{15, "Media/mp3/scene1.mp3", 2.5f},
                   Case{16, "Media/mp3/scene2.mp3", 2.5f}, Case{26, "Media/mp3/scene3.mp3", 2.5f},
                   Case{35, "Media/mp3/scene3.mp3", 2.5f}, Case{45, "Media/mp3/scene4.mp3", 2.5f},
                   Case{46, "Media/mp3/bosslevel.mp3", 2.5f}, Case{47, "Media/mp3/bonuslevel.mp3", 1.0f},
                   Case{56, "Media/mp3/bonuslevel.mp3", 1.0f}}) {
        for (bool mutedAtStart : {false, true}) {
            SCOPED_TRACE(testing::Message() << "level " << c.levelNumber << (mutedAtStart ? " muted" : ""));
            // Written on each pass before the level is made, since the switch at the end of a
            // muted pass would otherwise carry over into the next.
            progress::setBool(key::MuteSound, mutedAtStart);
            instructionsSeen();
            PlainLevel::Setup setup;
            setup.levelNumber = c.levelNumber;
            setup.hasBoss = c.levelNumber == 46;
            wisp::Scene* scene = PlainLevel::scene(setup);
            auto* level = dynamic_cast<PlainLevel*>(scene->getChildByTag(0));
            wisp::Director::shared().replaceScene(scene);
            ASSERT_TRUE(runner_->runUntil([&] { return level->levelMenu != nullptr; }, 200));
            seconds(c.fadeSeconds + 0.1f);
            // Holds in the muted pass too: the right track is already chosen and only its volume
            // is zero.
            EXPECT_EQ(audio_->musicName(), c.track);
            EXPECT_NEAR(audio_->backgroundMusicVolume(), mutedAtStart ? 0.0f : 0.35f, 0.011f);
            if (!mutedAtStart) continue;
            // Opening and closing the menu while muted leaves the music silent.
            level->menu_show(true);
            seconds(0.5f);
            EXPECT_EQ(audio_->backgroundMusicVolume(), 0.0f);
            // Switched on in the menu: the same track, quiet while the menu is up.
            level->muteAllByMenu(false);
            seconds(0.2f);
            EXPECT_EQ(audio_->musicName(), c.track);
            EXPECT_NEAR(audio_->backgroundMusicVolume(), 0.1f, 0.011f);
        }
    }
}

TEST_F(LevelMenu, BuildingTheMenuLeavesTheLevelsRandomDrawsAsTheyWere) {
    // The enemies' draws follow the menu's build; a solution found without the menu must hold.
    wisp::Random::shared().seed(504);
    // Equal states before and after mean that building the menu drew no number at all. A single
    // draw would shift every later one and change how the enemies behave.
    const uint64_t before = wisp::Random::shared().state();
    // The menu has no parent here, so the RefPtr is what keeps it alive.
    wisp::RefPtr<Menu> menu(Menu::create());
    ASSERT_NE(menu.get(), nullptr);
    EXPECT_EQ(wisp::Random::shared().state(), before);
}

TEST_F(LevelMenu, CaptionsAndInstructionPicturesAreNamedByLanguageAndStep) {
    struct Case {
        int button, code;
        const char* file;
    };
    // Codes 1, 2, 8 and 9 have pictures of their own; any other code tried here, 0 and 5, gets the
    // name without a suffix.
    for (Case c : {Case{0, 0, "Images/levels/levelBtn/levelBtn_resume_txt.png"},
                   Case{1, 1, "Images/levels/levelBtn/levelBtn_restart_txt_tc.png"},
                   Case{2, 2, "Images/levels/levelBtn/levelBtn_sound_txt_sc.png"},
                   Case{3, 8, "Images/levels/levelBtn/levelBtn_hints_txt_kr.png"},
                   Case{4, 9, "Images/levels/levelBtn/levelBtn_quit_txt_jp.png"},
                   Case{4, 5, "Images/levels/levelBtn/levelBtn_quit_txt.png"}})
        EXPECT_EQ(Menu::captionImage(c.button, c.code), c.file);
    // Steps count from 0 but the files from 1, padded to three digits, so step 13 is picture 014.
    EXPECT_EQ(Menu::instructionImage(0), "Images/Instruction/instruction_001.png");
    EXPECT_EQ(Menu::instructionImage(13), "Images/Instruction/instruction_014.png");
}

}  // namespace
}  // namespace level_menu_test
