// "Has it moved since I last looked": a small helper any component can own, for sounds, buzzes
// and particles that run while something moves and stop when it is still.
//
//   MoveWatch watch;                 // member of the component
//   void start() override { watch.reset(object()); }
//   void update() override { if (watch.moved(object())) keepBuzzing(); else stopBuzzing(); }
//
// Every call of moved() is a look: it compares the object's world pose with the pose at the last
// look (or reset), then remembers the new one. Position counts as moved beyond 1e-4 world units
// (about 0.02 reference pixels), rotation beyond 0.01 degrees; both can be given.
//
// Traps:
//  - A smoothed drag keeps writing smaller and smaller moves long after the finger stopped (the
//    transform version changes every frame); with the epsilon that tail reads as still once a
//    frame's move is under it. The other side of the same rule: a steady drift slower than the
//    epsilon per look also reads as still.
//  - Look once per frame (or per physics step) from one place: two looks in a frame split the move.
//  - The first look after construction (without reset) has nothing to compare with: not moved.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math.h"
#include "engine/scene.h"

namespace ef {

class MoveWatch {
 public:
  static constexpr float kPositionEpsilon = 1e-4f;  ///< world units
  static constexpr float kRotationEpsilon = 1e-2f;  ///< degrees

  /// Epsilons in world units and degrees.
  explicit MoveWatch(float positionEpsilon = kPositionEpsilon, float rotationEpsilon = kRotationEpsilon)
      : positionEpsilon_(positionEpsilon), rotationEpsilon_(rotationEpsilon) {}

  /// Takes the object's current world pose as the one the next look compares with.
  void reset(const Object& o) {
    seen_ = true;
    version_ = o.transformVersion();
    position_ = o.position();
    rotation_ = o.rotation();
  }

  /// True when the object moved or turned beyond the epsilons since the last look; then remembers
  /// its pose for the next one.
  bool moved(const Object& o) {
    if (!seen_) {
      reset(o);
      return false;
    }
    if (o.transformVersion() == version_) return false;  // nothing wrote the transform
    const bool m = differs(o);
    reset(o);
    return m;
  }

  /// The same test without looking: the pose to compare with stays.
  bool movedSinceLastLook(const Object& o) const {
    return seen_ && o.transformVersion() != version_ && differs(o);
  }

 private:
  bool differs(const Object& o) const {
    return (o.position() - position_).length() > positionEpsilon_ ||
           std::fabs(deltaAngle(rotation_, o.rotation())) > rotationEpsilon_;
  }
  float positionEpsilon_, rotationEpsilon_;
  bool seen_ = false;
  uint64_t version_ = 0;
  Vec2 position_{};
  float rotation_ = 0;
};

}  // namespace ef
