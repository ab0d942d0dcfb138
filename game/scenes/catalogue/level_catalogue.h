// The level catalogue: the fifty-one level classes as rows of one table.
//
// A level class has no logic of its own. It names its tile map, fixes its
// level number and three flags, and says where quitting leads; everything
// else is GameArea2D's. So every class is `LevelClass<levelNumber>` over the
// row of that number, and `Level_s1_l01` to `Level_s5_l10` are its names.
// Quitting goes through navigation to the row's stage map, so levels never
// include a map screen.
#pragma once

#include "core/create.h"
#include "scenes/level/game_area_2d.h"

#include <array>

/// One level class: what it sets and where it leads.
struct LevelRow {
    const char* className;  // "Level_s1_l01"
    int stage;              // 1 to 5: the stage map quitting opens
    int levelNumber;        // 6 to 56
    const char* tileMap;
    bool hasFollower;
    bool extraMapChild;
    bool hasBoss;
    /// Winning leaves through menu_quit_level_1 to stage 1, setting this bool (or none).
    const char* completionKey;

    /// The level record index, 1 to 51.
    int record() const { return levelNumber - 5; }
};

inline constexpr int kFirstLevelNumber = 6;
inline constexpr int kLastLevelNumber = 56;

/// Every level class, in level-number order.
const std::array<LevelRow, 51>& levelCatalogue();
/// The row of `levelNumber`, or null outside 6..56.
const LevelRow* levelRow(int levelNumber);
/// A fresh scene running the level class of `levelNumber`; null outside 6..56.
wisp::Scene* levelSceneFor(int levelNumber);

/// What every level class does with its catalogue row.
class CatalogueLevel : public GameArea2D {
public:
    const LevelRow& row() const { return row_; }

    void runScene() override;
    const char* tileMapName() const override { return row_.tileMap; }
    void menu_restart() override;
    void menu_quit() override;
    void menu_quit_level_1() override;

protected:
    explicit CatalogueLevel(const LevelRow& row);

private:
    /// A new level of the same class, for a restart.
    virtual wisp::Scene* freshScene() const = 0;
    const LevelRow& row_;
};

/// The level class of one level number, so each catalogue class is a type of its own.
template <int N>
class LevelClass final : public CatalogueLevel {
public:
    static_assert(N >= kFirstLevelNumber && N <= kLastLevelNumber);
    static constexpr int kLevelNumber = N;

    static LevelClass* create() {
        auto* level = new LevelClass();
        return wisp::finishCreate(level, level->init());
    }
    static wisp::Scene* scene() { return sceneWith(create()); }

private:
    LevelClass() : CatalogueLevel(*levelRow(N)) {}
    wisp::Scene* freshScene() const override { return scene(); }
};
