/*
 * Holds one replaceable set of screen factories and checks at each call whether the wanted one is
 * installed.
 */
#include "scenes/navigation.h"

#include "scenes/start_scene.h"

namespace navigation {

namespace {
// Built on first use, so install works however early it is called.
Destinations& installed() {
    static Destinations d;
    return d;
}
}  // namespace

void install(Destinations destinations) { installed() = std::move(destinations); }

wisp::Scene* menuScene() { return installed().menu ? installed().menu() : StartScene::scene(); }

wisp::Scene* stageMapScene(int stage) {
    return installed().stageMap ? installed().stageMap(stage) : StartScene::scene();
}

wisp::Scene* levelScene(int levelNumber) {
    return installed().level ? installed().level(levelNumber) : StartScene::scene();
}

}  // namespace navigation
