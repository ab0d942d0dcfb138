/*
 * Builds animations from given frames or numbered names, and plays them on a sprite. Patterned
 * names are made one at a time, looked up in the shared frame cache and appended like frames given
 * directly. Playback holds the sprite and its earlier frame from start to stop; in between, update
 * turns progress into a step and touches the sprite only when that step changes.
 */
#include "render/animation.h"

#include "base/log.h"
#include "core/create.h"
#include "render/sprite.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace wisp {

std::string frameName(std::string_view pattern, int number) {
    std::string out;
    bool filled = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // %[0][width](d|i|u): the one number.
        std::size_t j = i + 1;
        bool zero = j < pattern.size() && pattern[j] == '0';
        if (zero) ++j;
        std::size_t widthStart = j;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) ++j;
        const bool isNumber =
            j < pattern.size() && (pattern[j] == 'd' || pattern[j] == 'i' || pattern[j] == 'u');
        // Only the percent sign is copied here; the loop then copies what follows as ordinary
        // text. Refusing widths of three or more digits limits padding to 99 characters.
        if (filled || !isNumber || j - widthStart > 2) {
            out += pattern[i];  // not a conversion this function fills: kept as text
            continue;
        }
        const std::size_t width =
            j > widthStart
                ? std::strtoul(std::string(pattern.substr(widthStart, j - widthStart)).c_str(), nullptr, 10)
                : 0;
        const bool negative = number < 0 && pattern[j] != 'u';
        // llabs works on the widened value, so even the smallest int has a magnitude. With %u and
        // a 32-bit int, -1 shows as 4294967295.
        const long long magnitude =
            pattern[j] == 'u' ? static_cast<long long>(static_cast<unsigned>(number)) : std::llabs(number);
        std::string digits = std::to_string(magnitude);
        std::size_t shown = digits.size() + (negative ? 1 : 0);
        std::string pad = shown < width ? std::string(width - shown, zero ? '0' : ' ') : std::string();
        // Zeros go after the sign, spaces before it: -7 gives "-0007" for %05d and "   -7" for
        // %5d.
        out += zero ? (negative ? "-" : "") + pad + digits : pad + (negative ? "-" : "") + digits;
        filled = true;
        i = j;
    }
    return out;
}

Animation* Animation::createFromPattern(std::string_view pattern, int first, int last, float delay,
                                        unsigned loops) {
    Animation* a = create({}, delay, loops);
    a->addFramesFromPattern(pattern, first, last);
    return a;
}

void Animation::addFramesFromPattern(std::string_view pattern, int from, int to) {
    const int step = from <= to ? 1 : -1;
    // The end test follows the add, so equal bounds add one name and n never steps past `to`,
    // which could overflow at the limits of int.
    for (int n = from;; n += step) {
        addSpriteFrameWithName(frameName(pattern, n));
        if (n == to) break;
    }
}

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
    // Must precede construction: the constructor reads the duration through the pointer, and
    // update divides by the frame count.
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
    // Makes the first update after a restart set a frame even if its step equals the old shown_.
    showing_ = false;
}

void Animate::update(float t) {
    if (!sprite_) return;
    const auto& frames = animation_->getFrames();
    // With 3 frames, 2 loops and t = 0.5, step is 3 of 0 to 5: frame 0 in the second pass.
    const std::uint64_t step = animationStep(t, frames.size(), animation_->getLoops());
    if (showing_ && step == shown_) return;
    shown_ = step;
    showing_ = true;
    sprite_->setSpriteFrame(frames[static_cast<std::size_t>(step % frames.size())]);
}

void Animate::stop() {
    // A sprite that began untextured has no original_ and keeps the last frame.
    if (sprite_ && animation_->getRestoreOriginalFrame() && original_) sprite_->setSpriteFrame(original_);
    sprite_ = nullptr;
    original_ = nullptr;
    IntervalAction::stop();
}

}  // namespace wisp
