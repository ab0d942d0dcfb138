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

std::string frameName(const char* pattern, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

void appendFrames(wisp::Animation* animation, const char* pattern, int first, int last) {
    auto& cache = wisp::SpriteFrameCache::shared();
    for (int i = first; i <= last; ++i)
        animation->addSpriteFrame(cache.getSpriteFrame(frameName(pattern, i)));
}

wisp::Animation* frameAnimation(const char* pattern, int first, int last, float delay) {
    wisp::Animation* a = wisp::Animation::create();
    appendFrames(a, pattern, first, last);
    a->setDelayPerUnit(delay);
    return a;
}

wisp::Action* loopForever(wisp::Animation* animation) {
    // An animation without frames takes no time; repeating it would spin every frame for nothing.
    if (animation->getFrames().empty()) return wisp::Delay::create(0);
    return wisp::RepeatForever::create(wisp::Animate::create(animation));
}

wisp::Size screenSize() { return wisp::Director::shared().getWinSize(); }

wisp::Sprite* fullScreenRect(wisp::Color3B color) {
    wisp::Size s = screenSize();
    wisp::Sprite* r = wisp::Sprite::create(wisp::Rect(0, 0, s.width, s.height), color);
    r->setPosition(s.width / 2, s.height / 2);
    return r;
}

wisp::Sprite* imageOrBlank(const std::string& image) {
    if (wisp::Sprite* s = wisp::Sprite::create(image)) return s;
    return wisp::Sprite::create();
}

unsigned playEffect(const char* sound) {
    if (progress::getBool(progress::key::MuteSound)) return 0;
    return wisp::audio().playEffect(sound);
}

}  // namespace screen_parts
