// The bonus stage's last level, won by its solution beside the level sources: the win goes back
// to stage 1's map with the bonus stage marked completed, and the bonus stage's fans achievement
// comes only when all ten bonus records were won after their instructions had been seen.
#include "core/director.h"
#include "desktop_game_test.h"
#include "playback/session.h"
#include "progress/keys.h"
#include "progress/store.h"

#include <string>

namespace {

namespace key = progress::key;
using desktop_game_test::fileText;
using desktop_game_test::kFramesPerSecond;

constexpr int kLastBonusRecord = 51;

struct LastBonusCase {
    const char* name;
    int stillFans;        // a bonus record won only on its first play (fans flag still set); 0: none
    bool lastSeenBefore;  // the last bonus level's instructions were seen on an earlier play
    bool earnsFans;
};

void seedRecord(int n, bool won, bool fans, bool showInstruction) {
    const progress::LevelRecordKeys r(n);
    progress::setBool(r.base, true);
    progress::setBool(r.lock, true);
    progress::setInt(r.stars, won ? 3 : 0);
    progress::setInt(r.score, won ? 56000 : 0);
    progress::setBool(r.fansLock, fans);
    progress::setBool(r.showInstruction, showInstruction);
}

class LastBonusLevel : public desktop_game_test::DesktopGameTest,
                       public ::testing::WithParamInterface<LastBonusCase> {
protected:
    void SetUp() override {
        const LastBonusCase& c = GetParam();
        DesktopGameTest::SetUp();
        progress::setBool(key::StoreInitialised, true);
        progress::setBool(key::VideoIntro, true);
        progress::setBool(key::UnlockBonus, true);
        for (int n = 1; n < kLastBonusRecord; ++n) seedRecord(n, true, n == c.stillFans, false);
        seedRecord(kLastBonusRecord, false, true, !c.lastSeenBefore);
        launch({playback::StartPoint::Kind::Level, kLastBonusRecord});
    }

    /// Plays the last bonus level's solution (its gestures; the store is seeded above) to its end.
    std::string play() {
        playback::ReplayFile file;
        std::string error;
        if (!playback::loadReplayFile(std::string(WOBBET_SOLUTION_DIR) + "/z5_10.script", &file, &error)) {
            ADD_FAILURE() << error;
            return "";
        }
        playback::Session session(&file);
        runner_->play(session, 180 * kFramesPerSecond);
        if (session.failed()) ADD_FAILURE() << session.failure();
        return session.closingLine(wisp::Director::shared().getFrameCount(), false);
    }
};

TEST_P(LastBonusLevel, AWinCompletesTheBonusStageOnStageOnesMap) {
    const LastBonusCase& c = GetParam();
    const std::string line = play();
    EXPECT_NE(line.find("outcome=won stars=3"), std::string::npos) << line;
    // The win's delay, the fade, and the movie the map plays; the host's clock runs on while the
    // game waits for the movie's end (which clears the flag), as the desktop program's loop does.
    // The replay's relay has gone with its session: the host speaks to the application again.
    platform::ScopedHostCallbacks callbacks(&app_);
    for (int i = 0; i < 10 * kFramesPerSecond; ++i) {
        runner_->runFrames(1);
        host_.update(1.0f / kFramesPerSecond);
    }
    EXPECT_EQ(playback::runningScreenName(), "map-1");
    EXPECT_TRUE(progress::getBool(key::CompletedBonus));
    EXPECT_FALSE(progress::getBool(key::IsFromBonusComplete));
    EXPECT_EQ(progress::getBool(progress::LevelRecordKeys(kLastBonusRecord).fansLock), !c.lastSeenBefore);
    ASSERT_TRUE(host_.flush());  // the records go to disk in the background
    const std::string records = fileText(platform::DesktopHost::recordsPath(dir_.path()));
    EXPECT_EQ(records.find("achievement 13\n") != std::string::npos, c.earnsFans) << records;
    EXPECT_NE(records.find("score 6 "), std::string::npos) << records;
}

INSTANTIATE_TEST_SUITE_P(Cases, LastBonusLevel,
                         ::testing::Values(LastBonusCase{"AllTenWonAfterTheirInstructions", 0, true, true},
                                           LastBonusCase{"OneEarlierBonusLevelWonOnlyOnce", 45, true, false},
                                           LastBonusCase{"TheLastLevelsFirstPlay", 0, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
