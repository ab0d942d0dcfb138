/*
 * Builds levels from small test maps and compares the resulting objects, bodies, fixtures and
 * sprites with expected numbers. Each test gets its level from build(), which waits until the
 * level has run its builders, and then reads the level's public lists and pointers. Lengths come
 * in two units: body positions are metres, sprite positions are points, and kPointsPerMetre
 * converts between them. Where a test checks which picture is shown, it first runs at least one
 * more frame. Tests that build several levels in a loop replace the running scene each time, so
 * pointers from an earlier pass must not be kept.
 */
#include "builders_fixture.h"

#include "objects/object_kind.h"
#include "render/sprite_frame.h"

#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace builders_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr const char* kAllGroups = "data/all_groups.tmx";
constexpr const char* kEmpty = "data/empty.tmx";

/// Whether `s` shows the cached frame `name`.
bool shows(const wisp::Node* node, const std::string& name) {
    auto* s = dynamic_cast<const wisp::Sprite*>(node);
    // A name that is not in the cache leaves frame null and the answer false. The comparison at
    // the end is between pointers, so the sprite must hold the cached frame object itself.
    wisp::SpriteFrame* frame = wisp::SpriteFrameCache::shared().hasSpriteFrame(name)
                                   ? wisp::SpriteFrameCache::shared().getSpriteFrame(name)
                                   : nullptr;
    return s && frame && s->getSpriteFrame() == frame;
}

wisp::Vec2 bodyAt(const GameObject* o) { return {o->body->GetPosition().x, o->body->GetPosition().y}; }

// Widens each element to GameObject* so that lists of different classes can share one table. The
// pointers own nothing and are good only while the level keeps its objects.
template <class T>
std::vector<GameObject*> all(const wisp::RefVector<T>& list) {
    std::vector<GameObject*> out;
    for (T* o : list) out.push_back(o);
    return out;
}

template <class T>
std::vector<int> tagsOf(const wisp::RefVector<T>& list) {
    std::vector<int> out;
    for (T* o : list) out.push_back(o->getTag());
    return out;
}

class Builders : public BuilderTest {};

TEST_F(Builders, HeroStandsAtTheTruncatedCentreWithItsBodyAndSprites) {
    MapLevel* level = build({kAllGroups});
    ASSERT_NE(level->hero, nullptr);
    GameActor* hero = level->hero.get();
    // The 65 x 65 rectangle at (100, 100): point (66, 66).
    EXPECT_FLOAT_EQ(hero->bodyDef.position.x, 66.0f / kPointsPerMetre);
    // 66 points at 42 points per metre: 66 / 42 = 1.5714. Written as a plain number, it also pins
    // the scale, which the check of x takes from kPointsPerMetre.
    EXPECT_NEAR(hero->bodyDef.position.y, 1.5714f, 1e-4f);
    EXPECT_EQ(hero->getTag(), 0);
    EXPECT_EQ(hero->typeTag, Hero);
    EXPECT_EQ(hero->gameArea, level);
    EXPECT_EQ(hero->actorKind, GameActor::kKindHero);
    EXPECT_FLOAT_EQ(hero->runSpeed, 3.5f);
    EXPECT_EQ(hero->body->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(hero->body->GetLinearDamping(), 5.0f);
    EXPECT_EQ(objectOfBody(hero->body), hero);
    const b2Fixture* f = hero->body->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetShape()->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 0.2f);
    EXPECT_FALSE(f->IsSensor());
    EXPECT_FLOAT_EQ(f->GetDensity(), 1.0f);
    EXPECT_FLOAT_EQ(f->GetFriction(), 1.0f);
    EXPECT_EQ(f->GetFilterData().categoryBits, 1);
    // 0x17 is the bits 1, 2, 4 and 16. Unless a group index overrides it, Box2D's default filter
    // lets two fixtures meet only if each one's category shares a bit with the other's mask, so a
    // change here must be checked against the filters of the other groups.
    EXPECT_EQ(f->GetFilterData().maskBits, 0x17);

    EXPECT_EQ(hero->sprite->getParent(), level->tiledMap.get());
    wisp::Node* body = hero->sprite->getChildByTag(0);
    wisp::Node* effect = hero->sprite->getChildByTag(1);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(body->getLocalZOrder(), 1);
    EXPECT_EQ(body->getPosition(), wisp::Vec2(0, 17.6f));
    EXPECT_EQ(effect->getPosition(), wisp::Vec2(0, 20.1f));
    EXPECT_FALSE(effect->isVisible());
    EXPECT_TRUE(wisp::SpriteFrameCache::shared().isSheetLoaded("SpriteSheet/char_set1_spritesheet.plist"));
    EXPECT_TRUE(wisp::SpriteFrameCache::shared().isSheetLoaded("SpriteSheet/char_set2_spritesheet.plist"));
}

TEST_F(Builders, FollowerStartsBesideTheHeroOnTheSideHeIsNotFacing) {
    MapLevel* level = build({kAllGroups, 12, true});
    ASSERT_NE(level->follower, nullptr);
    GameActor* follower = level->follower.get();
    EXPECT_EQ(follower->typeTag, Follower);
    EXPECT_EQ(follower->actorKind, GameActor::kKindFollower);
    EXPECT_FLOAT_EQ(follower->runSpeed, 2.5f);
    EXPECT_FLOAT_EQ(follower->body->GetLinearDamping(), 5.0f);
    const b2Fixture* f = follower->body->GetFixtureList();
    EXPECT_TRUE(f->IsSensor());
    EXPECT_EQ(f->GetFilterData().categoryBits, 1);
    EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(follower->sprite->getChildByTag(0)->getPosition(), wisp::Vec2(0, 8));

    b2Vec2 offset = follower->bodyDef.position - level->hero->bodyDef.position;
    EXPECT_NEAR(offset.Length(), 0.8f, 1e-5f);
    double degrees = std::atan2(offset.y, offset.x) * 180.0 / std::numbers::pi;
    EXPECT_NEAR(degrees, level->hero->bodySprite()->isFlipX() ? 47.5 : 137.5, 1e-3);
    EXPECT_TRUE(
        wisp::SpriteFrameCache::shared().isSheetLoaded("SpriteSheet/follower_set1_spritesheet.plist"));
}

// The limit is on levelNumber: 6 and 11 get the arrow, 12 does not. Flag and pointer are checked
// separately because both must agree.
TEST_F(Builders, HintArrowOnlyInTheFirstSixLevels) {
    for (int levelNumber : {6, 11, 12}) {
        SCOPED_TRACE(levelNumber);
        MapLevel* level = build({kAllGroups, levelNumber});
        bool expected = levelNumber <= 11;
        EXPECT_EQ(level->hasHintArrow, expected);
        EXPECT_EQ(level->hintArrow != nullptr, expected);
        if (level->hintArrow) {
            // Hidden until the level's first instruction places it.
            EXPECT_EQ(level->hintArrow->getParent(), level->tiledMap.get());
            runner_->runFrames(2);
            EXPECT_TRUE(shows(level->hintArrow, "hintsArrow_0001.png") ||
                        shows(level->hintArrow, "hintsArrow_0002.png"));
        }
    }
}

TEST_F(Builders, EnemyTagsCountAcrossKindsWithSpeedAndDampingFromTheSameDraw) {
    MapLevel* level = build({kAllGroups});
    ASSERT_EQ(level->enemies.size(), 6u);
    EXPECT_THAT(tagsOf(level->enemies), ElementsAre(0, 1, 2, 3, 4, 5));
    struct Kind {
        int actorKind;
        double damping, speed, step;
    };
    const Kind kinds[] = {{1, 4.0, 2.72, 0.3},  {1, 4.0, 2.72, 0.3}, {1, 4.0, 2.72, 0.3},
                          {2, 6.25, 4.25, 0.3}, {3, 3.0, 2.04, 0.1}, {4, 2.5, 1.7, 0.3}};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        GameActor* e = level->enemies[i];
        EXPECT_EQ(e->actorKind, kinds[i].actorKind);
        EXPECT_EQ(e->typeTag, Enemy);
        double k = e->body->GetLinearDamping() - kinds[i].damping;  // (k + b) x 0.5 x 2
        EXPECT_NEAR(k, std::round(k), 1e-5);
        EXPECT_GE(std::round(k), 0);
        EXPECT_LE(std::round(k), 3);
        EXPECT_NEAR(e->runSpeed, kinds[i].speed + kinds[i].step * std::round(k), 1e-5);
        const b2Fixture* f = e->body->GetFixtureList();
        EXPECT_TRUE(f->IsSensor());
        EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 0.35f);
        EXPECT_EQ(f->GetFilterData().categoryBits, 2);
        EXPECT_EQ(f->GetFilterData().maskBits, 0x17);
        EXPECT_EQ(e->sprite->getChildByTag(0)->getPosition(), wisp::Vec2(0, 13));
    }
    // The first fast enemy after three normal ones.
    EXPECT_EQ(level->enemies[3]->actorKind, GameActor::kKindFastEnemy);
    EXPECT_EQ(level->enemies[3]->getTag(), 3);
}

// A sprite's depth is the number of children the map has when it is added. Gates, bridge and hero
// make 4 for the first enemy, and each enemy adds three, which gives 4 + 3i. Another drawn object
// built earlier would shift the depths that follow.
TEST_F(Builders, EnemiesSitAtTheMapsChildCountAndTheirIndicatorsAbove) {
    MapLevel* level = build({kAllGroups});
    // Two gates and a bridge come first, then the hero; each enemy brings an indicator and a badge.
    EXPECT_EQ(level->hero->sprite->getLocalZOrder(), 3);
    std::vector<int> depths;
    for (GameActor* e : level->enemies) depths.push_back(e->sprite->getLocalZOrder());
    EXPECT_THAT(depths, ElementsAre(4, 7, 10, 13, 16, 19));

    ASSERT_EQ(level->enemyIndicators.size(), 6u);
    ASSERT_EQ(level->enemyBadges.size(), 6u);
    runner_->runFrames(1);
    const char* badges[] = {"enemy1_steady_00000.png", "enemy1_steady_00000.png", "enemy1_steady_00000.png",
                            "enemy2_steady_00000.png", "enemy3_steady_00000.png", "enemy4_steady_00000.png"};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        SimpleAnimObject* indicator = level->enemyIndicators[i];
        SimpleAnimObject* badge = level->enemyBadges[i];
        bool normal = i < 3;
        EXPECT_EQ(indicator->getTag(), int(i));
        EXPECT_EQ(badge->getTag(), int(i));
        // Indicator and badge alternate, so each badge lies directly above its own indicator:
        // enemy 2 has 1504 and 1505. The trap markers begin at 1400 and so stay beneath these.
        EXPECT_EQ(indicator->getLocalZOrder(), 1500 + 2 * int(i));
        EXPECT_EQ(badge->getLocalZOrder(), 1501 + 2 * int(i));
        EXPECT_EQ(indicator->getOpacity(), 0);
        EXPECT_EQ(badge->getOpacity(), 0);
        // Only the indicator of a kind 1 enemy starts at full size and away from the origin; for
        // the other kinds it waits at scale 0. None of them can be seen at first, since the
        // opacity is 0.
        EXPECT_FLOAT_EQ(indicator->getScale(), normal ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(badge->getScale(), 0.0f);
        EXPECT_EQ(indicator->getPosition(), normal ? wisp::Vec2(100, 100) : wisp::Vec2());
        EXPECT_EQ(badge->indicatorKind, level->enemies[i]->actorKind);
        EXPECT_TRUE(shows(indicator, "levelIndicator0001.png"));
        EXPECT_TRUE(shows(badge, badges[i])) << badges[i];
    }
}

// A star's box reaches 0.5 m from its centre, so the centre may come no closer than that to the
// right or top edge. Star 1 is limited in x and star 2 in y. Star 3 keeps its centre at (0, 0),
// half outside the level.
TEST_F(Builders, StarsAreKeptInsideTheLevel) {
    MapLevel* level = build({kAllGroups});
    ASSERT_EQ(level->stars.size(), 4u);
    EXPECT_THAT(tagsOf(level->stars), ElementsAre(0, 1, 2, 3));
    const float right = level->gameAreaSize.x - 0.5f, top = level->gameAreaSize.y - 0.5f;
    const wisp::Vec2 expected[] = {{610 / kPointsPerMetre, 410 / kPointsPerMetre},
                                   {right, 410 / kPointsPerMetre},
                                   {610 / kPointsPerMetre, top},
                                   {0, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bodyAt(level->stars[i]).x, expected[i].x, 1e-4f);
        EXPECT_NEAR(bodyAt(level->stars[i]).y, expected[i].y, 1e-4f);
        EXPECT_EQ(level->stars[i]->index, int(i));
    }
    // The moved star's box touches the right edge; the one at 0 sticks out by half its size.
    // (Box2D pads polygon bounds by its skin radius.)
    b2AABB box = level->stars[1]->body->GetFixtureList()->GetAABB(0);
    EXPECT_NEAR(box.upperBound.x - b2_polygonRadius, level->gameAreaSize.x, 1e-4f);
    EXPECT_NEAR(level->stars[3]->body->GetFixtureList()->GetAABB(0).lowerBound.x + b2_polygonRadius, -0.5f,
                1e-4f);
    runner_->runFrames(1);
    EXPECT_TRUE(shows(level->stars[0]->sprite->getChildByTag(0), "stars_00000.png"));
}

// What every fixture list holds and how its bodies collide.
struct FixtureRow {
    const char* name;
    std::function<std::vector<GameObject*>(GameArea2D&)> list;
    std::size_t count;
    int typeTag;
    // When false, the row's sensor, filter and friction values are never read; they are zeros only
    // to fill the row.
    bool hasFixture;
    bool sensor;
    uint16_t category, mask;
    float friction;
    bool hasSprite;
};

TEST_F(Builders, EveryFixtureGroupBuildsStaticBodiesWithItsFilter) {
    MapLevel* level = build({kAllGroups});
    // Category and mask are bit sets, not numbers of kinds: 6 is 2 + 4, 18 is 16 + 2 and 20 is 16
    // + 4. The gates' mask 9 is 8 + 1, while the walls' 0x0B also has bit 2, the category of the
    // enemies. Gates and walls share the type Wall, so code that looks at typeTag alone cannot
    // tell them apart.
    const FixtureRow rows[] = {
        {"gates", [](GameArea2D& l) { return all(l.gates); }, 2, Wall, true, false, 8, 9, 1.0f, true},
        {"bridges", [](GameArea2D& l) { return all(l.bridges); }, 1, Bridge, true, true, 6, 0xFFFF, 1.0f,
         true},
        {"sea areas", [](GameArea2D& l) { return all(l.seaAreas); }, 2, None, true, true, 6, 6, 1.0f, false},
        {"walls", [](GameArea2D& l) { return all(l.walls); }, 2, Wall, true, false, 8, 0x0B, 1.0f, false},
        {"traps", [](GameArea2D& l) { return all(l.traps); }, 3, Trap, true, true, 3, 0x0B, 0.2f, true},
        {"fast-way starts", [](GameArea2D& l) { return all(l.fastWayStarts); }, 1, FastWayIn, true, true, 4,
         0x0B, 0.2f, true},
        {"fast-way ends", [](GameArea2D& l) { return all(l.fastWayEnds); }, 1, FastWayOut, true, true, 5,
         0x0B, 0.2f, true},
        {"gate plates", [](GameArea2D& l) { return all(l.gatePlates); }, 3, GatePlate, true, true, 16, 0x0B,
         0.2f, true},
        {"bridge plates", [](GameArea2D& l) { return all(l.bridgePlates); }, 1, BridgePlate, true, true, 18,
         0x0B, 0.2f, true},
        {"power areas", [](GameArea2D& l) { return all(l.powerAreas); }, 2, PowerArea, true, true, 7, 7, 1.0f,
         false},
        {"sea waves", [](GameArea2D& l) { return all(l.seawaveObjects); }, 1, None, false, false, 0, 0, 0,
         true},
        {"power objects", [](GameArea2D& l) { return all(l.powerObjects); }, 1, None, false, false, 0, 0, 0,
         true},
        {"jump-to areas", [](GameArea2D& l) { return all(l.jumpToAreas); }, 2, JumpArea, true, true, 20, 20,
         1.0f, true},
        {"jump points", [](GameArea2D& l) { return all(l.jumpPointAreas); }, 2, JumpArea, true, true, 20, 20,
         1.0f, true},
        {"stars", [](GameArea2D& l) { return all(l.stars); }, 4, Star, true, true, 17, 0x0B, 0.2f, true},
    };
    for (const FixtureRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<GameObject*> objects = row.list(*level);
        ASSERT_EQ(objects.size(), row.count);
        for (GameObject* o : objects) {
            EXPECT_EQ(o->typeTag, row.typeTag);
            EXPECT_EQ(o->gameArea, level);
            ASSERT_NE(o->body, nullptr);
            EXPECT_EQ(o->body->GetType(), b2_staticBody);
            EXPECT_EQ(objectOfBody(o->body), o);
            EXPECT_EQ(o->sprite != nullptr, row.hasSprite);
            if (o->sprite) {
                EXPECT_EQ(o->sprite->getParent(), level->tiledMap.get());
            }
            const b2Fixture* f = o->body->GetFixtureList();
            ASSERT_EQ(f != nullptr, row.hasFixture);
            if (!f) continue;
            EXPECT_EQ(f->GetShape()->GetType(), b2Shape::e_polygon);
            EXPECT_EQ(f->IsSensor(), row.sensor);
            EXPECT_EQ(f->GetFilterData().categoryBits, row.category);
            EXPECT_EQ(f->GetFilterData().maskBits, row.mask);
            EXPECT_FLOAT_EQ(f->GetFriction(), row.friction);
            EXPECT_FLOAT_EQ(f->GetRestitution(), 0.0f);
        }
    }
}

// Gates and traps are numbered by their place in the list, but both walls carry the fixed tag 8,
// so a tag does not identify a wall.
TEST_F(Builders, TagsColoursAndTrapKindsComeFromTheMap) {
    MapLevel* level = build({kAllGroups});
    EXPECT_THAT(tagsOf(level->gates), ElementsAre(0, 1));
    EXPECT_EQ(level->gates[0]->colorType, 2);
    EXPECT_EQ(level->gates[1]->colorType, 0);
    EXPECT_EQ(level->bridges[0]->colorType, 1);
    EXPECT_THAT(tagsOf(level->walls), ElementsAre(8, 8));
    EXPECT_THAT(tagsOf(level->powerAreas), ElementsAre(0, 1));
    EXPECT_THAT(tagsOf(level->fastWayStarts), ElementsAre(0));
    EXPECT_THAT(tagsOf(level->fastWayEnds), ElementsAre(0));

    // Fly traps carry on the ground traps' numbering.
    EXPECT_THAT(tagsOf(level->traps), ElementsAre(0, 1, 2));
    std::vector<int> fly;
    for (GameTrap* t : level->traps) fly.push_back(t->isFlyTrap);
    EXPECT_THAT(fly, ElementsAre(0, 0, 1));
    for (GameTrap* t : level->traps) EXPECT_EQ(t->sprite->getChildByTag(0)->getPosition(), wisp::Vec2(0, 25));
    ASSERT_EQ(level->trapIndicators.size(), 3u);
    ASSERT_EQ(level->trapBadges.size(), 3u);
    EXPECT_THAT(tagsOf(level->trapIndicators), ElementsAre(0, 1, 2));
    std::vector<int> kinds, depths;
    for (SimpleAnimObject* b : level->trapBadges) kinds.push_back(b->indicatorKind);
    EXPECT_THAT(kinds, ElementsAre(0, 0, 1));
    for (std::size_t i = 0; i < 3; ++i) {
        depths.push_back(level->trapIndicators[i]->getLocalZOrder());
        depths.push_back(level->trapBadges[i]->getLocalZOrder());
    }
    EXPECT_THAT(depths, ElementsAre(1400, 1401, 1402, 1403, 1404, 1405));
    EXPECT_EQ(level->trapIndicators[0]->getPosition(), wisp::Vec2(300, 300));
    EXPECT_EQ(level->trapIndicators[2]->getPosition(), wisp::Vec2());
    EXPECT_FLOAT_EQ(level->trapIndicators[0]->getScale(), 0.0f);
    runner_->runFrames(1);
    EXPECT_TRUE(shows(level->trapBadges[0], "trap_indicator_steady.png"));
    EXPECT_TRUE(shows(level->trapBadges[2], "trap_indicator_steady_fly.png"));
}

// Hidden plates keep their tag and their place in the list, so hiding one does not renumber the
// others: the tags are 0, 1, 2 although only plate 1 is drawn.
TEST_F(Builders, StackedPlatesAndAPlateAtTheOriginAreBuiltButNotDrawn) {
    MapLevel* level = build({kAllGroups});
    ASSERT_EQ(level->gatePlates.size(), 3u);
    std::vector<bool> visible;
    for (GameGate* p : level->gatePlates) visible.push_back(p->sprite->isVisible());
    EXPECT_THAT(visible, ElementsAre(false, true, false));
    EXPECT_THAT(tagsOf(level->gatePlates), ElementsAre(0, 1, 2));
    for (GameGate* p : level->gatePlates) {
        EXPECT_FALSE(p->activated);
        EXPECT_EQ(p->sprite->getChildByTag(0)->getPosition(), wisp::Vec2(0, -5));
    }
    EXPECT_EQ(level->gatePlates[1]->colorType, 2);
    runner_->runFrames(1);
    EXPECT_TRUE(shows(level->gatePlates[1]->sprite->getChildByTag(0), "gatePress_c02_00000.png"));
    EXPECT_FALSE(shows(level->gatePlates[2]->sprite->getChildByTag(0), "gatePress_c00_00000.png"));
    EXPECT_TRUE(level->bridgePlates[0]->sprite->isVisible());
}

// Only the marked area changes its tag, from 6 to 23, and only when hasBoss is set. The type stays
// None in both levels, so the tag is what tells the pool from plain sea.
TEST_F(Builders, SeaAreaMarkedByTypeIsTheBossPoolOnlyInTheBossLevel) {
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss);
        MapLevel* level = build({kAllGroups, 12, false, boss});
        EXPECT_THAT(tagsOf(level->seaAreas), ElementsAre(boss ? 23 : 6, 6));
        for (GameMisc* sea : level->seaAreas) EXPECT_EQ(sea->typeTag, None);
    }
}

// The first wall's body sits at x = 100 points and its box begins at that same x, so the shape is
// offset from the body and not centred on it. Code that needs the middle of a wall cannot take the
// body's position for it.
TEST_F(Builders, WallBoxesHangFromTheirCornerAndStayInsideTheLevel) {
    MapLevel* level = build({kAllGroups});
    ASSERT_EQ(level->walls.size(), 2u);
    EXPECT_EQ(bodyAt(level->walls[0]), wisp::Vec2(100, 200) / kPointsPerMetre);
    const float skin = b2_polygonRadius;  // Box2D pads polygon bounds by it
    b2AABB box = level->walls[0]->body->GetFixtureList()->GetAABB(0);
    EXPECT_NEAR(box.lowerBound.x + skin, 100 / kPointsPerMetre, 1e-4f);
    // The skin is on both sides, so a width or height loses it twice, while a single edge loses it
    // once.
    EXPECT_NEAR(box.upperBound.x - box.lowerBound.x - 2 * skin, 1.0f, 1e-4f);
    EXPECT_NEAR(box.upperBound.y - box.lowerBound.y - 2 * skin, 1.5f, 1e-4f);
    // The second reached past the right edge and was moved back onto it.
    b2AABB moved = level->walls[1]->body->GetFixtureList()->GetAABB(0);
    EXPECT_NEAR(moved.upperBound.x - skin, level->gameAreaSize.x, 1e-4f);
}

struct JumpRow {
    const char* name;
    bool jumpTo;
    std::size_t index;
    const char* directionName;
    const char* frame;
    bool mirrored;
    bool alongX;
    // One entry per sign, in tag order, measured in points along the long side. Repeated values
    // are real signs lying on each other, so the list's length is the expected child count.
    std::vector<float> offsets;
};

// The number of signs grows with the length: 2 at 1 m, 3 at 1.6 m, 4 at 2.2 m and 5 at 3.0 m. Left
// is drawn with the right picture mirrored. An area without a type counts as down, while an
// unknown word is kept in directionName and shown with the down-right picture mirrored.
TEST_F(Builders, JumpAreasShowSignsAlongTheirLongSide) {
    MapLevel* level = build({kAllGroups});
    runner_->runFrames(1);
    const JumpRow rows[] = {
        {"3.0 m, no type", true, 0, "down", "senseArea_jump_down.png", false, true, {0, 0, 0, 0, 0}},
        {"2.2 m, left", true, 1, "left", "senseArea_jump_right.png", true, true, {-33, 0, 33, 33}},
        {"1.6 m upright, up", false, 0, "up", "senseArea_jump_up.png", false, false, {-17, 17, 17}},
        {"1 m, unknown word", false, 1, "sideways", "senseArea_jump_down_right.png", true, false, {0, 0}},
    };
    for (const JumpRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto& list = row.jumpTo ? level->jumpToAreas : level->jumpPointAreas;
        ASSERT_GT(list.size(), row.index);
        GameMisc* area = list[row.index];
        EXPECT_EQ(area->getTag(), int(row.index));
        EXPECT_EQ(area->directionName, row.directionName);
        ASSERT_EQ(area->sprite->getChildrenCount(), row.offsets.size());
        for (std::size_t k = 0; k < row.offsets.size(); ++k) {
            auto* sign = dynamic_cast<wisp::Sprite*>(area->sprite->getChildByTag(int(k)));
            ASSERT_NE(sign, nullptr);
            EXPECT_EQ(sign->getLocalZOrder(), int(k));
            EXPECT_EQ(sign->isFlipX(), row.mirrored);
            wisp::Vec2 at = row.alongX ? wisp::Vec2(row.offsets[k], 0) : wisp::Vec2(0, row.offsets[k]);
            EXPECT_EQ(sign->getPosition(), at) << k;
            EXPECT_TRUE(shows(sign, row.frame)) << k;
        }
    }
}

struct FastWayCase {
    const char* map;
    std::size_t starts, ends;
};

// Exits are built only if the map gave at least one entrance: the map with exits alone yields 0
// and 0. Entrances do not need an exit.
TEST_F(Builders, FastWayExitsNeedEntrances) {
    const FastWayCase cases[] = {
        {kAllGroups, 1, 1}, {"data/fast_in_only.tmx", 1, 0}, {"data/fast_out_only.tmx", 0, 0}};
    for (const FastWayCase& c : cases) {
        SCOPED_TRACE(c.map);
        MapLevel* level = build({c.map});
        EXPECT_EQ(level->fastWayStarts.size(), c.starts);
        EXPECT_EQ(level->fastWayEnds.size(), c.ends);
    }
}

// Objects are looked up by numbered name, with the size of the group as the bound. The tag comes
// from that number and not from the place in the list: the only bridge built has tag 1.
TEST_F(Builders, AGapInNamedObjectsIsReportedAndLosesOneObject) {
    MapLevel* level = build({"data/gaps.tmx"});
    // GateEndPoint01 is missing; 02 is numbered at the group's size and never read.
    EXPECT_THAT(tagsOf(level->gates), ElementsAre(0));
    EXPECT_THAT(tagsOf(level->bridges), ElementsAre(1));
    EXPECT_THAT(tagsOf(level->jumpToAreas), ElementsAre(0));
    // The two texts differ only in the quotation marks, so neither count includes the other. The
    // total of 2 shows that nothing else was reported.
    EXPECT_EQ(runner_->log().count("Assert failed: 'TrapPoint' object not found"), 1);
    EXPECT_EQ(runner_->log().count("Assert failed: TrapPoint object not found"), 1);
    EXPECT_EQ(runner_->log().count("Assert failed:"), 2);  // a missing jump area says nothing
}

TEST_F(Builders, AMapWithoutGroupsBuildsOnlyThePointerAndTheMarkers) {
    MapLevel* level = build({kEmpty});
    EXPECT_EQ(level->hero, nullptr);
    EXPECT_TRUE(level->enemies.empty());
    EXPECT_TRUE(level->stars.empty());
    EXPECT_EQ(level->bossHand, nullptr);
    // The pointer and the markers are built whatever the map holds, but they hang in the world
    // node, so the tiled map stays without children.
    EXPECT_EQ(level->tiledMap->getChildrenCount(), 0u);
    EXPECT_FALSE(wisp::SpriteFrameCache::shared().isSheetLoaded("SpriteSheet/char_set1_spritesheet.plist"));
    EXPECT_FALSE(wisp::SpriteFrameCache::shared().isSheetLoaded("SpriteSheet/enemy1_set1_spritesheet.plist"));
    ASSERT_NE(level->tapPointer, nullptr);
    ASSERT_NE(level->pullMarker, nullptr);
    ASSERT_NE(level->targetMarker, nullptr);
    // One body each for the tap pointer, the pull marker and the target marker.
    EXPECT_EQ(level->world->GetBodyCount(), 3);
}

TEST_F(Builders, PointObjectsGetTheSmallestBoxInsteadOfNone) {
    MapLevel* level = build({"data/point_objects.tmx"});
    // Twice the radius, since only widths and heights are compared here. A side of zero is raised
    // to 0.01 m and the other side is left alone: the wall keeps its width of 1.0 m.
    const float skin = 2 * b2_polygonRadius;
    struct Row {
        GameObject* object;
        float width, height;  // metres, without Box2D's skin
    };
    const Row rows[] = {{level->gates.at(0), 0.01f, 0.01f},
                        {level->walls.at(0), 1.0f, 0.01f},
                        {level->stars.at(0), 0.01f, 0.01f}};
    for (const Row& r : rows) {
        const b2Fixture* f = r.object->body->GetFixtureList();
        ASSERT_NE(f, nullptr);
        b2AABB box = f->GetAABB(0);
        EXPECT_NEAR(box.upperBound.x - box.lowerBound.x - skin, r.width, 1e-4f);
        EXPECT_NEAR(box.upperBound.y - box.lowerBound.y - skin, r.height, 1e-4f);
    }
}

struct BossCase {
    const char* map;
    wisp::Vec2 handPoints;  // the last boss object's centre - (150, 50)
    bool hasBoss;
};

// The hand depends on the hasBoss setting, the boss itself on an object in the map. With a boss
// centre of (440, 430) the hand is at (290, 380) points; with no object the centre counts as (0,
// 0), which gives (-150, -50).
TEST_F(Builders, BossAndItsHandEvenWithoutABossObject) {
    const BossCase cases[] = {{kAllGroups, {440 - 150, 430 - 50}, true}, {kEmpty, {-150, -50}, false}};
    for (const BossCase& c : cases) {
        SCOPED_TRACE(c.map);
        MapLevel* level = build({c.map, 46, false, true});
        ASSERT_NE(level->bossHand, nullptr);
        EXPECT_NEAR(bodyAt(level->bossHand.get()).x, c.handPoints.x / kPointsPerMetre, 1e-5f);
        EXPECT_NEAR(bodyAt(level->bossHand.get()).y, c.handPoints.y / kPointsPerMetre, 1e-5f);
        EXPECT_FLOAT_EQ(level->bossHand->sprite->getScale(), 1.15f);
        EXPECT_EQ(level->bossHand->sprite->getChildByTag(0)->getPosition(), wisp::Vec2(890, 12));
        EXPECT_EQ(level->bossHand->typeTag, None);
        EXPECT_TRUE(level->bossHand->body->GetFixtureList()->IsSensor());
        ASSERT_EQ(level->boss != nullptr, c.hasBoss);
        if (!level->boss) continue;
        GameBoss* boss = level->boss.get();
        EXPECT_EQ(boss->typeTag, Boss);
        EXPECT_NEAR(bodyAt(boss).x, 440 / kPointsPerMetre, 1e-5f);
        EXPECT_FLOAT_EQ(boss->body->GetLinearDamping(), 5.0f);
        EXPECT_EQ(boss->body->GetType(), b2_dynamicBody);
        EXPECT_TRUE(boss->body->GetFixtureList()->IsSensor());
        EXPECT_FLOAT_EQ(boss->sprite->getScale(), 1.15f);
        EXPECT_EQ(boss->sprite->getChildByTag(0)->getPosition(), wisp::Vec2(0, 30));
        for (int tag = 10; tag < 20; ++tag) ASSERT_NE(boss->sprite->getChildByTag(tag), nullptr) << tag;
        EXPECT_TRUE(
            wisp::SpriteFrameCache::shared().isSheetLoaded("SpriteSheet/boss_set6_spritesheet.plist"));
    }
}

// The pull marker at 102 is drawn over the target marker at 101, and both over the tap pointer at
// 100. None of the three has a fixture, so they have a position in the physics world but cannot
// touch anything.
TEST_F(Builders, PointerAndShootMarkersWaitInTheWorldNode) {
    MapLevel* level = build({kAllGroups});
    ASSERT_NE(level->tapPointer, nullptr);
    EXPECT_EQ(level->tapPointer->sprite->getParent(), level->worldNode);
    EXPECT_EQ(level->tapPointer->sprite->getLocalZOrder(), 100);
    EXPECT_EQ(level->tapPointer->gameArea, level);
    EXPECT_EQ(level->tapPointer->body->GetFixtureList(), nullptr);
    struct Row {
        GameShootMarker* marker;
        int z;
        bool hasArea;
    };
    for (Row r : {Row{level->pullMarker.get(), 102, false}, Row{level->targetMarker.get(), 101, true}}) {
        ASSERT_NE(r.marker, nullptr);
        EXPECT_EQ(r.marker->sprite->getParent(), level->worldNode);
        EXPECT_EQ(r.marker->sprite->getLocalZOrder(), r.z);
        EXPECT_FALSE(r.marker->sprite->isVisible());
        // Only the target marker is given the level; the pull marker's gameArea stays null, so
        // code cannot reach the level through it.
        EXPECT_EQ(r.marker->gameArea != nullptr, r.hasArea);
        EXPECT_EQ(r.marker->body->GetFixtureList(), nullptr);
        EXPECT_EQ(r.marker->body->GetPosition(), level->hero->bodyDef.position);
    }
}

TEST_F(Builders, LevelsFullOfObjectsLeaveNothingBehind) {
    // Objects call back into themselves from their animations; a level torn down must free them all.
    auto leave = [this] {
        // An empty scene takes the level's place, two frames let the change happen, and the drain
        // releases what the pool still holds. Counting before these steps could include objects
        // that are only waiting to be released.
        show(wisp::Scene::create());
        runner_->runFrames(2);
        wisp::AutoreleasePool::current().drain();
    };
    // The first pass fills the caches, whose sheets and textures outlive the level; a count taken
    // before it would make them look like a leak. These settings bring the hint arrow, the
    // follower and the boss together in one level.
    build({kAllGroups, 6, true, true});  // loads every sheet and texture once
    runner_->runFrames(30);
    leave();
    // Taken while the empty scene is running, as is the count at the end, so that scene cancels
    // out.
    long liveAtStart = wisp::Ref::liveCount();
    // The two passes swap the settings: level 46 with the boss and no follower, then level 8 with
    // a follower, no boss and, being below 12, the hint arrow.
    for (bool boss : {true, false}) {
        MapLevel* level = build({kAllGroups, boss ? 46 : 8, !boss, boss});
        runner_->runFrames(30);
        EXPECT_FALSE(level->enemies.empty());
        leave();
    }
    EXPECT_EQ(wisp::Ref::liveCount(), liveAtStart);
}

}  // namespace
}  // namespace builders_test
