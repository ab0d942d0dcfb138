// PlainLevel: a level class for any level number on a given map, used until
// the level catalogue exists (the desktop program's --level option and the
// level-scene tests). Restart starts it again; quit goes to the start screen.
#pragma once

#include "scenes/level/game_area_2d.h"

#include <string>

class PlainLevel : public GameArea2D {
public:
    /// The small meadow map built with the game.
    static constexpr const char* kDefaultMap = "Tilemaps/test/plain_level.tmx";

    struct Setup {
        int levelNumber = 6;
        std::string mapName = kDefaultMap;
        bool hasFollower = false;
        bool hasBoss = false;
        bool extraMapChild = false;
    };

    static PlainLevel* create(const Setup& setup);
    /// A fresh scene holding the level as its tag-0 layer.
    static wisp::Scene* scene(const Setup& setup);

    void runScene() override;
    void menu_restart() override;
    void menu_quit() override;

protected:
    explicit PlainLevel(Setup setup);
    Setup setup_;
};
