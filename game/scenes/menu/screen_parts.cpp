/*
 * Gives the menu-side screens their shared helpers, each a stateless call that asks the director,
 * the progress store or the audio service afresh.
 */
#include "scenes/menu/screen_parts.h"

#include "audio/audio_service.h"
#include "core/action.h"
#include "core/director.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/animation.h"
#include "render/sprite.h"
#include "render/sprite_frame.h"

#include <cstdio>

namespace screen_parts {

wisp::Action* loopForever(wisp::Animation* animation) {
    // An animation without frames takes no time; repeating it would spin every frame for nothing.
    if (animation->getFrames().empty()) return wisp::Delay::create(0);
    // Only reached with at least one frame, so each repetition takes up frames of the animation.
    return wisp::RepeatForever::create(wisp::Animate::create(animation));
}

wisp::Size screenSize() { return wisp::Director::shared().getWinSize(); }

wisp::Sprite* fullScreenRect(wisp::Color3B color) {
    // Position is the rectangle's middle, hence the halves: a 1000 by 600 screen puts it at 500,
    // 300.
    wisp::Size s = screenSize();
    wisp::Sprite* r = wisp::Sprite::create(wisp::Rect(0, 0, s.width, s.height), color);
    r->setPosition(s.width / 2, s.height / 2);
    return r;
}

wisp::Sprite* imageOrBlank(const std::string& image) {
    // Callers such as ThemeSong::runScene position the result without a null check.
    if (wisp::Sprite* s = wisp::Sprite::create(image)) return s;
    return wisp::Sprite::create();
}

unsigned playEffect(const char* sound) {
    // Read at every call, so a changed switch applies from the next effect on.
    if (progress::getBool(progress::key::MuteSound)) return 0;
    return wisp::audio().playEffect(sound);
}

}  // namespace screen_parts
