// Small screens for the tests: a RecipeScene that counts the virtual calls
// made on it.
#pragma once

#include "core/create.h"
#include "core/director.h"
#include "core/scene.h"
#include "scenes/recipe_scene.h"

namespace screen_test {

class CountingScreen : public RecipeScene {
public:
    static CountingScreen* create() {
        auto* s = new CountingScreen();
        return wisp::finishCreate(s, s->init());
    }
    void pause() override {
        ++pauses;
        RecipeScene::pause();
    }
    void applicationWillResignActive() override { ++resigns; }
    void fb_login_finished_start_game() override { ++loginsFinished; }

    int pauses = 0;
    int resigns = 0;
    int loginsFinished = 0;
};

/// Runs a fresh scene holding `screen` and returns the screen.
inline CountingScreen* showCountingScreen() {
    CountingScreen* screen = CountingScreen::create();
    wisp::Director::shared().runWithScene(RecipeScene::sceneWith(screen));
    return screen;
}

}  // namespace screen_test
