// The open hand of the basketball flick: a kinematic body turned about the wrist (its origin). A
// tap flips it up to finalRotation and back down at handSpeed degrees per second. The turn is
// made through the physics step (the body's angular velocity), so the palm hits the ball with
// real momentum and throws it; a transform jump would only push it out of the palm.
//
// The box collider on the hand is the tap area (a trigger); it is off during the flip, and taps
// that still reach the hand meanwhile are counted and ignored until the flip has ended.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/physics.h"

namespace everyfix {

class Level62;

class Level62Hand : public ef::Component {
 public:
  EF_COMPONENT(Level62Hand)

  Level62* _script = nullptr;
  ef::Rigidbody* rb = nullptr;
  ef::BoxCollider* boxCollider = nullptr;  ///< the tap area
  ef::Vec2 offset{};               ///< pointer minus hand at the last acted-on tap (world units)
  float finalRotation = 50;        ///< degrees, counter-clockwise: the top of the flip
  float handSpeed = 400;           ///< degrees per second, up and down alike
  ef::AudioSource* BallHitSound = nullptr;
  int tapCount = 0;                ///< taps since the last flip ended; only the first one acts

  void start() override;
  void fixedUpdate() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

  bool flipping() const { return phase_ != Phase::Ready; }
  /// The angle the flip reaches after `t` seconds: up at `speed` to `top`, then back to 0.
  static float flipAngle(float t, float top, float speed);

 private:
  enum class Phase { Ready, Flipping };
  Phase phase_ = Phase::Ready;
  float flipTime_ = 0;   // seconds of physics time since the tap
  float restAngle_ = 0;  // the hand's rotation at start
};

}  // namespace everyfix
