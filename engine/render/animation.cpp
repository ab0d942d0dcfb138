#include "render/animation.h"

#include "base/log.h"
#include "core/create.h"
#include "render/sprite.h"

#include <cmath>

namespace wisp {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops) {
    auto* a = new Animation;
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delay);
    a->setLoops(loops);
    return finishCreate(a, true);
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.pushBack(frame);
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    addSpriteFrame(SpriteFrameCache::shared().getSpriteFrame(name));
}

Animate* Animate::create(Animation* animation) {
    if (!animation || animation->getFrames().empty()) {
        logLine("Animate: animation missing or without frames");
        return nullptr;
    }
    return finishCreate(new Animate(animation), true);
}

void Animate::start(Node* target) {
    IntervalAction::start(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    original_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    shown_ = -1;
}

void Animate::update(float t) {
    if (!sprite_) return;
    const auto& frames = animation_->getFrames();
    long n = static_cast<long>(frames.size());
    long total = n * static_cast<long>(animation_->getLoops());
    long unit = t >= 1.0f ? total - 1
                          : std::min(total - 1, static_cast<long>(std::floor(t * static_cast<float>(total))));
    if (unit == shown_) return;
    shown_ = unit;
    sprite_->setSpriteFrame(frames[static_cast<std::size_t>(unit % n)]);
}

void Animate::stop() {
    if (sprite_ && animation_->getRestoreOriginalFrame() && original_) sprite_->setSpriteFrame(original_);
    sprite_ = nullptr;
    original_ = nullptr;
    IntervalAction::stop();
}

}  // namespace wisp
