/*
 * Checks the arithmetic that turns rectangles from a tile map into places and sizes in a level.
 * The functions are called directly with plain values, so no level or physics world has to be
 * built. Positions go from map pixels through points to metres, and the tables fix where on that
 * way a value is cut to a whole number and where a box is moved back inside the level. The
 * expected values depend on the scale, tile size and level area declared at the top, so changing
 * one of these means working the tables out again.
 */
#include "scenes/level/placement.h"

#include "objects/game_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using placement::MapRect;

// Map pixels per point: a map coordinate of 200 is 100 points.
constexpr float kScale = 2.0f;
const wisp::Size kTile{40, 40};
// 44 x 27 tiles of 40 pixels: 880 x 540 points.
const wisp::Vec2 kArea{880.0f / kPointsPerMetre, 540.0f / kPointsPerMetre};

struct SpawnCase {
    MapRect rect;
    wisp::Vec2 point;  // whole points
};

TEST(SpawnPoint, CentreIsTruncatedToWholePointsBeforeMetres) {
    const SpawnCase cases[] = {
        {{100, 100, 65, 65}, {66, 66}},  // 132 / 2: odd sizes lose their half pixel
        {{101, 100, 40, 41}, {60, 60}},  // 121 / 2 = 60.5 truncates
        {{0, 0, 1, 1}, {0, 0}},
        {{-101, -5, 0, 0}, {-50, -2}},  // towards zero, not down
    };
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height);
        EXPECT_EQ(placement::spawnPoint(c.rect, kScale), c.point);
        // Compared exactly, because the metres have to come from the point that was already
        // truncated.
        EXPECT_EQ(placement::spawnPosition(c.rect, kScale), c.point / kPointsPerMetre);
    }
    // A literal value also catches a change of kPointsPerMetre, which the loop would miss as it
    // uses the same constant. 66 points at 42 per metre are 1.5714; an untruncated 66.25 would
    // give 1.5774.
    EXPECT_NEAR(placement::spawnPosition({100, 100, 65, 65}, kScale).x, 1.5714f, 1e-4f);
}

struct AreaCase {
    const char* name;
    MapRect rect;
    wisp::Vec2 size;    // metres
    wisp::Vec2 centre;  // points
};

TEST(AreaBox, SizeFromTilesCentreKeptInsideTheLevel) {
    // The boxes that get pushed back are 1 metre in size, so their centre can come no closer than
    // half a metre to the right or top edge.
    const float right = (kArea.x - 0.5f) * kPointsPerMetre, top = (kArea.y - 0.5f) * kPointsPerMetre;
    // Sizes count a metre per tile: 41 pixels over 40 give 1.025. At the right and top the whole
    // box is kept inside, but at the low side only the centre is held at 0: -100 + 20 is -80
    // pixels or -40 points, which becomes 0.
    const AreaCase cases[] = {
        {"inside", {1200, 800, 40, 40}, {1, 1}, {610, 410}},
        {"odd width keeps half points", {101, 100, 41, 40}, {1.025f, 1}, {60.5f, 60}},
        {"past the right edge", {1740, 800, 40, 40}, {1, 1}, {right, 410}},
        {"past the top edge", {1200, 1060, 40, 40}, {1, 1}, {610, top}},
        {"negative centre", {-100, -100, 40, 40}, {1, 1}, {0, 0}},
        {"long jump area", {200, 900, 120, 40}, {3, 1}, {130, 460}},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        placement::AreaBox box = placement::areaBox(c.rect, kTile, kArea, kScale);
        EXPECT_FLOAT_EQ(box.size.x, c.size.x);
        EXPECT_FLOAT_EQ(box.size.y, c.size.y);
        EXPECT_NEAR(box.centre.x, c.centre.x, 1e-3f);
        EXPECT_NEAR(box.centre.y, c.centre.y, 1e-3f);
        EXPECT_EQ(box.position(), box.centre / kPointsPerMetre);
    }
    // Moved back, the box's edge lies on the level's edge.
    placement::AreaBox pushed = placement::areaBox({1740, 800, 40, 40}, kTile, kArea, kScale);
    EXPECT_NEAR(pushed.position().x + pushed.size.x / 2, kArea.x, 1e-5f);
}

struct WallCase {
    const char* name;
    MapRect rect;
    wisp::Vec2 corner;  // points
    wisp::Vec2 extent;  // metres
};

TEST(WallBox, CornerAnchoredFromWholeHalfPointsAndMovedInside) {
    // The odd sizes agree with a quarter of the pixels cut to whole numbers and divided by 20: 82
    // gives 20 and 1.0, 126 gives 31 and 1.55. The wall past the right edge starts at 850 points
    // and is 2.5 metres or 105 points long, so its corner moves back to 880 - 105 = 775.
    const WallCase cases[] = {
        {"inside", {200, 400, 80, 120}, {100, 200}, {1.0f, 1.5f}},
        {"odd pixels truncate", {201, 403, 82, 126}, {100, 201}, {1.0f, 1.55f}},
        {"past the right edge",
         {1700, 900, 200, 80},
         {(kArea.x - 2.5f) * kPointsPerMetre, 450},
         {2.5f, 1.0f}},
        {"negative corner", {-60, -10, 40, 40}, {0, 0}, {0.5f, 0.5f}},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        placement::CornerBox box = placement::wallBox(c.rect, kArea, kScale);
        EXPECT_NEAR(box.corner.x, c.corner.x, 1e-3f);
        EXPECT_NEAR(box.corner.y, c.corner.y, 1e-3f);
        EXPECT_FLOAT_EQ(box.extent.x, c.extent.x);
        EXPECT_FLOAT_EQ(box.extent.y, c.extent.y);
    }
}

struct SignCase {
    wisp::Vec2 size;  // metres
    int n;
    std::vector<float> offsets;  // points along the long side
};

TEST(JumpSigns, CountFromTheLongSideAndOffsetsByCount) {
    // The list of offsets has one entry more than the count, even for a count of 0. With three
    // signs the fourth entry repeats the third.
    const SignCase cases[] = {
        {{3.0f, 1.0f}, 4, {0, 0, 0, 0, 0}},  // any count beyond three stacks them at the centre
        {{2.2f, 1.0f}, 3, {-33, 0, 33, 33}}, {{1.0f, 1.6f}, 2, {-17, 17, 17}},
        {{1.0f, 1.0f}, 1, {0, 0}},           {{0.5f, 0.5f}, 0, {0}},
    };
    for (const SignCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y);
        int n = placement::jumpSignCount(c.size, kScale);
        EXPECT_EQ(n, c.n);
        EXPECT_EQ(placement::jumpSignOffsets(n, kScale), c.offsets);
    }
}

TEST(JumpSigns, DirectionWordsAndMirroring) {
    struct Row {
        bool hasType;
        const char* type;
        const char* name;
        const char* word;
        bool mirrored;
    };
    // The left-hand directions borrow the picture of their right-hand partner and mirror it. A
    // missing type means down, while a type that is present but empty ends in the same mirrored
    // down_right as down_left.
    const Row rows[] = {
        {false, "", "down", "down", false},
        {true, "left", "left", "right", true},
        {true, "up_left", "up_left", "up_right", true},
        {true, "up", "up", "up", false},
        {true, "up_right", "up_right", "up_right", false},
        {true, "right", "right", "right", false},
        {true, "down_right", "down_right", "down_right", false},
        {true, "down", "down", "down", false},
        {true, "down_left", "down_left", "down_right", true},  // no art of its own
        {true, "", "", "down_right", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        placement::JumpDirection d = placement::jumpDirection(r.hasType, r.type);
        EXPECT_EQ(d.name, r.name);
        EXPECT_EQ(d.frameWord, r.word);
        EXPECT_EQ(d.mirrored, r.mirrored);
    }
}

TEST(MapValues, ReadAsIntegersWithMissingAsZero) {
    // The values are text: 100.75 is cut at the point, and a word that is no number reads as 0,
    // just like a key that is missing.
    wisp::tmx::ValueMap values{{"x", "100.75"}, {"y", "-3"}, {"width", "abc"}, {"type", "99999999999"}};
    EXPECT_EQ(placement::intValue(values, "x"), 100);
    EXPECT_EQ(placement::intValue(values, "y"), -3);
    EXPECT_EQ(placement::intValue(values, "width"), 0);
    EXPECT_EQ(placement::intValue(values, "height"), 0);
    EXPECT_EQ(placement::intValue(values, "type"), INT32_MAX);  // clamped, not undefined
}

}  // namespace
