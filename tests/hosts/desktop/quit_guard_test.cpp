// Escape in the desktop program: one press warns, a second within two
// seconds quits, through the same back-key path the game's screens use.
#include "desktop/quit_guard.h"

#include "backend/headless_runner.h"
#include "core/director.h"
#include "core/scene.h"
#include "desktop/desktop_host.h"
#include "platform/host.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "scenes/catalogue/level_s1_l01.h"
#include "scenes/recipe_scene.h"
#include "screen_runner.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace quit_guard_test {
namespace {

// A bare recipe scene with nothing of its own, so a test sees only what the guard puts on screen.
// The tests make a fresh one whenever they need another scene.
class Screen : public RecipeScene {
public:
    static Screen* create() {
        auto* s = new Screen();
        s->init();
        s->autorelease();
        return s;
    }
};

// Each back key travels from the runner through the host's handler into guard_, and the guard's
// quit callback only counts in quits_, so a quit can be checked without ending the program.
class QuitGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner_ = startScreenRunner(dir_);
        host_ = std::make_unique<platform::DesktopHost>(dir_.path(), [](auto&) { return true; });
        installed_ = std::make_unique<platform::ScopedHost>(host_.get());
        host_->setBackKeyHandler([this] { guard_.backPressed(); });
        wisp::Director::shared().runWithScene(RecipeScene::sceneWith(Screen::create()));
        runner_->runFrames(1);
    }
    // The host is uninstalled while host_ still exists, since the scoped installer was given only
    // its raw pointer.
    void TearDown() override {
        installed_.reset();
        runner_.reset();
    }
    // The cast drops any fraction: 1.9f runs 114 frames and 2.1f runs 125, on either side of the
    // 120 that make two seconds.
    void seconds(float s) { runner_->runFrames(static_cast<int>(s * 60)); }

    TempDir dir_;
    std::unique_ptr<wisp::HeadlessRunner> runner_;
    std::unique_ptr<platform::DesktopHost> host_;
    std::unique_ptr<platform::ScopedHost> installed_;
    int quits_ = 0;
    platform::QuitGuard guard_{[this] { ++quits_; }};
};

TEST_F(QuitGuardTest, OneEscapeWarnsAndASecondWithinTwoSecondsQuits) {
    runner_->backKey();
    runner_->runFrames(1);
    EXPECT_EQ(quits_, 0);
    ASSERT_NE(guard_.line(), nullptr);
    // The line hangs from the director's overlay, not from the running scene, which is what lets
    // it survive a scene change.
    EXPECT_EQ(guard_.line()->getParent(), wisp::Director::shared().overlay());
    EXPECT_TRUE(wisp::Director::shared().hasOverlayContent());
    // With the frame already run this makes 115 since the first press, just inside the limit.
    seconds(1.9f);
    EXPECT_TRUE(guard_.armed());
    runner_->backKey();
    EXPECT_EQ(quits_, 1);
    EXPECT_EQ(guard_.line(), nullptr);
}

TEST_F(QuitGuardTest, AfterTheLineHasGoneTheNextEscapeOnlyWarnsAgain) {
    runner_->backKey();
    seconds(2.1f);
    EXPECT_FALSE(guard_.armed());
    EXPECT_FALSE(wisp::Director::shared().hasOverlayContent());
    runner_->backKey();
    EXPECT_EQ(quits_, 0);
    EXPECT_TRUE(guard_.armed());
}

TEST_F(QuitGuardTest, TheLineOutlivesAChangeOfScreenAndTheSecondEscapeStillQuits) {
    runner_->backKey();
    // The scene is replaced before any frame runs after the press, so the warning's whole
    // countdown passes across the change.
    wisp::Director::shared().replaceScene(RecipeScene::sceneWith(Screen::create()));
    seconds(1.0f);
    EXPECT_TRUE(guard_.armed());
    runner_->backKey();
    EXPECT_EQ(quits_, 1);
}

TEST_F(QuitGuardTest, OneEscapeInTheMiddleOfALevelLeavesItPlaying) {
    // These flags are stored before the level is created below.
    progress::LevelRecordKeys record(1);  // played before: no instruction picture
    progress::setBool(record.base, true);
    progress::setBool(record.showInstruction, false);
    wisp::Scene* scene = Level_s1_l01::scene();
    auto* level = dynamic_cast<Level_s1_l01*>(scene->getChildByTag(0));
    wisp::Director::shared().replaceScene(scene);
    // Waits up to 600 frames, ten seconds, for the level to take touches, so the press lands
    // during play.
    ASSERT_TRUE(runner_->runUntil([&] { return level->isTouchEnabled(); }, 600));
    const float played = level->playTime;
    runner_->backKey();
    seconds(1.0f);
    EXPECT_EQ(quits_, 0);
    EXPECT_TRUE(guard_.armed());
    EXPECT_FALSE(level->playHalted);
    // The clock must have moved past the value taken before the press, which a silently paused
    // level would fail.
    EXPECT_GT(level->playTime, played);
    EXPECT_EQ(runningRecipeScene(), level);
}

}  // namespace
}  // namespace quit_guard_test
