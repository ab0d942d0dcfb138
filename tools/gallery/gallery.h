// The gallery's stage: one headless runner, one scene, and the shots of a set
// written as OUT_DIR/<set>_<frame>.png, for checking the art, the animation
// catalogue and every screen by eye without playing.
#pragma once

#include "backend/headless_runner.h"
#include "base/ref.h"
#include "core/node.h"
#include "core/scene.h"

#include <functional>
#include <string>
#include <vector>

struct Gallery {
    Gallery(wisp::HeadlessRunner& r, std::string o) : runner(r), out(std::move(o)) {}
    wisp::HeadlessRunner& runner;
    std::string out;
    wisp::RefPtr<wisp::Scene> scene;  // held: the screens replace it for a while
    /// Objects the shots keep alive until the set is over (`clear`).
    wisp::RefVector<wisp::Ref> kept;
    /// Called first when the set is over (characters stop their routes and sounds).
    std::vector<std::function<void()>> beforeClear;
    int failures = 0;

    /// Loads every sheet into the frame cache; false (a failure counted, the sheet named) if one cannot.
    template <std::size_t N>
    bool loadSheets(const char* const (&sheets)[N]) {
        return loadSheets(std::vector<const char*>(sheets, sheets + N));
    }
    bool loadSheets(const std::vector<const char*>& sheets);
    /// Writes the shots of `set` after each frame count of `frames` (ascending, counted from now).
    void shoot(const std::string& set, const std::vector<int>& frames);
    /// Empties the stage for the next set.
    void clear();
};

/// Each part plays its sets on the gallery and prints what a shot holds, in order.
void shootCharacters(Gallery& g);
void shootFixtures(Gallery& g);
/// Every screen, each as its own running scene: the menu, the extras, the stage maps and the
/// levels `firstLevel` to `lastLevel` (as the stage maps count them, 1 to 51).
void shootScreens(Gallery& g, int firstLevel, int lastLevel);
