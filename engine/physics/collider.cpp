/*
 * Holds the collider components' settings and turns each one's geometry into polygons, circles and
 * segments in local units. Geometry changes only mark the shape dirty, and the physics system
 * rebuilds the fixtures later; friction and bounciness go straight to the live fixtures. Enabling
 * registers the collider with the scene's system and disabling removes it. Queries sync the system
 * first, so they see pending changes. The field visitors write members directly, so each compares
 * old and new values to decide whether a rebuild is due.
 */
#include "engine/physics/collider.h"

#include <atomic>
#include <cmath>

#include "engine/fields.h"
#include "engine/physics/decompose.h"
#include "engine/physics/world_data.h"

namespace ef {

namespace {
// Shared by all collider types, so serials are unique and rise in creation order, which is the
// order of events and query results. Atomic, so that two threads constructing colliders cannot
// draw the same number.
std::atomic<uint64_t> g_nextSerial{1};

// Corners run counter-clockwise from the lower left, provided `size` is not negative. Size 2×1
// around the origin gives (-1, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
std::vector<Vec2> boxCorners(Vec2 c, Vec2 size) {
  Vec2 h = size * 0.5f;
  return {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}};
}
}  // namespace

Collider::Collider() : serial_(g_nextSerial++) {}

Collider::~Collider() {
  // Normally onDisable has already left the world; this covers a component torn down without it.
  if (system_) system_->removeCollider(this, false);
}

void Collider::setTrigger(bool t) { isTrigger_ = t; }  // picked up by the next sync

void Collider::setOffset(Vec2 o) {
  if (o == offset_) return;
  offset_ = o;
  markShapeDirty();
}

void Collider::setFriction(float f) {
  friction_ = f;
  // Box2D reads friction when a contact is created, so contacts that already exist keep their old
  // mix until they are renewed.
  for (b2Fixture* fx : fixtures_) fx->SetFriction(f);
}

void Collider::setBounciness(float b) {
  bounciness_ = b;
  for (b2Fixture* fx : fixtures_) fx->SetRestitution(b);
}

// Unlike friction, density takes a rebuild: changing it on a live fixture would not update the
// body's mass by itself.
void Collider::setDensity(float d) {
  if (d == density_) return;
  density_ = d;
  markShapeDirty();
}

void Collider::markShapeDirty() { shapeDirty_ = true; }

Rigidbody* Collider::attachedRigidbody() const { return system_ ? body_ : nullptr; }

Rect Collider::bounds() const {
  // Fixtures are built lazily, so without this a collider just enabled or moved would report
  // nothing or its old place.
  if (system_) system_->sync();
  if (fixtures_.empty()) return {};
  // The union starts from a real box; starting from a zero one would stretch the result to the
  // world origin.
  b2AABB box = fixtures_[0]->GetAABB(0);
  for (b2Fixture* f : fixtures_)
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) box.Combine(f->GetAABB(i));
  return rectFromMinMax(fromB2(box.lowerBound), fromB2(box.upperBound));
}

bool Collider::overlapPoint(Vec2 world) const {
  if (system_) system_->sync();
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(toB2(world))) return true;
  return false;
}

void Collider::onEnable() {
  // Without a physics system `system_` stays null, and the queries above then report an empty
  // rectangle and no hit.
  if (PhysicsSystem* s = PhysicsSystem::of(scene())) s->addCollider(this);
}

void Collider::onDisable() {
  if (system_) system_->removeCollider(this);
}

void Collider::fields(FieldVisitor& v) {
  // Copies taken before the visit are the only way to notice a change, because the visitor
  // bypasses the setters and their dirty marks.
  Vec2 oldOffset = offset_;
  float oldDensity = density_;
  v.field("isTrigger", isTrigger_);
  v.field("offset", offset_);
  v.field("friction", friction_);
  v.field("bounciness", bounciness_);
  v.field("density", density_);
  if (offset_ != oldOffset || density_ != oldDensity) markShapeDirty();
  // The setters run with the members' own values just to push them to fixtures that already exist.
  setFriction(friction_);
  setBounciness(bounciness_);
}

// --- Box ------------------------------------------------------------------------------------------

void BoxCollider::setSize(Vec2 s) {
  if (s == size_) return;
  size_ = s;
  markShapeDirty();
}

bool BoxCollider::followsRect() const { return size_ == Vec2{} && object().isRect(); }

void BoxCollider::localShapes(std::vector<LocalShape>& out) const {
  Vec2 center = offset(), size = size_;
  if (followsRect()) {
    Rect r = object().localRect();
    // The rectangle's middle need not be the object's origin: one from (0, 0) to (200, 100) puts
    // the box at (100, 50) plus the offset.
    center = r.center() + offset();
    size = r.size();
  }
  // A negative width or height alone would turn the corners clockwise, so the absolute size is
  // used.
  out.push_back({LocalShape::Kind::Polygon, boxCorners(center, {std::fabs(size.x), std::fabs(size.y)}), {}, 0});
}

void BoxCollider::fields(FieldVisitor& v) {
  Collider::fields(v);
  Vec2 old = size_;
  v.field("size", size_);
  if (size_ != old) markShapeDirty();
}

// --- Circle ---------------------------------------------------------------------------------------

void CircleCollider::setRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  markShapeDirty();
}

void CircleCollider::localShapes(std::vector<LocalShape>& out) const {
  out.push_back({LocalShape::Kind::Circle, {}, offset(), std::fabs(radius_)});
}

void CircleCollider::fields(FieldVisitor& v) {
  Collider::fields(v);
  float old = radius_;
  v.field("radius", radius_);
  if (radius_ != old) markShapeDirty();
}

// --- Capsule --------------------------------------------------------------------------------------

void CapsuleCollider::setSize(Vec2 s) {
  if (s == size_) return;
  size_ = s;
  markShapeDirty();
}

void CapsuleCollider::setDirection(CapsuleDirection d) {
  if (d == direction_) return;
  direction_ = d;
  markShapeDirty();
}

void CapsuleCollider::localShapes(std::vector<LocalShape>& out) const {
  bool vertical = direction_ == CapsuleDirection::Vertical;
  float across = std::fabs(vertical ? size_.x : size_.y);
  float along = std::fabs(vertical ? size_.y : size_.x);
  float r = across * 0.5f;
  // The default 0.5×1 gives r = 0.25 and half = 0.25: a 0.5×0.5 box with circles 0.25 above and
  // below the centre, 1 high in total. When the length does not exceed the width, half is 0 and
  // one circle as wide as the capsule remains.
  float half = std::max(0.0f, along * 0.5f - r);  // distance from the centre to each cap's centre
  Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
  Vec2 c = offset();
  if (half > 0) {
    Vec2 boxSize = vertical ? Vec2{across, half * 2} : Vec2{half * 2, across};
    out.push_back({LocalShape::Kind::Polygon, boxCorners(c, boxSize), {}, 0});
    out.push_back({LocalShape::Kind::Circle, {}, c + axis * half, r});
    out.push_back({LocalShape::Kind::Circle, {}, c - axis * half, r});
  } else {
    out.push_back({LocalShape::Kind::Circle, {}, c, r});
  }
}

void CapsuleCollider::fields(FieldVisitor& v) {
  Collider::fields(v);
  Vec2 oldSize = size_;
  CapsuleDirection oldDir = direction_;
  v.field("size", size_);
  v.field("direction", direction_, {"Vertical", "Horizontal"});
  if (size_ != oldSize || direction_ != oldDir) markShapeDirty();
}

// --- Polygon --------------------------------------------------------------------------------------

void PolygonCollider::setPoints(std::vector<Vec2> pts) {
  points_ = std::move(pts);
  // Kept apart from the shape's dirty mark, so a new offset or density rebuilds the fixtures
  // without splitting the outline again.
  piecesDirty_ = true;
  markShapeDirty();
}

void PolygonCollider::localShapes(std::vector<LocalShape>& out) const {
  if (piecesDirty_) {
    pieces_ = geom::decomposeConvex(points_, 8);
    piecesDirty_ = false;
  }
  for (const auto& piece : pieces_) {
    // The offset is added to a copy, because the cached pieces must stay free of it for the next
    // rebuild.
    LocalShape s{LocalShape::Kind::Polygon, piece, {}, 0};
    for (Vec2& p : s.points) p += offset();
    out.push_back(std::move(s));
  }
}

void PolygonCollider::fields(FieldVisitor& v) {
  Collider::fields(v);
  std::vector<Vec2> old = points_;
  v.field("points", points_);
  // The visitor has already written `points_`; passing it through the setter marks the cached
  // pieces stale as well as the shape.
  if (points_ != old) setPoints(std::move(points_));
}

// --- Edge -----------------------------------------------------------------------------------------

void EdgeCollider::setPoints(std::vector<Vec2> pts) {
  points_ = std::move(pts);
  markShapeDirty();
}

void EdgeCollider::setEdgeRadius(float r) {
  if (r == edgeRadius_) return;
  edgeRadius_ = r;
  markShapeDirty();
}

void EdgeCollider::localShapes(std::vector<LocalShape>& out) const {
  // Written as i + 1 < size so an empty list does not wrap below zero. Three points give two
  // segments; none or one gives no shape.
  for (size_t i = 0; i + 1 < points_.size(); ++i)
    out.push_back({LocalShape::Kind::Segment, {points_[i] + offset(), points_[i + 1] + offset()}, {}, edgeRadius_});
}

void EdgeCollider::fields(FieldVisitor& v) {
  Collider::fields(v);
  std::vector<Vec2> old = points_;
  float oldR = edgeRadius_;
  v.field("points", points_);
  v.field("edgeRadius", edgeRadius_);
  if (points_ != old || edgeRadius_ != oldR) markShapeDirty();
}

EF_REGISTER_COMPONENT(BoxCollider);
EF_REGISTER_COMPONENT(CircleCollider);
EF_REGISTER_COMPONENT(CapsuleCollider);
EF_REGISTER_COMPONENT(PolygonCollider);
EF_REGISTER_COMPONENT(EdgeCollider);

}  // namespace ef
