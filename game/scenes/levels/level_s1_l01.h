// Level_s1_l01: the first level of stage 1 (level number 6, record 1).
#pragma once

#include "scenes/level/game_area_2d.h"

class Level_s1_l01 : public GameArea2D {
public:
    static constexpr const char* kTileMap = "Tilemaps/Scene_1_free/z1_01.tmx";

    static Level_s1_l01* create();
    /// A fresh scene holding the level as its tag-0 layer.
    static wisp::Scene* scene();

    void runScene() override;
    void menu_restart() override;
    void menu_quit() override;

protected:
    Level_s1_l01();
};
