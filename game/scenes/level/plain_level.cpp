/*
 * Runs a level described by a Setup value: the constructor copies its settings into the base
 * class's fields, and runScene loads the named map before handing control to the base. The whole
 * Setup is kept because a restart builds a new scene from it.
 */
#include "scenes/level/plain_level.h"

#include "core/create.h"
#include "core/director.h"
#include "core/transition.h"
#include "scenes/start_scene.h"
#include "tmx/tile_map_node.h"

PlainLevel::PlainLevel(Setup setup) : setup_(std::move(setup)) {
    // Set in the constructor so that the values already hold when create calls init.
    levelNumber = setup_.levelNumber;
    hasFollower = setup_.hasFollower;
    hasBoss = setup_.hasBoss;
    extraMapChild = setup_.extraMapChild;
}

PlainLevel* PlainLevel::create(const Setup& setup) {
    auto* level = new PlainLevel(setup);
    return wisp::finishCreate(level, level->init());
}

wisp::Scene* PlainLevel::scene(const Setup& setup) { return sceneWith(create(setup)); }

void PlainLevel::runScene() {
    setTouchEnabled(false);
    tiledMap = wisp::TileMapNode::create(setup_.mapName);
    setTiledMapAntiAlias();
    setGameAreaSize();
    GameArea2D::runScene();
}

void PlainLevel::menu_restart() {
    GameArea2D::menu_restart();
    wisp::Director::shared().replaceScene(wisp::TransitionFade::create(0.7f, scene(setup_)));
}

void PlainLevel::menu_quit() {
    GameArea2D::menu_quit();
    wisp::Director::shared().replaceScene(wisp::TransitionFade::create(0.7f, StartScene::scene()));
}
