// Overlap queries, ray casts, the debug outline and the layer table.
#include <algorithm>
#include <cmath>

#include "engine/physics/world_data.h"

namespace ef {

namespace {

// Decides whether a fixture counts for a query: it needs a collider, a layer in the mask and a
// matching trigger kind. A mask of 17 (bits 0 and 4) admits layers 0 and 4 only.
bool passes(const QueryFilter& f, b2Fixture* fx) {
  const Collider* c = colliderOf(fx);
  if (!c) return false;
  int layer = c->object().layer();
  // The range test must come before the shift, since shifting by a negative or too large count is
  // undefined.
  if (layer < 0 || layer >= LayerTable::kCount || !((f.layerMask >> layer) & 1u)) return false;
  bool trig = fx->IsSensor();
  if (f.triggers == TriggerFilter::Exclude && trig) return false;
  if (f.triggers == TriggerFilter::Only && !trig) return false;
  return true;
}

// Gathers what the broad phase finds. Those are box overlaps only, so callers still run an exact
// test on each fixture.
struct Collect : b2QueryCallback {
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    return true;
  }
};

// One collider may own several matching fixtures. Sorting by serial puts its copies side by side
// for unique() and makes the result independent of Box2D's tree order.
std::vector<Collider*> sortedUnique(std::vector<Collider*> v) {
  std::sort(v.begin(), v.end(), [](Collider* a, Collider* b) { return a->serial() < b->serial(); });
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// Colliders whose fixtures overlap `shape` placed at the identity transform.
std::vector<Collider*> overlapShape(b2World& world, const b2Shape& shape, const QueryFilter& filter) {
  // The box is computed at the identity transform, so the caller must already have placed `shape`
  // in Box2D world coordinates.
  b2AABB box;
  b2Transform id;
  id.SetIdentity();
  shape.ComputeAABB(&box, id, 0);
  Collect q;
  world.QueryAABB(&q, box);
  std::vector<Collider*> out;
  for (b2Fixture* f : q.found) {
    if (!passes(filter, f)) continue;
    for (int j = 0; j < f->GetShape()->GetChildCount(); ++j)
      if (b2TestOverlap(&shape, 0, f->GetShape(), j, id, f->GetBody()->GetTransform())) {
        // One touching child is enough to report the collider.
        out.push_back(colliderOf(f));
        break;
      }
  }
  return sortedUnique(std::move(out));
}

// Collects ray hits that pass the filter. The value returned from ReportFixture steers Box2D: -1
// skips the fixture, a fraction shortens the ray to that point, and 1 leaves it at full length.
struct RayCollect : b2RayCastCallback {
  QueryFilter filter;
  bool firstOnly = true;
  std::vector<RaycastHit> hits;
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!passes(filter, f)) return -1;  // ignore, keep going
    // Distance stays 0 here because the callback knows only the fraction; the ray casts fill it in
    // afterwards.
    hits.push_back({colliderOf(f), fromB2(point), fromB2(normal), 0, fraction});
    return firstOnly ? fraction : 1;  // clipping to the hit keeps only nearer ones coming
  }
};

}  // namespace

std::vector<Collider*> PhysicsSystem::overlapPoint(Vec2 world, QueryFilter filter) {
  sync();
  b2Vec2 p = toB2(world);
  b2AABB box;
  // The tiny box only finds candidates; TestPoint decides. Edge shapes have no inside, so Box2D
  // never reports a point in them.
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  Collect q;
  d_->world.QueryAABB(&q, box);
  std::vector<Collider*> out;
  for (b2Fixture* f : q.found)
    if (passes(filter, f) && f->TestPoint(p)) out.push_back(colliderOf(f));
  return sortedUnique(std::move(out));
}

std::vector<Collider*> PhysicsSystem::overlapCircle(Vec2 center, float radius, QueryFilter filter) {
  sync();
  b2CircleShape circle;
  circle.m_p = toB2(center);
  // The floor keeps a zero or negative radius usable, as a very small circle.
  circle.m_radius = std::max(toB2Len(radius), 1e-4f);
  return overlapShape(d_->world, circle, filter);
}

std::vector<Collider*> PhysicsSystem::overlapBox(Vec2 center, Vec2 size, float angleDeg, QueryFilter filter) {
  sync();
  b2PolygonShape box;
  // SetAsBox takes half extents. The sign of the size is ignored, and the floor of one linear slop
  // keeps a zero-sized box from collapsing into a shape without area.
  float hx = std::max(toB2Len(std::fabs(size.x)) * 0.5f, b2_linearSlop);
  float hy = std::max(toB2Len(std::fabs(size.y)) * 0.5f, b2_linearSlop);
  box.SetAsBox(hx, hy, toB2(center), angleDeg * kDegToRad);
  return overlapShape(d_->world, box, filter);
}

// Tests the collider's own fixtures at their current transforms, with the same exclusions as the
// trigger pass in updatePairs(). Here the collider need not be a trigger, and the caller's filter
// applies on top of the layer table.
std::vector<Collider*> PhysicsSystem::overlapping(const Collider& c, QueryFilter filter) {
  sync();
  std::vector<Collider*> out;
  if (!c.isActiveAndEnabled()) return out;
  const int layer = c.object().layer();
  for (b2Fixture* f : c.fixtures_) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      Collect q;
      d_->world.QueryAABB(&q, f->GetAABB(i));
      for (b2Fixture* g : q.found) {
        Collider* o = colliderOf(g);
        if (!o || o == &c || !passes(filter, g)) continue;
        // The null check matters: two colliders without a Rigidbody both hold null and would
        // otherwise look like parts of one body.
        if (c.body_ && c.body_ == o->body_) continue;
        if (&c.object() == &o->object()) continue;
        if (!layers_.collides(layer, o->object().layer())) continue;
        for (int j = 0; j < g->GetShape()->GetChildCount(); ++j)
          if (b2TestOverlap(f->GetShape(), i, g->GetShape(), j, xf, g->GetBody()->GetTransform())) {
            out.push_back(o);
            break;
          }
      }
    }
  }
  return sortedUnique(std::move(out));
}

// Returns the nearest hit. Box2D reports polygons and circles only where the ray enters them, so
// one that already contains the origin is not hit.
std::optional<RaycastHit> PhysicsSystem::raycast(Vec2 origin, Vec2 direction, float distance, QueryFilter filter) {
  sync();
  Vec2 dir = direction.normalized();
  // Written as !(distance > 0) so that NaN is refused along with zero and negative lengths. Box2D
  // must not be given a ray of no length.
  if (dir == Vec2{} || !(distance > 0)) return std::nullopt;
  RayCollect rc;
  rc.filter = filter;
  d_->world.RayCast(&rc, toB2(origin), toB2(origin + dir * distance));
  if (rc.hits.empty()) return std::nullopt;
  // Box2D reports in no particular order; clipping only guarantees the last is not farther.
  auto best = std::min_element(rc.hits.begin(), rc.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    // Equal fractions are settled by serial, so touching colliders give the same answer whatever
    // the report order.
    return a.fraction < b.fraction || (a.fraction == b.fraction && a.collider->serial() < b.collider->serial());
  });
  RaycastHit hit = *best;
  // `dir` has unit length, so the fraction scales directly: 0.25 of a 20 unit ray is a distance of
  // 5.
  hit.distance = hit.fraction * distance;
  return hit;
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(Vec2 origin, Vec2 direction, float distance, QueryFilter filter) {
  sync();
  Vec2 dir = direction.normalized();
  if (dir == Vec2{} || !(distance > 0)) return {};
  RayCollect rc;
  rc.filter = filter;
  rc.firstOnly = false;
  d_->world.RayCast(&rc, toB2(origin), toB2(origin + dir * distance));
  auto& hits = rc.hits;
  // Grouping by collider with the nearest hit first lets unique() keep the right one. Hits A 0.6,
  // B 0.5, A 0.2 sort to A 0.2, A 0.6, B 0.5 and reduce to A 0.2, B 0.5.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.collider->serial() < b.collider->serial() ||
           (a.collider == b.collider && a.fraction < b.fraction);
  });
  // Nearest hit per collider, then nearest first.
  hits.erase(std::unique(hits.begin(), hits.end(),
                         [](const RaycastHit& a, const RaycastHit& b) { return a.collider == b.collider; }),
             hits.end());
  // A stable sort keeps hits at equal fractions in serial order.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.fraction < b.fraction; });
  for (auto& h : hits) h.distance = h.fraction * distance;
  return hits;
}

// --- debug outline --------------------------------------------------------------------------------

std::vector<DebugSegment> PhysicsSystem::debugSegments() {
  sync();
  std::vector<DebugSegment> out;
  for (Collider* c : d_->colliders)
    for (b2Fixture* f : c->fixtures_) {
      const b2Body* body = f->GetBody();
      const b2Transform& xf = body->GetTransform();
      // Static bodies are left out of the sleeping flag, so it marks only bodies that could move.
      bool trig = f->IsSensor(), sleeping = !body->IsAwake() && body->GetType() != b2_staticBody;
      // Shape vertices are local to the body, so each end goes through the body transform before
      // the change of units.
      auto line = [&](b2Vec2 a, b2Vec2 b) {
        out.push_back({fromB2(b2Mul(xf, a)), fromB2(b2Mul(xf, b)), trig, sleeping});
      };
      const b2Shape* s = f->GetShape();
      if (s->GetType() == b2Shape::e_polygon) {
        auto* p = static_cast<const b2PolygonShape*>(s);
        // The modulo closes the outline: with four vertices the last line runs from 3 back to 0.
        for (int i = 0; i < p->m_count; ++i) line(p->m_vertices[i], p->m_vertices[(i + 1) % p->m_count]);
      } else if (s->GetType() == b2Shape::e_circle) {
        auto* ci = static_cast<const b2CircleShape*>(s);
        constexpr int kSides = 16;
        for (int i = 0; i < kSides; ++i) {
          float t0 = 2 * kPi * i / kSides, t1 = 2 * kPi * (i + 1) / kSides;
          line(ci->m_p + ci->m_radius * b2Vec2(std::cos(t0), std::sin(t0)),
               ci->m_p + ci->m_radius * b2Vec2(std::cos(t1), std::sin(t1)));
        }
      } else if (s->GetType() == b2Shape::e_edge) {
        auto* e = static_cast<const b2EdgeShape*>(s);
        // Draws the core line only; a radius set by buildFixtures() does not show.
        line(e->m_vertex1, e->m_vertex2);
      }
    }
  return out;
}

// --- layers ---------------------------------------------------------------------------------------

LayerTable::LayerTable() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
  matrix_.fill(kAllLayers);
}

const std::string& LayerTable::name(int layer) const {
  // The function returns a reference, so the fallback for a bad index must outlive the call.
  static const std::string kNone;
  return valid(layer) ? names_[layer] : kNone;
}

void LayerTable::setName(int layer, std::string name) {
  if (valid(layer)) names_[layer] = std::move(name);
}

int LayerTable::index(std::string_view name) const {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

// Unknown names add nothing to the mask. With the default names, "Default" and "Water" give 1 | 16
// = 17.
uint32_t LayerTable::mask(std::initializer_list<std::string_view> names) const {
  uint32_t m = 0;
  for (auto n : names)
    if (int i = index(n); i >= 0) m |= 1u << i;
  return m;
}

// Bit b of row a says whether the two layers meet; a layer out of range meets nothing.
bool LayerTable::collides(int a, int b) const { return valid(a) && valid(b) && ((matrix_[a] >> b) & 1u); }

void LayerTable::setCollides(int a, int b, bool collide) {
  if (!valid(a) || !valid(b)) return;
  // Goes up even when the bit already has the requested value, but not for a layer out of range.
  ++version_;
  if (collide) {
    // Both rows are written to keep the table symmetric, so the order of arguments to collides()
    // does not matter. Turning off 0 and 4 clears bit 4 of row 0 and bit 0 of row 4.
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
}

uint32_t layerMask(std::initializer_list<std::string_view> names) {
  PhysicsSystem* s = PhysicsSystem::current();
  // With no current system the mask is 0, which passes() matches to no layer.
  return s ? s->layers().mask(names) : 0;
}

}  // namespace ef
