/*
 * Checks GameHelper's geometry functions against fixed inputs and worked results. Angles come from
 * a table; hulls go through hullOf, which turns number pairs into Vector3D objects and back so
 * that results compare by value. The coordinate test depends on order: it configures the shared
 * Director, calls resetWinSize and only then converts, and it leaves the Director changed.
 */
#include "library/game_helper.h"

#include "core/director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using wisp::Vec2;

struct AngleCase {
    Vec2 from, to;
    float degrees;
};

TEST(GameHelper, FindAngleTable) {
    const AngleCase cases[] = {
        {{0, 0}, {0, 5}, 0},                            // equal x: 0 whatever dy
        {{3, 3}, {3, -7}, 0},   {{0, 0}, {5, 0}, 360},  // straight right: 360, not 0
        {{0, 0}, {1, 1}, 45},   {{0, 0}, {-1, 1}, 135}, {{0, 0}, {-5, 0}, 180}, {{0, 0}, {-1, -1}, 225},
        {{0, 0}, {1, -1}, 315}, {{0, 0}, {10, 1}, 6},  // rounded to the nearest degree
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GameHelper::findAngle(c.from, c.to), c.degrees)
            << "(" << c.from.x << "," << c.from.y << ")->(" << c.to.x << "," << c.to.y << ")";
}

TEST(GameHelper, VectorRadiansRoundTripAndZeroY) {
    EXPECT_FLOAT_EQ(GameHelper::vectorToRadians({0, 1}), 0);
    // 3.14159f is too far from full pi for EXPECT_FLOAT_EQ to accept one for the other, so the
    // constants rest on this shortened pi: 180 / 3.14159 gives the 57.29583 below, not 57.29578.
    EXPECT_FLOAT_EQ(GameHelper::vectorToRadians({0, -1}), 3.14159f);
    float right = GameHelper::vectorToRadians({1, 0});
    EXPECT_LT(right, static_cast<float>(M_PI / 2));
    EXPECT_NEAR(right, M_PI / 2, 1e-5);
    EXPECT_NEAR(GameHelper::vectorToRadians({-1, 0}), -M_PI / 2, 1e-5);
    Vec2 v = GameHelper::radiansToVector(0.5f);
    EXPECT_NEAR(GameHelper::vectorToRadians(v), 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(GameHelper::radiansToDegrees(1.0f), 57.295826f);
    EXPECT_FLOAT_EQ(GameHelper::distanceP1ToP2({0, 0}, {3, 4}), 5.0f);
}

std::vector<std::pair<float, float>> hullOf(std::initializer_list<std::pair<float, float>> pts) {
    wisp::RefVector<Vector3D> in;
    for (auto [x, y] : pts) in.pushBack(Vector3D::create(x, y, 0));
    std::vector<std::pair<float, float>> out;
    for (Vector3D* v : GameHelper::convexHull(in)) out.emplace_back(v->x, v->y);
    // Drained only after the loop has copied the coordinates, so `out` does not depend on the
    // pooled objects.
    wisp::AutoreleasePool::current().drain();
    return out;
}

TEST(GameHelper, ConvexHullTable) {
    using P = std::vector<std::pair<float, float>>;
    EXPECT_EQ(hullOf({}), P{});
    EXPECT_EQ(hullOf({{2, 3}}), (P{{2, 3}}));
    EXPECT_EQ(hullOf({{0, 0}, {2, 2}, {1, 1}}), (P{{0, 0}, {2, 2}}));
    // Counter-clockwise from (0,0), with the interior (1,1) dropped.
    EXPECT_EQ(hullOf({{1, 1}, {0, 2}, {2, 2}, {0, 0}, {2, 0}}), (P{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
}

TEST(GameHelper, ConvertImgCoordinateCentresTheArtwork) {
    auto& d = wisp::Director::shared();
    d.setDesignResolution({480, 320}, wisp::ResolutionPolicy::NoBorder);
    d.setContentScaleFactor(2);
    GameHelper::resetWinSize();
    Vec2 c = GameHelper::convertImgCoordinate({568, 320}, {0, 0});
    EXPECT_FLOAT_EQ(c.x, 240);
    EXPECT_FLOAT_EQ(c.y, 160);
    // Expected x is 200/2 - 44 + 61/2 = 86.5, where 44 = (568 - 480)/2; y is 320 - 230/2 - 61/2 =
    // 174.5.
    Vec2 face = GameHelper::convertImgCoordinate({200, 230}, {61, 61});
    EXPECT_FLOAT_EQ(face.x, 86.5f);
    EXPECT_FLOAT_EQ(face.y, 174.5f);
}

}  // namespace
