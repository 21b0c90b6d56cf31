// Colliders: shapes on world objects and on interface elements.
//
// A collider's geometry is given in its object's local units (reference pixels on an interface
// element, world units elsewhere) and scaled by the object's world transform, so a box of
// 200×100 on a canvas element covers exactly that element. A collider belongs to the nearest
// enabled Rigidbody on its object or its parents; without one it is static (it still follows its
// object when the object is moved, tweened or re-parented).
//
// Traps:
//  - Fixtures are built lazily, at the next physics step or query after the collider is enabled.
//  - Non-uniform scale stretches boxes, polygons and edges; circles take the larger scale.
//  - A collider whose object is scaled to zero has no shape (and reports nothing) until it grows.
//  - Change geometry through the setters: fields written directly are picked up only by a fresh
//    enable.
//  - Events reach every component of the collider's object (enabled or not) and of its body's
//    object, never a destroyed or destroying one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/physics/types.h"

class b2Body;
class b2Fixture;

namespace ef {

class PhysicsSystem;
class Rigidbody;

/// A primitive in the collider object's local units, as handed to the physics world.
struct LocalShape {
  enum class Kind { Polygon, Circle, Segment } kind = Kind::Polygon;
  std::vector<Vec2> points;  ///< polygon: a convex piece (≤ 8 vertices); segment: two ends
  Vec2 center;               ///< circle
  float radius = 0;          ///< circle radius; segment thickness
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  /// Switchable at run time: a trigger switched on over a collider already inside raises enter.
  void setTrigger(bool t);
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 o);
  float friction() const { return friction_; }
  void setFriction(float f);
  /// Restitution 0..1.
  float bounciness() const { return bounciness_; }
  void setBounciness(float b);
  /// kg per square world unit; only matters for a body with `useAutoMass`.
  float density() const { return density_; }
  void setDensity(float d);

  /// The body this collider moves with (null when static or not yet in the world).
  Rigidbody* attachedRigidbody() const;
  /// World-space bounding box (empty before the collider is in the world).
  Rect bounds() const;
  /// Whether the world point lies inside (edges never contain points).
  bool overlapPoint(Vec2 world) const;
  /// Creation order: events and query results are sorted by it.
  uint64_t serial() const { return serial_; }

  /// The shapes in local units (offset applied). Used by the world; public for tests and tools.
  virtual void localShapes(std::vector<LocalShape>& out) const = 0;

  void onEnable() override;
  void onDisable() override;
  void fields(FieldVisitor& v) override;

 protected:
  /// Geometry changed: rebuild the fixtures at the next step.
  void markShapeDirty();
  /// True when the shapes follow the interface rectangle (rebuilt when it is resized).
  virtual bool followsRect() const { return false; }

 private:
  friend class PhysicsSystem;
  friend struct PhysicsAccess;
  bool isTrigger_ = false;
  Vec2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0;
  float density_ = 1;
  uint64_t serial_;

  // World state, owned by the PhysicsSystem.
  PhysicsSystem* system_ = nullptr;
  Rigidbody* body_ = nullptr;      // attached body, or null
  b2Body* staticBody_ = nullptr;   // own static body when no Rigidbody
  std::vector<b2Fixture*> fixtures_;
  Affine builtRel_{};              // collider-local → body-local transform the fixtures were built with
  uint64_t seenVersion_ = 0;       // transformVersion() last synchronised
  Vec2 builtRectSize_{};
  int builtLayer_ = -1;
  bool builtTrigger_ = false;
  bool shapeDirty_ = true;
  bool warnedDegenerate_ = false;
};

/// Box of `size` (local units) centred at `offset`. On an interface element a zero size means
/// the element's rectangle (centred on the rectangle, plus offset).
class BoxCollider : public Collider {
 public:
  EF_COMPONENT(BoxCollider)
  Vec2 size() const { return size_; }
  void setSize(Vec2 s);
  void localShapes(std::vector<LocalShape>& out) const override;
  void fields(FieldVisitor& v) override;

 protected:
  bool followsRect() const override;

 private:
  Vec2 size_{1, 1};
};

class CircleCollider : public Collider {
 public:
  EF_COMPONENT(CircleCollider)
  float radius() const { return radius_; }
  void setRadius(float r);
  void localShapes(std::vector<LocalShape>& out) const override;
  void fields(FieldVisitor& v) override;

 private:
  float radius_ = 0.5f;
};

enum class CapsuleDirection { Vertical, Horizontal };

/// Capsule inside a `size` box: two half-circles joined along `direction`. A capsule shorter than
/// it is wide is a circle.
class CapsuleCollider : public Collider {
 public:
  EF_COMPONENT(CapsuleCollider)
  Vec2 size() const { return size_; }
  void setSize(Vec2 s);
  CapsuleDirection direction() const { return direction_; }
  void setDirection(CapsuleDirection d);
  void localShapes(std::vector<LocalShape>& out) const override;
  void fields(FieldVisitor& v) override;

 private:
  Vec2 size_{0.5f, 1};
  CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

/// Any simple polygon (convex or concave, either winding), split into convex pieces for the
/// world. Self-intersecting outlines are not supported: they come out as whatever the ear
/// clipper manages.
class PolygonCollider : public Collider {
 public:
  EF_COMPONENT(PolygonCollider)
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> pts);
  void localShapes(std::vector<LocalShape>& out) const override;
  void fields(FieldVisitor& v) override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  mutable std::vector<std::vector<Vec2>> pieces_;
  mutable bool piecesDirty_ = true;
};

/// An open chain of segments through `points`, two-sided, optionally thickened by `edgeRadius`.
class EdgeCollider : public Collider {
 public:
  EF_COMPONENT(EdgeCollider)
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> pts);
  float edgeRadius() const { return edgeRadius_; }
  void setEdgeRadius(float r);
  void localShapes(std::vector<LocalShape>& out) const override;
  void fields(FieldVisitor& v) override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
  float edgeRadius_ = 0;
};

}  // namespace ef
