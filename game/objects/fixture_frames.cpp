#include "objects/fixture_frames.h"

#include "progress/keys.h"
#include "progress/store.h"

#include <cstdarg>
#include <cstdio>

namespace fixture_frames {

namespace {

// "<prefix>%05d.png", with any percent sign of the prefix kept as text.
std::string patternOf(const std::string& prefix) {
    std::string pattern;
    for (char c : prefix) pattern += c == '%' ? std::string("%%") : std::string(1, c);
    return pattern + "%05d.png";
}

}  // namespace

std::string format(const char* pattern, ...) {
    char buf[256];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buf, sizeof buf, pattern, args);
    va_end(args);
    return buf;
}

std::string numbered(const std::string& prefix, int n) { return prefix + wisp::frameName("%05d.png", n); }

wisp::Animation* animation(float delay) {
    wisp::Animation* a = wisp::Animation::create();
    a->setDelayPerUnit(delay);
    return a;
}

void addFrame(wisp::Animation* a, const std::string& name) { object_anim::appendFrame(a, name); }

void addRun(wisp::Animation* a, const std::string& prefix, int from, int to) {
    a->addFramesFromPattern(patternOf(prefix), from, to);
}

void addNumbers(wisp::Animation* a, const std::string& prefix, std::initializer_list<int> numbers) {
    for (int n : numbers) addFrame(a, numbered(prefix, n));
}

wisp::Sprite* spriteChild(wisp::Node* root, int tag) {
    return root ? dynamic_cast<wisp::Sprite*>(root->getChildByTag(tag)) : nullptr;
}

void play(wisp::Sprite* s, wisp::Animation* a, std::function<void()> then) {
    if (!s) return;
    wisp::Animate* animate = wisp::Animate::create(a);
    if (!animate) return;
    if (!then) {
        s->runAction(animate);
        return;
    }
    s->runAction(wisp::Sequence::create({animate, wisp::CallFunc::create(std::move(then))}));
}

void showStill(wisp::Sprite* s, const std::string& frameName) {
    wisp::Animation* a = animation(0.05f);
    addFrame(a, frameName);
    addFrame(a, frameName);
    play(s, a);
}

wisp::SoundId playEffect(const char* name) {
    if (progress::getBool(progress::key::MuteSound)) return 0;
    return wisp::audio().playEffect(name);
}

void stopEffect(wisp::SoundId slot) {
    if (slot != 0) wisp::audio().stopEffect(slot);
}

}  // namespace fixture_frames
