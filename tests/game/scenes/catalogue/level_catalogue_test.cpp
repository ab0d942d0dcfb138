// The level catalogue: the table's numbers and flags, where each class's
// menu leads, and a level whose map is not there yet.
#include "stagemap_fixture.h"

#include "render/sprite_frame.h"
#include "render/texture.h"
#include "scenes/catalogue/level_classes.h"

#include <deque>
#include <set>

namespace stagemap_test {
namespace {

// Level numbers run from 6 to 56 and records from 1 to 51, so a record is its level number less 5.
// The class name is taken apart and the other columns are checked against it: "Level_s4_l11" has
// its stage digit at index 7 and its place from index 10, which gives the map
// "Tilemaps/Scene_4/z4_11.tmx".
TEST(LevelCatalogue, NumbersRecordsAndFlagsFollowTheStages) {
    const auto& rows = levelCatalogue();
    std::set<std::string> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& r = rows[i];
        SCOPED_TRACE(r.className);
        EXPECT_EQ(r.levelNumber, 6 + static_cast<int>(i));
        EXPECT_EQ(r.record(), 1 + static_cast<int>(i));
        // Compares addresses, so the lookup must return the catalogue's own row and not a copy
        // with equal values.
        EXPECT_EQ(levelRow(r.levelNumber), &r);
        names.insert(r.className);

        const int place = std::stoi(std::string(r.className).substr(10));
        EXPECT_EQ(std::string(r.className).substr(0, 7), "Level_s");
        EXPECT_EQ(r.className[7] - '0', r.stage);
        char map[64];
        std::snprintf(map, sizeof map, "Tilemaps/Scene_%s/z%d_%02d.tmx",
                      r.stage == 1 ? "1_free" : std::to_string(r.stage).c_str(), r.stage, place);
        EXPECT_STREQ(r.tileMap, map);

        const bool follower = r.stage != 1 && std::string(r.className) != "Level_s2_l03";
        EXPECT_EQ(r.hasFollower, follower);
        EXPECT_EQ(r.extraMapChild, r.stage == 3);
        EXPECT_EQ(r.hasBoss, std::string(r.className) == "Level_s4_l11");
    }
    // The set drops duplicates, so 51 entries mean that there are 51 rows and no two share a class
    // name. The numbers 5 and 57 lie just outside the range and must give null.
    EXPECT_EQ(names.size(), 51u);
    EXPECT_EQ(levelRow(5), nullptr);
    EXPECT_EQ(levelRow(57), nullptr);
    EXPECT_STREQ(levelRow(46)->className, "Level_s4_l11");
    EXPECT_STREQ(levelRow(46)->completionKey, key::IsFromBossComplete);
    EXPECT_STREQ(levelRow(56)->completionKey, key::IsFromBonusComplete);
    // Each stage's first and last place, by stand counts 10, 10, 10, 11, 10.
    for (auto [n, name] :
         {std::pair{15, "Level_s1_l10"}, {16, "Level_s2_l01"}, {36, "Level_s4_l01"}, {47, "Level_s5_l01"}})
        EXPECT_STREQ(levelRow(n)->className, name);
}

// These checks are made by the compiler. The classes must be distinct types because the tests
// below recognise a level by dynamic_cast to its class.
TEST(LevelCatalogue, EachClassIsItsOwnTypeOverItsRow) {
    static_assert(Level_s1_l01::kLevelNumber == 6);
    static_assert(Level_s4_l11::kLevelNumber == 46);
    static_assert(Level_s5_l10::kLevelNumber == 56);
    static_assert(!std::is_same_v<Level_s2_l03, Level_s2_l04>);
}

class LevelLeaving : public StageMapTest {
protected:
    /// Shows the level and runs until its map has been asked for (missing maps too).
    template <class Level>
    Level* start() {
        // The level is looked up in the scene before it runs and belongs to that scene, so the
        // returned pointer is good only while the scene lives. The check is an EXPECT because
        // ASSERT cannot be used in a function that returns a value; callers must test for null
        // themselves.
        wisp::Scene* scene = Level::scene();
        auto* level = dynamic_cast<Level*>(scene->getChildByTag(0));
        EXPECT_NE(level, nullptr);
        wisp::Director::shared().runWithScene(scene);
        runner_->runFrames(90);  // runScene comes 1.2 s in
        return level;
    }
};

// A level class over a row of the test's own, to point a stage at any map.
class RowLevel : public CatalogueLevel {
public:
    // The row is passed on by reference and the callers give it static storage, so it outlives the
    // level made from it.
    static wisp::Scene* sceneFor(const LevelRow& row) {
        auto* level = new RowLevel(row);
        return RecipeScene::sceneWith(wisp::finishCreate(level, level->init()));
    }

private:
    explicit RowLevel(const LevelRow& row) : CatalogueLevel(row) {}
    // A RowLevel has no scene to offer for a new copy of itself, so these tests leave it through
    // the quit methods and use a real level class for restarts.
    wisp::Scene* freshScene() const override { return nullptr; }
};

// The real row of a level on level 1's map, for levels whose own maps are not made yet.
class RowLeaving : public LevelLeaving {
protected:
    CatalogueLevel* startRow(int levelNumber) {
        // Rows handed to earlier levels must keep their address. Adding to the end of a deque does
        // not move its elements, whereas a vector could reallocate them. Only the map path is
        // replaced in the copy, so stage, flags and completion key are those of the real level.
        static std::deque<LevelRow> rows;
        rows.push_back(*levelRow(levelNumber));
        rows.back().tileMap = "Tilemaps/Scene_1_free/z1_01.tmx";
        wisp::Director::shared().runWithScene(RowLevel::sceneFor(rows.back()));
        runner_->runFrames(90);
        return dynamic_cast<CatalogueLevel*>(wisp::Director::shared().getRunningScene()->getChildByTag(0));
    }
};

TEST_F(LevelLeaving, QuitLeadsToTheStageMapOfTheRow) {
    static const LevelRow row{"Level_s2_l03", 2,     18,    "Tilemaps/Scene_1_free/z1_01.tmx",
                              false,          false, false, nullptr};
    wisp::Director::shared().runWithScene(RowLevel::sceneFor(row));
    runner_->runFrames(90);
    auto* level = dynamic_cast<RowLevel*>(wisp::Director::shared().getRunningScene()->getChildByTag(0));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->levelNumber, 18);
    EXPECT_FALSE(level->hasFollower);
    EXPECT_NE(level->tiledMap, nullptr);
    // A level whose map loads must not go anywhere by itself, so that the entry seen after
    // menu_quit comes from that call.
    EXPECT_TRUE(went_.empty());
    level->menu_quit();
    EXPECT_EQ(went_, std::vector<std::string>{"map 2"});
}

TEST_F(LevelLeaving, ALevelWhoseMapIsMissingSaysWhichAndGoesBackToItsStageMap) {
    static const LevelRow row{"Level_s3_l04", 3,    29,    "Tilemaps/Scene_3/no_such_map.tmx",
                              true,           true, false, nullptr};
    wisp::Director::shared().runWithScene(RowLevel::sceneFor(row));
    // No menu method is called here: running the frames is enough for the level to find its map
    // missing, log the path and return to the stage map of its row, 3.
    runner_->runFrames(90);
    EXPECT_TRUE(runner_->log().contains(
        "Level_s3_l04: tile map Tilemaps/Scene_3/no_such_map.tmx could not be loaded; back to stage map 3"));
    EXPECT_EQ(went_, std::vector<std::string>{"map 3"});
}

// Both ways out are taken on the same level and went_ keeps their order: quitting uses the row's
// stage, 4, and winning goes to 1. The boss key must be set and the bonus key must not, since each
// row names its own completion key.
TEST_F(RowLeaving, TheBossLevelsMenuQuitsToStageFourButWinningLeadsToStageOne) {
    auto* level = startRow(46);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->hasBoss);
    level->menu_quit();
    level->menu_quit_level_1();
    EXPECT_EQ(went_, (std::vector<std::string>{"map 4", "map 1"}));
    EXPECT_TRUE(progress::getBool(key::IsFromBossComplete));
    EXPECT_FALSE(progress::getBool(key::IsFromBonusComplete));
}

TEST_F(RowLeaving, WinningTheLastBonusLevelLeadsToStageOne) {
    auto* level = startRow(56);
    ASSERT_NE(level, nullptr);
    level->menu_quit_level_1();
    EXPECT_EQ(went_, std::vector<std::string>{"map 1"});
    EXPECT_TRUE(progress::getBool(key::IsFromBonusComplete));
}

// The cast shows that the running level has the same class, and the differing pointers show that
// it is another object. After the restart the old pointer is only compared, not followed.
TEST_F(LevelLeaving, RestartBuildsANewLevelOfTheSameClass) {
    auto* level = start<Level_s1_l01>();
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->tiledMap, nullptr);
    level->menu_restart();
    runner_->runFrames(60);
    auto* again = dynamic_cast<Level_s1_l01*>(wisp::Director::shared().getRunningScene()->getChildByTag(0));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, level);
}

// A quit leaves through the stage map alone: no fresh copy of the level is built and thrown away,
// which would take the shared sheets with it while the leaving level, still fading, draws its stars.
TEST_F(LevelLeaving, QuittingKeepsTheSheetsTheLeavingLevelStillDraws) {
    const struct {
        const char* name;
        void (GameArea2D::*leave)();
    } cases[] = {{"menu_quit", &GameArea2D::menu_quit},
                 {"menu_quit_level_1", &GameArea2D::menu_quit_level_1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list must be emptied on each round, or the second way out would be compared with the
        // entries of both.
        went_.clear();
        auto* level = start<Level_s1_l01>();
        ASSERT_NE(level, nullptr);
        // Without stars on the level, the checks on their frame and on the log would prove little
        // about what the fading level draws.
        ASSERT_FALSE(level->stars.empty());
        (level->*c.leave)();
        runner_->runFrames(20);  // the fade is still on its way out of the level
        EXPECT_EQ(went_, std::vector<std::string>{"map 1"});
        EXPECT_TRUE(wisp::SpriteFrameCache::shared().hasSpriteFrame("stars_00000.png"));
        EXPECT_FALSE(runner_->log().contains("no frame named"));
    }
}

TEST_F(LevelLeaving, ALevelReadsItsArtAheadUnderItsCoverAndARestartDecodesNothingAgain) {
    wisp::SpriteFrameCache::shared().removeAll();
    auto& textures = wisp::TextureCache::shared();
    textures.removeAll();
    const std::string heroSheet = "SpriteSheet/char_set1_spritesheet.png";

    auto* level = start<Level_s1_l01>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->hero, nullptr);
    EXPECT_EQ(textures.prefetchedCount(), 0u) << "read ahead but never used";
    // Holding a reference keeps this texture alive, so its address cannot be reused. The equal
    // pointer after the restart then proves that the cache still has the same texture and has not
    // decoded another.
    wisp::RefPtr<wisp::Texture> heroTexture(textures.find(heroSheet));
    ASSERT_NE(heroTexture, nullptr);
    const std::size_t bytes = textures.bytesHeld();

    level->menu_restart();
    EXPECT_EQ(textures.prefetchedCount(), 0u) << "the new level read again what the cache holds";
    // The first 60 frames bring in the restarted level, as in the restart test, and 90 more carry
    // it past its own start. An equal byte count then shows that no sheet was added to the cache.
    runner_->runFrames(60 + 90);
    auto* again = dynamic_cast<Level_s1_l01*>(wisp::Director::shared().getRunningScene()->getChildByTag(0));
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->hero, nullptr);
    EXPECT_EQ(textures.find(heroSheet), heroTexture.get());
    EXPECT_EQ(textures.bytesHeld(), bytes);
}

TEST_F(LevelLeaving, ALevelStartedWithEmptyCachesReadsItsSheetsAhead) {
    wisp::SpriteFrameCache::shared().removeAll();
    wisp::TextureCache::shared().removeAll();
    // The scene is built but not run, so what was read ahead is still waiting to be used and can
    // be counted. The count must exceed the shared sheets by at least three. Releasing the scene
    // and dropping the unused textures leaves nothing waiting for the next test.
    wisp::RefPtr<wisp::Scene> scene(Level_s1_l01::scene());
    // The map's tiles, the sheets every level loads, the hero's and the enemies'.
    EXPECT_GT(wisp::TextureCache::shared().prefetchedCount(), GameArea2D::levelSheets().size() + 2);
    scene = nullptr;
    wisp::TextureCache::shared().dropPrefetched();
}

}  // namespace
}  // namespace stagemap_test
