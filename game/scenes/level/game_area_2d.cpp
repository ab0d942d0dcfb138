// [SECTION] core of the level scene: creation, start-up timeline, frame,
// depth bookkeeping, deferred destruction and tear-down.
#include "scenes/level/game_area_2d.h"

#include "base/log.h"
#include "core/action.h"
#include "core/create.h"
#include "core/director.h"
#include "io/asset_locator.h"
#include "library/randomise.h"
#include "progress/keys.h"
#include "progress/progress.h"
#include "progress/store.h"
#include "render/animation.h"
#include "render/sprite.h"
#include "render/sprite_frame.h"
#include "render/texture.h"
#include "tmx/tile_map_node.h"
#include "tmx/tmx_loader.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

namespace {

constexpr const char* kSoundFxDir = "Media/mp3/soundfx/";
constexpr int kBossLevel = 46;

const char* const kHeroSheets[] = {"SpriteSheet/char_set1_spritesheet.plist",
                                   "SpriteSheet/char_set2_spritesheet.plist"};
constexpr const char* kFollowerSheet = "SpriteSheet/follower_set1_spritesheet.plist";
constexpr const char* kBeeSound = "Media/mp3/soundfx/bee/enemy3_01_02.mp3";
const char* const kBossSounds[] = {
    "Media/mp3/soundfx/actor/actor_win_boss.mp3", "Media/mp3/soundfx/boss/boss_02.mp3",
    "Media/mp3/soundfx/boss/boss_03.mp3",         "Media/mp3/soundfx/boss/boss_05.mp3",
    "Media/mp3/soundfx/boss/boss_04.mp3",         "Media/mp3/soundfx/boss/boss_killed.mp3",
};

const char* const kOtherCharacterSheets[] = {
    "SpriteSheet/enemy2_set%d_spritesheet.plist", "SpriteSheet/enemy3_set%d_spritesheet.plist",
    "SpriteSheet/enemy4_set%d_spritesheet.plist", "SpriteSheet/boss_set%d_spritesheet.plist"};

// Level sheets that only maps with one of these object groups show; read ahead only for those. In
// any level they are loaded when first drawn, so a map that shows one anyway still gets it.
struct ShownBy {
    const char* sheet;
    std::vector<const char*> groups;
};
const ShownBy kSheetsShownBy[] = {
    {"SpriteSheet/gate_spritesheet.plist", {"Gates", "GatesPress", "Bridges", "BridgesPress"}},
    {"SpriteSheet/trap_spritesheet.plist", {"Traps", "Traps_Fly"}},
};

bool mapShows(const wisp::tmx::TileMap& map, const std::string& sheet) {
    for (const ShownBy& s : kSheetsShownBy) {
        if (sheet != s.sheet) continue;
        for (const char* group : s.groups) {
            const wisp::tmx::ObjectGroup* g = map.objectGroup(group);
            if (g && !g->objects.empty()) return true;
        }
        return false;
    }
    return true;
}

std::string indexedSheet(const char* pattern, int set) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, set);
    return name;
}

// Pictures a level builds with whatever its map holds (the in-level menu's among them); read
// ahead with the map's. A name missing here is only loaded when asked for, as before.
const char* const kLevelImages[] = {
    "Images/blank_transparent.png",
    "Images/blank.png",
    "Images/DrawLine/shoot_point.png",
    "Images/DrawLine/shoot_cross.png",
    "Images/levels/level_top_light.png",
    "Images/levels/levelBtn/levelBtn_resume_img.png",
    "Images/levels/levelBtn/levelBtn_restart_img.png",
    "Images/levels/levelBtn/levelBtn_soundOn_img.png",
    "Images/levels/levelBtn/levelBtn_hints_img.png",
    "Images/levels/levelBtn/levelBtn_quit_img.png",
    "Images/ConceptArts/concept_art_indicator.png",
    "Images/ConceptArts/concept_art_indicator_selected.png",
    "Images/ConceptArts/concept_art_prevPage.png",
    "Images/ConceptArts/concept_art_nextPage.png",
};

constexpr const char* kPrefetchTimer = "prefetchedTextures";
constexpr std::size_t kTexturesPerCoverFrame = std::size_t{4} << 20;  // bytes of pixels, a ms or two

std::string enemySheet(int set) {
    return "SpriteSheet/enemy1_set" + std::to_string(set) + "_spritesheet.plist";
}

}  // namespace

const std::vector<std::string>& GameArea2D::preloadedEffects() {
    static const std::vector<std::string> effects = [] {
        const char* names[] = {
            "bridge_gate_teleport/bridge_and_gate_01_02.mp3",
            "bridge_gate_teleport/bridge_and_gate_05_06.mp3",
            "trap/trap_01_02.mp3",
            "trap/trap_01_02_completed.mp3",
            "star/stars_01.mp3",
            "star/stars_02.mp3",
            "index/index_02.mp3",
            "index/index_03.mp3",
            "bullet/bullet_01.mp3",
            "bullet/bullet_04.mp3",
            "actor/actor_09.mp3",
            "actor/actor_15.mp3",
            "actor/actor_16.mp3",
            "actor/actor_01.mp3",
            "actor/actor_03_04.mp3",
            "actor/actor_05.mp3",
            "actor/actor_13.mp3",
            "actor/actor_12.mp3",
            "actor/actor_14.mp3",
            "actor/actor_07.mp3",
            "actor/actor_08.mp3",
            "enemy/enemy_01_02.mp3",
            "enemy/enemy_05.mp3",
            "enemy/enemy_06.mp3",
            "enemy/enemy_10.mp3",
            "enemy/enemy_11.mp3",
            "enemy/enemy_15.mp3",
            "enemy/enemy_16.mp3",
        };
        std::vector<std::string> full;
        for (const char* n : names) full.push_back(std::string(kSoundFxDir) + n);
        return full;
    }();
    return effects;
}

const std::vector<std::string>& GameArea2D::levelSheets() {
    static const std::vector<std::string> sheets = {
        "SpriteSheet/game_menu.plist",        "SpriteSheet/ball_spritesheet.plist",
        "SpriteSheet/gate_spritesheet.plist", "SpriteSheet/fastway_star_spritesheet.plist",
        "SpriteSheet/trap_spritesheet.plist",
    };
    return sheets;
}

bool GameArea2D::init() {
    if (!RecipeScene::init()) return false;
    addFrontground();
    prefetchLevelArt();
    runAction(wisp::Sequence::create(
        {wisp::Delay::create(kRunSceneDelay), wisp::CallFunc::create([this] { runScene(); })}));
    return true;
}

void GameArea2D::addFrontground() {
    frontCover = wisp::Sprite::create(wisp::Rect(0, 0, 480, 320), wisp::Color3B{0, 0, 0});
    frontCover->setPosition(240, 160);
    addChild(frontCover, kFrontCoverTag, kFrontCoverTag);
}

void GameArea2D::prefetchLevelArt() {
    const char* mapName = tileMapName();
    if (!mapName || !wisp::Director::shared().isDrawing()) return;
    auto& textures = wisp::TextureCache::shared();
    // What an earlier level read ahead and never used (left under its cover) goes first.
    textures.dropPrefetched();
    if (!wisp::AssetLocator::shared().exists(mapName)) return;  // runScene reports it
    std::optional<wisp::tmx::TileMap> map = wisp::tmx::loadTmxAsset(mapName);
    if (!map) return;
    readAheadMap_ = std::make_unique<wisp::tmx::TileMap>(std::move(*map));  // built in runScene
    const wisp::tmx::TileMap& read = *readAheadMap_;
    std::set<std::string> images;
    for (const wisp::tmx::TileLayer& layer : read.layers)
        for (uint32_t gid : layer.tiles)
            if (gid != 0)
                if (std::optional<wisp::tmx::TileImageRect> tile = read.tileImage(gid))
                    images.insert(tile->image);
    // The level's own pictures and its in-level menu's, which runScene builds too (the hints'
    // pictures are read when the hints open).
    for (const char* image : kLevelImages) images.insert(image);
    for (const std::string& image : images) textures.prefetch(image);
    auto& frames = wisp::SpriteFrameCache::shared();
    for (const std::string& sheet : levelSheets())
        if (mapShows(read, sheet)) frames.prefetchSheet(sheet);
    for (const std::string& sheet : characterSheetsFor(read)) frames.prefetchSheet(sheet);
    // The device textures of what is decoded are made a few at a time in the cover's frames, so
    // that the frame that builds the level does not make them all at once.
    if (textures.prefetchedCount() > 0)
        schedule([](float) { wisp::TextureCache::shared().makePrefetchedTextures(kTexturesPerCoverFrame); },
                 kPrefetchTimer);
}

wisp::TileMapNode* GameArea2D::createTiledMap() {
    const char* mapName = tileMapName();
    if (!mapName) return nullptr;
    if (std::unique_ptr<wisp::tmx::TileMap> map = std::move(readAheadMap_))
        return wisp::TileMapNode::createWithData(std::move(*map));
    return wisp::TileMapNode::create(mapName);
}

void GameArea2D::setTiledMapAntiAlias() {
    if (!tiledMap) return;
    for (wisp::Node* child : tiledMap->getChildren()) {
        auto* layer = dynamic_cast<wisp::TileLayerNode*>(child);
        if (!layer) break;  // tile layers come first; objects follow
        layer->setAntiAlias(true);
    }
}

void GameArea2D::setGameAreaSize() {
    if (!tiledMap) return;
    wisp::Size tiles = tiledMap->getMapSize(), tile = tiledMap->getTileSize();
    gameAreaSize = {tiles.width * tile.width / kContentScale / kPointsPerMetre,
                    tiles.height * tile.height / kContentScale / kPointsPerMetre};
    camera.target = gameAreaSize * kPointsPerMetre * 0.5f;
}

void GameArea2D::runScene() {
    namespace key = progress::key;
    unschedule(kPrefetchTimer);  // what is left is made as the builders ask for it
    setTouchEnabled(false);
    bool fromStage5 = progress::getBool(key::IsFromLevel5Scene);

    // The flags the boss level writes back are the ones read now.
    bool videoIntro = false, videoBoss = false, videoBonus = false, unlockBoss = false,
         completedBonus = false;
    if (progress::getBool(key::StoreInitialised)) {
        videoIntro = progress::getBool(key::VideoIntro);
        videoBoss = progress::getBool(key::VideoBoss);
        videoBonus = progress::getBool(key::VideoBonus);
        unlockBoss = progress::getBool(key::UnlockBoss);
        completedBonus = progress::getBool(key::CompletedBonus);
        recordIndex = progress::getInt(key::CurrentLevel);
    } else {
        recordIndex = 0;
    }

    frontCoverDelay_ = 2.6f;
    touchDelay_ = 2.2f;
    if (levelNumber == kBossLevel) {
        if (fromStage5) {
            playMovie(1, videoBoss ? 1 : 0);
            videoBoss = true;
            frontCoverDelay_ = 3.6f;
            touchDelay_ = 3.2f;
        }
        progress::rewriteGlobalKeys({{key::CurrentLevel, recordIndex},
                                     {key::VideoIntro, videoIntro},
                                     {key::VideoBoss, videoBoss},
                                     {key::VideoBonus, videoBonus},
                                     {key::CompletedBonus, completedBonus},
                                     {key::UnlockBoss, unlockBoss}});
    }

    worldNode = wisp::Node::create();
    worldNode->setPosition(240, 160);
    worldNode->setContentSize(wisp::Size(gameAreaSize.x * kPointsPerMetre, gameAreaSize.y * kPointsPerMetre));
    worldNode->setAnchorPoint({0.5f, 0.5f});
    addChild(worldNode, 1);
    if (tiledMap)
        worldNode->addChild(tiledMap.get(), 0);
    else
        wisp::logAssert(false, "level has no tile map");
    setCameraZoom(camera.zoomTarget);

    for (const std::string& effect : preloadedEffects()) wisp::audio().preloadEffect(effect);
    soundSlots.fill(0);
    instructionSoundId = 0;
    // What was not read ahead (a gate sheet in a level without gates) waits until it is drawn.
    for (const std::string& sheet : levelSheets())
        wisp::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet, wisp::LoadTime::WhenDrawn);

    // A level that is started again gets a fresh world.
    destroyBodies();
    delete world;
    world = new b2World(b2Vec2(0.0f, 0.0f));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    basicContactFilter = std::make_unique<GameContactFilter>(this);
    basicContactListener = std::make_unique<GameContactListener>(this);
    world->SetContactFilter(basicContactFilter.get());
    world->SetContactListener(basicContactListener.get());

    menu_addButtons();
    addGameObjects();
    refuseLevelWithoutHero();
    reorderAllChilds();
    addMenuBtn();

    if (startFirstInstruction()) touchDelay_ += 1.0f;
    if (hasBoss) frontCoverDelay_ += 0.5f;

    loadFadeInSceneBgSound();
    scheduleUpdate();

    frontCover->runAction(
        wisp::Sequence::create({wisp::Delay::create(frontCoverDelay_), wisp::FadeTo::create(0.4f, 0)}));
    runAction(wisp::Sequence::create(
        {wisp::Delay::create(touchDelay_), wisp::CallFunc::create([this] { enableTouch(); })}));
}

void GameArea2D::addGameObjects() {
    addGatesDoor();
    addBridges();
    addSeaArea();
    addWall();
    addAStarNodes();
    addActor();
    addFollower();
    addBoss();
    addEnemies();
    addEnemies_Fast();
    addEnemies_Fly();
    addEnemies_Blink();
    addTraps();
    addTraps_Fly();
    addFastWay();
    addGatesPress();
    addBridgesPress();
    addPowerArea();
    addSeawaveArea();
    addJumpToArea();
    addJumpPointArea();
    addPowerObj();
    addStars();
    addPointer();
    addShootMark();
    addDrawLayer();
}

void GameArea2D::addDrawLayer() {
    drawLayerNode = GameLayer::create();
    drawLayerNode->gameArea = this;
    drawLayerNode->setPosition(0, 0);
    if (worldNode) worldNode->addChild(drawLayerNode, 10000);
}

void GameArea2D::reorderAllChilds() {
    if (!tiledMap) return;
    // The map's own children are its tile layers, added before any object; whatever else the
    // map holds (characters, fixtures, markers of any level) is not counted.
    int mapChildren = static_cast<int>(tiledMap->getChildrenCount());
    tileLayerCount = 0;
    wisp::Node* overlay = nullptr;
    for (wisp::Node* child : tiledMap->getChildren())
        if (dynamic_cast<wisp::TileLayerNode*>(child)) {
            ++tileLayerCount;
            overlay = child;
        }
    // A map with an overlay (the palm crowns over the jungle) holds it as its last tile layer.
    // It is no row of the map: counted, it would lift every object one row and put the
    // front row level with the overlay instead of under it.
    if (!extraMapChild || tileLayerCount < 2) overlay = nullptr;
    if (overlay) --tileLayerCount;

    // Objects sort among the map rows by the height of their reference point.
    auto place = [this](GameObject* o, float lift) {
        if (!o || !o->body || !o->sprite || o->sprite->getParent() != tiledMap.get()) return;
        float h = o->body->GetPosition().y * kPointsPerMetre - lift;
        tiledMap->reorderChild(o->sprite, getZorder(h));
    };
    float plateLift = std::trunc(40.0f / kContentScale), starLift = std::trunc(20.0f / kContentScale);
    for (GameObject* o : bridges) place(o, plateLift);
    for (GameObject* o : gates) place(o, plateLift);
    for (GameObject* o : powerObjects) place(o, starLift);
    for (GameObject* o : stars) place(o, starLift);
    for (GameObject* o : traps) place(o, 0);
    for (GameObject* o : fastWayStarts) place(o, 0);
    for (GameObject* o : fastWayEnds) place(o, 0);

    int top = mapChildren - 1;
    auto toTop = [this, top](wisp::Node* n) {
        if (n && n->getParent() == tiledMap.get()) tiledMap->reorderChild(n, top);
    };
    if (follower) toTop(follower->sprite);
    toTop(hintArrow);
    if (bossHand) toTop(bossHand->sprite);
    for (GameObject* o : seawaveObjects)
        if (o->sprite && o->sprite->getParent() == tiledMap.get()) tiledMap->reorderChild(o->sprite, 0);
    // Above everything, the follower too: whoever walks under the crowns is hidden by them.
    if (overlay) tiledMap->reorderChild(overlay, mapChildren);

    std::vector<std::string> order;
    for (std::size_t i = 0; i < enemies.size(); ++i) order.push_back(std::to_string(i));
    enemyOrder.clear();
    enemyOrder = randomiseArray(order);
}

std::vector<std::string>& GameArea2D::randomiseArray(std::vector<std::string>& list) {
    return ::randomiseArray(list);
}

void GameArea2D::markBodyForDestruction(GameObject* object) { bodiesToDestroy.pushBack(object); }

void GameArea2D::destroyBodies() {
    // The list may hold an object more than once; the flag keeps its body from a second destruction.
    for (GameObject* o : bodiesToDestroy.snapshot()) {
        if (!o || !o->body || o->bodyDestroyed) continue;
        if (world) {
            o->body->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
            world->DestroyBody(o->body);
        }
        o->bodyDestroyed = true;
        o->body = nullptr;
        o->sprite = nullptr;
    }
    bodiesToDestroy.clear();
}

void GameArea2D::runQueuedActions() {
    auto pending = queuedActions.snapshot();
    queuedActions.clear();
    for (auto& q : pending)
        if (q->target && q->action) q->target->runAction(q->action.get());
}

void GameArea2D::update(float dt) {
    if (world) {
        world->Step(dt, 8, 3);
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
            GameObject* o = objectOfBody(b);
            if (!o || !o->sprite) continue;
            b2Vec2 p = b->GetPosition();
            o->sprite->setPosition(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
        }
        destroyBodies();
        runQueuedActions();
    }
    if (!playHalted) {
        menuFadeOut(dt);
        worldWalkingVelocity(dt);
        worldCollision();
        worldLineOfSightNSoundListener(dt);
    }
    checkCameraBounds();
    processZoomStep();
    cameraFollowActor();
    // The camera moved the finger's point in the level and the ready pose counted its loops.
    updateShootGuideline();
}

void GameArea2D::enableTouch() {
    // Fingers that lifted while touch was off were never seen to end.
    if (!isTouchEnabled()) forgetLostTouches();
    setTouchEnabled(true);
}

void GameArea2D::invisibleMenuBtn() {
    for (wisp::Sprite* s : screenButtons())
        if (s) s->setVisible(false);
}

void GameArea2D::onExit() {
    RecipeScene::onExit();
    wisp::audio().end();
}

GameArea2D::~GameArea2D() {
    unscheduleUpdate();
    wisp::audio().stopAllEffects();

    auto& cache = wisp::SpriteFrameCache::shared();
    for (const std::string& sheet : levelSheets()) cache.removeSpriteFrames(sheet);
    if (hero)
        for (const char* sheet : kHeroSheets) cache.removeSpriteFrames(sheet);
    if (follower) cache.removeSpriteFrames(kFollowerSheet);
    for (int set = 1; set <= 5; ++set) cache.removeSpriteFrames(enemySheet(set));
    // The other kinds' and the boss's sheets go too: left in the cache they would keep their
    // textures (most of the boss level's) alive for the rest of the session.
    for (const char* pattern : kOtherCharacterSheets)
        for (int set = 1; set <= 6; ++set) cache.removeSpriteFrames(indexedSheet(pattern, set));

    const auto& effects = preloadedEffects();
    for (std::size_t i = 1; i < effects.size(); ++i) wisp::audio().unloadEffect(effects[i]);
    wisp::audio().unloadEffect(kBeeSound);
    if (hasBoss)
        for (const char* sound : kBossSounds) wisp::audio().unloadEffect(sound);

    follower = nullptr;
    boss = nullptr;
    bossHand = nullptr;
    hero = nullptr;
    tapPointer = nullptr;
    targetMarker = nullptr;
    pullMarker = nullptr;
    zoomInAnimation = nullptr;
    zoomOutAnimation = nullptr;

    navigation.clear();
    walls.clear();
    enemies.clear();
    extraActors.clear();
    enemyOrder.clear();
    for (auto* list : {&stars, &collectedStars}) list->clear();
    for (auto* list : {&traps, &sprungTraps}) list->clear();
    for (auto* list : {&balls, &spentBalls}) list->clear();
    for (auto* list : {&fastWayStarts, &fastWayEnds}) list->clear();
    for (auto* list : {&gates, &openedGates, &gatePlates, &pressedGatePlates}) list->clear();
    for (auto* list : {&bridges, &openedBridges, &bridgePlates, &pressedBridgePlates}) list->clear();
    for (auto* list : {&powerAreas, &seaAreas, &jumpToAreas, &jumpPointAreas}) list->clear();
    powerObjects.clear();
    seawaveObjects.clear();
    for (auto* list : {&enemyIndicators, &trapIndicators, &enemyBadges, &trapBadges}) list->clear();
    liveTouches.clear();
    queuedActions.clear();

    destroyBodies();
    delete world;
    world = nullptr;
}
