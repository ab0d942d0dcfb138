// [SECTION] builders: the characters (hero, follower, boss and its hand, the
// four enemy kinds), the stars, the tap pointer and the shoot markers.
#include "base/log.h"
#include "base/random.h"
#include "library/jump_flight.h"
#include "render/sprite_frame.h"
#include "scenes/level/build_support.h"
#include "scenes/level/game_area_2d.h"
#include "scenes/level/placement.h"
#include "tmx/tmx_map.h"

#include <cmath>
#include <numbers>

using build::kScale;

namespace {

// Loads into the shared sprite-frame cache, which the builders look frames up in by name. Each
// builder therefore loads its sheets before it creates any sprite.
void loadSheets(std::initializer_list<std::string> sheets) {
    for (const std::string& sheet : sheets) wisp::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
}

// Set numbers start at 1 and include `count`: the fly pattern with count 1 gives just the set1
// sheet, the boss pattern with count 6 gives set1 to set6.
std::vector<std::string> numberedSheets(const char* pattern, int count) {
    std::vector<std::string> out;
    for (int set = 1; set <= count; ++set) out.push_back(build::indexedName(pattern, set));
    return out;
}

/// What differs between the four enemy builders.
struct EnemyKind {
    // Name of the object group on the map. It decides both whether the sheets are listed by
    // `characterSheetsFor` and how many enemies are built.
    const char* group;
    const char* sheetPattern;
    int sheetCount;
    int actorKind;
    // Damping is (k + dampingBase) * 0.5 * kScale, with k a random 0 to 3. The normal kind's 4.0
    // gives 2.0 to 3.5 times kScale.
    double dampingBase;
    // Speed is 2 * (speedBase + speedStep * k) / kScale with the same k. The normal kind runs at
    // 5.44 / kScale for k = 0 and 7.24 / kScale for k = 3. In each row below speedBase is 0.68
    // times dampingBase, so retuning one alone changes that ratio.
    double speedBase;
    double speedStep;
    const char* badgeFrame;
    bool placedIndicator;  // only the normal kind's indicator and badge start on screen
};

// clang-format off
constexpr EnemyKind kNormal{"Enemies", "SpriteSheet/enemy1_set%d_spritesheet.plist", 5,
                            GameActor::kKindNormalEnemy, 4.0, 2.72, 0.3, "enemy1_steady_00000.png", true};
constexpr EnemyKind kFast{"Enemies_Fast", "SpriteSheet/enemy2_set%d_spritesheet.plist", 5,
                          GameActor::kKindFastEnemy, 6.25, 4.25, 0.3, "enemy2_steady_00000.png", false};
constexpr EnemyKind kFly{"Enemies_Fly", "SpriteSheet/enemy3_set%d_spritesheet.plist", 1,
                         GameActor::kKindFlyEnemy, 3.0, 2.04, 0.1, "enemy3_steady_00000.png", false};
constexpr EnemyKind kBlink{"Enemies_Blink", "SpriteSheet/enemy4_set%d_spritesheet.plist", 5,
                           GameActor::kKindBlinkEnemy, 2.5, 1.7, 0.3, "enemy4_steady_00000.png", false};
// clang-format on

int depthOnTop(wisp::Node* map) { return static_cast<int>(map->getChildrenCount()); }

// A map may lack the group altogether; that counts the same as a group with no objects in it.
bool hasObjects(const wisp::tmx::TileMap& map, const char* group) {
    const wisp::tmx::ObjectGroup* g = map.objectGroup(group);
    return g && !g->objects.empty();
}

}  // namespace

// `hasFollower` and `hasBoss` must already be set for the level, since they decide which sheets
// are listed. A map with a hero and fly enemies, but neither follower nor boss, yields three
// names: the two hero sheets and the single fly sheet. A change to what a builder loads has to be
// repeated here.
std::vector<std::string> GameArea2D::characterSheetsFor(const wisp::tmx::TileMap& map) const {
    // The same conditions as the builders below.
    std::vector<std::string> sheets;
    auto add = [&](const std::vector<std::string>& more) {
        sheets.insert(sheets.end(), more.begin(), more.end());
    };
    if (hasObjects(map, "Actor")) {
        add({"SpriteSheet/char_set1_spritesheet.plist", "SpriteSheet/char_set2_spritesheet.plist"});
        // Nested under the hero's test because the follower has no object group of its own:
        // `addFollower` places it from the same "Actor" objects.
        if (hasFollower) add({"SpriteSheet/follower_set1_spritesheet.plist"});
    }
    if (hasBoss && hasObjects(map, "Boss"))
        add(numberedSheets("SpriteSheet/boss_set%d_spritesheet.plist", 6));
    for (const EnemyKind* kind : {&kNormal, &kFast, &kFly, &kBlink})
        if (hasObjects(map, kind->group)) add(numberedSheets(kind->sheetPattern, kind->sheetCount));
    return sheets;
}

// Must run before `addFollower` and `addShootMark`, which read the hero's facing and start
// position. Should the map hold several "Actor" objects, each gets a body and a sprite, and `hero`
// ends up referring to the last.
void GameArea2D::addActor() {
    const auto& objects = build::objectsOf(tiledMap.get(), "Actor");
    if (objects.empty() || !world) return;
    loadSheets({"SpriteSheet/char_set1_spritesheet.plist", "SpriteSheet/char_set2_spritesheet.plist"});
    for (const auto& object : objects) {
        wisp::Vec2 p = placement::spawnPosition(placement::rectOf(object.values), kScale);
        GameActor* actor = GameActor::create();
        hero = actor;
        actor->gameArea = this;
        actor->setTag(0);
        actor->typeTag = Hero;

        wisp::Sprite* root = build::imageSprite(build::kBlankImage, 1.0f);
        build::addChildSprite(root, 1, 0, {0, 17.6f});
        build::addChildSprite(root, 0, 1, {0, 20.1f})->setVisible(false);
        actor->sprite = root;

        build::makeBody(world, actor, b2_dynamicBody, p);
        build::setFixture(actor, false, filters::kHero.category, filters::kHero.mask, 1.0f, 0.0f, 1.0f);
        // The jump's landing marker predicts this body's flight.
        build::addCircleFixture(actor, jump_flight::kHeroRadius);
        // Radius and damping come from jump_flight instead of being written here, so tuning them
        // there changes the body and the predicted flight together.
        actor->body->SetLinearDamping(jump_flight::kHeroDamping);
        actor->runSpeed = 7 / kScale;
        actor->actorKind = GameActor::kKindHero;

        actor->preloadSoundFX();
        // The depth is the child count before the sprite is added, so characters added later get a
        // higher depth than earlier ones.
        tiledMap->addChild(root, depthOnTop(tiledMap.get()));
        actor->init_animation_set();
    }

    // Sits after the loop, so there is one arrow however many "Actor" objects exist, and none when
    // the early return above finds no hero on the map.
    if (levelNumber >= 6 && levelNumber <= 11) {
        hasHintArrow = true;
        wisp::Animation* a = wisp::Animation::createFromPattern("hintsArrow_%04d.png", 1, 17, 0.03f);
        // Five more copies of the last frame make it pause before looping: 17 + 5 = 22 frames at
        // 0.03 s is a 0.66 s cycle, of which the extra frames hold for 0.15 s.
        for (int i = 0; i < 5; ++i) a->addSpriteFrameWithName("hintsArrow_0017.png");
        SimpleAnimObject* arrow = SimpleAnimObject::create();
        arrow->setPosition(200, 200);
        arrow->setVisible(false);
        build::playForever(arrow, a);
        hintArrow = arrow;
        tiledMap->addChild(arrow, depthOnTop(tiledMap.get()));
    }
}

// Relies on `addActor` having run, because the start position depends on which way the hero's
// sprite is flipped.
void GameArea2D::addFollower() {
    if (!hasFollower || !world) return;
    const auto& objects = build::objectsOf(tiledMap.get(), "Actor");
    if (objects.empty()) return;
    loadSheets({"SpriteSheet/follower_set1_spritesheet.plist"});
    for (const auto& object : objects) {
        wisp::Vec2 p = placement::spawnPosition(placement::rectOf(object.values), kScale);
        GameActor* actor = GameActor::create();
        follower = actor;
        actor->gameArea = this;
        actor->setTag(0);
        actor->typeTag = Follower;
        actor->sprite = build::blankRoot({0, 8});

        // Beside the hero, on the side he is not facing.
        wisp::Sprite* heroBody = hero ? hero->bodySprite() : nullptr;
        // Both angles point up from the hero, at a distance of 1.6 / kScale metres. Unflipped,
        // 137.5 degrees puts the follower about 1.18 / kScale to the left and 1.08 / kScale up;
        // flipped, 47.5 degrees puts it about 1.08 / kScale to the right and 1.18 / kScale up.
        // Without a hero sprite the unflipped angle is used.
        double theta = (heroBody && heroBody->isFlipX() ? 47.5 : 137.5) * std::numbers::pi / 180.0;
        wisp::Vec2 start{p.x + float((1.6 / kScale) * std::cos(theta)),
                         p.y + float((1.6 / kScale) * std::sin(theta))};
        build::makeBody(world, actor, b2_dynamicBody, start);
        build::setFixture(actor, true, 1, 0xFFFF, 1.0f, 0.0f, 1.0f);
        build::addCircleFixture(actor, 0.2f);
        actor->body->SetLinearDamping(2.5f * kScale);
        actor->runSpeed = 5 / kScale;
        actor->actorKind = GameActor::kKindFollower;

        tiledMap->addChild(actor->sprite, depthOnTop(tiledMap.get()));
        actor->init_animation_set();
    }
}

void GameArea2D::addBoss() {
    if (!hasBoss || !world || !tiledMap) return;  // the hand lives on the map
    const auto& objects = build::objectsOf(tiledMap.get(), "Boss");
    if (!objects.empty()) {
        std::vector<std::string> sheets = numberedSheets("SpriteSheet/boss_set%d_spritesheet.plist", 6);
        for (const std::string& sheet : sheets)
            wisp::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
    wisp::Vec2 centre;  // of the last boss object, in points
    for (const auto& object : objects) {
        placement::AreaBox box = placement::areaBox(placement::rectOf(object.values), tiledMap->getTileSize(),
                                                    gameAreaSize, kScale);
        // Recorded before the boss is created, so the hand below is still placed from this object
        // if creation fails and the loop moves on.
        centre = box.centre;
        GameBoss* b = GameBoss::create();
        if (!b) continue;
        boss = b;
        b->gameArea = this;
        b->setTag(0);
        b->typeTag = Boss;
        wisp::Sprite* root = build::imageSprite(build::kBlankImage, 1.15f);
        build::addChildSprite(root, 0, 0, {0, 60 / kScale});
        // The wound sprites take consecutive tags from kFirstWoundTag and start hidden; the boss's
        // own picture is the separate child 0.
        for (int tag = GameBoss::kFirstWoundTag; tag < GameBoss::kFirstWoundTag + GameBoss::kWoundCount;
             ++tag)
            build::addChildSprite(root, tag, tag, {})->setVisible(false);
        b->sprite = root;
        build::makeBody(world, b, b2_dynamicBody, box.position());
        build::setFixture(b, true, 1, 0xFFFF, 1.0f, 0.0f, 0.0f);
        build::addBoxFixture(b, box.size);
        b->body->SetLinearDamping(2.5f * kScale);
        tiledMap->addChild(root, 0);
        b->init_animation_set();
    }

    // The hand is built even when the map has no boss object.
    GameHand* hand = GameHand::create();
    if (!hand) return;
    bossHand = hand;
    hand->gameArea = this;
    hand->setTag(0);
    wisp::Sprite* root = build::imageSprite(build::kBlankImage, 1.15f);
    build::addChildSprite(root, 0, 0, {890, 12});
    hand->sprite = root;
    // `centre` is in points while bodies are in metres, so the offset of 150 left and 50 down is
    // applied first and the sum is then divided by kPointsPerMetre.
    build::makeBody(world, hand, b2_dynamicBody,
                    {(centre.x - 150) / kPointsPerMetre, (centre.y - 50) / kPointsPerMetre});
    build::setFixture(hand, true, 1, 0xFFFF, 1.0f, 0.0f, 1.0f);
    build::addCircleFixture(hand, 0.2f);
    // One below the depth the hero and follower builders would use at this moment: with 12
    // children on the map the hand goes to 11, not 12.
    tiledMap->addChild(root, static_cast<int>(tiledMap->getChildrenCount()) - 1);
    hand->init_animation_set();
}

namespace {

// Shared by all four kinds, appending to the same `enemies`, `enemyIndicators` and `enemyBadges`
// lists. Each enemy adds exactly one entry to each list, so while the level is being built the
// same index means the same enemy in all three.
void addEnemiesOf(GameArea2D& level, const EnemyKind& kind) {
    const auto& objects = build::objectsOf(level.tiledMap.get(), kind.group);
    if (objects.empty() || !level.world) return;
    for (const std::string& sheet : numberedSheets(kind.sheetPattern, kind.sheetCount))
        wisp::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    wisp::TileMapNode* map = level.tiledMap.get();
    for (const auto& object : objects) {
        wisp::Vec2 p = placement::spawnPosition(placement::rectOf(object.values), kScale);
        GameActor* enemy = GameActor::create();
        // Read before the enemy is pushed, so it equals its index, and numbering runs on across
        // kinds: after three normal enemies the first fast one gets tag 3. The indicator and badge
        // carry the same tag.
        int tag = static_cast<int>(level.enemies.size());
        enemy->gameArea = &level;
        enemy->setTag(tag);
        enemy->typeTag = Enemy;
        enemy->sprite = build::blankRoot({0, 13});

        build::makeBody(level.world, enemy, b2_dynamicBody, p);
        build::setFixture(enemy, true, filters::kEnemy.category, filters::kEnemy.mask, 1.0f, 0.0f, 1.0f);
        build::addCircleFixture(enemy, 0.35f);

        // Each enemy walks a little differently: two random bits pick its damping and speed.
        int k = static_cast<int>(wisp::Random::shared().nextU32() & 3u);
        enemy->body->SetLinearDamping(float((k + kind.dampingBase) * 0.5 * kScale));
        enemy->runSpeed = static_cast<float>(2.0 * (kind.speedBase + kind.speedStep * k) / kScale);
        enemy->actorKind = kind.actorKind;

        enemy->preloadSoundFX();
        level.enemies.pushBack(enemy);
        map->addChild(enemy->sprite, static_cast<int>(map->getChildrenCount()));
        enemy->init_animation_set();

        SimpleAnimObject* indicator = build::makeIndicator(tag);
        if (kind.placedIndicator) {
            indicator->setScale(1.0f);
            indicator->setPosition(100, 100);
        } else {
            indicator->setScale(0);
        }
        // Counting both lists gives each marker its own depth: enemy 0 uses 1500 for the indicator
        // and 1501 for the badge, enemy 1 uses 1502 and 1503. The indicator must be pushed before
        // the badge's depth is computed, or the two would share one.
        map->addChild(indicator,
                      1500 + static_cast<int>(level.enemyIndicators.size() + level.enemyBadges.size()));
        level.enemyIndicators.pushBack(indicator);

        SimpleAnimObject* badge = build::makeBadge(tag, kind.badgeFrame, kind.actorKind);
        if (kind.placedIndicator) badge->setPosition(100, 100);
        map->addChild(badge,
                      1500 + static_cast<int>(level.enemyIndicators.size() + level.enemyBadges.size()));
        level.enemyBadges.pushBack(badge);
    }
}

}  // namespace

void GameArea2D::addEnemies() { addEnemiesOf(*this, kNormal); }
void GameArea2D::addEnemies_Fast() { addEnemiesOf(*this, kFast); }
void GameArea2D::addEnemies_Fly() { addEnemiesOf(*this, kFly); }
void GameArea2D::addEnemies_Blink() { addEnemiesOf(*this, kBlink); }

void GameArea2D::addStars() {
    if (!world) return;
    // Continues from the stars already in the list, so each tag matches the star's index there as
    // it is built.
    int tag = static_cast<int>(stars.size());
    for (const auto& object : build::objectsOf(tiledMap.get(), "Stars")) {
        placement::AreaBox box = placement::areaBox(placement::rectOf(object.values), tiledMap->getTileSize(),
                                                    gameAreaSize, kScale);
        GameStar* star = GameStar::create(tag);
        star->gameArea = this;
        star->setTag(tag);
        star->typeTag = Star;
        star->sprite = build::blankRoot();
        build::makeBody(world, star, b2_staticBody, box.position());
        build::setFixture(star, true, filters::kStar.category, filters::kStar.mask, 0.2f, 0.0f, 0.0f);
        build::addBoxFixture(star, box.size);
        stars.pushBack(star);
        tiledMap->addChild(star->sprite, 0);
        star->animateStar();
        ++tag;
    }
}

// The pointer gets a body but no fixture here, and its sprite hangs on the world node rather than
// the map, so its depth of 100 is compared with the map as a whole and not with the map's rows.
void GameArea2D::addPointer() {
    if (!world || !worldNode) return;
    GamePointer* pointer = GamePointer::create();
    tapPointer = pointer;
    pointer->gameArea = this;
    pointer->sprite = build::blankRoot();
    build::makeBody(world, pointer, b2_staticBody, {0, 0});
    worldNode->addChild(pointer->sprite, 100);
}

void GameArea2D::addShootMark() {
    if (!world || !worldNode) return;
    // Both wait at the hero's start until an aim shows them.
    wisp::Vec2 start = hero ? wisp::Vec2(hero->bodyDef.position.x, hero->bodyDef.position.y) : wisp::Vec2();
    auto marker = [&](const char* image) {
        GameShootMarker* m = GameShootMarker::create();
        wisp::Sprite* root = build::imageSprite(build::kBlankImage, 1.0f);
        root->setVisible(false);
        build::addChildSprite(root, 0, 0, {}, image);
        m->sprite = root;
        build::makeBody(world, m, b2_staticBody, start);
        return m;
    };
    pullMarker = marker("Images/DrawLine/shoot_point.png");
    targetMarker = marker("Images/DrawLine/shoot_cross.png");
    targetMarker->gameArea = this;
    // Where the markers overlap, the pull point (102) draws over the target cross (101), and both
    // draw over the tap pointer (100).
    worldNode->addChild(pullMarker->sprite, 102);
    worldNode->addChild(targetMarker->sprite, 101);
}
