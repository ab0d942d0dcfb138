// GameHand: the boss's hand. It stays hidden until the boss strikes, then
// reaches out once, in one of four lengths chosen by the level from the
// hero's distance (type 0 the longest, 3 the shortest). Each reach's art has
// its pivot, where the arm leaves the water, at the root's origin once the
// sprite sits at `reachPosition`, and reaches along the root's +x.
#pragma once

#include "objects/fixture_frames.h"
#include "objects/game_object.h"

class GameHand : public GameObject {
public:
    /// A hand that has not struck; null if init fails.
    static GameHand* create();
    ~GameHand() override;
    bool init() override;

    /// Warms the four reaches' frames up, then hides the hand.
    void init_animation_set();
    /// Hides the hand.
    void animateHand();
    /// Shows the hand and plays reach `type` (0 to 3; another type shows no frames); once only.
    void animateKillActor(int type);

    /// Where the level puts the hand sprite (tag 0) for reach `type` (0 to 3; any other reads 3),
    /// in the root's points; `mirrored` (the boss art is) puts it below the pivot instead of above.
    static wisp::Vec2 reachPosition(int type, bool mirrored);

    /// Holds or releases the hand sprite's actions and timers.
    void pause();
    void resume();

    bool struck = false;  // the strike has been played

private:
    GameHand() = default;
    fixture_frames::HeldRoot root_;
};
