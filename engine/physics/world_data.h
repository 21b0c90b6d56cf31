// Internals of the physics world shared by its source files (not part of the engine's surface).
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics.h"

namespace ef {

inline b2Vec2 toB2(Vec2 v) { return {v.x * kMetresPerUnit, v.y * kMetresPerUnit}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x / kMetresPerUnit, v.y / kMetresPerUnit}; }
inline float toB2Len(float l) { return l * kMetresPerUnit; }
inline float fromB2Len(float l) { return l / kMetresPerUnit; }

/// Box2D asserts on a pose that is not finite, and far out of range its broad phase overflows.
/// A scene can still ask for one (a broken file, a parent scaled to infinity, a runaway tween):
/// the world then takes the nearest usable value, 0 for what is not a number at all.
inline constexpr float kFarthestMetres = 1e6f;
inline float usableB2(float v) { return std::isfinite(v) ? std::clamp(v, -kFarthestMetres, kFarthestMetres) : 0.0f; }
inline bool isUsableB2(b2Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= kFarthestMetres && std::fabs(v.y) <= kFarthestMetres;
}
inline b2Vec2 toUsableB2(Vec2 v) {
  b2Vec2 m = toB2(v);
  return {usableB2(m.x), usableB2(m.y)};
}
/// Degrees to radians, non-finite to 0; large turns kept within one revolution.
inline float usableAngle(float degrees) {
  float r = degrees * kDegToRad;
  return std::isfinite(r) ? std::remainder(r, 2.0f * b2_pi) : 0.0f;
}

inline Collider* colliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

/// Rigid part (position and rotation) of an object's world pose.
inline Affine rigidPose(const Object& o) { return Affine::trs(o.position(), o.rotation(), {1, 1}); }

enum class PairKind : uint8_t { Trigger, Collision };
enum class EventKind : uint8_t { Enter, Stay, Exit };

struct PairKey {
  uint64_t lo = 0, hi = 0;
  PairKind kind = PairKind::Trigger;
  auto operator<=>(const PairKey&) const = default;
};

/// A pair touching (collision) or overlapping (trigger) after the last step.
struct ActivePair {
  PairKey key;
  Ref<Collider> a, b;        // a has the lower serial
  Ref<Object> aBodyObj, bBodyObj;  // their bodies' objects when those differ from theirs
  Collision view;            // collisions: seen from a
  bool sleeping = false;     // collisions: no awake dynamic body, so no stay
};

/// A pair found by this step's pass, before it is merged with the last step's.
struct SeenPair {
  PairKey key;
  Collider* lo;
  Collider* hi;
  b2Contact* contact;  // collisions: one of the touching contacts
  bool sleeping;
};

struct PendingEvent {
  EventKind kind;
  ActivePair pair;
};

/// Impact data caught when a contact begins inside the step, used for the enter event.
struct Impact {
  PairKey key;
  Collision view;  // seen from the lower serial
};

class ContactRecorder : public b2ContactListener, public b2ContactFilter {
 public:
  explicit ContactRecorder(PhysicsSystem& s) : sys_(s) {}
  void BeginContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  std::vector<Impact> impacts;

 private:
  PhysicsSystem& sys_;
};

struct PhysicsWorldData {
  explicit PhysicsWorldData(PhysicsSystem& s) : world(b2Vec2(0, -9.81f)), recorder(s) {
    world.SetContactListener(&recorder);
    world.SetContactFilter(&recorder);
  }
  b2World world;
  ContactRecorder recorder;
  b2Body* ground = nullptr;
  std::vector<Collider*> colliders;  // enabled, sorted by serial
  std::vector<Rigidbody*> bodies;    // enabled, in order of enabling
  std::vector<Joint*> joints;
  std::vector<ActivePair> pairs;     // sorted by key
  std::vector<PendingEvent> queue;
  int dispatching = 0;
  bool topologyDirty = true;
  uint64_t layerVersion = 0;         // layer matrix the contacts were filtered with         // bodies came or went: colliders look for theirs again
  std::vector<LocalShape> scratchShapes;
  std::vector<SeenPair> scratchSeen;
  std::vector<b2Fixture*> scratchFixtures;
  std::vector<Component*> scratchReceivers;
};

/// Private access for the physics sources.
struct PhysicsAccess {
  static void buildCollisionView(b2Contact* c, Collider* lo, Collision& out);
  static ActivePair makePair(PairKey key, Collider* a, Collider* b);
  static b2Body* bodyOf(const Rigidbody* rb) { return rb ? rb->body_ : nullptr; }
  static b2Body* ground(PhysicsSystem& s) { return s.groundBody(); }
};

/// Fixture geometry: turns local shapes into world-ready Box2D fixtures on `body`. Returns the
/// number of shapes too small or thin to build, which are left out.
int buildFixtures(Collider& c, b2Body* body, const Affine& rel, bool autoMass,
                   std::vector<LocalShape>& scratch, std::vector<b2Fixture*>& out);

}  // namespace ef
