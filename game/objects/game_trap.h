// GameTrap: a ground trap (catches the hero and the ground enemies) or a fly
// trap (only the fly enemy); the level decides who falls in. A catch plays
// once and ends on an empty frame, since the caught character's own sprite is
// gone by then.
#pragma once

#include "objects/fixture_frames.h"
#include "objects/game_object.h"

class GameTrap : public GameObject {
public:
    /// A trap with no running number (index -1).
    static GameTrap* create();
    /// A trap with the creator's running number (also its node tag); the creator sets `isFlyTrap`.
    static GameTrap* create(int index);

    /// Idle display of the empty trap.
    void animateTrap();
    /// The hero falls in (plays over whatever shows).
    void animateActorDropping();
    /// An enemy of `kind` (its actorKind, 1 to 4) falls in.
    void animateEnemiesDropping(int kind);

    /// Holds or releases the animated child's actions and timers.
    void pause();
    void resume();

    int index = -1;     // the creator's running number
    int isFlyTrap = 0;  // 1 for a fly trap, 0 for a ground trap

protected:
    explicit GameTrap(int number);

private:
    fixture_frames::HeldRoot root_;
};
