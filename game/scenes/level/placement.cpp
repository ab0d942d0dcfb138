/*
 * Turns the text attributes of tile-map objects into numbers and then into body positions, boxes
 * and jump-sign layouts. A caller starts with rectOf, which reads its four values through
 * intValue, and passes the rectangle to one of the placement rules. wallBox ends in boxAtPoint, so
 * the two share one edge correction. The functions keep no state. Integer halving and truncation
 * come at different steps in each rule, so merging the rules would move objects.
 */
#include "scenes/level/placement.h"

#include "objects/game_object.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace placement {

int intValue(const wisp::tmx::ValueMap& values, const std::string& key) {
    auto it = values.find(key);
    if (it == values.end()) return 0;
    // atoi without its undefined overflow: clamp to the int range.
    long long v = std::strtoll(it->second.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int>(v);
}

MapRect rectOf(const wisp::tmx::ValueMap& values) {
    return {intValue(values, "x"), intValue(values, "y"), intValue(values, "width"),
            intValue(values, "height")};
}

// For x 11, width 5 and scale 2, the half width is 2, the centre 13 / 2 = 6.5, and the result 6.
wisp::Vec2 spawnPoint(const MapRect& r, float scale) {
    // Half sizes truncate first, then the centre truncates to whole points.
    float cx = std::trunc(float(r.x + r.width / 2) / scale);
    float cy = std::trunc(float(r.y + r.height / 2) / scale);
    return {cx, cy};
}

wisp::Vec2 spawnPosition(const MapRect& r, float scale) { return spawnPoint(r, scale) / kPointsPerMetre; }

wisp::Vec2 AreaBox::position() const { return centre / kPointsPerMetre; }

AreaBox areaBox(const MapRect& r, wisp::Size tile, wisp::Vec2 area, float scale) {
    AreaBox box;
    box.size = {2.0f * (float(r.width) / tile.width) / scale, 2.0f * (float(r.height) / tile.height) / scale};
    float cx = float(r.x + r.width / 2) / scale;
    float cy = float(r.y + r.height / 2) / scale;
    // The zero clamp comes after the edge corrections, because a box with a half size larger than
    // the level gets a negative centre here. The clamp holds the centre, not the box's lower edge.
    if (cx / kPointsPerMetre + box.size.x / 2 > area.x) cx = (area.x - box.size.x / 2) * kPointsPerMetre;
    if (cy / kPointsPerMetre + box.size.y / 2 > area.y) cy = (area.y - box.size.y / 2) * kPointsPerMetre;
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;
    box.centre = {cx, cy};
    return box;
}

wisp::Vec2 CornerBox::position() const { return corner / kPointsPerMetre; }

CornerBox boxAtPoint(wisp::Vec2 corner, wisp::Vec2 size, wisp::Vec2 area) {
    CornerBox box;
    box.extent = size * 0.05f;
    if (corner.x / kPointsPerMetre + box.extent.x > area.x)
        corner.x = (area.x - box.extent.x) * kPointsPerMetre;
    if (corner.y / kPointsPerMetre + box.extent.y > area.y)
        corner.y = (area.y - box.extent.y) * kPointsPerMetre;
    if (corner.x < 0) corner.x = 0;
    if (corner.y < 0) corner.y = 0;
    box.corner = corner;
    return box;
}

CornerBox wallBox(const MapRect& r, wisp::Vec2 area, float scale) {
    wisp::Vec2 corner{std::trunc(float(r.x) / scale), std::trunc(float(r.y) / scale)};
    // Width 65 at scale 2 gives 16.25, cut to 16 points, which boxAtPoint turns into an extent of
    // 0.8 m.
    wisp::Vec2 size{std::trunc(float(r.width) / (2 * scale)), std::trunc(float(r.height) / (2 * scale))};
    return boxAtPoint(corner, size, area);
}

int jumpSignCount(wisp::Vec2 size, float scale) {
    float longSide = std::max(size.x, size.y);
    // A 3 m side at scale 2 gives 3 / 0.72 = 4.17, so 4.
    return static_cast<int>(std::floor(longSide / (1.44f / scale)));
}

std::vector<float> jumpSignOffsets(int n, float scale) {
    // The max keeps a negative n from becoming a huge size. Counts other than 2 and 3 keep zero
    // offsets.
    std::vector<float> offsets(static_cast<std::size_t>(std::max(n, 0) + 1), 0.0f);
    if (n == 2) {
        offsets = {-34 / scale, 34 / scale, 34 / scale};
    } else if (n == 3) {
        offsets = {-66 / scale, 0, 66 / scale, 66 / scale};
    }
    return offsets;
}

JumpDirection jumpDirection(bool hasType, const std::string& type) {
    if (!hasType) return {"down", "down", false};
    struct Row {
        const char* type;
        const char* word;
        bool mirrored;
    };
    static const Row rows[] = {
        {"left", "right", true},         {"up_left", "up_right", true}, {"up", "up", false},
        {"up_right", "up_right", false}, {"right", "right", false},     {"down_right", "down_right", false},
        {"down", "down", false},
    };
    for (const Row& row : rows)
        if (type == row.type) return {type, row.word, row.mirrored};
    // A word outside the table, such as "down_left", keeps its own name and uses the mirrored
    // "down_right" art.
    return {type, "down_right", true};
}

}  // namespace placement
