/*
 * Runs the whole application in a headless runner and checks how it reacts to its host: launch,
 * background and foreground, finished videos and logins, window changes and the end of the
 * activity. Most tests launch with a counting screen as first scene, send one event and then read
 * the recorded audio calls, the progress flags or the screen's counters. Time moves only through
 * runFrames, at 60 frames a second, so durations are written as frame counts. The movie tests add
 * a desktop host and its card, both driven by the application's frame hook.
 */
#include "screen_fixture.h"
#include "test_screens.h"

#include "app/game_application.h"
#include "backend/app_lifecycle.h"
#include "backend/desktop_input.h"
#include "core/director.h"
#include "core/transition.h"
#include "desktop/desktop_host.h"
#include "desktop/movie_card.h"
#include "io/asset_locator.h"
#include "objects/game_star.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "scenes/catalogue/level_catalogue.h"
#include "scenes/language.h"
#include "scenes/level/game_area_2d.h"
#include "scenes/menu/menu_scene.h"

#include <box2d/box2d.h>

#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace screen_test {
namespace {

namespace key = progress::key;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Base of the tests below; it keeps the application and the screen that launch creates.
class Lifecycle : public ScreenTest {
protected:
    // Launches the application with a counting screen as its first scene.
    void launchWithCountingScreen() {
        // Must be set before launch, which calls it to build the first scene. The factory also
        // fills screen_, so that pointer is null until then.
        app_.setFirstScene([this] {
            screen_ = CountingScreen::create();
            return RecipeScene::sceneWith(screen_);
        });
        ASSERT_TRUE(runner_->launch(app_));
        runner_->runFrames(1);
    }
    GameApplication app_;
    CountingScreen* screen_ = nullptr;
};

// The flags and director values are first set to something wrong, so the checks pass only if
// launch really writes them.
TEST_F(Lifecycle, LaunchClearsTheFlagsAnEarlierRunLeftAndShowsTheMainMenu) {
    progress::setBool(key::ShowExtraMenu, true);
    progress::setBool(key::SkipPlayLogo, true);
    wisp::Director::shared().setContentScaleFactor(1.0f);
    wisp::Director::shared().setAnimationInterval(0.5);

    ASSERT_TRUE(runner_->launch(app_));
    EXPECT_FALSE(progress::getBool(key::ShowExtraMenu));
    EXPECT_FALSE(progress::getBool(key::SkipPlayLogo));
    // The flag is stored as false, not removed: the key still exists after launch.
    EXPECT_TRUE(progress::hasKey(key::ShowExtraMenu));
    auto& director = wisp::Director::shared();
    EXPECT_EQ(director.getWinSize(), wisp::Size(480, 320));
    EXPECT_EQ(director.getContentScaleFactor(), 2.0f);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    EXPECT_NE(dynamic_cast<MenuScene*>(runningRecipeScene()), nullptr);
    // Launch registers the application as receiver of host callbacks; the platform::notify calls
    // in the later tests reach it this way.
    EXPECT_EQ(platform::currentHostCallbacks(), &app_);
}

// An expected folder of "" means that the picture comes straight from the asset root; fr stands
// for a language without pictures of its own.
struct LanguageCase {
    const char* locale;
    const char* folder;  // where the instruction pictures come from; "" the English ones
};

class LaunchLanguage : public Lifecycle, public ::testing::WithParamInterface<LanguageCase> {
protected:
    // Language and overlay folder are shared by the whole process, so they are put back here, or
    // the next test would still resolve files in the last language.
    void TearDown() override {
        language::setLocale("en");
        wisp::AssetLocator::shared().setOverlayFolder("");
        Lifecycle::TearDown();
    }
};

// The in-level menu asks for one name; the player's language decides which picture it gets.
TEST_P(LaunchLanguage, PicturesWithWordsComeInThePlayersLanguage) {
    const LanguageCase& c = GetParam();
    language::setLocale(c.locale);
    ASSERT_TRUE(runner_->launch(app_));
    auto& locator = wisp::AssetLocator::shared();
    // For zh_TW, page 7 is asked for as Images/Instruction/instruction_007.png and must resolve to
    // lang/tc/ plus that name under the root. All 14 pages are tried, so one missing translation
    // fails the test.
    for (int page = 1; page <= 14; ++page) {
        char name[64];
        std::snprintf(name, sizeof name, "Images/Instruction/instruction_%03d.png", page);
        auto path = locator.resolve(name);
        ASSERT_TRUE(path) << name;
        EXPECT_EQ(*path, (std::filesystem::path(locator.root()) / (std::string(c.folder) + name)).string());
    }
    // A file no language has its own copy of still comes from the base folder.
    EXPECT_EQ(locator.resolve("Images/blank.png").value_or(""),
              (std::filesystem::path(locator.root()) / "Images/blank.png").string());
}

// The last argument names the cases after their locale. Googletest accepts only letters, digits
// and underscores there, so a locale spelled with a hyphen would not do.
INSTANTIATE_TEST_SUITE_P(Locales, LaunchLanguage,
                         ::testing::Values(LanguageCase{"en_GB", ""}, LanguageCase{"fr", ""},
                                           LanguageCase{"zh_TW", "lang/tc/"},
                                           LanguageCase{"zh_CN", "lang/sc/"},
                                           LanguageCase{"ko_KR", "lang/kr/"}, LanguageCase{"ja", "lang/jp/"}),
                         [](const auto& p) { return std::string(p.param.locale); });

TEST_F(Lifecycle, BackgroundPausesDirectorAndAudioThenTellsTheScreen) {
    launchWithCountingScreen();
    screen_->playBgSound(2);
    // Drops the call that started the music; ElementsAre below then compares the complete list, in
    // order.
    audio_->clearCalls();
    runner_->enterBackground();
    EXPECT_TRUE(wisp::Director::shared().isPaused());
    EXPECT_THAT(audio_->calls(), ElementsAre("pauseBackgroundMusic", "pauseAllEffects"));
    EXPECT_EQ(screen_->resigns, 1);
}

TEST_F(Lifecycle, ForegroundWithMusicStillPlayingLeavesTheTrackAlone) {
    launchWithCountingScreen();
    screen_->fadeInBgSound(0.5f, 0.6f, 1);
    runner_->runFrames(30);
    runner_->enterBackground();
    // Cleared after going to the background, so that only the calls made on return are counted.
    audio_->clearCalls();
    runner_->enterForeground();
    // Half a second more is run before looking, so that a restart or a fade beginning a little
    // later would show up as an extra call.
    runner_->runFrames(30);
    EXPECT_FALSE(wisp::Director::shared().isPaused());
    EXPECT_THAT(audio_->calls(), ElementsAre("resumeBackgroundMusic", "resumeAllEffects"));
}

TEST_F(Lifecycle, ForegroundAfterTheMusicStoppedRestartsTheLastTrackAndFadesIn) {
    launchWithCountingScreen();
    screen_->fadeInBgSound(0.5f, 0.6f, 1);
    runner_->runFrames(30);
    // With the music stopped before the pause, resuming has nothing to continue, which is what
    // makes the return take the restart path.
    audio_->stopBackgroundMusic();  // as a level does when it is won or lost
    runner_->enterBackground();
    audio_->clearCalls();
    runner_->enterForeground();
    EXPECT_EQ(audio_->musicName(), "Media/mp3/scene2.mp3");
    // Read before a frame runs: the track must restart silent, with the fade already scheduled, or
    // it would burst in at full volume.
    EXPECT_EQ(audio_->backgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(screen_->isScheduled(RecipeScene::kFadeInKey));
    runner_->runFrames(90);  // 2 s / 100 per tick, 30 ticks to 0.6
    EXPECT_FLOAT_EQ(audio_->backgroundMusicVolume(), 0.6f);
    // Counted after the whole fade, so a second start in the meantime would be noticed.
    EXPECT_EQ(audioCalls("playBackgroundMusic"), 1);
}

TEST_F(Lifecycle, HostNotificationsReachTheRunningScreen) {
    launchWithCountingScreen();
    // The flag serves as a trace: the screen clears it when it handles the end of a video, so its
    // value tells whether the notification arrived.
    progress::setBool(key::IsFromLevel5Scene, true);
    platform::notifyVideoFinished();
    EXPECT_FALSE(progress::getBool(key::IsFromLevel5Scene));
    platform::notifyFacebookLoginFinished();
    EXPECT_EQ(screen_->loginsFinished, 1);
    EXPECT_FALSE(progress::getBool(key::ConnectedByWeibo));
    platform::notifyWeiboLoginFinished();  // the mission is done: nothing more happens
    EXPECT_EQ(screen_->loginsFinished, 1);
}

TEST_F(Lifecycle, AVideoEndingDuringATransitionIsIgnoredButTheAudioStillPauses) {
    launchWithCountingScreen();
    CountingScreen* next = CountingScreen::create();
    wisp::Director::shared().replaceScene(wisp::TransitionFade::create(0.7f, RecipeScene::sceneWith(next)));
    // Two frames are far less than the 0.7 s of the fade, so the transition itself is the running
    // scene and no game screen is found to take the event.
    runner_->runFrames(2);
    ASSERT_EQ(runningRecipeScene(), nullptr);

    progress::setBool(key::IsFromLevel5Scene, true);
    platform::notifyVideoFinished();
    // Still set, because nobody handled the video end; it is not kept for later either, as the
    // second notification below is needed to clear it.
    EXPECT_TRUE(progress::getBool(key::IsFromLevel5Scene));
    audio_->clearCalls();
    runner_->enterBackground();
    EXPECT_THAT(audio_->calls(), ElementsAre("pauseBackgroundMusic", "pauseAllEffects"));
    // Neither the leaving nor the arriving screen is told about the background, while the audio is
    // paused all the same.
    EXPECT_EQ(screen_->resigns + next->resigns, 0);
    // Needed before the fade can finish: a paused director runs no frame logic, so the 60 frames
    // below would change nothing.
    runner_->enterForeground();

    runner_->runFrames(60);
    ASSERT_EQ(runningRecipeScene(), next);
    platform::notifyVideoFinished();
    EXPECT_FALSE(progress::getBool(key::IsFromLevel5Scene));
}

TEST_F(Lifecycle, TheDesktopHostsVideoEndComesBackThroughTheFrameHook) {
    // The callback accepts each request and does nothing, so the test starts nothing outside
    // itself.
    platform::DesktopHost desktop(dir_.path(), [](const std::vector<std::string>&) { return true; });
    // Declared after the host, so it is destroyed first and the host is uninstalled while it still
    // exists.
    platform::ScopedHost installed(&desktop);
    // The host learns about time only through this hook; without it the video would never end.
    app_.setFrameHook([&desktop](float dt) { desktop.update(dt); });
    launchWithCountingScreen();
    progress::setBool(key::VideoIsPlayingByButtons, true);
    screen_->playMovie(2, 0);
    EXPECT_FALSE(screen_->isTouchEnabled());
    // Stops 10 frames short of the video's length; the 20 frames below then cross the end.
    // Checking on both sides pins the moment to within a third of a second.
    runner_->runFrames(int(platform::DesktopHost::kVideoSeconds * 60) - 10);
    EXPECT_TRUE(desktop.videoPlaying());
    EXPECT_FALSE(screen_->isTouchEnabled());
    runner_->runFrames(20);
    EXPECT_FALSE(desktop.videoPlaying());
    EXPECT_TRUE(screen_->isTouchEnabled());  // the menu-button video gave touch back
    EXPECT_FALSE(progress::getBool(key::VideoIsPlayingByButtons));
}

// The desktop's movie stand-in: a card in the overlay that ends once, by a tap or by its time.
class MovieCardTest : public Lifecycle {
protected:
    // The hook is set before launch, and it updates the host before syncing the card, so the card
    // sees a started or ended video in the same frame.
    void SetUp() override {
        Lifecycle::SetUp();
        app_.setFrameHook([this](float dt) {
            desktop_.update(dt);
            card_.sync();
        });
        launchWithCountingScreen();
        // Two flags: one end report clears the first only, a second would clear both.
        progress::setBool(key::VideoIsPlayingByButtons, true);
        progress::setBool(key::IsFromBonusComplete, true);
    }
    // Counts how many of the two flags are cleared: 0 before an end, 1 after one, 2 if the end was
    // reported twice.
    int endsReported() const {
        return int(!progress::getBool(key::VideoIsPlayingByButtons)) +
               int(!progress::getBool(key::IsFromBonusComplete));
    }
    // Member order matters: the installer and the card refer to the host, so it is built before
    // them and destroyed after them.
    platform::DesktopHost desktop_{dir_.path(), [](const std::vector<std::string>&) { return true; }};
    platform::ScopedHost installed_{&desktop_};
    platform::MovieCard card_{desktop_};
};

TEST_F(MovieCardTest, ATapEndsTheCardAndReportsTheEndOnce) {
    screen_->playMovie(5, 0);
    runner_->runFrames(2);
    ASSERT_TRUE(card_.showing());
    EXPECT_EQ(card_.shownVideo(), 5);
    EXPECT_TRUE(wisp::Director::shared().hasOverlayContent());
    // The first tap ends the card. Running past the full video time afterwards makes sure that the
    // timer does not report the same end again.
    runner_->tap({240, 160});
    runner_->tap({100, 100});  // a second tap after the card is gone is the game's again
    runner_->runFrames(int(platform::DesktopHost::kVideoSeconds * 60) + 30);
    EXPECT_FALSE(card_.showing());
    EXPECT_FALSE(wisp::Director::shared().hasOverlayContent());
    EXPECT_EQ(endsReported(), 1);
    EXPECT_TRUE(screen_->isTouchEnabled());
}

TEST_F(MovieCardTest, TheBackKeySkipsTheCardWithoutReachingTheHost) {
    screen_->playMovie(1, 1);
    runner_->runFrames(2);
    // Only four frames run in this test, so the end must come from the key and not from the card's
    // time running out.
    runner_->backKey();
    runner_->runFrames(2);
    EXPECT_FALSE(card_.showing());
    EXPECT_EQ(endsReported(), 1);
}

TEST_F(MovieCardTest, TheCardEndsByItselfAfterItsTime) {
    screen_->playMovie(13, 0);
    runner_->runFrames(int(platform::DesktopHost::kVideoSeconds * 60) - 10);
    EXPECT_TRUE(card_.showing());
    EXPECT_EQ(endsReported(), 0);
    runner_->runFrames(20);
    EXPECT_FALSE(card_.showing());
    EXPECT_EQ(endsReported(), 1);
    // Five more seconds: an end by time must not repeat either.
    runner_->runFrames(300);
    EXPECT_EQ(endsReported(), 1);
}

TEST(MovieCardText, EveryVideoTheGameAsksForHasATitleAndAStill) {
    for (int video : {0, 1, 2, 3, 4, 5, 13}) {
        // A title starting with "Movie " counts as lacking one of its own. rfind with position 0
        // looks only at the start of the text, so npos here means "does not start with", while 0
        // on the next line means "starts with".
        EXPECT_EQ(platform::MovieCard::titleFor(video).rfind("Movie ", 0), std::string::npos) << video;
        EXPECT_EQ(platform::MovieCard::stillFor(video).rfind("Images/ConceptArts/", 0), 0u) << video;
    }
}

// Whatever shape the window takes, the level's buttons, its hero and its stars stay inside it,
// and a click lands on the point drawn under the pointer, also right after a resize.
TEST_F(Lifecycle, EveryWindowShapeKeepsTheLevelsControlsAndPlayOnScreen) {
    // The record is prepared before launch, with the instruction switched off, so the level can
    // reach the playable state the wait below looks for.
    progress::LevelRecordKeys record(1);
    progress::setBool(record.base, true);
    progress::setBool(record.showInstruction, false);
    app_.setFirstScene([] { return levelSceneFor(6); });
    ASSERT_TRUE(runner_->launch(app_));
    GameArea2D* level = nullptr;
    // Polls for at most 600 frames, about 10 s. The cast gives null while another scene or a
    // transition runs. The pause button must be fully opaque and at scale 1, because its box is
    // measured below and would be wrong in the middle of its entrance.
    ASSERT_TRUE(runner_->runUntil(
        [&] {
            level = dynamic_cast<GameArea2D*>(runningRecipeScene());
            return level && level->isTouchEnabled() && level->pauseButton &&
                   level->pauseButton->getOpacity() == 255 && level->pauseButton->getScale() == 1.0f;
        },
        600));
    // Without this the star loop below could pass by checking nothing.
    ASSERT_FALSE(level->stars.empty());
    wisp::AppLifecycle lifecycle(app_);
    wisp::DesktopInput input(lifecycle);
    auto& d = wisp::Director::shared();
    // Sends press and release through the real desktop input, in window pixels, so the conversion
    // to design points is tested too.
    auto click = [&](wisp::Vec2 pixel) {
        wisp::DesktopEvent e;
        e.type = wisp::DesktopEvent::Type::MouseDown;
        e.pixel = pixel;
        input.handle(e);
        e.type = wisp::DesktopEvent::Type::MouseUp;
        input.handle(e);
    };

    // The design size is 480 x 320, a ratio of 1.5. The list has the same ratio at two sizes, much
    // wider windows up to 2000 x 600 and a tall 640 x 960, and all are applied to one running
    // level, so anything left from the previous shape would show.
    const wisp::Size windows[] = {{1200, 600}, {700, 700}, {960, 640},  {2000, 600},
                                  {1280, 720}, {640, 960}, {1000, 660}, {480, 320}};
    for (const wisp::Size& w : windows) {
        SCOPED_TRACE(testing::Message() << w.width << "x" << w.height);
        d.setWindowSize(w);  // as the desktop loop does when the window changes
        // Takes a rectangle in design points. Two opposite corners are converted and then sorted
        // with min and max, because the direction of y may differ between design and window. The
        // 0.01 allows for float rounding.
        auto expectInWindow = [&](wisp::Rect r, const char* what) {
            const wisp::Vec2 a = d.designToWindow({r.minX(), r.minY()});
            const wisp::Vec2 b = d.designToWindow({r.maxX(), r.maxY()});
            EXPECT_GE(std::min(a.x, b.x), -0.01f) << what;
            EXPECT_LE(std::max(a.x, b.x), w.width + 0.01f) << what;
            EXPECT_GE(std::min(a.y, b.y), -0.01f) << what;
            EXPECT_LE(std::max(a.y, b.y), w.height + 0.01f) << what;
        };
        expectInWindow(level->pauseButton->getBoundingBox(), "the pause button");
        expectInWindow(level->zoomButton->getBoundingBox(), "the zoom button");
        expectInWindow(GameApplication::safeArea(), "the play area");
        // Box2D keeps positions in metres; this turns them into the points that convertGameCoord
        // takes.
        auto pointsOf = [](const b2Body* body) {
            return wisp::Vec2(body->GetPosition().x, body->GetPosition().y) * kPointsPerMetre;
        };
        const wisp::Vec2 hero = level->convertGameCoord(pointsOf(level->hero->body));
        // A 16 x 16 box around the centre, so the hero must be visible with some margin and not
        // merely touch the edge.
        expectInWindow({hero.x - 8, hero.y - 8, 16, 16}, "the hero");
        for (GameStar* star : level->stars) {
            // A star without a body has no position to read.
            if (!star->body) continue;
            const wisp::Vec2 s = level->convertGameCoord(pointsOf(star->body));
            expectInWindow({s.x - 8, s.y - 8, 16, 16}, "a star");
        }

        // A click lands where it was made.
        const wisp::Vec2 spot(300.5f, 120.5f);
        // The spot goes from design to window and back through the input code, and must return
        // within 0.01. No frame runs between the resize and the click, so the new mapping has to
        // apply at once.
        click(d.designToWindow(spot));
        EXPECT_NEAR(level->lastTouchLocation.x, spot.x, 0.01f);
        EXPECT_NEAR(level->lastTouchLocation.y, spot.y, 0.01f);
        EXPECT_FALSE(level->hero->waypoints.empty()) << "the click walks the hero";
        runner_->runFrames(1);
    }
    // An empty scene takes over and two frames run, so the level is left through the director
    // before the test ends.
    wisp::Director::shared().replaceScene(wisp::Scene::create());
    runner_->runFrames(2);
}

TEST_F(Lifecycle, FinishingTheHostActivityEndsTheMainLoop) {
    launchWithCountingScreen();
    platform::notifyGameActivityFinished();
    // The end is looked at after one more frame, as the running main loop would notice it.
    runner_->runFrames(1);
    EXPECT_TRUE(wisp::Director::shared().hasEnded());
}

TEST_F(Lifecycle, EveryFrameRunsTheHostHookAndWritesChangedSettings) {
    int hookCalls = 0;
    app_.setFrameHook([&](float) { ++hookCalls; });
    launchWithCountingScreen();
    // Changed after launch, so the frames below have something new to write.
    progress::setInt(key::TotalScore, 4321);
    runner_->runFrames(3);
    EXPECT_EQ(hookCalls, 4);  // the launch frame and three more
    wisp::SettingsStore& store = wisp::SettingsStore::shared();
    // Not pending means that the change was handed to the writer, not that the file is complete;
    // the wait below compares the two write counters for that.
    EXPECT_FALSE(store.pending());
    // The frame handed the write to the background writer; no flush asks for it.
    for (int i = 0; i < 5000 && store.savedWrite() < store.handedWrite(); ++i) usleep(1000);
    // The wait gives up after 5000 sleeps of 1 ms, about 5 s, and then the file's content decides.
    // Only the digits are searched for, so the test does not depend on the file format.
    std::ifstream file(store.path());
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_THAT(text.str(), HasSubstr("4321"));

    // Going to the background pauses the director, so the count must stay at the 4 reached before.
    runner_->enterBackground();
    runner_->runFrames(3);
    EXPECT_EQ(hookCalls, 4);  // a paused director runs no frame logic
}

}  // namespace
}  // namespace screen_test
