// The level camera on a running level, frame by frame: the zoom and pan
// springs, the pan box, the screen-to-level conversion, the off-screen
// indicators and the depth rule, on the plain level's map (its size and row
// height are read from the map). Its builders add nothing, so each test
// places the hero, enemies, traps and indicators it needs.
#include "audio/audio_service.h"
#include "backend/headless_runner.h"
#include "core/director.h"
#include "io/settings_store.h"
#include "library/game_helper.h"
#include "render/animation.h"
#include "render/sprite.h"
#include "render/sprite_frame.h"
#include "scenes/level/plain_level.h"
#include "screen_runner.h"
#include "temp_dir.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kPanMinX = 242, kPanMaxX = 636, kPanMinY = 140, kPanMaxY = 390;

// Metres whose point value is `points`, exactly where a float allows it, so that
// screen positions land where a case puts them.
float metresFor(float points) {
    float m = points / kPointsPerMetre;
    for (int i = 0; i < 16 && m * kPointsPerMetre != points; ++i)
        m = std::nextafter(m, m * kPointsPerMetre < points ? 1e9f : -1e9f);
    return m * kPointsPerMetre == points ? m : points / kPointsPerMetre;
}

// The equivalent heading in [0, 360).
float heading360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

// Degrees between two headings, the short way.
float headingGap(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner_ = startScreenRunner(dir_);
        GameHelper::resetWinSize();
        PlainLevel::Setup setup;
        setup.levelNumber = 12;  // no tutorial, no boss
        level_ = PlainLevel::create(setup);
        wisp::Director::shared().runWithScene(RecipeScene::sceneWith(level_));
        ASSERT_TRUE(runner_->runUntil([&] { return level_->worldNode != nullptr; }, 100));
        ASSERT_NE(level_->tiledMap, nullptr);
        mapSize_ = level_->gameAreaSize * kPointsPerMetre;
        mapCentre_ = mapSize_ * 0.5f;
        rowHeight_ = level_->tiledMap->getTileSize().height / GameArea2D::kContentScale;
        // The cases below need a map wider and taller than the pan box and the close view.
        ASSERT_GT(mapSize_.x, kPanMaxX + 240);
        ASSERT_GT(mapSize_.y, kPanMaxY + 150);
        // A centre both halves of which are exact, so screen points land exactly.
        ASSERT_EQ(mapCentre_.x * 2, mapSize_.x);
    }
    void TearDown() override {
        runner_.reset();
        wisp::SettingsStore::shared().flush();
    }

    // A character with a body at `at` (game points) and a sprite in the map.
    GameActor* addActor(int kind, wisp::Vec2 at, int tag) {
        GameActor* a = GameActor::create();
        a->gameArea = level_;
        a->actorKind = kind;
        a->setTag(tag);
        a->bodyDef.type = b2_staticBody;
        a->bodyDef.position = {metresFor(at.x), metresFor(at.y)};
        a->bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(a);
        a->body = level_->world->CreateBody(&a->bodyDef);
        wisp::Sprite* sprite = wisp::Sprite::create(wisp::Rect(0, 0, 10, 10), wisp::Color3B{255, 0, 0});
        sprite->setPosition(at);
        level_->tiledMap->addChild(sprite, 5);
        a->sprite = sprite;
        return a;
    }
    GameActor* addHero(wisp::Vec2 at) {
        level_->hero = addActor(GameActor::kKindHero, at, 0);
        return level_->hero.get();
    }
    GameActor* lastEnemyWithTag(int tag) const {
        GameActor* found = nullptr;
        for (GameActor* e : level_->enemies)
            if (e->getTag() == tag) found = e;
        return found;
    }
    // Takes every enemy and trap out of the level as the collision handling does: its body
    // goes at the next frame, the object leaves its list now.
    void forgetEnemiesAndTraps() {
        for (GameObject* o : level_->enemies) level_->markBodyForDestruction(o);
        for (GameObject* o : level_->traps) level_->markBodyForDestruction(o);
        level_->enemies.clear();
        level_->traps.clear();
    }
    void moveTo(GameObject* o, wisp::Vec2 at) {
        o->body->SetTransform({metresFor(at.x), metresFor(at.y)}, 0);
    }

    // A pointer and its badge as the builders make them: invisible, 40 points square.
    struct Indicator {
        SimpleAnimObject* pointer;
        SimpleAnimObject* badge;
    };
    Indicator addIndicator(wisp::RefVector<SimpleAnimObject>& pointers,
                           wisp::RefVector<SimpleAnimObject>& badges, int tag, int kind) {
        Indicator i{SimpleAnimObject::create(), SimpleAnimObject::create()};
        for (SimpleAnimObject* o : {i.pointer, i.badge}) {
            o->setContentSize(wisp::Size(40, 40));
            o->setTag(tag);
            o->setOpacity(0);
            level_->tiledMap->addChild(o, 1500);
        }
        i.badge->indicatorKind = kind;
        i.badge->setScale(0);
        pointers.pushBack(i.pointer);
        badges.pushBack(i.badge);
        return i;
    }
    Indicator addEnemy(wisp::Vec2 at, int tag, int kind = GameActor::kKindNormalEnemy) {
        level_->enemies.pushBack(addActor(kind, at, tag));
        return addIndicator(level_->enemyIndicators, level_->enemyBadges, tag, kind);
    }

    // The close view, already arrived, looking at `centre` with nothing to follow.
    void holdCloseViewAt(wisp::Vec2 centre) {
        level_->setCameraZoom(1.0f);
        level_->camera.zoomTarget = 1.0f;
        level_->centerCameraOnGameCoord(centre);
        level_->camera.target = centre;
    }

    wisp::Vec2 centre() const {
        wisp::Vec2 a = level_->worldNode->getAnchorPoint();
        wisp::Size s = level_->worldNode->getContentSize();
        return {a.x * s.width, a.y * s.height};
    }
    // Runs frames until the zoom has arrived; the number of frames, or -1.
    int runUntilZoomArrives(int maxFrames) {
        for (int f = 0; f < maxFrames; ++f) {
            if (level_->camera.zoom == level_->camera.zoomTarget) return f;
            runner_->runFrames(1);
        }
        return -1;
    }

    // At zoom 1 around the map centre, the game point shown at screen point s.
    wisp::Vec2 gameAtScreen(wisp::Vec2 s) const { return s + mapCentre_ - wisp::Vec2(240, 160); }

    TempDir dir_;
    std::unique_ptr<wisp::HeadlessRunner> runner_;
    PlainLevel* level_ = nullptr;
    wisp::Vec2 mapSize_, mapCentre_;
    float rowHeight_ = 0;
};

TEST_F(CameraTest, LevelStartsInTheOverviewAtTheMapCentre) {
    runner_->runFrames(3);
    EXPECT_FLOAT_EQ(level_->camera.zoom, 0.53f);
    EXPECT_FLOAT_EQ(level_->worldNode->getScale(), 0.53f);
    EXPECT_EQ(centre(), mapCentre_);
    EXPECT_EQ(level_->camera.target, mapCentre_);
}

// --- zoom --------------------------------------------------------------------

TEST_F(CameraTest, ZoomRuleSnapsToTheTwoRestingZooms) {
    struct Case {
        float asked, zoom;
    };
    const Case cases[] = {{0.2f, 0.53f},  {0.53f, 0.53f}, {0.76f, 0.76f}, {0.99f, 0.99f},
                          {0.995f, 1.0f}, {1.0f, 1.0f},   {3.0f, 1.0f},   {std::nanf(""), 0.53f}};
    for (const Case& c : cases) {
        level_->setCameraZoom(c.asked);
        EXPECT_EQ(level_->camera.zoom, c.zoom) << c.asked;
        EXPECT_EQ(level_->worldNode->getScale(), c.zoom) << c.asked;
    }
}

TEST_F(CameraTest, ZoomSpringArrivesExactlyAtItsTarget) {
    struct Case {
        const char* name;
        float from, target, step;
        bool aim;        // an aim zoom is held meanwhile
        bool holdsHero;  // once arrived the camera still looks where zoomTo aimed it
    };
    // The button toggles, and the zooms the aiming and the end of a level ask for.
    const Case cases[] = {
        {"button in", 0.53f, 1.0f, 0.03f, false, false},
        {"button out", 1.0f, 0.53f, 0.03f, false, false},
        {"aim from the close view", 1.0f, 0.83f, 0.01f, true, true},
        {"aim to an edge from the close view", 1.0f, 0.76f, 0.01f, true, true},
        {"aim to an edge from the overview", 0.53f, 0.76f, 0.01f, true, true},
        {"aim on the boss's power area", 1.0f, 0.53f, 0.1f, true, false},
        {"aim released to the overview", 0.76f, 0.53f, 0.02f, false, false},
        {"aim released to the close view", 0.83f, 1.0f, 0.02f, false, false},
        {"level ends", 0.76f, 1.0f, 0.2f, false, false},
    };
    addHero({300, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level_->setCameraZoom(c.from);
        level_->aimZoomFromClose = c.aim;
        level_->zoomTo(c.target, c.step);
        EXPECT_EQ(level_->camera.damping, 0.58f);
        float previous = level_->camera.zoom;
        bool monotonic = true;
        int frames = 0;
        for (; frames < 600 && level_->camera.zoom != c.target; ++frames) {
            runner_->runFrames(1);
            float z = level_->camera.zoom;
            EXPECT_GE(z, 0.53f);
            EXPECT_LE(z, 1.0f);
            EXPECT_EQ(level_->worldNode->getScale(), z);
            if ((c.target - previous) * (z - previous) < 0) monotonic = false;
            previous = z;
        }
        EXPECT_EQ(level_->camera.zoom, c.target) << "after " << frames << " frames";
        EXPECT_LT(frames, 300);
        if (c.step < 0.1f) {
            EXPECT_TRUE(monotonic);  // the gentle steps do not swing back
        }
        runner_->runFrames(1);
        if (c.holdsHero) {
            EXPECT_EQ(level_->camera.springStep, c.step);
            EXPECT_EQ(level_->camera.damping, 0.58f);
            EXPECT_EQ(level_->camera.target, wisp::Vec2(300, 200));
        } else {
            // Arrived: the camera goes back to following.
            EXPECT_EQ(level_->camera.springStep, 0.006f);
            EXPECT_EQ(level_->camera.damping, 0.65f);
            EXPECT_EQ(level_->camera.target, c.target < 1.0f ? mapCentre_ : wisp::Vec2(300, 200));
        }
        level_->aimZoomFromClose = false;
    }
}

TEST_F(CameraTest, ZoomGestureNeedsMoreThanTwoPointsAndTogglesTheButtonArt) {
    auto& cache = wisp::SpriteFrameCache::shared();
    auto animation = [&](const char* pattern) {
        wisp::Animation* a = wisp::Animation::create();
        char name[64];
        for (int i = 1; i <= 5; ++i) {
            std::snprintf(name, sizeof name, pattern, i);
            a->addSpriteFrameWithName(name);
        }
        a->setDelayPerUnit(0.04f);
        a->setLoops(std::numeric_limits<unsigned>::max());
        return a;
    };
    level_->zoomInAnimation = animation("levelZoomBtn_in%04d.png");
    level_->zoomOutAnimation = animation("levelZoomBtn_out%04d.png");
    wisp::Sprite* button = wisp::Sprite::create();
    wisp::Sprite* shadow = wisp::Sprite::create();
    level_->addChild(button, 2004);
    level_->addChild(shadow, 2002);
    level_->zoomButton = button;
    level_->zoomButtonShadow = shadow;

    struct Case {
        float zoom, delta, target;
        const char* frame;  // shown on both buttons, or null when nothing happens
    };
    const Case cases[] = {
        {0.53f, 2.0f, 0.53f, nullptr},
        {0.53f, -10.0f, 0.53f, nullptr},
        {0.53f, 2.5f, 1.0f, "levelZoomBtn_out0001.png"},
        {1.0f, -2.0f, 1.0f, nullptr},
        {1.0f, 10.0f, 1.0f, nullptr},
        {1.0f, -10.0f, 0.53f, "levelZoomBtn_in0001.png"},
        {0.76f, 10.0f, 1.0f, "levelZoomBtn_out0001.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " delta " << c.delta);
        level_->setCameraZoom(c.zoom);
        level_->camera.zoomTarget = c.zoom;
        button->stopAllActions();
        shadow->stopAllActions();
        button->setSpriteFrame(cache.getSpriteFrame("levelZoomBtn_in0003.png"));
        shadow->setSpriteFrame(cache.getSpriteFrame("levelZoomBtn_in0003.png"));
        level_->processCameraZoom(c.delta);
        EXPECT_EQ(level_->camera.zoomTarget, c.target);
        runner_->runFrames(1);
        const char* shown = c.frame ? c.frame : "levelZoomBtn_in0003.png";
        EXPECT_EQ(button->getSpriteFrame(), cache.getSpriteFrame(shown));
        EXPECT_EQ(shadow->getSpriteFrame(), cache.getSpriteFrame(shown));
        if (c.frame) {
            EXPECT_EQ(level_->camera.springStep, 0.03f);
        }
    }
}

// --- pan -----------------------------------------------------------------------

TEST_F(CameraTest, CloseViewPanSpringsTowardTheHeroAndSettles) {
    GameActor* hero = addHero({560, 330});
    level_->zoomTo(1.0f, 0.03f);
    EXPECT_EQ(level_->camera.target, wisp::Vec2(560, 330));
    ASSERT_GE(runUntilZoomArrives(200), 0);

    float lastGap = 1e9f;
    int growing = 0;
    for (int f = 0; f < 900; ++f) {
        runner_->runFrames(1);
        float gap = GameHelper::distanceP1ToP2(centre(), {560, 330});
        if (gap > lastGap + 1e-3f) ++growing;
        lastGap = gap;
    }
    EXPECT_EQ(level_->camera.springStep, 0.006f);
    EXPECT_EQ(level_->camera.damping, 0.65f);
    EXPECT_EQ(growing, 0);  // the follow spring closes in without swinging past
    EXPECT_LT(lastGap, 0.05f);
    wisp::Vec2 settled = centre();
    runner_->runFrames(30);
    EXPECT_LT(GameHelper::distanceP1ToP2(centre(), settled), 0.01f);

    // The hero walks on: the camera goes after him.
    moveTo(hero, {400, 250});
    runner_->runFrames(1);
    EXPECT_EQ(level_->camera.target, wisp::Vec2(400, 250));
    runner_->runFrames(5);
    EXPECT_LT(centre().x, settled.x);
    EXPECT_LT(centre().y, settled.y);
    runner_->runFrames(900);
    EXPECT_LT(GameHelper::distanceP1ToP2(centre(), {400, 250}), 0.05f);
}

TEST_F(CameraTest, OverviewHoldsTheMapCentreWhereverTheHeroIs) {
    addHero({800, 500});
    level_->centerCameraOnGameCoord({300, 200});
    runner_->runFrames(900);
    EXPECT_EQ(level_->camera.target, mapCentre_);
    EXPECT_LT(GameHelper::distanceP1ToP2(centre(), mapCentre_), 0.05f);
}

TEST_F(CameraTest, PanBoxHoldsTheCameraCentreAtEveryZoom) {
    struct Case {
        const char* name;
        float zoom;
        wisp::Vec2 hero, settlesAt;
    };
    // Below the close view the aim zoom is what aims at the hero.
    const Case cases[] = {
        {"close, bottom left", 1.0f, {10, 10}, {kPanMinX, kPanMinY}},
        {"close, top right", 1.0f, {870, 530}, {kPanMaxX, kPanMaxY}},
        {"close, past the right edge", 1.0f, {700, 300}, {kPanMaxX, 300}},
        {"close, inside", 1.0f, {500, 200}, {500, 200}},
        {"aim, bottom right", 0.83f, {860, 5}, {kPanMaxX, kPanMinY}},
        {"aim, top left", 0.76f, {5, 535}, {kPanMinX, kPanMaxY}},
        {"overview", 0.53f, {5, 5}, mapCentre_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (level_->hero) level_->markBodyForDestruction(level_->hero.get());
        level_->hero = nullptr;
        addHero(c.hero);
        level_->setCameraZoom(0.53f);
        level_->centerCameraOnGameCoord(mapCentre_);
        level_->aimZoomFromClose = c.zoom < 1.0f && c.zoom > 0.53f;
        level_->zoomTo(c.zoom, 0.03f);
        for (int f = 0; f < 1200; ++f) {
            runner_->runFrames(1);
            wisp::Vec2 at = centre();
            ASSERT_GE(at.x, kPanMinX - 1e-3f) << "frame " << f;
            ASSERT_LE(at.x, kPanMaxX + 1e-3f) << "frame " << f;
            ASSERT_GE(at.y, kPanMinY - 1e-3f) << "frame " << f;
            ASSERT_LE(at.y, kPanMaxY + 1e-3f) << "frame " << f;
        }
        EXPECT_EQ(level_->camera.zoom, c.zoom);
        EXPECT_NEAR(centre().x, c.settlesAt.x, 0.05f);
        EXPECT_NEAR(centre().y, c.settlesAt.y, 0.05f);
        if (c.zoom == 1.0f) {
            // Sideways the close view never leaves the map.
            wisp::Vec2 left = level_->convertTouchCoord({0, 160}),
                       right = level_->convertTouchCoord({480, 160});
            EXPECT_GE(left.x, 0.0f);
            EXPECT_LE(right.x, mapSize_.x);
        }
        level_->aimZoomFromClose = false;
    }
}

TEST_F(CameraTest, DecidedLevelPansToWhereItWasDecided) {
    addHero({300, 200});
    holdCloseViewAt({300, 200});
    runner_->runFrames(2);
    Indicator shown = addEnemy({860, 200}, 7);
    runner_->runFrames(40);
    ASSERT_EQ(shown.pointer->getOpacity(), 255);

    level_->playHalted = true;
    level_->endFocusPoint = {100, 600};
    runner_->runFrames(1);
    EXPECT_EQ(level_->camera.springStep, 0.012f);
    EXPECT_EQ(level_->camera.target, wisp::Vec2(kPanMinX, kPanMaxY));
    EXPECT_EQ(shown.pointer->getOpacity() < 255, true);
    runner_->runFrames(600);
    EXPECT_LT(GameHelper::distanceP1ToP2(centre(), {kPanMinX, kPanMaxY}), 0.05f);
    EXPECT_EQ(shown.pointer->getOpacity(), 0);
    EXPECT_EQ(shown.badge->getOpacity(), 0);
}

TEST_F(CameraTest, CheckCameraBoundsNeverMovesTheWorldNode) {
    addHero({800, 500});
    level_->zoomTo(1.0f, 0.03f);
    wisp::Vec2 failPosition{-1, -1};
    EXPECT_TRUE(level_->checkCameraBoundsWithFailPosition(&failPosition));
    for (int f = 0; f < 120; ++f) {
        runner_->runFrames(1);
        ASSERT_EQ(level_->worldNode->getPosition(), wisp::Vec2(240, 160));
    }
}

// --- screen and level points ---------------------------------------------------------

TEST_F(CameraTest, ScreenAndLevelPointsConvertBothWaysAndMatchWhatIsDrawn) {
    struct View {
        float zoom;
        wisp::Vec2 centre;
    };
    const View views[] = {{1.0f, {440, 270}},
                          {1.0f, {242, 140}},
                          {1.0f, {636.5f, 389.25f}},
                          {0.53f, {440, 270}},
                          {0.76f, {300, 300}}};
    const wisp::Vec2 screens[] = {{0, 0}, {240, 160}, {480, 320}, {13.5f, 301.25f}, {-20, 400}};
    for (const View& v : views) {
        level_->setCameraZoom(v.zoom);
        level_->centerCameraOnGameCoord(v.centre);
        EXPECT_NEAR(level_->convertTouchCoord({240, 160}).x, v.centre.x, 1e-3f);
        EXPECT_NEAR(level_->convertTouchCoord({240, 160}).y, v.centre.y, 1e-3f);
        for (wisp::Vec2 s : screens) {
            SCOPED_TRACE(::testing::Message() << "zoom " << v.zoom << " at (" << v.centre.x << ", "
                                              << v.centre.y << ") screen (" << s.x << ", " << s.y << ")");
            wisp::Vec2 g = level_->convertTouchCoord(s);
            wisp::Vec2 back = level_->convertGameCoord(g);
            EXPECT_NEAR(back.x, s.x, 1e-3f);
            EXPECT_NEAR(back.y, s.y, 1e-3f);
            // The map is drawn through the world node's transform: the same point.
            wisp::Vec2 drawn = level_->tiledMap->convertToNodeSpace(s);
            EXPECT_NEAR(drawn.x, g.x, 1e-2f);
            EXPECT_NEAR(drawn.y, g.y, 1e-2f);
        }
    }
}

// --- off-screen indicators --------------------------------------------------------------

TEST_F(CameraTest, OffScreenTestCountsTheMarginsThemselvesAsOnScreen) {
    struct Case {
        wisp::Vec2 screen;
        bool off;
    };
    const Case cases[] = {
        {{40, 160}, false}, {{39.9f, 160}, true}, {{520, 160}, false}, {{520.1f, 160}, true},
        {{240, 40}, false}, {{240, 39.9f}, true}, {{240, 300}, false}, {{240, 300.1f}, true},
        {{500, 310}, true}, {{-300, -300}, true}, {{240, 160}, false},
    };
    holdCloseViewAt(mapCentre_);
    int tag = 100;
    std::vector<std::pair<Case, Indicator>> placed;
    for (const Case& c : cases) {
        placed.emplace_back(c, addEnemy(gameAtScreen(c.screen), tag++));
    }
    runner_->runFrames(1);
    for (const auto& [c, i] : placed) {
        SCOPED_TRACE(::testing::Message() << "screen (" << c.screen.x << ", " << c.screen.y << ")");
        // The cases on a margin itself must land on it exactly.
        b2Vec2 at = lastEnemyWithTag(i.pointer->getTag())->body->GetPosition();
        if (c.screen.x == std::floor(c.screen.x) && c.screen.y == std::floor(c.screen.y)) {
            ASSERT_EQ(level_->convertGameCoord({at.x * kPointsPerMetre, at.y * kPointsPerMetre}), c.screen);
        }
        EXPECT_EQ(i.pointer->getOpacity() > 0, c.off);
        EXPECT_EQ(i.badge->getOpacity() > 0, c.off);
    }
}

TEST_F(CameraTest, PointerSitsAtTheScreenEdgeAndTurnsToItsEnemy) {
    struct Case {
        const char* name;
        wisp::Vec2 screen;  // where the enemy would be on screen
        wisp::Vec2 edge;    // where its pointer is shown (the pointer's rect is 20 wide)
    };
    const Case cases[] = {
        {"right", {700, 150}, {450, 150}},
        {"left", {-100, 200}, {30, 200}},
        {"above", {300, 420}, {300, 270}},
        {"below", {100, -80}, {100, 50}},
        {"below left", {-60, -60}, {30, 50}},
        {"just above", {250, 310}, {250, 270}},
        // The top corners hold the pause and zoom buttons (48 points square at (42, 268) and
        // (438, 268)): a pointer there steps down the side, or along the top for an enemy above.
        {"above right", {800, 500}, {450, 220}},
        {"above left", {-90, 400}, {30, 220}},
        {"left, high", {-100, 290}, {30, 220}},
        {"above, by the zoom button", {430, 420}, {390, 270}},
        {"above, by the pause button", {50, 420}, {90, 270}},
    };
    holdCloseViewAt(mapCentre_);
    int tag = 20;
    std::vector<Indicator> indicators;
    for (const Case& c : cases) indicators.push_back(addEnemy(gameAtScreen(c.screen), tag++));
    runner_->runFrames(90);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const Indicator& i = indicators[k];
        SCOPED_TRACE(c.name);
        wisp::Vec2 shown = level_->convertGameCoord(i.pointer->getPosition());
        EXPECT_NEAR(shown.x, c.edge.x, 1e-3f);
        EXPECT_NEAR(shown.y, c.edge.y, 1e-3f);
        EXPECT_EQ(i.badge->getPosition(), i.pointer->getPosition());
        // At rotation 0 the tip points down; turned, it points from the pointer to the enemy.
        wisp::Vec2 toEnemy = c.screen - c.edge;
        float r = i.pointer->getRotation() * 3.14159265f / 180.0f;
        wisp::Vec2 tip{-std::sin(r), -std::cos(r)};
        float cosGap = (tip.x * toEnemy.x + tip.y * toEnemy.y) / std::hypot(toEnemy.x, toEnemy.y);
        EXPECT_GT(cosGap, 0.9998f);  // within about a degree
        EXPECT_EQ(i.pointer->getOpacity(), 255);
        EXPECT_FLOAT_EQ(i.pointer->getScale(), 1.0f);
        EXPECT_EQ(i.badge->getOpacity(), 255);
    }
}

TEST_F(CameraTest, PointerTakesTheShortWayWhenItsEnemyCrossesTheBottomMargin) {
    // On the right edge the pointer sits level with its enemy (heading -90 degrees) until
    // the enemy sinks past the bottom margin; the pointer then stays higher (heading just
    // past 270). The same direction, so the pointer must not spin round. (The top margin's
    // corner holds the zoom button, which the pointer keeps clear of.)
    holdCloseViewAt(mapCentre_);
    Indicator i = addEnemy(gameAtScreen({700, 45}), 5);
    GameActor* enemy = level_->enemies.back();
    runner_->runFrames(60);
    EXPECT_NEAR(heading360(i.pointer->getRotation()), 270.0f, 1.0f);
    float worst = 0;
    for (int f = 0; f < 120; ++f) {
        moveTo(enemy, gameAtScreen({700, (f / 10) % 2 == 0 ? 35.0f : 45.0f}));
        runner_->runFrames(1);
        worst = std::max(worst, headingGap(i.pointer->getRotation(), 270.0f));
    }
    EXPECT_LT(worst, 30.0f);  // it swings by the few degrees the enemy moved, not by a turn
}

TEST_F(CameraTest, IndicatorsFadeInAndOutOnceAndABadgeTakesItsKindsScale) {
    struct Case {
        const char* name;
        bool trap;
        int kind;
        float badgeScale;
        int badgeOutFrames;
    };
    const Case cases[] = {
        {"normal enemy", false, GameActor::kKindNormalEnemy, 0.4f, 12},
        {"fast enemy", false, GameActor::kKindFastEnemy, 0.4f, 12},
        {"flying enemy", false, GameActor::kKindFlyEnemy, 0.5f, 12},
        {"blinking enemy", false, GameActor::kKindBlinkEnemy, 0.4f, 12},
        {"ground trap", true, 0, 0.6f, 6},
        {"flying trap", true, 1, 0.45f, 6},
    };
    holdCloseViewAt(mapCentre_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forgetEnemiesAndTraps();
        for (auto* list :
             {&level_->enemyIndicators, &level_->enemyBadges, &level_->trapIndicators, &level_->trapBadges})
            list->clear();
        const wisp::Vec2 off = gameAtScreen({700, 160}), on = gameAtScreen({250, 170});
        Indicator i{};
        GameObject* object = nullptr;
        if (c.trap) {
            GameTrap* trap = GameTrap::create(3);
            trap->bodyDef.position = {metresFor(off.x), metresFor(off.y)};
            trap->body = level_->world->CreateBody(&trap->bodyDef);
            level_->traps.pushBack(trap);
            i = addIndicator(level_->trapIndicators, level_->trapBadges, 3, c.kind);
            object = trap;
        } else {
            i = addEnemy(off, 3, c.kind);
            object = level_->enemies.back();
        }
        i.pointer->setScale(0);

        runner_->runFrames(1);
        EXPECT_EQ(i.pointer->getOpacity(), 1);  // the fade has started
        runner_->runFrames(6);
        uint8_t midway = i.pointer->getOpacity();
        EXPECT_GT(midway, 1);
        EXPECT_LT(midway, 255);
        // Back on screen halfway through the fade-in: it ends the fade-in first.
        moveTo(object, on);
        runner_->runFrames(1);
        EXPECT_GT(i.pointer->getOpacity(), midway);
        ASSERT_TRUE(runner_->runUntil([&] { return i.pointer->getOpacity() == 254; }, 40));
        EXPECT_FLOAT_EQ(i.pointer->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(i.badge->getScale(), c.badgeScale);
        runner_->runFrames(6);
        EXPECT_FLOAT_EQ(i.pointer->getScale(), 0.0f);  // the pointer shrinks in 0.1 s
        runner_->runFrames(c.badgeOutFrames - 6);
        EXPECT_FLOAT_EQ(i.badge->getScale(), 0.0f);
        runner_->runFrames(12);
        EXPECT_EQ(i.pointer->getOpacity(), 0);
        EXPECT_EQ(i.badge->getOpacity(), 0);
        runner_->runFrames(10);
        EXPECT_EQ(i.pointer->getOpacity(), 0);  // stays hidden while on screen
    }
}

TEST_F(CameraTest, PointerOfAnEnemyThatLeftTheLevelFadesOut) {
    holdCloseViewAt(mapCentre_);
    Indicator i = addEnemy(gameAtScreen({700, 160}), 9);
    runner_->runFrames(40);
    ASSERT_EQ(i.pointer->getOpacity(), 255);
    forgetEnemiesAndTraps();  // it fell into a trap
    runner_->runFrames(1);
    EXPECT_EQ(i.pointer->getOpacity(), 254);
    runner_->runFrames(20);
    EXPECT_EQ(i.pointer->getOpacity(), 0);
    EXPECT_EQ(i.badge->getOpacity(), 0);
}

TEST_F(CameraTest, AZoomChangeHidesTheIndicatorsAndTheOverviewLeavesThemAlone) {
    addHero(mapCentre_);
    holdCloseViewAt(mapCentre_);
    Indicator i = addEnemy(gameAtScreen({700, 160}), 4);
    runner_->runFrames(40);
    ASSERT_EQ(i.pointer->getOpacity(), 255);
    level_->processCameraZoom(-10);
    runner_->runFrames(1);
    EXPECT_EQ(i.pointer->getOpacity(), 254);
    EXPECT_EQ(i.badge->getOpacity(), 254);
    ASSERT_GE(runUntilZoomArrives(200), 0);
    runner_->runFrames(60);
    EXPECT_EQ(i.pointer->getOpacity(), 0);
    EXPECT_EQ(i.badge->getOpacity(), 0);
}

// --- depth ---------------------------------------------------------------------------

TEST_F(CameraTest, DepthRuleCountsRowsFromTheTopAndClamps) {
    struct Case {
        int layers;
        float rows;  // the height, in map rows
        int depth;
    };
    const Case cases[] = {
        {30, 5, 25}, {30, 5.995f, 24}, {30, 0.95f, 29}, {30, 0, 29}, {30, -0.25f, 29},
        {30, 28, 2}, {30, 28.95f, 1},  {30, 29, 1},     {30, 30, 1}, {30, 250, 1},
        {2, 0, 1},   {2, 1.5f, 1},     {1, 0.5f, 0},
    };
    for (const Case& c : cases) {
        level_->tileLayerCount = c.layers;
        EXPECT_EQ(level_->getZorder(c.rows * rowHeight_), c.depth) << c.layers << " layers, rows " << c.rows;
    }
    // Far off the map, and not a number at all.
    level_->tileLayerCount = 30;
    EXPECT_EQ(level_->getZorder(-1e30f), 29);
    EXPECT_EQ(level_->getZorder(1e30f), 1);
    EXPECT_EQ(level_->getZorder(std::nanf("")), 1);
}

TEST_F(CameraTest, CharactersSortByThePointTheyStandOn) {
    struct Case {
        const char* name;
        int kind;
        float footBelow;  // points from the sprite's position down to where it stands
        float footRows;   // where it stands, in map rows
        int depth;
    };
    // 30 layers. Standing 0.9 rows into a row shows a wrong foot offset: it crosses into the next.
    const Case cases[] = {
        {"hero", GameActor::kKindHero, 20, 3.9f, 26},
        {"follower", GameActor::kKindFollower, 0, 3.9f, 26},
        {"normal enemy", GameActor::kKindNormalEnemy, 49, 3.9f, 26},
        {"fast enemy", GameActor::kKindFastEnemy, 49, 10.9f, 19},
        {"fly enemy", GameActor::kKindFlyEnemy, 49, 0.9f, 29},
        {"hero above the top row", GameActor::kKindHero, 20, 40, 1},
        {"enemy under the map", GameActor::kKindBlinkEnemy, 49, -0.5f, 29},
    };
    level_->tileLayerCount = 30;
    int tag = 50;
    for (const Case& c : cases) {
        GameActor* a = addActor(c.kind, {100, c.footRows * rowHeight_ + c.footBelow}, tag++);
        level_->reorderActor(a);
        EXPECT_EQ(a->sprite->getLocalZOrder(), c.depth) << c.name;
    }
    GameActor* loose = GameActor::create();
    level_->reorderActor(loose);  // no sprite: nothing to sort
    level_->reorderActor(nullptr);
}

}  // namespace
