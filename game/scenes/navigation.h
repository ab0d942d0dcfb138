// Where screens lead: the factories one screen calls to build the next, so
// that screens never include each other and the libraries stay acyclic. The
// application installs the real factories at start-up; until it does, every
// destination is the start screen. Each returns a fresh scene holding the
// screen as its tag-0 layer, or null when it cannot be built.
#pragma once

#include <functional>

namespace wisp {
class Scene;
}

namespace navigation {

struct Destinations {
    std::function<wisp::Scene*()> menu;
    std::function<wisp::Scene*(int stage)> stageMap;     // stage 1 to 5
    std::function<wisp::Scene*(int levelNumber)> level;  // level number 6 to 56
};

/// Installs the factories (empty ones fall back to the start screen).
void install(Destinations destinations);

/// The main menu.
wisp::Scene* menuScene();
/// The stage map of `stage` (1 to 5).
wisp::Scene* stageMapScene(int stage);
/// The level with this level number (6 to 56).
wisp::Scene* levelScene(int levelNumber);

}  // namespace navigation
