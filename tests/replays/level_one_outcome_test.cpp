// Level 1 from the main menu as a player plays it, by the two scripts beside
// this file: PLAY, walk to level 1's stand, start it, then win or lose it. A
// win comes back to the stage map with the level's stars and score on the
// panel, level 2's stand open, the record in the settings file and the scores
// in the desktop host's records file; a loss starts level 1 again.
#include "core/director.h"
#include "desktop_game_test.h"
#include "playback/session.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "scenes/level/game_area_2d.h"
#include "scenes/map/stage_map_base.h"
#include "scenes/recipe_scene.h"

#include <cstdint>
#include <string>

namespace {

using desktop_game_test::fileText;
using desktop_game_test::kFramesPerSecond;

class LevelOneFromTheMenu : public desktop_game_test::DesktopGameTest {
protected:
    void SetUp() override {
        DesktopGameTest::SetUp();
        launch({playback::StartPoint::Kind::Menu, 0});
    }

    /// Plays a gesture script beside this file to its end; its closing line, or empty when it timed
    /// out, a gesture failed or its expectations do not hold.
    std::string play(const std::string& name) {
        playback::ReplayFile file;
        std::string error;
        if (!playback::loadReplayFile(std::string(WOBBET_REPLAY_DIR) + "/" + name, &file, &error)) {
            ADD_FAILURE() << error;
            return "";
        }
        // The script's settings, as the desktop program seeds them before a replay.
        auto& store = wisp::SettingsStore::shared();
        for (const auto& [key, entry] : file.header().settings) {
            if (entry.type == 'b')
                store.setBool(key, entry.text == "1");
            else if (entry.type == 'i')
                store.setInt(key, std::stoi(entry.text));
            else
                store.setString(key, entry.text);
        }
        playback::Session session(&file);
        runner_->play(session, 120 * kFramesPerSecond);
        const std::string line = session.closingLine(wisp::Director::shared().getFrameCount(), false);
        std::string why;
        if (session.failed()) ADD_FAILURE() << session.failure();
        if (!playback::meetsExpectations(file.header().expect, line, &why)) ADD_FAILURE() << why;
        return session.failed() || !why.empty() ? "" : line;
    }
};

TEST_F(LevelOneFromTheMenu, AWinShowsItsRecordOnTheMapAndOpensLevelTwo) {
    ASSERT_FALSE(play("level1_won_from_the_menu.script").empty());
    const progress::LevelRecordKeys one(1);
    const int score = progress::getInt(one.score);
    ASSERT_GT(score, 0);
    ASSERT_EQ(progress::getInt(one.stars), 3);
    runner_->runFrames(kFramesPerSecond);
    auto* map = dynamic_cast<LevelScene*>(runningRecipeScene());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->currentStand, 1);
    EXPECT_EQ(map->titleLabel->getString(), "Level 1. Give me back my ticket");
    EXPECT_NE(map->scoreLabel->getString().find("Score: " + std::to_string(score)), std::string::npos)
        << map->scoreLabel->getString();
    for (auto* shadow : map->starShadows) EXPECT_TRUE(shadow->isVisible());
    EXPECT_TRUE(map->standSelectable[static_cast<std::size_t>(map->lastStandWithTag(12))]);
    EXPECT_FALSE(map->standSelectable[static_cast<std::size_t>(map->lastStandWithTag(13))]);
    ASSERT_NE(map->recordsLabel, nullptr);
    EXPECT_EQ(map->recordsLabel->getString(),
              "Total score: " + std::to_string(score) + "    Achievements: 0 of 14");

    wisp::SettingsStore::shared().flush();
    const std::string settings = fileText(dir_.file("settings.txt"));
    EXPECT_NE(settings.find("i\tlevel_01_AuthData__score\t" + std::to_string(score) + "\n"),
              std::string::npos);
    EXPECT_NE(settings.find("i\tlevel_01_AuthData__stars\t3\n"), std::string::npos);
    EXPECT_NE(settings.find("b\tlevel_02_AuthData__lock\t1\n"), std::string::npos);
    ASSERT_TRUE(host_.flush());  // the records go to disk in the background
    const std::string records = fileText(platform::DesktopHost::recordsPath(dir_.path()));
    EXPECT_NE(records.find("score 1 " + std::to_string(score) + "\n"), std::string::npos) << records;
    EXPECT_NE(records.find("score 0 " + std::to_string(score) + "\n"), std::string::npos) << records;
}

TEST_F(LevelOneFromTheMenu, ALossStartsTheLevelAgain) {
    ASSERT_FALSE(play("level1_lost_starts_again.script").empty());
    GameArea2D* again = playback::runningLevel();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->outcome.kind, LevelOutcome::Kind::None);
    EXPECT_FALSE(again->playHalted);
    EXPECT_EQ(progress::getInt(progress::LevelRecordKeys(1).score), 0);
    EXPECT_FALSE(progress::getBool(progress::LevelRecordKeys(2).lock));
}

}  // namespace
