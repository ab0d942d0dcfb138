/*
 * Turns lists of frame names into timed actions and plays them on a sprite. Frames counts what was
 * asked for but keeps only the frames the cache has, and its action makes up the difference as a
 * delay at the end. The add functions feed it, and play chains its action with a callback. The
 * sound helpers use id 0 for no effect.
 */
#include "objects/fixture_frames.h"

#include "base/log.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/sprite_frame.h"

#include <cstdarg>
#include <cstdio>
#include <set>
#include <vector>

namespace fixture_frames {

std::string format(const char* pattern, ...) {
    // Output longer than 255 characters is cut to fit.
    char buf[256];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buf, sizeof buf, pattern, args);
    va_end(args);
    return buf;
}

std::string numbered(const std::string& prefix, int n) { return prefix + wisp::frameName("%05d.png", n); }

Frames::Frames(float delay) : animation_(wisp::Animation::create()), delay_(delay > 0 ? delay : 0) {
    animation_->setDelayPerUnit(delay_);
}

void Frames::add(const std::string& name) {
    // Counted before the lookup, so a missing frame still adds to the duration.
    ++asked_;
    auto& cache = wisp::SpriteFrameCache::shared();
    if (cache.hasSpriteFrame(name)) {
        animation_->addSpriteFrame(cache.getSpriteFrame(name));
        return;
    }
    // Shared by all Frames for the life of the program, so a name missing from several runs is
    // logged once.
    static std::set<std::string> reported;
    if (reported.insert(name).second) wisp::logLine("Animation frame missing: %s", name.c_str());
}

wisp::Action* Frames::action() const {
    if (asked_ == 0) return nullptr;
    const int found = static_cast<int>(animation_->getFrames().size());
    // Five frames asked for at 0.1 s with three found show for 0.3 s, then wait 0.2 s.
    const float gap = delay_ * static_cast<float>(asked_ - found);
    if (found == 0) return wisp::Delay::create(gap);
    wisp::Animate* shown = wisp::Animate::create(animation_.get());
    if (found == asked_) return shown;
    return wisp::Sequence::create({shown, wisp::Delay::create(gap)});
}

Frames animation(float delay) { return Frames(delay); }

void addFrame(Frames& a, const std::string& name) { a.add(name); }

void addRun(Frames& a, const std::string& prefix, int from, int to) {
    const int step = from <= to ? 1 : -1;
    // The end test follows the add, so 3 to 1 gives 3, 2, 1 and equal bounds give one frame.
    for (int n = from;; n += step) {
        addFrame(a, numbered(prefix, n));
        if (n == to) break;
    }
}

void addNumbers(Frames& a, const std::string& prefix, std::initializer_list<int> numbers) {
    for (int n : numbers) addFrame(a, numbered(prefix, n));
}

wisp::Sprite* spriteChild(wisp::Node* root, int tag) {
    return root ? dynamic_cast<wisp::Sprite*>(root->getChildByTag(tag)) : nullptr;
}

void play(wisp::Sprite* s, const Frames& a, std::function<void()> then) {
    // Without a sprite, then is not called either.
    if (!s) return;
    std::vector<wisp::Action*> steps;
    if (wisp::Action* shown = a.action()) steps.push_back(shown);
    if (then) steps.push_back(wisp::CallFunc::create(std::move(then)));
    if (steps.empty()) return;
    s->runAction(steps.size() == 1 ? steps.front() : wisp::Sequence::create(steps));
}

void showStill(wisp::Sprite* s, const std::string& frameName) {
    Frames a = animation(0.05f);
    addFrame(a, frameName);
    addFrame(a, frameName);
    play(s, a);
}

wisp::SoundId playEffect(const char* name) {
    if (progress::getBool(progress::key::MuteSound)) return 0;
    return wisp::audio().playEffect(name);
}

void stopEffect(wisp::SoundId slot) {
    // The mute setting is not checked, so an effect begun before muting can still be stopped.
    if (slot != 0) wisp::audio().stopEffect(slot);
}

}  // namespace fixture_frames
