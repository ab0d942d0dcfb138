/*
 * Shows and opens the two ends of a fast way. Each display call finds the animated child through
 * the held root, and the node tag picks the frame names.
 */
#include "objects/game_fast_way.h"

#include "core/create.h"

using namespace fixture_frames;

GameFastWay::GameFastWay(int number) : index(number) { setTag(number); }

GameFastWay* GameFastWay::create() { return create(-1); }

GameFastWay* GameFastWay::create(int index) {
    auto* f = new GameFastWay(index);
    return wisp::finishCreate(f, f->init());
}

// Reads the node tag, not `index`, so retagging changes the art: tag 3 gives "fast_way_03_" or
// "fast_way_03_endpt_".
std::string GameFastWay::prefix(bool exit) const {
    return format(exit ? "fast_way_%02d_endpt_" : "fast_way_%02d_", getTag());
}

void GameFastWay::animateFastWayStartPoint() { showStill(root_.child(sprite), numbered(prefix(false), 0)); }

void GameFastWay::animateFastWayEndPoint() { showStill(root_.child(sprite), numbered(prefix(true), 0)); }

void GameFastWay::animateFastWayStartPoint_Open() {
    wisp::Sprite* s = root_.child(sprite);
    if (!s) return;
    s->stopAllActions();
    Frames a = animation(0.02f);
    addRun(a, prefix(false), 0, 10);
    // Frame 0 is also the idle picture, so the run ends where it began.
    addFrame(a, numbered(prefix(false), 0));
    play(s, a);
}

void GameFastWay::animateFastWayEndPoint_Open() {
    wisp::Sprite* s = root_.child(sprite);
    if (!s) return;
    s->stopAllActions();
    Frames a = animation(0.02f);
    addRun(a, prefix(true), 0, 10);
    addFrame(a, numbered(prefix(true), 0));
    // The wait equals 12 frame times of 0.02 s; without an action no sequence is built.
    if (wisp::Action* open = a.action())
        s->runAction(wisp::Sequence::create({wisp::Delay::create(0.24f), open}));
}

void GameFastWay::pause() {
    if (wisp::Sprite* s = root_.child(sprite)) s->pause();
}

void GameFastWay::resume() {
    if (wisp::Sprite* s = root_.child(sprite)) s->resume();
}
