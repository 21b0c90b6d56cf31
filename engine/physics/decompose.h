// Polygon geometry for colliders: splitting a simple polygon into convex pieces the world can
// take, and a convex hull used to reject shapes too thin to build.
#pragma once

#include <vector>

#include "engine/math.h"

namespace ef::geom {

/// Twice the signed area (positive for counter-clockwise outlines).
float signedArea2(const std::vector<Vec2>& poly);

/// Splits a simple polygon (either winding, convex or concave) into convex counter-clockwise
/// pieces of at most `maxVertices` vertices: ear clipping, then merging neighbours while the
/// union stays convex. Repeated and collinear points are dropped first; fewer than three
/// remaining points give no pieces.
std::vector<std::vector<Vec2>> decomposeConvex(const std::vector<Vec2>& poly, int maxVertices = 8);

/// Convex hull, counter-clockwise, collinear points dropped.
std::vector<Vec2> convexHull(std::vector<Vec2> pts);

/// Point inside a simple polygon (even-odd rule).
bool pointInPolygon(const std::vector<Vec2>& poly, Vec2 p);

}  // namespace ef::geom
