// Where a replayed or recorded session starts, and what the running screen is
// called in a replay's closing line.
#pragma once

#include "base/geometry.h"

#include <string>
#include <string_view>

namespace wisp {
class Scene;
}
class GameArea2D;
class LevelScene;

namespace playback {

/// A session's first screen: the normal start (logos, then the menu), the main menu itself, a
/// stage map 1 to 5 or a level 1 to 51 (as the stage maps count them, through its catalogue class).
struct StartPoint {
    enum class Kind { Boot, Menu, Map, Level };
    Kind kind = Kind::Boot;
    int number = 0;
};

/// Reads "boot", "menu", "map N" or "level N"; false with the reason in `error`.
bool parseStart(std::string_view text, StartPoint* out, std::string* error);
/// The words parseStart reads back.
std::string startText(const StartPoint& start);
/// A fresh scene for `start`; null for Boot (the application's own first scene).
wisp::Scene* startScene(const StartPoint& start);

/// The level being played in the running scene, or null.
GameArea2D* runningLevel();
/// "menu", "map-N", "level-N", "transition" (a fade, no screen yet), "none", or the screen's class name.
std::string runningScreenName();
/// Whether the running screen takes touches now (a level also: while play is not halted), with no
/// movie over it.
bool runningScreenReady();
/// The stage map in the running scene, or null.
LevelScene* runningStageMap();
/// Whether the running stage map waits for the player: it takes touches and is not leaving, the hero
/// stands still with no route left, and the panel and play button have settled (fully shown on a
/// level stand, hidden on the entry or exit).
bool runningMapIdle();
/// The centre of the running map's stand for `level` (1 to 51 as the maps count them; 0 the entry,
/// -1 the exit); false when the running screen is no map or has no such stand.
bool stageMapStand(int level, wisp::Vec2* out);

}  // namespace playback
