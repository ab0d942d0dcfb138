/*
 * Plays level number 6 on one fixed map. The number is set in the constructor, before create calls
 * init, and runScene loads the map before the base takes over. Restart and quit let the base act
 * first, then fade to a new scene over 0.7 s.
 */
#include "scenes/levels/level_s1_l01.h"

#include "core/create.h"
#include "core/director.h"
#include "core/transition.h"
#include "scenes/start_scene.h"
#include "tmx/tile_map_node.h"

Level_s1_l01::Level_s1_l01() { levelNumber = 6; }

Level_s1_l01* Level_s1_l01::create() {
    auto* level = new Level_s1_l01();
    return wisp::finishCreate(level, level->init());
}

wisp::Scene* Level_s1_l01::scene() { return sceneWith(create()); }

void Level_s1_l01::runScene() {
    setTouchEnabled(false);
    tiledMap = wisp::TileMapNode::create(kTileMap);
    setTiledMapAntiAlias();
    setGameAreaSize();
    GameArea2D::runScene();
}

void Level_s1_l01::menu_restart() {
    GameArea2D::menu_restart();
    wisp::Director::shared().replaceScene(wisp::TransitionFade::create(0.7f, scene()));
}

void Level_s1_l01::menu_quit() {
    GameArea2D::menu_quit();
    // Stage 1's map is not there yet; the start screen stands in for it.
    wisp::Director::shared().replaceScene(wisp::TransitionFade::create(0.7f, StartScene::scene()));
}
