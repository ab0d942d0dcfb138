// Every screen, each shot once it has settled:
//
//   screen_menu_*        the main menu
//   screen_theme_song_*, screen_concept_art_*   the two extras screens
//   screen_map_N_*       stage map N, 1 to 5
//   screen_level_N_*     level N, 1 to 51 as the stage maps count them (or those --levels asks
//                        for), after its front cover
#include "gallery.h"

#include "audio/audio_service.h"
#include "core/director.h"
#include "playback/screens.h"
#include "scenes/menu/concept_art.h"
#include "scenes/menu/theme_song.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// Frames until a screen's opening fade is over (a level's front cover stays 2.6 s and more,
// then fades); the desktop program's level screenshots wait as long.
constexpr int kSettleFrames = 300;

void shootScreen(Gallery& g, const std::string& name, wisp::Scene* scene, int frames) {
    if (!scene) {
        std::fprintf(stderr, "gallery: no screen for %s\n", name.c_str());
        ++g.failures;
        return;
    }
    wisp::Director::shared().replaceScene(scene);
    g.shoot("screen_" + name, {frames});
    wisp::audio().stopAllEffects();
}

}  // namespace

void shootScreens(Gallery& g, int firstLevel, int lastLevel) {
    using playback::StartPoint;
    shootScreen(g, "menu", playback::startScene({StartPoint::Kind::Menu, 0}), kSettleFrames);
    shootScreen(g, "theme_song", ThemeSong::scene(), kSettleFrames);
    shootScreen(g, "concept_art", ConceptArt::scene(), kSettleFrames);
    for (int map = 1; map <= 5; ++map)
        shootScreen(g, "map_" + std::to_string(map), playback::startScene({StartPoint::Kind::Map, map}),
                    kSettleFrames);
    for (int level = std::max(firstLevel, 1); level <= std::min(lastLevel, 51); ++level)
        shootScreen(g, "level_" + std::to_string(level),
                    playback::startScene({StartPoint::Kind::Level, level}), kSettleFrames);
    wisp::Director::shared().replaceScene(g.scene.get());
}
