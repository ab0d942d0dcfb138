/*
 * Runs the main menu from the opening logos to the moment another scene takes over. `init` covers
 * the screen, and after a delay `runScene` loads the sheets, builds the background and calls
 * `addItem`, which alternates with `playLogoToMenu` until `logoStep` reaches `kMenuBuiltStep` and
 * `buildMenu` creates the buttons. Buttons are found and told apart by tag: a touch stores the tag
 * in `pressedTag`, and its end sends the item to `mainMenuOptions`. The About and Extras pages are
 * sets of hidden items shown in the title's place, and `openPage` remembers which set `closePage`
 * has to hide.
 */
#include "scenes/menu/menu_scene.h"

#include "audio/audio_service.h"
#include "core/action.h"
#include "core/create.h"
#include "core/director.h"
#include "core/transition.h"
#include "objects/simple_anim_object.h"
#include "platform/game_center_platform.h"
#include "platform/http_platform.h"
#include "progress/keys.h"
#include "progress/progress.h"
#include "progress/store.h"
#include "render/animation.h"
#include "render/sprite.h"
#include "render/sprite_frame.h"
#include "scenes/language.h"
#include "scenes/menu/concept_art.h"
#include "scenes/menu/screen_parts.h"
#include "scenes/menu/theme_song.h"
#include "scenes/navigation.h"

#include <cstdio>

namespace key = progress::key;
using screen_parts::imageOrBlank;
using screen_parts::playEffect;

namespace {
constexpr const char* kDir = "Images/MenuScene/";
constexpr const char* kMenuSheet = "SpriteSheet/game_menu.plist";
constexpr const char* kTitleSheet = "SpriteSheet/game_menu_menuTitle.plist";
constexpr const char* kTitleFrontImage = "Images/MenuScene/menuTitle_front.png";
constexpr const char* kBallStripImage = "Images/MenuScene/menuTitle_bg_ball.png";
constexpr const char* kSpeakerOn = "Images/MenuScene/mmBtn_speaker_on.png";
constexpr const char* kSpeakerOff = "Images/MenuScene/mmBtn_speaker_off.png";
constexpr const char* kLogos[5] = {
    "Images/MenuScene/logo_tallowfen.png", "Images/MenuScene/logo_ovil.png",
    "Images/MenuScene/logo_pallisk.png",   "Images/MenuScene/logo_thequorrels.png",
    "Images/MenuScene/logo_engine.png",
};
// The resting scale of items and logos. `onTouchesEnded` brings the items back to it, so an item
// given another scale would lose that at the first touch.
constexpr float kItemScale = 0.85f;
constexpr float kPressedScale = 0.7f;
const wisp::Vec2 kCorner{48, 260};
// The title's resting height. The play button sits 76 below it, at 66, and `closePage` computes
// the same places again, so a change here moves both.
constexpr float kTitleFrontY = 142;
constexpr int kThemeMusic = 6;
constexpr float kThemeVolume = 0.65f;

// The extras items: place, and the movie each replays (-1 for the two screens).
struct ExtrasItem {
    wisp::Vec2 place;
    int movie;
};
// The position in this table is the item's index everywhere: in its tag, its image number,
// `extrasLocked` and the bit in `lockedExtras`. Reordering the rows means changing those too.
// `leaveForExtrasScreen` knows just the two -1 rows, 1 and 2.
constexpr ExtrasItem kExtras[MenuScene::kExtrasCount] = {
    {{163, 216}, 5}, {{323, 216}, -1}, {{163, 155}, -1}, {{323, 155}, 4}, {{163, 95}, 3}, {{323, 95}, 2},
};

std::string menuImage(const char* name) { return std::string(kDir) + name; }

bool isOrderTag(int tag) {
    return tag == MenuScene::kTagOrderBanner ||
           (tag >= MenuScene::kTagOrderImageFirst &&
            tag < MenuScene::kTagOrderImageFirst + MenuScene::kOrderImageCount);
}

// Full opacity is required, not just visibility. `collapseCornerMenu` leaves its items visible at
// opacity 0, and the waiting About pictures are in the same state; this test keeps both, and items
// still fading, from being pressed.
bool pressable(const wisp::Node* n) { return n->isVisible() && n->getOpacity() == 255; }

// The moves and fades a page starts carry this tag, so closing the page at once can stop them
// (the title's own frame animation keeps running).
constexpr int kPageActionTag = 3501;

// Tags the action and hands the same one back, so it can wrap a create call inside `runAction`.
// For a sequence the tag goes on the outer action, the one the node runs.
wisp::Action* pageAction(wisp::Action* a) {
    a->setTag(kPageActionTag);
    return a;
}
}  // namespace

MenuScene* MenuScene::create() {
    auto* s = new MenuScene();
    return wisp::finishCreate(s, s->init());
}

wisp::Scene* MenuScene::scene() { return sceneWith(create()); }

// The suffix is part of the image's file name. Codes without a case here give an empty suffix and
// so the plain picture.
const char* MenuScene::languageSuffix(int code) {
    switch (code) {
        case 1:
            return "_tc";
        case 2:
            return "_sc";
        case 8:
            return "_kr";
        case 9:
            return "_jp";
        default:
            return "";
    }
}

// Index 2 with code 8, locked, gives "Images/MenuScene/extraBtn02_kr-locked.png"; index 5 with the
// same code, unlocked, gives "Images/MenuScene/extraBtn05.png".
std::string MenuScene::extrasImage(int index, int languageCode, bool locked) {
    // The last item's picture has no words, so it has no language versions.
    const char* suffix = index == 5 ? "" : languageSuffix(languageCode);
    char buf[160];
    // Both patterns take the same three arguments in the same order, which is what lets the
    // condition choose between them.
    std::snprintf(buf, sizeof buf, locked ? "%sextraBtn%02d%s-locked.png" : "%sextraBtn%02d%s.png", kDir,
                  index, suffix);
    return buf;
}

// Reads the stored progress afresh on each call, but `buildMenu` asks once per item and keeps the
// answers in `lockedExtras`. Progress made later shows when the menu is built again. An unknown
// index counts as locked.
bool MenuScene::extrasLocked(int index) {
    switch (index) {
        case 0:
            return !progress::getBool(key::VideoIntro);
        case 1:
            return false;
        case 2:
            return !progress::getBool(key::VideoConceptArt);
        case 3:
        case 4:
            return !progress::getBool(key::UnlockBoss);
        case 5:
            return !progress::getBool(key::CompletedBonus);
        default:
            return true;
    }
}

float MenuScene::logoHoldTime(int step) {
    static constexpr float kHold[5] = {1.1f, 1.3f, 2.2f, 1.4f, 1.3f};
    return step >= 0 && step < 5 ? kHold[step] : 2.5f;
}

wisp::Sprite* MenuScene::itemByTag(int tag) const {
    for (wisp::Sprite* s : items)
        if (s->getTag() == tag) return s;
    return nullptr;
}

// Bit i of `lockedExtras` stands for extras item i: with items 0 and 5 locked the mask is 1 + 32 =
// 33. The range test comes first because shifting by a negative or too large amount is undefined;
// tags outside the extras are simply not locked.
bool MenuScene::isLockedItem(const wisp::Node* item) const {
    int i = item->getTag() - kTagExtrasFirst;
    return i >= 0 && i < kExtrasCount && (lockedExtras & (1u << i)) != 0;
}

wisp::Sprite* MenuScene::getTitleAnimation() const { return titleAnimation.get(); }

// Puts up just a cover, white with the first logo or black when the logos are skipped, and leaves
// the loading to `runScene` 1.5 s later. The screen thus shows something before the sheets are
// read.
bool MenuScene::init() {
    if (!RecipeScene::init()) return false;
    slideCounter = 0;
    aboutOpen = false;
    if (!progress::getBool(key::SkipPlayLogo)) {
        addFrontground();
        wisp::Sprite* logo = imageOrBlank(kLogos[0]);
        logo->setPosition(240, 160);
        logo->setScale(kItemScale);
        addChild(logo, kTagLogoFirst, kTagLogoFirst);
    } else {
        addFrontground_black();
    }
    runAction(
        wisp::Sequence::create({wisp::Delay::create(1.5f), wisp::CallFunc::create([this] { runScene(); })}));
    return true;
}

void MenuScene::runScene() {
    // The sheets have to be in the frame cache before `addBackground` and `buildMenu` make their
    // animations, which look the frames up by name.
    auto& frames = wisp::SpriteFrameCache::shared();
    frames.addSpriteFramesWithFile(kMenuSheet);
    frames.addSpriteFramesWithFile(kTitleSheet);

    // Comes before the flags below are read, so that a first start already sees the initial
    // values.
    if (!progress::getBool(key::StoreInitialised)) progress::initialiseFirstStart();

    wisp::audio().preloadEffect(kClickSound);
    wisp::audio().preloadEffect(kStartSound);
    logoSkipped = false;
    musicStarted = false;
    pressedTag = -1;
    setTouchEnabled(false);
    items.clear();
    bool skip = progress::getBool(key::SkipPlayLogo);
    // Starting at the final step makes `addItem` build the menu at once instead of showing a logo.
    logoStep = skip ? kMenuBuiltStep : 0;
    // Touch is on during the logos so that a touch can skip them; `buildMenu` switches it off
    // again for its first 0.8 s.
    enableTouch();

    // The order matters: `addItem` may go straight to `buildMenu`, which uses the title, the ball
    // strips and the white cover without creating them.
    addBackground();
    addFrontground();
    addItem();

    if (skip && blackCover)
        blackCover->runAction(
            wisp::Sequence::create({wisp::Delay::create(0.2f), wisp::FadeTo::create(0.4f, 0)}));
}

// Removing the old cover by tag first keeps a single one in the tree: `runScene` calls this again
// after `init` may have done so.
void MenuScene::addFrontground() {
    removeChildByTag(kTagWhiteCover);
    whiteCover = screen_parts::fullScreenRect({255, 255, 255});
    addChild(whiteCover.get(), kTagWhiteCover, kTagWhiteCover);
}

void MenuScene::addFrontground_black() {
    if (blackCover) blackCover->removeFromParent();
    blackCover = screen_parts::fullScreenRect({0, 0, 0});
    addChild(blackCover.get(), kTagBlackCover, kTagBlackCover);
}

void MenuScene::addBackground() {
    bool extras = progress::getBool(key::ShowExtraMenu);
    // When the menu opens on its extras page the title starts 320 points higher, at 462 instead of
    // 142, out of the page's way. `closePage` brings it down.
    float lift = extras ? 320.0f : 0.0f;

    background = screen_parts::fullScreenRect({255, 204, 51});
    addChild(background.get(), 0, 0);

    ballStrip1 = imageOrBlank(kBallStripImage);
    ballStrip1->setAnchorPoint({0, 0});
    ballStrip1->setPosition(5, 9);
    // The strips and both title parts start transparent, and `buildMenu` makes them appear
    // together with the buttons.
    ballStrip1->setOpacity(0);
    addChild(ballStrip1.get(), 1);
    ballStrip2 = imageOrBlank(kBallStripImage);
    ballStrip2->setAnchorPoint({0, 0});
    // The first strip starts at 5, so width + 10 leaves a gap of 5 between them, the same gap
    // `update` keeps. A strip 400 wide ends at 405 and the second begins at 410.
    ballStrip2->setPosition(ballStrip1->getContentSize().width + 10, 9);
    ballStrip2->setOpacity(0);
    addChild(ballStrip2.get(), 2);

    titleFront = imageOrBlank(kTitleFrontImage);
    titleFront->setPosition(240, kTitleFrontY + lift);
    titleFront->setOpacity(0);
    addChild(titleFront.get(), 899);

    titleAnimation = SimpleAnimObject::create();
    // With all frames found, one loop has 33 + 14 + 14 = 61 frames of 0.03 s, about 1.8 s.
    wisp::Animation* title = wisp::Animation::createFromPattern("menuTitle%04d.png", 1, 33, 0.03f);
    // The title plays once in full, then its opening twice more.
    title->addFramesFromPattern("menuTitle%04d.png", 1, 14);
    title->addFramesFromPattern("menuTitle%04d.png", 1, 14);
    // Gives the sprite a picture before the animation's first step. The check is needed because
    // `front()` on an empty list is undefined.
    if (!title->getFrames().empty()) titleAnimation->setSpriteFrame(title->getFrames().front());
    // Centres the animation 2 points below the top edge of the front picture: for a picture 60
    // high, 142 + 30 - 2 = 170. `closePage` repeats this formula.
    titleAnimation->setPosition(240, kTitleFrontY + titleFront->getContentSize().height / 2 - 2 + lift);
    titleAnimation->setOpacity(0);
    addChild(titleAnimation.get(), 898);
    titleAnimation->runAction(screen_parts::loopForever(title));
}

// One step of the logo chain: shows logo `logoStep`, then hands over to `playLogoToMenu`, which
// raises the step and calls back here. At `kMenuBuiltStep` the chain ends in the menu, and
// `kLogos` needs an entry for each step below that.
void MenuScene::addItem() {
    if (logoStep >= kMenuBuiltStep) {
        buildMenu();
        return;
    }
    int tag = kTagLogoFirst + logoStep;
    // For step 0 this takes away the logo `init` already placed under the same tag. Later logos
    // have tags of their own, so the previous one can go on fading out.
    removeChildByTag(tag);
    wisp::Sprite* logo = imageOrBlank(kLogos[logoStep]);
    logo->setPosition(240, 160);
    logo->setScale(kItemScale);
    addChild(logo, tag, tag);
    // The first logo replaces one that is already in view, so it must not start transparent or it
    // would blink.
    if (logoStep > 0) {
        logo->setOpacity(0);
        logo->runAction(wisp::Sequence::create({wisp::Delay::create(1.2f), wisp::FadeTo::create(0.5f, 255)}));
    }
    runAction(wisp::Sequence::create(
        {wisp::Delay::create(1.2f), wisp::CallFunc::create([this] { playLogoToMenu(); })}));
}

// The next logo is added after t, while this one starts to fade at t + 0.5. With t = 1.1 it fades
// from 1.6 to 2.0 s; the next one, added at 1.1, waits 1.2 s and fades in from 2.3 s, so the two
// do not overlap.
void MenuScene::playLogoToMenu() {
    float t = logoHoldTime(logoStep);
    if (logoStep == 0) {
        bool mute = progress::getBool(key::MuteSound);
        // Tells `buildMenu` whether the theme is already audible. When muted the theme still
        // starts, at volume 0.
        musicStarted = !mute;
        fadeOutBgSound(0.5f);
        fadeInBgSound(12.0f, mute ? 0.0f : kThemeVolume, kThemeMusic);
    }
    if (wisp::Node* logo = getChildByTag(kTagLogoFirst + logoStep))
        logo->runAction(
            wisp::Sequence::create({wisp::Delay::create(t + 0.5f), wisp::FadeTo::create(0.4f, 0)}));
    ++logoStep;
    runAction(
        wisp::Sequence::create({wisp::Delay::create(t), wisp::CallFunc::create([this] { addItem(); })}));
}

// The common way in for whatever can be touched: being in `items` is what makes `itemByTag`, the
// touch handlers and `resume` reach a sprite. The tag also serves as drawing order, so higher tags
// lie on top.
wisp::Sprite* MenuScene::addMenuItem(wisp::Sprite* sprite, int tag, wisp::Vec2 place) {
    sprite->setPosition(place);
    sprite->setScale(kItemScale);
    addChild(sprite, tag, tag);
    items.pushBack(sprite);
    return sprite;
}

wisp::Sprite* MenuScene::addImageItem(const std::string& image, int tag, wisp::Vec2 place) {
    return addMenuItem(imageOrBlank(image), tag, place);
}

wisp::Sprite* MenuScene::addAnimatedItem(const char* pattern, int frames, int tag, wisp::Vec2 place) {
    SimpleAnimObject* button = SimpleAnimObject::create();
    wisp::Animation* a = wisp::Animation::createFromPattern(pattern, 1, frames, 0.03f);
    if (!a->getFrames().empty()) button->setSpriteFrame(a->getFrames().front());
    addMenuItem(button, tag, place);
    button->runAction(screen_parts::loopForever(a));
    return button;
}

// Creates the items of all pages at once, and opening or closing a page later just shows, hides
// and moves them. The logo path and the skipping path both end here, and the flags read below
// decide how the menu appears.
void MenuScene::buildMenu() {
    setTouchEnabled(false);
    runAction(wisp::Sequence::create(
        {wisp::Delay::create(0.8f), wisp::CallFunc::create([this] { enableTouch(); })}));

    // `onTouchesBegan` skips logos when this flag is set, so they can be skipped only once the
    // menu has been reached before.
    progress::rewriteGlobalKeys({{key::FirstRun, 1}});

    bool extras = progress::getBool(key::ShowExtraMenu);
    items.clear();
    lockedExtras = 0;
    // Set also when the menu opens directly on the extras, since `closePage` relies on it to know
    // which items to hide.
    openPage = extras ? Page::Extras : Page::None;

    wisp::Sprite* play = addAnimatedItem("menuPlayBtn%04d.png", 4, kTagPlay, {240, kTitleFrontY - 76});
    // The same height `clearTitleForPage` sends the button to, so `closePage` works alike for both
    // ways into the page.
    if (extras) play->setPositionY(-320);
    // The extend and close buttons share the corner, and exactly one of them starts visible.
    wisp::Sprite* extend = addAnimatedItem("menuExtendBtn%04d.png", 5, kTagExtend, kCorner);
    extend->setVisible(!extras);
    wisp::Sprite* close = addAnimatedItem("menuCloseBtn%04d.png", 5, kTagClose, kCorner);
    close->setVisible(extras);

    addImageItem(menuImage("mmBtn_extra.png"), kTagExtra, kCorner)->setVisible(false);
    addImageItem(menuImage("mmBtn_rank.png"), kTagRank, kCorner)->setVisible(false);
    addImageItem(menuImage("mmBtn_achieve.png"), kTagAchieve, kCorner)->setVisible(false);
    addImageItem(progress::getBool(key::MuteSound) ? kSpeakerOff : kSpeakerOn, kTagSpeaker, kCorner)
        ->setVisible(false);
    addImageItem(menuImage("mmBtn_about.png"), kTagAbout, kCorner)->setVisible(false);
    addImageItem(menuImage("play_facebookBtn.png"), kTagFacebook, {240, 240})->setVisible(false);
    addImageItem(menuImage("play_sinaweiboBtn.png"), kTagWeibo, {240, 155})->setVisible(false);
    addImageItem(menuImage("play_directBtn.png"), kTagDirectPlay, {240, 80})->setVisible(false);

    const int language = language::currentCode();
    for (int i = 0; i < kExtrasCount; ++i) {
        bool locked = extrasLocked(i);
        // The lock is stored with the picture chosen from it, so what the item shows and whether
        // it reacts to a touch agree.
        if (locked) lockedExtras |= 1u << i;
        wisp::Sprite* item =
            addImageItem(extrasImage(i, language, locked), kTagExtrasFirst + i, kExtras[i].place);
        if (!extras) {
            item->setOpacity(0);
            item->setVisible(false);
        }
    }

    auto hiddenClear = [](wisp::Sprite* s) {
        s->setOpacity(0);
        s->setVisible(false);
        return s;
    };
    // The banner is created at height 0 because its place depends on its picture's size. For a
    // picture 200 high, `bannerH` is 170, `bannerY` 320 - 85 - 20 = 215, and the row of buttons
    // sits at 215 - 85 - 10 = 120.
    wisp::Sprite* banner =
        hiddenClear(addImageItem(menuImage("game_about_mm_order_00.png"), kTagOrderBanner, {240, 0}));
    float bannerH = banner->getContentSize().height * kItemScale;
    float bannerY = 320 - bannerH / 2 - 20;
    banner->setPositionY(bannerY);
    float rowY = bannerY - bannerH / 2 - 10;
    for (int k = 0; k < 4; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "game_about_mm_social_btn%02d.png", k);
        hiddenClear(addImageItem(menuImage(name), kTagSocialFirst + k,
                                 {120.0f + 45.0f * static_cast<float>(k), rowY}));
    }
    hiddenClear(addImageItem(menuImage("game_about_mm_website_btn00.png"), kTagWebsite, {345, rowY + 2}));
    for (int k = 0; k < kOrderImageCount; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "game_about_mm_order_img_%02d.jpg", k);
        // The pictures all lie on the same spot of the banner, and their opacity alone decides
        // which one is seen.
        hiddenClear(
            addImageItem(menuImage(name), kTagOrderImageFirst + k, {240, bannerY - bannerH / 6.5f + 4}));
    }

    slideCounter = 0;
    aboutOpen = false;
    titleAnimation->setOpacity(255);
    titleFront->setOpacity(255);
    ballStrip1->setOpacity(204);
    ballStrip2->setOpacity(204);
    scheduleUpdate();

    bool mute = progress::getBool(key::MuteSound);
    // No logo step has started the theme on this path, so it starts here. The early return also
    // passes by the cover's fade and the `initGameCenter` call at its end.
    if (progress::getBool(key::SkipPlayLogo)) {
        if (whiteCover) whiteCover->setVisible(false);
        if (!mute)
            fadeInBgSound(2.0f, kThemeVolume, kThemeMusic);
        else
            fadeInBgSound(0.1f, 0.0f, kThemeMusic);
        return;
    }
    float hold = 1.1f;
    if (logoSkipped) {
        hold = 0.3f;
        // `musicStarted` is still false when the touch came before the first `playLogoToMenu`,
        // whose start of the theme `skipLogos` then cancelled. Without the test a theme already
        // playing would be started twice.
        if (!mute && !musicStarted) fadeInBgSound(2.0f, kThemeVolume, kThemeMusic);
    }
    if (whiteCover)
        whiteCover->runAction(
            wisp::Sequence::create({wisp::Delay::create(hold), wisp::FadeTo::create(0.5f, 0),
                                    wisp::CallFunc::create([this] { initGameCenter(); })}));
}

void MenuScene::update(float) {
    if (ballStrip1 && ballStrip2) {
        wisp::Sprite* strips[2] = {ballStrip1.get(), ballStrip2.get()};
        for (int i = 0; i < 2; ++i) {
            wisp::Sprite* s = strips[i];
            wisp::Sprite* other = strips[1 - i];
            // The strip moves one point per call whatever time has passed, so its speed follows
            // the frame rate.
            s->setPositionX(s->getPosition().x - 1);
            // Once a strip has scrolled off to the left it rejoins behind the other one.
            if (s->getPosition().x < -375)
                s->setPositionX(other->getPosition().x + s->getContentSize().width + 5);
        }
    }
    stepSlideshow();
}

void MenuScene::stepSlideshow() {
    wisp::Sprite* first = itemByTag(kTagOrderImageFirst);
    // The counter stands still unless the About page is open, so the pictures do not change
    // unseen.
    if (!first || !first->isVisible() || !aboutOpen) return;
    ++slideCounter;
    if (slideCounter % 100 == 0) {
        int k = slideCounter / 100;  // 1 to 6
        wisp::Sprite* incoming = itemByTag(kTagOrderImageFirst + k % kOrderImageCount);
        // At count 100, k is 1: picture 1 fades in and picture 0 out. At 200 picture 2 replaces
        // picture 1.
        wisp::Sprite* outgoing = itemByTag(kTagOrderImageFirst + (k - 1) % kOrderImageCount);
        if (incoming && incoming->isVisible()) {
            incoming->runAction(wisp::FadeTo::create(0.3f, 255));
            if (outgoing) outgoing->runAction(wisp::FadeTo::create(0.1f, 0));
        }
    }
    // Wrapping after the step at 600 lets k reach 6. The cycle closes if `kOrderImageCount`
    // divides 6, because then k = 6 brings back picture 0, the one k = 1 fades out.
    slideCounter %= 600;
}

void MenuScene::resume() {
    // The qualified call runs the plain node's resume and bypasses any override in the item's own
    // class.
    for (wisp::Sprite* s : items) s->wisp::Node::resume();
    RecipeScene::resume();
}

// Carries on as if the direct play button had been pressed. Before the menu is built there is no
// such item, and the call does nothing.
void MenuScene::fb_login_finished_start_game() {
    if (wisp::Sprite* direct = itemByTag(kTagDirectPlay)) mainMenuOptions(direct);
}

void MenuScene::skipLogos() {
    setTouchEnabled(false);
    logoStep = kMenuBuiltStep;
    logoSkipped = true;
    // Cancels the scheduled logo steps, which would otherwise reach `addItem` again and build a
    // second menu. It has to run before `addItem` below, because `buildMenu` puts its own delayed
    // `enableTouch` on this same node.
    stopAllActions();
    for (int s = 0; s < kMenuBuiltStep; ++s) {
        if (wisp::Node* logo = getChildByTag(kTagLogoFirst + s)) {
            logo->stopAllActions();
            logo->runAction(wisp::FadeTo::create(0.2f, 0));
        }
    }
    if (whiteCover) {
        whiteCover->stopAllActions();
        // The cover turns fully white within 0.1 s and hides the change. `buildMenu` adds the fade
        // that opens it again after 0.3 s.
        whiteCover->runAction(wisp::FadeTo::create(0.1f, 255));
    }
    addItem();
}

void MenuScene::onTouchesBegan(const std::vector<wisp::Touch*>& touches) {
    if (touches.empty()) return;
    wisp::Vec2 p = touches.front()->getLocation();
    pressedTag = -1;
    if (logoStep < kMenuBuiltStep && progress::getBool(key::FirstRun) && !logoSkipped) {
        // The skipping touch only skips: touch is off now, so its end would never come to
        // release an item it pressed.
        skipLogos();
        return;
    }
    bool orderPressed = false;
    // Where items overlap, each one hit shrinks, but the last in `items` keeps `pressedTag` and is
    // the one acted on.
    for (wisp::Sprite* item : items) {
        if (!item->getBoundingBox().containsPoint(p) || !pressable(item)) continue;
        if (isLockedItem(item)) continue;
        pressedTag = item->getTag();
        if (isOrderTag(pressedTag))
            orderPressed = true;
        else
            item->runAction(wisp::ScaleTo::create(0.02f, kPressedScale));
    }
    if (orderPressed) {
        // The banner and its pictures press as one.
        for (wisp::Sprite* item : items)
            if (isOrderTag(item->getTag())) item->runAction(wisp::ScaleTo::create(0.02f, kPressedScale));
    }
}

// Acts on the item the touch began on; where the finger is lifted is not checked. An item that has
// been hidden in the meantime is left alone.
void MenuScene::onTouchesEnded(const std::vector<wisp::Touch*>& touches) {
    if (touches.empty()) return;
    wisp::RefPtr<MenuScene> keep(this);  // a press may replace the scene
    // The loop goes over a snapshot that holds references, so the items stay alive whatever the
    // chosen option does to the list.
    for (const wisp::RefPtr<wisp::Sprite>& item : items.snapshot()) {
        if (item->getTag() == pressedTag && item->isVisible() && !isLockedItem(item.get())) {
            mainMenuOptions(item.get());
            break;
        }
    }
    for (wisp::Sprite* item : items) item->runAction(wisp::ScaleTo::create(0.05f, kItemScale));
}

void MenuScene::playClick() { playEffect(kClickSound); }
void MenuScene::playStart() { playEffect(kStartSound); }

// Safe to call when the menu is already open, as it looks for the button under both tags. The sign
// of the tag is the menu's state: negative means open, and `mainMenuOptions` picks opening or
// folding by it.
void MenuScene::expandCornerMenu() {
    wisp::Sprite* extend = itemByTag(kTagExtend);
    if (!extend) extend = itemByTag(-kTagExtend);
    if (!extend) return;
    extend->setTag(-kTagExtend);
    extend->setFlipY(true);
    wisp::Vec2 e = extend->getPosition();
    // The extras item goes below the other two: without it the extras page could not be reached.
    int slot = 0;
    for (int tag : {kTagSpeaker, kTagAbout, kTagExtra}) {
        wisp::Sprite* s = itemByTag(tag);
        if (!s) continue;
        s->setVisible(true);
        // Stops a fold still under way, whose fade and move would work against the new ones.
        s->stopAllActions();
        s->runAction(wisp::FadeTo::create(0.5f, 255));
        // From the corner at 260 the speaker goes to 215, About to 175 and Extras to 135. A
        // missing item takes no slot.
        s->runAction(wisp::MoveTo::create(0.2f, {e.x, e.y - 45 - 40 * static_cast<float>(slot++)}));
    }
}

// The items slide back under the button and fade to 0 but stay visible; `pressable` then rejects
// them for their opacity.
void MenuScene::collapseCornerMenu() {
    wisp::Sprite* extend = itemByTag(-kTagExtend);
    if (!extend) extend = itemByTag(kTagExtend);
    if (!extend) return;
    extend->setTag(kTagExtend);
    extend->setFlipY(false);
    for (int tag : {kTagSpeaker, kTagAbout, kTagExtra}) {
        wisp::Sprite* s = itemByTag(tag);
        if (!s) continue;
        s->stopAllActions();
        s->runAction(wisp::FadeTo::create(0.3f, 0));
        s->runAction(wisp::MoveTo::create(0.1f, extend->getPosition()));
    }
}

// A page takes the title's place: the corner menu folds, the close button shows, and the
// title and play button move out of the way.
void MenuScene::clearTitleForPage() {
    playClick();
    // Has to come before the next line: folding gives the button its positive tag back, and the
    // lookup by `kTagExtend` would miss it otherwise.
    collapseCornerMenu();
    if (wisp::Sprite* extend = itemByTag(kTagExtend)) extend->setVisible(false);
    if (wisp::Sprite* close = itemByTag(kTagClose)) close->setVisible(true);
    // These moves are relative and so count on the title being at rest. The tag lets `closePage`
    // stop them halfway.
    titleFront->runAction(pageAction(wisp::MoveBy::create(0.2f, {0, 320})));
    titleAnimation->runAction(pageAction(wisp::MoveBy::create(0.2f, {0, 640})));
    if (wisp::Sprite* play = itemByTag(kTagPlay))
        play->runAction(pageAction(wisp::MoveTo::create(0.3f, {play->getPosition().x, -320})));
}

void MenuScene::openAboutPage() {
    clearTitleForPage();
    // Walks the whole tag range from the banner to the last picture; tags without an item are
    // passed over.
    for (int tag = kTagOrderBanner; tag < kTagOrderImageFirst + kOrderImageCount; ++tag) {
        wisp::Sprite* s = itemByTag(tag);
        if (!s) continue;
        s->setOpacity(0);
        s->setVisible(true);
        // The pictures after the first become visible but stay at opacity 0, since `stepSlideshow`
        // fades in only a picture that is visible.
        if (tag <= kTagOrderImageFirst)
            s->runAction(pageAction(
                wisp::Sequence::create({wisp::Delay::create(0.1f), wisp::FadeTo::create(0.2f, 255)})));
    }
    slideCounter = 0;
    aboutOpen = true;
    openPage = Page::About;
}

void MenuScene::openExtrasPage() {
    clearTitleForPage();
    for (int i = 0; i < kExtrasCount; ++i) {
        wisp::Sprite* s = itemByTag(kTagExtrasFirst + i);
        if (!s) continue;
        s->setOpacity(0);
        s->setVisible(true);
        s->runAction(
            pageAction(wisp::Sequence::create({wisp::Delay::create(0.1f), wisp::FadeTo::create(0.2f, 255)})));
    }
    openPage = Page::Extras;
}

// Undoes whichever page is open, also one the menu was built with. The order is buttons first,
// then the page's items, then the title's way back.
void MenuScene::closePage() {
    playClick();
    if (wisp::Sprite* close = itemByTag(kTagClose)) close->setVisible(false);
    // The button may carry either tag at this point, so both are tried; the corner menu is then
    // opened, whatever its state was.
    if (wisp::Sprite* extend = itemByTag(kTagExtend)) extend->setVisible(true);
    if (wisp::Sprite* extend = itemByTag(-kTagExtend)) extend->setVisible(true);
    expandCornerMenu();
    aboutOpen = false;

    // The page goes at once, also while it is still fading in: its fades stop, and its items
    // are no longer drawn or pressed over the title.
    auto clearRange = [this](int first, int last) {
        for (int tag = first; tag <= last; ++tag) {
            if (wisp::Sprite* s = itemByTag(tag)) {
                // The fade has to stop before the opacity is set, or its next step would raise the
                // opacity again.
                s->stopActionByTag(kPageActionTag);
                s->setOpacity(0);
                s->setVisible(false);
            }
        }
    };
    wisp::Sprite* facebook = itemByTag(kTagFacebook);
    if (openPage == Page::About)
        clearRange(kTagOrderBanner, kTagOrderImageFirst + kOrderImageCount - 1);
    else if (openPage == Page::Extras)
        clearRange(kTagExtrasFirst, kTagExtrasFirst + kExtrasCount - 1);
    else if (facebook && pressable(facebook))
        clearRange(kTagFacebook, kTagDirectPlay);
    openPage = Page::None;

    wisp::Sprite* play = itemByTag(kTagPlay);
    for (wisp::Node* n : {static_cast<wisp::Node*>(titleFront.get()),
                          static_cast<wisp::Node*>(titleAnimation.get()), static_cast<wisp::Node*>(play)})
        if (n) n->stopActionByTag(kPageActionTag);
    // Goes to fixed places instead of back by a distance, so the title ends up right even if its
    // move out was cut short or it started raised.
    titleFront->runAction(wisp::MoveTo::create(0.2f, {240, kTitleFrontY}));
    titleAnimation->runAction(
        wisp::MoveTo::create(0.2f, {240, kTitleFrontY + titleFront->getContentSize().height / 2 - 2}));
    if (play) play->runAction(wisp::MoveTo::create(0.2f, {240, kTitleFrontY - 76}));
}

void MenuScene::leaveForStageMap(bool directPlay) {
    if (directPlay) progress::rewriteGlobalKeys();
    if (itemByTag(-kTagExtend)) collapseCornerMenu();
    setTouchEnabled(false);
    playStart();
    fadeOutBgSound(0.5f);
    if (!directPlay) progress::setBool(key::ComeFromNextScene, false);
    progress::setBool(key::IsFromMenuScene, true);
    int stage = progress::getInt(key::CurrentScene);
    // Stages 2 to 5 are kept and anything else becomes 1: a stored 0 or 7 opens the first map.
    if (stage < 2 || stage > 5) stage = 1;
    if (wisp::Scene* next = navigation::stageMapScene(stage))
        wisp::Director::shared().replaceScene(wisp::TransitionFade::create(0.7f, next));
    else
        enableTouch();  // the map could not be built: stay usable rather than frozen
}

void MenuScene::leaveForExtrasScreen(int tag) {
    setTouchEnabled(false);
    playClick();
    fadeOutBgSound(0.5f);
    // Any tag but the second item's leads to the concept art, so the caller must pass only the two
    // items whose `movie` is -1.
    wisp::Scene* next = tag == kTagExtrasFirst + 1 ? ThemeSong::scene() : ConceptArt::scene();
    if (next)
        wisp::Director::shared().replaceScene(wisp::TransitionFade::create(0.7f, next));
    else
        enableTouch();
}

// The flags are stored and the sound is cut before `playMovie` takes over. `video` is the number
// from the item's `kExtras` row.
void MenuScene::playMovieByButton(int video) {
    progress::setBool(key::IsFromMenuScene, false);
    progress::setBool(key::VideoIsPlayingByButtons, true);
    instantMuteSound();
    playMovie(video, 1);
}

void MenuScene::toggleSound() {
    // The click comes before the switch, so it is played under the old setting and can still be
    // heard when the sound is being turned off.
    playClick();
    // Read once before `muteByMenu`, since both the picture and the stored value below are the
    // opposite of this old state.
    bool wasMuted = progress::getBool(key::MuteSound);
    wisp::Sprite* speaker = itemByTag(kTagSpeaker);
    muteByMenu(!wasMuted, kThemeMusic, 1.0f);
    if (speaker) {
        // Just the frame is taken from the new sprite, so the button keeps its tag, place and
        // entry in `items`.
        if (wisp::Sprite* picture = wisp::Sprite::create(wasMuted ? kSpeakerOn : kSpeakerOff))
            speaker->setSpriteFrame(picture->getSpriteFrame());
    }
    progress::rewriteGlobalKeys({{key::MuteSound, wasMuted ? 0 : 1}});
}

// The single place where a pressed item turns into an action, reached from `onTouchesEnded` and
// after a finished login. A new button needs a case here or a tag inside one of the ranges under
// `default`.
void MenuScene::mainMenuOptions(wisp::Node* sender) {
    if (!sender) return;
    int tag = sender->getTag();
    switch (tag) {
        case kTagExtend:
            playClick();
            expandCornerMenu();
            break;
        case -kTagExtend:
            playClick();
            collapseCornerMenu();
            break;
        case kTagPlay:
            leaveForStageMap(false);
            break;
        case kTagDirectPlay:
            leaveForStageMap(true);
            break;
        case kTagExtra:
            openExtrasPage();
            break;
        case kTagRank:
            playClick();
            GameCenterPlatform::onShowLeaderboards();
            enableTouch();
            break;
        case kTagAchieve:
            playClick();
            GameCenterPlatform::onShowAchievement();
            enableTouch();
            break;
        case kTagSpeaker:
            toggleSound();
            break;
        case kTagAbout:
            openAboutPage();
            break;
        case kTagFacebook:
            playStart();
            HTTPPlatform::onFacebookLogin();
            break;
        case kTagWeibo:
            playStart();
            HTTPPlatform::onWeiboLogin();
            break;
        case kTagClose:
            closePage();
            break;
        case kTagOrderBanner:
            HTTPPlatform::onBrowseWeb(0);
            break;
        default:
            if (tag >= kTagExtrasFirst && tag < kTagExtrasFirst + kExtrasCount) {
                int i = tag - kTagExtrasFirst;
                if (kExtras[i].movie >= 0)
                    playMovieByButton(kExtras[i].movie);
                else
                    leaveForExtrasScreen(tag);
            } else if (tag >= kTagSocialFirst && tag <= kTagWebsite) {
                // Page 0 belongs to the banner, so the four social buttons open pages 1 to 4, and
                // the website button's number follows from its tag in the same way.
                HTTPPlatform::onBrowseWeb(tag - kTagSocialFirst + 1);
            } else if (isOrderTag(tag)) {
                // The pictures lie over the banner and often take the press in its place, so they
                // open the same page.
                HTTPPlatform::onBrowseWeb(0);
            }
            break;
    }
}
