// Turning a collider's local shapes into Box2D fixtures on its body. Box2D asserts on shapes that
// are too small or too thin (Debian keeps its asserts), so every shape is checked here first and
// degenerate ones are left out instead.
#include <algorithm>
#include <cmath>

#include "engine/physics/decompose.h"
#include "engine/physics/world_data.h"

namespace ef {

namespace {

// Box2D welds points closer than half a linear slop and needs a real area after that.
bool validPolygon(std::vector<b2Vec2>& pts) {
  if (!std::all_of(pts.begin(), pts.end(), isUsableB2)) return false;
  std::vector<Vec2> welded;
  const float weld = 0.5f * b2_linearSlop;
  for (b2Vec2 p : pts) {
    Vec2 v{p.x, p.y};
    bool dup = std::any_of(welded.begin(), welded.end(), [&](Vec2 w) { return (w - v).lengthSquared() < weld * weld; });
    if (!dup) welded.push_back(v);
  }
  std::vector<Vec2> hull = geom::convexHull(welded);
  if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices) return false;
  if (geom::signedArea2(hull) * 0.5f <= 16 * b2_epsilon) return false;
  pts.clear();
  for (Vec2 v : hull) pts.push_back({v.x, v.y});
  return true;
}

float maxScale(const Affine& m) {
  Vec2 s = m.scale();
  return std::max(std::fabs(s.x), std::fabs(s.y));
}

}  // namespace

int buildFixtures(Collider& c, b2Body* body, const Affine& rel, bool autoMass,
                   std::vector<LocalShape>& scratch, std::vector<b2Fixture*>& out) {
  scratch.clear();
  c.localShapes(scratch);
  b2FixtureDef def;
  def.friction = c.friction();
  def.restitution = c.bounciness();
  // Without auto mass the body's mass is set afterwards; a uniform density keeps the centre of
  // mass where the shapes are.
  def.density = autoMass ? std::max(0.0f, c.density()) : 1.0f;
  def.isSensor = c.isTrigger();
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  int dropped = 0;
  for (const LocalShape& s : scratch) {
    switch (s.kind) {
      case LocalShape::Kind::Polygon: {
        std::vector<b2Vec2> pts;
        for (Vec2 p : s.points) pts.push_back(toB2(rel.apply(p)));
        if (!validPolygon(pts)) { ++dropped; break; }
        b2PolygonShape poly;
        poly.Set(pts.data(), static_cast<int32>(pts.size()));
        def.shape = &poly;
        out.push_back(body->CreateFixture(&def));
        break;
      }
      case LocalShape::Kind::Circle: {
        float r = toB2Len(s.radius * maxScale(rel));
        b2Vec2 centre = toB2(rel.apply(s.center));
        if (!(r > b2_linearSlop * 0.5f) || !(r <= kFarthestMetres) || !isUsableB2(centre)) { ++dropped; break; }
        b2CircleShape circle;
        circle.m_p = centre;
        circle.m_radius = r;
        def.shape = &circle;
        out.push_back(body->CreateFixture(&def));
        break;
      }
      case LocalShape::Kind::Segment: {
        b2Vec2 a = toB2(rel.apply(s.points[0])), b = toB2(rel.apply(s.points[1]));
        if (!isUsableB2(a) || !isUsableB2(b) || b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop) { ++dropped; break; }
        b2EdgeShape edge;
        edge.SetTwoSided(a, b);
        if (s.radius > 0) edge.m_radius = toB2Len(s.radius * maxScale(rel));
        def.shape = &edge;
        out.push_back(body->CreateFixture(&def));
        break;
      }
    }
  }
  return dropped;
}

}  // namespace ef
