/*
 * Builds and runs the five stage maps from kStages, a table with one row per stage. The init
 * method copies the row's number, boss flag and titles into the base's state, then addBgImg and
 * addStand turn the rest into sprites and stands. Leaving by either end stores which side the hero
 * arrives from before the next map is built; starting a level waits briefly, then replaces the map
 * with the level. Stages 3 and 4 trade one exit for a timed balloon ride, which finds its pictures
 * by child tag, so tags given while building must match those the ride looks up.
 */
#include "scenes/map/stage_maps.h"

#include "scenes/language.h"
#include "scenes/map/stage_titles.h"

#include "base/log.h"
#include "core/action.h"
#include "core/create.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/texture.h"
#include "scenes/navigation.h"

#include <box2d/box2d.h>

#include <array>
#include <vector>

namespace key = progress::key;

// Flipped mirrors the picture left to right; FlippedBoth mirrors both axes, which amounts to a
// half turn. Invisible hides the stand and also keeps an exit from being selectable.
enum class StandLook { Plain, Flipped, FlippedBoth, Invisible };

struct StandSpec {
    int tag;  // negative: a hidden path point
    float x, y;
    float scale = 0.3f;
    StandLook look = StandLook::Plain;
};

// The order of `stands` is the walking order, because addStand appends them as listed and the
// hero's route runs through the entries in between. Moving a row changes the path, not just the
// picture.
struct StageSpec {
    int stage;
    bool hasBossStand;
    const char* background;
    const char* entryImage;
    // Read only for a visible stand tagged 21, so a row with null here must not list one.
    const char* exitImage;    // null: the stage has no exit stand
    const char* hiddenImage;  // hidden path points are never drawn
    std::vector<StandSpec> stands;
};

namespace {

constexpr const char* kDir = "Images/levelScene/";
constexpr float kFade = 0.7f;

using L = StandLook;

// clang-format off
const std::array<StageSpec, 5> kStages{{
    {1, false, "levelSceneBg_1.png", "levelStandNext_noArrow.png", "levelStandNext.png", "levelStand_unlocked.png",
     {{10, 110, 220, 0.7f, L::Flipped}, {11, 135, 185, 0.7f}, {-26, 115, 175}, {12, 95, 160, 0.7f}, {-27, 80, 140},
      {13, 80, 123, 0.7f}, {-28, 105, 107}, {14, 135, 98, 0.75f}, {-29, 154, 85}, {15, 167, 70, 0.75f},
      {-30, 194, 78}, {16, 225, 83, 0.8f}, {-31, 257, 61}, {17, 280, 45, 0.85f}, {-32, 311, 59},
      {18, 328, 71, 0.8f}, {-33, 345, 95}, {19, 363, 106, 0.75f}, {-34, 365, 131}, {20, 368, 157, 0.7f},
      {21, 395, 194, 0.8f, L::Invisible}, {21, 393, 184, 0.8f}}},
    {2, false, "levelSceneBg_2.png", "levelStandNext_level2_prev.png", "levelStandNext_level2.png", "levelStand.png",
     {{10, 96, 200, 0.8f}, {11, 124, 166, 0.7f}, {-26, 153, 175}, {12, 170, 183, 0.7f}, {-27, 198, 183},
      {13, 223, 175, 0.75f}, {-28, 224, 151}, {14, 210, 132, 0.8f}, {-29, 189, 118}, {15, 170, 92, 0.8f},
      {-30, 180, 67}, {16, 200, 60, 0.85f}, {-31, 240, 61}, {17, 270, 75, 0.85f}, {-32, 284, 97},
      {18, 296, 119, 0.75f}, {-33, 305, 138}, {19, 331, 148, 0.75f}, {-34, 362, 146}, {20, 377, 128, 0.75f},
      {21, 386, 88, 0.8f}}},
    {3, false, "levelSceneBg_3.png", "levelStandNext_level3_prev.png", "levelStandNext_level3.png", "levelStand.png",
     {{10, 85, 162, 0.85f}, {11, 95, 117, 0.8f}, {-26, 108, 91}, {12, 127, 78, 0.85f}, {-27, 165, 83},
      {13, 188, 79, 0.8f}, {-28, 205, 104}, {14, 218, 129, 0.8f}, {-29, 208, 153}, {-30, 199, 178},
      {15, 202, 188, 0.7f}, {-31, 235, 185}, {16, 263, 170, 0.75f}, {-32, 284, 148}, {17, 300, 126, 0.8f},
      {-33, 316, 98}, {18, 328, 78, 0.8f}, {-34, 336, 52}, {19, 366, 48, 0.8f}, {-35, 390, 69},
      {20, 387, 86, 0.8f}, {21, 362, 132, 0.8f}}},
    {4, true, "levelSceneBg_4.png", "levelStandNext_level2.png", nullptr, "levelStand.png",
     {{10, 116, 108, 0.8f, L::FlippedBoth}, {-26, 119, 82}, {-27, 142, 59}, {11, 155, 57, 0.85f}, {-28, 195, 56},
      {12, 223, 56, 0.85f}, {-29, 252, 70}, {13, 268, 88, 0.85f}, {-30, 259, 116}, {14, 256, 143, 0.85f},
      {-31, 237, 170}, {15, 236, 197, 0.85f}, {-32, 252, 221}, {16, 271, 224, 0.75f}, {-33, 302, 217},
      {17, 324, 199, 0.8f}, {-34, 347, 175}, {18, 354, 148, 0.85f}, {-35, 368, 126}, {19, 389, 106, 0.85f},
      {-36, 415, 119}, {20, 413, 149, 0.9f}, {-37, 410, 175}, {22, 407, 196, 0.85f}}},
    {5, false, "levelSceneBg_5.png", "levelStandNext.png", nullptr, "levelStand.png",
     {{10, 386, 158, 0.7f}, {11, 329, 156, 0.7f}, {12, 274, 157, 0.7f}, {13, 233, 157, 0.7f},
      {14, 197, 158, 0.65f}, {15, 206, 188, 0.65f}, {16, 223, 218, 0.65f}, {17, 170, 218, 0.65f},
      {18, 119, 220, 0.6f}, {19, 108, 197, 0.6f}, {20, 95, 166, 0.7f}}},
}};
// clang-format on

std::string image(const char* name) { return std::string(kDir) + name; }

// A picture that fails to load becomes an empty sprite, so the child still exists and can be
// found. `z` doubles as the child's tag: changing a drawing depth also changes what getChildByTag
// must be given.
wisp::Sprite* addPicture(wisp::Node* parent, const char* name, wisp::Vec2 at, float scale, int z) {
    wisp::Sprite* s = wisp::Sprite::create(image(name));
    if (!s) s = wisp::Sprite::create();
    s->setPosition(at);
    s->setScale(scale);
    parent->addChild(s, z, z);
    return s;
}

}  // namespace

// stageNumber must be 1 to 5, since it indexes the table directly: stage 4 reads kStages[3]. The
// table is static, so the reference stays valid for as long as the scene lives.
StageMapScene::StageMapScene(int stageNumber) : spec(kStages[static_cast<std::size_t>(stageNumber - 1)]) {}

// The base's init runs before the stage's values are set, so during it `stage` is still 1 and
// hasBossStand false. If it fails, those defaults remain.
bool StageMapScene::init() {
    if (!LevelScene::init()) return false;
    currentStand = 1;
    stage = spec.stage;
    hasBossStand = spec.hasBossStand;
    const std::vector<const char*>& titles = stageTitles(stage, language::currentCode());
    // Copies the titles into strings the scene owns. The language is read once here, so a map
    // already built keeps its titles.
    levelTitles.assign(titles.begin(), titles.end());
    return true;
}

void StageMapScene::addBgImg() {
    addPicture(this, spec.background, {240, 160}, 0.85f, 0);
    if (stage == 3) {
        // The shadow gets tag 1 and the balloon tag 2; LevelScene3's ride looks them up by these
        // numbers.
        addPicture(this, "levelSceneBg_3_balloon_shadow.png", {399, 157}, 2.0f, 1);
        addPicture(this, "levelSceneBg_3_balloon.png", {397, 223}, 1.0f, 2);
    }
}

void StageMapScene::addStand() {
    // The background shows the bonus gate open; this picture shuts it until the bonus is unlocked.
    if (stage == 1 && !progress::getBool(key::UnlockBonus))
        addPicture(this, "levelSceneBg_1-no-Bonus.png", {60, 230}, 1.0f, kLockedGateTag);
    // The table order carries over to the stand list. On stage 1 the invisible exit comes before
    // the visible one, so a search for the last entry tagged 21 finds the visible one.
    for (const StandSpec& s : spec.stands) {
        const wisp::Vec2 at(s.x, s.y);
        wisp::Sprite* stand = nullptr;
        if (s.tag < 0) {
            stand = appendStand(s.tag, at, s.scale, image(spec.hiddenImage).c_str(), false);
        } else if (s.tag == kEntryTag) {
            stand = appendStand(s.tag, at, s.scale, image(spec.entryImage).c_str(), true);
        } else if (s.tag == kExitTag) {
            bool selectable = false;
            if (stage == 1) {
                // A stored `lock` value of true means open, here and for the level stands below:
                // the exit can be tapped once level 10 is unlocked.
                selectable = progress::getBool(progress::LevelRecordKeys(10).lock);
            } else if (stage == 2) {
                const progress::LevelRecordKeys next(21);
                // The base key marks that the record exists. Without this check, every visit to
                // stage 2 would write false again and shut level 21 after it had been opened.
                if (!progress::getBool(next.base)) {
                    progress::setBool(next.base, true);
                    progress::setBool(next.lock, false);
                }
                selectable = true;
            } else if (stage == 3) {
                // Without a rule the balloon to stage 4 could never be reached; open it like
                // stage 1's exit, once the stage's last level is unlocked.
                selectable = progress::getBool(progress::LevelRecordKeys(30).lock);
            }
            // An invisible exit takes a stock picture instead of the row's and ignores taps,
            // whatever the progress says.
            const bool invisible = s.look == StandLook::Invisible;
            const char* file = invisible ? "levelStand_unlocked.png" : spec.exitImage;
            stand = appendStand(s.tag, at, s.scale, image(file).c_str(), selectable && !invisible);
        } else {
            // The tag minus 10 is the place on the stage: 14 gives place 4, and the boss tag 22
            // gives 12, which is kBossStand.
            const int level = levelOfStand(s.tag - 10);
            // Must come before the two reads below, since both the picture and the selectable flag
            // are taken from this record.
            createRecordIfMissing(level);
            stand = appendStand(s.tag, at, s.scale, standImageFor(level),
                                progress::getBool(progress::LevelRecordKeys(level).lock));
        }
        if (s.look == StandLook::Flipped || s.look == StandLook::FlippedBoth) stand->setFlipX(true);
        if (s.look == StandLook::FlippedBoth) stand->setFlipY(true);
        if (s.look == StandLook::Invisible) stand->setVisible(false);
    }
    // Stage 4 has no balloon shadow, so its balloon has tag 1, not 2 as on stage 3.
    if (stage == 4) addPicture(this, "levelSceneBg_3_balloon.png", {103, 204}, 1.0f, 1);
}

// comeFromNext is true when the hero enters `target` from the stage after it, and so belongs at
// the end of its path. Both flags are stored before the new map is created, so they are in place
// whenever it reads them.
void StageMapScene::leaveTo(int target, bool comeFromNext) {
    record_playHorAirBalloon_reset();
    frozen = true;
    progress::setBool(key::ComeFromNextScene, comeFromNext);
    progress::setBool(key::IsFromMenuScene, false);
    fadeOutBgSound(0.6f);
    replaceWith(navigation::stageMapScene(target), kFade);
}

// Indexed by stage - 1: stage 2 reads kNext[1] and goes to 3, arriving at the start of the path.
// Stage 3 overrides this method with its ride, so its entry is not used from here.
void StageMapScene::nextScene() {
    LevelScene::nextScene();
    static constexpr int kNext[] = {2, 3, 4, 1, 1};
    leaveTo(kNext[stage - 1], false);
}

// Stage 1's entry leads to stage 5 and stage 5's leads back to 1. Both trips arrive at a first
// entry, so the flag is true only from stages 2 and 3, which land on the far end of the map
// before. Stage 4 overrides this method.
void StageMapScene::prevScene() {
    LevelScene::prevScene();
    static constexpr int kPrev[] = {5, 1, 2, 3, 1};
    leaveTo(kPrev[stage - 1], stage == 2 || stage == 3);
}

void StageMapScene::playLevel() {
    LevelScene::playLevel();
    // On stages 1 to 3, stand 0 is the entry and 11 the exit, so only 1 to 10 start a level.
    // Stages 4 and 5 have no exit, and the wider test also lets the boss stand, 12, through.
    const bool levelStand = stage <= 3 ? currentStand >= 1 && currentStand <= 10 : currentStand > 0;
    if (!levelStand) return;
    fadeOutBgSound(0.6f);
    // Keeps a second tap from acting during the 1.4 second wait.
    setTouchEnabled(false);
    runAction(wisp::Sequence::create(
        {wisp::Delay::create(1.4f), wisp::CallFunc::create([this] { playLevelAction(); })}));
}

// Level scenes are numbered five above the map's levels: level 1 starts 6 and level 51 starts 56.
// The boss has a fixed number, and a stand that is no level falls back to the stage's first level.
int StageMapScene::levelNumberToStart(int stand) const {
    if (stand >= 1 && stand <= 10) return levelOfStand(stand) + 5;
    if (stage == 4 && stand == kBossStand) return 46;
    return levelOfStand(1) + 5;
}

// currentStand is read only now, after playLevel's delay, so it must still name the chosen stand.
// The boss flag is stored before the level scene is created.
void StageMapScene::playLevelAction() {
    LevelScene::playLevelAction();
    if (stage == 2) wisp::logLine("playLevelAction in level 2");
    fadeOutBgSound(0.6f);
    if (stage == 4 && currentStand == kBossStand) progress::setBool(key::IsFromLevel5Scene, true);
    replaceWith(navigation::levelScene(levelNumberToStart(currentStand)), kFade);
}

void StageMapScene::walkToBalloon(int standTag, int balloonTag) {
    if (!hero) return;
    hero->stopRunning();
    touchedStand = lastStandWithTag(standTag);
    hero->removeAllWaypoints();
    // Starts from the nearest entry because the hero may be between stands. If no entry has the
    // tag, the index is -1 and he heads straight for the balloon.
    if (touchedStand >= 0) routeHero(nearestStand(), touchedStand, 1.1f);
    if (wisp::Node* balloon = getChildByTag(balloonTag)) {
        const wisp::Vec2 at = balloon->getPosition();
        // Aims 15 points above the balloon's lower edge, taking its position as its centre and its
        // scale as 1. A height of 100 at y 223 gives 223 - 50 + 15 = 188.
        hero->addWaypoint(
            GameWaypoint::create({at.x, at.y - balloon->getContentSize().height / 2 + 15}, 1.1f));
    }
}

// Returns null if the child is missing or is no sprite; the map is frozen even then, but the hero
// stays visible. If the new texture fails to load, the balloon keeps its old picture while the
// hero is hidden all the same.
wisp::Sprite* StageMapScene::boardBalloon(int balloonTag) {
    frozen = true;
    auto* balloon = dynamic_cast<wisp::Sprite*>(getChildByTag(balloonTag));
    if (!balloon) return nullptr;
    reorderChild(balloon, 35);
    if (hero && hero->sprite) hero->sprite->setVisible(false);
    if (wisp::Texture* t = wisp::TextureCache::shared().addImage(image("levelSceneBg_3_balloonActor.png")))
        balloon->setTexture(t);
    return balloon;
}

// --- the balloon rides ---------------------------------------------------------------

void LevelScene3::nextScene() {
    // Calls LevelScene's version, not StageMapScene's, which would replace the map at once through
    // leaveTo. The ride therefore stores the two flags itself. Two timers then run side by side:
    // boarding at 0.25 seconds, cutting the walk short, and the change of map at 1.26.
    LevelScene::nextScene();
    record_playHorAirBalloon_reset();
    progress::setBool(key::ComeFromNextScene, false);
    progress::setBool(key::IsFromMenuScene, false);
    runAction(wisp::Sequence::create(
        {wisp::Delay::create(1.26f), wisp::CallFunc::create([this] { nextScene_replace(); })}));
    walkToBalloon(kExitTag, 2);
    runAction(wisp::Sequence::create(
        {wisp::Delay::create(0.25f), wisp::CallFunc::create([this] { nextScene_completed(); })}));
}

void LevelScene3::nextScene_completed() {
    // The balloon rises straight up to its own height plus 360, so a height of 100 gives y 460.
    // The change of map starts about one second into this 2.5 second move.
    if (wisp::Sprite* balloon = boardBalloon(2)) {
        const wisp::Vec2 at = balloon->getPosition();
        balloon->runAction(wisp::MoveTo::create(2.5f, {at.x, balloon->getContentSize().height + 360}));
    }
    if (wisp::Node* shadow = getChildByTag(1)) shadow->runAction(wisp::ScaleTo::create(2.0f, 0.1f));
    if (hero) {
        // Drops what is left of the walk, or the hidden hero would go on along the path.
        hero->removeAllWaypoints();
        hero->stopRunning();
    }
}

void LevelScene3::nextScene_replace() {
    fadeOutBgSound(0.6f);
    replaceWith(navigation::stageMapScene(4), kFade);
}

// Mirrors stage 3's ride, with the flag set to true so that the hero arrives at the end of stage
// 3's path, where its balloon is.
void LevelScene4::prevScene() {
    LevelScene::prevScene();
    record_playHotAirBalloon();
    progress::setBool(key::ComeFromNextScene, true);
    progress::setBool(key::IsFromMenuScene, false);
    runAction(wisp::Sequence::create(
        {wisp::Delay::create(1.26f), wisp::CallFunc::create([this] { nextScene_replace(); })}));
    walkToBalloon(kEntryTag, 1);
    runAction(wisp::Sequence::create(
        {wisp::Delay::create(0.25f), wisp::CallFunc::create([this] { prevScene_completed(); })}));
}

void LevelScene4::prevScene_completed() {
    // The actions overlap instead of following one another, so the balloon drifts, shrinks and
    // fades together. Targets come from the x and size read at the start: at x 103 with size 60 by
    // 80, the first move aims at (93, 340) and the second at (43, 360).
    if (wisp::Sprite* balloon = boardBalloon(1)) {
        const float x = balloon->getPosition().x;
        const wisp::Size size = balloon->getContentSize();
        balloon->runAction(wisp::MoveTo::create(2.0f, {x - size.width / 6, size.height * 0.25f + 320}));
        balloon->runAction(
            wisp::Sequence::create({wisp::Delay::create(0.2f), wisp::ScaleTo::create(2.5f, 0.1f)}));
        balloon->runAction(
            wisp::Sequence::create({wisp::Delay::create(0.2f),
                                    wisp::MoveTo::create(2.5f, {x - size.width, size.height * 0.5f + 320})}));
        balloon->runAction(
            wisp::Sequence::create({wisp::Delay::create(1.0f), wisp::FadeTo::create(1.5f, 0)}));
    }
    if (hero) {
        hero->removeAllWaypoints();
        hero->stopRunning();
    }
}

// Despite its name, this leads back to stage 3; prevScene's timer calls it.
void LevelScene4::nextScene_replace() {
    fadeOutBgSound(0.6f);
    replaceWith(navigation::stageMapScene(3), kFade);
}

// --- creation ---------------------------------------------------------------------------

LevelScene1* LevelScene1::create() {
    // init runs on the finished object, so virtual calls made during it reach this stage's
    // overrides; from a base constructor they would not. The same holds for the four below.
    auto* map = new LevelScene1();
    return wisp::finishCreate(map, map->init());
}
LevelScene2* LevelScene2::create() {
    auto* map = new LevelScene2();
    return wisp::finishCreate(map, map->init());
}
LevelScene3* LevelScene3::create() {
    auto* map = new LevelScene3();
    return wisp::finishCreate(map, map->init());
}
LevelScene4* LevelScene4::create() {
    auto* map = new LevelScene4();
    return wisp::finishCreate(map, map->init());
}
LevelScene5* LevelScene5::create() {
    auto* map = new LevelScene5();
    return wisp::finishCreate(map, map->init());
}
wisp::Scene* LevelScene1::scene() { return sceneWith(create()); }
wisp::Scene* LevelScene2::scene() { return sceneWith(create()); }
wisp::Scene* LevelScene3::scene() { return sceneWith(create()); }
wisp::Scene* LevelScene4::scene() { return sceneWith(create()); }
wisp::Scene* LevelScene5::scene() { return sceneWith(create()); }

// Numbers outside 1 to 5 are turned away here, before a constructor could index the table with
// them. Callers must be ready for null.
wisp::Scene* stageMapSceneFor(int stage) {
    switch (stage) {
        case 1:
            return LevelScene1::scene();
        case 2:
            return LevelScene2::scene();
        case 3:
            return LevelScene3::scene();
        case 4:
            return LevelScene4::scene();
        case 5:
            return LevelScene5::scene();
        default:
            return nullptr;
    }
}
