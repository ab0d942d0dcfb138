// Sessions on level 1: what the headless runner was handed replays to the same
// game state; a script's gestures land where its points say; a wait that never
// comes true ends the run with its own line.
#include "playback/session.h"
#include "app/game_application.h"
#include "core/director.h"
#include "playback/screens.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "replay/journal_recorder.h"
#include "scenes/level/game_area_2d.h"
#include "screen_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

using namespace playback;

namespace {

// A journal recorder that also calls `onPress` as each press arrives, before the level sees it.
class WatchingRecorder : public wisp::JournalRecorder {
public:
    WatchingRecorder(wisp::Journal& journal, std::function<void()> onPress)
        : JournalRecorder(journal), onPress_(std::move(onPress)) {}
    // The callback has to run before the base class handles the touches, since the level may move
    // in response and its points would then convert to other screen positions.
    void touches(wisp::TouchPhase phase, const std::vector<wisp::TouchInput>& touches) override {
        if (phase == wisp::TouchPhase::Began) onPress_();
        JournalRecorder::touches(phase, touches);
    }

private:
    std::function<void()> onPress_;
};

// Level 1 through its catalogue class, as `--start level 1` opens it.
class LevelSession : public ::testing::Test {
protected:
    void start() { start(dir_); }
    // A second run in the same test passes its own directory here, so that nothing the first run
    // saved can affect it.
    void start(const TempDir& settingsDir) {
        runner_ = startScreenRunner(settingsDir);
        app_ = std::make_unique<GameApplication>();
        app_->setFirstScene([] { return startScene({StartPoint::Kind::Level, 1}); });
        ASSERT_TRUE(runner_->launch(*app_));
    }
    void stop() {
        // The runner goes first, as it was launched with a reference to the application.
        runner_.reset();
        app_.reset();
    }
    void TearDown() override { stop(); }

    ReplayFile script(const std::string& text) {
        ReplayFile file;
        std::string error;
        EXPECT_TRUE(parseReplayText(text, "test.script", &file, &error)) << error;
        return file;
    }

    TempDir dir_;
    std::unique_ptr<wisp::HeadlessRunner> runner_;
    std::unique_ptr<GameApplication> app_;
};

}  // namespace

// Records hand-made input, then replays the journal on a new runner and compares the closing
// lines. Those carry the frame count, the screen, the outcome and a hash, so one string comparison
// covers the whole run.
TEST_F(LevelSession, WhatTheRunnerWasHandedReplaysToTheSameState) {
    // Live: taps, a pull and a pinch by hand, through the runner, recorded.
    ReplayFile file;
    file.journal.header.start = "level 1";
    std::string liveLine;
    {
        start();
        wisp::JournalRecorder recorder(file.journal);
        Session live(nullptr);
        runner_->runFrames(200);
        runner_->tap({300, 200}, 2);
        runner_->runFrames(30);
        runner_->touchBegan(0, {120, 90});
        for (int i = 1; i <= 5; ++i) {
            runner_->runFrames(1);
            // The last step reaches 120 - 37.5 = 82.5 and 90 + 1.5 = 91.5, the very point where
            // the touch ends below.
            runner_->touchMoved(0, {120.0f - 7.5f * i, 90.0f + 0.3f * i});
        }
        runner_->touchEnded(0, {82.5f, 91.5f});
        runner_->touchesBegan({{0, {200, 160}}, {1, {280, 160}}});
        runner_->runFrames(3);
        // Each finger moves out by 20, so the spread grows from 80 to 120 points.
        runner_->touchesMoved({{0, {180, 160}}, {1, {300, 160}}});
        runner_->touchesEnded({{0, {180, 160}}, {1, {300, 160}}});
        runner_->enterBackground();
        runner_->runFrames(10);
        runner_->enterForeground();
        runner_->runFrames(60);
        recorder.finish();
        liveLine = live.closingLine(wisp::Director::shared().getFrameCount(), false);
        // Taken down before start(fresh) creates the next pair, so the two runners do not exist at
        // once.
        stop();
    }
    EXPECT_GT(file.journal.events.size(), 10u);
    ASSERT_NE(liveLine.find("screen=level-1"), std::string::npos) << liveLine;

    // Replayed on a fresh runner from the same (empty) settings.
    TempDir fresh;
    start(fresh);
    Session replay(&file);
    // The number is an upper bound on frames, not a count: in the timeout test play() returns
    // after 120.
    runner_->play(replay, 100000);
    EXPECT_EQ(replay.closingLine(wisp::Director::shared().getFrameCount(), false), liveLine);
}

TEST_F(LevelSession, GesturesLandWhereTheirPointsSay) {
    ReplayFile file = script(
        "wobbet-script 1\n"
        "wait until ready\n"
        "tap 300 200\n"
        "tap screen 10 20\n"
        "pull -40 12\n"
        "pinch 60 at 200 100\n"
        "twotap\n");
    start();
    progress::setBool(progress::LevelRecordKeys(1).base, true);  // played before: no instruction
    wisp::Journal seen;
    // The level walks, throws and zooms as the gestures come, so where a level point lies on the
    // screen is taken as each press arrives.
    struct Press {
        // Screen positions, worked out at one press, of the tap's level point, the hero, and the
        // hero plus the pull vector (-40, 12).
        wisp::Vec2 tapPoint, hero, pullEnd;
    };
    std::vector<Press> presses;
    WatchingRecorder recorder(seen, [&] {
        GameArea2D* level = runningLevel();
        // A press that comes with no level or hero is skipped, which would leave presses shorter
        // than began and fail the size check below.
        if (!level || !level->hero || !level->hero->body) return;
        b2Vec2 h = level->hero->body->GetPosition();
        // Body positions are in metres, while convertGameCoord() takes level points.
        wisp::Vec2 hero(h.x * kPointsPerMetre, h.y * kPointsPerMetre);
        presses.push_back({level->convertGameCoord({300, 200}), level->convertGameCoord(hero),
                           level->convertGameCoord({hero.x - 40, hero.y + 12})});
    });
    Session session(&file);
    runner_->play(session, 100000);
    ASSERT_FALSE(session.failed()) << session.failure();

    GameArea2D* level = runningLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->hero && level->hero->body);
    auto near = [](wisp::Vec2 a, wisp::Vec2 b) {
        return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
    };
    // Entry i here and in presses belong to the same gesture: 0 tap, 1 screen tap, 2 pull, 3
    // pinch, 4 two-finger tap.
    std::vector<wisp::InputEvent> began;
    for (const auto& e : seen.events)
        if (e.kind == wisp::InputKind::Began) began.push_back(e);
    ASSERT_EQ(began.size(), 5u);
    ASSERT_EQ(presses.size(), 5u);
    EXPECT_TRUE(near(began[0].touches[0].location, presses[0].tapPoint));
    EXPECT_TRUE(near(began[1].touches[0].location, {10, 20}));
    EXPECT_TRUE(near(began[2].touches[0].location, presses[2].hero));
    // The pull ends at hero + vector, in level points.
    const wisp::InputEvent* pullEnd = nullptr;
    // Takes the first release after the pull's press; the frame test skips those of the two taps,
    // and the null test keeps the later gestures' releases out.
    for (const auto& e : seen.events)
        if (e.kind == wisp::InputKind::Ended && e.frame > began[2].frame && !pullEnd) pullEnd = &e;
    ASSERT_NE(pullEnd, nullptr);
    EXPECT_TRUE(near(pullEnd->touches[0].location, presses[2].pullEnd));
    // The pinch: two fingers about its centre, 80 points apart, ending 140 apart.
    ASSERT_EQ(began[3].touches.size(), 2u);
    // The centre (200, 100) less and plus 40 in x gives the two starting points.
    EXPECT_TRUE(near(began[3].touches[0].location, {160, 100}));
    EXPECT_TRUE(near(began[3].touches[1].location, {240, 100}));
    // The two-finger tap: about the screen centre.
    ASSERT_EQ(began[4].touches.size(), 2u);
    EXPECT_FLOAT_EQ((began[4].touches[0].location.x + began[4].touches[1].location.x) / 2, 240);
    EXPECT_EQ(began[4].frame - began[3].frame,
              static_cast<uint64_t>(ScriptPlayer::kMoveFrames + ScriptPlayer::kTapFrames))
        << "a gesture ends before the next begins";
}

TEST_F(LevelSession, AConditionThatNeverComesTrueEndsWithATimeout) {
    ReplayFile file = script(
        "wobbet-script 1\n"
        "expect stopped=timeout\n"
        "wait 0.5\n"
        "wait until won max 1.5\n"
        "tap 1 1\n");
    start();
    Session session(&file);
    uint64_t ran = runner_->play(session, 100000);
    EXPECT_EQ(ran, 30u + 90u);
    EXPECT_EQ(session.failure(), "timed out waiting for won (line 4, after 1.5 s)");
    std::string line = session.closingLine(wisp::Director::shared().getFrameCount(), false);
    EXPECT_NE(line.find("frames=120 screen=level-1 outcome=none record-stars=0 stopped=timeout hash="),
              std::string::npos)
        << line;
}

TEST_F(LevelSession, ALevelPointWithNoLevelRunningStopsTheScript) {
    ReplayFile file = script("wobbet-script 1\ntap 100 100\n");
    runner_ = startScreenRunner(dir_);
    app_ = std::make_unique<GameApplication>();
    app_->setFirstScene([] { return startScene({StartPoint::Kind::Menu, 0}); });
    ASSERT_TRUE(runner_->launch(*app_));
    Session session(&file);
    EXPECT_EQ(runner_->play(session, 100000), 0u);
    EXPECT_NE(session.failure().find("line 2: \"tap 100 100\" uses level points but no level is running"),
              std::string::npos)
        << session.failure();
    EXPECT_NE(session.closingLine(0, false).find("screen=menu outcome=none record-stars=0 stopped=error"),
              std::string::npos);
}

TEST_F(LevelSession, APlayedScriptRunsHereWithItsSettingsAndMustMeetItsExpectLine) {
    TempDir scripts;
    std::ofstream(scripts.file("walk.script")) << "wobbet-script 1\n"
                                                  "start level 1\n"
                                                  "setting b level_01_AuthData_ 1\n"
                                                  "setting b level_01_AuthData__showInstruction 0\n"
                                                  "expect outcome=won hash=0123456789abcdef\n"
                                                  "wait until ready\n"
                                                  "tap 300 330\n"
                                                  "wait until near 300 330 10 max 10\n";
    ReplayFile file;
    std::string error;
    ASSERT_TRUE(
        parseReplayText("wobbet-script 1\n"
                        "wait 0.1\n"
                        "play walk.script\n"
                        "tap 1 1\n",
                        "test.script", &file, &error, scripts.path()))
        << error;
    start();
    Session session(&file);
    runner_->play(session, 100000);
    // Its settings are written as it starts, before the level reads them: no instruction stops the
    // walk, which runs; then its expect line (less the hash, which belongs to the file played alone)
    // does not hold, and nothing after the play line runs.
    const std::string failure = session.failure();
    EXPECT_EQ(failure.rfind("line 3: play walk.script: expected outcome=won, but frames=", 0), 0u) << failure;
    EXPECT_NE(failure.find("screen=level-1 outcome=none record-stars=0 stopped=end"), std::string::npos)
        << failure;
    GameArea2D* level = runningLevel();
    ASSERT_TRUE(level && level->hero);
    EXPECT_NEAR(level->hero->sprite->getPosition().x, 300, 10);
}

TEST_F(LevelSession, APlayedScriptsWaitsNameTheirFileAndItsStartIsWaitedFor) {
    struct Case {
        const char* played;
        const char* failure;
    } cases[] = {
        {"wobbet-script 1\nlimit 0.5\nwait until won\n",
         "timed out waiting for won (line 3 of p.script, after 0.5 s)"},
        // The start it names never comes: the wait is the play line's, with the playing file's limit.
        {"wobbet-script 1\nstart level 2\nwait until won\n",
         "timed out waiting for screen level-2 (line 3, after 1 s)"},
    };
    for (const Case& c : cases) {
        TempDir scripts;
        std::ofstream(scripts.file("p.script")) << c.played;
        ReplayFile file;
        std::string error;
        ASSERT_TRUE(parseReplayText("wobbet-script 1\nlimit 1\nplay p.script\n", "test.script", &file, &error,
                                    scripts.path()))
            << error;
        start();
        Session session(&file);
        runner_->play(session, 100000);
        EXPECT_EQ(session.failure(), c.failure);
        stop();
    }
}

// An expected token must equal a whole blank-separated word of the closing line. An empty list is
// met, and one missing token fails the lot even when the others match.
TEST(Expectations, EveryTokenMustAppearExactly) {
    const std::string line =
        "replay: frames=90 screen=level-1 outcome=won stars=3 score=410 stopped=end hash=00ff";
    struct Case {
        std::vector<std::string> expect;
        bool met;
    } cases[] = {
        {{}, true},
        {{"outcome=won"}, true},
        {{"outcome=won", "stars=3", "hash=00ff"}, true},
        {{"stars=2"}, false},
        {{"outcome=w"}, false},  // a part of a token is not the token
        {{"outcome=won", "screen=map-1"}, false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(meetsExpectations(c.expect, line, &why), c.met) << why;
    }
}
