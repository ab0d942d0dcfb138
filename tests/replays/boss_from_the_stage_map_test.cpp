// The boss level as a player reaches it, by the script beside this file: on the stage-4 map the
// boss stand starts it with the boss movie asked of the host, and the win leads to the stage-1
// map, which takes the boss as beaten: its movie is asked for and "Unlock-Boss" is kept.
#include "app/game_application.h"
#include "backend/headless_runner.h"
#include "core/director.h"
#include "desktop/desktop_host.h"
#include "io/settings_store.h"
#include "platform/host.h"
#include "playback/screens.h"
#include "playback/session.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "scenes/map/stage_map_base.h"
#include "scenes/recipe_scene.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFramesPerSecond = 60;
constexpr const char* kScript = "boss_won_from_the_stage_map.script";

// Records every video the game asks the desktop host for.
class WatchedHost : public platform::DesktopHost {
public:
    using platform::DesktopHost::DesktopHost;
    void playVideo(int video, int mode) override {
        asked.push_back(video);
        platform::DesktopHost::playVideo(video, mode);
    }
    std::vector<int> asked;
};

class BossFromTheStageMap : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(playback::loadReplayFile(std::string(WOBBET_REPLAY_DIR) + "/" + kScript, &file_, &error))
            << error;
        // The script's own settings, as the desktop program seeds its private settings file.
        const std::string path = dir_.file("settings.txt");
        std::ofstream(path, std::ios::binary) << wisp::formatSettingsText(file_.header().settings);
        wisp::SettingsStore::shared().setPath(path);

        playback::StartPoint start;
        ASSERT_TRUE(playback::parseStart(file_.header().start, &start, &error)) << error;
        wisp::HeadlessOptions options;
        options.quiet = true;
        options.render = false;
        options.seed = file_.header().seed;
        runner_ = std::make_unique<wisp::HeadlessRunner>(options);
        app_.setFrameHook([this](float dt) { host_.update(dt); });
        app_.setFirstScene([start] { return playback::startScene(start); });
        ASSERT_TRUE(runner_->launch(app_));
    }
    void TearDown() override {
        runner_->shutDown();
        runner_.reset();
    }

    TempDir dir_;
    WatchedHost host_{dir_.path()};
    platform::ScopedHost installedHost_{&host_};
    std::unique_ptr<wisp::HeadlessRunner> runner_;
    GameApplication app_;
    playback::ReplayFile file_;
};

TEST_F(BossFromTheStageMap, TheBossStandsMovieTheWinAndTheStageOneMapThatTakesTheBossAsBeaten) {
    playback::Session session(&file_);
    runner_->play(session, 180 * kFramesPerSecond);
    ASSERT_FALSE(session.failed()) << session.failure();
    const std::string line = session.closingLine(wisp::Director::shared().getFrameCount(), false);
    std::string why;
    ASSERT_TRUE(playback::meetsExpectations(file_.header().expect, line, &why)) << why << "\n" << line;

    // Movie 1 before the boss level, then the stage-1 map's movie of the beaten boss.
    ASSERT_EQ(host_.asked.size(), 2u);
    EXPECT_EQ(host_.asked[0], 1);
    EXPECT_EQ(host_.asked[1], 13);

    namespace key = progress::key;
    EXPECT_TRUE(progress::getBool(key::VideoBoss));
    // The script ends once the map takes touches, after its movie: that movie's end was handled as
    // the beaten boss's (the flag the win set is used up, the credits are marked due).
    EXPECT_FALSE(progress::getBool(key::IsFromBossComplete));
    EXPECT_TRUE(progress::getBool(key::VideoCredit));
    EXPECT_TRUE(progress::getBool(key::UnlockBoss));
    const progress::LevelRecordKeys boss(41);
    EXPECT_EQ(progress::getInt(boss.stars), 3);
    EXPECT_GT(progress::getInt(boss.score), 0);
    EXPECT_TRUE(progress::getBool(progress::LevelRecordKeys(42).lock)) << "the first bonus level opens";
    EXPECT_NE(dynamic_cast<LevelScene*>(runningRecipeScene()), nullptr);
}

}  // namespace
