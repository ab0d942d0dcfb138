// Placement rules: how a tile-map rectangle (map pixels, lower-left corner,
// y up) becomes a body position and a box in metres.
//
// Three rules, kept apart from the level so they can be checked as plain
// numbers:
// - the spawn point (characters): the rectangle's centre truncated to whole
//   points, then metres;
// - the area box (stars, the boss and most fixtures): a box sized from the
//   rectangle in tiles, centred on it, pushed back inside the level when it
//   reaches past the right or top edge, and clamped to 0 below;
// - the wall's corner box: anchored at the rectangle's lower-left corner,
//   sized from whole half-points.
// The truncations are part of the rules: maps are authored against them.
#pragma once

#include "base/geometry.h"
#include "tmx/tmx_map.h"

#include <string>
#include <vector>

namespace placement {

/// A tile-map object's rectangle, each value read with the string-to-integer conversion.
struct MapRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// `key`'s value as an integer (leading digits, as atoi); 0 when missing or not a number.
int intValue(const wisp::tmx::ValueMap& values, const std::string& key);
/// The rectangle of an object's dictionary.
MapRect rectOf(const wisp::tmx::ValueMap& values);

/// The spawn point rule: the centre in whole points (`scale` map pixels per point).
wisp::Vec2 spawnPoint(const MapRect& r, float scale);
/// The spawn point in metres.
wisp::Vec2 spawnPosition(const MapRect& r, float scale);

/// What the area box rule gives.
struct AreaBox {
    wisp::Vec2 size;    // W, H in metres
    wisp::Vec2 centre;  // points, after keeping the box inside the level
    /// The body position in metres.
    wisp::Vec2 position() const;
};
/// The area box rule; `tile` in map pixels, `area` the level size in metres.
AreaBox areaBox(const MapRect& r, wisp::Size tile, wisp::Vec2 area, float scale);

/// What the wall's corner box gives.
struct CornerBox {
    wisp::Vec2 corner;  // points, the body's place times 42
    wisp::Vec2 extent;  // metres: the polygon spans (0, 0) to extent
    wisp::Vec2 position() const;
};
/// The wall rule: corner and size from the rectangle, then moved inside the level.
CornerBox wallBox(const MapRect& r, wisp::Vec2 area, float scale);
/// `addBoxAtPoint`'s part: a box of `size` (points, 0.05 m each) at `corner`, moved inside the level.
CornerBox boxAtPoint(wisp::Vec2 corner, wisp::Vec2 size, wisp::Vec2 area);

/// Number of jump signs beyond the first: the long side (metres) over 1.44 / scale, floored.
int jumpSignCount(wisp::Vec2 size, float scale);
/// Offsets (points) of the n + 1 signs along the area's long axis.
std::vector<float> jumpSignOffsets(int n, float scale);

/// A jump area's direction: the word kept on the object, the art's word and its mirroring.
struct JumpDirection {
    std::string name;
    std::string frameWord;
    bool mirrored = false;
};
/// From the object's "type" (absent: `hasType` false).
JumpDirection jumpDirection(bool hasType, const std::string& type);

}  // namespace placement
