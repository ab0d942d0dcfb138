/*
 * Turns a level number into a playable scene and decides where that scene leads. The number minus
 * 6 indexes two parallel tables: the rows, which hold a level's map, flags and exits, and the
 * factories, which build the LevelClass instance of that number. The instance's constructor looks
 * its row up again and CatalogueLevel reads it from then on. Restarting builds a new scene of the
 * same class, while quitting, winning or a missing map leads to a stage map. All of these exits
 * pass through one fading scene change.
 */
#include "scenes/catalogue/level_catalogue.h"

#include "base/log.h"
#include "core/director.h"
#include "core/scene.h"
#include "core/transition.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "scenes/navigation.h"
#include "tmx/tile_map_node.h"

#include <utility>

namespace {

namespace key = progress::key;

// clang-format off
// class, stage, level number, map, follower, extra map child, boss, key set on winning
constexpr std::array<LevelRow, 51> kCatalogue{{
        {"Level_s1_l01", 1, 6, "Tilemaps/Scene_1_free/z1_01.tmx", false, false, false, nullptr},
        {"Level_s1_l02", 1, 7, "Tilemaps/Scene_1_free/z1_02.tmx", false, false, false, nullptr},
        {"Level_s1_l03", 1, 8, "Tilemaps/Scene_1_free/z1_03.tmx", false, false, false, nullptr},
        {"Level_s1_l04", 1, 9, "Tilemaps/Scene_1_free/z1_04.tmx", false, false, false, nullptr},
        {"Level_s1_l05", 1, 10, "Tilemaps/Scene_1_free/z1_05.tmx", false, false, false, nullptr},
        {"Level_s1_l06", 1, 11, "Tilemaps/Scene_1_free/z1_06.tmx", false, false, false, nullptr},
        {"Level_s1_l07", 1, 12, "Tilemaps/Scene_1_free/z1_07.tmx", false, false, false, nullptr},
        {"Level_s1_l08", 1, 13, "Tilemaps/Scene_1_free/z1_08.tmx", false, false, false, nullptr},
        {"Level_s1_l09", 1, 14, "Tilemaps/Scene_1_free/z1_09.tmx", false, false, false, nullptr},
        {"Level_s1_l10", 1, 15, "Tilemaps/Scene_1_free/z1_10.tmx", false, false, false, nullptr},
        {"Level_s2_l01", 2, 16, "Tilemaps/Scene_2/z2_01.tmx", true, false, false, nullptr},
        {"Level_s2_l02", 2, 17, "Tilemaps/Scene_2/z2_02.tmx", true, false, false, nullptr},
        {"Level_s2_l03", 2, 18, "Tilemaps/Scene_2/z2_03.tmx", false, false, false, nullptr},
        {"Level_s2_l04", 2, 19, "Tilemaps/Scene_2/z2_04.tmx", true, false, false, nullptr},
        {"Level_s2_l05", 2, 20, "Tilemaps/Scene_2/z2_05.tmx", true, false, false, nullptr},
        {"Level_s2_l06", 2, 21, "Tilemaps/Scene_2/z2_06.tmx", true, false, false, nullptr},
        {"Level_s2_l07", 2, 22, "Tilemaps/Scene_2/z2_07.tmx", true, false, false, nullptr},
        {"Level_s2_l08", 2, 23, "Tilemaps/Scene_2/z2_08.tmx", true, false, false, nullptr},
        {"Level_s2_l09", 2, 24, "Tilemaps/Scene_2/z2_09.tmx", true, false, false, nullptr},
        {"Level_s2_l10", 2, 25, "Tilemaps/Scene_2/z2_10.tmx", true, false, false, nullptr},
        {"Level_s3_l01", 3, 26, "Tilemaps/Scene_3/z3_01.tmx", true, true, false, nullptr},
        {"Level_s3_l02", 3, 27, "Tilemaps/Scene_3/z3_02.tmx", true, true, false, nullptr},
        {"Level_s3_l03", 3, 28, "Tilemaps/Scene_3/z3_03.tmx", true, true, false, nullptr},
        {"Level_s3_l04", 3, 29, "Tilemaps/Scene_3/z3_04.tmx", true, true, false, nullptr},
        {"Level_s3_l05", 3, 30, "Tilemaps/Scene_3/z3_05.tmx", true, true, false, nullptr},
        {"Level_s3_l06", 3, 31, "Tilemaps/Scene_3/z3_06.tmx", true, true, false, nullptr},
        {"Level_s3_l07", 3, 32, "Tilemaps/Scene_3/z3_07.tmx", true, true, false, nullptr},
        {"Level_s3_l08", 3, 33, "Tilemaps/Scene_3/z3_08.tmx", true, true, false, nullptr},
        {"Level_s3_l09", 3, 34, "Tilemaps/Scene_3/z3_09.tmx", true, true, false, nullptr},
        {"Level_s3_l10", 3, 35, "Tilemaps/Scene_3/z3_10.tmx", true, true, false, nullptr},
        {"Level_s4_l01", 4, 36, "Tilemaps/Scene_4/z4_01.tmx", true, false, false, nullptr},
        {"Level_s4_l02", 4, 37, "Tilemaps/Scene_4/z4_02.tmx", true, false, false, nullptr},
        {"Level_s4_l03", 4, 38, "Tilemaps/Scene_4/z4_03.tmx", true, false, false, nullptr},
        {"Level_s4_l04", 4, 39, "Tilemaps/Scene_4/z4_04.tmx", true, false, false, nullptr},
        {"Level_s4_l05", 4, 40, "Tilemaps/Scene_4/z4_05.tmx", true, false, false, nullptr},
        {"Level_s4_l06", 4, 41, "Tilemaps/Scene_4/z4_06.tmx", true, false, false, nullptr},
        {"Level_s4_l07", 4, 42, "Tilemaps/Scene_4/z4_07.tmx", true, false, false, nullptr},
        {"Level_s4_l08", 4, 43, "Tilemaps/Scene_4/z4_08.tmx", true, false, false, nullptr},
        {"Level_s4_l09", 4, 44, "Tilemaps/Scene_4/z4_09.tmx", true, false, false, nullptr},
        {"Level_s4_l10", 4, 45, "Tilemaps/Scene_4/z4_10.tmx", true, false, false, nullptr},
        {"Level_s4_l11", 4, 46, "Tilemaps/Scene_4/z4_11.tmx", true, false, true, key::IsFromBossComplete},
        {"Level_s5_l01", 5, 47, "Tilemaps/Scene_5/z5_01.tmx", true, false, false, nullptr},
        {"Level_s5_l02", 5, 48, "Tilemaps/Scene_5/z5_02.tmx", true, false, false, nullptr},
        {"Level_s5_l03", 5, 49, "Tilemaps/Scene_5/z5_03.tmx", true, false, false, nullptr},
        {"Level_s5_l04", 5, 50, "Tilemaps/Scene_5/z5_04.tmx", true, false, false, nullptr},
        {"Level_s5_l05", 5, 51, "Tilemaps/Scene_5/z5_05.tmx", true, false, false, nullptr},
        {"Level_s5_l06", 5, 52, "Tilemaps/Scene_5/z5_06.tmx", true, false, false, nullptr},
        {"Level_s5_l07", 5, 53, "Tilemaps/Scene_5/z5_07.tmx", true, false, false, nullptr},
        {"Level_s5_l08", 5, 54, "Tilemaps/Scene_5/z5_08.tmx", true, false, false, nullptr},
        {"Level_s5_l09", 5, 55, "Tilemaps/Scene_5/z5_09.tmx", true, false, false, nullptr},
        {"Level_s5_l10", 5, 56, "Tilemaps/Scene_5/z5_10.tmx", true, false, false, key::IsFromBonusComplete},
}};
// clang-format on

constexpr float kFade = 0.7f;

// A null scene is ignored, so a destination that could not be built leaves the current scene
// running.
void replaceWith(wisp::Scene* scene) {
    if (scene) wisp::Director::shared().replaceScene(wisp::TransitionFade::create(kFade, scene));
}

}  // namespace

const std::array<LevelRow, 51>& levelCatalogue() { return kCatalogue; }

// The position in the table alone decides which row is returned; the row's own levelNumber is not
// compared. Rows therefore have to stay in number order without gaps. Level 46, for example, gives
// index 40, the boss row Level_s4_l11.
const LevelRow* levelRow(int levelNumber) {
    // The range is checked before the subtraction, since a number below 6 would turn into a huge
    // unsigned index.
    if (levelNumber < kFirstLevelNumber || levelNumber > kLastLevelNumber) return nullptr;
    return &kCatalogue[static_cast<std::size_t>(levelNumber - kFirstLevelNumber)];
}

namespace {
// Expands the indices 0 to 50 into the addresses of LevelClass<6>::scene to LevelClass<56>::scene,
// which instantiates every level class here. The class is a template argument, so a run-time
// number can only reach it through such a table.
template <std::size_t... I>
constexpr auto sceneFactories(std::index_sequence<I...>) {
    return std::array<wisp::Scene* (*)(), sizeof...(I)>{
        &LevelClass<kFirstLevelNumber + static_cast<int>(I)>::scene...};
}
// The length comes from kCatalogue, so both tables cover the same numbers. A row past level 56
// would stop the build at the static_assert in LevelClass.
constexpr auto kSceneFactories = sceneFactories(std::make_index_sequence<kCatalogue.size()>());
}  // namespace

// The row is looked up only as a range check; the factory at the same index then creates a new
// level on each call.
wisp::Scene* levelSceneFor(int levelNumber) {
    if (!levelRow(levelNumber)) return nullptr;
    return kSceneFactories[static_cast<std::size_t>(levelNumber - kFirstLevelNumber)]();
}

// The row is kept by reference, which holds because the catalogue is a constant with static
// storage. The flags are copied into the inherited fields here because create() calls init()
// straight after construction, so they are already set by then.
CatalogueLevel::CatalogueLevel(const LevelRow& row) : row_(row) {
    levelNumber = row.levelNumber;
    hasFollower = row.hasFollower;
    extraMapChild = row.extraMapChild;
    hasBoss = row.hasBoss;
}

// Loads the map before handing over to the base class, so GameArea2D::runScene is reached only
// with a tiledMap in place. Touch is switched off first, and nothing in this method switches it
// back on, including on the path that leaves for the stage map.
void CatalogueLevel::runScene() {
    setTouchEnabled(false);
    tiledMap = createTiledMap();
    if (!tiledMap) {
        // Nothing to play on: say which map is missing and go back where the level came from,
        // rather than leaving the player under the black cover.
        wisp::logLine("%s: tile map %s could not be loaded; back to stage map %d", row_.className,
                      row_.tileMap, row_.stage);
        replaceWith(navigation::stageMapScene(row_.stage));
        // Leaving here skips the map setup and the base runScene, which would otherwise run with a
        // null tiledMap.
        return;
    }
    setTiledMapAntiAlias();
    setGameAreaSize();
    GameArea2D::runScene();
}

// The base class handles the restart first, then the scene is replaced. freshScene() is overridden
// in LevelClass, so level 12 restarts as a new LevelClass<12> and nothing is carried over in the
// old object's fields.
void CatalogueLevel::menu_restart() {
    GameArea2D::menu_restart();
    replaceWith(freshScene());
}

void CatalogueLevel::menu_quit() {
    GameArea2D::menu_quit();
    replaceWith(navigation::stageMapScene(row_.stage));
}

void CatalogueLevel::menu_quit_level_1() {
    GameArea2D::menu_quit_level_1();
    // Only the boss and the last bonus level finish a part of the game; any other level that
    // gets here still has to leave, and its own stage map is where it came from.
    if (!row_.completionKey) {
        replaceWith(navigation::stageMapScene(row_.stage));
        return;
    }
    // The key is stored before the map scene is built, so anything that reads it during that
    // construction already sees the win.
    progress::setBool(row_.completionKey, true);
    // The destination is stage 1 whatever the row says: the boss level of stage 4 and the last
    // level of stage 5 both end up there.
    replaceWith(navigation::stageMapScene(1));
}
