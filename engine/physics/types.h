// Small value types of the physics layer: units, layers, query filters, hits and collisions.
#pragma once

#include <array>
#include <initializer_list>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace ef {

class Collider;
class Rigidbody;

/// Box2D metres per world unit. World units are metres: every conversion goes through this one
/// constant, so a change of scale is made here and nowhere else.
constexpr float kMetresPerUnit = 1.0f;
/// Reference pixels of an interface canvas per world unit (the canvas' own scale carries it; kept
/// here so tuning values given in pixels can be converted in one place).
constexpr float kReferencePixelsPerUnit = 192.0f;

enum class BodyType { Dynamic, Kinematic, Static };
/// How a force is applied: as a force over the next step (N) or as an instant impulse (N·s).
enum class ForceMode { Force, Impulse };

/// 32 named physics layers and which pairs of layers collide (all of them by default).
/// An object's layer is its `Object::layer()` index.
class LayerTable {
 public:
  static constexpr int kCount = 32;
  LayerTable();
  const std::string& name(int layer) const;
  /// Names a layer ("" frees it). Out-of-range indices are ignored.
  void setName(int layer, std::string name);
  /// Index of a named layer, or -1.
  int index(std::string_view name) const;
  /// Bit mask of the named layers; unknown names add nothing.
  uint32_t mask(std::initializer_list<std::string_view> names) const;
  /// Whether colliders on layers `a` and `b` meet (contacts and trigger events). Symmetric.
  bool collides(int a, int b) const;
  void setCollides(int a, int b, bool collide);
  /// Bit mask of the layers that layer `a` meets.
  uint32_t collisionMask(int a) const { return valid(a) ? matrix_[a] : 0; }
  /// Bumped by every change of the matrix (the world re-filters its contacts).
  uint64_t version() const { return version_; }

 private:
  static bool valid(int l) { return l >= 0 && l < kCount; }
  std::array<std::string, kCount> names_;
  std::array<uint32_t, kCount> matrix_;
  uint64_t version_ = 0;
};

constexpr uint32_t kAllLayers = 0xffffffffu;

enum class TriggerFilter { Include, Exclude, Only };

/// What a query looks at: layers by mask (bit i = layer i) and whether triggers count.
struct QueryFilter {
  uint32_t layerMask = kAllLayers;
  TriggerFilter triggers = TriggerFilter::Include;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec2 point;       ///< world
  Vec2 normal;      ///< world, unit, facing the ray
  float distance = 0;  ///< world units from the origin
  float fraction = 0;  ///< 0..1 along the cast
};

struct ContactPoint {
  Vec2 point;          ///< world
  float separation = 0;  ///< world units, negative when overlapping
};

/// One collision seen from one side. `self` is the receiver's collider, `other` the one it met.
/// Pointers are valid for the duration of the handler only.
struct Collision {
  Collider* self = nullptr;
  Collider* other = nullptr;
  Rigidbody* otherBody = nullptr;  ///< the other's attached body, null for static colliders
  /// Velocity of `self` minus velocity of `other` at the contact, world units/s. On enter it is
  /// taken at the moment of impact (before the solver bounced them apart).
  Vec2 relativeVelocity;
  Vec2 normal;  ///< world, unit, from `self` towards `other` (zero on exit)
  int contactCount = 0;  ///< 0 on exit
  ContactPoint contacts[2];
  float impactSpeed() const { return relativeVelocity.length(); }
};

/// A line of the debug outline, world space.
struct DebugSegment {
  Vec2 a, b;
  bool trigger = false;
  bool sleeping = false;
};

}  // namespace ef
