// The physics world as an engine system: steps at the fixed rate, keeps bodies and objects in
// step, raises trigger and collision events after each step, and answers queries.
//
// Each fixed step: objects moved by their transform push their bodies (and wake them), the world
// steps, simulated bodies write their pose back to their objects, then the pass over touching
// pairs raises enter / stay / exit. Trigger pairs are found by our own overlap test, so triggers
// moved by transforms, tweens or on interface elements report against anything, static or not.
// Solid contacts need a dynamic body on one side.
//
// Traps:
//  - Add the system before building scenes: colliders, bodies and joints join it when enabled.
//  - Handlers run after the step, never inside the solver: they may disable, destroy, re-parent,
//    switch body types or trigger flags freely.
//  - Disabling a collider, deactivating or destroying its object raises exit at once (both
//    sides, skipping destroying ones); enter for a newly enabled collider comes after the next step.
//  - Collision stay stops while every dynamic body of the pair sleeps; trigger stay never stops.
//  - Touching counts as overlapping: polygons carry Box2D's skin of 0.01 units, so a trigger
//    enters when its edge comes within about 0.02 units of another polygon.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/types.h"

class b2World;
class b2Body;

namespace ef {

class Collider;
class Rigidbody;
class Joint;
struct PhysicsWorldData;

class PhysicsSystem : public System {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  /// The physics system of the engine that owns `scene`, or null.
  static PhysicsSystem* of(const Scene& scene);
  /// The running engine's physics system, or null.
  static PhysicsSystem* current();

  void fixedStep(Engine&) override;
  /// One step of `dt` seconds, with events (what fixedStep runs; tests may call it directly).
  void step(float dt);

  Vec2 gravity() const;
  void setGravity(Vec2 g);  ///< world units/s², (0, -9.81) by default

  LayerTable& layers() { return layers_; }
  const LayerTable& layers() const { return layers_; }

  // --- queries (results in collider creation order unless stated) -----------------------------
  std::vector<Collider*> overlapPoint(Vec2 world, QueryFilter filter = {});
  std::vector<Collider*> overlapCircle(Vec2 center, float radius, QueryFilter filter = {});
  /// Box of `size` centred at `center`, rotated by `angleDeg`.
  std::vector<Collider*> overlapBox(Vec2 center, Vec2 size, float angleDeg = 0, QueryFilter filter = {});
  /// First hit along the ray within `distance` world units.
  std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction, float distance, QueryFilter filter = {});
  /// Every hit along the ray, nearest first, one per collider.
  std::vector<RaycastHit> raycastAll(Vec2 origin, Vec2 direction, float distance, QueryFilter filter = {});
  /// Colliders whose shapes overlap `c`'s right now, at the current transforms (objects moved since
  /// the last step count where they are now), by the same rules as trigger pairs: never `c`'s own
  /// object or body, only layers that meet. In creation order; empty while `c` is off or has no shape.
  std::vector<Collider*> overlapping(const Collider& c, QueryFilter filter = {});
  /// Everything under a world point, triggers included, every layer: for pointer picking.
  std::vector<Collider*> collidersAtPoint(Vec2 world) { return overlapPoint(world); }

  // --- debug outline ----------------------------------------------------------------------------
  bool debugDraw() const { return debugDraw_; }
  void setDebugDraw(bool on) { debugDraw_ = on; }
  /// Outlines of every collider in the world (circles as 16-gons).
  std::vector<DebugSegment> debugSegments();

  /// Brings the world up to date with the scene (lazy fixtures, moved objects). Queries and
  /// steps do this themselves.
  void sync();

  /// Number of pairs currently touching or overlapping (for tests and the debug view).
  size_t activePairCount() const;
  b2World& world();

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class Joint;
  friend struct PhysicsAccess;

  void addCollider(Collider* c);
  void removeCollider(Collider* c, bool raiseExits = true);  // raises exits at once
  void dropFixtures(Collider* c);
  void endPairs(uint64_t serial, bool raiseExits);
  void endPairsOfBody(Rigidbody* rb);
  void rebuildShapesOf(Rigidbody* rb);
  void wakeTouching(b2Body* moved);
  void writeBack();
  void updatePairs();
  void dispatchQueue();
  void addBody(Rigidbody* rb);
  void removeBody(Rigidbody* rb);
  void addJoint(Joint* j);
  void removeJoint(Joint* j);
  b2Body* groundBody();

  std::unique_ptr<PhysicsWorldData> d_;
  LayerTable layers_;
  bool debugDraw_ = false;
};

/// Bit mask of named layers in the running engine's layer table (0 without a physics system).
uint32_t layerMask(std::initializer_list<std::string_view> names);

}  // namespace ef
