// GameAreaMenu: the pause menu's buttons, opening and closing, the menu's
// touches and what each button does. The hints pages and the instruction
// pictures are in hints_viewer.cpp.
#include "scenes/level/game_area_menu.h"

#include "base/random.h"
#include "core/action.h"
#include "core/create.h"
#include "library/game_helper.h"
#include "objects/fixture_frames.h"
#include "objects/simple_anim_object.h"
#include "progress/keys.h"
#include "progress/progress.h"
#include "progress/store.h"
#include "render/texture.h"
#include "scenes/language.h"
#include "scenes/level/game_area_2d.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Divides the art-pixel offset that places each caption under its face in addButtons.
constexpr float kScale = GameArea2D::kContentScale;
// Fades of faces, icons and captions carry this tag, so a new fade replaces one still running.
constexpr int kFadeActionTag = 7001;

// Indexed by button, like kIcons and kCaptions: entry i of all three describes the same button, so
// an inserted or reordered button must change them together. The step is 152 except between the
// third and fourth, where it is 212.
constexpr float kFaceArtX[GameAreaMenu::kButtonCount] = {200, 352, 504, 716, 868};
// The Sound entry is the unmuted picture; addButtons puts kSoundOffIcon in its place when the
// stored setting is muted.
constexpr const char* kIcons[GameAreaMenu::kButtonCount] = {
    "Images/levels/levelBtn/levelBtn_resume_img.png", "Images/levels/levelBtn/levelBtn_restart_img.png",
    "Images/levels/levelBtn/levelBtn_soundOn_img.png", "Images/levels/levelBtn/levelBtn_hints_img.png",
    "Images/levels/levelBtn/levelBtn_quit_img.png"};
constexpr const char* kSoundOnIcon = "Images/levels/levelBtn/levelBtn_soundOn_img.png";
constexpr const char* kSoundOffIcon = "Images/levels/levelBtn/levelBtn_soundOff_img.png";
constexpr const char* kCaptions[GameAreaMenu::kButtonCount] = {"levelBtn_resume_txt", "levelBtn_restart_txt",
                                                               "levelBtn_sound_txt", "levelBtn_hints_txt",
                                                               "levelBtn_quit_txt"};
constexpr const char* kClickSound = "Media/mp3/soundfx/index/index_03.mp3";
constexpr const char* kQuitSound = "Media/mp3/soundfx/index/index_02.mp3";
constexpr const char* kRestartSound = "Media/mp3/soundfx/actor/actor_15.mp3";

// Only a fully opaque node counts as pressable, so one that is still fading, or was faded to 0 but
// left visible, takes no press. A null node is simply not pressable.
bool pressable(const wisp::Node* n, wisp::Vec2 p) {
    return n && n->isVisible() && n->getOpacity() == 255 && n->getBoundingBox().containsPoint(p);
}

// Only the action carrying the fade tag is stopped, so a press's scaling and a face's flicker
// carry on through a fade.
void fadeTo(wisp::Node* n, float seconds, uint8_t opacity) {
    n->stopActionByTag(kFadeActionTag);
    wisp::Action* a = wisp::FadeTo::create(seconds, opacity);
    a->setTag(kFadeActionTag);
    n->runAction(a);
}

}  // namespace

// A picture that cannot be loaded becomes an empty sprite instead of null. addButtons can then
// still place and tag it, and the button lists keep one entry per button.
wisp::Sprite* GameAreaMenu::imageOrBlank(const std::string& name) {
    if (wisp::Sprite* s = wisp::Sprite::create(name)) return s;
    return wisp::Sprite::create();
}

GameAreaMenu* GameAreaMenu::create() {
    auto* menu = new GameAreaMenu();
    return wisp::finishCreate(menu, menu->init());
}

// Touches stay off after building, because the buttons start hidden; showMenu(true), enableTouch
// or applicationWillResignActive turns them on.
bool GameAreaMenu::init() {
    if (!wisp::Layer::init()) return false;
    restartSoundId = quitSoundId = clickSoundId = 0;
    addButtons();
    setTouchEnabled(false);
    return true;
}

// Each id holds the latest playback of its kind, so a sound started by the last press ends with
// the menu.
GameAreaMenu::~GameAreaMenu() {
    unscheduleUpdate();
    for (wisp::SoundId id : {restartSoundId, quitSoundId, clickSoundId}) fixture_frames::stopEffect(id);
    menuButtons.clear();
    buttonImages.clear();
    buttonLabels.clear();
    buttonHomeX.clear();
    pageIndicators.clear();
    pageIndicatorsSelected.clear();
}

// The pattern must take one int and is filled with 1 to 5: "levelBtn%04d.png" gives
// levelBtn0001.png to levelBtn0005.png. A finished name is cut at 63 characters.
wisp::Animation* GameAreaMenu::buttonAnimation(const char* pattern, float delay, unsigned loops) {
    wisp::Animation* a = wisp::Animation::create();
    for (int i = 1; i <= 5; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, i);
        a->addSpriteFrameWithName(name);
    }
    a->setDelayPerUnit(delay);
    a->setLoops(loops);
    return a;
}

// The index must be a button's, 0 to 4, and textSetOf must give a position in kSuffixes. Index 0
// with text set 2 gives Images/levels/levelBtn/levelBtn_resume_txt_sc.png.
std::string GameAreaMenu::captionImage(int index, int languageCode) {
    static constexpr const char* kSuffixes[] = {"", "_tc", "_sc", "_kr", "_jp"};  // by text set
    return std::string("Images/levels/levelBtn/") + kCaptions[index] +
           kSuffixes[language::textSetOf(languageCode)] + ".png";
}

// Each pass builds one face, icon and caption and appends them to their lists, so position i in
// every list, in buttonHomeX and in the tags means the same button. mainMenuOptions recovers i as
// the face's tag modulo 10, which needs kFirstFaceTag to be a multiple of ten.
void GameAreaMenu::addButtons() {
    const bool muted = progress::getBool(progress::key::MuteSound);
    const int code = language::currentCode();
    // The faces' paces come from a copy of the shared source, so that building the menu leaves the
    // level's own random draws (the enemies') as they would be without it.
    wisp::Random paces;
    paces.seed(wisp::Random::shared().state());
    for (int i = 0; i < kButtonCount; ++i) {
        // Each face flickers at its own pace.
        float delay = 0.02f + 0.01f * static_cast<float>(paces.range(0, 3));
        // A draw of 2 gives 0.04 s a frame, so the five frames last 0.2 s. One loop is enough here
        // because RepeatForever does the repeating.
        wisp::Animation* flicker = buttonAnimation("levelBtn%04d.png", delay, 1);
        SimpleAnimObject* face = SimpleAnimObject::create();
        // With no frames there is no first one to show, so the face stays blank and still, but it
        // is placed and listed like the others.
        if (!flicker->getFrames().empty()) {
            face->setSpriteFrame(flicker->getFrames().at(0));
            face->runAction(wisp::RepeatForever::create(wisp::Animate::create(flicker)));
        }
        face->setPosition(GameHelper::convertImgCoordinate({kFaceArtX[i], 230}, {61, 61}));
        // Transparent and hidden until showMenu(true) makes it visible and fades it in.
        face->setOpacity(0);
        face->setVisible(false);
        addChild(face, kFirstFaceTag + i, kFirstFaceTag + i);
        menuButtons.pushBack(face);
        // Only x is kept, cut to a whole point (123.7 becomes 123). showMenu and
        // applicationWillResignActive put face, icon and caption back on this one value.
        buttonHomeX.push_back(static_cast<float>(static_cast<int>(face->getPosition().x)));

        wisp::Sprite* icon = imageOrBlank(i == Sound && muted ? kSoundOffIcon : kIcons[i]);
        icon->setPosition(face->getPosition());
        icon->setOpacity(0);
        icon->setVisible(false);
        addChild(icon, kFirstIconTag + i, kFirstIconTag + i);
        buttonImages.pushBack(icon);

        wisp::Sprite* caption = imageOrBlank(captionImage(i, code));
        // The two offsets add up to 90 art pixels below the centre of the face.
        caption->setPosition(face->getPosition().x, face->getPosition().y - 60 / kScale - 30 / kScale);
        caption->setOpacity(0);
        caption->setVisible(false);
        addChild(caption, kFirstCaptionTag + i, kFirstCaptionTag + i);
        buttonLabels.pushBack(caption);
    }
    addHintsViewer();
}

// The texture is swapped on the existing sprite, so its place, tag, running fade and entry in
// buttonImages survive. If the new picture does not load, the old one stays.
void GameAreaMenu::showSoundIcon(bool muted) {
    auto* icon = dynamic_cast<wisp::Sprite*>(getChildByTag(kFirstIconTag + Sound));
    if (!icon) return;
    if (wisp::Texture* t = wisp::TextureCache::shared().addImage(muted ? kSoundOffIcon : kSoundOnIcon))
        icon->setTexture(t);
}

void GameAreaMenu::enableTouch() { setTouchEnabled(true); }

// Opening changes only the menu itself; closing also tells the level through menu_show(false). The
// close button and its shadow are used without a null check in both directions, so they must exist
// before the first call.
void GameAreaMenu::showMenu(bool show) {
    if (show) {
        setTouchEnabled(true);
        for (wisp::Node* n : hintsParts()) n->setVisible(false);
        closeButton->setVisible(false);
        closeButtonShadow->setVisible(false);
        // The stored setting decides the icon, so it is read again at every opening.
        showSoundIcon(progress::getBool(progress::key::MuteSound));
        menuActive = true;
        forEachButton([this](std::size_t i, wisp::Node* face, wisp::Node* icon, wisp::Node* caption) {
            const float homeX = buttonHomeX[i];
            for (wisp::Node* n : {face, icon, caption}) {
                // A press may have left the three parts at 0.8, for instance when its touch was
                // cancelled.
                n->setScale(1.0f);
                n->setPositionX(homeX);
                n->setVisible(true);
                fadeTo(n, 0.1f, 255);
            }
            face->resume();
            caption->resume();
        });
        // Hints opened from this menu start on their first page.
        if (currentPage > 0) {
            currentPage = 1;
            ccScrollViewMoveToPage(1);
        }
        return;
    }

    setTouchEnabled(false);
    if (getChildByTag(kInstructionTag)) removeChildByTag(kInstructionTag);
    // At opacity 0 the close button fails the test in pressable, although its visible flag is not
    // cleared here.
    for (wisp::Node* n : {closeButton, closeButtonShadow}) n->runAction(wisp::FadeTo::create(0.01f, 0));
    for (wisp::Sprite* d : pageIndicators) d->setVisible(false);
    for (wisp::Sprite* d : pageIndicatorsSelected) d->setVisible(false);
    for (wisp::Node* n : hintsParts()) n->setVisible(false);
    menuActive = false;
    // The buttons are faded out but keep their visible flag, so it is the cleared menuActive,
    // together with the disabled touches, that keeps them from being pressed.
    forEachButton([](std::size_t, wisp::Node* face, wisp::Node* icon, wisp::Node* caption) {
        for (wisp::Node* n : {face, icon, caption}) fadeTo(n, 0.05f, 0);
    });
    if (gameArea) gameArea->menu_show(false);
}

// Leaves the menu ready for the player's return: an open instruction picture is hidden, and the
// buttons are shown unless the hints pages are up, in which case those stay as they are.
void GameAreaMenu::applicationWillResignActive() {
    if (wisp::Node* picture = getChildByTag(kInstructionTag); picture && picture->isVisible()) {
        picture->setVisible(false);
        closeButton->setVisible(false);
        closeButtonShadow->setVisible(false);
    }
    menuActive = true;
    // The pause menu comes up at once: the player returns to it, not to a fade.
    if (!pageView->isVisible()) {
        forEachButton([this](std::size_t i, wisp::Node* face, wisp::Node* icon, wisp::Node* caption) {
            const float homeX = buttonHomeX[i];
            for (wisp::Node* n : {face, icon, caption}) {
                // A fade still running would go on changing the opacity after it is set to 255
                // below.
                n->stopActionByTag(kFadeActionTag);
                n->setPositionX(homeX);
                n->setOpacity(255);
                n->setVisible(true);
            }
            face->resume();
        });
    }
    setTouchEnabled(true);
}

// Only marks and shrinks what was touched; apart from the close button's click sound, everything
// happens in onTouchesEnded. Only the first touch of the set is looked at.
void GameAreaMenu::onTouchesBegan(const std::vector<wisp::Touch*>& touches) {
    if (touches.empty()) return;
    wisp::Vec2 p = touches.front()->getLocation();
    // Recorded even while the menu is inactive, because onTouchesEnded measures the drag from it
    // before testing menuActive.
    touchStartPoint = p;
    // No face should match at release unless this touch presses one.
    pressedButtonTag = -1;
    if (!menuActive) return;
    forEachButton([this, p](std::size_t, wisp::Node* face, wisp::Node* icon, wisp::Node* caption) {
        if (!face->isVisible() || !face->getBoundingBox().containsPoint(p)) return;
        pressedButtonTag = face->getTag();
        for (wisp::Node* n : {face, icon, caption}) n->runAction(wisp::ScaleTo::create(0.02f, 0.8f));
    });
    closePressed = false;
    if (pressable(closeButton, p)) {
        closePressed = true;
        clickSoundId = fixture_frames::playEffect(kClickSound);
        closeButton->runAction(wisp::ScaleTo::create(0.02f, 0.8f));
        closeButtonShadow->runAction(wisp::ScaleTo::create(0.02f, 0.8f));
    }
    prevPressed = nextPressed = false;
    if (pressable(prevPageArrow, p)) {
        prevPressed = true;
        prevPageArrow->runAction(wisp::ScaleTo::create(0.02f, 0.7f));
    } else if (pressable(nextPageArrow, p)) {
        nextPressed = true;
        nextPageArrow->runAction(wisp::ScaleTo::create(0.02f, 0.7f));
    }
}

// The release point matters only for the drag. The button, close button or arrow marked in
// onTouchesBegan acts wherever the finger lifts.
void GameAreaMenu::onTouchesEnded(const std::vector<wisp::Touch*>& touches) {
    if (touches.empty()) return;
    wisp::Vec2 p = touches.front()->getLocation();
    adjustScrollView(p.x - touchStartPoint.x);
    if (!menuActive) return;
    wisp::RefPtr<GameAreaMenu> hold(this);  // an action may hand the scene over
    // Copied and cleared before any action runs, so the same press cannot act twice.
    const int pressed = pressedButtonTag;
    pressedButtonTag = -1;
    forEachButton([this, pressed](std::size_t, wisp::Node* face, wisp::Node* icon, wisp::Node* caption) {
        // The action comes first and visibility is tested again after it, so a face that the
        // action hid is not scaled back. All buttons still visible return to full size, not just
        // the pressed one.
        if (face->getTag() == pressed && face->isVisible()) mainMenuOptions(face);
        if (face->isVisible())
            for (wisp::Node* n : {face, icon, caption}) n->runAction(wisp::ScaleTo::create(0.05f, 1.0f));
    });
    auto settled = [](const wisp::Node* n) { return n->getOpacity() == 255 && n->isVisible(); };
    if (settled(closeButton)) {
        closeButton->runAction(wisp::ScaleTo::create(0.05f, 1.0f));
        closeButtonShadow->runAction(wisp::ScaleTo::create(0.05f, 1.0f));
    }
    for (wisp::Sprite* arrow : {prevPageArrow, nextPageArrow})
        if (settled(arrow)) arrow->runAction(wisp::ScaleTo::create(0.08f, 1.0f));

    // Closing returns at once, so the same release cannot also turn a page.
    if (closePressed && closeButton->isVisible()) {
        closePressed = false;
        menuActive = false;
        showMenu(false);
        return;
    }
    if (prevPressed && settled(prevPageArrow)) {
        clickSoundId = fixture_frames::playEffect(kClickSound);
        --currentPage;
    } else if (nextPressed && settled(nextPageArrow)) {
        clickSoundId = fixture_frames::playEffect(kClickSound);
        ++currentPage;
    } else {
        return;
    }
    // Pages count from 1. The previous arrow on page 1 gives 0, which becomes 1 again; going past
    // the last page gives kPageCount.
    currentPage = std::clamp(currentPage, 1, kPageCount);
    ccScrollViewMoveToPage(currentPage);
}

// Settles the drag but triggers no button; the next touch to begin clears the pressed tag.
void GameAreaMenu::onTouchesCancelled(const std::vector<wisp::Touch*>& touches) {
    if (touches.empty()) return;
    adjustScrollView(touches.front()->getLocation().x - touchStartPoint.x);
}

// The sound effect is requested before the choice is carried out, so the Sound button's own click
// is requested under the old mute setting.
void GameAreaMenu::mainMenuOptions(wisp::Node* face) {
    const int which = face->getTag() % 10;
    if (which == Quit)
        quitSoundId = fixture_frames::playEffect(kQuitSound);
    else if (which == Restart)
        restartSoundId = fixture_frames::playEffect(kRestartSound);
    else
        clickSoundId = fixture_frames::playEffect(kClickSound);

    switch (which) {
        case Resume:
            // Cleared before the level is called, here and for Restart and Quit, so that a further
            // touch cannot choose a second action.
            menuActive = false;
            showMenu(false);
            break;
        case Restart:
            menuActive = false;
            if (gameArea) gameArea->menu_restart();
            break;
        case Sound: {
            const bool mute = !progress::getBool(progress::key::MuteSound);
            showSoundIcon(mute);
            // The next toggle and the next opening both read this stored value; without the write
            // the icon would fall back to the old state.
            progress::rewriteGlobalKeys({{progress::key::MuteSound, mute ? 1 : 0}});
            if (gameArea) gameArea->muteAllByMenu(mute);
            break;
        }
        case Hints:
            // menuActive stays true, because the close button and page arrows are handled by the
            // same touch methods, behind that flag.
            openHints();
            break;
        case Quit:
            menuActive = false;
            if (gameArea) gameArea->menu_quit();
            break;
        default:
            break;
    }
}
