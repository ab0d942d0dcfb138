// Level 1 on screen: built from its real map, the cover gone, the hero and
// the stars drawn where their bodies are.
#include "builders_fixture.h"

#include "progress/keys.h"
#include "progress/store.h"
#include "scenes/catalogue/level_s1_l01.h"

#include <cstdlib>

namespace builders_test {
namespace {

/// Where a map child's animated picture is on the screen (design points).
wisp::Vec2 onScreen(GameArea2D& level, wisp::Node* root) {
    wisp::Node* picture = root->getChildByTag(0);
    return level.tiledMap->convertToWorldSpace(root->getPosition() + picture->getPosition());
}

/// The pixel at `root`'s picture with and without it drawn.
std::pair<wisp::Color4B, wisp::Color4B> withAndWithout(wisp::HeadlessRunner& runner, GameArea2D& level,
                                                       wisp::Node* root) {
    runner.runFrames(1);
    wisp::Vec2 at = onScreen(level, root);
    wisp::Color4B with = runner.pixelAt(at);
    root->setVisible(false);
    runner.runFrames(1);
    wisp::Color4B without = runner.pixelAt(onScreen(level, root));
    root->setVisible(true);
    return {with, without};
}

class LevelOne : public BuilderTest {};

TEST_F(LevelOne, ShowsTheHeroEnemiesStarsAndFixturesOnceTheCoverHasFaded) {
    ASSERT_TRUE(runner_->hasDevice()) << runner_->error();
    progress::setBool(progress::LevelRecordKeys(1).base, true);  // played before: no instruction over it
    wisp::Scene* scene = Level_s1_l01::scene();
    auto* level = dynamic_cast<Level_s1_l01*>(scene->getChildByTag(0));
    ASSERT_NE(level, nullptr);
    show(scene);
    EXPECT_EQ(level->levelNumber, 6);
    // Built at 1.2 s; the cover waits 2.6 s and fades for 0.4 s.
    runner_->runFrames(static_cast<int>(4.4f * 60));
    EXPECT_EQ(level->frontCover->getOpacity(), 0);

    ASSERT_NE(level->hero, nullptr);
    EXPECT_EQ(level->enemies.size(), 1u);
    EXPECT_EQ(level->stars.size(), 3u);
    EXPECT_EQ(level->gates.size(), 1u);
    EXPECT_EQ(level->gatePlates.size(), 1u);
    EXPECT_EQ(level->traps.size(), 1u);
    EXPECT_FALSE(level->walls.empty());
    EXPECT_FALSE(level->seaAreas.empty());

    if (const char* dir = std::getenv("WOBBET_SHOTS"))
        runner_->screenshot(std::string(dir) + "/level_one.png");
    auto [heroWith, heroWithout] = withAndWithout(*runner_, *level, level->hero->sprite);
    EXPECT_NE(heroWith, heroWithout) << "the hero is not drawn at his body";
    // The star in the open meadow, away from the hero.
    auto [starWith, starWithout] = withAndWithout(*runner_, *level, level->stars[0]->sprite);
    EXPECT_NE(starWith, starWithout) << "the star is not drawn at its body";
}

}  // namespace
}  // namespace builders_test
