/*
 * Shared geometry helpers for distances, angles, convex hulls and image coordinates. Two angle
 * conventions meet here: radiansToVector and vectorToRadians measure radians from +y towards +x,
 * while findAngle measures degrees from +x towards +y. The one piece of shared state is the cached
 * window size.
 */
#include "library/game_helper.h"

#include "core/director.h"

#include <algorithm>
#include <cmath>
#include <vector>

wisp::Size GameHelper::s_winRect;

wisp::Size GameHelper::getWinSize() {
    // Once a nonzero size is cached, later changes of the window are not seen.
    if (s_winRect.width == 0 && s_winRect.height == 0) s_winRect = wisp::Director::shared().getWinSize();
    return s_winRect;
}

float GameHelper::distanceP1ToP2(wisp::Vec2 p1, wisp::Vec2 p2) {
    // AStarGrid::costToNode repeats this arithmetic; change both together, or flat and node
    // searches may price steps differently.
    double dx = static_cast<double>(p2.x) - p1.x, dy = static_cast<double>(p2.y) - p1.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

float GameHelper::radiansToDegrees(float r) { return r * 57.295826f; }

// The float functions of C libraries differ in their last bit (glibc's and the web build's musl);
// evaluated in double and rounded, every library gives the same float, and replays the same play.
float GameHelper::sine(float r) { return static_cast<float>(std::sin(double{r})); }

float GameHelper::cosine(float r) { return static_cast<float>(std::cos(double{r})); }

wisp::Vec2 GameHelper::radiansToVector(float r) { return {sine(r), cosine(r)}; }

float GameHelper::vectorToRadians(wisp::Vec2 v) {
    // Avoids a division by zero: (1, 0) gives nearly a quarter turn and (0, 0) gives 0.
    if (v.y == 0) v.y = 0.000001f;
    float r = static_cast<float>(std::atan(double{v.x / v.y}));
    // atan covers only half a turn, so vectors pointing down are moved on by the other half.
    if (v.y < 0) r += 3.14159f;
    return r;
}

float GameHelper::findAngle(wisp::Vec2 p1, wisp::Vec2 p2) {
    float dx = p2.x - p1.x;
    if (dx == 0) return 0;
    float dy = p2.y - p1.y;
    float a = std::round(static_cast<float>(std::atan(double{dy / dx})) * 180.0f / static_cast<float>(M_PI));
    // Undoes the sign for the quadrant cases: offset (-1, 1) has a = -45 and gives 180 - 45 = 135,
    // while (1, -1) gives 360 - 45 = 315.
    float fa = std::fabs(std::floor(a));
    if (dx >= 0 && dy > 0) return a;
    if (dx < 0 && dy >= 0) return 180 - fa;
    if (dx <= 0 && dy < 0) return 180 + fa;
    return 360 - fa;
}

bool check_value(const Vector3D* a, const Vector3D* b) {
    return a->x < b->x || (a->x == b->x && a->y < b->y);
}

wisp::RefVector<Vector3D> GameHelper::convexHull(const wisp::RefVector<Vector3D>& points) {
    std::vector<Vector3D*> sorted(points.begin(), points.end());
    std::stable_sort(sorted.begin(), sorted.end(), check_value);
    const int n = static_cast<int>(sorted.size());
    auto cross = [](const Vector3D* a, const Vector3D* b, const Vector3D* c) {
        return (b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x);
    };
    std::vector<Vector3D*> hull;
    hull.reserve(2 * static_cast<size_t>(n));
    int k = 0;
    auto place = [&](Vector3D* p) {
        if (static_cast<int>(hull.size()) <= k) hull.resize(static_cast<size_t>(k) + 1);
        hull[static_cast<size_t>(k++)] = p;
    };
    // Builds the lower chain from left to right. k counts the entries in use, and a point that
    // makes no left turn, collinear ones included, is dropped.
    for (int i = 0; i < n; ++i) {
        while (k > 1 && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
        place(sorted[i]);
    }
    // The upper chain runs back from the last point but one. t keeps the finished lower chain from
    // being popped.
    for (int i = n - 2, t = k + 1; i >= 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
        place(sorted[i]);
    }
    hull.resize(static_cast<size_t>(k));
    wisp::RefVector<Vector3D> result;
    // The upper chain ends on the starting point again, so repeats are left out.
    for (Vector3D* p : hull)
        if (!result.contains(p)) result.pushBack(p);
    return result;
}

wisp::Vec2 GameHelper::convertImgCoordinate(wisp::Vec2 p, wisp::Vec2 offset) {
    wisp::Size win = getWinSize();
    float s = wisp::Director::shared().getContentScaleFactor();
    // Flips y, as image rows count downwards. With no offset (568, 320) lands on the window's
    // centre; at scale 2, (668, 320) lies 50 points right of it.
    return {win.width / 2 + (p.x + offset.x - 568) / s, win.height / 2 + (320 - (p.y + offset.y)) / s};
}
