// GameFastWay: a fast way's entrance (kind FastWayIn) or exit (kind
// FastWayOut); entrance n leads to exit n. The art is picked by the node tag
// ("fast_way_%02d_..."). Opening plays once on each end: the exit starts
// 0.24 s after the entrance, so the passage reads as one movement.
#pragma once

#include "objects/fixture_frames.h"
#include "objects/game_object.h"

class GameFastWay : public GameObject {
public:
    /// A fast-way end with no running number (index -1).
    static GameFastWay* create();
    /// A fast-way end with the creator's running number (also its node tag).
    static GameFastWay* create(int index);

    /// Idle display of an entrance.
    void animateFastWayStartPoint();
    /// Idle display of an exit.
    void animateFastWayEndPoint();
    /// Plays the entrance opening (restarts it when called again).
    void animateFastWayStartPoint_Open();
    /// Plays the exit opening after 0.24 s (restarts it when called again).
    void animateFastWayEndPoint_Open();

    /// Holds or releases the animated child's actions and timers.
    void pause();
    void resume();

    int index = -1;  // the creator's running number

protected:
    explicit GameFastWay(int number);

private:
    /// The frame-name start for this way's entrance ("fast_way_NN_") or exit ("fast_way_NN_endpt_").
    std::string prefix(bool exit) const;

    fixture_frames::HeldRoot root_;
};
