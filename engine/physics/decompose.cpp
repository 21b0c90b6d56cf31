/*
 * Splits polygon outlines into convex pieces with a limited number of vertices, and offers area,
 * hull and inside tests. The split cleans the outline, turns it counter-clockwise and returns it
 * whole if it is already convex and small enough. Otherwise it cuts off triangles one by one and
 * merges neighbours again while they stay convex. The corner and triangle tests read a positive
 * cross product as a left turn, so the winding must be settled before they run.
 */
#include "engine/physics/decompose.h"

#include <algorithm>
#include <cmath>

namespace ef::geom {

namespace {

// Twice the signed area of the triangle: (0,0), (1,0), (0,1) gives 1, and swapping the last two
// gives -1.
float cross3(Vec2 a, Vec2 b, Vec2 c) { return Vec2::cross(b - a, c - a); }

// Drops repeated points and points on the line through their neighbours.
std::vector<Vec2> clean(const std::vector<Vec2>& in) {
  std::vector<Vec2> pts;
  for (Vec2 p : in)
    if (pts.empty() || (p - pts.back()).lengthSquared() > 1e-12f) pts.push_back(p);
  while (pts.size() > 1 && (pts.front() - pts.back()).lengthSquared() <= 1e-12f) pts.pop_back();
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      Vec2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
      // The tolerance grows with the longer edge squared, so a corner is judged flat by its angle
      // and not by the polygon's size.
      float scale = std::max((b - a).lengthSquared(), (c - b).lengthSquared());
      if (std::fabs(cross3(a, b, c)) <= 1e-7f * scale) {
        pts.erase(pts.begin() + static_cast<long>(i));
        // Removing a point gives its neighbours new corners, and the loop steps past the one that
        // moved into its place, so another pass is needed.
        changed = true;
      }
    }
  }
  return pts;
}

bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Inclusive on the edges, so a reflex vertex touching the ear blocks it.
  return cross3(a, b, p) >= 0 && cross3(b, c, p) >= 0 && cross3(c, a, p) >= 0;
}

bool isConvex(const std::vector<Vec2>& poly) {
  size_t n = poly.size();
  for (size_t i = 0; i < n; ++i)
    if (cross3(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) < -1e-9f) return false;
  return true;
}

// Joins two counter-clockwise polygons along a shared edge, if they share one.
bool joinAlongSharedEdge(const std::vector<Vec2>& p, const std::vector<Vec2>& q, std::vector<Vec2>& out) {
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()];
    for (size_t j = 0; j < q.size(); ++j) {
      // Two counter-clockwise neighbours run along their common edge in opposite directions, hence
      // b to a here. Exact comparison works because pieces copy the outline's points and never
      // compute new ones.
      if (!(q[j] == b && q[(j + 1) % q.size()] == a)) continue;
      out.clear();
      // p from b round to a, then q's vertices strictly between a and b.
      for (size_t k = 0; k < p.size(); ++k) out.push_back(p[(i + 1 + k) % p.size()]);
      // Starting at 2 skips the shared ends. Triangles A B C and A C D join into A B C D.
      for (size_t k = 2; k < q.size(); ++k) out.push_back(q[(j + k) % q.size()]);
      return true;
    }
  }
  return false;
}

}  // namespace

float signedArea2(const std::vector<Vec2>& poly) {
  float a = 0;
  // The sum is twice the area, positive for counter-clockwise outlines: a unit square gives 2 or
  // -2.
  for (size_t i = 0; i < poly.size(); ++i) a += Vec2::cross(poly[i], poly[(i + 1) % poly.size()]);
  return a;
}

std::vector<std::vector<Vec2>> decomposeConvex(const std::vector<Vec2>& input, int maxVertices) {
  std::vector<Vec2> pts = clean(input);
  if (pts.size() < 3) return {};
  if (signedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());
  maxVertices = std::max(3, maxVertices);
  if (static_cast<int>(pts.size()) <= maxVertices && isConvex(pts)) return {pts};

  // Ear clipping.
  std::vector<std::vector<Vec2>> pieces;
  std::vector<Vec2> ring = pts;
  size_t guard = ring.size() * ring.size() + 8;
  while (ring.size() > 3 && guard-- > 0) {
    size_t n = ring.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      Vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
      if (cross3(a, b, c) <= 0) continue;  // reflex or flat corner
      bool blocked = false;
      for (size_t k = 0; k < n && !blocked; ++k) {
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        Vec2 p = ring[k];
        // An outline may pass through the same position twice. Such a twin of an ear's corner
        // would count as inside, since the edges are inclusive, and would block the ear.
        if (p == a || p == b || p == c) continue;
        blocked = inTriangle(p, a, b, c);
      }
      if (blocked) continue;
      pieces.push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple: keep what was found
  }
  if (ring.size() == 3 && cross3(ring[0], ring[1], ring[2]) > 0) pieces.push_back(ring);

  // Merge neighbours while the union stays convex and small enough.
  bool merged = true;
  std::vector<Vec2> joined;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i)
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        // The union loses both shared ends once: two triangles make 4 vertices, while two hexagons
        // would make 10 and are refused at a limit of 8.
        if (pieces[i].size() + pieces[j].size() - 2 > static_cast<size_t>(maxVertices)) continue;
        if (!joinAlongSharedEdge(pieces[i], pieces[j], joined) || !isConvex(joined)) continue;
        pieces[i] = clean(joined);
        pieces.erase(pieces.begin() + static_cast<long>(j));
        // The erase shifts the later indices, so both loops stop and the search starts over.
        merged = true;
      }
  }
  return pieces;
}

std::vector<Vec2> convexHull(std::vector<Vec2> pts) {
  // The hull is walked from left to right, and removing duplicates needs equal points side by
  // side; this order serves both.
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  std::vector<Vec2> hull(2 * pts.size());
  size_t k = 0;
  // The lower chain drops each point that does not make a left turn, including those on a straight
  // line.
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross3(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The way back builds the upper chain; `t` keeps it from popping the lower chain's last point.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross3(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The walk ends on its starting point, so that repeat is cut off. Points all on one line leave
  // just the two ends.
  hull.resize(k - 1);
  return hull;
}

bool pointInPolygon(const std::vector<Vec2>& poly, Vec2 p) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    Vec2 a = poly[i], b = poly[j];
    // Counts edges crossed by a ray towards +x; an odd count means inside, for either winding.
    // Treating only one end as inclusive counts a shared vertex once and skips horizontal edges,
    // so the division never meets zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace ef::geom
