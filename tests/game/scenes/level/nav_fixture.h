// Small hand-drawn levels for the navigation tests.
//
// A map is a list of text rows, the first row at the top (the highest y):
//   '.' open floor   '#' wall   '~' sea   'G' gate door   'B' bridge deck
// Every tile is 40 map pixels, so a cell is 20 points and cell (x, y) has
// its centre at (20x + 10, 20y + 10). Each blocked tile gets its own static
// box body over the cell, as the builders make them, before the grids are
// built.
#pragma once

#include "backend/headless_runner.h"
#include "core/create.h"
#include "core/director.h"
#include "io/settings_store.h"
#include "objects/game_trap.h"
#include "scenes/level/game_area_2d.h"
#include "scenes/recipe_scene.h"
#include "screen_runner.h"
#include "temp_dir.h"
#include "tmx/tile_map_node.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace nav_test {

inline constexpr float kCell = 20.0f;
inline wisp::Vec2 centreOf(int x, int y) {
    return {kCell * float(x) + kCell / 2, kCell * float(y) + kCell / 2};
}

// A level scene on a map of the drawn size; runScene builds it like any level.
class NavLevel : public GameArea2D {
public:
    static NavLevel* create(std::vector<std::string> rows) {
        auto* level = new NavLevel(std::move(rows));
        return wisp::finishCreate(level, level->init());
    }
    int width() const { return static_cast<int>(rows_.front().size()); }
    int height() const { return static_cast<int>(rows_.size()); }
    char at(int x, int y) const {
        return rows_[static_cast<std::size_t>(height() - 1 - y)][static_cast<std::size_t>(x)];
    }

    // The map, the world and the drawn bodies, then the grids: what runScene does up to the grid.
    void buildWithoutScene() {
        loadMap();
        world = new b2World(b2Vec2(0, 0));
        addDrawnBodies();
        addAStarNodes();
    }
    // As a level class does, then the drawn bodies and the grids over them (the builders of
    // this map's objects are the drawing).
    void runScene() override {
        loadMap();
        GameArea2D::runScene();
        addDrawnBodies();
        addAStarNodes();
    }
    // Bodies drawn on the map; the grids are built again over them.
    void addDrawnBodies() {
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) addCellBody(at(x, y), x, y);
    }
    // A character with a root sprite, its animated body sprite (tag 0) and a dynamic body at `at`
    // (game points), as the character builders make one. The hero becomes the level's hero.
    GameActor* addActor(int kind, wisp::Vec2 at) {
        GameActor* a = GameActor::create();
        a->gameArea = this;
        a->actorKind = kind;
        a->typeTag = kind == GameActor::kKindHero       ? Hero
                     : kind == GameActor::kKindFollower ? Follower
                                                        : Enemy;
        wisp::Sprite* root = wisp::Sprite::create();
        root->addChild(wisp::Sprite::create(), 1, 0);
        tiledMap->addChild(root, 5);
        a->sprite = root;
        a->bodyDef.type = b2_dynamicBody;
        a->bodyDef.position.Set(at.x / kPointsPerMetre, at.y / kPointsPerMetre);
        a->bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(a);
        a->body = world->CreateBody(&a->bodyDef);
        b2CircleShape circle;
        circle.m_radius = 0.15f;
        a->fixtureDef.shape = &circle;
        a->fixtureDef.density = 1.0f;
        a->fixtureDef.isSensor = kind != GameActor::kKindHero;
        a->body->CreateFixture(&a->fixtureDef);
        a->fixtureDef.shape = nullptr;
        a->preloadSoundFX();
        if (kind == GameActor::kKindHero)
            hero = a;
        else if (kind == GameActor::kKindFollower)
            follower = a;
        else
            enemies.pushBack(a);
        return a;
    }
    // The number of cell (x, y), the same in the three grids.
    int cell(int x, int y) const { return navigation.walkGrid.cellAt(x, y); }
    // A ground trap's sensor on cell (x, y), made after the grids as the level makes its traps.
    GameTrap* addTrap(int x, int y) {
        GameTrap* trap = GameTrap::create(static_cast<int>(traps.size()));
        addBox(trap, x, y, true, traps);
        return trap;
    }

protected:
    explicit NavLevel(std::vector<std::string> rows) : rows_(std::move(rows)) { levelNumber = 12; }

private:
    void loadMap() {
        wisp::tmx::TileMap map;
        map.width = width();
        map.height = height();
        map.tileWidth = map.tileHeight = 40;
        tiledMap = wisp::TileMapNode::createWithData(map);
        setGameAreaSize();
    }
    template <class Object>
    void addBox(Object* o, int x, int y, bool sensor, wisp::RefVector<Object>& list) {
        o->gameArea = this;
        o->bodyDef.position.Set(centreOf(x, y).x / kPointsPerMetre, centreOf(x, y).y / kPointsPerMetre);
        o->bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(o);
        o->body = world->CreateBody(&o->bodyDef);
        o->polygonShape = new b2PolygonShape();
        float half = kCell * 0.45f / kPointsPerMetre;
        o->polygonShape->SetAsBox(half, half);
        o->fixtureDef.shape = o->polygonShape;
        o->fixtureDef.isSensor = sensor;
        o->body->CreateFixture(&o->fixtureDef);
        list.pushBack(o);
    }
    void addCellBody(char c, int x, int y) {
        switch (c) {
            case '#':
                addBox(GameMisc::create(), x, y, false, walls);
                break;
            case '~':
                addBox(GameMisc::create(), x, y, true, seaAreas);
                break;
            case 'G':
                addBox(GameGate::create(static_cast<int>(gates.size())), x, y, false, gates);
                break;
            case 'B':
                addBox(GameBridge::create(static_cast<int>(bridges.size())), x, y, true, bridges);
                break;
            default:
                break;
        }
    }
    std::vector<std::string> rows_;
};

// A headless runner with a recording audio service and a settings store in a fresh folder.
class NavTest : public ::testing::Test {
protected:
    void SetUp() override { runner_ = startScreenRunner(dir_); }
    void TearDown() override {
        levels_.clear();
        runner_.reset();
        wisp::SettingsStore::shared().flush();
    }
    // A level running as the director's scene, built (runScene has run) when this returns.
    NavLevel* play(std::vector<std::string> rows) {
        NavLevel* level = NavLevel::create(std::move(rows));
        levels_.emplace_back(level);
        wisp::Director::shared().runWithScene(RecipeScene::sceneWith(level));
        EXPECT_TRUE(runner_->runUntil([&] { return level->world != nullptr; }, 100));
        return level;
    }
    // A level built without a scene: map, world, drawn bodies, grids.
    NavLevel* grid(std::vector<std::string> rows) {
        NavLevel* level = NavLevel::create(std::move(rows));
        levels_.emplace_back(level);
        level->buildWithoutScene();
        return level;
    }

    TempDir dir_;
    std::unique_ptr<wisp::HeadlessRunner> runner_;
    std::vector<wisp::RefPtr<NavLevel>> levels_;
};

/// Names parameterised cases after their `name` field.
template <class Info>
std::string caseName(const Info& info) {
    return info.param.name;
}

// The route of a character: each waypoint's position and speed factor.
struct RoutePoint {
    wisp::Vec2 position;
    float factor;
    bool operator==(const RoutePoint& o) const {
        return std::abs(position.x - o.position.x) < 1e-3f && std::abs(position.y - o.position.y) < 1e-3f &&
               std::abs(factor - o.factor) < 1e-6f;
    }
    friend void PrintTo(const RoutePoint& p, std::ostream* os) {
        *os << "(" << p.position.x << ", " << p.position.y << " x" << p.factor << ")";
    }
};
inline std::vector<RoutePoint> routeOf(const GameActor* a) {
    std::vector<RoutePoint> out;
    for (const GameWaypoint* w : a->waypoints) out.push_back({w->position, w->speedFactor});
    return out;
}

// Cells of a path, as (x, y) of each point, in the order the search returns them.
inline std::vector<std::pair<int, int>> cellsOf(const wisp::RefVector<ObjectValue>& path) {
    std::vector<std::pair<int, int>> cells;
    for (const ObjectValue* v : path) cells.emplace_back(int(v->point.x / kCell), int(v->point.y / kCell));
    return cells;
}

inline std::vector<std::pair<int, int>> cellsOf(const std::vector<wisp::Vec2>& path) {
    std::vector<std::pair<int, int>> cells;
    for (wisp::Vec2 p : path) cells.emplace_back(int(p.x / kCell), int(p.y / kCell));
    return cells;
}

}  // namespace nav_test
