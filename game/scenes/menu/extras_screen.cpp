/*
 * Runs the shared life of an extras screen: cover it, build it, uncover it, and return to the
 * menu. init puts up the black cover and calls the subclass's runScene 0.8 s later, leaving time
 * for the transition. That runScene is expected to call prepare, addCloseButton, showCloseButton
 * and startScreen in this order, because each of the later steps uses what an earlier one loaded
 * or created. leave passes its wishes to the menu through stored progress flags, not through
 * arguments.
 */
#include "scenes/menu/extras_screen.h"

#include "audio/audio_service.h"
#include "core/action.h"
#include "core/director.h"
#include "core/transition.h"
#include "objects/simple_anim_object.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/animation.h"
#include "render/sprite.h"
#include "render/sprite_frame.h"
#include "scenes/menu/screen_parts.h"
#include "scenes/navigation.h"

namespace key = progress::key;

ExtrasScreen::~ExtrasScreen() {
    // Id 0 stands for no click played. A click still sounding is stopped before its effect is
    // unloaded.
    if (clickSoundId != 0) wisp::audio().stopEffect(clickSoundId);
    wisp::audio().unloadEffect(kClickSound);
}

bool ExtrasScreen::init() {
    if (!RecipeScene::init()) return false;
    addFrontground();
    runAction(
        wisp::Sequence::create({wisp::Delay::create(0.8f), wisp::CallFunc::create([this] { runScene(); })}));
    return true;
}

void ExtrasScreen::resume() {
    // The qualified call runs Node's own resume and bypasses an override in SimpleAnimObject.
    if (closeButton) closeButton->wisp::Node::resume();
    if (closeButtonShadow) closeButtonShadow->wisp::Node::resume();
    RecipeScene::resume();
}

void ExtrasScreen::addFrontground() {
    cover = screen_parts::fullScreenRect({0, 0, 0});
    addChild(cover.get(), kTagCover, kTagCover);
}

void ExtrasScreen::prepare() {
    wisp::audio().preloadEffect(kClickSound);
    clickSoundId = 0;
    wisp::SpriteFrameCache::shared().addSpriteFramesWithFile("SpriteSheet/game_menu.plist");
    closePressed = false;
}

void ExtrasScreen::addCloseButton() {
    wisp::Size s = screen_parts::screenSize();
    // The point is the button's centre, 42 from the right edge and 52 from the top: (438, 268) on
    // a 480 by 320 screen. The shadow lies one point right and one down, under the button because
    // its z order is lower.
    wisp::Vec2 place{s.width - 84.0f / 2, s.height - 104.0f / 2};
    closeButton = SimpleAnimObject::create();
    closeButtonShadow = SimpleAnimObject::create();
    for (SimpleAnimObject* b : {closeButton.get(), closeButtonShadow.get()}) {
        wisp::Animation* a = wisp::Animation::createFromPattern("levelCloseBtn%04d.png", 1, 5, 0.04f);
        // front() on an empty list is undefined, so when no frames load the button stays without a
        // picture.
        if (!a->getFrames().empty()) b->setSpriteFrame(a->getFrames().front());
        b->setOpacity(0);
        b->setScale(0);
        b->runAction(screen_parts::loopForever(a));
    }
    closeButton->setPosition(place);
    closeButtonShadow->setColor({0, 0, 0});
    closeButtonShadow->setPosition(place.x + 2.0f / 2, place.y - 2.0f / 2);
    addChild(closeButtonShadow.get(), kTagCloseShadow, kTagCloseShadow);
    addChild(closeButton.get(), kTagCloseButton, kTagCloseButton);
}

void ExtrasScreen::showCloseButton(float scale) {
    // Fade and growth run side by side and end after 1.3 s. Touch comes back after 1.0 s, but a
    // press test that asks for opacity 255 refuses the button until the fade is done.
    for (SimpleAnimObject* b : {closeButton.get(), closeButtonShadow.get()}) {
        b->runAction(wisp::Sequence::create({wisp::Delay::create(0.8f), wisp::FadeTo::create(0.5f, 255)}));
        b->runAction(wisp::Sequence::create({wisp::Delay::create(0.8f), wisp::ScaleTo::create(0.5f, scale)}));
    }
}

void ExtrasScreen::startScreen() {
    if (!progress::getBool(key::MuteSound)) {
        fadeOutBgSound(1.0f);
        fadeInBgSound(3.0f, 0.65f, 6);
    }
    cover->runAction(wisp::Sequence::create({wisp::Delay::create(0.2f), wisp::FadeTo::create(0.4f, 0)}));
    runAction(wisp::Sequence::create(
        {wisp::Delay::create(1.0f), wisp::CallFunc::create([this] { enableTouch(); })}));
}

void ExtrasScreen::scaleCloseButton(float scale, float seconds) {
    closeButton->runAction(wisp::ScaleTo::create(seconds, scale));
    closeButtonShadow->runAction(wisp::ScaleTo::create(seconds, scale));
}

void ExtrasScreen::click() {
    // An id of 0 is not stored, so a click that did not play leaves the earlier id for the
    // destructor to stop.
    if (unsigned id = screen_parts::playEffect(kClickSound)) clickSoundId = id;
}

void ExtrasScreen::leave() {
    setTouchEnabled(false);
    click();
    // Both flags must be stored before the menu is created, because MenuScene::init reads
    // SkipPlayLogo straight away to choose between logos and black cover.
    progress::setBool(key::SkipPlayLogo, true);
    progress::setBool(key::ShowExtraMenu, true);
    if (wisp::Scene* menu = navigation::menuScene())
        wisp::Director::shared().replaceScene(wisp::TransitionFade::create(1.0f, menu));
    else
        enableTouch();  // no menu to go to: keep the screen usable
}
