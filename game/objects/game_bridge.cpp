#include "objects/game_bridge.h"

#include "core/create.h"

using namespace fixture_frames;

GameBridge::GameBridge(int number) : index(number) { setTag(number); }

GameBridge* GameBridge::create() { return create(-1); }

GameBridge* GameBridge::create(int index) {
    auto* b = new GameBridge(index);
    return wisp::finishCreate(b, b->init());
}

void GameBridge::animateBridgeButton() {
    showStill(root_.child(sprite), format("bridgePress_c%02d_00000.png", colorType));
}

void GameBridge::animateBridge() {
    showStill(root_.child(sprite), format("bridge_c%02d_00000.png", colorType));
}

void GameBridge::animateBridgeButton_Press() {
    if (activated) return;
    activated = true;
    wisp::Sprite* s = root_.child(sprite);
    if (!s) return;
    s->stopAllActions();
    wisp::Animation* a = animation(0.03f);
    addRun(a, format("bridgePress_c%02d_", colorType), 0, 5);
    play(s, a);
}

void GameBridge::animateBridge_Open() {
    if (activated || opened_) return;  // a sunk deck stays open
    sinkDelay = 1.0f;
    activated = true;
    opened_ = true;
    wisp::Sprite* s = root_.child(sprite);
    if (!s) return;
    s->stopAllActions();
    wisp::Animation* a = animation(0.05f);
    addRun(a, format("bridge_c%02d_", colorType), 0, 11);
    play(s, a);
}

bool GameBridge::stepSink(float dt) {
    if (!opened_ || !activated) return false;
    sinkDelay -= dt;
    if (sinkDelay > 0) return false;
    wisp::Node* root = root_.hold(sprite);
    if (root && root->getParent()) root->getParent()->reorderChild(root, 0);
    activated = false;
    return true;
}

void GameBridge::pause() {
    if (wisp::Sprite* s = root_.child(sprite)) s->pause();
}

void GameBridge::resume() {
    if (wisp::Sprite* s = root_.child(sprite)) s->resume();
}
