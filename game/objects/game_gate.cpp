#include "objects/game_gate.h"

#include "core/create.h"

using namespace fixture_frames;

GameGate::GameGate(int number) : index(number) { setTag(number); }

GameGate* GameGate::create() { return create(-1); }

GameGate* GameGate::create(int index) {
    auto* g = new GameGate(index);
    return wisp::finishCreate(g, g->init());
}

void GameGate::animateGateButton() {
    showStill(root_.child(sprite), format("gatePress_c%02d_00000.png", colorType));
}

void GameGate::animateGate() {
    showStill(root_.child(sprite), format("gateDoor_c%02d_00000.png", colorType));
}

void GameGate::animateGateButton_Press() {
    if (activated) return;
    activated = true;
    wisp::Sprite* s = root_.child(sprite);
    if (!s) return;
    s->stopAllActions();
    wisp::Animation* a = animation(0.03f);
    addRun(a, format("gatePress_c%02d_", colorType), 0, 5);
    play(s, a);
}

void GameGate::animateGate_Open() {
    if (activated || opened_) return;  // a sunk door stays open
    activated = true;
    opened_ = true;
    sinkDelay = 1.0f;
    wisp::Sprite* s = root_.child(sprite);
    if (!s) return;
    s->stopAllActions();
    wisp::Animation* a = animation(0.05f);
    addRun(a, format("gateDoor_c%02d_", colorType), 0, 9);
    play(s, a);
}

bool GameGate::stepSink(float dt) {
    if (!opened_ || !activated) return false;
    sinkDelay -= dt;
    if (sinkDelay > 0) return false;
    wisp::Node* root = root_.hold(sprite);
    if (root && root->getParent()) root->getParent()->reorderChild(root, 0);
    activated = false;
    return true;
}

void GameGate::pause() {
    if (wisp::Sprite* s = root_.child(sprite)) s->pause();
}

void GameGate::resume() {
    if (wisp::Sprite* s = root_.child(sprite)) s->resume();
}
