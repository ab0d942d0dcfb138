// StartScene: the first screen until the main menu exists. It shows the
// title art (when the assets have it) and one line telling the player how
// to open a level from the command line.
#pragma once

#include "scenes/recipe_scene.h"

class StartScene : public RecipeScene {
public:
    /// The line shown under the title.
    static constexpr const char* kHint = "Start a level with --level N (1 to 51)";

    static StartScene* create();
    /// A fresh scene holding a StartScene as its tag-0 layer.
    static wisp::Scene* scene();

    void runScene() override;

protected:
    StartScene() = default;
};
