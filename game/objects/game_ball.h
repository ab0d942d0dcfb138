// GameBall: the ball the hero throws.
//
// It rolls (a self-restarting pass of frames) until it comes to rest, melts
// when its life runs out, sinks in the sea, or ends against the boss. The
// level decides when each of these happens; the ball only keeps its state
// flags and plays the matching frames on its animated child (tag 0 of
// `sprite`). A ball reacts to the boss once: the first hit sets `hitBoss`,
// which also keeps the rolling loop from starting again.
#pragma once

#include "base/ref.h"
#include "objects/game_object.h"

namespace wisp {
class Sprite;
}

class GameBall : public GameObject {
public:
    static GameBall* create();
    ~GameBall() override;

    /// Rolling loop: one pass of the rolling frames, then again (never once `hitBoss` is set).
    void animateBall();
    /// Comes to rest: plays the falling frames once; a second call does nothing.
    void animateStop();
    /// Life ran out: the melt frames, once.
    void animateCompleted();
    /// Fell into the sea: shrinks away and ends its life a second later.
    void animateDropToSea();
    void animateDropToSeaCompleted();
    /// Hit the boss while it could be hurt (2 s left to live).
    void animateHitBoss_Success();
    /// Hit the boss while it could not be hurt (1 s left to live).
    void animateHitBoss_Fail();

    /// Holds or releases the animated child's actions and timers.
    void pause();
    void resume();

    float lifeTime = 5.0f;  // seconds left; the level ends the ball below 0
    int fastWayTag = -1;    // entrance it is travelling through, -1 when none
    bool stopped = false;
    bool inFastWay = false;
    bool finishing = false;  // already sinking or ending at the boss: no melt
    bool hitWall = false;
    bool hitBoss = false;

private:
    GameBall() = default;
    /// The animated child; also keeps hold of the visual root so the
    /// destructor can stop the child's loop after the level let go of `sprite`.
    wisp::Sprite* ballSprite();
    void stopBody();

    wisp::RefPtr<wisp::Node> root_;
};
