/*
 * Runs a stage's map screen, where the hero walks between level stands and a panel shows the
 * chosen stand's title, score and stars. Setup makes the physics world and a black cover, then
 * builds the stands, characters, buttons and panel behind it in a fixed order before touches are
 * let in. A touch is noted when it begins and acted on when it ends: it leaves the map, starts a
 * level or gives the hero a route. The frame update walks him and refills the panel once he stands
 * still. The current stand and the title label's tag, negative while the panel is out of date, tie
 * these steps together.
 */
#include "scenes/map/stage_map_base.h"

#include "audio/audio_service.h"
#include "core/action.h"
#include "core/director.h"
#include "core/scene.h"
#include "core/transition.h"
#include "platform/game_center_platform.h"
#include "platform/http_platform.h"
#include "progress/keys.h"
#include "progress/progress.h"
#include "progress/store.h"
#include "render/animation.h"
#include "render/sprite_frame.h"
#include "scenes/language.h"
#include "scenes/map/stage_titles.h"
#include "scenes/navigation.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace key = progress::key;

namespace {

// The same list is preloaded in runScene and unloaded in the destructor. The five named paths
// below repeat entries of it, so a path changed in one place must change in the other.
constexpr const char* kSounds[] = {
    "Media/mp3/soundfx/index/index_01.mp3", "Media/mp3/soundfx/index/index_02.mp3",
    "Media/mp3/soundfx/index/index_03.mp3", "Media/mp3/soundfx/index/index_04.mp3",
    "Media/mp3/soundfx/actor/actor_01.mp3", "Media/mp3/soundfx/actor/actor_10.mp3",
    "Media/mp3/soundfx/actor/actor_15.mp3",
};
constexpr const char* kIndex01 = "Media/mp3/soundfx/index/index_01.mp3";
constexpr const char* kIndex02 = "Media/mp3/soundfx/index/index_02.mp3";
constexpr const char* kIndex03 = "Media/mp3/soundfx/index/index_03.mp3";
constexpr const char* kActor10 = "Media/mp3/soundfx/actor/actor_10.mp3";
constexpr const char* kActor15 = "Media/mp3/soundfx/actor/actor_15.mp3";

constexpr const char* kFont = "ArialRoundedMTBold";
constexpr const char* kBlank = "Images/blank_transparent.png";
constexpr const char* kFullStar = "stars_00000.png";
constexpr const char* kEmptyStar = "stars_empty.png";
constexpr float kPtm = kPointsPerMetre;

/// The five frames of a button, 0.04 s each, ending on the last.
wisp::Animation* buttonFrames(const char* pattern) {
    return wisp::Animation::createFromPattern(pattern, 1, 5, 0.04f);
}

/// One frame held, applied by running it.
wisp::Animation* oneFrame(const char* name, float delay) {
    wisp::Animation* a = wisp::Animation::create();
    a->addSpriteFrameWithName(name);
    a->setDelayPerUnit(delay);
    // The frame has to stay once the animation ends; restoring would bring back the picture shown
    // before it.
    a->setRestoreOriginalFrame(false);
    return a;
}

/// Shows the first frame at once so the sprite has its size before the animation's first step.
void showFirstFrame(wisp::Sprite* s, wisp::Animation* a) {
    if (!a->getFrames().empty()) s->setSpriteFrame(a->getFrames()[0]);
}

// Stands 0 and 11 are the two places setSceneLocation puts an arriving hero. The panel and play
// button are hidden there, and update does not refresh them.
bool isPanelHiddenStand(int stand) { return stand == 0 || stand == 11; }

// Turns the body's metres into points; without an actor or a body the result is (0, 0).
wisp::Vec2 bodyPoints(const GameActor* actor) {
    if (!actor || !actor->body) return {};
    const b2Vec2 p = actor->body->GetPosition();
    return {p.x * kPtm, p.y * kPtm};
}

// Moves the body and its sprite together, keeping the body's angle, so the picture is right even
// before the next update copies positions over.
void moveBody(GameActor* actor, wisp::Vec2 points) {
    if (!actor || !actor->body) return;
    actor->body->SetTransform(b2Vec2(points.x / kPtm, points.y / kPtm), actor->body->GetAngle());
    if (actor->sprite) actor->sprite->setPosition(points);
}

// Makes an empty root sprite with one child, tagged 0, at the given offset. A missing blank
// picture is replaced by a plain sprite, so neither node depends on the file being there.
wisp::Sprite* actorRoot(wisp::Vec2 childOffset) {
    wisp::Sprite* root = wisp::Sprite::create(kBlank);
    if (!root) root = wisp::Sprite::create();
    wisp::Sprite* child = wisp::Sprite::create(kBlank);
    if (!child) child = wisp::Sprite::create();
    child->setPosition(childOffset);
    root->addChild(child, 0, 0);
    return root;
}

void makeBody(b2World* world, GameActor* actor, bool sensor, float damping) {
    actor->bodyDef.type = b2_dynamicBody;
    actor->bodyDef.position.Set(0, 0);
    // The body carries the actor's address as its user data, so the actor must stay alive for as
    // long as the body can be looked at.
    actor->bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(actor);
    actor->body = world->CreateBody(&actor->bodyDef);
    b2CircleShape circle;
    circle.m_radius = 0.2f;
    actor->fixtureDef.shape = &circle;
    actor->fixtureDef.density = 1.0f;
    actor->fixtureDef.friction = 1.0f;
    actor->fixtureDef.restitution = 0.0f;
    // A sensor reports contacts but pushes nothing: the follower is made as one, so he and the
    // hero can overlap without shoving each other.
    actor->fixtureDef.isSensor = sensor;
    actor->body->CreateFixture(&actor->fixtureDef);
    actor->fixtureDef.shape = nullptr;  // the circle lives only here
    actor->body->SetLinearDamping(damping);
}

}  // namespace

LevelScene::~LevelScene() {
    for (const char* s : kSounds) wisp::audio().unloadEffect(s);
    // Actions may keep the characters alive past the world; they must not reach a freed body.
    for (GameActor* a : {hero.get(), follower.get()})
        if (a) a->body = nullptr;
    // The characters are let go before the world, whose destruction frees the bodies they pointed
    // to.
    hero = nullptr;
    follower = nullptr;
    world.reset();
}

bool LevelScene::init() {
    if (!RecipeScene::init()) return false;
    setTouchEnabled(false);
    hasBossStand = false;
    touchedStand = -1;
    backPressed = playPressed = false;
    // Stage 1 is only the starting value. The stage is next read when runScene runs 0.8 s later,
    // so a value set after init returns still takes effect.
    stage = 1;
    frozen = false;

    // No gravity, so a body placed on a stand stays there until it is given a velocity.
    world = std::make_unique<b2World>(b2Vec2(0, 0));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);

    addFrontground();
    // The black cover is already up during this wait, so the slow loading in runScene happens
    // behind it.
    runAction(
        wisp::Sequence::create({wisp::Delay::create(0.8f), wisp::CallFunc::create([this] { runScene(); })}));
    return true;
}

// Lays a black 480 by 320 sheet, centred at (240, 160), over the whole map. The same constant
// serves as z-order and tag. Without its picture file a plain black rectangle does the job.
void LevelScene::addFrontground() {
    cover = wisp::Sprite::create("Images/blank.png");
    if (!cover) cover = wisp::Sprite::create(wisp::Rect(0, 0, 480, 320), {0, 0, 0});
    cover->setPosition(240, 160);
    cover->setTextureRect(wisp::Rect(0, 0, 480, 320));
    cover->setColor({0, 0, 0});
    addChild(cover, kCoverTag, kCoverTag);
}

void LevelScene::runScene() {
    RecipeScene::runScene();
    // The sheets must be in the frame cache before the buttons, stars and characters ask for their
    // frames by name.
    for (const char* sheet :
         {"SpriteSheet/game_menu.plist", "SpriteSheet/char_set1_spritesheet.plist",
          "SpriteSheet/char_set2_spritesheet.plist", "SpriteSheet/follower_set1_spritesheet.plist",
          "SpriteSheet/fastway_star_spritesheet.plist"})
        wisp::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    for (const char* s : kSounds) wisp::audio().preloadEffect(s);

    bool introSeen = false, bossSeen = false, bonusSeen = false, bossUnlocked = false, bonusCompleted = false;
    // On the very first run the five flags are stored as false, which matches the locals above, so
    // the rest of the method can go on without reading them back.
    if (!progress::getBool(key::StoreInitialised)) {
        progress::setBool(key::StoreInitialised, true);
        for (const char* k :
             {key::VideoIntro, key::VideoBoss, key::VideoBonus, key::UnlockBoss, key::CompletedBonus})
            progress::setBool(k, false);
        // This key holds a stand's number on the current map, not a level number; addActor reads
        // it back into currentStand.
        progress::setInt(key::CurrentLevel, 1);
    } else {
        introSeen = progress::getBool(key::VideoIntro);
        bossSeen = progress::getBool(key::VideoBoss);
        bonusSeen = progress::getBool(key::VideoBonus);
        bossUnlocked = progress::getBool(key::UnlockBoss);
        bonusCompleted = progress::getBool(key::CompletedBonus);
    }

    // Movies: the first matching row decides.
    const bool menu = progress::getBool(key::IsFromMenuScene);
    const bool bossDone = progress::getBool(key::IsFromBossComplete);
    const bool bonusDone = progress::getBool(key::IsFromBonusComplete);
    // Here d is the wait before touches are let in and c the wait before the cover starts to fade.
    // The rows that set them to 3.0 and 3.2 hold the map back a second longer for their movie.
    float d = 2.0f, c = 2.2f;
    bool rewrite = true;
    // A row with an empty body still counts as a match: it plays nothing, but it keeps the later
    // rows from being tried and leaves rewrite true.
    if (stage == 1 && !introSeen && menu) {
        playMovie(5, 0);
        introSeen = true;
        d = 3.0f, c = 3.2f;
    } else if (stage == 1 && !introSeen && (bossDone || bonusDone)) {
    } else if (stage == 1 && introSeen && bossDone) {
        // With this flag cleared, the check near the end of the method calls setSceneLocation, so
        // the hero starts at an end stand instead of the stored one.
        progress::setBool(key::IsFromMenuScene, false);
        // The second argument tells whether the flag was already set before this visit, so the
        // flag may only be raised after the call.
        playMovie(13, bossUnlocked ? 1 : 0);
        bossUnlocked = true;
        d = 3.0f, c = 3.2f;
    } else if (stage == 1 && introSeen && bonusDone) {
        playMovie(2, bonusCompleted ? 1 : 0);
        if (progress::getBool(key::FbConnect)) HTTPPlatform::onFBReadyPostline(10);
        bonusCompleted = true;
        d = 3.0f, c = 3.2f;
    } else if (stage == 5 && !menu) {
        playMovie(0, bonusSeen ? 1 : 0);
        bonusSeen = true;
    } else if (stage == 5) {
    } else {
        // No row matched, so no flag changed and the store is left alone.
        rewrite = false;
    }
    if (rewrite)
        progress::rewriteGlobalKeys({{key::VideoIntro, introSeen},
                                     {key::VideoBoss, bossSeen},
                                     {key::VideoBonus, bonusSeen},
                                     {key::CompletedBonus, bonusCompleted},
                                     {key::UnlockBoss, bossUnlocked}});

    // The order matters: the hero and follower are placed on stands, so the stands come first, and
    // addActor settles currentStand, which the play button and the panel both read.
    addBgImg();
    addStand();
    addActor();
    addFollower();
    addTitle();
    addMenu_Stars();

    fadeOutBgSound(1.0f);
    if (stage == 2 && hero) hero->animateDisappointedLoop();
    fadeOutBgSound(0.0f);
    if (!progress::getBool(key::MuteSound)) fadeInBgSound(5.0f, 0.15f, 7);

    // Stores the stand as addActor corrected it, so an out-of-range number does not survive in the
    // store.
    saveAuthData(0, stage, currentStand);
    // This needs the title labels and the buttons, since it blanks and hides them, so it cannot
    // move above addTitle or addMenu_Stars.
    if (!progress::getBool(key::IsFromMenuScene)) setSceneLocation(false);
    // Frame updates start only now because update uses the title label without checking that it
    // exists.
    scheduleUpdate();

    // The cover is gone 0.4 s after c, at 2.6 s or 3.6 s, while touches open at 2.0 s or 3.0 s,
    // just before the fade begins.
    cover->runAction(wisp::Sequence::create({wisp::Delay::create(c), wisp::FadeTo::create(0.4f, 0)}));
    runAction(
        wisp::Sequence::create({wisp::Delay::create(d), wisp::CallFunc::create([this] { enableTouch(); })}));
}

void LevelScene::pause() { RecipeScene::pause(); }

void LevelScene::resume() {
    RecipeScene::resume();
    // The qualified call runs the plain Node version even if a button's class overrides resume.
    // The buttons are null until addTitle has run, hence the check.
    for (wisp::Node* n :
         {static_cast<wisp::Node*>(backButton), static_cast<wisp::Node*>(playButton),
          static_cast<wisp::Node*>(backButtonShadow), static_cast<wisp::Node*>(playButtonShadow)})
        if (n) n->wisp::Node::resume();
}

// --- stands ------------------------------------------------------------------

wisp::Sprite* LevelScene::appendStand(int tag, wisp::Vec2 position, float scale, const char* image,
                                      bool selectable) {
    // Adds one entry to each of three parallel lists (sprite, scale text, selectable flag); every
    // later lookup uses one index for all three, so they must grow together.
    wisp::Sprite* s = wisp::Sprite::create(image);
    if (!s) s = wisp::Sprite::create();
    // A negative tag marks a hidden stand: it is invisible, cannot be selected and has its scale
    // forced to 0.3. It keeps the negative tag but takes the positive number as its z-order.
    const bool hidden = tag < 0;
    if (hidden) scale = 0.3f;
    s->setPosition(position);
    s->setScale(scale);
    s->setVisible(!hidden);
    addChild(s, hidden ? -tag : tag, tag);
    stands.pushBack(s);
    char text[32];
    // The scale is kept as text with six decimals, 0.3 becoming "0.300000", and the touch handlers
    // turn it back with strtof.
    std::snprintf(text, sizeof text, "%f", scale);
    standScales.push_back(text);
    standSelectable.push_back(selectable && !hidden);
    return s;
}

const char* LevelScene::standImageFor(int level) {
    const progress::LevelRecordKeys r(level);
    if (progress::getInt(r.stars) == 3) return "Images/levelScene/levelStand_star.png";
    // A true lock flag means the level is open: it selects the unlocked picture. Three stars are
    // tested first and win over it.
    if (progress::getBool(r.lock)) return "Images/levelScene/levelStand_unlocked.png";
    return "Images/levelScene/levelStand.png";
}

// An existing record is left untouched. A new one opens only level 1, and no score or stars are
// written here.
void LevelScene::createRecordIfMissing(int level) {
    const progress::LevelRecordKeys r(level);
    if (progress::getBool(r.base)) return;
    progress::setBool(r.base, true);
    progress::setBool(r.showInstruction, true);
    if (level == 1) progress::setBool(r.lock, true);
}

// Stage 3, stand 4 is level 24. Stage 5 counts one further, so its stand 1 is level 42, which
// leaves 41 to the boss stand.
int LevelScene::levelOfStand(int stand) const {
    if (hasBossStand && stand == kBossStand) return 41;
    return (stage - 1) * 10 + stand + (stage == 5 ? 1 : 0);
}

// Searches from the back, so of several stands with one tag the last added is found; -1 when there
// is none.
int LevelScene::lastStandWithTag(int tag) const {
    for (int i = static_cast<int>(stands.size()) - 1; i >= 0; --i)
        if (stands[static_cast<std::size_t>(i)]->getTag() == tag) return i;
    return -1;
}

wisp::Vec2 LevelScene::heroPosition() const { return bodyPoints(hero.get()); }

int LevelScene::nearestStand() const {
    const wisp::Vec2 p = heroPosition();
    float best = 1.0e9f;
    int nearest = 0;
    for (std::size_t i = 0; i < stands.size(); ++i) {
        const wisp::Vec2 q = stands[i]->getPosition();
        const float dist = std::hypot(q.x - p.x, q.y - p.y);
        // With "<=" a later stand wins a tie. Hidden stands count too, and an empty list gives 0.
        if (dist <= best) {
            best = dist;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

// Adds a waypoint for each stand from one index to the other, both ends included, so the hero
// follows the path instead of cutting across. From 5 to 3 he gets 5, 4, 3; with equal ends he gets
// one waypoint. Both indices must lie within the list, since they are not checked.
void LevelScene::routeHero(int from, int to, float speedFactor) {
    if (!hero || stands.empty()) return;
    const int step = to < from ? -1 : 1;
    for (int i = from;; i += step) {
        hero->addWaypoint(
            GameWaypoint::create(stands[static_cast<std::size_t>(i)]->getPosition(), speedFactor));
        if (i == to) break;
    }
}

// --- characters --------------------------------------------------------------

void LevelScene::addActor() {
    GameActor* a = GameActor::create();
    hero = a;
    a->setTag(0);
    a->sprite = actorRoot({0, 15});
    makeBody(world.get(), a, false, 3.0f);
    a->runSpeed = 4.0f;
    a->actorKind = GameActor::kKindHero;
    a->sprite->setScale(0.92f);
    a->looseArrival = false;
    a->preloadSoundFX();
    addChild(a->sprite, 35, 35);
    a->lastVelocity = {};
    a->direction = GameActor::kDown;
    a->init_animation_set();

    currentStand = progress::getInt(key::CurrentLevel);
    const int last = static_cast<int>(stands.size()) - 1;
    // Cast to unsigned, a negative number becomes a huge one, so a single test sends both kinds of
    // bad value to the last stand: with twelve stands, 15 and -1 both give 11.
    if (static_cast<unsigned>(currentStand) > static_cast<unsigned>(last)) currentStand = last;
    // Only a map without stands can still have a negative number here.
    if (currentStand < 0) currentStand = 0;
    if (stands.empty()) return;

    wisp::Sprite* stand = stands[static_cast<std::size_t>(currentStand)];
    // A stand's tag is its number plus 10, so stand 4 is looked up as tag 14. Its place in the
    // list is only the fallback when no stand has that tag.
    const int byTag = lastStandWithTag(currentStand + 10);
    if (byTag >= 0) stand = stands[static_cast<std::size_t>(byTag)];
    moveBody(a, stand->getPosition());
}

void LevelScene::addFollower() {
    GameActor* f = GameActor::create();
    follower = f;
    f->setTag(1);
    f->sprite = actorRoot({0, 8});
    makeBody(world.get(), f, true, 10.0f);
    f->runSpeed = 2.5f;
    f->actorKind = GameActor::kKindFollower;
    f->sprite->setScale(0.92f);
    // The hero's sprite is at 35, so the follower is drawn in front of him on stage 5 and behind
    // him elsewhere.
    const int z = stage == 5 ? 36 : 34;
    addChild(f->sprite, z, z);
    f->init_animation_set();

    struct Place {
        int tag;
        wisp::Vec2 offset;
    };
    // One row per stage, giving the tag of a stand and an offset from it in points: on stage 4 he
    // waits 30 left of and 5 below the stand tagged 22. If the map has no such stand, he stays at
    // the origin where makeBody put him.
    static constexpr Place kPlaces[] = {
        {21, {25, 20}}, {21, {-25, 10}}, {21, {-20, 25}}, {22, {-30, -5}}, {20, {30, -2}}};
    const Place& place = kPlaces[std::clamp(stage, 1, 5) - 1];
    const int at = lastStandWithTag(place.tag);
    if (at >= 0) moveBody(f, stands[static_cast<std::size_t>(at)]->getPosition() + place.offset);
}

// --- buttons and panel -----------------------------------------------------------

void LevelScene::addTitle() {
    auto makeButton = [&](const char* pattern, wisp::Vec2 at, bool shadow) {
        SimpleAnimObject* b = SimpleAnimObject::create();
        wisp::Animation* a = buttonFrames(pattern);
        showFirstFrame(b, a);
        b->setPosition(at);
        b->setScale(0.85f);
        if (shadow) b->setColor({0, 0, 0});
        b->runAction(wisp::RepeatForever::create(wisp::Animate::create(a)));
        return b;
    };
    // Each shadow is the same animation in black, one point right and one down, and is added below
    // both buttons in z-order.
    backButton = makeButton("levelBackBtn%04d.png", {50, 60}, false);
    backButtonShadow = makeButton("levelBackBtn%04d.png", {51, 59}, true);
    playButton = makeButton("levelPlayBtn%04d.png", {430, 60}, false);
    playButtonShadow = makeButton("levelPlayBtn%04d.png", {431, 59}, true);
    // Opacity 0 also disables the button, because onTouchesBegan accepts a press only at full
    // opacity.
    if (isPanelHiddenStand(currentStand)) {
        playButton->setOpacity(0);
        playButtonShadow->setOpacity(0);
    }
    addChild(backButtonShadow, 100, 100);
    addChild(playButtonShadow, 101, 101);
    addChild(backButton, 102, 102);
    addChild(playButton, 103, 103);
}

std::string LevelScene::titleOf(int stand) const {
    if (levelTitles.empty()) return "";
    // Stand 3 takes title 2. Stand 0 wraps to a huge unsigned number and, like any stand past the
    // end, is cut back to the last title.
    std::size_t t = static_cast<std::size_t>(static_cast<unsigned>(stand - 1));
    if (t > levelTitles.size() - 1) t = levelTitles.size() - 1;
    return levelTitles[t];
}

std::string LevelScene::bossTitle(bool firstDisplay) const {
    const int code = language::currentCode();
    const bool chinese =
        code == language::kTraditionalChinese || (!firstDisplay && code == language::kSimplifiedChinese);
    if (chinese) return code == language::kSimplifiedChinese ? "Boss: 终极战士" : "Boss: 終極戰士";
    if (code == language::kKorean) return "Boss: 궁극의 전사";
    if (code == language::kJapanese) return "Boss: 究極の戦士";
    return kBossTitle;
}

// The order is relied on by the callers: 0 to 3 are the text labels and 4 to 9 the star shadows
// and stars, so a loop from 4 touches only stars. The index must be 0 to 9.
wisp::Node* LevelScene::panelNodes(int i) const {
    wisp::Node* nodes[] = {titleShadow,    titleLabel,     scoreShadow,  scoreLabel,   starShadows[0],
                           starShadows[1], starShadows[2], starIcons[0], starIcons[1], starIcons[2]};
    return nodes[i];
}

// The stars sit in the gap the blanks leave between "Strawberry:" and "Score:". Our font's
// words are wider than the gap was drawn for, so the first star moves right of the label's
// measured end instead of covering its last letters.
float LevelScene::firstStarX() {
    constexpr float kLayoutX = 112.0f, kLabelX = 20.0f, kScale = 0.85f, kStarScale = 0.7f, kGap = 3.0f;
    // A line is drawn in one face: the CJK one when the score word is written in it. "Strawberry:"
    // is measured in the face of its line, as the line less its score word.
    const std::string word = scorePrefix(language::currentCode());
    // The two labels are made only to be measured and are not added to the scene.
    wisp::Label* probe = wisp::Label::create("Strawberry:" + word, kFont, 16, wisp::TextAlign::Left);
    wisp::Label* wordAlone = wisp::Label::create(word, kFont, 16, wisp::TextAlign::Left);
    if (!probe || !wordAlone) return kLayoutX;
    const float labelWidth = probe->getContentSize().width - wordAlone->getContentSize().width;
    // Half a star's drawn width in points, with 14 used when the frame is not loaded. A frame 80
    // pixels wide at content scale 2 also gives 80 / 2 * 0.7 / 2 = 14.
    float halfStar = 14.0f;
    if (wisp::SpriteFrame* f = wisp::SpriteFrameCache::shared().getSpriteFrame(kFullStar))
        halfStar =
            f->getOriginalSize().width / wisp::Director::shared().getContentScaleFactor() * kStarScale / 2;
    // A label 120 wide gives 20 + 102 + 14 + 3 = 139, so the star moves right; one 80 wide gives
    // 105 and the star stays at 112.
    return std::max(kLayoutX, kLabelX + labelWidth * kScale + halfStar + kGap);
}

void LevelScene::addMenu_Stars() {
    char title[256];
    std::snprintf(title, sizeof title, "Level %d. %s", levelOfStand(currentStand),
                  titleOf(currentStand).c_str());
    std::string text = hasBossStand && currentStand == kBossStand ? bossTitle(true) : title;
    auto makeLabel = [](const std::string& s, float size, wisp::Color3B colour) {
        wisp::Label* l = wisp::Label::create(s, kFont, size, wisp::TextAlign::Left);
        l->setScale(0.85f);
        l->setAnchorPoint({0, 0});
        l->setColor(colour);
        // For the title label this negative tag means the panel is out of date, so the first
        // update that finds the hero at rest on a level stand calls refreshPanel.
        l->setTag(-1);
        return l;
    };
    titleLabel = makeLabel(text, 22, {255, 255, 255});
    titleLabel->setPosition(20, 265);
    titleShadow = makeLabel(text, 22, {0, 0, 0});
    titleShadow->setPosition(titleLabel->getPosition() + wisp::Vec2(1, -1));

    const std::string blankScore =
        "Strawberry:" + std::string(27, ' ') + scorePrefix(language::currentCode()) + "0";
    scoreLabel = makeLabel(blankScore, 16, {255, 255, 255});
    scoreLabel->setPosition(20, 265 - titleLabel->getContentSize().height);
    scoreShadow = makeLabel(blankScore, 16, {0, 0, 0});
    scoreShadow->setPosition(scoreLabel->getPosition() + wisp::Vec2(1, -1));

    const float firstStar = firstStarX();
    for (int i = 0; i < 3; ++i) {
        // The stars are 30 points apart: from 112 they stand at 112, 142 and 172.
        const wisp::Vec2 at(firstStar + 30.0f * static_cast<float>(i), 246);
        for (bool shadow : {false, true}) {
            SimpleAnimObject* s = SimpleAnimObject::create();
            wisp::Animation* a = oneFrame(kFullStar, 0.04f);
            showFirstFrame(s, a);
            s->runAction(wisp::Animate::create(a));
            s->setScale(0.7f);
            s->setPosition(shadow ? at + wisp::Vec2(0, -1) : at);
            if (shadow) s->setColor({10, 10, 10});
            (shadow ? starShadows : starIcons)[static_cast<std::size_t>(i)] = s;
        }
    }

    if (isPanelHiddenStand(currentStand)) {
        for (int i = 0; i < 10; ++i) panelNodes(i)->setOpacity(0);
    } else {
        int score = 0, stars = 0;
        // Reading a record that does not exist yet also writes its defaults to the store.
        readRecord(levelOfStand(currentStand), score, stars);
        applyStars(stars);
        // A score of 0 is shown as a dash, here and in refreshPanel.
        const std::string s = score == 0 ? "-" : std::to_string(score);
        const std::string line = scoreLine(s);
        scoreLabel->setString(line);
        scoreShadow->setString(line);
        for (int i = 4; i < 10; ++i) panelNodes(i)->setOpacity(255);
    }

    topLight = wisp::Sprite::create("Images/levels/level_top_light.png");
    if (!topLight) topLight = wisp::Sprite::create();
    topLight->setPosition(240, 160);
    topLight->setOpacity(178);
    topLight->setScale(1.2f);
    addChild(topLight, 49, 49);
    addChild(titleShadow, 50, 50);
    addChild(titleLabel, 51);  // its tag marks whether the panel is current
    addChild(scoreShadow, 52, 52);
    addChild(scoreLabel, 53, 53);
    // The three shadows take 104 to 106 and the stars 107 to 109, so no shadow can cover a
    // neighbouring star.
    for (int i = 0; i < 3; ++i) {
        addChild(starShadows[static_cast<std::size_t>(i)], 104 + i, 104 + i);
        addChild(starIcons[static_cast<std::size_t>(i)], 107 + i, 107 + i);
    }
    addRecordsLine();
}

// The run of blanks is the gap the star sprites are drawn over, which is why its length is
// measured rather than fixed.
std::string LevelScene::scoreLine(const std::string& score) {
    return "Strawberry:" + std::string(scoreBlanks(), ' ') + scorePrefix(language::currentCode()) + score;
}

// Thirty blanks leave room for the three stars in the Latin face; the CJK face's blanks are
// narrower, so a line in it takes as many more as keep its score word clear of the last star.
int LevelScene::scoreBlanks() {
    constexpr int kBlanks = 30, kMostBlanks = 60;
    constexpr float kLabelX = 20.0f, kScale = 0.85f, kStarScale = 0.7f, kStarStep = 30.0f, kGap = 6.0f;
    float halfStar = 14.0f;
    if (wisp::SpriteFrame* f = wisp::SpriteFrameCache::shared().getSpriteFrame(kEmptyStar))
        halfStar =
            f->getOriginalSize().width / wisp::Director::shared().getContentScaleFactor() * kStarScale / 2;
    // The x the score word must not start before. With the first star at 112 and a half star of 14
    // it is 112 + 60 + 14 + 6 = 192.
    const float starsEnd = firstStarX() + 2 * kStarStep + halfStar + kGap;
    const std::string word = scorePrefix(language::currentCode());
    wisp::Label* wordAlone = wisp::Label::create(word, kFont, 16, wisp::TextAlign::Left);
    if (!wordAlone) return kBlanks;
    // Tries 30, 32 and so on up to 58 blanks, measuring the real line each time, and settles for
    // 60 if none of them reaches far enough.
    for (int n = kBlanks; n < kMostBlanks; n += 2) {
        wisp::Label* probe =
            wisp::Label::create("Strawberry:" + std::string(n, ' ') + word, kFont, 16, wisp::TextAlign::Left);
        if (!probe) return kBlanks;
        // The whole line less its last word is where that word begins, scaled like the label and
        // moved to the label's left edge.
        const float wordStart =
            kLabelX + (probe->getContentSize().width - wordAlone->getContentSize().width) * kScale;
        if (wordStart >= starsEnd) return n;
    }
    return kMostBlanks;
}

// Counts the achievements whose stored value is exactly 1. The text is empty while both the count
// and the total score are 0, so a new player sees no line.
std::string LevelScene::recordsLine() {
    int earned = 0;
    for (int n = 1; n <= progress::kAchievementKeys; ++n)
        if (progress::getInt(progress::achievementKey(n)) == 1) ++earned;
    const int total = progress::getInt(progress::key::TotalScore);
    if (total == 0 && earned == 0) return "";
    char line[96];
    // The pattern for every language has to take three integers in this order: total, earned,
    // number of achievements. Longer text is cut to fit the buffer.
    std::snprintf(line, sizeof line, recordsLinePattern(language::currentCode()), total, earned,
                  progress::kAchievementKeys);
    return line;
}

void LevelScene::addRecordsLine() {
    // What the leaderboards and achievements hold, where the player can see it on every map.
    const std::string text = recordsLine();
    // The two label members are not assigned in this case, so they cannot be assumed to exist.
    if (text.empty()) return;
    auto make = [&text](wisp::Color3B colour) {
        wisp::Label* l = wisp::Label::create(text, kFont, 14, wisp::TextAlign::Center);
        l->setScale(0.85f);
        l->setAnchorPoint({0.5f, 0});
        l->setColor(colour);
        return l;
    };
    recordsLabel = make({255, 255, 255});
    recordsLabel->setPosition(240, 6);
    recordsShadow = make({0, 0, 0});
    recordsShadow->setPosition(recordsLabel->getPosition() + wisp::Vec2(1, -1));
    addChild(recordsShadow, 54, 54);
    addChild(recordsLabel, 55, 55);
}

void LevelScene::readRecord(int level, int& score, int& stars) {
    const progress::LevelRecordKeys r(level);
    if (progress::getBool(r.base)) {
        score = progress::getInt(r.score);
        stars = progress::getInt(r.stars);
        return;
    }
    // Without a record the defaults are stored and returned, with only level 1 open. The base flag
    // is not set here; createRecordIfMissing does that.
    progress::setInt(r.score, 0);
    progress::setInt(r.stars, 0);
    progress::setBool(r.lock, level == 1);
    progress::setBool(r.fansLock, true);
    progress::setBool(r.showInstruction, true);
    score = 0;
    stars = 0;
}

void LevelScene::applyStars(int stars) {
    // Anything outside 1 to 3 is shown as no stars. With 2, the first two places get a full star
    // and its shadow, and the third an empty star with the shadow hidden.
    if (stars < 1 || stars > 3) stars = 0;
    for (int i = 0; i < 3; ++i) {
        const bool full = i < stars;
        const char* frame = full ? kFullStar : kEmptyStar;
        for (SimpleAnimObject* s :
             {starIcons[static_cast<std::size_t>(i)], starShadows[static_cast<std::size_t>(i)]}) {
            wisp::Animation* a = oneFrame(frame, 0.01f);
            showFirstFrame(s, a);
            s->runAction(wisp::Animate::create(a));
        }
        starShadows[static_cast<std::size_t>(i)]->setVisible(full);
    }
}

// --- per frame ---------------------------------------------------------------------

void LevelScene::update(float dt) {
    if (!world) return;
    world->Step(dt, 8, 3);
    // Sprites follow their bodies even when the map is frozen, since this loop comes before that
    // test.
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        GameObject* o = objectOfBody(b);
        if (o && o->sprite) o->sprite->setPosition(wisp::Vec2(b->GetPosition().x, b->GetPosition().y) * kPtm);
    }
    // Once the hero is sent off the map, waypoints and panel must no longer change under the
    // leaving animation.
    if (frozen || !hero) return;
    hero->processWaypoints();
    // While he moves the panel waits; everything below is for a hero at rest.
    if (hero->lastVelocity.x != 0 || hero->lastVelocity.y != 0) return;
    hero->direction = GameActor::kDown;
    // A tag of 0 or more means the panel already describes this stand. Without the test it would
    // be rebuilt on every frame he stands still.
    if (titleLabel->getTag() >= 0) return;
    if (isPanelHiddenStand(currentStand)) return;
    refreshPanel();
}

void LevelScene::refreshPanel() {
    // Marks the panel as current first, so update does not come back here on the next frame.
    titleLabel->setTag(20);
    // Ends a fade-out begun by hidePanel, which would otherwise work against the fade-in started
    // below.
    for (int i = 0; i < 10; ++i) panelNodes(i)->stopAllActions();

    std::string text;
    if (hasBossStand && currentStand == kBossStand) {
        text = bossTitle(false);
    } else {
        char title[256];
        std::snprintf(title, sizeof title, "Level %d. %s", levelOfStand(currentStand),
                      titleOf(currentStand).c_str());
        text = title;
    }
    titleLabel->setString(text);
    titleShadow->setString(text);

    // Always this stand's own record, back to full view: a walk that ends at once (a tap on the edge
    // of his own stand) gets here while the fade-out is still under way, and a panel left as that fade
    // was cut would stay dim, showing the stand picked before.
    int score = 0, stars = 0;
    readRecord(levelOfStand(currentStand), score, stars);
    applyStars(stars);
    const std::string s = score == 0 ? "-" : std::to_string(score);
    const std::string line = scoreLine(s);
    scoreLabel->setString(line);
    scoreShadow->setString(line);
    for (int i = 0; i < 10; ++i)
        if (panelNodes(i)->getOpacity() != 255) panelNodes(i)->runAction(wisp::FadeTo::create(0.5f, 255));

    playButton->stopAllActions();
    playButtonShadow->stopAllActions();
    if (playButton->getOpacity() != 255) {
        // Frame loop, fade and growth are separate actions so that they run side by side; the loop
        // has no end and could not be followed by another step in a sequence.
        for (SimpleAnimObject* b : {playButton, playButtonShadow}) {
            if (b->getOpacity() == 0) b->setScale(0.3f);  // a hidden button pops up; a dimmed one comes back
            b->runAction(
                wisp::RepeatForever::create(wisp::Animate::create(buttonFrames("levelPlayBtn%04d.png"))));
            b->runAction(wisp::FadeTo::create(0.5f, 255));
            b->runAction(wisp::ScaleTo::create(0.4f, 0.85f));
        }
    }
}

// Works on twelve nodes: the ten of the panel and then the play button and its shadow. With a
// fade, running actions are stopped first so that none of them raises the opacity again; without
// one the nodes vanish at once.
void LevelScene::hidePanel(bool fade) {
    wisp::Node* extra[] = {playButton, playButtonShadow};
    for (int i = 0; i < 12; ++i) {
        wisp::Node* n = i < 10 ? panelNodes(i) : extra[i - 10];
        if (fade) {
            n->stopAllActions();
            n->runAction(wisp::FadeTo::create(0.1f, 0));
        } else {
            n->setOpacity(0);
        }
    }
}

// --- touches ---------------------------------------------------------------------

void LevelScene::playEffect(const char* file) {
    if (!progress::getBool(key::MuteSound)) wisp::audio().playEffect(file, false);
}

void LevelScene::scaleButtons(float scale, float seconds) {
    for (SimpleAnimObject* b : {backButton, playButton, backButtonShadow, playButtonShadow})
        b->runAction(wisp::ScaleTo::create(seconds, scale));
}

void LevelScene::onTouchesBegan(const std::vector<wisp::Touch*>& touches) {
    if (touches.empty() || !backButton) return;
    const wisp::Vec2 p = touches.front()->getLocation();
    // Full opacity is required, so a play button that is hidden or still fading cannot be pressed.
    auto pressable = [&](wisp::Node* b) {
        return b->getBoundingBox().containsPoint(p) && b->isVisible() && b->getOpacity() == 255;
    };
    if (pressable(backButton)) {
        // Pressed size; onTouchesEnded brings all four button sprites back to 0.85.
        backButton->runAction(wisp::ScaleTo::create(0.02f, 0.7f));
        backButtonShadow->runAction(wisp::ScaleTo::create(0.02f, 0.7f));
        backPressed = true;
    }
    if (pressable(playButton)) {
        playButton->runAction(wisp::ScaleTo::create(0.02f, 0.7f));
        playButtonShadow->runAction(wisp::ScaleTo::create(0.02f, 0.7f));
        playPressed = true;
    }
    // Where stands overlap, each one under the finger shrinks and plays its sound, and the last in
    // the list is the one remembered.
    touchedStand = -1;
    for (std::size_t i = 0; i < stands.size(); ++i) {
        wisp::Sprite* s = stands[i];
        if (!s->getBoundingBox().containsPoint(p) || s->getTag() < 0 || !s->isVisible() ||
            !standSelectable[i])
            continue;
        // Four fifths of the stand's own scale, so a stand of scale 0.5 shrinks to 0.4.
        s->runAction(wisp::ScaleTo::create(0.05f, 0.8f * std::strtof(standScales[i].c_str(), nullptr)));
        playEffect(kActor15);
        touchedStand = static_cast<int>(i);
        // The choice is stored as soon as the stand is touched, before the hero walks there; tag
        // 14 is saved as stand 4.
        saveAuthData(0, stage, s->getTag() - 10);
    }
}

void LevelScene::onTouchesEnded(const std::vector<wisp::Touch*>& touches) {
    if (touches.empty() || !backButton || !hero) return;
    const wisp::Vec2 p = touches.front()->getLocation();
    scaleButtons(0.85f, 0.05f);

    const wisp::Vec2 h = heroPosition();
    const bool near = std::hypot(h.x - p.x, h.y - p.y) <= 25.0f;
    // At rest means no speed and no waypoints left: between two waypoints the speed alone could be
    // zero.
    const bool idle = hero->lastVelocity.x == 0 && hero->lastVelocity.y == 0 && hero->waypoints.empty();
    // Every way out below runs this, so that a press cannot carry over into the next touch.
    auto finish = [&] {
        touchedStand = -1;
        backPressed = playPressed = false;
    };

    // Leaving by a button needs a hero at rest. While he walks, the press falls through and is
    // dropped unless a stand was touched as well.
    if (backPressed && idle) {
        setTouchEnabled(false);
        playEffect(kIndex02);
        frozen = true;
        gotoMainMenu();
        return finish();
    }
    if (playPressed && idle) {
        saveAuthData(0, stage, currentStand);
        setTouchEnabled(false);
        playEffect(kActor10);
        playEffect(kIndex03);
        frozen = true;
        startLevel();
        return finish();
    }

    // Despite its name this is true for any touched stand, not just the entry.
    const bool isEntry = touchedStand >= 0 && touchedStand < static_cast<int>(stands.size());
    if (isEntry) {
        wisp::Sprite* s = stands[static_cast<std::size_t>(touchedStand)];
        // A tap beside the hero while he rests uses the stand he is on; any other tap on a stand
        // sends him walking.
        if (near && idle && s->isVisible()) {
            const int tag = s->getTag();
            // Stage 1's entry is the bonus gate: it opens once the bonus stage is unlocked.
            const bool entryOpen = stage != 1 || progress::getBool(key::UnlockBonus);
            if (tag == kEntryTag && !entryOpen) showLockedEntry();
            if (tag == kEntryTag && entryOpen) {
                saveAuthData(0, stage, 11);
                setTouchEnabled(false);
                playEffect(kIndex01);
                prevScene();
                return finish();
            }
            // On a map with a boss stand this tag does not lead to the next map but goes on to the
            // test below, which starts a level.
            if (tag == kExitTag && !hasBossStand) {
                saveAuthData(0, stage, 0);
                setTouchEnabled(false);
                playEffect(kIndex01);
                nextScene();
                return finish();
            }
            if (tag != kEntryTag && standSelectable[static_cast<std::size_t>(touchedStand)]) {
                saveAuthData(0, stage, currentStand);
                setTouchEnabled(false);
                playEffect(kActor10);
                frozen = true;
                startLevel();
                return finish();
            }
        }
        // All stands are restored, not just the remembered one, because the touch may have shrunk
        // several.
        for (std::size_t i = 0; i < stands.size(); ++i)
            stands[i]->runAction(wisp::ScaleTo::create(0.02f, std::strtof(standScales[i].c_str(), nullptr)));
    }
    if (!isEntry) return finish();

    // The route starts at the stand closest to the hero, which need not be currentStand when he is
    // redirected halfway along a walk.
    const int nearest = nearestStand();
    const int target = touchedStand;
    currentStand = stands[static_cast<std::size_t>(target)]->getTag() - 10;
    // The negative tag makes update refill the panel when he arrives; until then the faded panel
    // does not show the old stand's record.
    titleLabel->setTag(-20);
    hidePanel(true);

    if (hero->sprite) hero->sprite->stopAllActions();
    // The old route has to go before the new one is added, or he would finish it first.
    hero->removeAllWaypoints();
    routeHero(nearest, target, 1.1f);
    // A pose that holds him (stage 2's disappointed loop has no end of its own) ends when he is sent off.
    hero->canMove = true;
    hero->stopRunning();
    finish();
}

void LevelScene::showLockedEntry() {
    playEffect(kIndex02);
    wisp::Node* gate = getChildByTag(kLockedGateTag);
    // The sound plays on every tap, but a shake still under way is not joined by a second one. The
    // four moves add up to zero, so the gate ends where it began.
    if (!gate || gate->getNumberOfRunningActions() > 0) return;
    // A short shake says "locked" where silence would say "broken".
    gate->runAction(
        wisp::Sequence::create({wisp::MoveBy::create(0.05f, {4, 0}), wisp::MoveBy::create(0.1f, {-8, 0}),
                                wisp::MoveBy::create(0.1f, {8, 0}), wisp::MoveBy::create(0.05f, {-4, 0})}));
}

void LevelScene::startLevel() {
    // Read in points before the body is moved; the body is then raised by 6.6 points and its angle
    // kept.
    const wisp::Vec2 p = heroPosition();
    if (hero && hero->body)
        hero->body->SetTransform(b2Vec2(p.x / kPtm, (p.y + 6.6f) / kPtm), hero->body->GetAngle());
    playLevel();
    // Running actions are stopped before the leaving animation so that a walking or waiting pose
    // does not play over it.
    if (hero && hero->sprite) hero->sprite->stopAllActions();
    if (hero) hero->animateWin_bigmap_in();
}

// Stopping the updates ends the physics steps, the waypoints and the panel refresh all at once.
void LevelScene::playLevel() { unscheduleUpdate(); }

// --- leaving and persistence -----------------------------------------------------------

void LevelScene::replaceWith(wisp::Scene* scene, float seconds) {
    // A null scene leaves the current map in place.
    if (scene) wisp::Director::shared().replaceScene(wisp::TransitionFade::create(seconds, scene));
}

void LevelScene::gotoMainMenu() {
    // Both flags are stored before the menu scene is made, so they are already in place while it
    // is being built.
    progress::setBool(key::SkipPlayLogo, true);
    progress::setBool(key::ShowExtraMenu, false);
    fadeOutBgSound(0.6f);
    replaceWith(navigation::menuScene(), 1.0f);
}

// The level parameter is a stand number on the given stage, and both values go to the store in one
// call. The first parameter is not used.
void LevelScene::saveAuthData(int, int scene, int level) {
    progress::rewriteGlobalKeys({{key::CurrentScene, scene}, {key::CurrentLevel, level}});
}

void LevelScene::record_playHotAirBalloon() {
    const int n = progress::getInt(key::BalloonRides);
    // The sixth ride since the last reset is the first to submit: a stored 5 gives 6, which is
    // over 5, while a stored 4 gives 5 and does not. Later rides submit again.
    if (n + 1 > 5) GameCenterPlatform::onSubmitAchievement(5);
    progress::rewriteGlobalKeys({{key::BalloonRides, n + 1}});
}

void LevelScene::record_playHorAirBalloon_reset() { progress::rewriteGlobalKeys({{key::BalloonRides, 0}}); }

void LevelScene::setSceneLocation(bool) {
    if (stands.empty()) return;
    // The panel describes the stand the hero now stands on, as the stored position does: the
    // stand read from the store before belongs to the map he came from (on stage 5, with no exit
    // stand, a stored 11 would otherwise name level 51 and let its play button start it).
    currentStand = progress::getBool(key::ComeFromNextScene) ? 11 : 0;
    // Stand 11 is taken as the last stand in the list, so the list may have any length without the
    // index running past its end.
    moveBody(hero.get(), stands[currentStand == 0 ? 0 : stands.size() - 1]->getPosition());
    saveAuthData(0, stage, currentStand);
    // The text is cleared and everything hidden without a fade. Both end stands are skipped by
    // update, so the panel stays hidden until the hero is sent to a level stand.
    titleLabel->setString("");
    titleShadow->setString("");
    hidePanel(false);
}
