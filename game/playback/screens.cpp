/*
 * Reads and writes the text form of a session's first screen, builds the scene for it, and answers
 * questions about the screen now running. The queries look at the director's running scene afresh
 * on each call and find the screen as that scene's child with tag 0. They tell screens apart by
 * dynamic_cast, so a missing scene, a fade or another kind of screen comes out as null or false.
 * Level numbers here count from 1, and are shifted by kFirstLevelNumber where the game's own
 * numbering is needed.
 */
#include "playback/screens.h"

#include "core/director.h"
#include "core/scene.h"
#include "io/settings_store.h"
#include "objects/game_actor.h"
#include "platform/video_platform.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "replay/input_journal.h"
#include "scenes/catalogue/level_catalogue.h"
#include "scenes/level/game_area_2d.h"
#include "scenes/map/stage_map_base.h"
#include "scenes/map/stage_maps.h"
#include "scenes/menu/menu_scene.h"
#include "scenes/recipe_scene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace playback {

// Writes `out` only on success and `error` only on failure. The word count is part of each match,
// so "menu 2" or a bare "map" falls through to the unknown-start message.
bool parseStart(std::string_view text, StartPoint* out, std::string* error) {
    auto words = wisp::splitWords(text);
    uint64_t n = 0;
    if (words.size() == 1 && words[0] == "boot") {
        *out = {StartPoint::Kind::Boot, 0};
        return true;
    }
    if (words.size() == 1 && words[0] == "menu") {
        *out = {StartPoint::Kind::Menu, 0};
        return true;
    }
    if (words.size() == 2 && words[0] == "map") {
        // The range is checked on the 64-bit value before it is narrowed to int, so 4294967297 is
        // refused instead of turning into 1.
        if (!wisp::parseUnsigned(words[1], &n) || n < 1 || n > 5) {
            *error = "map takes a stage map from 1 to 5";
            return false;
        }
        *out = {StartPoint::Kind::Map, static_cast<int>(n)};
        return true;
    }
    if (words.size() == 2 && words[0] == "level") {
        if (!wisp::parseUnsigned(words[1], &n) || n < 1 || n > 51) {
            *error = "level takes a level from 1 to 51";
            return false;
        }
        *out = {StartPoint::Kind::Level, static_cast<int>(n)};
        return true;
    }
    *error = "unknown start \"" + std::string(text) + "\" (boot, menu, map N or level N)";
    return false;
}

std::string startText(const StartPoint& s) {
    switch (s.kind) {
        case StartPoint::Kind::Boot:
            return "boot";
        case StartPoint::Kind::Menu:
            return "menu";
        case StartPoint::Kind::Map:
            return "map " + std::to_string(s.number);
        case StartPoint::Kind::Level:
            return "level " + std::to_string(s.number);
    }
    // Reached only by a kind outside the enum's four values.
    return "boot";
}

wisp::Scene* startScene(const StartPoint& s) {
    switch (s.kind) {
        case StartPoint::Kind::Boot:
            return nullptr;
        case StartPoint::Kind::Menu:
            // The menu itself, not the logos before it.
            progress::setBool(progress::key::SkipPlayLogo, true);
            return MenuScene::scene();
        case StartPoint::Kind::Map:
            return stageMapSceneFor(s.number);
        case StartPoint::Kind::Level:
            // Level 1 gives kFirstLevelNumber itself and level 51 gives kFirstLevelNumber + 50;
            // runningScreenName does the reverse sum.
            return levelSceneFor(s.number + kFirstLevelNumber - 1);
    }
    return nullptr;
}

namespace {

// Null both without a running scene and for a scene that has no child tagged 0. A caller that must
// tell the two apart, like runningScreenName, asks for the scene first.
wisp::Node* runningScreen() {
    wisp::Scene* scene = wisp::Director::shared().getRunningScene();
    return scene ? scene->getChildByTag(0) : nullptr;
}

std::string className(const wisp::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer must be released with free,
    // not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    // The text is copied into the returned string before `name` frees it. If demangling fails, the
    // mangled name is given.
    return status == 0 && name ? name.get() : mangled;
}

}  // namespace

GameArea2D* runningLevel() { return dynamic_cast<GameArea2D*>(runningScreen()); }

std::string runningScreenName() {
    wisp::Scene* scene = wisp::Director::shared().getRunningScene();
    if (!scene) return "none";
    wisp::Node* screen = runningScreen();
    if (!screen) return "transition";
    if (auto* level = dynamic_cast<GameArea2D*>(screen))
        return "level-" + std::to_string(level->levelNumber - kFirstLevelNumber + 1);
    if (auto* map = dynamic_cast<LevelScene*>(screen)) return "map-" + std::to_string(map->stage);
    if (dynamic_cast<MenuScene*>(screen)) return "menu";
    return className(*screen);
}

LevelScene* runningStageMap() { return dynamic_cast<LevelScene*>(runningScreen()); }

bool runningMapIdle() {
    LevelScene* map = runningStageMap();
    // The null checks on hero, label and button must come first, as everything below dereferences
    // them.
    if (!map || !map->isTouchEnabled() || map->frozen || !map->hero || !map->titleLabel || !map->playButton)
        return false;
    const GameActor& hero = *map->hero;
    if (!hero.waypoints.empty() || hero.lastVelocity.x != 0 || hero.lastVelocity.y != 0) return false;
    // On stands 0 and 11 the panel and button must be fully faded out, on the others fully shown.
    // An opacity halfway through a fade, say 120, meets neither test, so the map is not idle yet.
    const bool panelHidden = map->currentStand == 0 || map->currentStand == 11;
    if (panelHidden) return map->titleLabel->getOpacity() == 0 && map->playButton->getOpacity() == 0;
    // Tag 0 or more: the panel was refreshed for the stand he stands on.
    return map->titleLabel->getTag() >= 0 && map->titleLabel->getOpacity() == 255 &&
           map->playButton->getOpacity() == 255;
}

bool stageMapStand(int level, wisp::Vec2* out) {
    LevelScene* map = runningStageMap();
    if (!map) return false;
    int at = -1;
    if (level == 0) {
        // The entry is the first stand in the list; a map without stands has none.
        at = map->stands.empty() ? -1 : 0;
    } else if (level == -1) {
        // The exit the player sees: stage 1 keeps an invisible one before it.
        for (std::size_t i = 0; i < map->stands.size(); ++i)
            if (map->stands[i]->getTag() == LevelScene::kExitTag && map->stands[i]->isVisible())
                at = static_cast<int>(i);
    } else {
        for (std::size_t i = 0; i < map->stands.size(); ++i) {
            const int tag = map->stands[i]->getTag();
            // The tag filter keeps the entry and exit out of the level lookup, and the boss tag
            // counts only on a map that has a boss stand.
            const bool levelStand = (tag > LevelScene::kEntryTag && tag < LevelScene::kExitTag) ||
                                    (tag == LevelScene::kBossTag && map->hasBossStand);
            // levelOfStand takes the tag less 10, so a stand tagged 13 is looked up as 3. The loop
            // runs on after a match, so the last matching stand would win.
            if (levelStand && map->levelOfStand(tag - 10) == level) at = static_cast<int>(i);
        }
    }
    // Also the way out for a level that belongs to another stage's map; `out` is left as it was.
    if (at < 0) return false;
    *out = map->stands[static_cast<std::size_t>(at)]->getPosition();
    return true;
}

bool runningScreenReady() {
    // A movie covers the screen and takes the touches itself.
    if (VideoPlatform::playing()) return false;
    auto* layer = dynamic_cast<wisp::Layer*>(runningScreen());
    if (!layer || !layer->isTouchEnabled()) return false;
    // A level needs more than enabled touches: its hero must exist and play must not be halted.
    if (auto* level = dynamic_cast<GameArea2D*>(layer)) return !level->playHalted && level->hero;
    return true;
}

}  // namespace playback
