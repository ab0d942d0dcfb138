// [SECTION] in-level menu, pause and music: the pause and zoom buttons and
// their fading, pausing and resuming every object, the level's side of the
// menu and of the instruction pictures, the background reaction, the
// tutorial's first step and the level's background music.
#include "scenes/level/game_area_2d.h"

#include "base/log.h"
#include "core/action.h"
#include "library/game_helper.h"
#include "objects/game_actor.h"
#include "objects/game_ball.h"
#include "objects/game_boss.h"
#include "objects/game_bridge.h"
#include "objects/game_fast_way.h"
#include "objects/game_gate.h"
#include "objects/game_hand.h"
#include "objects/game_power_obj.h"
#include "objects/game_seawave_obj.h"
#include "objects/game_star.h"
#include "objects/game_trap.h"
#include "objects/simple_anim_object.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/animation.h"
#include "render/sprite.h"
#include "scenes/level/game_area_menu.h"

#include <climits>

namespace {

// Music table index of a level number; -1 for a number outside the catalogue.
int musicIndexFor(int levelNumber) {
    // Ranges include both ends and together cover levels 6 to 56 without a gap, so level 25 gives
    // 1 and level 26 gives 2. Level 46 has an index to itself.
    if (levelNumber >= 6 && levelNumber <= 15) return 0;
    if (levelNumber >= 16 && levelNumber <= 25) return 1;
    if (levelNumber >= 26 && levelNumber <= 35) return 2;
    if (levelNumber >= 36 && levelNumber <= 45) return 3;
    if (levelNumber == 46) return 4;
    if (levelNumber >= 47 && levelNumber <= 56) return 5;
    return -1;
}

// One row ties a level to the picture shown at its start. `step` is the number handed to
// `showInstruction`, while `record` picks the progress record and is not the level number: level
// 13 uses record 8.
struct FirstInstruction {
    int levelNumber;
    int step;
    const char* logText;
    int record;
    bool hasArrow;
    wisp::Vec2 arrowAt;  // map pixels
};

constexpr FirstInstruction kFirstInstructions[] = {
    {6, 0, "Level 1 > 1st Instruction: Point Tap", 1, true, {430, 760}},
    {7, 4, "Level 2 > 1st Instruction: Two Figuare", 2, true, {550, 630}},
    {8, 8, "Level 3 > 1st Instruction: Attract Monster", 3, true, {744, 240}},
    {9, 2, "Level 4 > 1st Instruction: Resize Zoom In", 4, true, {1090, 340}},
    {10, 10, "Level 5 > 1st Instruction: FastWay Teleport", 5, true, {560, 920}},
    {11, 11, "Level 6 > 1st Instruction: Ball via FastWay Teleport", 6, true, {1380, 440}},
    {13, 12, "Level 13 > 1st Instruction: Power Ball Ball", 8, false, {}},
    {21, 13, "Level 16 > 1st Instruction: Big Jump", 16, false, {}},
};

// Each of these values serves as both z-order and tag. The shadows have to stay below the buttons,
// and all of them below the menu layer at 3001.
constexpr int kTopLightTag = 800;
constexpr int kPauseShadowTag = 2001;
constexpr int kZoomShadowTag = 2002;
constexpr int kPauseButtonTag = 2003;
constexpr int kZoomButtonTag = 2004;
constexpr uint8_t kDimmed = 216;
constexpr const char* kInstructionSound = "Media/mp3/soundfx/actor/actor_16.mp3";
constexpr const char* kClickSound = "Media/mp3/soundfx/index/index_03.mp3";

bool muted() { return progress::getBool(progress::key::MuteSound); }

}  // namespace

// The single list of what stands still, shared by `pause` and `resume` so that both reach the same
// objects. An object kind missing here gets neither call from them. `f` must accept a pointer to
// any of these classes, which is why the callers pass generic lambdas. List entries are not tested
// for null, unlike the hero, the follower, the boss and its hand.
template <typename F>
void GameArea2D::forEachPausable(F f) {
    if (hero) f(hero.get());
    for (GameActor* o : enemies) f(o);
    for (GameTrap* o : traps) f(o);
    for (GameStar* o : stars) f(o);
    for (GameBall* o : balls) f(o);
    for (GameFastWay* o : fastWayStarts) f(o);
    for (GameFastWay* o : fastWayEnds) f(o);
    for (GameGate* o : gatePlates) f(o);
    for (GameGate* o : gates) f(o);
    for (GameBridge* o : bridgePlates) f(o);
    for (GameBridge* o : bridges) f(o);
    for (GamePowerObj* o : powerObjects) f(o);
    for (GameSeawaveObj* o : seawaveObjects) f(o);
    if (hasFollower && follower) f(follower.get());
    if (hasBoss) {
        if (boss) f(boss.get());
        if (bossHand) f(bossHand.get());
    }
}

void GameArea2D::pause() {
    RecipeScene::pause();
    // The finger of an aim may lift unseen while the level is paused: the aim ends here.
    abandonAim();
    if (!muted()) fadeToBgSound(0.3f, 0.1f);
    // `onPauseKey` reads this to tell running play from a halted level.
    playHalted = true;
    // The scene's timed steps hold; its frame and the music fades go on, so the world still
    // destroys what was marked and the music can drop while the menu is up.
    pauseActions();
    // The qualified name runs exactly `Node`'s version and skips any override in the sprite's
    // class.
    for (wisp::Sprite* s : screenButtons())
        if (s) s->wisp::Node::pause();
    forEachPausable([](auto* o) { o->pause(); });
}

// Undoes `pause`, bringing the music back to 0.35, the same target `loadFadeInSceneBgSound` uses.
// Level touch is not switched on here; `menu_show(false)` does that once the cover has faded.
void GameArea2D::resume() {
    RecipeScene::resume();
    // Touches recorded before the halt may have ended meanwhile, so play starts again with none
    // held.
    liveTouches.clear();
    for (wisp::Sprite* s : screenButtons())
        if (s) s->wisp::Node::resume();
    forEachPausable([](auto* o) { o->resume(); });
    resumeActions();
    playHalted = false;
    if (!muted()) fadeToBgSound(0.5f, 0.35f);
}

void GameArea2D::applicationWillResignActive() {
    RecipeScene::applicationWillResignActive();
    // Only normal play is interrupted; a level still starting, decided or already in its menu
    // stays as it is (a decided level's way out must not be held).
    if (!isTouchEnabled() || outcome.kind != LevelOutcome::Kind::None) return;
    // The cover takes its dimmed value directly, matching the menu, which also appears without a
    // fade here.
    if (frontCover) {
        frontCover->setOpacity(kDimmed);
        frontCover->setVisible(true);
    }
    if (levelMenu) levelMenu->applicationWillResignActive();
    pauseByResign();
}

void GameArea2D::pauseByResign() {
    pause();
    showScreenButtonsAtRest();
}

void GameArea2D::showScreenButtonsAtRest() {
    for (wisp::Sprite* s : screenButtons()) {
        if (!s) continue;
        s->setVisible(true);
        s->setOpacity(255);
        s->setScale(1.0f);
    }
    // Both values go together: `menuFadeOut` would ignore the fresh countdown while
    // `buttonsHidden` was still set.
    buttonsHideCountdown = 300;
    buttonsHidden = false;
}

void GameArea2D::onPauseKey() {
    RecipeScene::onPauseKey();
    if (outcome.kind != LevelOutcome::Kind::None) return;
    if (isTouchEnabled() && !playHalted) {
        // As the pause button would, faded or not; the buttons are back when play resumes.
        if (!muted()) clickSoundId = wisp::audio().playEffect(kClickSound);
        showScreenButtonsAtRest();
        menu_show(true);
        return;
    }
    // Only the pause menu itself closes again: the hints and the instruction pictures have their
    // close button, and a menu still fading in takes no touch yet either.
    GameAreaMenu* menu = levelMenu;
    if (!menu || !menu->menuActive || !menu->isTouchEnabled() || menu->menuButtons.empty()) return;
    if (menu->getChildByTag(GameAreaMenu::kInstructionTag)) return;
    if (menu->pageView && menu->pageView->isVisible()) return;
    // Closing goes through the first face's own action, so the key and a tap on that face take the
    // same path.
    if (menu->menuButtons.at(0)->isVisible()) menu->mainMenuOptions(menu->menuButtons.at(0));
}

// `true` halts the level and brings up the pause menu; `false` is the way back, which the menu
// calls when it closes.
void GameArea2D::menu_show(bool show) {
    if (show) {
        // Once the level is decided, its delayed way out runs on; pausing would hold it for good.
        if (outcome.kind != LevelOutcome::Kind::None) return;
        haltUnderDimmedCover();
        if (levelMenu) levelMenu->showMenu(true);
        return;
    }
    resume();
    if (frontCover) {
        // A dimming still under way would otherwise work against the fade to 0. Touch comes back
        // only after that fade of 0.05 s, so the level takes no input while the cover is still
        // going.
        frontCover->stopAllActions();
        frontCover->runAction(wisp::Sequence::create(
            {wisp::FadeTo::create(0.05f, 0), wisp::CallFunc::create([this] { enableTouch(); })}));
    }
}

void GameArea2D::stopForLeaving() {
    setTouchEnabled(false);
    fadeOutBgSound(0.3f);
}

void GameArea2D::menu_restart() { stopForLeaving(); }

void GameArea2D::menu_quit() {
    stopForLeaving();
    progress::setBool(progress::key::ComeFromNextScene, false);
    progress::setBool(progress::key::IsFromMenuScene, true);
}

// Differs from `menu_quit` only in leaving `IsFromMenuScene` false.
void GameArea2D::menu_quit_level_1() {
    stopForLeaving();
    progress::setBool(progress::key::ComeFromNextScene, false);
    progress::setBool(progress::key::IsFromMenuScene, false);
}

// The menu closes through its `gameArea` pointer, so that is set before the layer joins the scene.
void GameArea2D::menu_addButtons() {
    levelMenu = GameAreaMenu::create();
    levelMenu->gameArea = this;
    addChild(levelMenu, GameAreaMenu::kLayerTag, GameAreaMenu::kLayerTag);
}

void GameArea2D::addMenuBtn() {
    const wisp::Size win = GameHelper::getWinSize();
    const wisp::Vec2 shadowOffset{2 / kContentScale, -2 / kContentScale};
    // Builds a button fully transparent and at scale 0, ready for the entrance at the end of this
    // method. An animation made with one loop is wrapped to repeat forever; the zoom ones carry
    // `UINT_MAX` loops and run as they are. Without frames the button is still created and placed,
    // just without a picture.
    auto button = [](wisp::Animation* a, wisp::Vec2 at, bool shadow) {
        SimpleAnimObject* b = SimpleAnimObject::create();
        if (!a->getFrames().empty()) {
            b->setSpriteFrame(a->getFrames().at(0));
            wisp::Action* run = wisp::Animate::create(a);
            if (a->getLoops() == 1) run = wisp::RepeatForever::create(run);
            b->runAction(run);
        }
        b->setPosition(at);
        if (shadow) b->setColor({0, 0, 0});
        b->setOpacity(0);
        b->setScale(0);
        return b;
    };
    wisp::Animation* pauseFrames = GameAreaMenu::buttonAnimation("levelPauseBtn%04d.png", 0.04f, 1);
    // Distances are in pixels and become points through `kContentScale`: at a scale of 2 the
    // button sits 42 points from the left and 52 below the top.
    const wisp::Vec2 pauseAt{84 / kContentScale, win.height - 104 / kContentScale};
    pauseButton = button(pauseFrames, pauseAt, false);
    pauseButtonShadow = button(pauseFrames, pauseAt + shadowOffset, true);

    zoomInAnimation = GameAreaMenu::buttonAnimation("levelZoomBtn_in%04d.png", 0.04f, UINT_MAX);
    zoomOutAnimation = GameAreaMenu::buttonAnimation("levelZoomBtn_out%04d.png", 0.04f, UINT_MAX);
    const wisp::Vec2 zoomAt{win.width - 84 / kContentScale, win.height - 104 / kContentScale};
    zoomButton = button(zoomInAnimation.get(), zoomAt, false);
    zoomButtonShadow = button(zoomInAnimation.get(), zoomAt + shadowOffset, true);

    // The light is optional: if its image gives no sprite, the buttons are added all the same.
    if ((topLight = wisp::Sprite::create("Images/levels/level_top_light.png"))) {
        topLight->setPosition(240, 160);
        topLight->setOpacity(178);
        addChild(topLight, kTopLightTag, kTopLightTag);
    }
    addChild(pauseButton, kPauseButtonTag, kPauseButtonTag);
    addChild(zoomButton, kZoomButtonTag, kZoomButtonTag);
    addChild(pauseButtonShadow, kPauseShadowTag, kPauseShadowTag);
    addChild(zoomButtonShadow, kZoomShadowTag, kZoomShadowTag);
    // Fade and growth are separate actions so they run side by side, both after the same 1 s wait.
    for (wisp::Sprite* s : screenButtons()) {
        s->runAction(wisp::Sequence::create({wisp::Delay::create(1.0f), wisp::FadeTo::create(0.5f, 255)}));
        s->runAction(wisp::Sequence::create({wisp::Delay::create(1.0f), wisp::ScaleTo::create(0.5f, 1.0f)}));
    }
}

// Counts down while the pause button is visible, then fades all four sprites once. The cast drops
// the fraction, so any positive `dt` up to 1 takes a whole unit: 300 - 0.016 becomes 299, and the
// fade starts on the 300th such call.
void GameArea2D::menuFadeOut(float dt) {
    if (!pauseButton) return;
    if (buttonsHideCountdown >= 0 && pauseButton->isVisible())
        buttonsHideCountdown = static_cast<int>(static_cast<float>(buttonsHideCountdown) - dt);
    if (buttonsHideCountdown > 0 || buttonsHidden) return;
    buttonsHidden = true;
    // A negative value stops the counting until `showScreenButtonsAtRest` sets a new one.
    buttonsHideCountdown = -1;
    auto tagged = [](wisp::Action* a) {
        a->setTag(kButtonsFadeOutTag);
        return a;
    };
    // Only the pause button's sequence ends in `invisibleMenuBtn`, so it is called once for the
    // whole group.
    pauseButton->runAction(tagged(wisp::Sequence::create(
        {wisp::FadeTo::create(0.2f, 0), wisp::CallFunc::create([this] { invisibleMenuBtn(); })})));
    for (wisp::Sprite* s : {pauseButtonShadow, zoomButton, zoomButtonShadow})
        if (s) s->runAction(tagged(wisp::FadeTo::create(0.2f, 0)));
    for (wisp::Sprite* s : screenButtons())
        if (s) s->runAction(tagged(wisp::ScaleTo::create(0.2f, 0.3f)));
}

// Step 4 is shown with the screen buttons gone at once, without their usual fade; other steps
// leave them as they are.
void GameArea2D::showCurrentInstruction() {
    if (instructionStep == 4) {
        for (wisp::Sprite* s : screenButtons()) {
            if (!s) continue;
            s->setOpacity(0);
            s->setVisible(false);
        }
    }
    showInstruction(instructionStep);
}

void GameArea2D::showInstruction(int step) {
    if (!muted()) instructionSoundId = wisp::audio().playEffect(kInstructionSound);
    haltUnderDimmedCover();
    if (levelMenu) levelMenu->showInstruction(step);
}

// Common start of the pause menu and the instruction pictures. The cover is not among the objects
// of `forEachPausable`, so it can darken while they stand still.
void GameArea2D::haltUnderDimmedCover() {
    setTouchEnabled(false);
    pause();
    if (frontCover) {
        // Also drops a closing fade left by `menu_show(false)`, whose last step would turn the
        // level's touch on under the open menu.
        frontCover->stopAllActions();
        frontCover->setVisible(true);
        frontCover->runAction(wisp::FadeTo::create(0.1f, kDimmed));
    }
}

// Returns true when a picture has been scheduled, false when the level has no row or its
// instructions are not due. `record.base` marks that the level was started before: on the first
// play both flags are set and the picture is due, later plays follow `record.showInstruction`
// alone. `instructionStep` is set even when nothing is shown.
bool GameArea2D::startFirstInstruction() {
    const FirstInstruction* entry = nullptr;
    for (const auto& e : kFirstInstructions)
        if (e.levelNumber == levelNumber) entry = &e;
    if (!entry) return false;

    instructionStep = entry->step;
    wisp::logLine("%s", entry->logText);
    progress::LevelRecordKeys record(entry->record);
    bool show = progress::getBool(record.showInstruction);
    if (!progress::getBool(record.base)) {
        // First play of the level: its instructions are due.
        progress::setBool(record.showInstruction, true);
        progress::setBool(record.base, true);
        show = true;
    }
    // When the instructions are not due, this hides the arrow as well as placing it.
    if (entry->hasArrow && hasHintArrow && hintArrow) {
        hintArrow->setPosition(entry->arrowAt.x / kContentScale, entry->arrowAt.y / kContentScale);
        hintArrow->setVisible(show);
    }
    if (!show) return false;
    // The wait runs as an action of the scene, so a pause during these 1.7 s holds it too.
    runAction(wisp::Sequence::create(
        {wisp::Delay::create(1.7f), wisp::CallFunc::create([this] { showCurrentInstruction(); })}));
    return true;
}

// A muted level still starts its track, at volume 0. With sound on, level 20 gets index 1 and
// rises to 0.35 over 5 s, while level 50 gets index 5 and takes 2 s. A level outside the table
// leaves the music untouched.
void GameArea2D::loadFadeInSceneBgSound() {
    int index = musicIndexFor(levelNumber);
    if (index < 0) return;
    bool muted = progress::getBool(progress::key::MuteSound);
    float duration = muted ? 0.1f : (index == 5 ? 2.0f : 5.0f);
    float target = muted ? 0.0f : 0.35f;
    fadeOutBgSound(1.0f);
    fadeInBgSound(duration, target, index);
}

// Unlike `loadFadeInSceneBgSound`, a level outside the table is not skipped here but falls back to
// index 5.
void GameArea2D::muteAllByMenu(bool mute) {
    int index = musicIndexFor(levelNumber);
    muteByMenu(mute, index < 0 ? 5 : index, 0.1f);
}
