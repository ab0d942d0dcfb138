/*
 * Shows an empty trap and plays a catch over it, for the hero or for an enemy. Here `isFlyTrap`
 * affects the idle picture alone, so set it before animateTrap().
 */
#include "objects/game_trap.h"

#include "core/create.h"

using namespace fixture_frames;

GameTrap::GameTrap(int number) : index(number) { setTag(number); }

GameTrap* GameTrap::create() { return create(-1); }

GameTrap* GameTrap::create(int index) {
    auto* t = new GameTrap(index);
    return wisp::finishCreate(t, t->init());
}

void GameTrap::animateTrap() {
    showStill(root_.child(sprite), isFlyTrap ? "trap_steady_fly.png" : "trap_steady.png");
}

void GameTrap::animateActorDropping() {
    Frames a = animation(0.05f);
    addRun(a, "trap_actor_", 0, 15);
    addFrame(a, "trap_transparents.png");
    play(root_.child(sprite), a);
}

void GameTrap::animateEnemiesDropping(int kind) {
    wisp::Sprite* s = root_.child(sprite);
    if (!s) return;
    s->stopAllActions();
    Frames a = animation(0.05f);
    // The enemy's own frames come first and the shared fall follows: kind 2 runs "trap_enemy2_"
    // from 1 to 5, then "trap_actor_" from 6 to 15.
    addRun(a, format("trap_enemy%d_", kind), 1, 5);
    addRun(a, "trap_actor_", 6, 15);
    addFrame(a, "trap_transparents.png");
    play(s, a);
}

void GameTrap::pause() {
    if (wisp::Sprite* s = root_.child(sprite)) s->pause();
}

void GameTrap::resume() {
    if (wisp::Sprite* s = root_.child(sprite)) s->resume();
}
