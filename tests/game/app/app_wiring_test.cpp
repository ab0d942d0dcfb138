// The application as a host starts it: the menu first, its play button into
// the real stage map, and the map's way back into a fresh menu.
#include "menu_fixture.h"

#include "app/game_application.h"
#include "core/scene.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "scenes/map/stage_map_base.h"

namespace menu_test {
namespace {

namespace key = progress::key;

class AppWiring : public MenuTest {
protected:
    GameApplication app_;
};

TEST_F(AppWiring, LaunchShowsTheMenuWhosePlayButtonOpensTheStageMap) {
    progress::setBool(key::SkipPlayLogo, true);  // launch clears it: the logos still play
    ASSERT_TRUE(runner_->launch(app_));
    runner_->runFrames(1);
    auto* menu = dynamic_cast<MenuScene*>(runningRecipeScene());
    ASSERT_NE(menu, nullptr);
    runSeconds(15.0f);
    EXPECT_EQ(menu->getLogoStep(), MenuScene::kMenuBuiltStep);
    runSeconds(1.0f);
    tap({240, 66});
    runSeconds(0.8f);
    EXPECT_NE(dynamic_cast<LevelScene*>(runningRecipeScene()), nullptr);

    // Every way back builds a new menu.
    wisp::Scene* back = navigation::menuScene();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(dynamic_cast<MenuScene*>(back->getChildByTag(0)), nullptr);
}

}  // namespace
}  // namespace menu_test
