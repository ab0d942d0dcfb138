/*
 * Plays the boss hand's single strike. The warm-up run ends by hiding the hand, the strike cancels
 * that run and shows one reach, and `struck` blocks a later strike until `init` clears it. The
 * steps share the visual root kept in `root_`.
 */
#include "objects/game_hand.h"

#include "core/create.h"

using namespace fixture_frames;

namespace {
constexpr const char* kReaches[] = {"boss_hand_", "boss_hand_s1_", "boss_hand_s2_", "boss_hand_s3_"};
// The art of each reach is drawn for these places (tools/artgen/chars/boss.cpp).
constexpr float kReachX[] = {215, 165, 115, 65};
constexpr float kReachY = 12;
}  // namespace

// Type 1 mirrored gives (165, -12); type 4 or -1 falls back to x = 65.
wisp::Vec2 GameHand::reachPosition(int type, bool mirrored) {
    const float x = type >= 0 && type < 4 ? kReachX[type] : kReachX[3];
    return {x, mirrored ? -kReachY : kReachY};
}

GameHand* GameHand::create() {
    auto* h = new GameHand();
    return wisp::finishCreate(h, h->init());
}

bool GameHand::init() {
    if (!GameObject::init()) return false;
    struck = false;
    return true;
}

// Goes through the held root because the level may already have cleared `sprite`.
GameHand::~GameHand() {
    // The warm-up ends in a call back into this object.
    if (wisp::Sprite* s = animatedChild(root_.held())) s->stopAllActions();
}

void GameHand::init_animation_set() {
    wisp::Sprite* s = root_.child(sprite);
    if (!s) return;
    Frames warm = animation(0.01f);
    for (const char* reach : kReaches) addRun(warm, reach, 0, 5);
    play(s, warm, [this] { animateHand(); });
}

void GameHand::animateHand() {
    if (wisp::Node* root = root_.hold(sprite)) root->setVisible(false);
}

void GameHand::animateKillActor(int type) {
    if (struck) return;
    // Set before the child is looked up, so a strike without a sprite is used up too.
    struck = true;
    if (wisp::Node* root = root_.hold(sprite)) root->setVisible(true);
    wisp::Sprite* s = root_.child(sprite);
    if (!s) return;
    s->stopAllActions();  // a warm-up still running would hide the strike
    Frames a = animation(0.04f);
    if (type >= 0 && type < 4) addRun(a, kReaches[type], 0, 5);
    play(s, a);
}

void GameHand::pause() {
    if (wisp::Sprite* s = root_.child(sprite)) s->pause();
}

void GameHand::resume() {
    if (wisp::Sprite* s = root_.child(sprite)) s->resume();
}
