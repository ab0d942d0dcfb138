/*
 * Drives the frame animations and the sink countdown of a plate or an opened piece. Callers supply
 * a frame prefix that the colour completes. The sprite is looked up again on each call, so a piece
 * without one still changes state. `open` arms `stepSink`, which disarms itself after firing.
 */
#include "objects/plated_fixture.h"

using namespace fixture_frames;

PlatedFixture::PlatedFixture(int number, float initialSinkDelay)
    : index(number), sinkDelay(initialSinkDelay) {
    setTag(number);
}

void PlatedFixture::showIdle(const char* prefix) {
    showStill(root_.child(sprite), format(prefix, colorType) + "00000.png");
}

void PlatedFixture::press(const char* prefix) {
    if (activated) return;
    activated = true;
    wisp::Sprite* s = root_.child(sprite);
    if (!s) return;
    s->stopAllActions();
    Frames a = animation(0.03f);
    addRun(a, format(prefix, colorType), 0, 5);
    play(s, a);
}

void PlatedFixture::open(const char* prefix, int lastFrame) {
    if (activated || opened_) return;  // a sunk piece stays open
    activated = true;
    opened_ = true;
    // Overwrites the constructor's value, so the countdown runs from the opening.
    sinkDelay = 1.0f;
    wisp::Sprite* s = root_.child(sprite);
    if (!s) return;
    s->stopAllActions();
    Frames a = animation(0.05f);
    addRun(a, format(prefix, colorType), 0, lastFrame);
    play(s, a);
}

bool PlatedFixture::stepSink(float dt) {
    if (!opened_ || !activated) return false;
    sinkDelay -= dt;
    if (sinkDelay > 0) return false;
    wisp::Node* root = root_.hold(sprite);
    if (root && root->getParent()) root->getParent()->reorderChild(root, 0);
    // `opened_` stays true, so this makes the true result a one-frame event and `open` still
    // refuses a second run.
    activated = false;
    return true;
}

void PlatedFixture::pause() {
    if (wisp::Sprite* s = root_.child(sprite)) s->pause();
}

void PlatedFixture::resume() {
    if (wisp::Sprite* s = root_.child(sprite)) s->resume();
}
