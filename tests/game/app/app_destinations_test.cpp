// The application sends the stage-map and level destinations to the real screens.
#include "app/game_application.h"
#include "backend/headless_runner.h"
#include "core/scene.h"
#include "scenes/catalogue/level_classes.h"
#include "scenes/map/stage_maps.h"
#include "scenes/navigation.h"

#include <gtest/gtest.h>

namespace {

TEST(AppDestinations, StageMapsAndLevelsAreTheCataloguesScreens) {
    wisp::HeadlessOptions options;
    options.quiet = true;
    wisp::HeadlessRunner runner(options);
    GameApplication app;
    app.setFirstScene([] { return wisp::Scene::create(); });
    ASSERT_TRUE(runner.launch(app));

    // These scenes are never run, so the director does not hold them; the RefPtr keeps each alive
    // while it is looked at.
    wisp::RefPtr<wisp::Scene> map = navigation::stageMapScene(4);
    ASSERT_NE(map, nullptr);
    EXPECT_NE(dynamic_cast<LevelScene4*>(map->getChildByTag(0)), nullptr);
    wisp::RefPtr<wisp::Scene> level = navigation::levelScene(18);
    ASSERT_NE(level, nullptr);
    EXPECT_NE(dynamic_cast<Level_s2_l03*>(level->getChildByTag(0)), nullptr);
    // The catalogue has no screen for 6 or 57, and an unknown number gives null.
    EXPECT_EQ(navigation::stageMapScene(6), nullptr);
    EXPECT_EQ(navigation::levelScene(57), nullptr);
    runner.shutDown();
    // The destinations are shared by the whole process, so they are emptied for the tests that
    // follow.
    navigation::install({});
}

}  // namespace
