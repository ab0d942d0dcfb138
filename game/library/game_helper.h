// GameHelper: the geometry the level objects and screens share. The
// arithmetic is exact on purpose (its odd corners are relied on): findAngle
// gives 0 for equal x and 360 straight to the right; vectorToRadians
// replaces a zero y.
#pragma once

#include "base/geometry.h"
#include "base/ref.h"
#include "records/records.h"

class GameHelper {
public:
    /// The window size in design points, read from the director on first use.
    static wisp::Size getWinSize();
    /// Forgets the cached window size (hosts call it when the view changes; tests between cases).
    static void resetWinSize() { s_winRect = {}; }
    static float distanceP1ToP2(wisp::Vec2 p1, wisp::Vec2 p2);
    static float radiansToDegrees(float r);
    /// (sin r, cos r): angle 0 points along +y.
    static wisp::Vec2 radiansToVector(float r);
    /// Sine and cosine of `r` radians, the same float from every C library (play depends on them).
    static float sine(float r);
    static float cosine(float r);
    static float vectorToRadians(wisp::Vec2 v);
    /// Direction from p1 to p2 in whole degrees (see the header note).
    static float findAngle(wisp::Vec2 p1, wisp::Vec2 p2);
    /// Convex hull (counter-clockwise, collinear points dropped) of a list of points.
    static wisp::RefVector<Vector3D> convexHull(const wisp::RefVector<Vector3D>& points);
    /// A point on the 1136 x 640 top-left-origin artwork canvas, plus offset, in window points.
    static wisp::Vec2 convertImgCoordinate(wisp::Vec2 p, wisp::Vec2 offset);

private:
    static wisp::Size s_winRect;
};

/// Sort predicate of convexHull: ascending x, then ascending y.
bool check_value(const Vector3D* a, const Vector3D* b);
