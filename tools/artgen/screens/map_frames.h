// Stage-map frames that live in sheets other painters own: the map loads only the menu
// sheet, the character sheets and the star sheet, so these are handed to the painters of
// those sheets to add.
#pragma once

#include "common/sheet.h"

namespace screens {

/// The stage map's back and play buttons: "levelBackBtn%04d.png" and "levelPlayBtn%04d.png",
/// frames 1 to 5 (a short glimmer loop), for "SpriteSheet/game_menu.plist".
void addStageMapButtonFrames(art::Sheet& sheet);

/// "stars_empty.png", the panel's unearned star, drawn on a w x h canvas so that it lines up
/// with "stars_00000.png" (give that frame's size), for the sheet that holds the stars.
void addEmptyStarFrame(art::Sheet& sheet, int w, int h);

}  // namespace screens
